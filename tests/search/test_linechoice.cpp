// Choosing lines by number: exact job shares and uniform samples, against their
// definitions (shares that tile the list, samples that are sets within it) and a
// chi-square test of uniformity with fixed seeds, so that it cannot flake.
#include "linechoice.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

TEST_CASE("job shares tile the list in order and differ in size by at most one line")
{
    // 2^70 + 3 is past 64 bits, so job shares must be computed on exact counts.
    const ExactCount big = (ExactCount(1) << 70) + 3;
    struct Row {
        const char *name;
        ExactCount lines;
        std::uint64_t jobs;
    };
    const Row rows[] = {
        {"an empty list", 0, 3},           {"one line, three jobs", 1, 3},
        {"seven lines, one job", 7, 1},    {"seven lines, three jobs", 7, 3},
        {"120 lines, seven jobs", 120, 7}, {"thirteen letters, 1000 jobs", 6227020800, 1000},
        {"past 2^64, three jobs", big, 3}, {"more jobs than lines", 5, 9},
    };
    // next starts at 0, and each part must begin where the previous ended. Reaching the line count
    // after the last job means the parts cover the list with no gap or overlap.
    for (const Row &row : rows) {
        CAPTURE(std::string(row.name));
        ExactCount next = 0;
        // smallest starts at the largest possible size and largest at zero, so the first part sets
        // both. With more jobs than lines, parts of 0 and 1 line still differ by one.
        ExactCount smallest = row.lines;
        ExactCount largest = 0;
        for (std::uint64_t job = 1; job <= row.jobs; ++job) {
            // Jobs are numbered from 1 to the job count.
            const JobPart part = jobPart(row.lines, job, row.jobs);
            CHECK(part.first == next);
            CHECK(part.end >= part.first);
            smallest = std::min(smallest, ExactCount(part.end - part.first));
            largest = std::max(largest, ExactCount(part.end - part.first));
            next = part.end;
        }
        CHECK(next == row.lines);
        CHECK(largest - smallest <= 1);
    }
}

TEST_CASE("a sample is a set of distinct lines of the list, in order, the same for the same seed")
{
    struct Row {
        const char *name;
        ExactCount lines;
        std::uint64_t count;
    };
    const Row rows[] = {
        {"five of 120", 120, 5},
        {"all of 120", 120, 120},
        {"more than there are", 6, 10},
        {"none", 120, 0},
        {"1000 of thirteen letters", 6227020800, 1000},
        {"past 2^64", (ExactCount(1) << 100) + 7, 50},
    };
    for (const Row &row : rows) {
        CAPTURE(std::string(row.name));
        // A fixed seed makes the sample reproducible: a second generator with the same seed must
        // give the same lines.
        SeededRandom random(20261214);
        const std::vector<ExactCount> lines = sampleLines(row.lines, row.count, random);
        // Asking for more lines than the list has yields the whole list, so 10 of 6 gives 6.
        CHECK(ExactCount(lines.size()) == std::min(ExactCount(row.count), row.lines));
        CHECK(std::is_sorted(lines.begin(), lines.end()));
        // Sorted with no equal neighbours means strictly increasing, so the sample holds no
        // duplicates.
        CHECK(std::adjacent_find(lines.begin(), lines.end()) == lines.end());
        for (const ExactCount &line : lines)
            CHECK((line >= 0 && line < row.lines));
        SeededRandom again(20261214);
        CHECK(sampleLines(row.lines, row.count, again) == lines);
    }
    SeededRandom one(1);
    SeededRandom two(2);
    // With fixed seeds this result is fixed, so it checks that the seed, not only the call, shapes
    // the sample.
    CHECK(sampleLines(6227020800, 10, one) != sampleLines(6227020800, 10, two));
}

TEST_CASE("draws below a bound reach every part of it, past 2^64 too")
{
    SeededRandom random(7);
    // The bound is 2^65 + 2^64/3, about 7/3 of 2^64. About 1/7 of it lies at or above 2^65 and 3/7
    // below 2^64, so 200 draws should land in both.
    const ExactCount bound = (ExactCount(1) << 65) + (ExactCount(1) << 64) / 3;
    bool high = false;
    bool low = false;
    for (int draw = 0; draw < 200; ++draw) {
        const ExactCount drawn = random.below(bound);
        REQUIRE(drawn < bound);
        high = high || drawn >= (ExactCount(1) << 65);
        low = low || drawn < (ExactCount(1) << 64);
    }
    CHECK(high);
    CHECK(low);
    for (int draw = 0; draw < 50; ++draw)
        CHECK(random.below(1) == 0);
}

// Pearson's statistic of counts against an even spread.
double chiSquare(const std::vector<int> &counts, double expected)
{
    // Each term is the squared gap from the even expectation, divided by that expectation.
    double sum = 0;
    for (const int count : counts)
        sum += (count - expected) * (count - expected) / expected;
    return sum;
}

TEST_CASE("samples of a five-letter word's 120 lines are uniform (chi-square, fixed seeds)")
{
    // 119 degrees of freedom: the statistic's mean is 119 and its standard deviation
    // about 15.4; 190 lies beyond the 99.99th percentile. A draw that favoured any part
    // of the list, or the ends of the range, would pass it easily.
    SUBCASE("one line at a time")
    {
        SeededRandom random(5);
        std::vector<int> counts(120, 0);
        // 24000 single-line draws over 120 lines expect 200 each, the figure passed to chiSquare.
        for (int draw = 0; draw < 24000; ++draw)
            ++counts[static_cast<std::size_t>(sampleLines(120, 1, random).front())];
        CHECK(chiSquare(counts, 200) < 190);
    }
    SUBCASE("ten lines at a time: each line as often")
    {
        SeededRandom random(6);
        std::vector<int> counts(120, 0);
        // 2400 samples of 10 lines make 24000 hits, again 200 per line.
        for (int draw = 0; draw < 2400; ++draw)
            for (const ExactCount &line : sampleLines(120, 10, random))
                ++counts[static_cast<std::size_t>(line)];
        CHECK(chiSquare(counts, 200) < 190);
    }
    SUBCASE("shuffled: each line as often in first place")
    {
        SeededRandom random(8);
        std::vector<int> counts(120, 0);
        // A sample of all 120 lines is every line from 0 to 119, which the shuffles then reorder.
        std::vector<ExactCount> all = sampleLines(120, 120, random);
        for (int draw = 0; draw < 24000; ++draw) {
            shuffleLines(all, random);
            ++counts[static_cast<std::size_t>(all.front())];
        }
        CHECK(chiSquare(counts, 200) < 190);
        // After 24000 shuffles, sorting must restore 0 to 119, so shuffling only permutes.
        std::sort(all.begin(), all.end());
        for (std::size_t line = 0; line < all.size(); ++line)
            CHECK(all[line] == line);
    }
}

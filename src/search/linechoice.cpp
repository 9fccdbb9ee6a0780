#include "linechoice.h"

#include <random>
#include <set>
#include <utility>

JobPart jobPart(const ExactCount &lines, std::uint64_t job, std::uint64_t jobs)
{
    return {lines * (job - 1) / jobs, lines * job / jobs};
}

std::uint64_t SeededRandom::momentSeed()
{
    std::random_device source;
    return std::uint64_t(source()) << 32 ^ source();
}

std::uint64_t SeededRandom::next()
{
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

ExactCount SeededRandom::below(const ExactCount &bound)
{
    const unsigned bits = unsigned(boost::multiprecision::msb(bound)) + 1;
    const unsigned words = (bits + 63) / 64;
    const unsigned topBits = bits - 64 * (words - 1);
    const std::uint64_t topMask = topBits == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << topBits) - 1;
    for (;;) {
        ExactCount drawn = next() & topMask;
        for (unsigned word = 1; word < words; ++word) {
            drawn <<= 64;
            drawn |= next();
        }
        if (drawn < bound)
            return drawn;
    }
}

std::vector<ExactCount> sampleLines(const ExactCount &lines, std::uint64_t count, SeededRandom &random)
{
    std::set<ExactCount> chosen;
    if (lines <= count) {
        std::vector<ExactCount> all;
        for (ExactCount line = 0; line < lines; ++line)
            all.push_back(line);
        return all;
    }
    // Floyd: for each j of the last `count` numbers, a number below j + 1, or j itself
    // where that one is taken already.
    // (Counted by `bound`, j + 1, and j made from it in place: GCC 12 warns falsely inside
    // cpp_int's copy of a number that may have grown.)
    ExactCount bound = lines - count;
    while (bound < lines) {
        ++bound;
        ExactCount drawn = random.below(bound);
        if (chosen.insert(std::move(drawn)).second)
            continue;
        ExactCount j = bound;
        --j;
        chosen.insert(std::move(j));
    }
    return std::vector<ExactCount>(chosen.begin(), chosen.end());
}

void shuffleLines(std::vector<ExactCount> &lines, SeededRandom &random)
{
    for (std::size_t i = lines.size(); i > 1; --i) {
        const std::size_t j = static_cast<std::size_t>(random.below(ExactCount(i)));
        std::swap(lines[i - 1], lines[j]);
    }
}

/*
 * Checks how arrangement counts become text and numbers. Factorials and exact counts keep all
 * their digits while they fit in 64 or 63 bits. Past that they print as 15 significant digits in
 * scientific form, and plain doubles switch the same way past fifteen digits. The file also checks
 * whole-percent rounding and the progress, done, aborted and tip lines built from these counts,
 * and that exact counts past 64 bits round to the nearest double or long double. Each case walks a
 * table of rows under CAPTURE, so a failing row is named in the report.
 */
#include "count.h"
#include "numbertext.h"
#include "progresstext.h"
#include "testsupport.h"

#include <cmath>
#include <limits>

TEST_CASE("factorials become text exactly, or in scientific form beyond 64 bits")
{
    struct Row {
        const char *name;
        int n;
        const char *text;
    };
    // 20! is the largest factorial that fits in 64 bits, so 21! is the first in scientific form.
    // 171! is past the largest double and still prints, and any n below one gives "-1".
    const Row rows[] = {
        {"below one is minus one", 0, "-1"},
        {"negative is minus one", -5, "-1"},
        {"one", 1, "1"},
        {"three", 3, "6"},
        {"thirteen passes 32 bits", 13, "6227020800"},
        {"eighteen still exact", 18, "6402373705728000"},
        {"twenty, the last exact one", 20, "2432902008176640000"},
        {"twenty-one in scientific form", 21, "5.10909421717094E+19"},
        {"beyond a double", 171, "1.24101807021767E+309"},
        {"a hundred thousand", 100000, "2.82422940796035E+456573"},
    };
    for (const Row &row : rows) {
        CAPTURE(row.name);
        // Each row's expected text is widened with u16 before comparing, since text() returns
        // UTF-16.
        CHECK(FindFactorial(row.n).text() == u16(row.text));
    }
}

TEST_CASE("wide counts keep exact digits while they fit in 63 bits")
{
    struct Row {
        const char *name;
        const char *digits;
        const char *text;
    };
    // The switch happens at 2^63 - 1 = 9223372036854775807. One more is printed rounded to 15
    // significant digits, as 9.22337203685478E+18.
    const Row rows[] = {
        {"small", "34650", "34650"},
        {"largest exact", "9223372036854775807", "9223372036854775807"},
        {"one more", "9223372036854775808", "9.22337203685478E+18"},
        {"twenty-one factorial", "51090942171709440000", "5.10909421717094E+19"},
        {"thirty-four factorial", "295232799039604140847618609643520000000", "2.95232799039604E+38"},
    };
    for (const Row &row : rows) {
        CAPTURE(row.name);
        const Count count = Count::fromExact(ExactCount(row.digits));
        CHECK(count.text() == u16(row.text));
        // isExact must hold exactly when the text reproduces the input digits, so only the first
        // two rows expect true.
        CHECK(count.isExact() == (std::string(row.digits) == row.text));
    }
}

TEST_CASE("numbers become plain digits, long ones scientific")
{
    struct Row {
        const char *name;
        double value;
        const char *text;
    };
    // 1234567890123456 has sixteen digits and rounds at the fifteenth to 1.23456789012346. In the
    // last row the rounded mantissa reaches ten, so the exponent rises to 16 and trailing zeros
    // vanish, leaving 1E+16.
    const Row rows[] = {
        {"zero", 0.0, "0"},
        {"whole", 40319.0, "40319"},
        {"negative", -3.0, "-3"},
        {"a fraction", 0.5, "0.5"},
        {"fifteen digits stay plain", 999999999999999.0, "999999999999999"},
        {"sixteen digits go scientific", 1234567890123456.0, "1.23456789012346E+15"},
        {"rounding up carries into the exponent", 9999999999999999.0, "1E+16"},
    };
    for (const Row &row : rows) {
        CAPTURE(row.name);
        CHECK(numberText(row.value) == u16(row.text));
    }
}

TEST_CASE("a share done becomes the nearest whole percent, a half to the even one")
{
    struct Row {
        const char *name;
        double percentage;
        std::int64_t expected;
    };
    // 100/6 = 16.67 gives 17 and 100/24 = 4.17 gives 4. Halves go to the even neighbour: 12.5
    // gives 12, 13.5 gives 14, 62.5 gives 62 and 99.5 gives 100.
    const Row rows[] = {
        {"none done", 0.0, 0},
        {"just under a half", 0.49, 0},
        {"one pass of six", 100.0 / 6, 17},
        {"one pass of 24", 100.0 / 24, 4},
        {"a half rounds down to even", 12.5, 12},
        {"a half rounds up to even", 13.5, 14},
        {"five of eight", 62.5, 62},
        {"the last half", 99.5, 100},
        {"all done", 100.0, 100},
    };
    for (const Row &row : rows) {
        CAPTURE(row.name);
        CHECK(ProgressText::wholePercent(row.percentage) == row.expected);
    }
}

TEST_CASE("the progress texts, with counts of any size")
{
    const Count six = Count::exact(6);
    // 25! = 15511210043330985984000000 rounds to 1.55112100433310, and the trailing zero is
    // dropped in its text.
    const Count huge = FindFactorial(25);
    // Adding one to 34! leaves its fifteen leading digits, and so its text, unchanged.
    const Count wide = Count::fromExact(factorial(34) + 1);
    struct Row {
        const char *name;
        std::u16string text;
        const char *expected;
    };
    // The found number is printed in full, up to 2^64 - 1 = 18446744073709551615, while the total
    // takes whatever form Count::text gives it.
    const Row rows[] = {
        {"progress line", ProgressText::progressLine(17, 1, six), "17% done (1 of 6)"},
        {"progress at the start of a long run", ProgressText::progressLine(0, 1, huge),
         "0% done (1 of 1.5511210043331E+25)"},
        {"progress with found beyond 32 bits", ProgressText::progressLine(100, 6227020799, Count::exact(6227020800)),
         "100% done (6227020799 of 6227020800)"},
        {"progress with a total beyond 128 bits' digits", ProgressText::progressLine(3, 18446744073709551615u, wide),
         "3% done (18446744073709551615 of 2.95232799039604E+38)"},
        {"done", ProgressText::doneLine(six), "Done! (6 combinations found)"},
        {"done with one", ProgressText::doneLine(Count::exact(1)), "Done! (1 combinations found)"},
        {"done beyond 32 bits", ProgressText::doneLine(Count::exact(6227020800)),
         "Done! (6227020800 combinations found)"},
        {"aborted", ProgressText::abortedLine(3, Count::exact(24)), "Aborted! (3 of 24 combos found)"},
        {"aborted with a wide total", ProgressText::abortedLine(2, huge),
         "Aborted! (2 of 1.5511210043331E+25 combos found)"},
        {"tip", ProgressText::combosFoundTip(2), "2 combos found"},
        {"tip beyond 32 bits", ProgressText::combosFoundTip(4294967297u), "4294967297 combos found"},
    };
    for (const Row &row : rows) {
        CAPTURE(row.name);
        CHECK(printable(row.text) == row.expected);
    }
}

// Exact counts of any size keep the text of their nearest 15 significant digits, beyond
// the range of a long double too (1755! > 1.19E+4932).
TEST_CASE("exact factorials of any size become 15 significant digits")
{
    struct Row {
        int n;
        const char *text;
    };
    for (const Row row :
         {Row{35, "1.03331479663861E+40"}, Row{171, "1.24101807021767E+309"}, Row{1000, "4.02387260077094E+2567"},
          Row{1755, "3.47360461713429E+4933"}, Row{2001, "6.63586645999372E+5738"}}) {
        CAPTURE(row.n);
        // Unlike the first case, these factorials are built exactly by factorial and only then
        // turned into a Count, so the text must come from their exact value.
        CHECK(printable(Count::fromExact(factorial(row.n)).text()) == row.text);
    }
}

// A count beyond 64 bits becomes the nearest double or long double, ties to even, as a
// conversion from a built-in integer does.
TEST_CASE("exact counts round to the nearest float, ties to even")
{
    // Near 2^65 a double's 53-bit significand steps by 2^13, so 2^65 + 2^12 lies halfway. A 64-bit
    // long double steps by 4 there and holds it exactly, but at 2^66 it steps by 8, so 2^66 + 4 is
    // its tie.
    const ExactCount two64 = ExactCount(1) << 64;
    const ExactCount two65 = ExactCount(1) << 65;
    struct Row {
        const char *name;
        ExactCount value;
        double nearestDouble;
        long double nearestLong;
    };
    // In the odd tie, 2^65 + 3*2^12 lies midway between 2^65 + 2^13 and 2^65 + 2^14. The latter
    // has the even significand and wins. 2^70 - 1 rounds up to 2^70 in both types.
    const Row rows[] = {
        {"2^64 + 1 rounds down", two64 + 1, std::ldexp(1.0, 64), std::ldexp(1.0L, 64)},
        {"a tie below 2^65 stays even", two65 + (ExactCount(1) << 12), std::ldexp(1.0, 65),
         std::ldexp(1.0L, 65) + std::ldexp(1.0L, 12)},
        {"just past the tie rounds up", two65 + (ExactCount(1) << 12) + 1, std::ldexp(1.0, 65) + std::ldexp(1.0, 13),
         std::ldexp(1.0L, 65) + std::ldexp(1.0L, 12)},
        {"an odd tie rounds up to even", two65 + (ExactCount(3) << 12), std::ldexp(1.0, 65) + std::ldexp(1.0, 14),
         std::ldexp(1.0L, 65) + std::ldexp(3.0L, 12)},
        {"all ones carry into the next power", (ExactCount(1) << 70) - 1, std::ldexp(1.0, 70), std::ldexp(1.0L, 70)},
        {"a long double's tie at 2^66 stays even", (ExactCount(1) << 66) + 4, std::ldexp(1.0, 66),
         std::ldexp(1.0L, 66)},
    };
    for (const Row &row : rows) {
        CAPTURE(row.name);
        CHECK(nearestFloat<double>(row.value) == row.nearestDouble);
        // The long double expectations assume a 64-bit significand, so they are checked only where
        // the type has one.
        if (std::numeric_limits<long double>::digits == 64)
            CHECK(nearestFloat<long double>(row.value) == row.nearestLong);
    }
    // 171! is past the largest double, so the conversion yields infinity rather than a finite
    // value.
    CHECK(std::isinf(nearestFloat<double>(factorial(171))));
}

#include "odometer.h"
#include "oracle.h"
#include "testpacer.h"
#include "testsupport.h"

#include <algorithm>

// The fast odometer against the literal one: the same permutations in the same order,
// and the same number of examined settings (pump calls) for every advance. Every advance
// of a complete walk starts from a different permutation, so this compares the two from
// all n! settings.
TEST_CASE("the odometer walks as the literal one, call for call")
{
    for (int n = 1; n <= 7; ++n) {
        CAPTURE(n);
        TestPacer pump;
        PositionOdometer fast(n);
        Oracle::LiteralOdometer literal(n);
        std::uint64_t literalCalls = 0;
        const auto advances = std::uint64_t(factorial(n));
        std::uint64_t firstDifference = 0;
        for (std::uint64_t advance = 1; advance <= advances && firstDifference == 0; ++advance) {
            const std::uint64_t before = pump.calls();
            const std::uint64_t literalBefore = literalCalls;
            fast.advance(pump);
            literal.advance([&] { ++literalCalls; });
            if (fast.positions() != literal.positions || pump.calls() - before != literalCalls - literalBefore)
                firstDifference = advance;
        }
        CHECK(firstDifference == 0);
        CHECK(pump.calls() == power(n));
        CHECK(fast[0] == 1);   // the walk wrapped once
        for (int i = 1; i <= n; ++i)
            CHECK(fast[i] == i);
    }
}

TEST_CASE("the worked example for three wheels")
{
    TestPacer pump;
    PositionOdometer odometer(3);
    const std::vector<std::vector<int>> settings = {{1, 3, 2}, {2, 1, 3}, {2, 3, 1}, {3, 1, 2}, {3, 2, 1}, {1, 2, 3}};
    const std::vector<std::uint64_t> calls = {2, 4, 4, 4, 2, 11};
    for (std::size_t step = 0; step < settings.size(); ++step) {
        CAPTURE(step);
        const std::uint64_t before = pump.calls();
        odometer.advance(pump);
        CHECK(std::vector<int>(odometer.positions().begin() + 1, odometer.positions().end()) == settings[step]);
        CHECK(pump.calls() - before == calls[step]);
    }
}

TEST_CASE("the first advance swaps the last two wheels")
{
    for (int n = 2; n <= 12; ++n) {
        CAPTURE(n);
        TestPacer pump;
        PositionOdometer odometer(n);
        odometer.advance(pump);
        for (int i = 1; i <= n - 2; ++i)
            CHECK(odometer[i] == i);
        CHECK(odometer[n - 1] == n);
        CHECK(odometer[n] == n - 1);
    }
}

// Jumps made without the pump reach the same settings, and the difference of two
// readings is the calls the advances would have made, across the wrap too.
TEST_CASE("jumps and readings account what the advances would")
{
    for (int n = 1; n <= 7; ++n) {
        CAPTURE(n);
        TestPacer pump;
        PositionOdometer loud(n);
        PositionOdometer jumper(n);
        const std::uint64_t start = jumper.reading();
        for (std::uint64_t advance = 1; advance <= std::uint64_t(factorial(n)); ++advance) {
            loud.advance(pump);
            if (loud.wrapped())
                jumper.wrapToIdentity();
            else
                jumper.jumpTo(1, loud.positions().data());
            REQUIRE(loud.positions() == jumper.positions());
            REQUIRE(jumper.reading() - start == pump.calls());
        }
        CHECK(jumper.wrapped());
    }
}

// Long words cannot count their settings in 64 bits; their advances must still move to
// the right permutation and never account fewer than one call.
TEST_CASE("a long word still advances in order")
{
    TestPacer pump;
    const int n = 40;
    PositionOdometer odometer(n);
    std::vector<std::int32_t> expected(odometer.positions());
    bool inOrder = true;
    bool alwaysCounted = true;
    for (int step = 0; step < 5000; ++step) {
        const std::uint64_t before = pump.calls();
        odometer.advance(pump);
        std::next_permutation(expected.begin() + 1, expected.end());
        inOrder = inOrder && odometer.positions() == expected;
        alwaysCounted = alwaysCounted && pump.calls() > before;
    }
    CHECK(inOrder);
    CHECK(alwaysCounted);
}

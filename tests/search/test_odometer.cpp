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
        CHECK(fast[0] == 1); // the walk wrapped once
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

// A jump accounts what the advances it stands for tell the pump in all: jumps of one
// pass and of 37, round the wrap for short walks, and in long double for walks of 16
// and 17 wheels, whose counts no longer fit 64 bits as readings do.
TEST_CASE("jumps account the settings the advances would")
{
    for (const int n : {1, 2, 3, 5, 7, 16, 17}) {
        CAPTURE(n);
        const std::uint64_t passes = n <= 7 ? std::uint64_t(factorial(n)) : 5000;
        TestPacer pump;
        PositionOdometer loud(n);
        PositionOdometer everyPass(n);
        PositionOdometer every37(n);
        std::uint64_t callsAtLastPass = 0;
        std::uint64_t callsAt37 = 0;
        for (std::uint64_t advance = 1; advance <= passes; ++advance) {
            loud.advance(pump);
            const auto jump = [&](PositionOdometer &jumper, std::uint64_t &callsBefore) {
                const std::uint64_t settings =
                    loud.wrapped() ? jumper.settingsToWrap() : jumper.settingsTo(loud.positions().data());
                REQUIRE(settings == pump.calls() - callsBefore);
                callsBefore = pump.calls();
                if (loud.wrapped())
                    jumper.wrapToIdentity();
                else
                    jumper.jumpTo(1, loud.positions().data());
                REQUIRE(jumper.positions() == loud.positions());
            };
            jump(everyPass, callsAtLastPass);
            if (advance % 37 == 0 || loud.wrapped())
                jump(every37, callsAt37);
        }
        CHECK(everyPass.wrapped() == (n <= 7));
    }
}

// From the last permutation round to the identity, in long double, for the walks whose
// batches jump there: the count the advance tells the pump.
TEST_CASE("a jump round the wrap of a long walk accounts as the advance does")
{
    for (const int n : {16, 17, 20}) {
        CAPTURE(n);
        std::vector<std::int32_t> last(std::size_t(n) + 1, 0);
        for (int i = 1; i <= n; ++i)
            last[std::size_t(i)] = n + 1 - i;
        PositionOdometer odometer(n);
        odometer.jumpTo(1, last.data());
        TestPacer pump;
        const std::uint64_t settings = odometer.settingsToWrap();
        odometer.advance(pump);
        CHECK(odometer.wrapped());
        CHECK(settings == pump.calls());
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

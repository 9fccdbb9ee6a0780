#pragma once

#include <cstdint>

// How a computation that holds the user-interface thread lets the rest of the program
// run, and hears that it should stop: the search tells its pacer how many odometer
// settings it has examined, the pacer decides when to let pending handlers run (the
// event pump, or a test's clock), and it answers whether the run goes on. This is the
// run's only way out to the rest of the program.
//
// - pump(k) accounts k consecutive examined settings, each of which begins with one
//   pump call: a block of k rejected settings costs one call of pump(k), not k.
// - callsBeforeLook() is the number of calls a block may hold with nobody looking at any
//   of them but its last, plus one (UINT64_MAX: no limit). A caller splits its work so
//   that an observer who looks at an exact call sees the pass that call belongs to.
// - keepGoing() is asked once at every loop test of a run, before each pass (or batch of
//   passes nobody could look inside); false ends the run (Stop). Handlers run inside
//   pump() may change its answer.
class Pacer {
public:
    virtual void pump(std::uint64_t calls) = 0;
    virtual std::uint64_t callsBeforeLook() const = 0;
    virtual bool keepGoing() const = 0;

protected:
    ~Pacer() = default;
};

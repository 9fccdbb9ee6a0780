#pragma once

#include "pacer.h"

#include <cstdint>
#include <functional>
#include <map>

// The event pump: what a computation that holds the user-interface thread calls so that
// the user's clicks, timer ticks and tray messages are still handled while it runs.
//
// A pump call "services" events by running the handlers of everything pending, to
// completion, before it returns. The search calls the pump once per examined setting:
// n^n calls for an n-character word, far too many to service on each. So:
//
// - pump(k) accounts k consecutive calls at once. A caller that knows a block of k
//   settings is rejected as a whole tells the pump k instead of calling it k times.
// - In the normal mode (TimeSlice) a call services only when a time slice has passed
//   since the last servicing, so a click or a tick waits at most a few milliseconds.
//   The fast path costs an addition and two compares; the clock is read only every so
//   many calls of pump(), a number that adapts so that reads come about every 50 us.
// - Tests make the pump deterministic: EveryCall services on every single call (a block
//   of k is serviced k times), EndOfBlock at the end of every block it is handed (the
//   caller still batches and skips as it does for the user, and every servicing can be
//   compared), Never services on none, and a hook registered with atCall(c, ...) runs at
//   exactly the c-th call since resetCalls(), whatever blocks the calls came in ("click
//   Stop at the 37th call").
//
// - Before it services, and before a hook runs, the pump calls the publisher: a
//   long computation registers one to bring what handlers and hooks read (captions, the
//   bar, counters) up to date there, instead of writing them on every step.
// - callsBeforeLook() tells a caller how many calls it may account in one block before
//   someone looks (a hook's call, or every call when servicing on each), so it can split
//   its work where an observer must see an exact step.
//
// - keepGoing() answers the run's loop test through the function a run registers
//   (setKeepGoing); with none, it is true.
//
// Call counts are exact while they fit in 64 bits and then stay at the largest value.
namespace Runtime {

class EventPump final : public Pacer {
public:
    enum class Servicing { TimeSlice, EveryCall, EndOfBlock, Never };

    static EventPump &instance();

    void pump(std::uint64_t calls = 1) override
    {
        if (m_servicing == Servicing::TimeSlice && calls < m_callsBeforeHook) {
            advanceCalls(calls);
            if (m_callsBeforeHook != UINT64_MAX)
                m_callsBeforeHook -= calls;
            if (--m_untilClockRead == 0)
                readClock();
            return;
        }
        pumpSlowly(calls);
    }

    // The calls a block may hold with nobody looking at any of them but its last, plus
    // one: a block of fewer calls is seen only at its end. UINT64_MAX: no limit.
    std::uint64_t callsBeforeLook() const override
    {
        return m_servicing == Servicing::EveryCall ? 1 : m_callsBeforeHook;
    }

    bool keepGoing() const override { return !m_keepGoing || m_keepGoing(); }
    // The function that answers keepGoing(); empty for none.
    void setKeepGoing(std::function<bool()> keepGoing) { m_keepGoing = std::move(keepGoing); }

    // The function run before every servicing and every hook; empty for none.
    void setPublisher(std::function<void()> publisher) { m_publisher = std::move(publisher); }

    std::uint64_t calls() const { return m_calls; }
    void resetCalls();

    void setServicing(Servicing servicing) { m_servicing = servicing; }

    void atCall(std::uint64_t call, std::function<void()> hook);
    void clearHooks();

    // Runs every pending handler now and starts a new time slice.
    void service();

    static constexpr std::int64_t sliceNs = 4'000'000;

private:
    EventPump() = default;
    void pumpSlowly(std::uint64_t calls);
    // The calls counted so far, saturated at UINT64_MAX.
    void advanceCalls(std::uint64_t calls) { m_calls = calls > UINT64_MAX - m_calls ? UINT64_MAX : m_calls + calls; }
    void runHooksDue();
    void updateHookDistance();
    void readClock();
    void publish();
    static std::int64_t nowNs();

    std::uint64_t m_calls = 0;
    std::uint64_t m_callsBeforeHook = UINT64_MAX; // calls up to the next hook's call; UINT64_MAX: no hook
    std::int64_t m_deadlineNs = 0;
    std::int64_t m_lastClockReadNs = 0;
    std::uint32_t m_clockReadInterval = 1; // pump() calls between two clock reads
    std::uint32_t m_untilClockRead = 1;
    std::function<void()> m_publisher;
    std::function<bool()> m_keepGoing;
    Servicing m_servicing = Servicing::TimeSlice;
    std::multimap<std::uint64_t, std::function<void()>> m_hooks;
};

} // namespace Runtime

#pragma once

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
//   The fast path costs one addition, one compare and one coarse clock read.
// - Tests make the pump deterministic: EveryCall services on every single call (a block
//   of k is serviced k times), Never services on none, and a hook registered with
//   atCall(c, ...) runs at exactly the c-th call since resetCalls(), whatever blocks
//   the calls came in ("click Stop at the 37th call").
//
// Call counts are exact while they fit in 64 bits and then stay at the largest value.
namespace Runtime {

class EventPump {
public:
    enum class Servicing { TimeSlice, EveryCall, Never };

    static EventPump &instance();

    void pump(std::uint64_t calls = 1)
    {
        if (m_servicing == Servicing::TimeSlice && calls < m_callsBeforeHook) {
            m_calls += calls;
            m_callsBeforeHook -= calls;
            if (coarseNowNs() >= m_deadlineNs)
                service();
            return;
        }
        pumpSlowly(calls);
    }

    std::uint64_t calls() const { return m_calls; }
    void resetCalls();

    Servicing servicing() const { return m_servicing; }
    void setServicing(Servicing servicing) { m_servicing = servicing; }

    void atCall(std::uint64_t call, std::function<void()> hook);
    void clearHooks();

    // Runs every pending handler now and starts a new time slice.
    void service();

    static constexpr std::int64_t sliceNs = 4'000'000;

private:
    EventPump() = default;
    void pumpSlowly(std::uint64_t calls);
    void advanceCalls(std::uint64_t calls);
    void runHooksDue();
    void updateHookDistance();
    static std::int64_t coarseNowNs();

    std::uint64_t m_calls = 0;
    std::uint64_t m_callsBeforeHook = UINT64_MAX;  // calls that may pass before the next hook's call
    std::int64_t m_deadlineNs = 0;
    Servicing m_servicing = Servicing::TimeSlice;
    std::multimap<std::uint64_t, std::function<void()>> m_hooks;
};

} // namespace Runtime

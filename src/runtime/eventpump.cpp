/*
 * Holds the pump's slower paths: adaptive clock reads, hook bookkeeping, block accounting across
 * hook calls, and servicing. The inline pump() takes the fast path only in TimeSlice mode with the
 * block short of the next hook; it calls readClock when its countdown ends, and otherwise calls
 * pumpSlowly. The fast path only decrements m_callsBeforeHook, so every change to the count or the
 * hooks recomputes it through updateHookDistance. Servicing publishes, flushes deferred widget
 * updates, processes Qt events, then sets the next deadline.
 */
#include "eventpump.h"

#include "deferredupdates.h"

#include <QCoreApplication>
#include <time.h>

namespace Runtime {

EventPump &EventPump::instance()
{
    static EventPump pump;
    return pump;
}

namespace {
constexpr std::int64_t clockReadSpacingNs = 50'000;
constexpr std::uint32_t largestClockReadInterval = 1u << 16;
} // namespace

std::int64_t EventPump::nowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void EventPump::readClock()
{
    // Aim at one read about every 50 us, however long a call takes: double the interval
    // while reads come too close, halve it when they come too far apart.
    const std::int64_t now = nowNs();
    // For example, with an interval of 8, eight calls in 10 µs (under 25 µs) double it to 16,
    // while 120 µs (over 100 µs) halves it to 4.
    const std::int64_t spacing = now - m_lastClockReadNs;
    if (spacing < clockReadSpacingNs / 2 && m_clockReadInterval < largestClockReadInterval)
        m_clockReadInterval *= 2;
    else if (spacing > clockReadSpacingNs * 2 && m_clockReadInterval > 1)
        m_clockReadInterval /= 2;
    m_lastClockReadNs = now;
    m_untilClockRead = m_clockReadInterval;
    // The deadline is checked only at clock reads, so servicing can run up to one read's spacing
    // late.
    if (now >= m_deadlineNs)
        service();
}

void EventPump::publish()
{
    if (m_publisher)
        m_publisher();
}

void EventPump::resetCalls()
{
    m_calls = 0;
    updateHookDistance();
}

void EventPump::atCall(std::uint64_t call, std::function<void()> hook)
{
    m_hooks.emplace(call, std::move(hook));
    updateHookDistance();
}

void EventPump::clearHooks()
{
    m_hooks.clear();
    updateHookDistance();
}

void EventPump::updateHookDistance()
{
    // Hooks for calls already past never run.
    while (!m_hooks.empty() && m_hooks.begin()->first <= m_calls)
        m_hooks.erase(m_hooks.begin());
    // For example, at call 30 with a hook at 37, the distance is 7: a block of 6 stays on the fast
    // path, and a block of 7 takes the slow path.
    m_callsBeforeHook = m_hooks.empty() ? UINT64_MAX : m_hooks.begin()->first - m_calls;
}

void EventPump::runHooksDue()
{
    // The publisher runs once for all the hooks that share this call.
    if (!m_hooks.empty() && m_hooks.begin()->first == m_calls)
        publish();
    while (!m_hooks.empty() && m_hooks.begin()->first == m_calls) {
        // The hook is erased before it runs, so a hook calling atCall or clearHooks cannot disturb
        // this loop.
        auto hook = std::move(m_hooks.begin()->second);
        m_hooks.erase(m_hooks.begin());
        hook();
    }
    updateHookDistance();
}

void EventPump::pumpSlowly(std::uint64_t calls)
{
    if (m_servicing == Servicing::EveryCall) {
        for (; calls > 0; --calls) {
            advanceCalls(1);
            runHooksDue();
            service();
        }
        return;
    }
    // A block may hold hook calls: account up to each, run its hooks, go on.
    while (!m_hooks.empty() && calls >= m_hooks.begin()->first - m_calls) {
        const std::uint64_t upToHook = m_hooks.begin()->first - m_calls;
        advanceCalls(upToHook);
        calls -= upToHook;
        runHooksDue();
    }
    advanceCalls(calls);
    updateHookDistance();
    // In Never mode nothing is serviced. TimeSlice arrives here only when a block reached a hook.
    if (m_servicing == Servicing::EndOfBlock || (m_servicing == Servicing::TimeSlice && nowNs() >= m_deadlineNs))
        service();
}

void EventPump::service()
{
    publish();
    DeferredUpdates::flush();
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The slice counts from the end of servicing. Because the deadline starts at 0, the first
    // clock read services at once.
    m_deadlineNs = nowNs() + sliceNs;
}

} // namespace Runtime

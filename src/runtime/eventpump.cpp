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

std::int64_t EventPump::coarseNowNs()
{
    // The coarse clock is read from memory (a few ns); its tick of about 4 ms is fine
    // for a time slice of that order.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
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
    m_callsBeforeHook = (m_hooks.empty() ? UINT64_MAX : m_hooks.begin()->first) - m_calls;
}

void EventPump::advanceCalls(std::uint64_t calls)
{
    m_calls = calls > UINT64_MAX - m_calls ? UINT64_MAX : m_calls + calls;
}

void EventPump::runHooksDue()
{
    while (!m_hooks.empty() && m_hooks.begin()->first == m_calls) {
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
    if (m_servicing == Servicing::TimeSlice && coarseNowNs() >= m_deadlineNs)
        service();
}

void EventPump::service()
{
    DeferredUpdates::flush();
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    m_deadlineNs = coarseNowNs() + sliceNs;
}

} // namespace Runtime

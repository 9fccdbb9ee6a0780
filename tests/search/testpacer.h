#pragma once

#include "pacer.h"

#include <cstdint>
#include <functional>
#include <map>

// The engine's pacer in a test: it counts the calls, and the test looks at the run
// through it, as the event pump would let a handler look.
// - atCall(c, f) runs f when exactly c calls have been made, whatever blocks they came
//   in; callsBeforeLook() tells the engine where the next one is, so it splits its
//   blocks there, as it does for the event pump's hooks.
// - Servicing::EndOfBlock runs onService at the end of every block: the clock of a pump
//   whose time slice ends whenever the engine hands it calls. Nobody looks at single
//   calls, so the engine batches and skips exactly as it does for the user.
// - Servicing::EveryCall runs onService once per call (a block of k, k times), and asks
//   for blocks of one.
// - stop() makes keepGoing() false from then on: Stop as a test gives it, typically from a
//   hook.
class TestPacer final : public Pacer {
public:
    enum class Servicing { Never, EndOfBlock, EveryCall };

    explicit TestPacer(Servicing servicing = Servicing::Never) : m_servicing(servicing) {}

    void pump(std::uint64_t calls) override
    {
        while (calls > 0) {
            std::uint64_t step = calls;
            if (!m_hooks.empty() && m_hooks.begin()->first > m_calls)
                step = std::min(step, m_hooks.begin()->first - m_calls);
            if (m_servicing == Servicing::EveryCall)
                step = 1;
            m_calls = step > UINT64_MAX - m_calls ? UINT64_MAX : m_calls + step;
            calls -= step;
            while (!m_hooks.empty() && m_hooks.begin()->first <= m_calls) {
                const auto hook = m_hooks.begin()->second;
                m_hooks.erase(m_hooks.begin());
                hook();
            }
            if (m_servicing == Servicing::EveryCall && onService)
                onService();
            if (m_calls == UINT64_MAX)
                break;
        }
        if (m_servicing == Servicing::EndOfBlock && onService)
            onService();
    }

    std::uint64_t callsBeforeLook() const override
    {
        if (m_servicing == Servicing::EveryCall)
            return 1;
        return m_hooks.empty() ? UINT64_MAX : m_hooks.begin()->first - m_calls;
    }

    bool keepGoing() const override { return m_going; }
    void stop() { m_going = false; }

    void atCall(std::uint64_t call, std::function<void()> hook) { m_hooks.emplace(call, std::move(hook)); }
    std::uint64_t calls() const { return m_calls; }

    std::function<void()> onService;

private:
    Servicing m_servicing;
    std::uint64_t m_calls = 0;
    bool m_going = true;
    std::multimap<std::uint64_t, std::function<void()>> m_hooks;
};

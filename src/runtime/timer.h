#pragma once

#include <QTimer>
#include <functional>

namespace Runtime {

// A timer that raises Tick once per interval while enabled, whenever events are
// processed. Created disabled.
//
// Tests drive timers by hand: with setDrivenByHand(true), no timer runs by itself and
// fire() raises Tick at the moment the test chooses (for example from a pump hook).
class Timer {
public:
    Timer();

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    int interval() const { return m_timer.interval(); }
    void setInterval(int milliseconds);

    // Raises Tick now if the timer is enabled; what a driven-by-hand test calls.
    void fire();

    std::function<void()> Tick;

    static void setDrivenByHand(bool byHand);

private:
    QTimer m_timer;
    bool m_enabled = false;
};

} // namespace Runtime

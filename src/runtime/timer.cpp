/*
 * Wraps a precise QTimer whose timeout calls fire(), and fire() raises Tick only while enabled.
 * setEnabled reads the file-wide by-hand flag, so driven-by-hand timers never start.
 */
#include "timer.h"

namespace Runtime {

namespace {
bool byHand = false;
}

void Timer::setDrivenByHand(bool drivenByHand) { byHand = drivenByHand; }

Timer::Timer()
{
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { fire(); });
}

void Timer::setInterval(int milliseconds) { m_timer.setInterval(milliseconds); }

void Timer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // Changing the flag leaves running timers as they are until their next setEnabled.
    if (enabled && !byHand)
        m_timer.start();
    else
        m_timer.stop();
}

void Timer::fire()
{
    if (m_enabled && Tick)
        Tick();
}

} // namespace Runtime

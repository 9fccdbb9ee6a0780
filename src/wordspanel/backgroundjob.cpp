/*
 * Runs each job's work on a thread of its own and sends the answer back as a queued call on the
 * owner's thread. stop() raises the generation before it joins, so an answer posted earlier sees a
 * newer generation and is dropped.
 */
#include "backgroundjob.h"

namespace ListView {

BackgroundJob::BackgroundJob()
{
    m_ticks.setInterval(tickMs);
    connect(&m_ticks, &QTimer::timeout, this, &BackgroundJob::tick);
}

BackgroundJob::~BackgroundJob() { stop(); }

void BackgroundJob::stop()
{
    ++m_generation;
    m_cancel = true;
    m_ticks.stop();
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundJob::start(Work work)
{
    stop();
    m_cancel = false;
    const int generation = m_generation;
    m_clock.start();
    m_ticks.start();
    m_thread = std::thread([this, generation, work = std::move(work)] {
        Answer answer = work(m_cancel);
        QMetaObject::invokeMethod(
            this,
            [this, generation, answer = std::move(answer)] {
                if (generation != m_generation)
                    return;
                m_ticks.stop();
                if (m_thread.joinable())
                    m_thread.join();
                if (answer)
                    answer();
            },
            Qt::QueuedConnection);
    });
}

void BackgroundJob::tick()
{
    // The timer ticks from the start, but Progress runs only once momentMs has passed: the ticks
    // at 100 and 200 ms do nothing, and the one at 300 ms calls it.
    if (isRunning() && m_clock.elapsed() >= momentMs && Progress)
        Progress();
}

} // namespace ListView

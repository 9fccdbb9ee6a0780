#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <functional>
#include <thread>

namespace ListView {

// One piece of work at a time on a thread of its own, for the Words panel's count and its
// Phrases page's find. Pieces: the thread; the cancel flag the work polls; a generation,
// so that the answer of a job stopped or replaced is dropped on arrival; and the progress
// shown "after a moment": a job that ends within momentMs shows none, one that runs on
// has Progress called every tickMs from then.
//
//   m_find.Progress = [this] { showShare(m_examined.load()); };
//   m_find.start([this, phrases](const std::atomic<bool> &cancel) -> BackgroundJob::Answer {
//       auto found = phrases.findNext(pattern, from, &cancel, ...);     // on the job's thread
//       return [this, found] { showFound(found); };                    // on the owner's
//   });
//
// The answer runs on the thread that owns the job, after the work's thread has ended, and
// only if no start() or stop() came in between. Declare the job after the members its
// work reads: destroying it stops the work and waits for its thread. Cost: a thread a job.
class BackgroundJob : public QObject {
    Q_OBJECT

public:
    // What the work hands back to the owner's thread.
    using Answer = std::function<void()>;
    using Work = std::function<Answer(const std::atomic<bool> &cancel)>;

    // A job that ends within this time shows no progress at all.
    static constexpr int momentMs = 300;
    static constexpr int tickMs = 100;

    BackgroundJob();
    ~BackgroundJob() override;

    // Stops the job under way (stop), then runs `work` on a thread of its own.
    void start(Work work);
    // Asks the work to end soon; its answer still comes.
    void cancel() { m_cancel = true; }
    // Asks the work to end, waits for its thread and drops its answer. Prompt as the work's
    // polling of the cancel flag.
    void stop();
    bool isRunning() const { return m_thread.joinable(); }

    // Called on the owner's thread every tickMs once the job has run for momentMs.
    std::function<void()> Progress;

private:
    void tick();

    std::thread m_thread;
    std::atomic<bool> m_cancel{false};
    int m_generation = 0;
    QTimer m_ticks;
    QElapsedTimer m_clock; // since the job began
};

} // namespace ListView

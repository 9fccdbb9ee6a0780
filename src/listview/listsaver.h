#pragma once

#include "listbytes.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <thread>

namespace ListView {

// Writes a list's bytes (ListBytes) to a file on a thread of its own, so that the window
// keeps answering; a second thread makes the bytes a few 1 MiB buffers ahead of the
// writing, so memory stays the same whatever the list's size. Nothing is ever
// half-written: the bytes go to a temporary file beside the target (QSaveFile; on Linux
// a file with no name at all until it is complete), are flushed to the disk (fsync), and
// only then take the target's name in one rename. Cancel, an error, or the program ending
// at once during the save leave no partial file and any earlier file of that name as it
// was. A file too large for its file system fails the write (EFBIG) instead of ending the
// program: the saver ignores SIGXFSZ.
//
// The thread only reads and writes its own state; it reports through two atomic counters,
// which the interface reads when it likes, and through finished(), queued to the saver's
// thread.
class ListSaver : public QObject {
    Q_OBJECT

public:
    enum class Outcome { Saved, Cancelled, Failed };
    Q_ENUM(Outcome)

    // `lines`: how many lines the bytes hold, for the closing note.
    ListSaver(QString path, std::unique_ptr<ListBytes> bytes, quint64 lines, QObject *parent = nullptr);
    // Cancels a save under way and waits for its thread.
    ~ListSaver() override;

    void start();
    // Asks the thread to stop at its next chunk; finished() then says Cancelled.
    void cancel() { m_cancelled = true; }

    const QString &path() const { return m_path; }
    quint64 lines() const { return m_lines; }
    quint64 totalBytes() const { return m_totalBytes; }
    quint64 bytesWritten() const { return m_written.load(std::memory_order_relaxed); }
    bool isRunning() const { return m_thread.joinable(); }

    // The note for a save done: "Saved 3628800 lines".
    static QString savedText(quint64 lines);

signals:
    // Once, on the saver's thread, when the file is complete or given up. `message`: the
    // note for Saved, the path and the system's reason for Failed, empty for Cancelled.
    void finished(ListView::ListSaver::Outcome outcome, const QString &message);

private:
    void run();
    void finish(Outcome outcome, const QString &message);

    QString m_path;
    std::unique_ptr<ListBytes> m_bytes;
    quint64 m_lines;
    quint64 m_totalBytes;
    std::atomic<quint64> m_written{0};
    std::atomic<bool> m_cancelled{false};
    std::thread m_thread;
};

} // namespace ListView

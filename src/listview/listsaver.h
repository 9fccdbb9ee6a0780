#pragma once

#include "filewriter.h"
#include "listbytes.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace ListView {

// Writes a list's bytes (ListBytes) to a file off the interface thread, so that the
// window keeps answering:
//
//   auto *saver = new ListSaver(path, ListBytes::forSaving(text), lines);
//   connect(saver, &ListSaver::finished, ...);   // Saved: "Saved 3628800 lines"
//   saver->start();
//
// Pieces: the saving thread, which follows the path's links to what they name and makes
// the bytes into large blocks; a FileWriter, whose thread writes each block while the
// next is made, so making and writing run on two cores; and the way the bytes reach
// the target, chosen by its kind:
// - a regular file, or nothing yet: nothing is ever half-written. The bytes go to a
//   temporary file beside the target (QSaveFile; on Linux a file with no name at all
//   until it is complete), are flushed to the disk (fsync), and only then take the
//   target's name in one rename. A link keeps being a link: the file it names is
//   replaced (links in a loop are refused). Cancel, an error, or the program ending at once leave no partial file
//   and any earlier file of that name as it was.
// - a character device or a FIFO: never replaced, the bytes are written into it (the
//   full device fails with "No space left on device"; a FIFO waits for its reader,
//   Cancel still ends the wait).
// - a folder, a block device or a socket: refused, untouched.
// A file too large for its file system fails the write (EFBIG) instead of ending the
// program, and a FIFO whose reader has gone fails it (EPIPE): the saver ignores SIGXFSZ
// and SIGPIPE. Memory: the writer's blocks (FileWriter::Settings), whatever the size.
//
// The threads only read and write their own state; the saver reports the bytes written
// (the writer's atomic count, reached under a lock that cancel() shares), which the
// interface reads when it likes, and finished(), queued to the saver's thread.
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
    // Asks the thread to stop at its next block, or its wait for a FIFO's reader;
    // finished() then says Cancelled.
    void cancel();
    // How the blocks are written (the benchmark compares the methods); before start().
    void setWriteSettings(FileWriter::Settings settings) { m_settings = settings; }
    const FileWriter::Settings &writeSettings() const { return m_settings; }

    const QString &path() const { return m_path; }
    quint64 lines() const { return m_lines; }
    quint64 totalBytes() const { return m_totalBytes; }
    // The bytes the system has taken so far: live, also in the middle of a block.
    quint64 bytesWritten() const;
    bool isRunning() const { return m_thread.joinable(); }

    // The note for a save done: "Saved 3628800 lines".
    static QString savedText(quint64 lines);

signals:
    // Once, on the saver's thread, when the file is complete or given up. `message`: the
    // note for Saved, the path and the system's reason for Failed, empty for Cancelled.
    void finished(ListView::ListSaver::Outcome outcome, const QString &message);

private:
    void run();
    void saveReplacing(const QString &path);
    Outcome stream(FileWriter &writer);
    void fail(const QString &reason);
    void finish(Outcome outcome, const QString &message);

    QString m_path;
    std::unique_ptr<ListBytes> m_bytes;
    quint64 m_lines;
    quint64 m_totalBytes;
    std::atomic<quint64> m_written{0};
    std::atomic<bool> m_cancelled{false};
    FileWriter::Settings m_settings;
    mutable std::mutex m_writerMutex;
    FileWriter *m_writer = nullptr; // the writer at work, for cancel()
    std::thread m_thread;
};

} // namespace ListView

#include "listsaver.h"

#include <QDir>
#include <QSaveFile>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <span>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ListView {

namespace {

#ifdef Q_OS_UNIX
// What a path names once its symbolic links are followed: the path at the end of the
// chain, whether something is there, its kind, and the system's error when the chain
// cannot be followed (a loop, a folder that may not be searched). O(links).
struct Target {
    QByteArray path;
    bool exists = false;
    mode_t mode = 0;
    int error = 0;
};

Target followLinks(const QString &path)
{
    Target target{QFile::encodeName(path)};
    for (int links = 0;; ++links) {
        struct stat status {};
        if (::lstat(target.path.constData(), &status) != 0) {
            target.error = errno == ENOENT ? 0 : errno;
            return target;
        }
        if (!S_ISLNK(status.st_mode)) {
            target.exists = true;
            target.mode = status.st_mode;
            return target;
        }
        if (links == 40) {
            target.error = ELOOP;
            return target;
        }
        std::vector<char> name(std::size_t(status.st_size > 0 ? status.st_size : 255) + 1);
        const ssize_t length = ::readlink(target.path.constData(), name.data(), name.size());
        if (length < 0) {
            target.error = errno;
            return target;
        }
        const QByteArray next(name.data(), qsizetype(length));
        const qsizetype slash = target.path.lastIndexOf('/');
        target.path = next.startsWith('/') || slash < 0 ? next : target.path.left(slash + 1) + next;
    }
}

// Opens a character device or a FIFO for writing, without blocking: a FIFO that no one
// reads yet is tried again every 50 ms until a reader comes or `cancelled`. -1 with
// errno set when it cannot be opened (ECANCELED when cancelled).
int openSpecial(const QByteArray &path, const std::atomic<bool> &cancelled)
{
    for (;;) {
        const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0 || errno != ENXIO)
            return fd;
        if (cancelled.load()) {
            errno = ECANCELED;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}
#endif

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

ListSaver::ListSaver(QString path, std::unique_ptr<ListBytes> bytes, quint64 lines, QObject *parent)
    : QObject(parent), m_path(std::move(path)), m_bytes(std::move(bytes)), m_lines(lines),
      m_totalBytes(m_bytes->totalBytes())
{
}

ListSaver::~ListSaver()
{
    cancel();
    if (m_thread.joinable())
        m_thread.join();
}

void ListSaver::cancel()
{
    const std::lock_guard lock(m_writerMutex);
    m_cancelled = true;
    if (m_writer)
        m_writer->stop();
}

quint64 ListSaver::bytesWritten() const
{
    const std::lock_guard lock(m_writerMutex);
    return m_writer ? m_writer->written() : m_written.load(std::memory_order_relaxed);
}

QString ListSaver::savedText(quint64 lines) { return tr("Saved %1 lines").arg(lines); }

void ListSaver::start()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN); // a FIFO's reader that goes away fails the write (EPIPE)
#endif
    m_thread = std::thread([this] { run(); });
}

// On the saving thread: a regular file (or nothing yet) under the name, at the end of
// its links, is replaced whole; a character device or a FIFO takes the bytes as they
// come; anything else is refused.
void ListSaver::run()
{
#ifdef Q_OS_UNIX
    const Target target = followLinks(m_path);
    if (target.error != 0)
        return fail(systemReason(target.error));
    if (!target.exists || S_ISREG(target.mode))
        return saveReplacing(QFile::decodeName(target.path));
    if (S_ISDIR(target.mode))
        return fail(systemReason(EISDIR));
    if (!S_ISCHR(target.mode) && !S_ISFIFO(target.mode))
        return fail(tr("not a file, a character device or a FIFO, so it is not written over"));
    const int fd = openSpecial(target.path, m_cancelled);
    if (fd < 0)
        return errno == ECANCELED ? finish(Outcome::Cancelled, {}) : fail(systemReason(errno));
    FileWriter writer(fd, m_settings);
    const Outcome outcome = stream(writer);
    ::close(fd);
    if (outcome == Outcome::Failed)
        return fail(systemReason(writer.error()));
    finish(outcome, outcome == Outcome::Saved ? savedText(m_lines) : QString());
#else
    saveReplacing(m_path);
#endif
}

// Writes the bytes to a nameless (or hidden) temporary file beside `path`, flushes it to
// the disk and renames it over `path`; on a cancel or a fault the temporary file goes.
void ListSaver::saveReplacing(const QString &path)
{
    QSaveFile file(path);
    // The temporary file must sit beside the target, so that the last step is a rename.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    Outcome outcome;
    QString reason;
    {
        FileWriter writer(int(file.handle()), m_settings);
        outcome = stream(writer);
        if (outcome == Outcome::Failed)
            reason = systemReason(writer.error());
    }
    if (outcome != Outcome::Saved) {
        file.cancelWriting();
        return outcome == Outcome::Failed ? fail(reason) : finish(Outcome::Cancelled, {});
    }
    if (!file.commit())
        return fail(file.errorString());
    finish(Outcome::Saved, savedText(m_lines));
}

// Makes the bytes into the writer's blocks, while it writes the ones made before, until
// all are written (Saved), the save is cancelled, or a write fails.
ListSaver::Outcome ListSaver::stream(FileWriter &writer)
{
    {
        const std::lock_guard lock(m_writerMutex);
        m_writer = &writer;
    }
    const auto ended = [this, &writer](Outcome outcome) {
        const std::lock_guard lock(m_writerMutex);
        m_writer = nullptr;
        m_written.store(writer.written(), std::memory_order_relaxed);
        return outcome;
    };
    for (;;) {
        if (m_cancelled.load(std::memory_order_relaxed)) {
            writer.stop();
            writer.finish();
            return ended(Outcome::Cancelled);
        }
        const std::span<char> block = writer.block();
        if (block.empty())
            break;
        std::size_t made = 0;
        while (block.size() - made >= 8) {
            const std::size_t more = m_bytes->fill(block.data() + made, block.size() - made);
            if (more == 0)
                break;
            made += more;
        }
        if (made == 0)
            break;
        writer.submit(made);
    }
    const bool written = writer.finish();
    if (!written && m_cancelled.load())
        return ended(Outcome::Cancelled);
    return ended(written ? Outcome::Saved : Outcome::Failed);
}

void ListSaver::fail(const QString &reason)
{
    finish(Outcome::Failed, tr("Could not save the list to %1: %2").arg(QDir::toNativeSeparators(m_path), reason));
}

// Hands the outcome to the saver's thread, where the thread is joined and finished() sent.
void ListSaver::finish(Outcome outcome, const QString &message)
{
    QMetaObject::invokeMethod(
        this,
        [this, outcome, message] {
            if (m_thread.joinable())
                m_thread.join();
            emit finished(outcome, message);
        },
        Qt::QueuedConnection);
}

} // namespace ListView

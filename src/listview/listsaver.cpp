#include "listsaver.h"

#include <QDir>
#include <QSaveFile>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <mutex>
#include <span>
#include <vector>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace ListView {

namespace {

constexpr std::size_t bufferBytes = std::size_t(1) << 20;

// Makes a list's bytes on a thread of its own, up to `bufferCount` buffers ahead of the
// writer, so that making the bytes and writing them overlap: the save runs at the pace of
// the slower of the two instead of their sum. Memory: `bufferCount` buffers.
class Prefetcher {
public:
    explicit Prefetcher(ListBytes &bytes) : m_bytes(bytes)
    {
        for (std::vector<char> &buffer : m_buffers)
            buffer.resize(bufferBytes);
        m_thread = std::thread([this] { produce(); });
    }
    ~Prefetcher()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    // The next buffer of bytes, empty at the end; the one returned before is given back.
    std::span<const char> next()
    {
        std::unique_lock lock(m_mutex);
        m_released = m_taken;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_filled > m_taken || m_done; });
        if (m_filled == m_taken)
            return {};
        const std::size_t slot = m_taken++ % bufferCount;
        return {m_buffers[slot].data(), m_sizes[slot]};
    }

private:
    static constexpr std::size_t bufferCount = 4;

    void produce()
    {
        for (;;) {
            std::size_t slot;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [this] { return m_stop || m_filled < m_released + bufferCount; });
                if (m_stop)
                    return;
                slot = m_filled % bufferCount;
            }
            const std::size_t size = m_bytes.fill(m_buffers[slot].data(), bufferBytes);
            {
                const std::lock_guard lock(m_mutex);
                m_sizes[slot] = size;
                if (size == 0)
                    m_done = true;
                else
                    ++m_filled;
            }
            m_changed.notify_all();
            if (size == 0)
                return;
        }
    }

    ListBytes &m_bytes;
    std::vector<char> m_buffers[bufferCount];
    std::size_t m_sizes[bufferCount] = {};
    std::size_t m_filled = 0;     // buffers made so far
    std::size_t m_taken = 0;      // buffers handed to the writer
    std::size_t m_released = 0;   // buffers the writer has given back
    bool m_done = false;
    bool m_stop = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread m_thread;
};

// Writes all `size` bytes, or says the system's reason why not. On Unix straight to the
// file's descriptor, as QFile loses errno on a short write (a file-size limit then reads
// "Unknown error").
bool writeAll(QSaveFile &file, const char *data, std::size_t size, QString &reason)
{
#ifdef Q_OS_UNIX
    while (size > 0) {
        const ssize_t written = ::write(file.handle(), data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            reason = QString::fromLocal8Bit(std::strerror(written < 0 ? errno : ENOSPC));
            return false;
        }
        data += written;
        size -= std::size_t(written);
    }
    return true;
#else
    if (file.write(data, qint64(size)) == qint64(size))
        return true;
    reason = file.errorString();
    return false;
#endif
}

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

QString ListSaver::savedText(quint64 lines) { return tr("Saved %1 lines").arg(lines); }

void ListSaver::start()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    m_thread = std::thread([this] { run(); });
}

// On the saving thread.
void ListSaver::run()
{
    QSaveFile file(m_path);
    // The temporary file must sit beside the target, so that the last step is a rename.
    file.setDirectWriteFallback(false);
    QString reason;
    const auto failed = [this, &file, &reason] {
        if (reason.isEmpty())
            reason = file.errorString();
        file.cancelWriting();
        finish(Outcome::Failed, tr("Could not save the list to %1: %2").arg(QDir::toNativeSeparators(m_path), reason));
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    {
        Prefetcher bytes(*m_bytes);
        while (!m_cancelled.load(std::memory_order_relaxed)) {
            const std::span<const char> chunk = bytes.next();
            if (chunk.empty())
                break;
            if (!writeAll(file, chunk.data(), chunk.size(), reason))
                return failed();
            m_written.fetch_add(chunk.size(), std::memory_order_relaxed);
        }
    }
    if (m_cancelled.load()) {
        file.cancelWriting();
        return finish(Outcome::Cancelled, {});
    }
    if (!file.commit())
        return failed();
    finish(Outcome::Saved, savedText(m_lines));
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

#include "listsaver.h"

#include <QDir>
#include <QSaveFile>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace ListView {

namespace {

constexpr std::size_t bufferBytes = std::size_t(1) << 20;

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
    std::vector<char> buffer(bufferBytes);
    while (!m_cancelled.load(std::memory_order_relaxed)) {
        const std::size_t bytes = m_bytes->fill(buffer.data(), buffer.size());
        if (bytes == 0)
            break;
        if (!writeAll(file, buffer.data(), bytes, reason))
            return failed();
        m_written.fetch_add(bytes, std::memory_order_relaxed);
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

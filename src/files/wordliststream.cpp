/*
 * Feeds a std::istream straight from a file descriptor through a streambuf holding one 64 KiB
 * block. The stream owns the buffer and only passes on its problem, error number and cancel state;
 * opening, waiting and reading all happen in the buffer. The first failure sets the message, and
 * any failure or end of data closes the descriptor, so every later read gives end of file.
 */
#include "wordliststream.h"

#include "wordlists.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr std::size_t blockBytes = 64 * 1024;
constexpr int waitSliceMs = 100;

} // namespace

// The list's bytes a block at a time, straight from the file descriptor.
class WordListStream::Buffer : public std::streambuf {
public:
    Buffer(const std::filesystem::path &path, const std::atomic<bool> *cancel)
        : m_path(path), m_cancel(cancel), m_block(blockBytes)
    {
        open();
    }
    ~Buffer() override { closeFile(); }

    std::string problem;
    int error = 0;
    bool cancelled = false;

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        // Once the file is closed, m_fd is -1 and the loop is skipped, so end of file comes at
        // once.
        while (m_fd >= 0) {
            // Only non-regular files wait first: their descriptor is non-blocking, so a read with
            // no data would fail with EAGAIN.
            if (m_mayWait && !waitForData())
                break;
#ifdef _WIN32
            const int got = ::_read(m_fd, m_block.data(), unsigned(m_block.size()));
#else
            const ssize_t got = ::read(m_fd, m_block.data(), m_block.size());
#endif
            if (got > 0) {
                setg(m_block.data(), m_block.data(), m_block.data() + got);
                return traits_type::to_int_type(*gptr());
            }
            if (got == 0)
                break;
            // An interrupt, or no data after all, just goes round again.
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            fail(errno);
        }
        closeFile();
        return traits_type::eof();
    }

private:
    void open()
    {
#ifdef _WIN32
        std::error_code kindError;
        if (std::filesystem::is_directory(m_path, kindError))
            return fail(EISDIR);
        errno = 0;
        m_fd = ::_wopen(m_path.c_str(), _O_RDONLY | _O_BINARY);
        if (m_fd < 0)
            fail(errno != 0 ? errno : ENOENT);
#else
        // Without blocking: a FIFO opens at once, writer or not, and is then waited on.
        m_fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (m_fd < 0)
            return fail(errno);
        struct stat status {};
        if (::fstat(m_fd, &status) != 0)
            return fail(errno);
        if (S_ISDIR(status.st_mode))
            return fail(EISDIR);
        m_mayWait = !S_ISREG(status.st_mode);
#endif
    }

    // Waits until the file has data or its end (true), in slices that each look at the
    // cancel flag first; false when cancelled or when the wait failed.
    bool waitForData()
    {
#ifdef _WIN32
        return true;
#else
        for (;;) {
            if (m_cancel && m_cancel->load(std::memory_order_relaxed)) {
                cancelled = true;
                return false;
            }
            pollfd ready{m_fd, POLLIN, 0};
            // Without a cancel flag, poll waits with no timeout; with one, a timeout returns 0 and
            // the loop looks at the flag again.
            const int got = ::poll(&ready, 1, m_cancel ? waitSliceMs : -1);
            if (got > 0)
                return true;
            if (got < 0 && errno != EINTR) {
                fail(errno);
                return false;
            }
        }
#endif
    }

    void fail(int number)
    {
        // Only the first failure keeps its message; a later one only closes the file.
        if (problem.empty()) {
            // An errno of 0 becomes EIO, so error() is not 0 once problem is set.
            error = number != 0 ? number : EIO;
            problem = cannotReadWordList(m_path, std::strerror(error));
        }
        closeFile();
    }

    void closeFile()
    {
        if (m_fd < 0)
            return;
#ifdef _WIN32
        ::_close(m_fd);
#else
        ::close(m_fd);
#endif
        m_fd = -1;
    }

    std::filesystem::path m_path;
    const std::atomic<bool> *m_cancel;
    std::vector<char> m_block;
    int m_fd = -1;
    bool m_mayWait = false; // not a regular file: data may come later, or never
};

WordListStream::WordListStream(const std::filesystem::path &path, const std::atomic<bool> *cancel)
    : std::istream(nullptr), m_buffer(std::make_unique<Buffer>(path, cancel))
{
    // The istream base is built with no buffer, since the buffer member is made after it; this
    // attaches the buffer.
    rdbuf(m_buffer.get());
    // A failed open sets failbit, so the first extraction fails without a read.
    if (!m_buffer->problem.empty())
        setstate(std::ios::failbit);
}

WordListStream::~WordListStream() = default;

const std::string &WordListStream::problem() const { return m_buffer->problem; }
int WordListStream::error() const { return m_buffer->error; }
bool WordListStream::cancelled() const { return m_buffer->cancelled; }

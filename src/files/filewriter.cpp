/*
 * Moves a byte stream through a ring of aligned blocks between one filling thread and one writing
 * thread, which meet on one mutex and condition variable. block() hands out the slot m_filled
 * modulo blockCount, submit() stores its size and counts it filled, and run() writes the slots in
 * that order and counts them done; both counters only grow, and they differ by at most blockCount.
 * finish() lets the thread drain and end, while stop() or a failed write ends it early, after
 * which block() returns empty.
 */
#include "filewriter.h"

#include <cerrno>
#include <cstdint>
#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

namespace {

constexpr std::size_t alignment = 4096; // O_DIRECT's rule for addresses, sizes and offsets

} // namespace

FileWriter::FileWriter(int fd, Settings settings) : m_fd(fd), m_settings(settings)
{
    // Rounds blockBytes up to a multiple of 4096: 5000 becomes 8192, and 4096 stays 4096.
    m_settings.blockBytes = (m_settings.blockBytes + alignment - 1) / alignment * alignment;
    m_memory.resize(m_settings.blockCount * m_settings.blockBytes + alignment);
    // The spare 4096 bytes let the first block start on the next boundary inside the vector: an
    // address 4000 past a boundary moves 96 bytes on, and one already on a boundary moves 0
    // through the outer modulo.
    char *aligned =
        m_memory.data() + (alignment - reinterpret_cast<std::uintptr_t>(m_memory.data()) % alignment) % alignment;
    for (std::size_t i = 0; i < m_settings.blockCount; ++i)
        m_blocks.push_back(aligned + i * m_settings.blockBytes);
    m_sizes.assign(m_settings.blockCount, 0);

    if (!isRegularFile(fd))
        m_settings.method = Method::PageCache;
#ifdef __linux__
    const off_t start = ::lseek(fd, 0, SEEK_CUR);
    // Writing and flushing count from the descriptor's current offset, or from 0 where lseek
    // fails.
    m_position = m_flushedTo = start < 0 ? 0 : std::uint64_t(start);
    if (m_settings.method != Method::PageCache && m_settings.reserveBytes > 0 && start >= 0)
        ::fallocate(fd, FALLOC_FL_KEEP_SIZE, start, off_t(m_settings.reserveBytes)); // a refusal changes nothing
    if (m_settings.method == Method::Direct) {
        const int flags = ::fcntl(fd, F_GETFL);
        // O_DIRECT is tried only from an aligned offset and without O_APPEND; any refusal falls
        // back to Writeback.
        m_direct = start >= 0 && std::uint64_t(start) % alignment == 0 && flags >= 0 && !(flags & O_APPEND)
                   && ::fcntl(fd, F_SETFL, flags | O_DIRECT) == 0;
        if (!m_direct)
            m_settings.method = Method::Writeback;
    }
#else
    m_settings.method = Method::PageCache;
#endif
    m_thread = std::thread([this] { run(); });
}

FileWriter::~FileWriter()
{
    if (m_thread.joinable()) {
        stop();
        m_thread.join();
    }
#ifdef __linux__
    if (m_direct)
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_DIRECT);
#endif
}

bool FileWriter::isRegularFile(int fd)
{
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

std::span<char> FileWriter::block()
{
    std::unique_lock lock(m_mutex);
    // With 4 blocks, m_filled 6 and m_done 2, all four are waiting, so the caller sleeps until the
    // thread finishes block 2.
    m_changed.wait(lock, [this] { return m_filled - m_done < m_blocks.size() || m_stop || m_error; });
    if (m_stop || m_error)
        return {};
    return {m_blocks[m_filled % m_blocks.size()], m_settings.blockBytes};
}

void FileWriter::submit(std::size_t size)
{
    {
        const std::lock_guard lock(m_mutex);
        m_sizes[m_filled % m_blocks.size()] = size;
        ++m_filled;
    }
    m_changed.notify_all();
}

bool FileWriter::finish()
{
    {
        const std::lock_guard lock(m_mutex);
        m_finishing = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    // m_error, set on the thread, is read here after the join.
    return !m_stop && !m_error;
}

void FileWriter::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
}

// On the writing thread: the blocks in the order submitted, until finish() finds none
// left, stop(), or a failed write.
void FileWriter::run()
{
    for (;;) {
        const char *data;
        std::size_t size;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_done < m_filled || m_finishing || m_stop; });
            // With m_finishing set, the loop ends only when no submitted block is left, so every
            // block submitted before finish() gets written.
            if (m_stop || m_done == m_filled)
                return;
            data = m_blocks[m_done % m_blocks.size()];
            size = m_sizes[m_done % m_blocks.size()];
        }
        // The write runs outside the lock so that the caller can fill the other blocks meanwhile;
        // this block is not handed out again until m_done passes it.
        const bool written = writeBlock(data, size);
        {
            const std::lock_guard lock(m_mutex);
            ++m_done;
        }
        m_changed.notify_all();
        if (!written)
            return;
    }
}

// All `size` bytes, after short and interrupted writes; false with m_error set on a
// failed write, or on stop() while waiting. (run() then wakes the caller.)
bool FileWriter::writeBlock(const char *data, std::size_t size)
{
    const std::size_t blockSize = size;
#ifdef __linux__
    const auto leaveDirect = [this] {
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_DIRECT);
        m_direct = false;
    };
    if (m_direct && size % alignment != 0)
        leaveDirect();
#endif
    while (size > 0) {
        if (m_stop.load(std::memory_order_relaxed))
            return false;
#ifdef _WIN32
        const int written = ::_write(m_fd, data, unsigned(size > (1u << 30) ? 1u << 30 : size));
#else
        const ssize_t written = ::write(m_fd, data, size);
#endif
        if (written < 0) {
            if (errno == EINTR)
                continue;
#ifndef _WIN32
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                if (!waitWritable())
                    return false;
                continue;
            }
#endif
#ifdef __linux__
            if (errno == EINVAL && m_direct) { // the file system took the flag but not the write
                leaveDirect();
                continue;
            }
#endif
            m_error = errno;
            return false;
        }
        // A write that takes no bytes is reported as a full disk rather than retried forever.
        if (written == 0) {
            m_error = ENOSPC;
            return false;
        }
#ifdef __linux__
        // A short write leaves the offset unaligned, so the rest goes through the cache.
        if (m_direct && std::size_t(written) % alignment != 0)
            leaveDirect();
#endif
        data += written;
        size -= std::size_t(written);
        m_written.fetch_add(std::uint64_t(written), std::memory_order_relaxed);
    }
    if (!m_direct && m_settings.method != Method::PageCache)
        startWriteback(blockSize);
    return true;
}

// Waits until the descriptor takes bytes again, in slices of 100 ms; false on stop().
bool FileWriter::waitWritable()
{
#ifndef _WIN32
    pollfd ready{m_fd, POLLOUT, 0};
    while (!m_stop.load(std::memory_order_relaxed)) {
        const int got = ::poll(&ready, 1, 100);
        if (got > 0 || (got < 0 && errno != EINTR))
            return true; // writable, or an error that the next write reports
    }
#endif
    return false;
}

// Starts the writeback of the block just written, and waits for the bytes older than
// lagBytes to reach the disk, dropping them from the cache.
void FileWriter::startWriteback(std::size_t size)
{
#ifdef __linux__
    const off_t end = ::lseek(m_fd, 0, SEEK_CUR);
    // A position below the block's size leaves no start for the block, so nothing is synced.
    if (end < 0 || std::uint64_t(end) < size)
        return;
    m_position = std::uint64_t(end);
    ::sync_file_range(m_fd, end - off_t(size), off_t(size), SYNC_FILE_RANGE_WRITE);
    // With lagBytes 64 MiB, m_flushedTo 0 and the position at 70 MiB, bytes 0 to 6 MiB are waited
    // for and dropped, and m_flushedTo becomes 6 MiB.
    if (m_position > m_flushedTo + m_settings.lagBytes) {
        const std::uint64_t to = m_position - m_settings.lagBytes;
        ::sync_file_range(m_fd, off_t(m_flushedTo), off_t(to - m_flushedTo),
                          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
        ::posix_fadvise(m_fd, off_t(m_flushedTo), off_t(to - m_flushedTo), POSIX_FADV_DONTNEED);
        m_flushedTo = to;
    }
#else
    (void)size;
#endif
}

#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

// Writes a stream of bytes to an open file descriptor on a thread of its own, in large
// blocks, so that the caller makes the next bytes on its core while this thread writes
// on the other: the stream goes at the pace of the slower of the two, not their sum.
//
//   FileWriter writer(fd, FileWriter::Method::Writeback);
//   for (std::span<char> block; !(block = writer.block()).empty();)
//       writer.submit(makeBytes(block.data(), block.size()));   // 0 bytes made: done
//   if (!writer.finish()) report(std::strerror(writer.error()));
//
// Pieces: a ring of `blockCount` blocks of `blockBytes` each (aligned to 4 KiB), the
// caller filling one while the thread writes the ones filled before; the thread's write
// loop; on Linux, the way a regular file's bytes reach the disk (Method). The thread
// writes on after a short or interrupted write; a descriptor in non-blocking mode (a
// FIFO, a device) is waited on in slices of 100 ms, so that stop() ends even a write to
// a FIFO that nobody reads. Nothing here syncs the file at the end: that is the caller's.
//
// Methods, for a regular file on Linux (elsewhere, and for anything but a regular file,
// every method is PageCache: plain write()):
// - PageCache: write() into the page cache; the kernel writes back when it likes, so a
//   final fsync may wait for gigabytes.
// - Writeback: as PageCache, but each block's writeback is started as soon as it is
//   written (sync_file_range), the thread waits for the block written `lagBytes` before
//   and drops it from the cache (posix_fadvise DONTNEED): the disk is kept busy from
//   the first block, the dirty bytes stay at most `lagBytes`, the final fsync is short,
//   and the cache keeps what other programs use.
// - Direct: O_DIRECT where the file system takes it (the block bypasses the cache,
//   no copy); a block whose size is not a multiple of 4 KiB (the last) and everything
//   after it go through the cache. Falls back to Writeback where O_DIRECT is refused.
//
// Memory: blockCount * blockBytes. Cost per block: one write() (Writeback: plus two
// sync_file_range and one posix_fadvise).
class FileWriter {
public:
    enum class Method { PageCache, Writeback, Direct };

    // The defaults are the save's, measured (docs/writepath.md): 8 blocks of 2 MiB, at
    // most 64 MiB waiting for the disk.
    struct Settings {
        Method method = Method::Writeback;
        std::size_t blockBytes = std::size_t(2) << 20;
        std::size_t blockCount = 8;
        std::uint64_t lagBytes = std::uint64_t(64) << 20;
        // Linux, a regular file: the bytes to reserve ahead (fallocate, the file's size
        // kept), so that the file system allocates the file once instead of block by
        // block; 0 reserves nothing. Exact sizes only: a reserve past the end stays.
        std::uint64_t reserveBytes = 0;
    };

    FileWriter(int fd, Settings settings);
    // Stops the thread (as stop()) when finish() was not called; the descriptor stays open.
    ~FileWriter();
    FileWriter(const FileWriter &) = delete;
    FileWriter &operator=(const FileWriter &) = delete;

    // The next block to fill, blockBytes long; waits while all blocks are being written.
    // Empty once writing has failed or stop() was called.
    std::span<char> block();
    // Hands the first `size` bytes of block() to the thread.
    void submit(std::size_t size);
    // Writes all submitted bytes and ends the thread; true when all were written, else
    // error() says why.
    bool finish();
    // Ends the thread at its next write or wait; what was not written stays unwritten.
    // Any thread may call it.
    void stop();

    // The system's error number of the failed write, 0 while none failed.
    int error() const { return m_error.load(); }
    // The bytes written so far; any thread may read it.
    std::uint64_t written() const { return m_written.load(std::memory_order_relaxed); }

    // Whether `fd` is a regular file, which the methods are for.
    static bool isRegularFile(int fd);

private:
    void run();
    bool writeBlock(const char *data, std::size_t size);
    bool waitWritable();
    void startWriteback(std::size_t size);

    int m_fd;
    Settings m_settings;
    bool m_direct = false;
    std::vector<char> m_memory;
    std::vector<char *> m_blocks;
    std::vector<std::size_t> m_sizes;
    std::uint64_t m_filled = 0; // blocks submitted
    std::uint64_t m_done = 0;   // blocks written
    bool m_finishing = false;
    std::uint64_t m_flushedTo = 0; // Writeback: the file's bytes waited for and dropped
    std::uint64_t m_position = 0;  // Writeback: the file's offset after the last write
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_error{0};
    std::atomic<std::uint64_t> m_written{0};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread m_thread;
};

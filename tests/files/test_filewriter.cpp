#include "filewriter.h"

#include <doctest/doctest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// A file in the system's temporary folder, open for writing while it lives.
class TemporaryFile {
public:
    explicit TemporaryFile(const char *name) : m_path(std::filesystem::temp_directory_path() / name)
    {
        m_file = std::fopen(m_path.string().c_str(), "w+b");
    }
    ~TemporaryFile()
    {
        if (m_file)
            std::fclose(m_file);
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    int fd() const
    {
#ifdef _WIN32
        return _fileno(m_file);
#else
        return fileno(m_file);
#endif
    }
    std::string bytes() const
    {
        std::fflush(m_file);
        std::ifstream in(m_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path m_path;
    std::FILE *m_file = nullptr;
};

char byteAt(std::size_t at) { return char((at * 7 + at / 251) % 251); }

} // namespace

// Blocks of 64 KiB filled in parts as a caller fills them: whole blocks, one of an odd
// size in the middle (which takes O_DIRECT off), and an odd last one.
TEST_CASE("the bytes reach the file whole and in order, with every method")
{
    const std::vector<std::size_t> fills = {65536, 65536, 4096, 1000, 65536, 65536, 65536, 65536, 12345};
    std::string expected;
    for (std::size_t at = 0, total = 0; at < fills.size(); total += fills[at++])
        for (std::size_t i = 0; i < fills[at]; ++i)
            expected += byteAt(total + i);

    const auto check = [&](FileWriter::Method method, const char *name) {
        TemporaryFile file(name);
        FileWriter::Settings settings;
        settings.method = method;
        settings.blockBytes = 65536;
        settings.blockCount = 3;
        settings.lagBytes = 131072;
        FileWriter writer(file.fd(), settings);
        std::size_t total = 0;
        for (const std::size_t fill : fills) {
            const std::span<char> block = writer.block();
            REQUIRE(block.size() == 65536);
            for (std::size_t i = 0; i < fill; ++i)
                block[i] = byteAt(total + i);
            writer.submit(fill);
            total += fill;
        }
        CHECK(writer.finish());
        CHECK(writer.error() == 0);
        CHECK(writer.written() == expected.size());
        CHECK(file.bytes() == expected);
    };
    SUBCASE("page cache") { check(FileWriter::Method::PageCache, "lettrune-filewriter-pagecache"); }
    SUBCASE("writeback") { check(FileWriter::Method::Writeback, "lettrune-filewriter-writeback"); }
    SUBCASE("direct") { check(FileWriter::Method::Direct, "lettrune-filewriter-direct"); }
}

TEST_CASE("only a regular file is one")
{
    TemporaryFile file("lettrune-filewriter-regular");
    CHECK(FileWriter::isRegularFile(file.fd()));
#ifndef _WIN32
    int ends[2];
    REQUIRE(::pipe(ends) == 0);
    CHECK_FALSE(FileWriter::isRegularFile(ends[1]));
    ::close(ends[0]);
    ::close(ends[1]);
#endif
}

#ifndef _WIN32
// A failed write ends the writing: the caller gets no more blocks, finish() says false
// and error() the system's reason.
TEST_CASE("a failed write is reported with its reason")
{
    const int fd = ::open("/dev/full", O_WRONLY);
    REQUIRE(fd >= 0);
    FileWriter writer(fd, FileWriter::Settings{});
    bool refused = false;
    for (int i = 0; i < 20 && !refused; ++i) {
        const std::span<char> block = writer.block();
        refused = block.empty();
        if (!refused)
            writer.submit(block.size());
    }
    CHECK_FALSE(writer.finish());
    CHECK(writer.error() == ENOSPC);
    CHECK(writer.written() == 0);
    ::close(fd);
}

// stop() ends a write that waits for a pipe nobody reads (in non-blocking mode, as the
// save opens a FIFO): finish() returns, false, with the bytes the pipe took.
TEST_CASE("stop ends a write waiting on a full pipe")
{
    int ends[2];
    REQUIRE(::pipe(ends) == 0);
    REQUIRE(::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK) == 0);
    FileWriter::Settings settings;
    settings.blockBytes = std::size_t(1) << 20;
    settings.blockCount = 2;
    FileWriter writer(ends[1], settings);
    writer.submit(writer.block().size());
    while (writer.written() == 0)
        std::this_thread::yield();
    writer.stop();
    CHECK_FALSE(writer.finish());
    CHECK(writer.error() == 0);
    CHECK(writer.written() > 0);
    CHECK(writer.written() < settings.blockBytes);
    ::close(ends[0]);
    ::close(ends[1]);
}
#endif

#include "output.h"

#include "filewriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Whether the failed write went to a pipe whose reader has closed it. The C runtime on
// Windows reports that as EINVAL, without the system's code: a write to a pipe that
// fails is taken as the reader gone.
bool readerGone()
{
#ifdef _WIN32
    return errno == EPIPE || (errno == EINVAL && GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_PIPE);
#else
    return errno == EPIPE;
#endif
}

std::string cannotWrite(int error) { return std::string("cannot write the output: ") + std::strerror(error); }

// One line on standard error: "lettrune-list: " and the text.
void errorLine(const std::string &text)
{
    std::string line = "lettrune-list: ";
    line += text;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

// Standard output when it is a regular file: the bytes are gathered into the writer's
// blocks, which its thread writes while the list's next bytes are made (and, on Linux,
// sent on to the disk as they come, so that a sync afterwards is short). The writer
// starts at the first write and writes its last block when the program exits.
struct FileOutput {
    std::unique_ptr<FileWriter> writer;
    std::span<char> block;
    std::size_t filled = 0;
    bool failed = false;
};

FileOutput *fileOutput()
{
    static FileOutput *output = [] {
        if (!FileWriter::isRegularFile(1))
            return static_cast<FileOutput *>(nullptr);
        FileWriter::Settings settings;
        settings.blockCount = 4; // of 2 MiB: the program stays within 16 MiB
        auto *made = new FileOutput{std::make_unique<FileWriter>(1, settings), {}, 0, false};
        std::atexit([] { Output::finishFile(); });
        return made;
    }();
    return output;
}

// A pipe on standard output gets Linux's largest buffer a user may set (1 MiB unless the
// system says otherwise): the list's maker and its reader then take turns a sixteenth as
// often as with the default 64 KiB. Nothing changes where that is refused.
void enlargePipe()
{
#ifdef F_SETPIPE_SZ
    struct stat status {};
    if (fstat(1, &status) == 0 && S_ISFIFO(status.st_mode))
        fcntl(1, F_SETPIPE_SZ, 1 << 20);
#endif
}

[[noreturn]] void failedWriting(int error)
{
    fileOutput()->failed = true;
    Output::fail(cannotWrite(error), 1);
}

// Appends to the file's blocks, handing each full one to the writer.
void writeToFile(FileOutput &output, const char *bytes, std::size_t length)
{
    while (length > 0) {
        if (output.block.empty()) {
            output.block = output.writer->block();
            output.filled = 0;
            if (output.block.empty())
                failedWriting(output.writer->error());
        }
        const std::size_t part = std::min(length, output.block.size() - output.filled);
        std::memcpy(output.block.data() + output.filled, bytes, part);
        output.filled += part;
        bytes += part;
        length -= part;
        if (output.filled == output.block.size()) {
            output.writer->submit(output.filled);
            output.block = {};
        }
    }
}

} // namespace

namespace Output {

void finishFile()
{
    FileOutput *output = fileOutput();
    if (!output || output->failed || !output->writer)
        return;
    if (!output->block.empty() && output->filled > 0)
        output->writer->submit(output->filled);
    output->block = {};
    const bool written = output->writer->finish();
    const int error = output->writer->error();
    output->writer.reset();
    if (!written) {
        output->failed = true;
        errorLine(cannotWrite(error));
        std::_Exit(1); // exit() may not be called again from its own handler
    }
}

void useBinaryMode()
{
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}

void write(const char *bytes, std::size_t length)
{
    if (FileOutput *output = fileOutput(); output && output->writer)
        return writeToFile(*output, bytes, length);
    static const bool pipeReady = (enlargePipe(), true);
    (void)pipeReady;
    while (length > 0) {
#ifdef _WIN32
        const int chunk = length > (1u << 30) ? 1 << 30 : int(length);
        const long written = _write(1, bytes, unsigned(chunk));
#else
        const ssize_t written = ::write(1, bytes, length);
#endif
        if (written < 0) {
            if (errno == EINTR)
                continue;
            if (readerGone())
                std::_Exit(1);
            fail(cannotWrite(errno), 1);
        }
        bytes += written;
        length -= std::size_t(written);
    }
}

void Gathered::add(std::string_view text)
{
    m_text += text;
    if (m_text.size() >= std::size_t(1) << 16)
        flush();
}

void Gathered::flush()
{
    write(m_text);
    m_text.clear();
}

void fail(const std::string &text, int status)
{
    errorLine(text);
    std::exit(status);
}

void note(const std::string &text) { errorLine(text); }

} // namespace Output

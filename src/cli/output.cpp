#include "output.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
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

} // namespace

namespace Output {

void useBinaryMode()
{
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}

void write(const char *bytes, std::size_t length)
{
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
            fail(std::string("cannot write the output: ") + std::strerror(errno) , 1);
        }
        bytes += written;
        length -= std::size_t(written);
    }
}

void fail(const std::string &text, int status)
{
    const std::string line = "lettrune-list: " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    std::exit(status);
}

} // namespace Output

#include "output.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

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
            if (errno == EPIPE)
                std::_Exit(1);
            fail(std::string("cannot write the output: ") + std::strerror(errno), 1);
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

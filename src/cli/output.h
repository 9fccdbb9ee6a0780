#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Standard output as raw bytes: binary mode on Windows, so that the bytes are the same
// everywhere, and writes that go on after a partial write or an interrupted one.
// A write to a reader that has gone away (a closed pipe) ends the program at once and
// quietly: on POSIX the default SIGPIPE does it, as it does for seq; where the signal is
// ignored, or on Windows, the broken pipe ends the program with status 1 and no message.
// Any other failed write ends it with status 1 and one line naming the system's reason.
// When standard output is a regular file, the bytes go through a FileWriter (gathered
// into large blocks, written on a thread of their own, and on Linux sent on to the disk
// as they come); its last block is written when the program exits, and a failure then
// ends it with status 1 and the same line.
namespace Output {

void useBinaryMode();
void write(const char *bytes, std::size_t length);
// Writes what a regular file's writer holds and ends its thread; at exit, or before.
void finishFile();
inline void write(const std::string &text) { write(text.data(), text.size()); }

// Text gathered for standard output and written about 64 KiB at a time, so that many
// short lines (a sample's, the answers') cost few writes. flush() writes what is left.
class Gathered {
public:
    void add(std::string_view text);
    void flush();

private:
    std::string m_text;
};

// One line on standard error, "lettrune-list: " and the text, and then exit(status).
[[noreturn]] void fail(const std::string &text, int status);
// The same line on standard error, and the program goes on.
void note(const std::string &text);

} // namespace Output

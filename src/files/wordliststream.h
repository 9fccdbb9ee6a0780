#pragma once

#include <atomic>
#include <filesystem>
#include <istream>
#include <memory>
#include <string>

// A word list read once, from its start, whatever the file is: a regular file, a pipe, a
// FIFO, /dev/stdin or a process substitution (<(grep ...)); for lettrune-list and the
// window's Words alike.
//
//   WordListStream list(path, &cancel);
//   if (list.problem().empty())
//       reading = readLetterWords(letters, {}, list, &cancel);
//   if (!list.problem().empty())   // not opened, or a read that failed part way
//       report(list.problem());    // "cannot read the word list /x: Is a directory"
//
// The file is opened once and read once, in blocks of 64 KiB: nothing is read twice, so
// what a pipe held is all read. On POSIX it is opened without blocking, so that a FIFO
// nobody writes to yet does not hold the thread that opens it, and where the file may
// have no data yet (anything but a regular file) each wait for data lasts at most 100 ms
// before it looks at `cancel` again: a wait cancelled ends the stream (cancelled() says
// so) within that slice. Without `cancel` the stream waits as long as a writer may come,
// as cat does. On Windows the file is read with plain reads.
// Memory: one block.
class WordListStream : public std::istream {
public:
    explicit WordListStream(const std::filesystem::path &path, const std::atomic<bool> *cancel = nullptr);
    ~WordListStream() override;
    WordListStream(const WordListStream &) = delete;
    WordListStream &operator=(const WordListStream &) = delete;

    // Why the list cannot be read, or empty: "cannot read the word list PATH: REASON"
    // (cannotReadWordList, the path in UTF-8), set when it is opened (missing, a folder,
    // no permission) or when a read fails.
    const std::string &problem() const;
    // The system's error number of that problem (ENOENT for a list that is not there);
    // 0 while there is none.
    int error() const;
    // Whether the stream ended because `cancel` turned true while it waited.
    bool cancelled() const;

private:
    class Buffer;
    std::unique_ptr<Buffer> m_buffer;
};

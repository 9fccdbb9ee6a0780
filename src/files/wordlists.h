#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The word lists installed in a folder, offered by name, and the check that a list can be
// read.
//
//   wordListsIn("/usr/share/dict")  // {"american-english", "/usr/share/dict/american-english"},
//                                   // {"french", ...}, {"ngerman", ...}, {"words", ...}
//
// std::filesystem alone (paths in the system's own encoding, UTF-16 on Windows); O(entries
// of the folder).

struct WordListFile {
    std::string name;           // the file's name, UTF-8
    std::filesystem::path path; // folder / name
};

// The readable regular files of the folder (links followed), by name; README files and
// names ending in .gz, .bz2, .xz or ~ left out. An unreadable or missing folder: none.
std::vector<WordListFile> wordListsIn(const std::filesystem::path &folder);

// Why the list at `path` cannot be read ("cannot read the word list /x: No such file or
// directory", "... : Is a directory"; the path in UTF-8), or empty when it can, as far as
// can be told without reading it: a regular file is opened and its first byte read; a
// FIFO, a pipe or a device is not opened at all (that could wait for a writer, and what
// it holds can be read only once), so only its reading tells.
std::string wordListProblem(const std::filesystem::path &path);

// "cannot read the word list PATH: REASON", the one text of that failure (also for a read
// that fails part way).
std::string cannotReadWordList(const std::filesystem::path &path, const std::string &reason);

// A path as UTF-8 text, for messages. O(length).
std::string utf8Path(const std::filesystem::path &path);

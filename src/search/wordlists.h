#pragma once

#include <string>
#include <vector>

// The word lists installed in a folder, offered by name, and the check that a list can be
// read.
//
//   wordListsIn("/usr/share/dict")  // {"american-english", "/usr/share/dict/american-english"},
//                                   // {"french", ...}, {"ngerman", ...}, {"words", ...}
//
// std::filesystem alone; O(entries of the folder).

struct WordListFile {
    std::string name;   // the file's name
    std::string path;   // folder / name
};

// The readable regular files of the folder (links followed), by name; README files and
// names ending in .gz, .bz2, .xz or ~ left out. An unreadable or missing folder: none.
std::vector<WordListFile> wordListsIn(const std::string &folder);

// Why the list at `path` cannot be read ("cannot read word list /x: No such file or
// directory", "... : Is a directory"), or empty when it can. Opens the file once.
std::string wordListProblem(const std::string &path);

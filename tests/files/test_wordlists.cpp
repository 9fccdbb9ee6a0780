/*
 * Checks wordListsIn and wordListProblem against a throwaway folder in the temporary directory:
 * five files and a subfolder are written, then the lists found are compared by name and path, and
 * the reasons given for a folder and a missing path are checked.
 */
#include "wordlists.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The word lists installed in a folder, and why a list cannot be read.

TEST_CASE("installed lists by name, and lists that cannot be read named with the reason")
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "lettrune-test-wordlists";
    // Clearing first drops what an earlier interrupted run left, so the listing sees only the
    // files written here.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "sub");
    for (const char *name : {"words", "french", "README.select-wordlist", "old.gz", "backup~"})
        std::ofstream(folder / name) << "tea\n";
    const auto lists = wordListsIn(folder);
    std::vector<std::string> names;
    for (const WordListFile &list : lists)
        names.push_back(list.name);
    // Only "french" and "words" are listed, in name order; the README, ".gz" and "~" files and the
    // folder "sub" are not.
    CHECK(names == std::vector<std::string>{"french", "words"});
    CHECK(lists.front().path == folder / "french");
    CHECK(wordListProblem(folder / "words").empty());
    const std::string directory = wordListProblem(folder / "sub");
    CHECK(directory.find("cannot read the word list " + utf8Path(folder / "sub") + ": ") == 0);
    CHECK(directory.size() > utf8Path(folder / "sub").size() + 25); // the reason follows
    const std::string missing = wordListProblem(folder / "none");
    CHECK(missing.find("cannot read the word list " + utf8Path(folder / "none") + ": ") == 0);
    // A missing folder gives an empty list rather than an error.
    CHECK(wordListsIn(folder / "none").empty());
    std::filesystem::remove_all(folder);
}

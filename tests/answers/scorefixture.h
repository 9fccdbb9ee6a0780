/*
 * A test fixture that creates a temporary folder, writes each named file's text into it byte for
 * byte, and removes the folder with everything in it when destroyed. Copying is deleted, so
 * exactly one object owns and removes each folder. fixtureScowl and fixtureWordNet return
 * ready-made file sets to pass to it.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

// A folder of small data files (a scowl or WordNet of a few words) that lives as long as the
// test that made it.
class ScoreFixture {
public:
    explicit ScoreFixture(const std::vector<std::pair<std::string, std::string>> &files)
    {
        // The object's address keeps folders apart between live fixtures, and the counter keeps
        // them apart when a later fixture reuses a freed address; the name ends in the two
        // numbers, e.g. "-3" for the third fixture.
        static int made = 0;
        m_path = std::filesystem::temp_directory_path()
                 / ("lettrune-score-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "-"
                    + std::to_string(++made));
        std::filesystem::create_directories(m_path);
        for (const auto &[name, text] : files)
            std::ofstream(m_path / name, std::ios::binary) << text;
    }
    ~ScoreFixture() { std::filesystem::remove_all(m_path); }
    // A copy would remove the same folder a second time, from under the original.
    ScoreFixture(const ScoreFixture &) = delete;
    ScoreFixture &operator=(const ScoreFixture &) = delete;

    std::string path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

// A scowl of a few words and a WordNet of a few lemmas, for the readers and the word cost.
inline std::vector<std::pair<std::string, std::string>> fixtureScowl()
{
    // The names vary in prefix, case, variant and trailing number. One line is padded with blanks
    // and ends in CRLF, and the proper-names file holds a non-UTF-8 byte.
    return {
        {"american-words.10", "room\ncat\nlead\n"},
        {"american-words.50", "room\nzebra\n  spaced  \r\n"},
        {"american-abbreviations.10", "lead\n"},
        {"american-abbreviations.20", "NASA\n"},
        {"american_variant_1-words.20", "color\n"},
        {"american_variant_2-words.10", "colour\n"},
        {"british_variant_3-words.35", "colonise\n"},
        {"american-upper.65", "Foo\n"},
        {"american-proper-names.50", std::string("Bogot\xe1\n")}, // Latin-1
        {"American-words.10", "ignored\n"},
        {"README", "ignored\n"},
    };
}

inline std::vector<std::pair<std::string, std::string>> fixtureWordNet()
{
    // The first line of index.noun begins with blanks, unlike the entry lines, and cntlist.rev
    // ends with a line that has none of the fields of the lines before it.
    return {
        {"index.noun", "  1 a licence line\n"
                       "room n 2 1 @ 2 1 00000001 00000100\n"
                       "box n 1 0 1 0 00000200\n"
                       "bed n 1 0 1 0 00000300\n"
                       "mouse n 1 0 1 0 00000400\n"
                       "glass n 1 0 1 0 00000500\n"},
        {"index.verb", "be v 1 0 1 0 00000010\n"
                       "box v 1 0 1 0 00000020\n"
                       "rise v 1 0 1 0 00000030\n"},
        {"index.adj", "late a 1 0 1 0 00000040\n"},
        {"noun.exc", "mice mouse\n"},
        {"verb.exc", "rose rise\n"},
        {"cntlist.rev", "room%1:06:00:: 1 12\nroom%1:26:00:: 2 3\nbox%2:35:00:: 1 5\nbox%1:06:00:: 1 2\n"
                        "late%5:00:00:early:00 1 1\nbad line\n"},
    };
}

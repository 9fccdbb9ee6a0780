#include "phrasepattern.h"

#include <doctest/doctest.h>

#include <string>

// Find patterns over phrases: the same reading as the list's patterns ('?' one character,
// '*' any run, a backslash escaping '?', '*' and itself), compared upper-cased.

TEST_CASE("phrase patterns: '?' one character, '*' any run, escapes, upper-cased")
{
    struct Row {
        const char *pattern;
        const char *text; // upper-cased, as find compares it
        bool matches;
    };
    const Row rows[] = {
        {"dirty room", "DIRTY ROOM", true},
        {"d*m", "DIRTY ROOM", true},
        {"d*m?", "DIRTY ROOM", false},
        {"*", "", true},
        {"?", "", false},
        {"*r*r*", "DIRTY ROOM", true},
        {"*r*r*r*", "DIRTY ROOM", false},
        {"stra\xC3\x9F*", "STRASSE", true}, // ß upper-cases to SS
        {"a*b*c", "AXBXBXC", true},
        // a character past U+FFFF is one character, as in the list's patterns
        {"?", "\xF0\x9F\x98\x80", true},
        {"a?b",
         "A\xF0\x9F\x98\x80"
         "B",
         true},
        {"a??b",
         "A\xF0\x9F\x98\x80"
         "B",
         false},
        {"\xC3\xA9?", "\xC3\x89T", true},
        // a backslash makes '?', '*' and itself plain
        {"5\\*", "5*", true},
        {"5\\*", "55", false},
        {"why\\?", "WHY?", true},
        {"why\\?", "WHYS", false},
        {"a\\\\b", "A\\B", true},
        {"a\\b", "A\\B", true}, // a backslash before anything else is itself
    };
    for (const Row &row : rows) {
        CAPTURE(std::string(row.pattern));
        CAPTURE(std::string(row.text));
        CHECK(PhrasePattern(row.pattern).matches(row.text) == row.matches);
    }
}

TEST_CASE("a phrase pattern's longest plain run: upper-cased, no blank, escapes plain")
{
    struct Row {
        const char *pattern;
        const char *run;
    };
    const Row rows[] = {
        {"dirty room", "DIRTY"},
        {"*t? ro*m", "RO"},
        {"*?*", ""},
        {"a\\*bc*", "A*BC"},
        {"x \xC3\xA9t\xC3\xA9*", "\xC3\x89T\xC3\x89"},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80 a", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
    };
    for (const Row &row : rows) {
        CAPTURE(std::string(row.pattern));
        CHECK(PhrasePattern(row.pattern).longestPlainRun() == row.run);
    }
}

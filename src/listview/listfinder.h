#pragma once

#include "linepattern.h"

#include <QString>
#include <cstdint>
#include <optional>

class ArrangementList;

namespace ListView {

// A count or a line number of any size in plain decimal digits, as the strips show them.
QString countText(const ExactCount &count);

// A typed pattern looked for among the lines a search has found of its list, and what
// the find strip says about it. The pattern is upper-cased as the window upper-cases the
// word; LinePattern matches it against whole lines by arithmetic, so counting, the next
// and the previous match each cost O(n k), whatever the list's length. Lines at or past
// `found` (the lines a running or stopped search has reached) are never matched, and the
// counts say how many matches lie beyond them.
class ListFinder {
public:
    ListFinder(const ArrangementList &list, const QString &typed);

    // The first match at or after `line`, or, wrapping, the first of all; nullopt when
    // none of the lines found matches.
    struct Found {
        std::optional<std::uint64_t> line;
        bool wrapped = false;
    };
    Found next(std::uint64_t line, std::uint64_t found) const;
    // The last match at or before `line` (-1: none before the first line), or, wrapping,
    // the last of the lines found.
    Found previous(std::int64_t line, std::uint64_t found) const;

    // "match 3 of 40320", with the matches past the lines found and the wrap when there
    // are any; "no match" with the reason when nothing matches.
    QString noteFor(const Found &found, std::uint64_t foundLines) const;
    // What the pattern matches in the lines found, before any is chosen: "40320 matches",
    // or "no match" with the reason.
    QString countNote(std::uint64_t foundLines) const;

private:
    QString problemNote() const;
    QString beyondNote(std::uint64_t foundLines) const;

    LinePattern m_pattern;
    std::uint64_t m_listLines;
};

} // namespace ListView

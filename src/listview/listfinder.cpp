/*
 * Wraps a LinePattern built from the list's word and the upper-cased typed text. It answers next
 * and previous match queries limited to the lines found so far, wrapping around when the search
 * reaches the end in its direction. The note methods turn the pattern's counts and problem into
 * the find strip's text: noteFor and countNote append beyondNote, and a pattern problem replaces
 * the count with problemNote.
 */
#include "listfinder.h"

#include "arrangementlist.h"

#include <QCoreApplication>

namespace ListView {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("ListFinder", text); }

// "1 character" or "2 characters": `many` holds %1 for the count.
QString counted(qint64 count, const char *one, const char *many) { return count == 1 ? tr(one) : tr(many).arg(count); }

} // namespace

QString countText(const ExactCount &count) { return QString::fromStdU16String(decimalText(count)); }

ListFinder::ListFinder(const ArrangementList &list, const QString &typed)
    : m_pattern(list.word(), typed.toUpper().toStdU16String()), m_listLines(list.lineCount())
{
}

ListFinder::Found ListFinder::next(std::uint64_t line, std::uint64_t found) const
{
    if (const auto at = m_pattern.firstAtOrAfter(line, found))
        return {at, false};
    if (line == 0)
        return {};
    // The wrap searches from the top but stops before the start line, so lines already searched
    // are not visited again. wrapped is set only when this search hits.
    const auto first = m_pattern.firstAtOrAfter(0, std::min(line, found));
    return {first, first.has_value()};
}

ListFinder::Found ListFinder::previous(std::int64_t line, std::uint64_t found) const
{
    // With no lines found nothing can match, in either direction.
    if (found == 0)
        return {};
    if (line >= 0) {
        // The bound found - 1 keeps lines the search has not reached out of the result. A line of
        // -1 skips this step and goes straight to the wrap.
        if (const auto at = m_pattern.lastAtOrBefore(std::min(std::uint64_t(line), found - 1)))
            return {at, false};
    }
    // The wrap takes the last match among all found lines.
    const auto last = m_pattern.lastAtOrBefore(found - 1);
    if (!last || (line >= 0 && *last <= std::uint64_t(line)))
        return {};
    return {last, true};
}

QString ListFinder::problemNote() const
{
    const QString character = QString::fromStdU16String(m_pattern.offendingCharacter());
    switch (m_pattern.problem()) {
    case LinePattern::Problem::WrongLength:
        return tr("no match: the word has %1, the pattern %2%3")
            .arg(counted(m_pattern.wordLength(), "1 character", "%1 characters"))
            .arg(m_pattern.hasStar() ? tr("needs at least ") : QString())
            .arg(m_pattern.patternCharacters());
    case LinePattern::Problem::MissingCharacter:
        return tr("no match: the word has no %1").arg(character);
    case LinePattern::Problem::TooManyOf:
        return tr("no match: too many %1, the word has %2").arg(character).arg(m_pattern.wordHolds());
    case LinePattern::Problem::TwoStars:
        return tr("no match: a pattern may hold one * at most");
    case LinePattern::Problem::None:
        break;
    }
    return {};
}

// "; 17 more past the lines found" when the search has not reached every line.
QString ListFinder::beyondNote(std::uint64_t foundLines) const
{
    // Empty once the search has reached every line. A list whose line count is UINT64_MAX always
    // gets the note.
    if (foundLines >= m_listLines && m_listLines != UINT64_MAX)
        return {};
    // For example, 40320 matches in all with 100 before foundLines gives "; 40220 more past the
    // …".
    const ExactCount beyond = m_pattern.count() - m_pattern.countBefore(foundLines);
    return tr("; %1 more past the %2")
        .arg(countText(beyond), counted(qint64(foundLines), "1 line found", "%1 lines found"));
}

QString ListFinder::countNote(std::uint64_t foundLines) const
{
    // A pattern problem, such as a wrong length or two stars, replaces the count with its reason.
    if (m_pattern.problem() != LinePattern::Problem::None)
        return problemNote();
    const ExactCount matches = m_pattern.countBefore(foundLines);
    if (matches == 0)
        return tr("no match") + beyondNote(foundLines);
    return (matches == 1 ? tr("1 match") : tr("%1 matches").arg(countText(matches))) + beyondNote(foundLines);
}

QString ListFinder::noteFor(const Found &found, std::uint64_t foundLines) const
{
    if (!found.line)
        return countNote(foundLines);
    // The index is 1-based: two matches before the chosen line give "match 3 of N".
    const ExactCount index = m_pattern.countBefore(*found.line) + 1;
    QString note = tr("match %1 of %2").arg(countText(index), countText(m_pattern.countBefore(foundLines)));
    note += beyondNote(foundLines);
    if (found.wrapped)
        note += tr(" (wrapped around)");
    return note;
}

} // namespace ListView

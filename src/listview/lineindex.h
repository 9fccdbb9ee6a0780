#pragma once

#include "sharedtext.h"

#include <vector>

namespace ListView {

// Where the lines of a text start. Lines end at "\r\n", or at a lone "\r" or "\n", as in
// a text box; the text has one line more than it has line breaks. Widget-free: the result
// box asks it which units make up the lines in sight.
//
// Three ways to learn a text, cheapest first:
// - a text that vouches for its lines (SharedText::lineShape()) is taken at its word:
//   O(1), nothing scanned, nothing stored per line. Lines of n units with no breaks
//   inside are found by arithmetic alone; lines that each hold the same number b of lone
//   breaks make b + 1 shown lines each, found by arithmetic and a read of that one line,
//   O(n);
// - otherwise extend() examines only the units past those it has already seen, so
//   following a growing text costs O(new units) in all. While every break is "\r\n" and
//   every line but the last has the same length, the index keeps that one length;
// - the first irregular break turns it into a sparse table of starts: a mark (line and
//   start, 16 bytes) every markLines lines, or sooner where a line starts markUnits units
//   past the last mark, so at most 1/32 byte a line beside the first line's mark: 1/64 of
//   the text at two bytes a unit. A lookup scans the text from the mark before it,
//   O(markUnits) for lines shorter than that, and the index keeps a view of the text it
//   covers to do so. The table grows only as far as
//   the memory rule allows (mayAllocate); where it may not grow, the index stops at that
//   break and covers the text before it (indexedLength()).
// A text cut between the "\r" and the "\n" of a break stays uniform. The text is read
// through its source in chunks; positions count units.
class LineIndex {
public:
    // Learns the units of `text` past those already seen. The units already seen must be
    // unchanged; a text of another content needs clear() first. False when the table of
    // starts could not grow and the index stopped short of the text's end.
    bool extend(const SharedText &text);
    void clear() { *this = LineIndex(m_indexed); }

    // Units examined over the index's life, clear() included: a measure of its work.
    qsizetype unitsIndexed() const { return m_indexed; }
    // The length of the text the index covers.
    qsizetype indexedLength() const { return m_scanned; }
    qsizetype lineCount() const;
    qsizetype lineStart(qsizetype line) const;
    // The end of the line's text, before its line break; reads the indexed text.
    qsizetype lineEnd(const SharedText &text, qsizetype line) const;
    // The line that holds the position (a position on a line break belongs to the line
    // it ends). O(1) for a uniform text, otherwise O(log marks) plus a scan from the mark
    // before the position.
    qsizetype lineOf(qsizetype position) const;
    // A line with the most units.
    qsizetype longestLine() const;

    bool isUniform() const { return m_uniform; }
    // How many line starts are held one by one (marks): 0 while the text is uniform.
    qsizetype storedStarts() const { return qsizetype(m_marks.size()); }

    static constexpr qsizetype markLines = 512;
    static constexpr qsizetype markUnits = 16384;
    // Units read from the source at once while scanning or walking.
    static constexpr qsizetype chunkUnits = 16384;

    LineIndex() = default;

private:
    struct Mark {
        qsizetype line;
        qsizetype start;
    };

    explicit LineIndex(qsizetype indexed) : m_indexed(indexed) {}
    const Mark &markBeforeLine(qsizetype line) const;
    const Mark &markBeforePosition(qsizetype position) const;
    Mark walk(Mark from, qsizetype toLine, qsizetype toPosition) const;
    bool takeVouchedLines(const SharedText &text);
    bool scan(const char16_t *units, qsizetype chunkStart, qsizetype chunkEnd);
    // Vouched lines with lone breaks inside: where the j-th break of list line k ends.
    qsizetype breakInLine(qsizetype listLine, qsizetype breakNumber, bool end) const;
    qsizetype breaksBefore(qsizetype listLine, qsizetype column) const;
    bool becomeIrregular();
    bool reserveMarks(qsizetype marks);
    bool noteLineStart(qsizetype start);
    bool addBreak(qsizetype at, qsizetype nextStart);

    qsizetype m_indexed = 0;
    qsizetype m_scanned = 0; // the length of the text indexed so far
    SharedText m_text;       // the text covered, for lookups that read it
    bool m_uniform = true;
    qsizetype m_innerBreaks = 0;    // vouched: lone breaks in every list line (uniform stays true)
    bool m_endsInReturn = false;    // the last unit scanned is a "\r"
    qsizetype m_breaks = 0;         // uniform: line breaks seen
    qsizetype m_lineLength = -1;    // uniform: the length of every ended line, -1 before the first break
    qsizetype m_pendingReturn = -1; // uniform: where a "\r" ends the text, at the next break's place
    std::vector<Mark> m_marks;      // irregular: line 0 and every markLines-th line start or sooner
    qsizetype m_lines = 0;          // irregular: lines so far
    qsizetype m_lastStart = 0;      // irregular: where the last line starts
    qsizetype m_longestEnded = -1;  // irregular: a longest line among those ended by a break
    qsizetype m_longestEndedLength = -1;
};

} // namespace ListView

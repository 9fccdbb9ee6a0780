#include "lineindex.h"

#include "memory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ListView {

namespace {

template<typename Unit>
bool isBreak(Unit unit)
{
    return unit == '\r' || unit == '\n';
}

// The first "\r" or "\n" in [from, end), or end. Looks at eight bytes per step: a unit
// below 14 sets its top bit in the mask (with no misses; a hit past the first may be
// false), and only a step with a hit is looked at unit by unit. Letters never hit.
template<typename Unit>
const Unit *findBreak(const Unit *from, const Unit *end)
{
    constexpr qsizetype perStep = sizeof(std::uint64_t) / sizeof(Unit);
    constexpr std::uint64_t ones = sizeof(Unit) == 1 ? 0x0101010101010101u : 0x0001000100010001u;
    constexpr std::uint64_t highs = ones << (8 * sizeof(Unit) - 1);
    const Unit *at = from;
    for (; end - at >= perStep; at += perStep) {
        std::uint64_t units;
        std::memcpy(&units, at, sizeof units);
        if (((units - ones * 14) & ~units & highs) == 0)
            continue;
        for (qsizetype k = 0; k < perStep; ++k)
            if (isBreak(at[k]))
                return at + k;
    }
    for (; at < end; ++at)
        if (isBreak(*at))
            return at;
    return end;
}

} // namespace

bool LineIndex::extend(const SharedText &text)
{
    if (text.size() <= m_scanned)
        return true;
    m_text = text;
    if (takeVouchedLines(text))
        return true;
    std::vector<char16_t> chunk(std::size_t(std::min(chunkUnits, text.size() - m_scanned)));
    while (m_scanned < text.size()) {
        const qsizetype from = m_scanned;
        const qsizetype to = std::min(text.size(), from + chunkUnits);
        text.copyTo(from, to - from, chunk.data());
        if (!scan(chunk.data(), from, to))
            return false;
        m_endsInReturn = chunk[std::size_t(to - from - 1)] == u'\r';
    }
    return true;
}

// A text that vouches for its lines needs no scan: its breaks and a "\r" that may end it
// follow from its length. Lines with lone breaks inside are taken only whole.
bool LineIndex::takeVouchedLines(const SharedText &text)
{
    const TextSource::LineShape shape = text.lineShape();
    const qsizetype n = shape.length;
    if (n < 0 || !m_uniform || (m_lineLength >= 0 && m_lineLength != n))
        return false;
    const qsizetype size = text.size();
    if (shape.innerBreaks > 0 && (size + 2) % (n + 2) != 0)
        return false;
    m_innerBreaks = shape.innerBreaks;
    m_breaks = size / (n + 2);
    m_pendingReturn = size % (n + 2) == n + 1 ? size - 1 : -1;
    if (m_breaks > 0 || m_innerBreaks > 0)
        m_lineLength = n;
    m_scanned = size;
    return true;
}

// Indexes units [chunkStart, chunkEnd), read into `chunk`, as if the text ended there: a
// "\r" that ends the chunk is taken for a lone break and mended when a "\n" follows.
bool LineIndex::scan(const char16_t *chunk, qsizetype chunkStart, qsizetype chunkEnd)
{
    const auto unit = [&](qsizetype at) { return chunk[at - chunkStart]; };
    const qsizetype size = chunkEnd;
    qsizetype at = chunkStart;
    bool complete = true;

    // A "\r" that ended the text seen so far was taken for a lone break; followed by
    // "\n" it is the first half of one "\r\n", and the next line starts a unit later.
    if (m_uniform && m_pendingReturn >= 0) {
        if (unit(at) == '\n') {
            m_lineLength = m_pendingReturn - lineStart(m_breaks);
            ++m_breaks;
            m_pendingReturn = -1;
            ++at;
        } else if (!becomeIrregular()) {
            return false;
        }
    } else if (!m_uniform && m_endsInReturn && unit(at) == '\n') {
        m_lastStart = at + 1;
        if (m_marks.back().line == m_lines - 1)
            m_marks.back().start = m_lastStart;
        ++at;
    }

    while (at < size) {
        const qsizetype found = findBreak(chunk + (at - chunkStart), chunk + (size - chunkStart)) - chunk + chunkStart;
        if (found == size) {
            at = size;
            break;
        }
        const bool pair = unit(found) == '\r' && found + 1 < size && unit(found + 1) == '\n';
        const qsizetype next = found + (pair ? 2 : 1);
        if (m_uniform) {
            const qsizetype lineLength = found - lineStart(m_breaks);
            if (m_lineLength < 0 || lineLength == m_lineLength) {
                if (pair) {
                    m_lineLength = lineLength;
                    ++m_breaks;
                    at = next;
                    continue;
                }
                if (unit(found) == '\r' && next == size) {
                    m_pendingReturn = found;
                    at = size;
                    break;
                }
            }
            if (!becomeIrregular()) {
                at = found;
                complete = false;
                break;
            }
        }
        if (!addBreak(found, next)) {
            at = found;
            complete = false;
            break;
        }
        at = next;
    }
    m_indexed += at - chunkStart;
    m_scanned = at;
    return complete;
}

bool LineIndex::becomeIrregular()
{
    for (qsizetype line = 0; line <= m_breaks; ++line) {
        if (!noteLineStart(lineStart(line))) {
            m_marks = {};
            m_lines = 0;
            return false;
        }
    }
    // Room for the mark a pending "\r" may add, asked now so that it cannot fail below.
    if (!reserveMarks(qsizetype(m_marks.size()) + 1)) {
        m_marks = {};
        m_lines = 0;
        return false;
    }
    if (m_breaks > 0) {
        m_longestEnded = 0;
        m_longestEndedLength = m_lineLength;
    }
    m_uniform = false;
    if (m_pendingReturn >= 0) {
        addBreak(m_pendingReturn, m_pendingReturn + 1);
        m_pendingReturn = -1;
    }
    return true;
}

// Makes room for at least `marks` marks, by doubling, or by an eighth when the guard
// refuses that. The new block is counted in full, since the old one is freed only after
// the copy.
bool LineIndex::reserveMarks(qsizetype marks)
{
    // A mark per markLines lines, each line and its break a unit at least, keeps the
    // table within 1/64 of the text at two bytes a unit (while it grows, the old block
    // lives beside the new one until the copy is made).
    static_assert(sizeof(Mark) * 64 <= 2 * markLines);
    if (marks <= qsizetype(m_marks.capacity()))
        return true;
    const qsizetype held = qsizetype(m_marks.size());
    for (const qsizetype capacity : {std::max<qsizetype>({marks, 2 * held, 64}), marks + held / 8 + 16}) {
        if (mayAllocate(std::int64_t(capacity) * std::int64_t(sizeof(Mark)))) {
            m_marks.reserve(std::size_t(capacity));
            return true;
        }
    }
    return false;
}

// Counts a line that starts at `start`, marking it when it is markLines lines or
// markUnits units past the last mark. False, with nothing changed, when the mark may not
// be stored.
bool LineIndex::noteLineStart(qsizetype start)
{
    const bool marked =
        m_marks.empty() || m_lines - m_marks.back().line >= markLines || start - m_marks.back().start >= markUnits;
    if (marked) {
        if (!reserveMarks(qsizetype(m_marks.size()) + 1))
            return false;
        m_marks.push_back({m_lines, start});
    }
    ++m_lines;
    m_lastStart = start;
    return true;
}

bool LineIndex::addBreak(qsizetype at, qsizetype nextStart)
{
    const qsizetype ended = m_lines - 1;
    const qsizetype length = at - m_lastStart;
    if (!noteLineStart(nextStart))
        return false;
    if (length > m_longestEndedLength) {
        m_longestEnded = ended;
        m_longestEndedLength = length;
    }
    return true;
}

const LineIndex::Mark &LineIndex::markBeforeLine(qsizetype line) const
{
    const auto after = std::upper_bound(m_marks.begin(), m_marks.end(), line,
                                        [](qsizetype wanted, const Mark &mark) { return wanted < mark.line; });
    return *std::prev(after);
}

const LineIndex::Mark &LineIndex::markBeforePosition(qsizetype position) const
{
    const auto after = std::upper_bound(m_marks.begin(), m_marks.end(), position,
                                        [](qsizetype wanted, const Mark &mark) { return wanted < mark.start; });
    return *std::prev(after);
}

// From a line's start, the start of line `toLine` or of the last line that starts at or
// before `toPosition`, whichever comes first. O(units passed), read in chunks.
LineIndex::Mark LineIndex::walk(Mark from, qsizetype toLine, qsizetype toPosition) const
{
    Mark at = from;
    std::vector<char16_t> chunk;
    qsizetype chunkStart = 0;
    qsizetype chunkEnd = 0;
    qsizetype search = at.start;
    while (at.line < toLine && search < m_scanned) {
        if (search < chunkStart || search >= chunkEnd) {
            chunkStart = search;
            chunkEnd = std::min(m_scanned, search + chunkUnits);
            chunk.resize(std::size_t(chunkEnd - chunkStart));
            m_text.copyTo(chunkStart, chunkEnd - chunkStart, chunk.data());
        }
        const qsizetype found =
            findBreak(chunk.data() + (search - chunkStart), chunk.data() + chunk.size()) - chunk.data() + chunkStart;
        if (found == chunkEnd) {
            search = chunkEnd;
            continue;
        }
        const bool pair =
            chunk[std::size_t(found - chunkStart)] == u'\r' && found + 1 < m_scanned && m_text.at(found + 1) == u'\n';
        const qsizetype next = found + (pair ? 2 : 1);
        if (next > toPosition)
            break;
        at = {at.line + 1, next};
        search = next;
    }
    return at;
}

// Where the break numbered `breakNumber` (from 0) inside list line `listLine` stands, or
// where the shown line after it starts (end). Reads that one line: O(n).
qsizetype LineIndex::breakInLine(qsizetype listLine, qsizetype breakNumber, bool end) const
{
    const qsizetype start = listLine * (m_lineLength + 2);
    std::vector<char16_t> units(static_cast<std::size_t>(m_lineLength));
    m_text.copyTo(start, m_lineLength, units.data());
    for (qsizetype column = 0; column < m_lineLength; ++column) {
        if (isBreak(units[std::size_t(column)]) && breakNumber-- == 0)
            return start + column + (end ? 1 : 0);
    }
    return start + m_lineLength;
}

// The breaks inside list line `listLine` before `column`. O(column).
qsizetype LineIndex::breaksBefore(qsizetype listLine, qsizetype column) const
{
    std::vector<char16_t> units(static_cast<std::size_t>(column));
    m_text.copyTo(listLine * (m_lineLength + 2), column, units.data());
    return std::count_if(units.begin(), units.end(), [](char16_t unit) { return isBreak(unit); });
}

qsizetype LineIndex::lineCount() const
{
    if (m_innerBreaks > 0)
        return (m_breaks + 1) * (m_innerBreaks + 1);
    return m_uniform ? m_breaks + (m_pendingReturn >= 0 ? 2 : 1) : m_lines;
}

qsizetype LineIndex::lineStart(qsizetype line) const
{
    if (!m_uniform) {
        if (line >= m_lines - 1)
            return m_lastStart;
        return walk(markBeforeLine(line), line, m_scanned).start;
    }
    if (m_innerBreaks > 0) {
        const qsizetype inLine = line % (m_innerBreaks + 1);
        const qsizetype listLine = line / (m_innerBreaks + 1);
        return inLine == 0 ? listLine * (m_lineLength + 2) : breakInLine(listLine, inLine - 1, true);
    }
    return line > m_breaks ? m_pendingReturn + 1 : line * (m_lineLength + 2);
}

qsizetype LineIndex::lineEnd(const SharedText &text, qsizetype line) const
{
    if (m_innerBreaks > 0) {
        const qsizetype inLine = line % (m_innerBreaks + 1);
        const qsizetype listLine = line / (m_innerBreaks + 1);
        return inLine == m_innerBreaks ? listLine * (m_lineLength + 2) + m_lineLength
                                       : breakInLine(listLine, inLine, false);
    }
    if (line + 1 >= lineCount())
        return m_scanned;
    if (m_uniform)
        return line == m_breaks ? m_pendingReturn : lineStart(line) + m_lineLength;
    // A "\r" just before a "\n" always pairs with it, so the break is read from its end.
    const qsizetype next = lineStart(line + 1);
    const bool pair = next >= 2 && text.at(next - 1) == u'\n' && text.at(next - 2) == u'\r';
    return next - (pair ? 2 : 1);
}

qsizetype LineIndex::lineOf(qsizetype position) const
{
    if (m_innerBreaks > 0) {
        const qsizetype listLine = std::clamp<qsizetype>(position / (m_lineLength + 2), 0, m_breaks);
        const qsizetype column = std::clamp<qsizetype>(position - listLine * (m_lineLength + 2), 0, m_lineLength);
        return listLine * (m_innerBreaks + 1) + breaksBefore(listLine, column);
    }
    if (m_uniform) {
        if (m_pendingReturn >= 0 && position > m_pendingReturn)
            return m_breaks + 1;
        return m_breaks == 0 ? 0 : std::min(position / (m_lineLength + 2), m_breaks);
    }
    if (position >= m_lastStart)
        return m_lines - 1;
    return walk(markBeforePosition(std::max<qsizetype>(0, position)), m_lines, position).line;
}

qsizetype LineIndex::longestLine() const
{
    if (m_innerBreaks > 0) {
        // The first list line's longest piece: others may be longer, and painting widens
        // the extent when one turns out so.
        qsizetype longest = 0;
        for (qsizetype line = 1; line <= m_innerBreaks; ++line)
            if (lineEnd(m_text, line) - lineStart(line) > lineEnd(m_text, longest) - lineStart(longest))
                longest = line;
        return longest;
    }
    const qsizetype last = lineCount() - 1;
    const qsizetype lastLength = m_scanned - lineStart(last);
    if (!m_uniform)
        return lastLength > m_longestEndedLength ? last : m_longestEnded;
    // Every ended line of a uniform text has the first one's length.
    const qsizetype endedLength = m_pendingReturn >= 0 ? m_pendingReturn - lineStart(m_breaks)
                                  : m_breaks > 0       ? m_lineLength
                                                       : -1;
    return lastLength > endedLength ? last : 0;
}

} // namespace ListView

#include "lineindex.h"

#include "memory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Runtime {

namespace {

template <typename Unit>
bool isBreak(Unit unit) { return unit == '\r' || unit == '\n'; }

// The first "\r" or "\n" in [from, end), or end. Looks at eight bytes per step: a unit
// below 14 sets its top bit in the mask (with no misses; a hit past the first may be
// false), and only a step with a hit is looked at unit by unit. Letters never hit.
template <typename Unit>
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
    if (takeVouchedLines(text))
        return true;
    if (const char *latin1 = text.latin1Data())
        return scan(reinterpret_cast<const unsigned char *>(latin1), text.size());
    return scan(text.utf16Data(), text.size());
}

// A text that vouches for lines of n units joined by "\r\n" needs no scan: its breaks and
// a "\r" that may end it follow from its length.
bool LineIndex::takeVouchedLines(const SharedText &text)
{
    const qsizetype n = text.uniformLineLength();
    if (n < 0 || !m_uniform || (m_lineLength >= 0 && m_lineLength != n))
        return false;
    const qsizetype size = text.size();
    m_breaks = size / (n + 2);
    m_pendingReturn = size % (n + 2) == n + 1 ? size - 1 : -1;
    if (m_breaks > 0)
        m_lineLength = n;
    m_scanned = size;
    return true;
}

template <typename Unit>
bool LineIndex::scan(const Unit *units, qsizetype size)
{
    const qsizetype from = m_scanned;
    qsizetype at = from;
    bool complete = true;

    // A "\r" that ended the text seen so far was taken for a lone break; followed by
    // "\n" it is the first half of one "\r\n", and the next line starts a unit later.
    if (m_uniform && m_pendingReturn >= 0) {
        if (units[at] == '\n') {
            m_lineLength = m_pendingReturn - lineStart(m_breaks);
            ++m_breaks;
            m_pendingReturn = -1;
            ++at;
        } else if (!becomeIrregular(size)) {
            return false;
        }
    } else if (!m_uniform && at > 0 && units[at - 1] == '\r' && units[at] == '\n') {
        m_starts.back() = at + 1;
        ++at;
    }

    while (at < size) {
        const qsizetype found = findBreak(units + at, units + size) - units;
        if (found == size) {
            at = size;
            break;
        }
        const bool pair = units[found] == '\r' && found + 1 < size && units[found + 1] == '\n';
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
                if (units[found] == '\r' && next == size) {
                    m_pendingReturn = found;
                    at = size;
                    break;
                }
            }
            if (!becomeIrregular(size)) {
                at = found;
                complete = false;
                break;
            }
        }
        if (!addBreak(found, next, size)) {
            at = found;
            complete = false;
            break;
        }
        at = next;
    }
    m_indexed += at - from;
    m_scanned = at;
    return complete;
}

bool LineIndex::becomeIrregular(qsizetype textSize)
{
    if (!reserveStarts(m_breaks + 2, textSize))
        return false;
    for (qsizetype line = 0; line <= m_breaks; ++line)
        m_starts.push_back(lineStart(line));
    if (m_breaks > 0) {
        m_longestEnded = 0;
        m_longestEndedLength = m_lineLength;
    }
    m_uniform = false;
    if (m_pendingReturn >= 0) {
        addBreak(m_pendingReturn, m_pendingReturn + 1, textSize);
        m_pendingReturn = -1;
    }
    return true;
}

// Makes room for at least `starts` starts. The table grows once for the rest of the text
// at the mean line length so far, rather than by doubling and copying all the way through
// a long text; when the guard refuses that, by an eighth. The new block is counted in
// full, since the old one is freed only after the copy.
bool LineIndex::reserveStarts(qsizetype starts, qsizetype textSize)
{
    if (starts <= qsizetype(m_starts.capacity()))
        return true;
    const qsizetype lines = m_starts.empty() ? m_breaks + 1 : qsizetype(m_starts.size());
    const qsizetype indexedTo = m_starts.empty() ? lineStart(m_breaks) : m_starts.back();
    const qsizetype meanLength = std::max<qsizetype>(1, indexedTo / lines);
    const qsizetype expected = std::max(starts, lines + 1 + (textSize - indexedTo) / meanLength);
    for (const qsizetype capacity : {std::max(expected, 2 * lines), starts + lines / 8 + 16}) {
        if (mayAllocate(std::int64_t(capacity) * std::int64_t(sizeof(qsizetype)))) {
            m_starts.reserve(std::size_t(capacity));
            return true;
        }
    }
    return false;
}

bool LineIndex::addBreak(qsizetype at, qsizetype nextStart, qsizetype textSize)
{
    if (!reserveStarts(qsizetype(m_starts.size()) + 1, textSize))
        return false;
    const qsizetype length = at - m_starts.back();
    if (length > m_longestEndedLength) {
        m_longestEnded = qsizetype(m_starts.size()) - 1;
        m_longestEndedLength = length;
    }
    m_starts.push_back(nextStart);
    return true;
}

qsizetype LineIndex::lineCount() const
{
    return m_uniform ? m_breaks + (m_pendingReturn >= 0 ? 2 : 1) : qsizetype(m_starts.size());
}

qsizetype LineIndex::lineStart(qsizetype line) const
{
    if (!m_uniform)
        return m_starts[std::size_t(line)];
    return line > m_breaks ? m_pendingReturn + 1 : line * (m_lineLength + 2);
}

qsizetype LineIndex::lineEnd(const SharedText &text, qsizetype line) const
{
    if (line + 1 >= lineCount())
        return m_scanned;
    if (m_uniform)
        return line == m_breaks ? m_pendingReturn : lineStart(line) + m_lineLength;
    const qsizetype next = m_starts[std::size_t(line + 1)];
    const bool pair = next - 2 >= m_starts[std::size_t(line)] && text.at(next - 1) == u'\n' && text.at(next - 2) == u'\r';
    return next - (pair ? 2 : 1);
}

qsizetype LineIndex::lineOf(qsizetype position) const
{
    if (m_uniform) {
        if (m_pendingReturn >= 0 && position > m_pendingReturn)
            return m_breaks + 1;
        return m_breaks == 0 ? 0 : std::min(position / (m_lineLength + 2), m_breaks);
    }
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), position);
    return std::max<qsizetype>(0, qsizetype(after - m_starts.begin()) - 1);
}

qsizetype LineIndex::longestLine() const
{
    const qsizetype last = lineCount() - 1;
    const qsizetype lastLength = m_scanned - lineStart(last);
    if (!m_uniform)
        return lastLength > m_longestEndedLength ? last : m_longestEnded;
    // Every ended line of a uniform text has the first one's length.
    const qsizetype endedLength = m_pendingReturn >= 0 ? m_pendingReturn - lineStart(m_breaks)
                                  : m_breaks > 0      ? m_lineLength
                                                      : -1;
    return lastLength > endedLength ? last : 0;
}

} // namespace Runtime

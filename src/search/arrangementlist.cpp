#include "arrangementlist.h"

#include "characterkinds.h"
#include "textcoding.h"

#include <algorithm>

namespace {

using Completions = ArrangementList::Completions;
const Completions many = Completions(1) << 64; // completion counts at or above this only compare as large

// M * part / whole, exactly, where the result is known to be whole and M * part may not fit.
template<class Number>
Number scaled(const Number &m, const Number &part, const Number &whole)
{
    return (m / whole) * part + (m % whole) * part / whole;
}

} // namespace

ArrangementList::ArrangementList(std::u16string word) : m_word(std::move(word))
{
    CharacterKinds kinds(m_word);
    m_n = kinds.length();
    m_kindOf = std::move(kinds.kindOf);
    m_positionsOf = std::move(kinds.positions);
    m_allDistinct = m_positionsOf.size() == std::size_t(m_n);
    if (std::size_t(m_n) != m_word.size()) {
        m_unitAt.push_back(0);
        for (const char32_t character : kinds.characters)
            m_unitAt.push_back(m_unitAt.back() + unitsOf(character));
    }
    bool returns = false;
    bool feeds = false;
    std::int64_t breaks = 0;
    for (const char16_t unit : m_word) {
        m_latin1 = m_latin1 && unit < 0x100;
        returns = returns || unit == u'\r';
        feeds = feeds || unit == u'\n';
        breaks += unit == u'\r' || unit == u'\n';
    }
    if (!(returns && feeds))
        m_shape = {lineUnits(), breaks};

    // Completions of the identity's last t places: each place added in front multiplies
    // them by t and divides by how often its character occurs in those t places.
    std::vector<int> inTail(m_positionsOf.size(), 0);
    Completions tail = 1;
    m_tail.push_back(1);
    for (int t = 1; t <= m_n && tail < many; ++t) {
        const int kind = m_kindOf[std::size_t(m_n - t + 1)];
        ++inTail[std::size_t(kind)];
        tail = tail * Completions(std::uint32_t(t)) / Completions(std::uint32_t(inTail[std::size_t(kind)]));
        m_tail.push_back(tail < many ? tail.convert_to<std::uint64_t>() : UINT64_MAX);
    }
    m_lastTail = tail;

    m_inSuffix = PositionSet(m_n);
    m_leaders = PositionSet(m_n);
    m_leaderOf.assign(m_positionsOf.size(), 0);
    m_remaining.assign(m_positionsOf.size(), 0);
    m_nextIndex.assign(m_positionsOf.size(), 0);
}

std::uint64_t ArrangementList::lineCount() const { return m_tail.back(); }

void ArrangementList::unrank(std::uint64_t line, std::int32_t *positions) const
{
    // The shortest tail whose completions exceed the line: everything before it is the
    // identity's. Its completions are exact: at most the previous count (<= line) times t.
    // Line 2^64 - 1 of a longer list is below the last tail's, saturated there.
    auto tailEnd = std::upper_bound(m_tail.begin(), m_tail.end(), line);
    if (tailEnd == m_tail.end())
        --tailEnd;
    const int t = int(tailEnd - m_tail.begin());
    const int head = m_n - t;
    for (int place = 1; place <= head; ++place)
        positions[place] = place;
    if (t == 0)
        return;

    // The kinds in the tail, by their smallest unused position there.
    std::vector<int> order;
    for (int position = head + 1; position <= m_n; ++position) {
        const int kind = m_kindOf[std::size_t(position)];
        if (m_remaining[std::size_t(kind)]++ == 0) {
            order.push_back(kind);
            const std::vector<std::int32_t> &all = m_positionsOf[std::size_t(kind)];
            m_nextIndex[std::size_t(kind)] = int(std::lower_bound(all.begin(), all.end(), position) - all.begin());
        }
    }

    // Below 2^64, as every count of a word whose list has fewer lines, in 64 bits.
    if (tailEnd + 1 != m_tail.end() || m_lastTail < many)
        chooseTail(head, *tailEnd, line, order, positions);
    else
        chooseTail(head, m_lastTail, Completions(line), order, positions);
}

template<class Number>
void ArrangementList::chooseTail(int head, Number completions, Number rank, std::vector<int> &order,
                                 std::int32_t *positions) const
{
    for (int place = head + 1; place <= m_n; ++place) {
        const Number left = Number(std::uint32_t(m_n - place + 1));
        for (std::size_t choice = 0; choice < order.size(); ++choice) {
            const int kind = order[choice];
            const Number after = scaled(completions, Number(std::uint32_t(m_remaining[std::size_t(kind)])), left);
            if (rank >= after && choice + 1 < order.size()) {
                rank -= after;
                continue;
            }
            completions = after;
            const std::vector<std::int32_t> &all = m_positionsOf[std::size_t(kind)];
            positions[place] = all[std::size_t(m_nextIndex[std::size_t(kind)]++)];
            // Keep the order by smallest unused position: this kind moves back or leaves.
            order.erase(order.begin() + std::ptrdiff_t(choice));
            if (--m_remaining[std::size_t(kind)] > 0) {
                const std::int32_t next = all[std::size_t(m_nextIndex[std::size_t(kind)])];
                const auto at = std::find_if(order.begin(), order.end(), [&](int other) {
                    return m_positionsOf[std::size_t(other)][std::size_t(m_nextIndex[std::size_t(other)])] > next;
                });
                order.insert(at, kind);
            }
            break;
        }
    }
}

bool ArrangementList::step(std::int32_t *positions) const
{
    if (m_allDistinct)
        return std::next_permutation(positions + 1, positions + m_n + 1);
    return stepWithRepeats(positions);
}

bool ArrangementList::stepWithRepeats(std::int32_t *positions) const
{
    // From the right, each place's position joins the suffix; in a kept setting it is the
    // smallest of its kind there. The choices at a place are the kinds' smallest positions
    // in the suffix from that place on.
    bool stepped = false;
    int place = m_n;
    for (; place >= 1; --place) {
        const std::int32_t position = positions[place];
        const int kind = m_kindOf[std::size_t(position)];
        if (m_leaderOf[std::size_t(kind)] != 0)
            m_leaders.remove(m_leaderOf[std::size_t(kind)]);
        m_leaderOf[std::size_t(kind)] = position;
        m_leaders.add(position);
        m_inSuffix.add(position);
        const std::int32_t raised = m_leaders.firstAbove(position);
        if (raised < 0)
            continue;
        positions[place] = raised;
        m_inSuffix.remove(raised);
        std::int32_t rest = 0;
        for (int after = place + 1; after <= m_n; ++after) {
            rest = m_inSuffix.firstAbove(rest);
            positions[after] = rest;
        }
        stepped = true;
        break;
    }
    // Clear the scratch for the next call: only the suffix's positions were touched.
    for (int at = std::max(place, 1); at <= m_n; ++at) {
        m_inSuffix.remove(positions[at]);
        m_leaders.remove(positions[at]);
        m_leaderOf[std::size_t(m_kindOf[std::size_t(positions[at])])] = 0;
    }
    return stepped;
}

const std::int32_t *ArrangementList::positionsOfLine(std::uint64_t line) const
{
    // Reading on from a cursor a few lines back steps; anything else unranks into the
    // cursor used longest ago.
    constexpr std::uint64_t stepsBeforeUnranking = 32;
    Cursor *best = nullptr;
    Cursor *oldest = &m_cursors[0];
    for (Cursor &cursor : m_cursors) {
        if (cursor.positions.empty() || cursor.line > line || line - cursor.line > stepsBeforeUnranking) {
            if (cursor.positions.empty() || cursor.lastUse < oldest->lastUse)
                oldest = &cursor;
            continue;
        }
        if (!best || cursor.line > best->line)
            best = &cursor;
    }
    if (!best) {
        best = oldest;
        best->positions.resize(std::size_t(m_n) + 1);
        unrank(line, best->positions.data());
        best->line = line;
    }
    for (; best->line < line; ++best->line)
        step(best->positions.data());
    best->lastUse = ++m_uses;
    return best->positions.data();
}

void ArrangementList::readPairs(const std::int32_t *positions, std::int64_t column, std::int64_t count,
                                char16_t *out) const
{
    // The place holding the column: the units of the places before it add up to at most it.
    int place = 1;
    std::int64_t at = 0; // the line's unit where `place` starts
    for (;; ++place) {
        const std::int32_t position = positions[place];
        const std::int64_t width = m_unitAt[std::size_t(position)] - m_unitAt[std::size_t(position) - 1];
        if (at + width > column)
            break;
        at += width;
    }
    for (; count > 0; ++place) {
        const std::int32_t position = positions[place];
        const std::int32_t first = m_unitAt[std::size_t(position) - 1];
        const std::int32_t end = m_unitAt[std::size_t(position)];
        for (std::int32_t unit = first + std::int32_t(column - at); unit < end && count > 0; ++unit, --count)
            *out++ = m_word[std::size_t(unit)];
        at += end - first;
        column = at;
    }
}

void ArrangementList::read(std::int64_t from, std::int64_t length, char16_t *out) const
{
    const std::int64_t units = lineUnits();
    const std::int64_t period = units + 2;
    while (length > 0) {
        const auto line = std::uint64_t(from / period);
        const std::int64_t column = from % period;
        std::int64_t count = 1;
        if (column < units) {
            count = std::min(length, units - column);
            if (!m_unitAt.empty()) {
                readPairs(positionsOfLine(line), column, count, out);
            } else {
                const std::int32_t *positions = positionsOfLine(line) + column + 1;
                for (std::int64_t i = 0; i < count; ++i)
                    out[i] = m_word[std::size_t(positions[i]) - 1];
            }
        } else {
            *out = column == units ? u'\r' : u'\n';
        }
        out += count;
        from += count;
        length -= count;
    }
}

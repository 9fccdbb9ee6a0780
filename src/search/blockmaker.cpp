/*
 * Builds, caches and applies byte-copy patterns for blocks of list lines that differ only in their
 * last m places. The constructor picks m from the word's own last characters and the line width. A
 * caller then checks atStart and asks patternFor, which keys patterns by shapeOf and builds any
 * new one with make by stepping the list through one block. It writes the block with gather and
 * uses moveToLast to leave positions on the block's last line. Kept patterns share one byte
 * budget, and the least recently used go first.
 */
#include "blockmaker.h"

#include "bytegather.h"

#include <algorithm>

namespace {

// Plain loops: GCC 12 warns falsely about the bounds of the memcmp that the standard
// library's comparisons of these vectors inline.
bool sameBytes(const std::vector<std::uint8_t> &a, const std::vector<std::uint8_t> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Compares places 1..places only, since index 0 is not a place; with places 0 every pair matches.
bool samePrefix(const std::int32_t *a, const std::int32_t *b, int places)
{
    for (int place = 1; place <= places; ++place)
        if (a[place] != b[place])
            return false;
    return true;
}

} // namespace

// A vector that is a prefix of the other orders first, so shapes of different lengths still get a
// strict order.
bool BlockMaker::ShapeOrder::operator()(const std::vector<std::uint8_t> &a, const std::vector<std::uint8_t> &b) const
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            return a[i] < b[i];
    return a.size() < b.size();
}

BlockMaker::BlockMaker(const ArrangementList &list, const std::vector<std::uint32_t> &bytesOf,
                       const std::vector<std::uint8_t> &lengthOf, std::size_t lineBytes)
    : m_n(list.length()), m_lineBytes(lineBytes), m_bytesOf(bytesOf), m_lengthOf(lengthOf)
{
    // Lines wider than the shuffle's 16-byte table leave m_places at 0, which turns blocks off.
    if (lineBytes > widestLine)
        return;
    // The most places whose block, for the word's own last characters, stays within
    // typicalBlock bytes, and within largestBlock for any characters.
    std::uint64_t orderings = 1; // m!
    for (int m = 1; m <= m_n; ++m) {
        orderings *= std::uint64_t(m);
        std::uint64_t lines = orderings; // m! over the factorials of the equal characters' counts
        // For each p, this divides by how many of places n-m+1..p so far equal p's character,
        // which over all p divides by each character's count factorial: for bytes a, b, a the
        // divisors are 1, 1, 2, so 3! gives 3 lines.
        for (int p = m_n - m + 1; p <= m_n; ++p) {
            int equalSoFar = 0;
            for (int q = m_n - m + 1; q <= p; ++q)
                equalSoFar += m_bytesOf[std::size_t(q)] == m_bytesOf[std::size_t(p)];
            lines /= std::uint64_t(equalSoFar);
        }
        // With lineBytes 8 and distinct characters, m = 6 gives 720 lines of 5760 bytes, but m = 7
        // gives 5040 lines of 40320 bytes, past typicalBlock, so m_places ends at 6.
        if (orderings * lineBytes > largestBlock || lines * lineBytes > typicalBlock)
            break;
        m_places = m;
    }
    // A block of one place is a single line, so nothing would be gathered.
    if (m_places < 2)
        m_places = 0;
}

bool BlockMaker::atStart(const std::int32_t *positions) const
{
    // The block's places must hold increasing positions, which is the order make reads as the
    // first line's sorted positions.
    for (int place = m_n - m_places + 1; place < m_n; ++place)
        if (positions[place] > positions[place + 1])
            return false;
    return true;
}

std::vector<std::uint8_t> BlockMaker::shapeOf(const std::int32_t *positions) const
{
    // The prefix's bytes, then per place its bytes and the first place holding its character.
    const int head = m_n - m_places;
    std::size_t prefixBytes = 0;
    for (int place = 1; place <= head; ++place)
        prefixBytes += m_lengthOf[std::size_t(positions[place])];
    std::vector<std::uint8_t> shape{std::uint8_t(prefixBytes)};
    for (int place = head + 1; place <= m_n; ++place) {
        // Each place is tagged by the first block place with the same character, counted from 1.
        // After a 4-byte prefix, one-byte 'a', 'b', 'a' give {4, 1,1, 2,1, 1,1}, so equal
        // characters share a tag whatever they are.
        int first = head + 1;
        while (m_bytesOf[std::size_t(positions[first])] != m_bytesOf[std::size_t(positions[place])])
            ++first;
        shape.push_back(std::uint8_t(first - head));
        shape.push_back(m_lengthOf[std::size_t(positions[place])]);
    }
    return shape;
}

const BlockMaker::Pattern &BlockMaker::patternFor(const ArrangementList &list, const std::int32_t *positions)
{
    std::vector<std::uint8_t> shape = shapeOf(positions);
    // A match with the shape last used skips the map search and its O(log s) shape comparisons.
    if (m_lastShape && sameBytes(*m_lastShape, shape)) {
        m_lastPattern->lastUse = ++m_uses;
        return *m_lastPattern;
    }
    auto found = m_patterns.find(shape);
    if (found == m_patterns.end()) {
        Pattern made = make(list, positions, shape[0]);
        // Patterns are dropped by a linear scan for the smallest lastUse until the new one fits
        // keptBytes or none are left, so a single pattern larger than keptBytes is still kept.
        while (!m_patterns.empty() && m_patternBytes + made.bytes() > keptBytes) {
            const auto oldest =
                std::min_element(m_patterns.begin(), m_patterns.end(),
                                 [](const auto &a, const auto &b) { return a.second.lastUse < b.second.lastUse; });
            m_patternBytes -= oldest->second.bytes();
            m_patterns.erase(oldest);
        }
        m_patternBytes += made.bytes();
        found = m_patterns.emplace(std::move(shape), std::move(made)).first;
    }
    found->second.lastUse = ++m_uses;
    // Set after any eviction, which may have erased the node these pointed at; map nodes that stay
    // keep their addresses.
    m_lastShape = &found->first;
    m_lastPattern = &found->second;
    return found->second;
}

BlockMaker::Pattern BlockMaker::make(const ArrangementList &list, const std::int32_t *positions,
                                     std::size_t prefixBytes) const
{
    // The block's positions stand in increasing order in its first line: a position's
    // rank among them names its bytes there.
    const int head = m_n - m_places;
    const std::int32_t *sorted = positions + head + 1;
    std::vector<std::size_t> offsetOfRank(std::size_t(m_places), 0);
    std::size_t textBytes = prefixBytes;
    for (int rank = 0; rank < m_places; ++rank) {
        offsetOfRank[std::size_t(rank)] = textBytes;
        textBytes += m_lengthOf[std::size_t(sorted[rank])];
    }

    Pattern block;
    std::vector<std::int32_t> setting(positions, positions + m_n + 1);
    block.lastRanks.resize(std::size_t(m_places));
    for (;;) {
        ++block.lines;
        for (std::size_t byte = 0; byte < prefixBytes; ++byte)
            block.from.push_back(std::uint8_t(byte));
        for (int place = head + 1; place <= m_n; ++place) {
            const auto rank =
                std::size_t(std::lower_bound(sorted, sorted + m_places, setting[std::size_t(place)]) - sorted);
            // This is overwritten every line, so after the loop it holds the last line's ranks for
            // moveToLast.
            block.lastRanks[std::size_t(place - head - 1)] = std::uint8_t(rank);
            for (std::size_t byte = 0; byte < m_lengthOf[std::size_t(sorted[rank])]; ++byte)
                block.from.push_back(std::uint8_t(offsetOfRank[rank] + byte));
        }
        // The bytes past the text, the separator, keep their place in every line.
        for (std::size_t byte = textBytes; byte < m_lineBytes; ++byte)
            block.from.push_back(std::uint8_t(byte));
        // The block ends when the list has no next line or the next line changes a place before
        // the block's.
        if (!list.step(setting.data()) || !samePrefix(setting.data(), positions, head))
            break;
    }
    return block;
}

void BlockMaker::gather(const Pattern &block, const char *firstLine, char *out) const
{
    gatherBytes(block.from.data(), block.bytes(), firstLine, out);
}

void BlockMaker::moveToLast(const Pattern &block, std::int32_t *positions) const
{
    const int head = m_n - m_places;
    std::int32_t sorted[widestLine];
    // The positions are copied first because positions is rewritten in place below.
    std::copy(positions + head + 1, positions + m_n + 1, sorted);
    for (int place = 0; place < m_places; ++place)
        positions[head + 1 + place] = sorted[block.lastRanks[std::size_t(place)]];
}

#pragma once

#include "arrangementlist.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

// The lines of a list that agree in all but their last few places, made at memory speed.
//
// Call the run of lines whose first n - m places agree a block: its first line holds the
// last m places' positions in increasing order, and every further line is that first line
// with those places rearranged. How they are rearranged depends only on the block's shape
// (which of the m places hold equal characters, and how many bytes each takes), never on
// which characters they are. So, once per shape, the list is stepped through one block to
// make a pattern that names, for every byte of the block, the byte of its first line it
// copies; each block of that shape is then one gather over its first line's bytes, 16 or
// 32 bytes an instruction (SSSE3's or AVX2's byte shuffle where the processor has them).
// Only lines of at most 16 bytes, separator included, fit the shuffle's table.
//
//   BlockMaker blocks(list, bytesOf, lengthOf, lineBytes);
//   if (blocks.places() > 0 && blocks.atStart(positions)) {
//       const BlockMaker::Pattern &block = blocks.patternFor(list, positions);
//       blocks.gather(block, firstLineBytes, out);   // block.bytes() bytes
//       blocks.moveToLast(block, positions);         // a step begins the next block
//   }
//
// Costs: a pattern O(L n) to make for a block of L lines, once per shape; a block
// O(its bytes / 32) or O(its bytes) without the shuffle. Memory: the patterns kept, at
// most keptBytes: the pattern used longest ago is let go first, and made again if needed.
class BlockMaker {
public:
    static constexpr std::size_t widestLine = 16;            // bytes with the separator
    static constexpr std::size_t typicalBlock = 32 * 1024;   // bytes of the identity's block
    static constexpr std::size_t largestBlock = 1024 * 1024; // bytes of any block
    static constexpr std::size_t keptBytes = 3 * 1024 * 1024;

    struct Pattern {
        std::uint64_t lines = 0;
        std::uint64_t lastUse = 0;
        std::vector<std::uint8_t> from;      // by byte of the block: the byte of the first line it copies
        std::vector<std::uint8_t> lastRanks; // the last line's m places, as ranks among the block's positions
        std::size_t bytes() const { return from.size(); }
    };

    // bytesOf and lengthOf: by position (1..n), its character's UTF-8 and byte count;
    // lineBytes: every line's bytes, its separator included.
    BlockMaker(const ArrangementList &list, const std::vector<std::uint32_t> &bytesOf,
               const std::vector<std::uint8_t> &lengthOf, std::size_t lineBytes);

    // m, the places a block rearranges; 0 when lines are too wide for blocks.
    int places() const { return m_places; }
    // Whether the setting positions[1..n] is a block's first line. O(m).
    bool atStart(const std::int32_t *positions) const;
    // The pattern of the block that begins at `positions`, made if its shape is new.
    // O(m) for the shape last used, O(m log s) for another of s kept.
    const Pattern &patternFor(const ArrangementList &list, const std::int32_t *positions);
    // Writes the block whose first line's bytes are firstLine[0, 16) into out[0, bytes).
    void gather(const Pattern &block, const char *firstLine, char *out) const;
    // Moves positions, a block's first line, to the block's last line.
    void moveToLast(const Pattern &block, std::int32_t *positions) const;

private:
    std::vector<std::uint8_t> shapeOf(const std::int32_t *positions) const;
    Pattern make(const ArrangementList &list, const std::int32_t *positions, std::size_t prefixBytes) const;

    int m_n;
    int m_places = 0;
    std::size_t m_lineBytes;
    std::vector<std::uint32_t> m_bytesOf;
    std::vector<std::uint8_t> m_lengthOf;
    struct ShapeOrder { // lexicographic, in a plain loop (see blockmaker.cpp)
        bool operator()(const std::vector<std::uint8_t> &a, const std::vector<std::uint8_t> &b) const;
    };
    std::map<std::vector<std::uint8_t>, Pattern, ShapeOrder> m_patterns;
    std::size_t m_patternBytes = 0;
    std::uint64_t m_uses = 0;
    const std::vector<std::uint8_t> *m_lastShape = nullptr;
    Pattern *m_lastPattern = nullptr;
};

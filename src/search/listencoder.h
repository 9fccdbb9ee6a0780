#pragma once

#include "arrangementlist.h"
#include "blockmaker.h"
#include "exactcount.h"
#include "linepattern.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// A run of a list's lines as UTF-8, each line followed by a separator, handed out in
// chunks into the caller's buffers: what a file, a pipe or the clipboard gets, streamed
// from the computed list without holding it.
//
//   ListEncoder encoder(std::make_shared<const ArrangementList>(u"TEA"), 2, 3, ListEncoder::Separator::Lf);
//   char buffer[1 << 16];
//   encoder.fill(buffer, sizeof buffer);   // 12: "ETA\nEAT\nATE\n"
//
// Pieces: its own ArrangementList of the word (so that it can run on another thread than
// the list it was given), the setting of the current line, a byte table by position, a
// BlockMaker for lines of up to 16 bytes, and a staging buffer for what does not fit
// whole into the caller's buffer.
// Data flow: unrank the first line once. Where a block of lines that differ only in their
// last few places begins (and the run takes all of it), the whole block is one gather over
// its first line's bytes (blockmaker.h), at memory speed, for repeated characters as for
// distinct ones; elsewhere (a run's first and last lines, a filtered run) each line's
// setting is encoded through the table, then stepped on. A word too wide for blocks whose
// short ASCII characters all differ has its line's bytes permuted themselves, ordered by
// the positions they come from (the list's step is std::next_permutation of the positions
// for such a word), and copied out whole.
//
// Characters: a line is the word's characters (textcoding.h) rearranged, so each
// character has its bytes wherever it stands: 1 to 3 for a unit, 4 for a surrogate pair,
// and U+FFFD's 3 for a surrogate without its partner. Every line has the same bytes.
//
// Costs: O(n k) to start at any line; per block O(its bytes / 32) and a step; per line
// elsewhere O(n) bytes written plus a step (amortised O(1) for a word whose characters
// all differ). Memory O(n), and the block patterns (at most BlockMaker::keptBytes).
class ListEncoder {
public:
    enum class Separator { CrLf, Lf };

    // Lines [firstLine, firstLine + lineCount) of `list`'s word, the range cut at the
    // list's end; firstLine may be any size.
    ListEncoder(std::shared_ptr<const ArrangementList> list, const ExactCount &firstLine, std::uint64_t lineCount,
                Separator separator);
    // Only the lines of that range that match `filter`, a pattern over the same word.
    // From a match it steps on while the next lines match and jumps to the next match
    // (O(n k)) after a few that do not.
    ListEncoder(std::shared_ptr<const ArrangementList> list, const ExactCount &firstLine, std::uint64_t lineCount,
                Separator separator, std::shared_ptr<const LinePattern> filter);

    // Starts again with lines [firstLine, firstLine + lineCount), cut at the list's end, as
    // a new encoder would, but without making the word's tables again: for many short
    // runs (a sample's lines). Not for a filtered run. O(n k).
    void restart(const ExactCount &firstLine, std::uint64_t lineCount);

    // Writes the next bytes into buffer[0, capacity) and returns how many: capacity,
    // unless the run ends first; 0 when it has ended.
    std::size_t fill(char *buffer, std::size_t capacity);

    // The lines of the run (after cutting at the list's end, and filtering), and the lines
    // handed out whole.
    std::uint64_t lineTotal() const { return m_lineTotal; }
    std::uint64_t linesDone() const;
    // The bytes of the whole run, exact; UINT64_MAX when there are at least that many.
    // O(1), by arithmetic.
    std::uint64_t totalBytes() const;

private:
    char *encodeLine(const std::int32_t *positions, char *out) const;
    void nextLine();
    // The block that begins at the current line, if the run takes all of it; else null.
    const BlockMaker::Pattern *blockAtHand();
    // Writes the block into out and moves on past it; returns its bytes.
    std::size_t makeBlock(const BlockMaker::Pattern &block, char *out);
    // Writes whole lines into [out, out + room - 8), at least one, up to the next block;
    // returns the bytes written.
    std::size_t makeLines(char *out, std::size_t room);
    // Hands out what is staged into [out, out + room); returns the bytes.
    std::size_t handOutStaged(char *out, std::size_t room);
    // With a filter: on to the first match at or after m_line, which there is. O(n k).
    void jumpToMatch();
    // The whole lines that fit into [out, out + room - 8) of a short word of distinct ASCII
    // characters too wide for blocks, kept in locals the stores cannot alias; returns the
    // bytes written.
    std::size_t fillShortDistinctAscii(char *out, std::size_t room);

    ArrangementList m_list;
    int m_n;
    bool m_ascii = true;                  // every character one byte
    bool m_allDistinct = false;           // no character twice
    std::vector<std::uint32_t> m_bytesOf; // by position: the character's UTF-8, lowest byte first
    std::vector<std::uint8_t> m_lengthOf; // by position: its byte count
    std::uint8_t m_separator[2];
    std::size_t m_separatorLength;
    std::size_t m_lineBytes; // every line's bytes, separator included

    std::optional<BlockMaker> m_blocks;    // for lines of up to 16 bytes
    std::vector<std::int32_t> m_positions; // the current line's setting, elements 1..n
    std::shared_ptr<const LinePattern> m_filter;
    ExactCount m_firstLine;
    std::uint64_t m_line = 0;  // with a filter: the current line, and the range's end,
    std::uint64_t m_limit = 0; // counted from m_firstLine (a range has fewer than 2^64 lines)
    std::uint64_t m_lineTotal = 0;
    std::uint64_t m_linesMade = 0;   // lines encoded, staged ones included
    std::vector<char> m_staged;      // a line or block made but not yet handed out whole
    std::size_t m_stagedAt = 0;      // bytes of it already handed out
    std::uint64_t m_stagedFirst = 0; // the lines made before it
};

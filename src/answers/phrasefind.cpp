/*
 * Searches the phrase order for the first or last phrase whose upper-cased text matches a pattern.
 * pruningFor runs once per search. It marks the words that may hold the pattern's longest plain
 * run, and the classes that have such a word. scan steps a Cursor through a range of ranks and
 * tests each phrase's text. When a phrase has no marked word, scan asks restMayHold, frame by
 * frame, how many leading choices can stay fixed, then jumps past every phrase sharing them.
 * findNext scans one range forwards; findPrevious scans stretches of doubling length backwards
 * from its bound, each forwards.
 */
#include "phrasetable.h"

#include <algorithm>

// Finding in a PhraseList: the phrases stepped from a place, each tested against the
// pattern, and the stretches that cannot hold the pattern's longest plain run passed over.

using namespace PhraseTable;

PhraseList::Table::FindPruning PhraseList::Table::pruningFor(const PhrasePattern &pattern) const
{
    const std::string piece = pattern.longestPlainRun();
    FindPruning pruning;
    // With no plain run there is nothing to look for in a word, so every phrase is tested.
    pruning.prune = !piece.empty();
    pruning.wordHolds.assign(words.size(), 0);
    for (std::size_t w = 0; pruning.prune && w < words.size(); ++w) {
        // Words whose upper-cased spelling has a blank are marked whatever else they hold.
        pruning.wordHolds[w] =
            upperWords[w].find(piece) != std::string::npos || upperWords[w].find(' ') != std::string::npos;
        // A marked contained word is in every phrase, so no stretch can be passed over and pruning
        // is turned off.
        if (pruning.wordHolds[w] && std::find(contained.begin(), contained.end(), int(w)) != contained.end())
            pruning.prune = false;
    }
    // holdingClasses comes out in ascending class index, which restMayHold's upper_bound relies
    // on.
    for (std::size_t c = 0; pruning.prune && c < classes.size(); ++c) {
        for (int m = 0; m < classes[c].size; ++m)
            if (pruning.wordHolds[std::size_t(classes[c].first + m)]) {
                pruning.holdingClasses.push_back(int(c));
                break;
            }
    }
    return pruning;
}

// Whether the phrases that keep this frame and vary what follows could still hold a marked word.
// The answer is false when the frame uses up the remainder or, with a word limit, the last allowed
// word. Otherwise it tries each holding class after the frame's class. It answers true as soon as
// one fits: each letter that class needs must be covered by the node's count less copies times the
// frame class's count.
bool PhraseList::Table::restMayHold(const FindPruning &pruning, const Cursor::Frame &frame) const
{
    const Node &n = nodes[std::size_t(frame.node)];
    const int c = classAt(frame.node, frame.place);
    const std::uint64_t left = n.remainder - std::uint64_t(frame.copies) * classes[std::size_t(c)].key;
    if (left == 0 || (limited && n.wordsLeft - frame.copies <= 0))
        return false;
    const auto &holding = pruning.holdingClasses;
    for (auto d = std::upper_bound(holding.begin(), holding.end(), c); d != holding.end(); ++d) {
        const auto &tally = classes[std::size_t(*d)].tally;
        if (std::all_of(tally.begin(), tally.end(), [&](const std::pair<int, int> &need) {
                return letterCount(frame.node, need.first) - frame.copies * classLetterCount(c, need.first)
                       >= need.second;
            }))
            return true;
    }
    return false;
}

std::optional<ExactCount> PhraseList::scan(const PhrasePattern &pattern, const ExactCount &from, const ExactCount &end,
                                           bool last, const std::atomic<bool> *cancel, bool *cancelled) const
{
    const Table &t = *m_table;
    if (cancelled)
        *cancelled = false;
    if (from >= end)
        return std::nullopt;
    // A negative start is read as phrase 0.
    Cursor cursor = cursorAt(from < 0 ? ExactCount(0) : from);

    const Table::FindPruning pruning = t.pruningFor(pattern);

    std::optional<ExactCount> found;
    std::string text;
    std::uint64_t steps = 0;
    while (!cursor.atEnd()) {
        // Ranking the cursor walks all its frames, so cancellation and the range's end are checked
        // only every 1024 steps. Between checks, and after skips, the cursor may run past end; a
        // match's own rank test catches that.
        if ((++steps & 1023) == 0) {
            if (cancel && cancel->load(std::memory_order_relaxed)) {
                if (cancelled)
                    *cancelled = true;
                return std::nullopt;
            }
            if (rankOf(cursor) >= end)
                break;
        }
        const bool mayMatch = !pruning.prune
                              || std::any_of(cursor.phrase().begin(), cursor.phrase().end(),
                                             [&pruning](int w) { return pruning.wordHolds[std::size_t(w)] != 0; });
        // depth climbs while the rest after frame depth could still hold a marked word.
        // advanceFrom(depth + 1) then keeps frames [0, depth] and passes every phrase sharing
        // them: their words are this phrase's, and nothing after frame depth fits. The last frame
        // is never tested, so at worst this is a plain step.
        if (!mayMatch) {
            std::size_t depth = 0;
            while (depth + 1 < cursor.m_frames.size() && t.restMayHold(pruning, cursor.m_frames[depth]))
                ++depth;
            cursor.advanceFrom(depth + 1);
            continue;
        }
        text.clear();
        t.appendUpper(text, cursor.phrase());
        // With last set, each later match replaces the earlier and the loop runs on to end, so
        // findPrevious gets the match nearest its bound.
        if (pattern.matches(text)) {
            const ExactCount rank = rankOf(cursor);
            if (rank >= end)
                break;
            if (!last)
                return rank;
            found = rank;
        }
        cursor.next();
    }
    return found;
}

std::optional<ExactCount> PhraseList::findNext(const PhrasePattern &pattern, const ExactCount &from,
                                               const std::atomic<bool> *cancel, bool *cancelled,
                                               std::uint64_t span) const
{
    const ExactCount start = from < 0 ? ExactCount(0) : from;
    // The span's end, start + span, as a difference: GCC 12 reports a false overread in
    // cpp_int's sum inlined here.
    const ExactCount left = m_table->total - start;
    // Example: total 100, start 10, span 30 gives left 90 and end 100 − 60 = 40; a span of at
    // least left ends at total.
    return scan(pattern, start, left > span ? m_table->total - (left - span) : m_table->total, false, cancel,
                cancelled);
}

std::optional<ExactCount> PhraseList::findPrevious(const PhrasePattern &pattern, const ExactCount &before,
                                                   const std::atomic<bool> *cancel, bool *cancelled,
                                                   std::uint64_t span) const
{
    if (cancelled)
        *cancelled = false;
    // Stretches of growing length backwards from `before`, each scanned forwards.
    ExactCount end = before > m_table->total ? m_table->total : before;
    // lowest keeps the whole search within span phrases below end.
    const ExactCount lowest = end > span ? ExactCount(end - span) : ExactCount(0);
    // Example: before 10000 and lowest 0 scan [5904, 10000) first; then [0, 5904), since 8192
    // reaches past lowest.
    std::uint64_t stretch = 4096;
    while (end > lowest) {
        const ExactCount start = end - lowest > stretch ? ExactCount(end - stretch) : lowest;
        bool stopped = false;
        const std::optional<ExactCount> found = scan(pattern, start, end, true, cancel, &stopped);
        if (stopped) {
            if (cancelled)
                *cancelled = true;
            return std::nullopt;
        }
        // Stretches nearer the bound come first, so the first stretch with a match holds the
        // answer.
        if (found)
            return found;
        end = start;
        // Doubling stops at 2^40, so the stretch never overflows 64 bits.
        stretch = stretch < (std::uint64_t(1) << 40) ? stretch * 2 : stretch;
    }
    return std::nullopt;
}

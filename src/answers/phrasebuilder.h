#pragma once

// The building of a PhraseList's table, node by node (phrasebuild.cpp is its one user).

#include "phrasetable.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <vector>

namespace PhraseTable {

// Builds the nodes of the remainders reached from the root, depth first, with a stack of
// frames of its own instead of the call stack, so that a phrase of any number of words
// (1202 × "a" from the word "a") is built as one of a few: each frame is a remainder
// being built, the loop over its classes and their copies standing where a child
// remainder had to be built first. Frames are kept for reuse, their lists with them.
template<class Count>
class Builder {
public:
    Builder(PhraseList::Table &table, const std::atomic<bool> *cancel, BuildProgress &progress)
        : m_table(table), m_cancel(cancel), m_progress(progress)
    {
    }

    // The root's node and every node it reaches. allClasses: every class, longest first.
    // tally: the remainder's count by kind, or, when the table packs them, empty and
    // `packed` the remainder's letters in fields. letters: the remainder's length.
    int build(std::uint64_t remainder, int wordsLeft, const std::vector<int> &allClasses, const std::vector<int> &tally,
              std::uint64_t packed, int letters)
    {
        int made = enter(0, remainder, wordsLeft, allClasses, tally, packed, letters);
        if (made != unbuilt)
            return made;
        for (;;) {
            if (resume(m_depth - 1))
                continue; // a child to build first
            made = store(m_frames[m_depth - 1]);
            leave();
            if (m_depth == 0)
                return made;
            take(m_frames[m_depth - 1], made);
        }
    }

private:
    static constexpr int unbuilt = -3;

    struct Frame {
        // the remainder being built, with `wordsLeft` words to spend
        std::uint64_t key = 0;
        std::uint64_t remainder = 0;
        std::uint64_t packed = 0;
        int wordsLeft = 0;
        int letters = 0;
        std::vector<int> tally;
        // its classes that fit, longest first, and the phrases that spend each first
        std::vector<int> fitting;
        std::vector<Count> blocks;
        // where its loop stands: k words taken of the class at `place` (counting down)
        std::size_t place = 0;
        bool inClass = false;
        int k = 0;
        std::uint64_t child = 0;
        std::uint64_t childPacked = 0;
        int childLetters = 0;
        std::vector<int> childTally;
        std::size_t bytes = 0; // its lists, for the memory budget
    };

    // The node of a remainder (with `wordsLeft` words to spend) when it needs no building:
    // used up, nothing left to spend, or built already by an earlier branch. Else
    // `unbuilt`, its frame made at depth `at`: the classes of parentClasses (the parent's,
    // longest first) that fit it.
    int enter(std::size_t at, std::uint64_t remainder, int wordsLeft, const std::vector<int> &parentClasses,
              const std::vector<int> &tally, std::uint64_t packed, int letters)
    {
        PhraseList::Table &t = m_table;
        if (letters == 0) {
            if (remainder != 0)
                throw KeyCollision{}; // wide: a remainder keyed as the empty one
            return emptyNode;
        }
        if (t.limited && wordsLeft <= 0)
            return noNode;
        const std::uint64_t key = t.nodeKey(remainder, wordsLeft);
        if (const int found = t.lookUp(key); found != noNode) {
            if (t.wide && !sameRemainder(found, tally, wordsLeft))
                throw KeyCollision{};
            return found;
        }
        if (remainder == 0)
            throw KeyCollision{};
        if (m_cancel && (++m_steps & 1023) == 0 && m_cancel->load(std::memory_order_relaxed))
            throw CancelledError{};
        if (m_frames.size() <= at)
            m_frames.resize(at + 1);
        Frame &f = m_frames[at];
        f.key = key;
        f.remainder = remainder;
        f.wordsLeft = wordsLeft;
        f.packed = packed;
        f.letters = letters;
        if (!t.packed)
            f.tally.assign(tally.begin(), tally.end());
        fittingClasses(f, parentClasses);
        f.blocks.assign(f.fitting.size(), Count(0));
        f.place = f.fitting.size();
        f.inClass = false;
        f.bytes = (f.tally.size() * 2 + f.fitting.size()) * sizeof(int) + f.blocks.size() * sizeof(Count);
        m_frameBytes += f.bytes;
        m_depth = at + 1;
        return unbuilt;
    }

    void leave()
    {
        m_frameBytes -= m_frames[m_depth - 1].bytes;
        --m_depth;
    }

    // Whether node `found` is the remainder of this tally with these words left.
    bool sameRemainder(int found, const std::vector<int> &tally, int wordsLeft) const
    {
        const PhraseList::Table &t = m_table;
        const std::uint32_t *own = t.wideTallies.data() + std::size_t(found) * t.kindCount;
        return (!t.limited || t.nodes[std::size_t(found)].wordsLeft == wordsLeft)
               && std::equal(tally.begin(), tally.end(), own,
                             [](int count, std::uint32_t kept) { return std::uint32_t(count) == kept; });
    }

    // The parent's classes that fit the frame's remainder: those no longer than it
    // (classes come longest first) whose tally its tally covers; with one word left, only
    // the class of the whole remainder. In the parent's order.
    void fittingClasses(Frame &f, const std::vector<int> &parentClasses) const
    {
        const PhraseList::Table &t = m_table;
        f.fitting.clear();
        const auto shortEnough = std::partition_point(parentClasses.begin(), parentClasses.end(), [&t, &f](int c) {
            return t.classLetters[std::size_t(c)] > f.letters;
        });
        const auto coveredBy = [&t, &f](int c) {
            for (std::uint32_t d = t.tallyStart[std::size_t(c)]; d < t.tallyStart[std::size_t(c) + 1]; ++d)
                if (f.tally[std::size_t(t.flatTally[d].first)] < t.flatTally[d].second)
                    return false;
            return true;
        };
        if (t.limited && f.wordsLeft == 1) {
            for (auto at = shortEnough; at != parentClasses.end(); ++at)
                if (t.classes[std::size_t(*at)].key == f.remainder
                    && (!t.wide || (t.classLetters[std::size_t(*at)] == f.letters && coveredBy(*at))))
                    f.fitting.push_back(*at);
        } else if (t.packed) {
            const std::uint64_t *classPacked = t.classPacked.data();
            for (auto at = shortEnough; at != parentClasses.end(); ++at)
                if (t.packedFits(f.packed, classPacked[*at]))
                    f.fitting.push_back(*at);
        } else {
            for (auto at = shortEnough; at != parentClasses.end(); ++at)
                if (coveredBy(*at))
                    f.fitting.push_back(*at);
        }
    }

    // Runs the loop of frame `index` on from where it stood: for each fitting class (from
    // the last), each number k of its words, the child remainder after them is built
    // first when it must be (true: its frame is made at index + 1), then its phrases after
    // the class count towards the class's block (take). False once every class is done.
    bool resume(std::size_t index)
    {
        PhraseList::Table &t = m_table;
        if (m_frames.size() < index + 2)
            m_frames.resize(index + 2); // before the references below
        Frame &f = m_frames[index];
        for (;;) {
            if (!f.inClass) {
                if (f.place == 0)
                    return false;
                --f.place;
                f.inClass = true;
                f.k = 0;
                f.child = f.remainder;
                f.childPacked = f.packed;
                f.childLetters = f.letters;
                if (!t.packed)
                    f.childTally.assign(f.tally.begin(), f.tally.end());
            }
            const int c = f.fitting[f.place];
            bool fits = !t.limited || f.k < f.wordsLeft;
            if (fits && t.packed) {
                fits = t.packedFits(f.childPacked, t.classPacked[std::size_t(c)]);
                f.childPacked -= t.classPacked[std::size_t(c)];
            } else if (fits) {
                for (std::uint32_t d = t.tallyStart[std::size_t(c)]; fits && d < t.tallyStart[std::size_t(c) + 1]; ++d)
                    fits = (f.childTally[std::size_t(t.flatTally[d].first)] -= t.flatTally[d].second) >= 0;
            }
            if (!fits) {
                f.inClass = false;
                continue;
            }
            ++f.k;
            f.child -= t.classes[std::size_t(c)].key;
            f.childLetters -= t.classLetters[std::size_t(c)];
            const int childNode =
                enter(index + 1, f.child, f.wordsLeft - f.k, f.fitting, f.childTally, f.childPacked, f.childLetters);
            if (childNode == unbuilt)
                return true;
            take(f, childNode);
        }
    }

    // The child's phrases after the frame's class, times the ways to choose the class's k
    // words, into the class's block.
    void take(Frame &f, int childNode)
    {
        const PhraseList::Table &t = m_table;
        const int c = f.fitting[f.place];
        const Count rest = t.countFrom<Count>(childNode, t.placeAfter(childNode, c));
        if (isZero(rest))
            return;
        const int classSize = t.classes[std::size_t(c)].size;
        addTo(f.blocks[f.place],
              classSize == 1 ? rest : times(rest, multichoose(std::uint64_t(classSize), std::uint64_t(f.k))));
    }

    // Keeps the frame's node: the classes whose block is not empty, each with the phrases
    // from it on (suffix sums of the blocks), as one run of the table; remembers it under
    // its key (wide: with its tally).
    int store(const Frame &f)
    {
        PhraseList::Table &t = m_table;
        Runs<Count> &counts = const_cast<Runs<Count> &>(t.counts<Count>());
        PhraseList::Table::Node made;
        made.remainder = f.remainder;
        made.wordsLeft = f.wordsLeft;
        Count suffix(0);
        m_suffixes.clear();
        m_kept.clear();
        for (std::size_t place = f.fitting.size(); place-- > 0;) {
            if (isZero(f.blocks[place]))
                continue;
            addTo(suffix, f.blocks[place]);
            m_suffixes.push_back(suffix);
            m_kept.push_back(f.fitting[place]);
        }
        made.length = std::uint32_t(m_kept.size());
        std::reverse(m_kept.begin(), m_kept.end());
        std::reverse(m_suffixes.begin(), m_suffixes.end());
        made.begin = t.placeClass.append(m_kept.data(), m_kept.size());
        counts.append(m_suffixes.data(), m_suffixes.size()); // the same run as the classes'
        if constexpr (!std::is_same_v<Count, std::uint64_t>) {
            for (const Count &count : m_suffixes)
                t.exactHeapBytes += count > UINT64_MAX ? std::size_t(msb(count) / 8 + 16) : 0;
        }
        if (t.wide)
            t.wideTallies.insert(t.wideTallies.end(), f.tally.begin(), f.tally.end());
        t.nodes.push_back(made);
        const int index = int(t.nodes.size() - 1);
        t.remember(f.key, index);
        if ((t.nodes.size() & 255) == 0) {
            const std::size_t bytes = t.memoryBytes() + m_frameBytes;
            if (bytes > memoryBudget)
                throw TooLargeError{};
            m_progress.reached(t.nodes.size(), bytes);
        }
        return index;
    }

    PhraseList::Table &m_table;
    const std::atomic<bool> *m_cancel;
    BuildProgress &m_progress;
    std::uint64_t m_steps = 0;
    std::vector<Frame> m_frames; // [0, m_depth) in use
    std::size_t m_depth = 0;
    std::size_t m_frameBytes = 0;
    std::vector<Count> m_suffixes;
    std::vector<int> m_kept;
};

} // namespace PhraseTable

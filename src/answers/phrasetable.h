#pragma once

// The table a PhraseList and its cursors share, and the arithmetic its building and its
// reading both use: phrasebuild.cpp builds it, phraselist.cpp reads it. Not for other
// files: phraselist.h is the interface.

#include "buildprogress.h"
#include "exactcount.h"
#include "phraselist.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace PhraseTable {

struct Overflow {};      // a count passed 64 bits: the table is built again in ExactCount
struct TooLargeError {}; // past the memory budget
struct ChoicesError {};  // the ways to choose words of one class passed 64 bits
struct KeyCollision {};  // two remainders hashed to one key: keyed again, by other weights
struct CancelledError {};

// The table's budget, its vectors' spare capacity and the building's own lists included:
// with the words, a process stays under 256 MiB.
constexpr std::size_t memoryBudget = std::size_t(200) << 20;
constexpr std::uint64_t denseKeys = std::uint64_t(1) << 22; // 16 MiB of node numbers
constexpr int emptyNode = -1;                               // the remainder is used up: one way, the phrase ends
constexpr int noNode = -2;                                  // no phrase: a remainder left with no words to spend

inline void addTo(std::uint64_t &a, std::uint64_t b)
{
    if (a > UINT64_MAX - b)
        throw Overflow{};
    a += b;
}
inline std::uint64_t times(std::uint64_t a, std::uint64_t b)
{
    if (b != 0 && a > UINT64_MAX / b)
        throw Overflow{};
    return a * b;
}
inline void addTo(ExactCount &a, const ExactCount &b) { a += b; }
inline ExactCount times(const ExactCount &a, std::uint64_t b) { return a * b; }
inline bool isZero(std::uint64_t a) { return a == 0; }
inline bool isZero(const ExactCount &a) { return a.is_zero(); }

// C(m + k − 1, k): the ways to choose k words of a class of m, repeats allowed.
// ChoicesError past 64 bits (a class of many members taken many times).
inline std::uint64_t multichoose(std::uint64_t m, std::uint64_t k)
{
    if (m == 1 || k == 0)
        return 1;
    if (k == 1)
        return m;
    ExactCount ways = 1;
    for (std::uint64_t i = 1; i <= k; ++i)
        ways = ways * (m + i - 1) / i;
    if (ways > UINT64_MAX)
        throw ChoicesError{};
    return ways.convert_to<std::uint64_t>();
}

// The members (0-based, non-decreasing) of choice `rank` of k words of a class of m, in the
// order of their tuples.
inline void membersOf(std::uint64_t rank, int m, int k, std::vector<int> &out)
{
    int lowest = 0;
    for (int place = 0; place < k; ++place) {
        for (int member = lowest; member < m; ++member) {
            const std::uint64_t completions = multichoose(std::uint64_t(m - member), std::uint64_t(k - place - 1));
            if (rank < completions) {
                out.push_back(member);
                lowest = member;
                break;
            }
            rank -= completions;
        }
    }
}

// An array appended in runs that each stay contiguous, kept in blocks of a fixed size so
// that it never reallocates (no doubling: its memory is what it holds, plus one block). A
// run is found by its first index. Blocks are at least as long as the longest run.
template<class T>
class Runs {
public:
    void setBlockSize(std::size_t size) { m_blockSize = std::max<std::size_t>(size, std::size_t(1) << 16); }
    // Appends values[0, n) as one run; returns its first index.
    std::uint64_t append(const T *values, std::size_t n)
    {
        if (m_blocks.empty() || m_used + n > m_blockSize) {
            m_blocks.push_back(std::make_unique<T[]>(m_blockSize));
            m_used = 0;
        }
        std::copy(values, values + n, m_blocks.back().get() + m_used);
        const std::uint64_t first = std::uint64_t(m_blocks.size() - 1) * m_blockSize + m_used;
        m_used += n;
        return first;
    }
    const T *run(std::uint64_t first) const
    {
        return m_blocks[std::size_t(first / m_blockSize)].get() + first % m_blockSize;
    }
    std::size_t bytes() const { return m_blocks.size() * m_blockSize * sizeof(T); }
    void clear()
    {
        m_blocks.clear();
        m_used = 0;
    }

private:
    std::vector<std::unique_ptr<T[]>> m_blocks;
    std::size_t m_blockSize = std::size_t(1) << 16;
    std::size_t m_used = 0;
};

} // namespace PhraseTable

struct PhraseList::Table {
    template<class T>
    using Runs = PhraseTable::Runs<T>;
    static constexpr int emptyNode = PhraseTable::emptyNode;
    static constexpr int noNode = PhraseTable::noNode;

    struct Class {
        std::uint64_t key = 0;                  // its letter multiset as a remainder's key
        int first = 0;                          // its first word
        int size = 0;                           // how many words it holds, from `first` on
        std::vector<std::pair<int, int>> tally; // its letters: (kind, count), by kind
    };
    // Remainders packed in one 64-bit word while they fit: a field per kind, wide enough for
    // the word's count of it, and a guard bit above it, set in `guards`. A class fits a
    // remainder when subtracting it from the remainder with its guards set clears no guard.
    bool packed = false;
    std::vector<int> fieldShift;
    std::uint64_t guards = 0;
    std::vector<std::uint64_t> classPacked;
    bool packedFits(std::uint64_t remainder, std::uint64_t cls) const
    {
        return (((remainder | guards) - cls) & guards) == guards;
    }
    // The classes' letters and (kind, count) tallies, flat, for the building's inner loop.
    std::vector<int> classLetters;
    std::vector<std::uint32_t> tallyStart; // by class, and one past the last
    std::vector<std::pair<int, int>> flatTally;
    struct Node {
        std::uint64_t remainder = 0;
        int wordsLeft = 0;
        std::uint64_t begin = 0; // its run in placeClass and in the counts
        std::uint32_t length = 0;
    };

    Problem problem = Problem::None;
    std::vector<LetterWord> words;
    std::vector<std::string> upperWords; // the words upper-cased as find compares them, UTF-8
    std::vector<int> contained;
    std::vector<Class> classes;
    // A remainder's key is the sum of its tally times the strides. While the remainders
    // (times the words left) stay below 2^62, the strides are their mixed radix, so a key
    // is the remainder itself and a count is read off it. Past that (`wide`), the strides
    // are pseudo-random weights: the key is a hash of the tally, still one subtraction
    // per class spent, and each node keeps its tally; the building checks every key it
    // meets against the tally and keys the table again on a collision.
    std::vector<std::uint64_t> stride;
    std::vector<int> radix;
    bool wide = false;
    std::size_t kindCount = 0;
    std::vector<std::uint32_t> wideTallies; // wide: each node's tally, kindCount a node
    bool limited = false;
    std::uint64_t multiplier = 1;
    std::vector<Node> nodes;
    Runs<int> placeClass;
    // suffix sums by place: the phrases of the node's remainder whose first class is the
    // place's class or a later one
    Runs<std::uint64_t> counts64;
    Runs<ExactCount> countsExact;
    bool exact = false;
    std::size_t exactHeapBytes = 0;
    // The key of a node: its remainder's, times the multiplier, plus the words it has left
    // to spend when they are limited.
    std::uint64_t nodeKey(std::uint64_t remainder, int wordsLeft) const
    {
        return remainder * multiplier + std::uint64_t(limited ? wordsLeft : 0);
    }
    // The node of a key (nodeKey): a dense table while the keys
    // are few (denseKeys), a hash map beyond.
    std::unordered_map<std::uint64_t, int> nodeOf;
    std::vector<int> denseNodeOf;
    bool dense = false;
    int lookUp(std::uint64_t key) const
    {
        if (dense)
            return denseNodeOf[key];
        const auto found = nodeOf.find(key);
        return found == nodeOf.end() ? noNode : found->second;
    }
    void remember(std::uint64_t key, int node)
    {
        if (dense)
            denseNodeOf[key] = node;
        else
            nodeOf.emplace(key, node);
    }
    int root = noNode;
    ExactCount total = 0;

    // The count of a kind of letter in a node's remainder.
    int letterCount(int node, int kind) const
    {
        if (wide)
            return int(wideTallies[std::size_t(node) * kindCount + std::size_t(kind)]);
        return int(nodes[std::size_t(node)].remainder / stride[std::size_t(kind)]
                   % std::uint64_t(radix[std::size_t(kind)]));
    }
    // The count of a kind of letter in class c.
    int classLetterCount(int c, int kind) const
    {
        const auto &tally = classes[std::size_t(c)].tally;
        const auto found = std::lower_bound(tally.begin(), tally.end(), std::make_pair(kind, 0));
        return found != tally.end() && found->first == kind ? found->second : 0;
    }
    // The most words of class c that a node's remainder holds (and its words left allow).
    int mostCopies(int node, int c) const
    {
        int most = INT32_MAX;
        const Node &n = nodes[std::size_t(node)];
        if (wide) {
            const std::uint32_t *own = wideTallies.data() + std::size_t(node) * kindCount;
            for (const auto &[kind, count] : classes[std::size_t(c)].tally)
                most = std::min(most, int(own[kind]) / count);
        } else {
            for (const auto &[kind, count] : classes[std::size_t(c)].tally)
                most = std::min(most,
                                int(n.remainder / stride[std::size_t(kind)] % std::uint64_t(radix[std::size_t(kind)]))
                                    / count);
        }
        return limited ? std::min(most, n.wordsLeft) : most;
    }
    int findNode(std::uint64_t remainder, int wordsLeft) const
    {
        if (remainder == 0)
            return emptyNode;
        if (limited && wordsLeft <= 0)
            return noNode;
        return lookUp(nodeKey(remainder, wordsLeft));
    }
    // The first place of `node` whose class comes after class c.
    int placeAfter(int node, int c) const
    {
        if (node < 0)
            return 0;
        const Node &n = nodes[std::size_t(node)];
        const int *begin = placeClass.run(n.begin);
        return int(std::upper_bound(begin, begin + n.length, c) - begin);
    }
    template<class Count>
    const Runs<Count> &counts() const
    {
        if constexpr (std::is_same_v<Count, std::uint64_t>)
            return counts64;
        else
            return countsExact;
    }
    template<class Count>
    const Count *countsOf(int node) const
    {
        return counts<Count>().run(nodes[std::size_t(node)].begin);
    }
    // The phrases of `node` from `place` on.
    template<class Count>
    Count countFrom(int node, int place) const
    {
        if (node == emptyNode)
            return Count(1);
        if (node == noNode || std::uint32_t(place) >= nodes[std::size_t(node)].length)
            return Count(0);
        return countsOf<Count>(node)[place];
    }
    // The rest after k words of the class at `place` of `node`: its node and first place.
    std::pair<int, int> restOf(int node, int place, int k) const
    {
        const Node &n = nodes[std::size_t(node)];
        const int c = placeClass.run(n.begin)[place];
        const int child = findNode(n.remainder - std::uint64_t(k) * classes[std::size_t(c)].key, n.wordsLeft - k);
        return {child, placeAfter(child, c)};
    }
    template<class Count>
    Count restCount(int node, int place, int k) const
    {
        const auto [child, from] = restOf(node, place, k);
        return countFrom<Count>(child, from);
    }
    bool restPositive(int node, int place, int k) const
    {
        return exact ? !PhraseTable::isZero(restCount<ExactCount>(node, place, k))
                     : restCount<std::uint64_t>(node, place, k) != 0;
    }
    int classAt(int node, int place) const { return placeClass.run(nodes[std::size_t(node)].begin)[place]; }

    // A phrase's words joined by single blanks, as the list spells them or upper-cased as
    // find compares them: the one joining of a phrase, for its text, find and the stream.
    void appendSpelling(std::string &out, const std::vector<int> &phrase) const
    {
        appendJoined(out, phrase, [this](std::size_t w) -> const std::string & { return words[w].spelling; });
    }
    void appendUpper(std::string &out, const std::vector<int> &phrase) const
    {
        appendJoined(out, phrase, [this](std::size_t w) -> const std::string & { return upperWords[w]; });
    }
    template<class TextOf>
    static void appendJoined(std::string &out, const std::vector<int> &phrase, const TextOf &textOf)
    {
        for (std::size_t at = 0; at < phrase.size(); ++at) {
            if (at > 0)
                out += ' ';
            out += textOf(std::size_t(phrase[at]));
        }
    }

    std::size_t memoryBytes() const
    {
        // an exact count past 64 bits holds its digits in the heap: counted at its place
        return nodes.capacity() * sizeof(Node) + placeClass.bytes() + counts64.bytes() + countsExact.bytes()
               + exactHeapBytes + nodeOf.size() * 48 + denseNodeOf.capacity() * sizeof(int)
               + wideTallies.capacity() * sizeof(std::uint32_t);
    }

    template<class Count>
    void build(std::uint64_t rootRemainder, int rootWordsLeft, const std::vector<int> &rootTally,
               const std::atomic<bool> *cancel, BuildProgress &progress);
    template<class Count>
    void unrank(Count index, std::vector<Cursor::Frame> &frames) const;
    template<class Count>
    Count rankOf(const std::vector<Cursor::Frame> &frames) const;

    // What a find may pass over: the pattern's longest run of plain characters without a
    // blank, which a matching phrase holds within one word; the words that hold it (or a
    // blank, so that the run could span them) and the classes with such a word. Without
    // such a run, or with a contained word holding it, nothing is passed over.
    struct FindPruning {
        bool prune = false;
        std::vector<char> wordHolds; // by word
        std::vector<int> holdingClasses;
    };
    FindPruning pruningFor(const PhrasePattern &pattern) const;
    // Whether a class after frame's own, holding the run, fits what the frame leaves.
    bool restMayHold(const FindPruning &pruning, const Cursor::Frame &frame) const;
};

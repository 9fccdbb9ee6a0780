#include "phraselist.h"

#include "buildprogress.h"

#include "letters.h"
#include "textcoding.h"
#include "uppercase.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace {

struct Overflow {};      // a count passed 64 bits: the table is built again in ExactCount
struct TooLargeError {}; // past the memory budget, the remainders' range or the nesting
struct CancelledError {};

// The table's budget, its vectors' spare capacity included: with the words and the
// building's own lists, a process stays under 256 MiB.
constexpr std::size_t memoryBudget = std::size_t(200) << 20;
// Remainders deep in one chain of building (about letters / minLength): keeps its stack
// under half a MiB.
constexpr int deepestNesting = 1200;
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

// C(m + k − 1, k): the ways to choose k words of a class of m, repeats allowed. TooLarge
// past 64 bits (a class of many members taken many times).
std::uint64_t multichoose(std::uint64_t m, std::uint64_t k)
{
    if (m == 1 || k == 0)
        return 1;
    if (k == 1)
        return m;
    ExactCount ways = 1;
    for (std::uint64_t i = 1; i <= k; ++i)
        ways = ways * (m + i - 1) / i;
    if (ways > UINT64_MAX)
        throw TooLargeError{};
    return ways.convert_to<std::uint64_t>();
}

// The members (0-based, non-decreasing) of choice `rank` of k words of a class of m, in the
// order of their tuples.
void membersOf(std::uint64_t rank, int m, int k, std::vector<int> &out)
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

} // namespace

struct PhraseList::Table {
    struct Class {
        std::uint64_t key = 0; // its letter multiset as a remainder
        int first = 0;         // its first word
        int members = 0;
        std::vector<std::pair<int, int>> digits; // (kind, count) of its letters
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
    // The classes' letters and (kind, count) digits, flat, for the building's inner loop.
    std::vector<int> classLetters;
    std::vector<std::uint32_t> digitStart; // by class, and one past the last
    std::vector<std::pair<int, int>> flatDigits;
    struct Node {
        std::uint64_t remainder = 0;
        int wordsLeft = 0;
        std::uint64_t begin = 0; // its run in placeClass and in the counts
        std::uint32_t length = 0;
    };

    Problem problem = Problem::None;
    std::vector<LetterWord> words;
    std::vector<std::u16string> upperWords;
    std::vector<int> contained;
    std::vector<Class> classes;
    std::vector<std::uint64_t> stride;
    std::vector<int> radix;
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
    // The node of a key (remainder × multiplier + words left): a dense table while the keys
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

    int digit(std::uint64_t remainder, int kind) const
    {
        return int(remainder / stride[std::size_t(kind)] % std::uint64_t(radix[std::size_t(kind)]));
    }
    // The most words of class c that remainder holds (and wordsLeft allows).
    int mostCopies(std::uint64_t remainder, int wordsLeft, int c) const
    {
        int most = INT32_MAX;
        for (const auto &[kind, count] : classes[std::size_t(c)].digits)
            most = std::min(most, digit(remainder, kind) / count);
        return limited ? std::min(most, wordsLeft) : most;
    }
    int findNode(std::uint64_t remainder, int wordsLeft) const
    {
        if (remainder == 0)
            return emptyNode;
        if (limited && wordsLeft <= 0)
            return noNode;
        return lookUp(remainder * multiplier + std::uint64_t(limited ? wordsLeft : 0));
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
        return exact ? !isZero(restCount<ExactCount>(node, place, k)) : restCount<std::uint64_t>(node, place, k) != 0;
    }
    int classAt(int node, int place) const { return placeClass.run(nodes[std::size_t(node)].begin)[place]; }

    std::size_t memoryBytes() const
    {
        // an exact count past 64 bits holds its digits in the heap: counted at its place
        return nodes.capacity() * sizeof(Node) + placeClass.bytes() + counts64.bytes() + countsExact.bytes()
               + exactHeapBytes + nodeOf.size() * 48 + denseNodeOf.capacity() * sizeof(int);
    }

    template<class Count>
    void build(std::uint64_t rootRemainder, int rootWordsLeft, const std::vector<int> &rootDigits,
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
    FindPruning pruningFor(const std::u16string &upperPattern) const;
    // Whether a class after frame's own, holding the run, fits what the frame leaves.
    bool restMayHold(const FindPruning &pruning, const Cursor::Frame &frame) const;
};

PhraseList::Table::FindPruning PhraseList::Table::pruningFor(const std::u16string &upperPattern) const
{
    std::u16string piece, run;
    for (const char16_t unit : upperPattern + u"*") {
        if (unit == u'*' || unit == u'?' || unit == u' ') {
            if (run.size() > piece.size())
                piece = run;
            run.clear();
        } else {
            run += unit;
        }
    }
    FindPruning pruning;
    pruning.prune = !piece.empty();
    pruning.wordHolds.assign(words.size(), 0);
    for (std::size_t w = 0; pruning.prune && w < words.size(); ++w) {
        pruning.wordHolds[w] =
            upperWords[w].find(piece) != std::u16string::npos || upperWords[w].find(u' ') != std::u16string::npos;
        if (pruning.wordHolds[w] && std::find(contained.begin(), contained.end(), int(w)) != contained.end())
            pruning.prune = false;
    }
    for (std::size_t c = 0; pruning.prune && c < classes.size(); ++c) {
        for (int m = 0; m < classes[c].members; ++m)
            if (pruning.wordHolds[std::size_t(classes[c].first + m)]) {
                pruning.holdingClasses.push_back(int(c));
                break;
            }
    }
    return pruning;
}

bool PhraseList::Table::restMayHold(const FindPruning &pruning, const Cursor::Frame &frame) const
{
    const Node &n = nodes[std::size_t(frame.node)];
    const int c = classAt(frame.node, frame.position);
    const std::uint64_t left = n.remainder - std::uint64_t(frame.copies) * classes[std::size_t(c)].key;
    if (left == 0 || (limited && n.wordsLeft - frame.copies <= 0))
        return false;
    const auto &holding = pruning.holdingClasses;
    for (auto d = std::upper_bound(holding.begin(), holding.end(), c); d != holding.end(); ++d) {
        const auto &digits = classes[std::size_t(*d)].digits;
        if (std::all_of(digits.begin(), digits.end(),
                        [&](const std::pair<int, int> &need) { return digit(left, need.first) >= need.second; }))
            return true;
    }
    return false;
}

namespace {

template<class Count>
class Builder {
public:
    Builder(PhraseList::Table &table, const std::atomic<bool> *cancel, BuildProgress &progress)
        : m_table(table), m_cancel(cancel), m_progress(progress)
    {
    }

    // The node of a remainder with `wordsLeft` words to spend (built, or found when an
    // earlier branch built it): its classes that lead to a phrase, each with the phrases
    // from it on. parentClasses: the classes the parent could spend, longest first.
    // digits: the remainder's count by kind, or, when the table packs them, empty and
    // `packed` the remainder's letters in fields. letters: the remainder's length.
    int node(std::uint64_t remainder, int wordsLeft, const std::vector<int> &parentClasses,
             const std::vector<int> &digits, std::uint64_t packed, int letters, int depth)
    {
        PhraseList::Table &t = m_table;
        if (remainder == 0)
            return emptyNode;
        if (t.limited && wordsLeft <= 0)
            return noNode;
        const std::uint64_t key = remainder * t.multiplier + std::uint64_t(t.limited ? wordsLeft : 0);
        if (const int found = t.lookUp(key); found != noNode)
            return found;
        if (depth > deepestNesting)
            throw TooLargeError{};
        if (m_cancel && (++m_steps & 1023) == 0 && m_cancel->load(std::memory_order_relaxed))
            throw CancelledError{};

        const std::vector<int> fitting = fittingClasses(remainder, wordsLeft, parentClasses, digits, packed, letters);
        const std::vector<Count> blocks = blocksOf(remainder, wordsLeft, fitting, digits, packed, letters, depth);
        return store(key, remainder, wordsLeft, fitting, blocks);
    }

private:
    // The parent's classes that fit the remainder: those no longer than it (classes come
    // longest first) whose digits its digits cover; with one word left, only the class of
    // the whole remainder. In the parent's order.
    std::vector<int> fittingClasses(std::uint64_t remainder, int wordsLeft, const std::vector<int> &parentClasses,
                                    const std::vector<int> &digits, std::uint64_t packed, int letters) const
    {
        const PhraseList::Table &t = m_table;
        std::vector<int> fitting;
        const auto shortEnough = std::partition_point(parentClasses.begin(), parentClasses.end(), [&t, letters](int c) {
            return t.classLetters[std::size_t(c)] > letters;
        });
        fitting.reserve(std::size_t(parentClasses.end() - shortEnough));
        if (t.limited && wordsLeft == 1) {
            for (auto at = shortEnough; at != parentClasses.end(); ++at)
                if (t.classes[std::size_t(*at)].key == remainder)
                    fitting.push_back(*at);
        } else if (t.packed) {
            const std::uint64_t *classPacked = t.classPacked.data();
            const std::uint64_t guarded = packed | t.guards;
            for (auto at = shortEnough; at != parentClasses.end(); ++at)
                if (((guarded - classPacked[*at]) & t.guards) == t.guards)
                    fitting.push_back(*at);
        } else {
            for (auto at = shortEnough; at != parentClasses.end(); ++at) {
                const int c = *at;
                bool fits = true;
                for (std::uint32_t d = t.digitStart[std::size_t(c)]; fits && d < t.digitStart[std::size_t(c) + 1]; ++d)
                    fits = digits[std::size_t(t.flatDigits[d].first)] >= t.flatDigits[d].second;
                if (fits)
                    fitting.push_back(c);
            }
        }
        return fitting;
    }

    // For each fitting class, the phrases that spend it first among the classes from it
    // on: over each number k of its words, the child remainder's phrases after it times
    // the ways to choose k of its members. Builds the children on the way (recursion).
    std::vector<Count> blocksOf(std::uint64_t remainder, int wordsLeft, const std::vector<int> &fitting,
                                const std::vector<int> &digits, std::uint64_t packed, int letters, int depth)
    {
        PhraseList::Table &t = m_table;
        std::vector<Count> blocks(fitting.size(), Count(0));
        std::vector<int> childDigits;
        for (std::size_t place = fitting.size(); place-- > 0;) {
            const int c = fitting[place];
            const auto &cls = t.classes[std::size_t(c)];
            if (!t.packed)
                childDigits = digits;
            std::uint64_t child = remainder;
            std::uint64_t childPacked = packed;
            for (int k = 1; !t.limited || k <= wordsLeft; ++k) {
                bool fits = true;
                if (t.packed) {
                    fits = t.packedFits(childPacked, t.classPacked[std::size_t(c)]);
                    childPacked -= t.classPacked[std::size_t(c)];
                } else {
                    for (const auto &[kind, count] : cls.digits)
                        fits = fits && (childDigits[std::size_t(kind)] -= count) >= 0;
                }
                if (!fits)
                    break;
                child -= cls.key;
                const int childNode = node(child, wordsLeft - k, fitting, childDigits, childPacked,
                                           letters - k * t.classLetters[std::size_t(c)], depth + 1);
                const Count rest = t.countFrom<Count>(childNode, t.placeAfter(childNode, c));
                if (!isZero(rest))
                    addTo(blocks[place], cls.members == 1
                                             ? rest
                                             : times(rest, multichoose(std::uint64_t(cls.members), std::uint64_t(k))));
            }
        }
        return blocks;
    }

    // Keeps the node: the classes whose block is not empty, each with the phrases from it
    // on (suffix sums of the blocks), as one run of the table; remembers it under `key`.
    int store(std::uint64_t key, std::uint64_t remainder, int wordsLeft, const std::vector<int> &fitting,
              const std::vector<Count> &blocks)
    {
        PhraseList::Table &t = m_table;
        Runs<Count> &counts = const_cast<Runs<Count> &>(t.counts<Count>());
        PhraseList::Table::Node made;
        made.remainder = remainder;
        made.wordsLeft = wordsLeft;
        Count suffix(0);
        std::vector<Count> suffixes;
        std::vector<int> kept;
        for (std::size_t place = fitting.size(); place-- > 0;) {
            if (isZero(blocks[place]))
                continue;
            addTo(suffix, blocks[place]);
            suffixes.push_back(suffix);
            kept.push_back(fitting[place]);
        }
        made.length = std::uint32_t(kept.size());
        std::reverse(kept.begin(), kept.end());
        std::reverse(suffixes.begin(), suffixes.end());
        made.begin = t.placeClass.append(kept.data(), kept.size());
        counts.append(suffixes.data(), suffixes.size()); // the same run as the classes'
        if constexpr (!std::is_same_v<Count, std::uint64_t>) {
            for (const Count &count : suffixes)
                t.exactHeapBytes += count > UINT64_MAX ? std::size_t(msb(count) / 8 + 16) : 0;
        }
        t.nodes.push_back(made);
        const int index = int(t.nodes.size() - 1);
        t.remember(key, index);
        if ((t.nodes.size() & 255) == 0) {
            const std::size_t bytes = t.memoryBytes();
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
};

} // namespace

template<class Count>
void PhraseList::Table::build(std::uint64_t rootRemainder, int rootWordsLeft, const std::vector<int> &rootDigits,
                              const std::atomic<bool> *cancel, BuildProgress &progress)
{
    std::vector<int> all(classes.size());
    for (std::size_t c = 0; c < classes.size(); ++c)
        all[c] = int(c);
    Builder<Count> builder(*this, cancel, progress);
    int letters = 0;
    for (const int count : rootDigits)
        letters += count;
    std::uint64_t packedRoot = 0;
    if (packed) {
        for (std::size_t kind = 0; kind < rootDigits.size(); ++kind)
            packedRoot += std::uint64_t(rootDigits[kind]) << fieldShift[kind];
    }
    root = builder.node(rootRemainder, rootWordsLeft, all, packed ? std::vector<int>() : rootDigits, packedRoot,
                        letters, 0);
    total = ExactCount(countFrom<Count>(root, 0));
}

template<class Count>
void PhraseList::Table::unrank(Count index, std::vector<Cursor::Frame> &frames) const
{
    frames.clear();
    int node = root;
    int from = 0;
    while (node >= 0) {
        const Node &n = nodes[std::size_t(node)];
        const Count *all = countsOf<Count>(node);
        // The place whose block holds the index: the last with suffix >= suffix(from) − index.
        const Count target = all[from] - index;
        int low = from, high = int(n.length) - 1;
        while (low < high) {
            const int middle = (low + high + 1) / 2;
            if (all[middle] >= target)
                low = middle;
            else
                high = middle - 1;
        }
        index -= all[from] - all[low];
        const int c = classAt(node, low);
        Cursor::Frame frame;
        frame.node = node;
        frame.position = low;
        for (int k = mostCopies(n.remainder, n.wordsLeft, c); k >= 1; --k) {
            const Count rest = restCount<Count>(node, low, k);
            if (isZero(rest))
                continue;
            const Count block =
                times(rest, multichoose(std::uint64_t(classes[std::size_t(c)].members), std::uint64_t(k)));
            if (index < block) {
                frame.copies = k;
                frame.members = Count(index / rest).template convert_to<std::uint64_t>();
                index = index % rest;
                break;
            }
            index -= block;
        }
        frames.push_back(frame);
        std::tie(node, from) = restOf(node, low, frame.copies);
    }
}

template<>
void PhraseList::Table::unrank<std::uint64_t>(std::uint64_t index, std::vector<Cursor::Frame> &frames) const
{
    // The same walk in 64 bits.
    frames.clear();
    int node = root;
    int from = 0;
    while (node >= 0) {
        const Node &n = nodes[std::size_t(node)];
        const std::uint64_t *all = countsOf<std::uint64_t>(node);
        const std::uint64_t target = all[from] - index;
        const std::uint64_t *found =
            std::upper_bound(all + from, all + n.length, target, std::greater<std::uint64_t>()) - 1;
        const int place = int(found - all);
        index -= all[from] - all[place];
        const int c = classAt(node, place);
        Cursor::Frame frame;
        frame.node = node;
        frame.position = place;
        for (int k = mostCopies(n.remainder, n.wordsLeft, c); k >= 1; --k) {
            const std::uint64_t rest = restCount<std::uint64_t>(node, place, k);
            if (rest == 0)
                continue;
            const std::uint64_t block =
                rest * multichoose(std::uint64_t(classes[std::size_t(c)].members), std::uint64_t(k));
            if (index < block) {
                frame.copies = k;
                frame.members = index / rest;
                index %= rest;
                break;
            }
            index -= block;
        }
        frames.push_back(frame);
        std::tie(node, from) = restOf(node, place, frame.copies);
    }
}

PhraseList::PhraseList() : m_table(std::make_shared<Table>()) {}

namespace {

using Digits = std::vector<std::pair<int, int>>; // (kind, count) of a text's letters

// The word's letters as the table counts them: kinds numbered in code point order, the
// word's count of each kind, and the number of remainders (the product of count + 1).
struct WordKinds {
    std::map<char32_t, int> kindOf;
    std::vector<int> counts;
    std::uint64_t states = 1;
};

// Numbers the word's letter kinds and writes the remainders' mixed radix into the table.
// False when the remainders (times the words left, under a maximum) pass 2^62.
bool takeKinds(PhraseList::Table &t, std::u32string_view wordLetters, int maxWords, WordKinds &kinds)
{
    std::map<char32_t, int> held;
    for (const char32_t letter : wordLetters)
        ++held[letter];
    for (const auto &[letter, count] : held) {
        kinds.kindOf[letter] = int(t.radix.size());
        t.stride.push_back(kinds.states);
        t.radix.push_back(count + 1);
        kinds.counts.push_back(count);
        if (kinds.states > (std::uint64_t(1) << 62) / std::uint64_t(count + 1))
            return false;
        kinds.states *= std::uint64_t(count + 1);
    }
    t.limited = maxWords > 0;
    if (t.limited) {
        t.multiplier = std::uint64_t(maxWords) + 1;
        if (kinds.states > (std::uint64_t(1) << 62) / t.multiplier)
            return false;
    }
    return true;
}

// A text's letters as digits; false when it holds a letter the word lacks.
bool digitsOf(const WordKinds &kinds, std::u32string_view letters, Digits &digits)
{
    std::map<int, int> byKind;
    for (const char32_t letter : letters) {
        const auto kind = kinds.kindOf.find(letter);
        if (kind == kinds.kindOf.end())
            return false;
        ++byKind[kind->second];
    }
    digits.assign(byKind.begin(), byKind.end());
    return true;
}

// The remainder that digits are, in the table's mixed radix.
std::uint64_t keyOf(const PhraseList::Table &t, const Digits &digits)
{
    std::uint64_t key = 0;
    for (const auto &[kind, count] : digits)
        key += std::uint64_t(count) * t.stride[std::size_t(kind)];
    return key;
}

// What the phrase's free words spend: the word's letters less the contained words'
// (as digits and as a remainder), and the contained words, each spelled as the list
// first spells it where the list holds it.
struct Root {
    std::vector<int> digits;
    std::uint64_t remainder = 0;
    std::vector<LetterWord> containedWords;
};

// False when the contained words need a letter the word lacks, or more of one than it has.
bool takeContained(const PhraseList::Table &t, const WordKinds &kinds, const std::vector<LetterWord> &words,
                   const PhraseOptions &options, Root &root)
{
    root.digits = kinds.counts;
    root.remainder = kinds.states - 1;
    for (const std::u16string &text : options.contain) {
        const std::u32string letters = lettersOf(text, options.foldAccents);
        if (letters.empty())
            continue;
        Digits digits;
        bool fits = digitsOf(kinds, letters, digits);
        for (const auto &[kind, count] : digits)
            fits = fits && (root.digits[std::size_t(kind)] -= count) >= 0;
        if (!fits)
            return false;
        root.remainder -= keyOf(t, digits);
        const auto listed =
            std::find_if(words.begin(), words.end(), [&letters](const LetterWord &w) { return w.letters == letters; });
        root.containedWords.push_back(listed != words.end() ? *listed : LetterWord{utf8FromUtf16(text), letters});
    }
    return true;
}

// The phrase words into the table in word order (more letters first, then by their
// sorted letters, their letters, their spelling), and their classes: runs of words of
// the same letters. A word too short, left out, or not within the root's letters is no
// phrase word.
void takeClasses(PhraseList::Table &t, const WordKinds &kinds, const std::vector<int> &rootDigits,
                 const std::vector<LetterWord> &words, const PhraseOptions &options)
{
    std::unordered_set<std::u32string> excluded;
    for (const std::u16string &text : options.exclude)
        excluded.insert(lettersOf(text, options.foldAccents));
    struct Candidate {
        std::u32string sorted;
        const LetterWord *word;
        Digits digits;
    };
    std::vector<Candidate> candidates;
    for (const LetterWord &word : words) {
        if (int(word.letters.size()) < options.minLength || excluded.count(word.letters) != 0)
            continue;
        Candidate candidate{word.letters, &word, {}};
        if (!digitsOf(kinds, word.letters, candidate.digits))
            continue;
        if (!std::all_of(candidate.digits.begin(), candidate.digits.end(), [&rootDigits](const std::pair<int, int> &d) {
                return rootDigits[std::size_t(d.first)] >= d.second;
            }))
            continue;
        std::sort(candidate.sorted.begin(), candidate.sorted.end());
        candidates.push_back(std::move(candidate));
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        if (a.sorted.size() != b.sorted.size())
            return a.sorted.size() > b.sorted.size();
        if (a.sorted != b.sorted)
            return a.sorted < b.sorted;
        if (a.word->letters != b.word->letters)
            return a.word->letters < b.word->letters;
        return a.word->spelling < b.word->spelling;
    });
    for (std::size_t at = 0; at < candidates.size(); ++at) {
        if (at == 0 || candidates[at].sorted != candidates[at - 1].sorted)
            t.classes.push_back({keyOf(t, candidates[at].digits), int(at), 0, candidates[at].digits});
        ++t.classes.back().members;
        t.words.push_back(*candidates[at].word);
    }
}

// The classes' digits flat and their lengths, for the building's inner loop; and, when
// every kind's field (with a guard bit above it) fits 64 bits, each class's letters
// packed in those fields, so that a fit is one subtraction.
void layOutClasses(PhraseList::Table &t)
{
    for (const PhraseList::Table::Class &cls : t.classes) {
        t.digitStart.push_back(std::uint32_t(t.flatDigits.size()));
        int letters = 0;
        for (const auto &digit : cls.digits) {
            t.flatDigits.push_back(digit);
            letters += digit.second;
        }
        t.classLetters.push_back(letters);
    }
    t.digitStart.push_back(std::uint32_t(t.flatDigits.size()));
    int bits = 0;
    for (std::size_t kind = 0; kind < t.radix.size(); ++kind) {
        int width = 1;
        while ((1 << width) < t.radix[kind] && width < 32)
            ++width;
        t.fieldShift.push_back(bits);
        bits += width + 1;
        if (bits <= 64)
            t.guards |= std::uint64_t(1) << (bits - 1);
    }
    t.packed = bits <= 64;
    if (t.packed) {
        for (const PhraseList::Table::Class &cls : t.classes) {
            std::uint64_t value = 0;
            for (const auto &[kind, count] : cls.digits)
                value += std::uint64_t(count) << t.fieldShift[std::size_t(kind)];
            t.classPacked.push_back(value);
        }
    }
}

// Builds the nodes from the root in 64-bit counts, and again in exact ones when a count
// passes 64 bits. A build past the budget or cancelled leaves no nodes, its problem set.
void buildFromRoot(PhraseList::Table &t, const Root &root, int maxWords, const std::atomic<bool> *cancel,
                   const std::function<void(double)> &progress)
{
    using Problem = PhraseList::Problem;
    const int rootWordsLeft = maxWords - int(t.contained.size());
    // The remainders there can be: every part of the root's letters (times the words
    // left, under a maximum).
    double possible = t.limited ? double(std::max(rootWordsLeft, 1)) : 1.0;
    for (const int count : root.digits)
        possible *= double(count + 1);
    BuildProgress shown(progress, possible, t.memoryBytes(), memoryBudget);
    t.placeClass.setBlockSize(t.classes.size());
    t.counts64.setBlockSize(t.classes.size());
    t.countsExact.setBlockSize(t.classes.size());
    try {
        if (root.remainder == 0 && t.contained.empty()) {
            t.root = noNode; // a word without letters has no phrases
        } else if (t.limited && rootWordsLeft < 0) {
            t.root = noNode;
        } else {
            try {
                t.build<std::uint64_t>(root.remainder, rootWordsLeft, root.digits, cancel, shown);
            } catch (const Overflow &) {
                t.nodes.clear();
                t.placeClass.clear();
                t.counts64.clear();
                t.nodes.clear();
                t.nodeOf.clear();
                std::fill(t.denseNodeOf.begin(), t.denseNodeOf.end(), noNode);
                t.exact = true;
                t.build<ExactCount>(root.remainder, rootWordsLeft, root.digits, cancel, shown);
            }
        }
    } catch (const TooLargeError &) {
        t.problem = Problem::TooLarge;
    } catch (const CancelledError &) {
        t.problem = Problem::Cancelled;
    }
    if (t.problem == Problem::None)
        shown.done();
    if (t.problem != Problem::None) {
        std::vector<PhraseList::Table::Node>().swap(t.nodes);
        t.placeClass.clear();
        t.counts64.clear();
        t.countsExact.clear();
        std::unordered_map<std::uint64_t, int>().swap(t.nodeOf);
        std::vector<int>().swap(t.denseNodeOf);
        t.dense = false;
        t.root = noNode;
        t.total = 0;
    }
}

} // namespace

PhraseList::PhraseList(std::u32string_view wordLetters, const std::vector<LetterWord> &words,
                       const PhraseOptions &options, const std::atomic<bool> *cancel,
                       const std::function<void(double)> &progress)
{
    auto table = std::make_shared<Table>();
    Table &t = *table;
    m_table = table;

    WordKinds kinds;
    if (!takeKinds(t, wordLetters, options.maxWords, kinds)) {
        t.problem = Problem::TooLarge;
        return;
    }
    Root root;
    if (!takeContained(t, kinds, words, options, root)) {
        t.problem = Problem::ContainMissing;
        return;
    }
    takeClasses(t, kinds, root.digits, words, options);
    layOutClasses(t);
    for (LetterWord &word : root.containedWords) {
        t.contained.push_back(int(t.words.size()));
        t.words.push_back(std::move(word));
    }
    for (const LetterWord &word : t.words)
        t.upperWords.push_back(upperCased(utf16FromUtf8(word.spelling)));
    if (kinds.states * t.multiplier <= denseKeys) {
        t.dense = true;
        t.denseNodeOf.assign(kinds.states * t.multiplier, noNode);
    }
    buildFromRoot(t, root, options.maxWords, cancel, progress);
}

PhraseList::Problem PhraseList::problem() const { return m_table->problem; }
const ExactCount &PhraseList::count() const { return m_table->total; }
std::uint64_t PhraseList::count64() const { return saturated(m_table->total); }
std::size_t PhraseList::wordCount() const { return m_table->words.size(); }
const LetterWord &PhraseList::word(std::size_t index) const { return m_table->words[index]; }
std::size_t PhraseList::memoryBytes() const { return m_table->memoryBytes(); }

PhraseList::Cursor PhraseList::cursorAt(const ExactCount &index) const
{
    Cursor cursor;
    cursor.m_table = m_table;
    const Table &t = *m_table;
    if (index < 0 || index >= t.total)
        return cursor;
    cursor.m_atEnd = false;
    if (t.exact)
        t.unrank<ExactCount>(index, cursor.m_frames);
    else
        t.unrank<std::uint64_t>(index.convert_to<std::uint64_t>(), cursor.m_frames);
    cursor.collect();
    return cursor;
}

void PhraseList::Cursor::collect()
{
    const Table &t = *m_table;
    m_phrase.assign(t.contained.begin(), t.contained.end());
    for (const Frame &frame : m_frames) {
        const Table::Class &cls = t.classes[std::size_t(t.classAt(frame.node, frame.position))];
        if (cls.members == 1) {
            m_phrase.insert(m_phrase.end(), std::size_t(frame.copies), cls.first);
        } else {
            const std::size_t start = m_phrase.size();
            membersOf(frame.members, cls.members, frame.copies, m_phrase);
            for (std::size_t at = start; at < m_phrase.size(); ++at)
                m_phrase[at] += cls.first;
        }
    }
}

void PhraseList::Cursor::next() { advanceFrom(m_frames.size()); }

void PhraseList::Cursor::advanceFrom(std::size_t start)
{
    if (m_atEnd)
        return;
    const Table &t = *m_table;
    for (std::size_t depth = start; depth-- > 0;) {
        Frame &frame = m_frames[depth];
        const Table::Node &node = t.nodes[std::size_t(frame.node)];
        const int c = t.classAt(frame.node, frame.position);
        bool moved = false;
        const int members = t.classes[std::size_t(c)].members;
        if (members > 1 && frame.members + 1 < multichoose(std::uint64_t(members), std::uint64_t(frame.copies))) {
            ++frame.members;
            moved = true;
        }
        for (int k = frame.copies - 1; !moved && k >= 1; --k) {
            if (t.restPositive(frame.node, frame.position, k)) {
                frame.copies = k;
                frame.members = 0;
                moved = true;
            }
        }
        if (!moved && std::uint32_t(frame.position + 1) < node.length) {
            ++frame.position;
            const int next = t.classAt(frame.node, frame.position);
            for (int k = t.mostCopies(node.remainder, node.wordsLeft, next); k >= 1; --k) {
                if (t.restPositive(frame.node, frame.position, k)) {
                    frame.copies = k;
                    break;
                }
            }
            frame.members = 0;
            moved = true;
        }
        if (!moved)
            continue;
        // The first phrase of the rest.
        m_frames.resize(depth + 1);
        auto [child, from] = t.restOf(m_frames.back().node, m_frames.back().position, m_frames.back().copies);
        while (child >= 0) {
            Frame first;
            first.node = child;
            first.position = from;
            const Table::Node &n = t.nodes[std::size_t(child)];
            for (int k = t.mostCopies(n.remainder, n.wordsLeft, t.classAt(child, from)); k >= 1; --k) {
                if (t.restPositive(child, from, k)) {
                    first.copies = k;
                    break;
                }
            }
            m_frames.push_back(first);
            std::tie(child, from) = t.restOf(child, from, first.copies);
        }
        collect();
        return;
    }
    m_atEnd = true;
    m_frames.clear();
    m_phrase.clear();
}

std::vector<int> PhraseList::phraseAt(const ExactCount &index) const { return cursorAt(index).phrase(); }

std::string PhraseList::utf8(const std::vector<int> &phrase) const
{
    std::string text;
    for (std::size_t at = 0; at < phrase.size(); ++at) {
        if (at > 0)
            text += ' ';
        text += m_table->words[std::size_t(phrase[at])].spelling;
    }
    return text;
}

std::u16string PhraseList::text(const std::vector<int> &phrase) const { return utf16FromUtf8(utf8(phrase)); }

std::u16string PhraseList::upperText(const std::vector<int> &phrase) const
{
    std::u16string text;
    for (std::size_t at = 0; at < phrase.size(); ++at) {
        if (at > 0)
            text += u' ';
        text += m_table->upperWords[std::size_t(phrase[at])];
    }
    return text;
}

template<class Count>
Count PhraseList::Table::rankOf(const std::vector<Cursor::Frame> &frames) const
{
    Count rank(0);
    int from = 0;
    for (const Cursor::Frame &frame : frames) {
        const Node &n = nodes[std::size_t(frame.node)];
        const Count *all = countsOf<Count>(frame.node);
        rank += all[from] - all[frame.position];
        const int c = classAt(frame.node, frame.position);
        const int members = classes[std::size_t(c)].members;
        for (int k = mostCopies(n.remainder, n.wordsLeft, c); k > frame.copies; --k)
            rank += times(restCount<Count>(frame.node, frame.position, k),
                          multichoose(std::uint64_t(members), std::uint64_t(k)));
        rank += times(restCount<Count>(frame.node, frame.position, frame.copies), frame.members);
        from = restOf(frame.node, frame.position, frame.copies).second;
    }
    return rank;
}

ExactCount PhraseList::rankOf(const Cursor &cursor) const
{
    const Table &t = *m_table;
    return t.exact ? t.rankOf<ExactCount>(cursor.m_frames) : ExactCount(t.rankOf<std::uint64_t>(cursor.m_frames));
}

std::optional<ExactCount> PhraseList::scan(const TextPattern &pattern, const ExactCount &from, const ExactCount &end,
                                           bool last, const std::atomic<bool> *cancel, bool *cancelled) const
{
    const Table &t = *m_table;
    if (cancelled)
        *cancelled = false;
    if (from >= end)
        return std::nullopt;
    Cursor cursor = cursorAt(from < 0 ? ExactCount(0) : from);

    const Table::FindPruning pruning = t.pruningFor(pattern.upperPattern());

    std::optional<ExactCount> found;
    std::u16string text;
    std::uint64_t steps = 0;
    while (!cursor.atEnd()) {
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
        if (!mayMatch) {
            std::size_t depth = 0;
            while (depth + 1 < cursor.m_frames.size() && t.restMayHold(pruning, cursor.m_frames[depth]))
                ++depth;
            cursor.advanceFrom(depth + 1);
            continue;
        }
        text.clear();
        for (std::size_t at = 0; at < cursor.phrase().size(); ++at) {
            if (at > 0)
                text += u' ';
            text += t.upperWords[std::size_t(cursor.phrase()[at])];
        }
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

std::optional<ExactCount> PhraseList::findNext(const TextPattern &pattern, const ExactCount &from,
                                               const std::atomic<bool> *cancel, bool *cancelled,
                                               std::uint64_t span) const
{
    const ExactCount start = from < 0 ? ExactCount(0) : from;
    const ExactCount end = m_table->total - start > span ? ExactCount(start + span) : m_table->total;
    return scan(pattern, start, end, false, cancel, cancelled);
}

std::optional<ExactCount> PhraseList::findPrevious(const TextPattern &pattern, const ExactCount &before,
                                                   const std::atomic<bool> *cancel, bool *cancelled,
                                                   std::uint64_t span) const
{
    if (cancelled)
        *cancelled = false;
    // Stretches of growing length backwards from `before`, each scanned forwards.
    ExactCount end = before > m_table->total ? m_table->total : before;
    const ExactCount lowest = end > span ? ExactCount(end - span) : ExactCount(0);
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
        if (found)
            return found;
        end = start;
        stretch = stretch < (std::uint64_t(1) << 40) ? stretch * 2 : stretch;
    }
    return std::nullopt;
}

std::uint64_t PhraseList::write(const ExactCount &from, std::optional<std::uint64_t> lines, bool crlf,
                                const std::function<bool(std::string_view)> &sink,
                                const std::atomic<bool> *cancel) const
{
    constexpr std::size_t chunk = 64 * 1024;
    std::string buffer;
    buffer.reserve(chunk);
    std::uint64_t written = 0;  // handed to the sink
    std::uint64_t buffered = 0; // in the buffer
    const std::string_view end = crlf ? std::string_view("\r\n") : std::string_view("\n");
    for (Cursor cursor = cursorAt(from < 0 ? ExactCount(0) : from);
         !cursor.atEnd() && (!lines || written + buffered < *lines); cursor.next()) {
        std::size_t length = end.size();
        for (const int w : cursor.phrase())
            length += m_table->words[std::size_t(w)].spelling.size() + 1;
        if (!buffer.empty() && buffer.size() + length > chunk) {
            if (!sink(buffer))
                return written;
            written += buffered;
            buffered = 0;
            buffer.clear();
            if (cancel && cancel->load(std::memory_order_relaxed))
                return written;
        }
        for (std::size_t at = 0; at < cursor.phrase().size(); ++at) {
            if (at > 0)
                buffer += ' ';
            buffer += m_table->words[std::size_t(cursor.phrase()[at])].spelling;
        }
        buffer += end;
        ++buffered;
    }
    if (!buffer.empty() && sink(buffer))
        written += buffered;
    return written;
}

std::u16string phraseCountText(const ExactCount &count)
{
    return decimalText(count) + (count == 1 ? u" phrase" : u" phrases");
}

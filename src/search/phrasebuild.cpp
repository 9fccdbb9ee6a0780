#include "phrasetable.h"

#include "letters.h"
#include "textcoding.h"
#include "uppercase.h"

#include <atomic>
#include <functional>
#include <map>
#include <unordered_set>

// Building a PhraseList's table: the word's letter kinds and their mixed radix, the
// contained words, the phrase words in classes, and the nodes of the remainders reached.

using namespace PhraseTable;

namespace {

template<class Count>
class Builder {
public:
    Builder(PhraseList::Table &table, const std::atomic<bool> *cancel, const std::function<void(double)> &progress)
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
            if (depth == 0 && m_progress)
                m_progress(double(fitting.size() - place) / double(fitting.size()));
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
        if ((t.nodes.size() & 255) == 0 && t.memoryBytes() > memoryBudget)
            throw TooLargeError{};
        return index;
    }

    PhraseList::Table &m_table;
    const std::atomic<bool> *m_cancel;
    const std::function<void(double)> &m_progress;
    std::uint64_t m_steps = 0;
};

} // namespace

template<class Count>
void PhraseList::Table::build(std::uint64_t rootRemainder, int rootWordsLeft, const std::vector<int> &rootDigits,
                              const std::atomic<bool> *cancel, const std::function<void(double)> &progress)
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
                t.build<std::uint64_t>(root.remainder, rootWordsLeft, root.digits, cancel, progress);
            } catch (const Overflow &) {
                t.nodes.clear();
                t.placeClass.clear();
                t.counts64.clear();
                t.nodes.clear();
                t.nodeOf.clear();
                std::fill(t.denseNodeOf.begin(), t.denseNodeOf.end(), noNode);
                t.exact = true;
                t.build<ExactCount>(root.remainder, rootWordsLeft, root.digits, cancel, progress);
            }
        }
    } catch (const TooLargeError &) {
        t.problem = Problem::TooLarge;
    } catch (const CancelledError &) {
        t.problem = Problem::Cancelled;
    }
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

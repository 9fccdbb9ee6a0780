#include "phrasebuilder.h"
#include "phrasetable.h"

#include "letters.h"
#include "textcoding.h"
#include "uppercase.h"

#include <atomic>
#include <functional>
#include <map>
#include <unordered_set>

// Setting up a PhraseList's table: the word's letter kinds and the remainders' keys, the
// contained words, the phrase words in classes; then the nodes of the remainders reached,
// which Builder (phrasebuilder.h) builds.

using namespace PhraseTable;

template<class Count>
void PhraseList::Table::build(std::uint64_t rootRemainder, int rootWordsLeft, const std::vector<int> &rootTally,
                              const std::atomic<bool> *cancel, BuildProgress &progress)
{
    std::vector<int> all(classes.size());
    for (std::size_t c = 0; c < classes.size(); ++c)
        all[c] = int(c);
    Builder<Count> builder(*this, cancel, progress);
    int letters = 0;
    for (const int count : rootTally)
        letters += count;
    std::uint64_t packedRoot = 0;
    if (packed) {
        for (std::size_t kind = 0; kind < rootTally.size(); ++kind)
            packedRoot += std::uint64_t(rootTally[kind]) << fieldShift[kind];
    }
    root =
        builder.build(rootRemainder, rootWordsLeft, all, packed ? std::vector<int>() : rootTally, packedRoot, letters);
    total = ExactCount(countFrom<Count>(root, 0));
}

namespace {

using Tally = std::vector<std::pair<int, int>>; // (kind, count) of a text's letters

// The word's letters as the table counts them: kinds numbered in code point order, the
// word's count of each kind, and the number of remainders (the product of count + 1)
// while it is below 2^62.
struct LetterKinds {
    std::map<char32_t, int> kindOf;
    std::vector<int> counts;
    std::uint64_t states = 1;
};

// Pseudo-random odd weights for the keys of a wide table, drawn from `seed` (splitmix64).
void drawWeights(PhraseList::Table &t, std::uint64_t seed)
{
    for (std::uint64_t &weight : t.stride) {
        seed += 0x9E3779B97F4A7C15;
        std::uint64_t z = seed;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
        weight = (z ^ (z >> 31)) | 1;
    }
}

// Numbers the word's letter kinds and writes the remainders' keys into the table: their
// mixed radix while the remainders (times the words left, under a maximum) stay below
// 2^62, else weights that hash them (wide).
void takeKinds(PhraseList::Table &t, std::u32string_view wordLetters, int maxWords, LetterKinds &kinds)
{
    constexpr std::uint64_t keyRange = std::uint64_t(1) << 62;
    std::map<char32_t, int> held;
    for (const char32_t letter : wordLetters)
        ++held[letter];
    t.limited = maxWords > 0;
    t.multiplier = t.limited ? std::uint64_t(maxWords) + 1 : 1;
    for (const auto &[letter, count] : held) {
        kinds.kindOf[letter] = int(t.radix.size());
        t.stride.push_back(kinds.states);
        t.radix.push_back(count + 1);
        kinds.counts.push_back(count);
        if (!t.wide && kinds.states > keyRange / std::uint64_t(count + 1) / t.multiplier)
            t.wide = true;
        if (!t.wide)
            kinds.states *= std::uint64_t(count + 1);
    }
    t.kindCount = kinds.counts.size();
    if (t.wide)
        drawWeights(t, 0);
}

// A text's letters as a tally; false when it holds a letter the word lacks.
bool tallyOf(const LetterKinds &kinds, std::u32string_view letters, Tally &tally)
{
    std::map<int, int> byKind;
    for (const char32_t letter : letters) {
        const auto kind = kinds.kindOf.find(letter);
        if (kind == kinds.kindOf.end())
            return false;
        ++byKind[kind->second];
    }
    tally.assign(byKind.begin(), byKind.end());
    return true;
}

// The key of the remainder a tally is: the sum of each count times its stride.
std::uint64_t keyOf(const PhraseList::Table &t, const Tally &tally)
{
    std::uint64_t key = 0;
    for (const auto &[kind, count] : tally)
        key += std::uint64_t(count) * t.stride[std::size_t(kind)];
    return key;
}
std::uint64_t keyOf(const PhraseList::Table &t, const std::vector<int> &counts)
{
    std::uint64_t key = 0;
    for (std::size_t kind = 0; kind < counts.size(); ++kind)
        key += std::uint64_t(counts[kind]) * t.stride[kind];
    return key;
}

// What the phrase's free words spend: the word's letters less the contained words'
// (as a tally and as a remainder), and the contained words, each spelled as the list
// first spells it where the list holds it.
struct Root {
    std::vector<int> tally;
    std::uint64_t remainder = 0;
    std::vector<LetterWord> containedWords;
};

// False when the contained words need a letter the word lacks, or more of one than it has.
bool takeContained(const PhraseList::Table &t, const LetterKinds &kinds, const std::vector<LetterWord> &words,
                   const PhraseOptions &options, Root &root)
{
    root.tally = kinds.counts;
    for (const std::string &text : options.contain) {
        const std::u32string letters = lettersOf(text, options.foldAccents);
        if (letters.empty())
            continue;
        Tally tally;
        bool fits = tallyOf(kinds, letters, tally);
        for (const auto &[kind, count] : tally)
            fits = fits && (root.tally[std::size_t(kind)] -= count) >= 0;
        if (!fits)
            return false;
        const auto listed =
            std::find_if(words.begin(), words.end(), [&letters](const LetterWord &w) { return w.letters == letters; });
        root.containedWords.push_back(listed != words.end() ? *listed : LetterWord{text, letters});
    }
    root.remainder = keyOf(t, root.tally);
    return true;
}

// The phrase words into the table in word order (more letters first, then by their
// sorted letters, their letters, their spelling), and their classes: runs of words of
// the same letters. A word too short, left out, or not within the root's letters is no
// phrase word.
void takeClasses(PhraseList::Table &t, const LetterKinds &kinds, const std::vector<int> &rootTally,
                 const std::vector<LetterWord> &words, const PhraseOptions &options)
{
    std::unordered_set<std::u32string> excluded;
    for (const std::string &text : options.exclude)
        excluded.insert(lettersOf(text, options.foldAccents));
    struct Candidate {
        std::u32string sorted;
        const LetterWord *word;
        Tally tally;
    };
    std::vector<Candidate> candidates;
    for (const LetterWord &word : words) {
        if (int(word.letters.size()) < options.minLength || excluded.count(word.letters) != 0)
            continue;
        Candidate candidate{word.letters, &word, {}};
        if (!tallyOf(kinds, word.letters, candidate.tally))
            continue;
        if (!std::all_of(candidate.tally.begin(), candidate.tally.end(), [&rootTally](const std::pair<int, int> &d) {
                return rootTally[std::size_t(d.first)] >= d.second;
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
            t.classes.push_back({keyOf(t, candidates[at].tally), int(at), 0, candidates[at].tally});
        ++t.classes.back().size;
        t.words.push_back(*candidates[at].word);
    }
}

// The classes' tallies flat and their lengths, for the building's inner loop; and, when
// every kind's field (with a guard bit above it) fits 64 bits, each class's letters
// packed in those fields, so that a fit is one subtraction.
void layOutClasses(PhraseList::Table &t)
{
    for (const PhraseList::Table::Class &cls : t.classes) {
        t.tallyStart.push_back(std::uint32_t(t.flatTally.size()));
        int letters = 0;
        for (const auto &count : cls.tally) {
            t.flatTally.push_back(count);
            letters += count.second;
        }
        t.classLetters.push_back(letters);
    }
    t.tallyStart.push_back(std::uint32_t(t.flatTally.size()));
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
    t.packed = bits <= 64 && !t.wide;
    if (t.packed) {
        for (const PhraseList::Table::Class &cls : t.classes) {
            std::uint64_t value = 0;
            for (const auto &[kind, count] : cls.tally)
                value += std::uint64_t(count) << t.fieldShift[std::size_t(kind)];
            t.classPacked.push_back(value);
        }
    }
}

// Drops every node built, for a build that starts again.
void dropNodes(PhraseList::Table &t)
{
    t.nodes.clear();
    t.placeClass.clear();
    t.counts64.clear();
    t.countsExact.clear();
    t.exactHeapBytes = 0;
    t.nodeOf.clear();
    std::fill(t.denseNodeOf.begin(), t.denseNodeOf.end(), noNode);
    t.wideTallies.clear();
}

// Builds the nodes from the root in 64-bit counts, and again in exact ones when a count
// passes 64 bits; a wide table whose keys collide is keyed again by other weights and
// built again (never seen: a collision is about as likely as guessing a 64-bit number).
// A build past the budget or cancelled leaves no nodes, its problem set.
void buildFromRoot(PhraseList::Table &t, Root root, int maxWords, const std::atomic<bool> *cancel,
                   const std::function<void(double)> &progress)
{
    using Problem = PhraseList::Problem;
    const int rootWordsLeft = maxWords - int(t.contained.size());
    // The remainders there can be: every part of the root's letters (times the words
    // left, under a maximum).
    double possible = t.limited ? double(std::max(rootWordsLeft, 1)) : 1.0;
    for (const int count : root.tally)
        possible *= double(count + 1);
    BuildProgress shown(progress, possible, t.memoryBytes(), memoryBudget);
    t.placeClass.setBlockSize(t.classes.size());
    t.counts64.setBlockSize(t.classes.size());
    t.countsExact.setBlockSize(t.classes.size());
    const bool noLetters = std::all_of(root.tally.begin(), root.tally.end(), [](int count) { return count == 0; });
    try {
        if (noLetters && t.contained.empty()) {
            t.root = noNode; // a word without letters has no phrases
        } else if (t.limited && rootWordsLeft < 0) {
            t.root = noNode;
        } else {
            for (std::uint64_t keying = 1;; ++keying) {
                try {
                    try {
                        t.exact = false;
                        t.build<std::uint64_t>(root.remainder, rootWordsLeft, root.tally, cancel, shown);
                    } catch (const Overflow &) {
                        dropNodes(t);
                        t.exact = true;
                        t.build<ExactCount>(root.remainder, rootWordsLeft, root.tally, cancel, shown);
                    }
                    break;
                } catch (const KeyCollision &) {
                    if (keying == 8)
                        throw TooLargeError{};
                    dropNodes(t);
                    drawWeights(t, keying);
                    for (PhraseList::Table::Class &cls : t.classes)
                        cls.key = keyOf(t, cls.tally);
                    root.remainder = keyOf(t, root.tally);
                }
            }
        }
    } catch (const TooLargeError &) {
        t.problem = Problem::TooLarge;
    } catch (const ChoicesError &) {
        t.problem = Problem::TooManyChoices;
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
        std::vector<std::uint32_t>().swap(t.wideTallies);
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

    LetterKinds kinds;
    takeKinds(t, wordLetters, options.maxWords, kinds);
    Root root;
    if (!takeContained(t, kinds, words, options, root)) {
        t.problem = Problem::ContainMissing;
        return;
    }
    takeClasses(t, kinds, root.tally, words, options);
    layOutClasses(t);
    for (LetterWord &word : root.containedWords) {
        t.contained.push_back(int(t.words.size()));
        t.words.push_back(std::move(word));
    }
    for (const LetterWord &word : t.words)
        t.upperWords.push_back(utf8FromUtf16(upperCased(utf16FromUtf8(word.spelling))));
    if (!options.counted) {
        t.problem = Problem::NotCounted;
        return;
    }
    if (!t.wide && kinds.states * t.multiplier <= denseKeys) {
        t.dense = true;
        t.denseNodeOf.assign(kinds.states * t.multiplier, noNode);
    }
    buildFromRoot(t, std::move(root), options.maxWords, cancel, progress);
}

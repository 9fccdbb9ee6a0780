#include "phrasecount.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

// Counting phrases by remainders: the letters the free words spend as a mixed radix, each
// phrase word as a step between remainders, and the knapsack over them (phrasecount.h).

namespace {

// The remainders' mixed radix: the kinds of letter the free words spend, and each kind's
// count in the letters. `states`: the remainders, saturated at 2^64 − 1. The kinds fewest
// words hold come first, at the lowest strides: a word that leaves the kinds below its
// own lowest whole finds the remainders holding it in long contiguous runs.
struct Radix {
    std::map<char32_t, int> kindOf;
    std::vector<int> counts;
    std::vector<std::uint64_t> stride;
    std::uint64_t states = 1;
    int letters = 0;
};

// letters: those the free words spend; words: the free words' letters.
Radix radixOf(std::u32string_view letters, const std::vector<const std::u32string *> &words)
{
    std::map<char32_t, int> held;
    for (const char32_t letter : letters)
        ++held[letter];
    std::map<char32_t, std::size_t> holders;
    for (const std::u32string *word : words) {
        std::u32string kinds = *word;
        std::sort(kinds.begin(), kinds.end());
        kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
        for (const char32_t letter : kinds)
            ++holders[letter];
    }
    struct Kind {
        std::size_t holders;
        int count;
        char32_t letter;
    };
    std::vector<Kind> kinds;
    for (const auto &[letter, count] : held)
        kinds.push_back({holders[letter], count, letter});
    std::stable_sort(kinds.begin(), kinds.end(), [](const Kind &a, const Kind &b) { return a.holders < b.holders; });
    Radix radix;
    for (const auto &[holding, count, letter] : kinds) {
        radix.kindOf[letter] = int(radix.counts.size());
        radix.counts.push_back(count);
        radix.stride.push_back(radix.states);
        radix.letters += count;
        const std::uint64_t digits = std::uint64_t(count) + 1;
        radix.states = radix.states > UINT64_MAX / digits ? UINT64_MAX : radix.states * digits;
    }
    return radix;
}

// A phrase word as a step from a remainder to the one holding the word besides: its
// letters as a mixed-radix number, and the room each kind leaves beside them (the
// letters' count less the word's). The remainders holding the word are the word plus a
// remainder within that room: below the word's lowest kind, whole.
struct Step {
    std::uint64_t offset = 0;
    std::vector<int> room;
    std::size_t lowest = 0; // the word's lowest kind
};

// False when the word holds a letter the radix lacks, or more of one than it has.
bool stepOf(const Radix &radix, std::u32string_view letters, Step &step)
{
    step.offset = 0;
    step.room = radix.counts;
    for (const char32_t letter : letters) {
        const auto kind = radix.kindOf.find(letter);
        if (kind == radix.kindOf.end() || --step.room[std::size_t(kind->second)] < 0)
            return false;
        step.offset += radix.stride[std::size_t(kind->second)];
    }
    while (step.lowest < step.room.size() && step.room[step.lowest] == radix.counts[step.lowest])
        ++step.lowest;
    return step.lowest < step.room.size();
}

// The counts kept per remainder: one, or one per number of free words spent (0 to the
// most allowed), a word spent moving a count up one layer (shift 1).
struct Layers {
    std::size_t layers = 1;
    std::size_t shift = 0;
};

// to += from; true when a 64-bit sum wrapped.
inline bool addWrapped(std::uint64_t &to, std::uint64_t from)
{
    to += from;
    return to < from;
}
inline bool addWrapped(ExactCount &to, const ExactCount &from)
{
    to += from;
    return false;
}

enum class Outcome { Counted, Overflow, Cancelled };

// The unbounded knapsack over the steps into `ways` (remainders × layers), the empty
// remainder's first count 1. For each step, the remainders within its room in increasing
// order: the kinds up to the word's lowest in one contiguous run, the digits above as an
// odometer.
template<class Count>
class Knapsack {
public:
    Knapsack(const Radix &radix, const Layers &layers, const std::atomic<bool> *cancel)
        : m_radix(radix), m_layers(layers), m_cancel(cancel)
    {
    }

    Outcome run(const std::vector<Step> &steps, Count &total)
    {
        const std::size_t size = std::size_t(m_radix.states) * m_layers.layers;
        m_ways.assign(size, Count(0));
        m_ways[0] = 1;
        if (m_layers.shift < m_layers.layers) { // else no word may be spent
            for (const Step &step : steps) {
                if (cancelled())
                    return Outcome::Cancelled;
                if (!spend(step))
                    return m_wrapped ? Outcome::Overflow : Outcome::Cancelled;
            }
        }
        total = 0;
        const Count *root = m_ways.data() + (m_radix.states - 1) * m_layers.layers;
        for (std::size_t layer = 0; layer < m_layers.layers; ++layer)
            if (addWrapped(total, root[layer]))
                return Outcome::Overflow;
        return Outcome::Counted;
    }

private:
    bool cancelled() const { return m_cancel && m_cancel->load(std::memory_order_relaxed); }

    // False when a sum wrapped or `cancel` turned true.
    bool spend(const Step &step)
    {
        const std::size_t kinds = m_radix.counts.size();
        const std::size_t layers = m_layers.layers;
        const std::size_t perRemainder = layers - m_layers.shift;
        const std::size_t moved = std::size_t(step.offset) * layers + m_layers.shift;
        const std::size_t run = (std::size_t(step.room[step.lowest]) + 1) * std::size_t(m_radix.stride[step.lowest]);
        m_digits.assign(kinds, 0);
        std::uint64_t base = 0; // the remainder of the odometer's digits, none of the run's kinds
        bool wrapped = false;
        for (;;) {
            Count *const from = m_ways.data() + std::size_t(base) * layers;
            Count *const to = from + moved;
            if (layers == 1) {
                for (std::size_t at = 0; at < run; ++at)
                    wrapped |= addWrapped(to[at], from[at]);
            } else {
                for (std::size_t at = 0; at < run * layers; at += layers)
                    for (std::size_t layer = 0; layer < perRemainder; ++layer)
                        wrapped |= addWrapped(to[at + layer], from[at + layer]);
            }
            std::size_t kind = step.lowest + 1;
            for (; kind < kinds; ++kind) {
                if (m_digits[kind] < step.room[kind]) {
                    ++m_digits[kind];
                    base += m_radix.stride[kind];
                    break;
                }
                base -= std::uint64_t(m_digits[kind]) * m_radix.stride[kind];
                m_digits[kind] = 0;
            }
            if (kind == kinds)
                break;
            m_sincePoll += run;
            if (m_sincePoll >= pollEvery) {
                m_sincePoll = 0;
                if (wrapped || cancelled())
                    break;
            }
        }
        m_wrapped = wrapped;
        return !wrapped && !cancelled();
    }

    const Radix &m_radix;
    const Layers m_layers;
    const std::atomic<bool> *m_cancel;
    std::vector<Count> m_ways;
    std::vector<int> m_digits;
    static constexpr std::size_t pollEvery = std::size_t(1) << 20; // remainders
    std::size_t m_sincePoll = 0;
    bool m_wrapped = false;
};

// The most bits a count can take: the multisets of at most `most` of `words` words,
// C(words + most, most), bound it.
double countBits(std::size_t words, std::size_t most)
{
    const double w = double(words);
    const double n = double(most);
    return (std::lgamma(w + n + 1) - std::lgamma(n + 1) - std::lgamma(w + 1)) / std::log(2.0) + 2;
}

// Whether remainders × layers counts of `bytes` each stay within `budget`.
bool fits(std::uint64_t states, std::size_t layers, double bytes, std::size_t budget)
{
    return double(states) * double(layers) * bytes <= double(budget);
}

} // namespace

std::optional<ExactCount> countPhrases(std::u32string_view wordLetters, const std::vector<LetterWord> &words,
                                       const PhraseOptions &options, const std::atomic<bool> *cancel,
                                       std::size_t budget)
{
    PhraseOptions wordsOnly = options;
    wordsOnly.counted = false;
    return countPhrases(wordLetters, PhraseList(wordLetters, words, wordsOnly), options.maxWords, cancel, budget);
}

std::optional<ExactCount> countPhrases(std::u32string_view wordLetters, const PhraseList &phrases, int maxWords,
                                       const std::atomic<bool> *cancel, std::size_t budget)
{
    if (phrases.problem() == PhraseList::Problem::ContainMissing)
        return ExactCount(0);
    const std::size_t contained = phrases.containedCount();
    const std::size_t free = phrases.wordCount() - contained;
    // The letters the free words spend: the word's less the contained words'.
    std::u32string left(wordLetters);
    std::sort(left.begin(), left.end());
    for (std::size_t w = free; w < phrases.wordCount(); ++w) {
        std::u32string taken = phrases.word(w).letters;
        std::sort(taken.begin(), taken.end());
        std::u32string rest;
        std::set_difference(left.begin(), left.end(), taken.begin(), taken.end(), std::back_inserter(rest));
        left = std::move(rest);
    }
    if (left.empty() && contained == 0)
        return ExactCount(0); // a word without letters has no phrases
    const bool limited = maxWords > 0;
    if (limited && std::size_t(maxWords) < contained)
        return ExactCount(0);

    std::vector<const std::u32string *> freeLetters;
    for (std::size_t w = 0; w < free; ++w)
        freeLetters.push_back(&phrases.word(w).letters);
    const Radix radix = radixOf(left, freeLetters);
    std::vector<Step> steps;
    std::size_t shortest = std::max<std::size_t>(std::size_t(radix.letters), 1);
    for (std::size_t w = 0; w < free; ++w) {
        Step step;
        const std::u32string &letters = phrases.word(w).letters;
        if (!letters.empty() && stepOf(radix, letters, step)) { // PhraseList keeps only words that fit
            steps.push_back(std::move(step));
            shortest = std::min(shortest, letters.size());
        }
    }
    // Words spent: at most the letters over the shortest word, and the maximum less the
    // contained words.
    std::size_t most = std::size_t(radix.letters) / shortest;
    if (limited)
        most = std::min(most, std::size_t(maxWords) - contained);
    const Layers layers = limited ? Layers{most + 1, 1} : Layers{1, 0};

    if (!fits(radix.states, layers.layers, sizeof(std::uint64_t), budget))
        return std::nullopt;
    std::uint64_t total64 = 0;
    switch (Knapsack<std::uint64_t>(radix, layers, cancel).run(steps, total64)) {
    case Outcome::Counted:
        return ExactCount(total64);
    case Outcome::Cancelled:
        return std::nullopt;
    case Outcome::Overflow:
        break;
    }
    // Again in exact counts: each of them, with its digits past 64 bits in the heap.
    const double bits = countBits(steps.size(), most);
    const double heap = bits > 64 ? bits / 8 + 16 : 0;
    if (!fits(radix.states, layers.layers, double(sizeof(ExactCount)) + heap, budget))
        return std::nullopt;
    ExactCount total;
    if (Knapsack<ExactCount>(radix, layers, cancel).run(steps, total) != Outcome::Counted)
        return std::nullopt;
    return total;
}

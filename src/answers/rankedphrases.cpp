#include "rankedphrases.h"

#include "phraselist.h"

#include <algorithm>
#include <limits>
#include <map>
#include <stdexcept>

namespace {

// The score of a phrase past maxWords words: above every phrase that is listed (a word
// scores a few hundred at most), and the walk's ceiling, so that it never reaches one.
constexpr int tooManyWords = 1 << 30;

// A shape that counts the free words up to `allowed`, then stays in a last state that
// costs tooManyWords.
PhraseShape wordCountShape(int allowed)
{
    PhraseShape shape;
    shape.forms = 1;
    for (int s = 0; s <= allowed + 1; ++s) {
        shape.next.push_back(std::min(s + 1, allowed + 1));
        shape.term.push_back(s <= allowed ? 0 : tooManyWords);
    }
    return shape;
}

} // namespace

struct RankedPhrases::State {
    const PhraseList &phrases;
    std::size_t freeWords = 0;
    std::vector<int> contained; // the contained words' indexes
    long long containedScore = 0;
    std::vector<int> classOf; // free word → its class (runs of words of the same letters)
    std::unique_ptr<BestPhrases> best;
    bool onlyContained = false; // the contained words use every letter: one phrase, of them
    std::optional<BestPhrase> ahead;
    std::vector<RankedPhrase> run; // a run of equal scores, in list order, handed from `handed`
    std::size_t handed = 0;

    explicit State(const PhraseList &list) : phrases(list) {}
};

RankedPhrases::RankedPhrases(const PhraseList &phrases, std::u32string_view wordLetters,
                             std::vector<long long> wordScores, Options options)
    : m_state(std::make_unique<State>(phrases))
{
    State &s = *m_state;
    if (wordScores.size() != phrases.wordCount())
        throw std::invalid_argument("one score per word of the list");
    if (phrases.problem() == PhraseList::Problem::ContainMissing || phrases.problem() == PhraseList::Problem::Cancelled)
        return;
    const std::size_t all = phrases.wordCount();
    s.freeWords = all - phrases.containedCount();
    std::map<char32_t, int> held;
    for (const char32_t letter : wordLetters)
        ++held[letter];
    for (std::size_t i = s.freeWords; i < all; ++i) {
        s.contained.push_back(int(i));
        s.containedScore += wordScores[i];
        for (const char32_t letter : phrases.word(i).letters)
            --held[letter];
    }
    const int allowed = options.maxWords > 0 ? options.maxWords - int(s.contained.size()) : -1;
    if (options.maxWords > 0 && allowed < 0)
        return;

    std::vector<char32_t> kinds;
    std::vector<int> counts;
    for (const auto &[letter, count] : held)
        if (count > 0) {
            kinds.push_back(letter);
            counts.push_back(count);
        }
    if (kinds.empty()) {
        s.onlyContained = !s.contained.empty();
        return;
    }
    std::vector<BestClass> classes;
    classes.reserve(s.freeWords);
    std::u32string previous;
    for (std::size_t i = 0; i < s.freeWords; ++i) {
        const LetterWord &word = phrases.word(i);
        BestClass cls;
        cls.need.assign(kinds.size(), 0);
        for (const char32_t letter : word.letters)
            ++cls.need[std::size_t(std::lower_bound(kinds.begin(), kinds.end(), letter) - kinds.begin())];
        cls.cost = int(wordScores[i]);
        classes.push_back(std::move(cls));
        std::u32string sorted = word.letters;
        std::sort(sorted.begin(), sorted.end());
        s.classOf.push_back(i == 0 ? 0 : s.classOf.back() + (sorted != previous));
        previous = std::move(sorted);
    }
    PhraseShape shape = allowed >= 0 ? wordCountShape(allowed) : PhraseShape{1, {0}, {0}, 0};
    shape.repeatCost = int(options.repeatCost);
    BestPhrases::Options walk;
    walk.cancel = options.cancel;
    walk.ceiling = tooManyWords;
    s.best = std::make_unique<BestPhrases>(std::move(counts), std::move(classes), std::move(shape), walk);
}

RankedPhrases::~RankedPhrases() = default;

bool RankedPhrases::listOrderBefore(const std::vector<int> &a, const std::vector<int> &b) const
{
    const std::vector<int> &classOf = m_state->classOf;
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const int ca = classOf[std::size_t(a[i])], cb = classOf[std::size_t(b[j])];
        if (ca != cb)
            return ca < cb;
        std::size_t ea = i, eb = j;
        while (ea < a.size() && classOf[std::size_t(a[ea])] == ca)
            ++ea;
        while (eb < b.size() && classOf[std::size_t(b[eb])] == cb)
            ++eb;
        if (ea - i != eb - j)
            return ea - i > eb - j; // more words of the class first
        for (; i < ea; ++i, ++j)
            if (a[i] != b[j])
                return a[i] < b[j];
    }
    return i == a.size() && j < b.size();
}

std::optional<RankedPhrase> RankedPhrases::next()
{
    State &s = *m_state;
    if (s.onlyContained) {
        s.onlyContained = false;
        return RankedPhrase{s.contained, s.containedScore};
    }
    if (s.handed < s.run.size())
        return std::move(s.run[s.handed++]);
    if (!s.best)
        return std::nullopt;
    s.run.clear();
    s.handed = 0;
    if (!s.ahead)
        s.ahead = s.best->next();
    if (!s.ahead)
        return std::nullopt;
    const long long score = s.ahead->cost;
    std::vector<std::vector<int>> tied;
    while (s.ahead && s.ahead->cost == score) {
        tied.push_back(std::move(s.ahead->classes));
        s.ahead = s.best->next();
    }
    std::sort(tied.begin(), tied.end(),
              [this](const std::vector<int> &a, const std::vector<int> &b) { return listOrderBefore(a, b); });
    for (std::vector<int> &words : tied) {
        std::vector<int> phrase = s.contained;
        phrase.insert(phrase.end(), words.begin(), words.end());
        s.run.push_back({std::move(phrase), score + s.containedScore});
    }
    return std::move(s.run[s.handed++]);
}

long long phraseScore(const PhraseList &phrases, const std::vector<long long> &wordScores,
                      const std::vector<int> &words, long long repeatCost)
{
    const std::size_t firstContained = phrases.wordCount() - phrases.containedCount();
    long long score = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::size_t word = std::size_t(words[i]);
        score += wordScores[word];
        if (word >= firstContained)
            continue;
        for (std::size_t j = 0; j < i; ++j)
            if (std::size_t(words[j]) == word) {
                score += repeatCost;
                break;
            }
    }
    return score;
}

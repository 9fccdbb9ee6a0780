/*
 * Scores a list's phrases and ranks them best first. PhraseScorer adds word scores, repeat costs
 * for free words and the shape's term. RankedPhrases turns the free words into BestPhrases classes
 * whose costs are lifted to 0 or more, and starts the shape where the contained words leave it. It
 * then pulls the walk's results one run of equal cost at a time, resorts each run into the list's
 * order, puts the contained words in front, and hands the phrases out one per next() call with the
 * removed offset added back.
 */
#include "rankedphrases.h"

#include "phraselist.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace {

// The shape as it goes on from the contained words' forms: in each factor, the state they
// reach and state 0 trade numbers, so that the walk's start (state 0) is where they leave it.
PhraseShape startedAfter(PhraseShape shape, const std::vector<int> &forms)
{
    // Each factor is fed the contained forms from state 0 to find the state they end in. If they
    // end in state 3, states 0 and 3 trade names in every next entry, their rows of next are
    // swapped, and so are their term and bare entries, so that state 0 now behaves as state 3 did.
    for (ShapeFactor &factor : shape.factors) {
        int start = 0;
        for (const int form : forms)
            start = factor.next[std::size_t(start) * std::size_t(shape.forms) + std::size_t(form)];
        // The forms end where they began, so this factor needs no renumbering.
        if (start == 0)
            continue;
        const auto renumbered = [start](int s) { return s == start ? 0 : s == 0 ? start : s; };
        for (int &s : factor.next)
            s = renumbered(s);
        // Values were renamed first; this swap then moves state start's old row into row 0.
        for (int f = 0; f < shape.forms; ++f)
            std::swap(factor.next[std::size_t(f)], factor.next[std::size_t(start) * std::size_t(shape.forms) + f]);
        std::swap(factor.term[0], factor.term[std::size_t(start)]);
        if (!factor.bare.empty())
            std::swap(factor.bare[0], factor.bare[std::size_t(start)]);
    }
    return shape;
}

// Throws unless the scoring has a score and a form for every word of the list.
void requireOnePerWord(const PhraseList &phrases, const PhraseScoring &scoring)
{
    if (scoring.wordScores.size() != phrases.wordCount() || scoring.wordForms.size() != phrases.wordCount())
        throw std::invalid_argument("one score and one form per word of the list");
}

} // namespace

PhraseScorer::PhraseScorer(const PhraseList &phrases, PhraseScoring scoring)
    : m_phrases(phrases), m_scoring(std::move(scoring)), m_summaries(m_scoring.shape)
{
    requireOnePerWord(phrases, m_scoring);
}

long long PhraseScorer::score(const std::vector<int> &words) const
{
    // Contained words are the last containedCount indexes, so only indexes below this one are free
    // and can be charged as repeats.
    const std::size_t firstContained = m_phrases.wordCount() - m_phrases.containedCount();
    long long score = 0;
    int summary = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::size_t word = std::size_t(words[i]);
        score += m_scoring.wordScores[word];
        summary = m_summaries.after(summary, m_scoring.wordForms[word]);
        // Each later occurrence of a free word pays repeatCost, so "is is is" pays it twice; the
        // search looks only at earlier places.
        if (word < firstContained
            && std::find(words.begin(), words.begin() + std::ptrdiff_t(i), words[i])
                   != words.begin() + std::ptrdiff_t(i))
            score += m_scoring.shape.repeatCost;
    }
    // The summary reached after every word's form, contained words included, selects the shape's
    // term.
    return score + m_summaries.term(summary);
}

struct RankedPhrases::State {
    const PhraseList &phrases;
    std::vector<int> contained; // the contained words' indexes
    // Adding a walk cost to this gives the true score: the contained words' scores, less the
    // per-letter lift.
    long long offset = 0;       // the score of a phrase less the walk's cost of it
    std::vector<int> classOf;   // free word → its class (runs of words of the same letters)
    std::unique_ptr<BestPhrases> best;
    std::optional<RankedPhrase> alone; // the contained words use every letter: the one phrase
    // The walk's first result past the last run, kept for the next call.
    std::optional<BestPhrase> ahead;
    std::vector<RankedPhrase> run; // a run of equal scores, in list order, handed from `handed`
    // Index of the next phrase of run to give out.
    std::size_t handed = 0;

    explicit State(const PhraseList &list) : phrases(list) {}
};

RankedPhrases::RankedPhrases(const PhraseList &phrases, std::u32string_view wordLetters, const PhraseScoring &scoring,
                             Options options)
    : m_state(std::make_unique<State>(phrases))
{
    State &s = *m_state;
    requireOnePerWord(phrases, scoring);
    // For these problems best stays null and alone unset, so next() yields nothing.
    if (phrases.problem() == PhraseList::Problem::ContainMissing || phrases.problem() == PhraseList::Problem::Cancelled)
        return;
    const std::size_t all = phrases.wordCount();
    const std::size_t freeWords = all - phrases.containedCount();
    // The letters left for the free words: the word's letters less those of each contained word.
    // Only counts above 0 are kept below.
    std::map<char32_t, int> held;
    for (const char32_t letter : wordLetters)
        ++held[letter];
    std::vector<int> containedForms;
    for (std::size_t i = freeWords; i < all; ++i) {
        s.contained.push_back(int(i));
        s.offset += scoring.wordScores[i];
        containedForms.push_back(scoring.wordForms[i]);
        for (const char32_t letter : phrases.word(i).letters)
            --held[letter];
    }
    // Free words allowed: maxWords 4 with 1 contained word leaves 3. -1 means no limit, and more
    // contained words than maxWords lists nothing.
    const int allowed = options.maxWords > 0 ? options.maxWords - int(s.contained.size()) : -1;
    if (options.maxWords > 0 && allowed < 0)
        return;
    std::vector<char32_t> kinds;
    std::vector<int> counts;
    int letters = 0;
    for (const auto &[letter, count] : held)
        if (count > 0) {
            kinds.push_back(letter);
            counts.push_back(count);
            letters += count;
        }
    // No letters are left, so the contained words alone form the only phrase, scored in full; with
    // no contained words there is none.
    if (kinds.empty()) {
        if (!s.contained.empty())
            s.alone = RankedPhrase{s.contained, PhraseScorer(phrases, scoring).score(s.contained)};
        return;
    }
    // A fixed amount per letter that lifts every word's cost to 0 or more; every phrase
    // spends all the letters, so it adds the same to each.
    long long perLetter = 0;
    // perLetter is the largest ceiling of -score/size over the free words. A 3-letter word of
    // score -7 needs (7+2)/3 = 3, giving cost -7 + 9 = 2. Positive scores never raise it above 0.
    for (std::size_t i = 0; i < freeWords; ++i) {
        const long long size = std::max<long long>(1, (long long)phrases.word(i).letters.size());
        perLetter = std::max(perLetter, (-scoring.wordScores[i] + size - 1) / size);
    }
    // Every phrase spends all the letters, so every walk cost carries perLetter × letters; taking
    // it off the offset restores the true score.
    s.offset -= perLetter * letters;
    std::vector<BestClass> classes;
    classes.reserve(freeWords);
    std::u32string previous;
    for (std::size_t i = 0; i < freeWords; ++i) {
        const LetterWord &word = phrases.word(i);
        BestClass cls;
        cls.need.assign(kinds.size(), 0);
        for (const char32_t letter : word.letters)
            ++cls.need[std::size_t(std::lower_bound(kinds.begin(), kinds.end(), letter) - kinds.begin())];
        cls.cost = int(scoring.wordScores[i] + perLetter * (long long)word.letters.size());
        cls.form = scoring.wordForms[i];
        classes.push_back(std::move(cls));
        std::u32string sorted = word.letters;
        std::sort(sorted.begin(), sorted.end());
        // A class number grows by one each time a word's sorted letters differ from the word
        // before it. For example, eat, tea, ate in a row get 0, 0, 0, and a following tan gets 1.
        s.classOf.push_back(i == 0 ? 0 : s.classOf.back() + (sorted != previous));
        previous = std::move(sorted);
    }
    BestPhrases::Options walk;
    walk.cancel = options.cancel;
    if (allowed == 0)
        return; // letters left and no word to spend them
    walk.maxWords = std::max(allowed, 0);
    PhraseShape shape = startedAfter(scoring.shape, containedForms);
    s.best = std::make_unique<BestPhrases>(std::move(counts), std::move(classes), std::move(shape), walk);
}

RankedPhrases::~RankedPhrases() = default;

// Compares class by class. If the classes differ, the lower one decides; within a shared class,
// more words of it come first, then lower word indexes. With eat=0, tea=0 and tan=1, {eat, tea}
// comes before {eat, tan} because it holds two words of class 0.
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
    // When a phrase runs out with every shared group equal, the shorter phrase comes first; two
    // equal phrases are not ordered.
    return i == a.size() && j < b.size();
}

std::optional<RankedPhrase> RankedPhrases::next()
{
    State &s = *m_state;
    // The lone contained-words phrase is given once, before anything else.
    if (s.alone) {
        std::optional<RankedPhrase> phrase = std::move(s.alone);
        s.alone.reset();
        return phrase;
    }
    if (s.handed < s.run.size())
        return std::move(s.run[s.handed++]);
    if (!s.best)
        return std::nullopt;
    s.run.clear();
    s.handed = 0;
    // On the first call ahead is empty; afterwards it already holds the start of this run.
    if (!s.ahead)
        s.ahead = s.best->next();
    if (!s.ahead)
        return std::nullopt;
    const long long cost = s.ahead->cost;
    std::vector<std::vector<int>> tied;
    // Reads the walk until the cost changes, so a whole run of ties is held at once and can be
    // resorted.
    while (s.ahead && s.ahead->cost == cost) {
        tied.push_back(std::move(s.ahead->classes));
        s.ahead = s.best->next();
    }
    std::sort(tied.begin(), tied.end(),
              [this](const std::vector<int> &a, const std::vector<int> &b) { return listOrderBefore(a, b); });
    for (std::vector<int> &words : tied) {
        std::vector<int> phrase = s.contained;
        phrase.insert(phrase.end(), words.begin(), words.end());
        // The score is the walk cost plus the offset: the contained words' scores are added back
        // and the per-letter lift is taken away.
        s.run.push_back({std::move(phrase), cost + s.offset});
    }
    return std::move(s.run[s.handed++]);
}

/*
 * Ranks arrangements of a word in its list, and counts the list, exactly for words of any length.
 * lineOf checks that an arrangement uses each kind of character exactly as often as the word does,
 * then rank sums over its places the completions of the choices tried before each place's kind.
 */
#include "linerank.h"

#include "textcoding.h"

#include <algorithm>
#include <limits>

ExactCount exactLineCount(const ArrangementList &list) { return multinomial(WordTally(list.word()).counts); }

LineRanker::LineRanker(std::u16string_view word)
    : m_tally(word), m_lines(multinomial(m_tally.counts)), m_order(m_tally), m_seen(m_tally.counts.size(), 0)
{
    m_kindAt.reserve(std::size_t(m_tally.length()));
}

template<class Count>
Count LineRanker::rank(const std::vector<int> &kindAt, const Count &lines) const
{
    // The choices tried before this place's kind each leave M r_i / R completions; their
    // sum is M (the sum of their r_i) / R, a whole number.
    ChoiceOrder &order = m_order;
    // The choice order is shared scratch, so each ranking starts it afresh.
    order.reset();
    Count completions = lines;
    Count rank = 0;
    unsigned left = unsigned(m_tally.length());
    for (const int kind : kindAt) {
        unsigned before = 0;
        for (const int other : order.kinds()) {
            if (other == kind)
                break;
            before += unsigned(order.remaining(other));
        }
        // If A comes before B in the choice order, "BAA" of "AAB" has before = 2 at place 1: rank
        // += 3 * 2 / 3 = 2, the third line, and completions become 3 * 1 / 3 = 1.
        if (before != 0)
            rank += scaledCount(completions, before, left);
        completions = scaledCount(completions, unsigned(order.remaining(kind)), left);
        order.take(kind);
        --left;
    }
    return rank;
}

std::optional<ExactCount> LineRanker::lineOf(std::u16string_view arrangement) const
{
    std::vector<int> &kindAt = m_kindAt;
    kindAt.clear();
    std::fill(m_seen.begin(), m_seen.end(), 0);
    for (std::size_t at = 0; at < arrangement.size();) {
        const std::optional<int> kind = m_tally.kindOf(nextCharacter(arrangement, at));
        // A kind used more often than the word holds it rules the arrangement out at once.
        if (!kind || ++m_seen[std::size_t(*kind)] > m_tally.counts[std::size_t(*kind)])
            return std::nullopt;
        kindAt.push_back(*kind);
    }
    // No kind is over its count, so the right length means every kind is used exactly as often as
    // the word holds it.
    if (kindAt.size() != std::size_t(m_tally.length()))
        return std::nullopt;
    if (m_lines <= std::numeric_limits<std::uint64_t>::max())
        return ExactCount(rank(kindAt, static_cast<std::uint64_t>(m_lines)));
    return rank(kindAt, m_lines);
}

std::optional<ExactCount> lineOf(const ArrangementList &list, std::u16string_view arrangement)
{
    // A ranker is built for each call; many lookups share one LineRanker instead.
    return LineRanker(list.word()).lineOf(arrangement);
}

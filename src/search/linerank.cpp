#include "linerank.h"

#include "listarithmetic.h"

ExactCount exactLineCount(const ArrangementList &list)
{
    return multinomial(WordTally(list.word()).counts);
}

std::optional<ExactCount> lineOf(const ArrangementList &list, std::u16string_view arrangement)
{
    const WordTally tally(list.word());
    if (arrangement.size() != std::size_t(tally.length()))
        return std::nullopt;
    std::vector<int> kindAt;
    kindAt.reserve(arrangement.size());
    std::vector<int> seen(tally.counts.size(), 0);
    for (const char16_t unit : arrangement) {
        const std::optional<int> kind = tally.kindOf(unit);
        if (!kind || ++seen[std::size_t(*kind)] > tally.counts[std::size_t(*kind)])
            return std::nullopt;
        kindAt.push_back(*kind);
    }

    // The choices tried before this place's kind each leave M r_i / R completions; their
    // sum is M (the sum of their r_i) / R, a whole number.
    ChoiceOrder order(tally);
    ExactCount completions = multinomial(tally.counts);
    ExactCount rank = 0;
    unsigned left = unsigned(tally.length());
    for (const int kind : kindAt) {
        unsigned before = 0;
        for (const int other : order.kinds()) {
            if (other == kind)
                break;
            before += unsigned(order.remaining(other));
        }
        if (before != 0)
            rank += completions * before / left;
        completions = completions * unsigned(order.remaining(kind)) / left;
        order.take(kind);
        --left;
    }
    return rank;
}

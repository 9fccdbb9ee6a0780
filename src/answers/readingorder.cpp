/*
 * Puts a phrase's words into reading order. readingRank looks each category up in a fixed table.
 * readingOrder sorts the word places by rank, letters and spelling, then deals determiners back in
 * before nouns and may move one noun after the last preposition.
 */
#include "readingorder.h"
#include "wordcost.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <tuple>

namespace {

// The rank the table gives n, name and abbr, which is how nouns are recognised below.
constexpr int nounRank = 6;

} // namespace

int readingRank(std::string_view category)
{
    struct Row {
        std::string_view category;
        int rank;
    };
    static constexpr Row rows[] = {{"conj", 0}, {"subj", 1}, {"aux", 2},  {"adv", 3}, {"art", 4},
                                   {"det", 4},  {"a", 5},    {"r", 5},    {"n", 6},   {"name", 6},
                                   {"abbr", 6}, {"v", 7},    {"prep", 8}, {"obj", 9}, {"letter", 10}};
    for (const Row &row : rows)
        if (row.category == category)
            return row.rank;
    // A category not in the table ranks after every listed one.
    return 11;
}

std::vector<int> readingOrder(const std::vector<const ScoredWord *> &words)
{
    std::vector<int> order(words.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<int> rank(words.size());
    for (std::size_t i = 0; i < words.size(); ++i)
        rank[i] = readingRank(words[i]->category);
    // Being stable, identical words keep their order of places in words.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return std::tie(rank[a], words[a]->letters, words[a]->spelling)
               < std::tie(rank[b], words[b]->letters, words[b]->spelling);
    });
    const auto isDeterminer = [&](int at) { return words[at]->category == "art" || words[at]->category == "det"; };
    std::vector<int> determiners, nouns;
    bool preposition = false, object = false;
    for (int at : order) {
        if (isDeterminer(at))
            determiners.push_back(at);
        if (rank[at] == nounRank)
            nouns.push_back(at);
        preposition |= words[at]->category == "prep";
        object |= words[at]->category == "obj";
    }
    int moved = -1;
    // Applies only with a preposition, at least two nouns and no obj word; the last noun in sorted
    // order is moved.
    if (preposition && nouns.size() >= 2 && !object) {
        moved = nouns.back();
        nouns.pop_back();
    }
    std::vector<int> out;
    // Determiners are taken out and dealt, in sorted order, before the first nouns in order. Two
    // determiners and three nouns put one before each of the first two nouns. Otherwise the sorted
    // order stays, apart from the moved noun.
    if (determiners.size() >= 2 && nouns.size() >= determiners.size()) {
        std::size_t pending = 0;
        for (int at : order) {
            if (isDeterminer(at) || at == moved)
                continue;
            if (pending < determiners.size() && std::find(nouns.begin(), nouns.end(), at) != nouns.end())
                out.push_back(determiners[pending++]);
            out.push_back(at);
        }
    } else {
        std::copy_if(order.begin(), order.end(), std::back_inserter(out), [&](int at) { return at != moved; });
    }
    if (moved >= 0) {
        // A preposition is never a determiner or the moved word, so out holds one, and moved lands
        // right after the last of them.
        std::size_t last = 0;
        for (std::size_t i = 0; i < out.size(); ++i)
            if (words[out[i]]->category == "prep")
                last = i;
        out.insert(out.begin() + std::ptrdiff_t(last) + 1, moved);
    }
    return out;
}

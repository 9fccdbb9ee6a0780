/*
 * Builds the per-word tallies that exact line arithmetic needs, and turns a line number of any
 * size into a setting. WordTally counts each kind's occurrences and maps characters to kinds.
 * multinomial turns those counts into a number of completions. ChoiceOrder tracks, place by place,
 * which kinds remain and in what order they are tried. unrankAnyLine hands lines below 2^64 to
 * ArrangementList::unrank; for larger lines it walks the places itself, subtracting the
 * completions of each kind it skips from the rank.
 */
#include "listarithmetic.h"

#include <algorithm>
#include <limits>

// kindOfLatin1 starts as 256 entries of -1, so a character below U+0100 that the word lacks reads
// as absent.
WordTally::WordTally(std::u16string_view word) : kinds(word), kindOfLatin1(0x100, -1)
{
    counts.reserve(kinds.positions.size());
    for (std::size_t kind = 0; kind < kinds.positions.size(); ++kind) {
        counts.push_back(int(kinds.positions[kind].size()));
        // Positions count from 1 and characters from 0, hence the minus one; a kind's front
        // position names the character it stands for.
        const char32_t character = kinds.characters[std::size_t(kinds.positions[kind].front()) - 1];
        kindOfCharacter.emplace(character, int(kind));
        if (character < 0x100)
            kindOfLatin1[character] = int(kind);
    }
}

// Characters below U+0100 are looked up in the flat table, and all others in the hash map.
std::optional<int> WordTally::kindOf(char32_t character) const
{
    if (character < 0x100) {
        const int kind = kindOfLatin1[character];
        return kind < 0 ? std::nullopt : std::optional<int>(kind);
    }
    const auto found = kindOfCharacter.find(character);
    if (found == kindOfCharacter.end())
        return std::nullopt;
    return found->second;
}

ExactCount multinomial(const std::vector<int> &counts)
{
    // Each factor added keeps the running value a multinomial, so each division is exact.
    ExactCount result = 1;
    unsigned total = 0;
    for (const int count : counts) {
        // For counts {2, 1} the running value goes 1, then 1·2/2 = 1, then 1·3/1 = 3, which is
        // 3!/(2!·1!).
        for (int j = 1; j <= count; ++j) {
            ++total;
            result *= total;
            result /= unsigned(j);
        }
    }
    return result;
}

ChoiceOrder::ChoiceOrder(const WordTally &tally) : m_tally(tally) { reset(); }

void ChoiceOrder::reset()
{
    // Kinds are numbered by their first occurrence, which is their smallest position.
    m_remaining = m_tally.counts;
    m_used.assign(m_tally.counts.size(), 0);
    // Kinds start in index order, which, given that numbering, is already the order of their
    // smallest unused positions.
    m_order.resize(m_tally.counts.size());
    for (std::size_t kind = 0; kind < m_order.size(); ++kind)
        m_order[kind] = int(kind);
}

std::int32_t ChoiceOrder::smallestUnused(int kind) const
{
    // m_used counts the entries already taken from the front of the kind's positions, so this is
    // the next one; it is only meaningful while the kind has some left.
    return m_tally.kinds.positions[std::size_t(kind)][std::size_t(m_used[std::size_t(kind)])];
}

std::int32_t ChoiceOrder::take(int kind)
{
    const std::int32_t position = smallestUnused(kind);
    // The kind is removed and, if characters remain, put back before the first kind whose smallest
    // unused position is larger, so the order stays sorted. For "ABA" the order [A, B] becomes [B,
    // A] after take(A), since B's 2 is below A's next position, 3.
    m_order.erase(std::find(m_order.begin(), m_order.end(), kind));
    ++m_used[std::size_t(kind)];
    if (--m_remaining[std::size_t(kind)] > 0) {
        const std::int32_t next = smallestUnused(kind);
        const auto at =
            std::find_if(m_order.begin(), m_order.end(), [&](int other) { return smallestUnused(other) > next; });
        m_order.insert(at, kind);
    }
    return position;
}

std::vector<int> kindsOfSetting(const WordTally &tally, const std::int32_t *positions)
{
    // Index 0 is left at 0, so the kinds sit at places 1..n like positions.
    std::vector<int> kinds(std::size_t(tally.length()) + 1, 0);
    for (int place = 1; place <= tally.length(); ++place)
        kinds[std::size_t(place)] = tally.kinds.kindOf[std::size_t(positions[place])];
    return kinds;
}

void unrankAnyLine(const ArrangementList &list, const WordTally &tally, const ExactCount &line, std::int32_t *positions)
{
    if (line <= std::numeric_limits<std::uint64_t>::max()) {
        list.unrank(static_cast<std::uint64_t>(line), positions);
        return;
    }
    ChoiceOrder order(tally);
    // The completions of the empty prefix are all lines of the word.
    ExactCount completions = multinomial(tally.counts);
    ExactCount rank = line;
    for (int place = 1, left = tally.length(); place <= tally.length(); ++place, --left) {
        const std::vector<int> &kinds = order.kinds();
        int chosen = kinds.back();
        for (const int kind : kinds) {
            // This is the number of lines that put `kind` at this place: M·c/r. For "ABA" at place
            // 1: A gives 3·2/3 = 2 and B gives 3·1/3 = 1. Rank 2 is not below 2, so it drops to 0
            // and B is chosen, leaving 1 completion.
            const ExactCount after = completions * unsigned(order.remaining(kind)) / unsigned(left);
            // The last kind is taken without a test, so every place gets a kind.
            if (rank < after || kind == kinds.back()) {
                chosen = kind;
                completions = after;
                break;
            }
            rank -= after;
        }
        positions[place] = order.take(chosen);
    }
}

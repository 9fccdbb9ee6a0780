/*
 * Matches a pattern against a word's list of arrangements by arithmetic alone. The constructor
 * turns the pattern into a template: the kind fixed at each place, or -1 for a free place, and the
 * characters of each kind left for the free places. The two walks, countBeforeWith and
 * lineOfMatchWith, then follow the list's choice order place by place, weighing each kind's block
 * of lines by its matching completions. The public searches are built from these two: the matches
 * before a line give the index of the next match, and lineOfMatch turns an index back into a line.
 */
#include "linepattern.h"

#include "patternsyntax.h"
#include "textcoding.h"

#include <limits>
#include <type_traits>

namespace {

// Used only after fitsIn64Bits() has held, so the cast to 64 bits keeps the value exactly.
template<class Count>
Count narrowed(const ExactCount &value)
{
    if constexpr (std::is_same_v<Count, ExactCount>)
        return value;
    else
        return static_cast<Count>(value);
}

} // namespace

LinePattern::LinePattern(std::u16string_view word, std::u16string_view typed)
    : m_tally(word), m_lines(multinomial(m_tally.counts))
{
    const int n = m_tally.length();
    const std::vector<PatternToken> pattern = patternTokens(charactersOf(typed));
    // Left at pattern.size() when there is no star, so every token's place below is simply at + 1.
    std::size_t star = pattern.size();
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        if (pattern[at].kind != PatternToken::Star)
            continue;
        if (m_hasStar) {
            m_problem = Problem::TwoStars;
            return;
        }
        m_hasStar = true;
        star = at;
    }
    m_patternCharacters = int(pattern.size()) - (m_hasStar ? 1 : 0);
    // With a star, the pattern may fix fewer places than the word has and the star takes the rest;
    // without one, it must fix exactly n.
    if (m_hasStar ? m_patternCharacters > n : m_patternCharacters != n) {
        m_problem = Problem::WrongLength;
        return;
    }

    // The template: the characters before the star, free places for it, the characters
    // after it.
    m_fixedKind.assign(std::size_t(n) + 1, -1);
    // By kind: how many literals claim it, checked against the word's count of that kind.
    std::vector<int> fixedOf(m_tally.counts.size(), 0);
    const std::size_t starPlaces = std::size_t(n - m_patternCharacters);
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        if (pattern[at].kind != PatternToken::Literal)
            continue;
        const std::optional<int> kind = m_tally.kindOf(pattern[at].code);
        if (!kind) {
            m_problem = Problem::MissingCharacter;
            appendCode(m_offending, pattern[at].code);
            return;
        }
        if (++fixedOf[std::size_t(*kind)] > m_tally.counts[std::size_t(*kind)]) {
            m_problem = Problem::TooManyOf;
            appendCode(m_offending, pattern[at].code);
            m_wordHolds = m_tally.counts[std::size_t(*kind)];
            return;
        }
        // Tokens after the star sit at index at, but the star stands for starPlaces places rather
        // than one: for n = 6 and "*N", N at index 1 goes to place 1 + 5 = 6.
        const std::size_t place = at < star ? at + 1 : at + starPlaces;
        m_fixedKind[place] = *kind;
    }
    m_freeUnits.resize(m_tally.counts.size());
    for (std::size_t kind = 0; kind < m_freeUnits.size(); ++kind) {
        m_freeUnits[kind] = m_tally.counts[kind] - fixedOf[kind];
        m_freePlaces += m_freeUnits[kind];
    }
    // Every filling of the free places with the free units is one matching line, so the matches
    // number (free places)! / prod (free units)!. After an early return it stays 0.
    m_matches = multinomial(m_freeUnits);
}

bool LinePattern::fitsIn64Bits() const { return m_lines <= std::numeric_limits<std::uint64_t>::max(); }

template<class Count>
Count LinePattern::countBeforeWith(Count line, bool &lineMatches) const
{
    // Unrank the line place by place; every choice tried before the line's own covers
    // whole blocks of lines before it, whose matches are counted: none once the line's
    // head has left the template.
    ChoiceOrder order(m_tally);
    std::vector<int> freeUnits = m_freeUnits;
    Count completions = narrowed<Count>(m_lines);
    Count freeCompletions = narrowed<Count>(m_matches);
    unsigned freePlaces = unsigned(m_freePlaces);
    Count rank = line;
    Count before = 0;
    bool inTemplate = true;
    for (int place = 1, left = m_tally.length(); place <= m_tally.length(); ++place, --left) {
        const int fixed = m_fixedKind[std::size_t(place)];
        const std::vector<int> &kinds = order.kinds();
        // The last kind is taken even when rank has not fallen below its block.
        int chosen = kinds.back();
        for (const int kind : kinds) {
            const Count lines = scaledCount(completions, unsigned(order.remaining(kind)), unsigned(left));
            if (rank < lines || kind == kinds.back()) {
                chosen = kind;
                completions = lines;
                break;
            }
            rank -= lines;
            if (!inTemplate)
                continue;
            // A skipped block matches only while the head so far is in the template. At a fixed
            // place, only the fixed kind's block has matches, Mfree of them. At a free place, kind
            // i's block has Mfree a_i / F. For LISTEN and "S?*", each of the five other kinds at
            // place 1 skips 120 lines and adds no matches, and S's block holds all 120.
            if (fixed >= 0 && kind == fixed)
                before += freeCompletions;
            else if (fixed < 0 && freeUnits[std::size_t(kind)] > 0)
                before += scaledCount(freeCompletions, unsigned(freeUnits[std::size_t(kind)]), freePlaces);
        }
        // A fixed place uses no free units, so freeCompletions stays as it is there.
        if (inTemplate && fixed >= 0) {
            inTemplate = chosen == fixed;
        } else if (inTemplate) {
            int &units = freeUnits[std::size_t(chosen)];
            inTemplate = units > 0;
            if (inTemplate) {
                freeCompletions = scaledCount(freeCompletions, unsigned(units), freePlaces);
                --units;
                --freePlaces;
            }
        }
        order.take(chosen);
    }
    // Still in the template after every place: the line itself matches, and it is not counted in
    // `before`.
    lineMatches = inTemplate;
    return before;
}

template<class Count>
Count LinePattern::lineOfMatchWith(Count index) const
{
    ChoiceOrder order(m_tally);
    std::vector<int> freeUnits = m_freeUnits;
    Count completions = narrowed<Count>(m_lines);
    Count freeCompletions = narrowed<Count>(m_matches);
    unsigned freePlaces = unsigned(m_freePlaces);
    Count line = 0;
    for (int place = 1, left = m_tally.length(); place <= m_tally.length(); ++place, --left) {
        const int fixed = m_fixedKind[std::size_t(place)];
        int chosen = -1;
        for (const int kind : order.kinds()) {
            const Count lines = scaledCount(completions, unsigned(order.remaining(kind)), unsigned(left));
            // Only kinds that keep the template are weighed against index; every kind not chosen
            // adds its whole block of lines to line. The caller keeps index below count(), so some
            // kind is always chosen.
            if (fixed >= 0 ? kind == fixed : freeUnits[std::size_t(kind)] > 0) {
                const Count matches =
                    fixed >= 0 ? freeCompletions
                               : scaledCount(freeCompletions, unsigned(freeUnits[std::size_t(kind)]), freePlaces);
                if (index < matches) {
                    chosen = kind;
                    completions = lines;
                    freeCompletions = matches;
                    break;
                }
                index -= matches;
            }
            line += lines;
        }
        if (fixed < 0) {
            --freeUnits[std::size_t(chosen)];
            --freePlaces;
        }
        order.take(chosen);
    }
    return line;
}

ExactCount LinePattern::countBeforeOrAt(const ExactCount &line, bool &lineMatches) const
{
    lineMatches = false;
    if (m_problem != Problem::None)
        return 0;
    // Past the end: every match lies before the line, and no line is there to match.
    if (line >= m_lines)
        return m_matches;
    if (fitsIn64Bits())
        return countBeforeWith<std::uint64_t>(static_cast<std::uint64_t>(line), lineMatches);
    return countBeforeWith<ExactCount>(line, lineMatches);
}

ExactCount LinePattern::countBefore(const ExactCount &line) const
{
    bool lineMatches;
    return countBeforeOrAt(line, lineMatches);
}

ExactCount LinePattern::lineOfMatch(const ExactCount &index) const
{
    if (fitsIn64Bits())
        return lineOfMatchWith<std::uint64_t>(static_cast<std::uint64_t>(index));
    return lineOfMatchWith<ExactCount>(index);
}

std::optional<ExactCount> LinePattern::firstAtOrAfter(const ExactCount &line, const ExactCount &limit) const
{
    if (line >= limit)
        return std::nullopt;
    // The matches before `line` number `index`, so match `index` is the first at or after it.
    const ExactCount index = countBefore(line);
    if (index >= m_matches)
        return std::nullopt;
    ExactCount found = lineOfMatch(index);
    if (found >= limit)
        return std::nullopt;
    return found;
}

std::optional<std::uint64_t> LinePattern::firstAtOrAfter(std::uint64_t line, std::uint64_t limit) const
{
    const std::optional<ExactCount> found = firstAtOrAfter(ExactCount(line), ExactCount(limit));
    if (!found)
        return std::nullopt;
    return static_cast<std::uint64_t>(*found);
}

std::optional<std::uint64_t> LinePattern::lastAtOrBefore(std::uint64_t line) const
{
    bool lineMatches;
    // For a line at or past the end this gives count() and no match at the line itself, so the
    // last match of the whole list is returned.
    const ExactCount before = countBeforeOrAt(line, lineMatches);
    if (lineMatches)
        return line;
    if (before == 0)
        return std::nullopt;
    // With `before` matches before the line, the last of them has index before - 1.
    return static_cast<std::uint64_t>(lineOfMatch(before - 1));
}

bool LinePattern::matchesSetting(const std::int32_t *positions) const
{
    if (m_problem != Problem::None)
        return false;
    // Only fixed places are checked: once they hold their kinds, the free places hold exactly the
    // free units, since the setting uses each of the word's positions.
    for (int place = 1; place <= m_tally.length(); ++place) {
        const int fixed = m_fixedKind[std::size_t(place)];
        if (fixed >= 0 && m_tally.kinds.kindOf[std::size_t(positions[place])] != fixed)
            return false;
    }
    return true;
}

/*
 * Reads a word list an entry at a time and keeps the entries whose letters fit a word's letters
 * plus a number of blanks. WordKinds numbers the word's distinct letters and counts how many of
 * each the word holds. State::entry takes each entry letter against those counts and stops at the
 * first that passes the blanks. It then gives back every letter it took, so the counts are clear
 * for the next entry. Fitting entries are merged by their letter sequence through a map to their
 * index in the reading. readLetterWords drives a LetterWordReader over one stream.
 */
#include "letterwords.h"

#include "letters.h"
#include "listentries.h"
#include "spellingcase.h"
#include "textcoding.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

namespace {

// The word's letters by kind: the ASCII ones in a table, the others in a sorted list.
class WordKinds {
public:
    // Kinds are numbered in order of first appearance; e.g. TEA gives T=0, E=1, A=2 with holds
    // {1,1,1}, and TEE gives T=0, E=1 with holds {1,2}.
    explicit WordKinds(std::u32string_view letters)
    {
        m_ascii.fill(-1);
        for (const char32_t letter : letters) {
            const int kind = kindOf(letter);
            if (kind >= 0) {
                ++m_holds[std::size_t(kind)];
                continue;
            }
            const int added = int(m_holds.size());
            m_holds.push_back(1);
            // The ASCII table stores kinds in a signed char, so a kind numbered 127 or above stays
            // -1 there and goes into the sorted list instead.
            if (letter < 0x80)
                m_ascii[letter] = static_cast<signed char>(added < 127 ? added : -1);
            if (letter >= 0x80 || added >= 127)
                m_others.insert(std::upper_bound(m_others.begin(), m_others.end(), std::make_pair(letter, added)),
                                std::make_pair(letter, added));
        }
        // One used count per kind, all zero between entries; take raises them and giveBack lowers
        // them.
        m_used.assign(m_holds.size(), 0);
    }

    int kindOf(char32_t letter) const
    {
        if (letter < 0x80 && m_ascii[letter] >= 0)
            return m_ascii[letter];
        // Searching with kind -1 lands on the first pair for this letter, since every stored kind
        // is at least 0.
        const auto found = std::lower_bound(m_others.begin(), m_others.end(), std::make_pair(letter, -1));
        return found != m_others.end() && found->first == letter ? found->second : -1;
    }
    // m_ascii is indexed by byte, so the letter must be below 128; a -1 entry falls back to kindOf
    // for kinds kept in the sorted list.
    int asciiKind(unsigned char letter) const { return m_ascii[letter] >= 0 ? m_ascii[letter] : kindOf(letter); }

    // Takes one letter of `kind` (-1: one the word lacks); false when that passes the blanks.
    bool take(int kind, int &excess, int blanks)
    {
        // The used count rises even past the holding, so giveBack stays balanced. Each letter
        // beyond spends a blank; e.g. with blanks 1, entry TEE on word TEA: the second E makes
        // used 2 > holds 1, excess 1 ≤ 1, so it still fits.
        if (kind < 0 || ++m_used[std::size_t(kind)] > m_holds[std::size_t(kind)])
            return ++excess <= blanks;
        return true;
    }
    void giveBack(int kind)
    {
        if (kind >= 0)
            --m_used[std::size_t(kind)];
    }

private:
    std::array<signed char, 128> m_ascii;
    std::vector<std::pair<char32_t, int>> m_others;
    std::vector<int> m_holds;
    std::vector<int> m_used;
};

} // namespace

class LetterWordReader::State {
public:
    State(std::u32string_view wordLetters, const LetterWordOptions &options) : m_kinds(wordLetters), m_options(options)
    {
    }

    void entry(std::string_view line)
    {
        // Every entry is counted, including those left out below.
        ++m_reading.entries;
        const bool ascii =
            std::all_of(line.begin(), line.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
        m_letters.clear();
        m_taken.clear();
        int excess = 0;
        bool fits = true;
        // Upper-cases a–z by hand and skips every other byte outside A–Z, giving what lettersOf
        // gives for ASCII text without its cost.
        if (ascii) {
            for (const char byte : line) {
                char32_t c = static_cast<unsigned char>(byte);
                if (c >= U'a' && c <= U'z')
                    c -= U'a' - U'A';
                else if (c < U'A' || c > U'Z')
                    continue;
                const int kind = m_kinds.asciiKind(static_cast<unsigned char>(c));
                // The kind is recorded before take, so the letter that fails is given back as
                // well.
                m_taken.push_back(kind);
                m_letters.push_back(c);
                if (!m_kinds.take(kind, excess, m_options.blanks)) {
                    fits = false;
                    break;
                }
            }
        } else {
            if (!isUtf8(line)) {
                ++m_reading.notUtf8;
                return;
            }
            m_letters = lettersOf(line, m_options.foldAccents);
            for (const char32_t letter : m_letters) {
                const int kind = m_kinds.kindOf(letter);
                m_taken.push_back(kind);
                if (!m_kinds.take(kind, excess, m_options.blanks)) {
                    fits = false;
                    break;
                }
            }
        }
        // Giving back every recorded kind, the failing one included, returns every used count to
        // zero for the next entry.
        for (const int kind : m_taken)
            m_kinds.giveBack(kind);
        // An entry with no letters, such as one of only digits or punctuation, is never kept.
        if (!fits || m_letters.empty())
            return;
        // The key is the letter sequence, not its multiset, so "eat" and "tea" stay two words
        // while "Tea" and "tea" share one. A later spelling replaces the kept one only when the
        // kept one is not in usual form and the later one is.
        const auto [place, added] = m_seen.try_emplace(m_letters, m_reading.words.size());
        if (added)
            m_reading.words.push_back({std::string(line), m_letters});
        else if (std::string &kept = m_reading.words[place->second].spelling; !isUsualForm(kept) && isUsualForm(line))
            kept = line;
    }

    LetterWordReading m_reading;

private:
    WordKinds m_kinds;
    LetterWordOptions m_options;
    std::unordered_map<std::u32string, std::size_t> m_seen;
    std::u32string m_letters;
    std::vector<int> m_taken;
};

LetterWordReader::LetterWordReader(std::u32string_view wordLetters, const LetterWordOptions &options)
    : m_state(std::make_unique<State>(wordLetters, options))
{
}

LetterWordReader::~LetterWordReader() = default;

void LetterWordReader::take(std::string_view entry, bool overlong)
{
    // An entry the caller marks overlong, or one longer than longestEntry, is counted without
    // being read.
    if (overlong || entry.size() > longestEntry)
        ++m_state->m_reading.entries;
    else
        m_state->entry(entry);
}

LetterWordReading &LetterWordReader::reading() { return m_state->m_reading; }

LetterWordReading readLetterWords(std::u32string_view wordLetters, const LetterWordOptions &options, std::istream &list,
                                  const std::atomic<bool> *cancel)
{
    LetterWordReader reader(wordLetters, options);
    const ListEntries read =
        forEachEntry(list, LetterWordReader::longestEntry, cancel,
                     [&reader](std::string_view entry, bool overlong) { reader.take(entry, overlong); });
    reader.reading().cancelled = read.cancelled;
    // The reading is moved out of the reader, which is destroyed on return.
    return std::move(reader.reading());
}

// Sorts both sides and walks them together like a merge: each letter consumes the next equal
// letter of the word, or else counts as excess. E.g. EEL in LEA: sorted EEL against AEL; the first
// E matches, the second meets L and adds excess 1, and L matches, so it fits with one blank.
bool lettersFit(std::u32string_view letters, std::u32string_view wordLetters, int blanks)
{
    std::u32string left(wordLetters);
    std::sort(left.begin(), left.end());
    int excess = 0;
    std::u32string sorted(letters);
    std::sort(sorted.begin(), sorted.end());
    std::size_t at = 0;
    for (const char32_t letter : sorted) {
        while (at < left.size() && left[at] < letter)
            ++at;
        if (at < left.size() && left[at] == letter)
            ++at;
        else
            ++excess;
    }
    return excess <= blanks;
}

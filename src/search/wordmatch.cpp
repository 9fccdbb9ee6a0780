#include "wordmatch.h"

#include "linerank.h"
#include "listentries.h"
#include "normalform.h"
#include "textcoding.h"
#include "uppercase.h"

#include <algorithm>

namespace {

// Whether `entry` holds the units the word holds, as often: `owed` holds the word's count
// by unit and is left as it was found. O(entry). Holding the same characters implies it.
bool sameUnits(std::u16string_view entry, std::vector<int> &owed)
{
    std::size_t taken = 0;
    bool same = true;
    for (; taken < entry.size(); ++taken) {
        if (--owed[entry[taken]] < 0) {
            same = false;
            ++taken;
            break;
        }
    }
    for (std::size_t at = 0; at < taken; ++at)
        ++owed[entry[at]];
    return same;
}

} // namespace

class WordLineMatcher::State {
public:
    explicit State(std::u16string_view word) : m_word(word), m_owed(0x10000, 0), m_ranker(word)
    {
        for (const char16_t unit : word)
            ++m_owed[unit];
        const std::u32string characters = charactersOf(word);
        m_form = composedForm(characters) == characters     ? Form::Composed
                 : decomposedForm(characters) == characters ? Form::Decomposed
                                                            : Form::AsIs;
    }

    void take(std::string_view entry)
    {
        const bool ascii =
            std::all_of(entry.begin(), entry.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
        if (ascii) {
            // One unit a byte, and upper-casing keeps the length.
            if (entry.size() != m_word.size())
                return;
            m_upper.assign(entry.begin(), entry.end());
            for (char16_t &unit : m_upper)
                if (unit >= u'a' && unit <= u'z')
                    unit = char16_t(unit - u'a' + u'A');
        } else {
            if (!isUtf8(entry)) {
                ++m_notUtf8;
                return;
            }
            // In the word's own normal form, before and after upper-casing.
            m_upper = upperCased(inWordsForm(utf16FromUtf8(entry)));
            if (std::any_of(m_upper.begin(), m_upper.end(), [](char16_t unit) { return unit >= 0x300; }))
                m_upper = inWordsForm(m_upper);
        }
        if (m_upper.size() != m_word.size() || !sameUnits(m_upper, m_owed))
            return;
        // The same units may still pair otherwise, where the word holds a lone surrogate.
        if (const std::optional<ExactCount> line = m_ranker.lineOf(m_upper))
            m_found.push_back({std::string(entry), *line});
    }

    std::vector<WordLine> words() const
    {
        std::vector<WordLine> found = m_found;
        std::stable_sort(found.begin(), found.end(),
                         [](const WordLine &a, const WordLine &b) { return a.line < b.line; });
        found.erase(std::unique(found.begin(), found.end(),
                                [](const WordLine &a, const WordLine &b) { return a.line == b.line; }),
                    found.end());
        return found;
    }

    std::uint64_t notUtf8() const { return m_notUtf8; }

    std::size_t longestEntry() const
    {
        // A unit is at most 3 bytes of UTF-8, and an entry's spelling may take more bytes
        // than the units it comes to (a decomposed letter, a Hangul syllable in jamo): the
        // bound is generous.
        return std::max<std::size_t>(64 * 1024, m_word.size() * 16);
    }

private:
    // The forms a word may be in: an entry spelled in another is brought to it, so that
    // a list saved decomposed finds a word typed composed, and the other way round.
    enum class Form { Composed, Decomposed, AsIs };

    std::u16string inWordsForm(const std::u16string &text) const
    {
        if (m_form == Form::AsIs
            || (m_form == Form::Composed
                && std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x300; })))
            return text;
        const std::u32string characters = charactersOf(text);
        std::u16string out;
        for (const char32_t code : m_form == Form::Composed ? composedForm(characters) : decomposedForm(characters))
            appendCode(out, code);
        return out;
    }

    std::u16string m_word;
    Form m_form = Form::AsIs;
    std::vector<int> m_owed;
    LineRanker m_ranker;
    std::vector<WordLine> m_found;
    std::u16string m_upper;
    std::uint64_t m_notUtf8 = 0;
};

WordLineMatcher::WordLineMatcher(std::u16string_view word) : m_state(std::make_unique<State>(word)) {}
WordLineMatcher::~WordLineMatcher() = default;
void WordLineMatcher::take(std::string_view entry) { m_state->take(entry); }
std::vector<WordLine> WordLineMatcher::words() const { return m_state->words(); }
std::size_t WordLineMatcher::longestEntry() const { return m_state->longestEntry(); }
std::uint64_t WordLineMatcher::notUtf8() const { return m_state->notUtf8(); }

std::vector<WordLine> wordsOfList(std::u16string_view word, std::istream &wordList, std::uint64_t *notUtf8)
{
    WordLineMatcher matcher(word);
    forEachEntry(wordList, matcher.longestEntry(), nullptr, [&matcher](std::string_view entry, bool overlong) {
        if (!overlong)
            matcher.take(entry);
    });
    if (notUtf8)
        *notUtf8 = matcher.notUtf8();
    return matcher.words();
}

/*
 * Builds the data the phrase score reads and prices each word of a phrase list. ScoreData::load
 * pairs WordNet's index, built once per folder and shared through a cache under a mutex, with
 * scowl ranks kept only for spellings whose letters fit the given letters, as LettersFit decides.
 * scorePhraseWords gathers the list's spellings and judges whether they are English. Only for an
 * English list does it build a Relatedness to the input. It then reads each spelling with its
 * word's letter count.
 */
#include "phrasescore.h"

#include "englishlist.h"
#include "letters.h"
#include "letterwords.h"
#include "phraselist.h"
#include "relatedness.h"
#include "wordnetsynsets.h"

#include <array>
#include <map>
#include <mutex>
#include <optional>

namespace {

// WordNet's index of a folder, read the first time it is asked for.
std::shared_ptr<const WordNetIndex> wordNetIndexOf(const std::string &directory)
{
    static std::mutex loading;
    static std::map<std::string, std::shared_ptr<const WordNetIndex>> loaded;
    // The lock is held while an index loads, so a first call for any folder makes every other call
    // wait.
    const std::lock_guard<std::mutex> lock(loading);
    std::shared_ptr<const WordNetIndex> &index = loaded[directory];
    // A folder not yet asked for gets a null entry from operator[], so the index is built once and
    // later calls share it.
    if (!index)
        index = std::make_shared<const WordNetIndex>(directory);
    return index;
}

// Whether a spelling's letters fit the word's: plain ASCII letters are counted in place, the
// rest through lettersOf.
class LettersFit {
public:
    LettersFit(std::u32string_view letters, bool foldAccents) : m_letters(letters), m_fold(foldAccents)
    {
        m_ascii.fill(0);
        for (const char32_t letter : letters)
            if (letter >= U'A' && letter <= U'Z')
                ++m_ascii[letter - U'A'];
    }
    bool operator()(std::string_view spelling) const
    {
        std::array<int, 26> used{};
        bool plain = true;
        // ASCII letters are counted case-blind against the word's counts; other ASCII characters
        // are skipped.
        for (const char c : spelling) {
            const unsigned char u = static_cast<unsigned char>(c);
            // On a non-ASCII byte the ASCII counts so far are dropped and the whole spelling is
            // checked by lettersFit instead.
            if (u >= 0x80) {
                plain = false;
                break;
            }
            const int at = u >= 'a' && u <= 'z' ? u - 'a' : u >= 'A' && u <= 'Z' ? u - 'A' : -1;
            if (at >= 0 && ++used[std::size_t(at)] > m_ascii[std::size_t(at)])
                return false;
        }
        return plain || lettersFit(lettersOf(spelling, m_fold), m_letters, 0);
    }

private:
    std::u32string m_letters;
    bool m_fold;
    std::array<int, 26> m_ascii;
};

} // namespace

std::shared_ptr<const ScoreData> ScoreData::load(std::u32string_view letters, bool foldAccents,
                                                 const ScoreSources &sources)
{
    auto data = std::make_shared<ScoreData>();
    data->wordnet = wordNetIndexOf(sources.wordnetDir);
    data->scowl = ScowlRanks(sources.scowlDir, LettersFit(letters, foldAccents));
    data->wordnetDir = sources.wordnetDir;
    return data;
}

std::vector<ScoredWord> scorePhraseWords(const ScoreData &data, const PhraseList &phrases, std::string_view input)
{
    std::vector<std::string> spellings;
    spellings.reserve(phrases.wordCount());
    for (std::size_t i = 0; i < phrases.wordCount(); ++i)
        spellings.push_back(phrases.word(i).spelling);
    const bool english = isEnglishList(data.scowl, spellings);
    WordNetSynsets synsets(data.wordnetDir);
    std::optional<Relatedness> related;
    WordReading reading{data.scowl, *data.wordnet, english, {}};
    if (english) {
        related.emplace(*data.wordnet, synsets, input);
        // Set only for English lists; the lambda holds `related` by reference, which lives only
        // until this function returns.
        reading.relationOf = [&related](std::string_view spelling) { return related->tier(spelling); };
    }
    std::vector<ScoredWord> words;
    words.reserve(spellings.size());
    for (std::size_t i = 0; i < spellings.size(); ++i)
        words.push_back(readSpelling(reading, int(phrases.word(i).letters.size()), spellings[i]));
    return words;
}

#include "phrasescore.h"

#include "englishlist.h"
#include "phraselist.h"
#include "relatedness.h"
#include "wordnetsynsets.h"

#include <mutex>
#include <optional>

ScoreData::ScoreData(const std::string &scowlDir, const std::string &wordnetDir)
    : scowl(scowlDir), wordnet(wordnetDir), wordnetDir(wordnetDir)
{
}

std::shared_ptr<const ScoreData> ScoreData::standard()
{
    static std::mutex loading;
    static std::shared_ptr<const ScoreData> loaded;
    const std::lock_guard<std::mutex> lock(loading);
    if (!loaded)
        loaded = std::make_shared<const ScoreData>("/usr/share/dict/scowl", "/usr/share/wordnet");
    return loaded;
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
    WordReading reading{data.scowl, data.wordnet, english, {}};
    if (english) {
        related.emplace(data.wordnet, synsets, input);
        reading.relationOf = [&related](std::string_view spelling) { return related->tier(spelling); };
    }
    std::vector<ScoredWord> words;
    words.reserve(spellings.size());
    for (std::size_t i = 0; i < spellings.size(); ++i)
        words.push_back(readSpelling(reading, int(phrases.word(i).letters.size()), spellings[i]));
    return words;
}

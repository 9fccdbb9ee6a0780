#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// WordNet's lemmas by part of speech (Debian's /usr/share/wordnet): each lemma's number of
// senses, the byte offsets of its synsets in data.<pos>, how often its senses are tagged in
// the sense-tagged corpus, and morphy's base forms of a word.
//
//     WordNetIndex wordnet("/usr/share/wordnet");
//     wordnet.baseForms("rooms", WordNetIndex::noun);   // {"room"}
//     wordnet.info("rooms")[noun]                        // {senses, tags} of "room"
//
// A word (lower case) is a form of itself when WordNet lists it ("bed" is no form of "be"),
// else of its exceptions (noun.exc: "mice" → "mouse") and of what morphy's detachment rules
// leave ("boxes" → "box"), each kept when WordNet lists it.
//
// Without the folder (or some of its files) WordNet knows no word, or fewer: every word then
// has no senses and no tags, reads as a noun, and is related to nothing.
// Pieces: per part of speech, one hash table lemma → senses, offsets, tags; one of
// exceptions; a bit table of the lemmas' hashes that answers most misses. Cost: reads the four index files, the four
// exception lists and cntlist.rev once, whole (7.3 MB for WordNet 3.0, some 40 MB of tables); baseForms is at most a
// dozen hashes.
class WordNetIndex {
public:
    enum Pos { noun, verb, adjective, adverb, posCount };
    static constexpr std::array<char, posCount> posLetters{'n', 'v', 'a', 'r'};

    struct Lemma {
        int senses = 0;
        long long tags = 0;
        std::vector<std::uint32_t> offsets; // of its synsets in data.<pos>
    };
    struct Info {
        bool known = false; // the word is a form of some lemma of this part of speech
        int senses = 0;     // of the form's lemma with the most tags (then senses)
        long long tags = 0;
    };

    WordNetIndex() = default;
    explicit WordNetIndex(const std::string &directory);

    const Lemma *lemma(std::string_view word, Pos pos) const;
    std::vector<std::string> baseForms(std::string_view word, Pos pos) const;
    // The base forms in every part of speech, nouns first, each once.
    std::vector<std::string> baseFormsAnyPos(std::string_view word) const;
    std::array<Info, posCount> info(std::string_view word) const;
    std::size_t bytesRead() const { return m_bytesRead; }
    const std::string &directory() const { return m_directory; }

private:
    std::string m_directory;
    std::array<std::unordered_map<std::string, Lemma>, posCount> m_lemmas;
    std::array<std::unordered_map<std::string, std::vector<std::string>>, posCount> m_exceptions;
    std::size_t m_bytesRead = 0;
    static constexpr std::size_t hashedBits = std::size_t(1) << 21; // 256 KiB
    std::vector<std::uint64_t> m_hashed;                            // a bit per lemma hash, of every part of speech
};

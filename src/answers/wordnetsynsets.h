#pragma once

#include "wordnetindex.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

// WordNet's synsets, each read when first asked for, as one line of data.<pos> at the byte
// offset the index gives, and kept once read.
//
//     WordNetSynsets synsets("/usr/share/wordnet");
//     const WordNetSynset &s = synsets.read(WordNetIndex::noun, offset);
//     s.lemmas;   // {"dormitory", "dorm", "residence_hall", ...}, lower case
//
// A lemma loses its adjective marker ("(a)", "(p)", "(ip)"); a pointer keeps its symbol
// ("@", "+", ...), its target (part of speech, offset) and its source and target word numbers
// (0 for a pointer between synsets). A line that cannot be read is a synset of nothing.
// Pieces: one open file per part of speech, seeked; a hash table of the synsets read.
// Cost: one seek and one line per synset read (about 200 bytes, one or two 4 KiB pages);
// nothing is read whole.
struct WordNetSynset {
    struct Pointer {
        std::string symbol;
        WordNetIndex::Pos pos = WordNetIndex::noun;
        std::uint32_t offset = 0;
        int source = 0, target = 0;
    };
    std::vector<std::string> lemmas;
    std::vector<Pointer> pointers;
    std::string gloss; // definition and examples
};

class WordNetSynsets {
public:
    explicit WordNetSynsets(const std::string &directory);

    const WordNetSynset &read(WordNetIndex::Pos pos, std::uint32_t offset);
    std::size_t bytesRead() const { return m_bytesRead; }
    std::size_t reads() const { return m_reads; }

private:
    std::string m_directory;
    std::ifstream m_files[WordNetIndex::posCount];
    bool m_opened[WordNetIndex::posCount] = {};
    std::unordered_map<std::uint64_t, WordNetSynset> m_cache;
    std::size_t m_bytesRead = 0, m_reads = 0;
};

/*
 * Reads WordNet synsets lazily. read() seeks to a synset's offset in data.<pos>, reads that one
 * line, parses it with parseLine into lemmas, pointers and gloss, and caches the result by part of
 * speech and offset. Each data file is opened on the first read of its part of speech and kept
 * open for later seeks.
 */
#include "wordnetsynsets.h"
#include "datalines.h"
#include "spellingcase.h"

#include <filesystem>

namespace {

constexpr const char *dataFiles[] = {"data.noun", "data.verb", "data.adj", "data.adv"};

// "offset lex_filenum ss_type w_cnt word lex_id ... p_cnt ptr... | gloss"
WordNetSynset parseLine(std::string_view line)
{
    WordNetSynset synset;
    const std::size_t bar = line.find(" | ");
    const std::vector<std::string_view> fields = fieldsOf(line.substr(0, bar));
    // The gloss is taken first, so a line whose fields fail to parse still keeps it.
    if (bar != std::string_view::npos)
        synset.gloss = trimmed(line.substr(bar + 3));
    long long count = 0;
    // w_cnt (fields[3]) is hexadecimal, and each word takes two fields, word and lex_id, from
    // field 4. With w_cnt "03" the words are fields 4, 6 and 8, and p_cnt is field 10.
    if (fields.size() < 4 || !parseNumber(fields[3], 16, 15, count) || fields.size() < std::size_t(5 + 2 * count))
        return synset;
    for (long long i = 0; i < count; ++i) {
        std::string_view lemma = fields[4 + 2 * i];
        const std::size_t paren = lemma.find('(');
        // Drops a trailing adjective marker: "galore(ip)" becomes "galore".
        if (paren != std::string_view::npos && lemma.back() == ')')
            lemma = lemma.substr(0, paren);
        synset.lemmas.push_back(lowerSpelling(lemma));
    }
    const std::size_t at = 4 + 2 * count;
    long long pointers = 0;
    // Each pointer takes four fields: symbol, offset, part of speech, and source/target as two
    // pairs of hex digits ("0102" points from word 1 to word 2).
    if (!parseNumber(fields[at], 10, 15, pointers) || fields.size() < at + 1 + 4 * pointers)
        return synset;
    for (long long i = 0; i < pointers; ++i) {
        const std::string_view *p = &fields[at + 1 + 4 * i];
        long long offset = 0, source = 0, target = 0;
        if (!parseNumber(p[1], 10, 15, offset) || p[2].size() != 1 || p[3].size() != 4
            || !parseNumber(p[3].substr(0, 2), 16, 15, source) || !parseNumber(p[3].substr(2), 16, 15, target))
            continue;
        const char pos = p[2][0];
        // Any letter other than n, v or r, including the satellite 's', reads as an adjective.
        const WordNetIndex::Pos part = pos == 'n'   ? WordNetIndex::noun
                                       : pos == 'v' ? WordNetIndex::verb
                                       : pos == 'r' ? WordNetIndex::adverb
                                                    : WordNetIndex::adjective;
        synset.pointers.push_back({std::string(p[0]), part, std::uint32_t(offset), int(source), int(target)});
    }
    return synset;
}

} // namespace

WordNetSynsets::WordNetSynsets(const std::string &directory) : m_directory(directory) {}

const WordNetSynset &WordNetSynsets::read(WordNetIndex::Pos pos, std::uint32_t offset)
{
    // Putting the part of speech in the high 32 bits keeps equal offsets in different data files
    // apart.
    const std::uint64_t key = (std::uint64_t(pos) << 32) | offset;
    const auto found = m_cache.find(key);
    if (found != m_cache.end())
        return found->second;
    std::ifstream &file = m_files[pos];
    // m_opened is set before the open, so a file that fails to open is not retried; its reads then
    // find nothing and cache an empty synset.
    if (!m_opened[pos]) {
        m_opened[pos] = true;
        file.open(std::filesystem::path(m_directory) / dataFiles[pos], std::ios::binary);
    }
    std::string line;
    // Clears the end-of-file or failure state a previous read left, which would otherwise make
    // seekg fail.
    file.clear();
    if (file.seekg(offset))
        std::getline(file, line);
    m_bytesRead += line.size() + 1;
    ++m_reads;
    // Elements of an unordered_map keep their address across rehashing, so the returned reference
    // stays valid as long as this object lives.
    return m_cache.emplace(key, parseLine(line)).first->second;
}

/*
 * Loads WordNet's index files, exception lists and sense-tag counts once, in the constructor, into
 * per-part-of-speech hash tables, and answers lookups from them. The constructor fills m_lemmas
 * from index.<pos> and m_exceptions from <pos>.exc, then adds cntlist.rev's counts to lemmas
 * already loaded, so the index files must come first; last, it sets one bit per lemma hash in
 * m_hashed. lemma() tests that bit before probing a table, and baseForms() applies the exceptions
 * and detachment rules through lemma(). baseFormsAnyPos() and info() combine baseForms() over the
 * four parts of speech.
 */
#include "wordnetindex.h"

#include "datalines.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace {

constexpr std::array<const char *, WordNetIndex::posCount> indexFiles{"index.noun", "index.verb", "index.adj",
                                                                      "index.adv"};
constexpr std::array<const char *, WordNetIndex::posCount> exceptionFiles{"noun.exc", "verb.exc", "adj.exc", "adv.exc"};

struct Detachment {
    const char *suffix;
    const char *ending;
};
// Morphy's detachment rules per part of speech, in Pos order: each replaces a suffix by an ending,
// and they are tried in turn; adverbs have none. "boxes" as a noun tries "boxe" (by "s") and "box"
// (by "xes"), and keeps only what WordNet lists.
const std::array<std::vector<Detachment>, WordNetIndex::posCount> detachments{{
    {{"s", ""}, {"ses", "s"}, {"xes", "x"}, {"zes", "z"}, {"ches", "ch"}, {"shes", "sh"}, {"men", "man"}, {"ies", "y"}},
    {{"s", ""}, {"ies", "y"}, {"es", "e"}, {"es", ""}, {"ed", "e"}, {"ed", ""}, {"ing", "e"}, {"ing", ""}},
    {{"er", ""}, {"est", ""}, {"er", "e"}, {"est", "e"}},
    {},
}};

} // namespace

WordNetIndex::WordNetIndex(const std::string &directory) : m_directory(directory)
{
    const auto readWhole = [&](const char *name) {
        std::string text = wholeFile(std::filesystem::path(directory) / name);
        m_bytesRead += text.size();
        return text;
    };
    std::vector<std::string_view> fields; // a line's, reused
    for (int p = 0; p < posCount; ++p) {
        const std::string text = readWhole(indexFiles[p]);
        // A line holds at most one lemma, so the line count bounds the table's size and spares
        // rehashing.
        m_lemmas[p].reserve(std::size_t(std::count(text.begin(), text.end(), '\n')));
        forEachLine(text, [&](std::string_view line) {
            fieldsOf(line, fields);
            long long synsets = 0;
            // Skips the license lines, which begin with a blank, and lines too short. fields[2] is
            // the synset count, and its offsets are the line's last fields, so a count above the
            // field count would start before the line. With 10 fields and a count of 3, the
            // offsets are fields 7 to 9.
            if (line.empty() || line[0] == ' ' || fields.size() < 4 || !parseNumber(fields[2], 10, 18, synsets)
                || synsets > static_cast<long long>(fields.size()))
                return;
            Lemma lemma;
            lemma.senses = int(synsets);
            for (std::size_t k = fields.size() - synsets; k < fields.size(); ++k) {
                long long offset = 0;
                if (parseNumber(fields[k], 10, 18, offset))
                    lemma.offsets.push_back(std::uint32_t(offset));
            }
            // A lemma listed twice keeps its later line.
            m_lemmas[p].insert_or_assign(std::string(fields[0]), std::move(lemma));
        });
        forEachLine(readWhole(exceptionFiles[p]), [&](std::string_view line) {
            fieldsOf(line, fields);
            if (fields.size() < 2)
                return;
            // Each line is an inflected form followed by its bases ("mice mouse"); a form on
            // several lines gathers the bases of all of them.
            std::vector<std::string> &bases = m_exceptions[p][std::string(fields[0])];
            for (std::size_t k = 1; k < fields.size(); ++k)
                bases.emplace_back(fields[k]);
        });
    }
    // lemma%ss_type:... sense number count; satellites (5) count as adjectives
    forEachLine(readWhole("cntlist.rev"), [&](std::string_view line) {
        fieldsOf(line, fields);
        long long count = 0;
        if (fields.size() != 3 || !parseNumber(fields[2], 10, 18, count))
            return;
        // The character after '%' is the synset type; a key with nothing after '%' is skipped.
        const std::size_t percent = fields[0].find('%');
        if (percent == std::string_view::npos || percent + 1 >= fields[0].size())
            return;
        const char type = fields[0][percent + 1];
        const int p = type == '1'                  ? noun
                      : type == '2'                ? verb
                      : type == '3' || type == '5' ? adjective
                      : type == '4'                ? adverb
                                                   : -1;
        if (p < 0)
            return;
        // Counts for a sense key whose lemma the index does not list are dropped. A lemma's tags
        // are the sum of the counts of all its senses of that part of speech.
        const auto at = m_lemmas[p].find(std::string(fields[0].substr(0, percent)));
        if (at != m_lemmas[p].end())
            at->second.tags += count;
    });
    // Every lemma's hash in a small bit table, so that most words that are no lemma
    // (morphy's candidates mostly) are told without a probe into the large tables.
    m_hashed.assign(hashedBits / 64, 0);
    for (const auto &lemmas : m_lemmas)
        for (const auto &entry : lemmas) {
            // hashedBits is a power of two, so the mask keeps the hash's low 21 bits: bit 130 is
            // word 2 of m_hashed, bit 2.
            const std::size_t bit = std::hash<std::string_view>{}(entry.first) & (hashedBits - 1);
            m_hashed[bit / 64] |= std::uint64_t(1) << (bit % 64);
        }
}

const WordNetIndex::Lemma *WordNetIndex::lemma(std::string_view word, Pos pos) const
{
    const std::size_t bit = std::hash<std::string_view>{}(word) & (hashedBits - 1);
    // A default-constructed index has an empty bit table, so every word is unknown and nothing is
    // indexed out of range. A set bit may come from another lemma's hash, so the table is still
    // probed.
    if (m_hashed.empty() || !(m_hashed[bit / 64] >> (bit % 64) & 1))
        return nullptr;
    const auto at = m_lemmas[pos].find(std::string(word));
    return at == m_lemmas[pos].end() ? nullptr : &at->second;
}

std::vector<std::string> WordNetIndex::baseForms(std::string_view word, Pos pos) const
{
    // A listed word is its own only base form; its exceptions and detachments are not tried.
    if (lemma(word, pos))
        return {std::string(word)};
    std::vector<std::string> found;
    const auto keep = [&](std::string base) {
        // Keeps a candidate only when WordNet lists it, and only once, since an exception and a
        // rule may give the same base.
        if (lemma(base, pos) && std::find(found.begin(), found.end(), base) == found.end())
            found.push_back(std::move(base));
    };
    const auto exceptions = m_exceptions[pos].find(std::string(word));
    if (exceptions != m_exceptions[pos].end())
        for (const std::string &base : exceptions->second)
            keep(base);
    for (const Detachment &rule : detachments[pos]) {
        const std::string_view suffix = rule.suffix;
        // The word must be longer than the suffix, so "s" alone never yields an empty candidate.
        if (word.ends_with(suffix) && word.size() > suffix.size())
            keep(std::string(word.substr(0, word.size() - suffix.size())) + rule.ending);
    }
    return found;
}

std::vector<std::string> WordNetIndex::baseFormsAnyPos(std::string_view word) const
{
    std::vector<std::string> out;
    for (int p = 0; p < posCount; ++p)
        for (std::string &base : baseForms(word, Pos(p)))
            if (std::find(out.begin(), out.end(), base) == out.end())
                out.push_back(std::move(base));
    return out;
}

std::array<WordNetIndex::Info, WordNetIndex::posCount> WordNetIndex::info(std::string_view word) const
{
    std::array<Info, posCount> out{};
    for (int p = 0; p < posCount; ++p)
        for (const std::string &base : baseForms(word, Pos(p))) {
            // baseForms returns only listed lemmas, so this lookup is never null.
            const Lemma &l = *lemma(base, Pos(p));
            // For each part of speech, keeps the base with the most tags, with ties broken by
            // senses: (5 tags, 2 senses) gives way to (5, 3). On a full tie the first base stays.
            if (!out[p].known || std::pair(l.tags, l.senses) > std::pair(out[p].tags, out[p].senses))
                out[p] = Info{true, l.senses, l.tags};
        }
    return out;
}

/*
 * Grades how closely a word relates to a source text through WordNet. The constructor collects the
 * source's content tokens, their base forms, and two- and three-token joined lemmas, then reads
 * those lemmas' synsets. Their lemmas and pointer targets become near, their glosses' lemmas
 * gloss, and one more pointer step gives far, each lemma keeping its lowest-valued tier. tier()
 * lowers a spelling and memoizes tierOfLower, which gives echo for the source's own words,
 * otherwise the best tier among the word's forms, base forms and derivations.
 */
#include "relatedness.h"
#include "functionwords.h"
#include "spellingcase.h"
#include "wordnetindex.h"
#include "wordnetsynsets.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// The lemmas found in 1000 or more of WordNet's glosses: a gloss that names them says little.
const std::unordered_set<std::string> &glossCommon()
{
    static const std::unordered_set<std::string> common{
        "use",      "have",    "used",       "make",    "state",  "one",     "small",   "relate",    "genus",
        "unite",    "united",  "especially", "large",   "person", "form",    "flower",  "something", "usually",
        "plant",    "act",     "manner",     "leave",   "part",   "cause",   "someone", "made",      "tree",
        "two",      "north",   "people",     "time",    "leaf",   "body",    "give",    "between",   "water",
        "american", "other",   "family",     "new",     "place",  "consist", "white",   "long",      "work",
        "take",     "america", "more",       "without", "order",  "group",   "bear",    "language",  "resemble",
        "through",  "system",  "contain",    "often",   "play",   "produce", "city",    "shrub",     "member",
        "unit",     "live",    "move",       "hold"};
    return common;
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The runs of a letter then letters, apostrophes (and hyphens, when asked), lower case.
std::vector<std::string> tokensOf(std::string_view text, bool hyphens)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    // A token must begin with a letter, so leading apostrophes and hyphens are skipped.
    // "Rock-'n'-roll's" gives rock-'n'-roll's with hyphens, and rock, n', roll's without.
    while (at < text.size()) {
        if (!isAsciiLetter(text[at])) {
            ++at;
            continue;
        }
        const std::size_t from = at;
        while (at < text.size() && (isAsciiLetter(text[at]) || text[at] == '\'' || (hyphens && text[at] == '-')))
            ++at;
        std::string token(text.substr(from, at - from));
        // Only ASCII capitals are lowered.
        for (char &c : token)
            if (c >= 'A' && c <= 'Z')
                c += 'a' - 'A';
        out.push_back(std::move(token));
    }
    return out;
}

void dropPossessive(std::string &word)
{
    // Only a trailing 's is removed; a lone "'s" becomes empty.
    if (word.size() >= 2 && word.compare(word.size() - 2, 2, "'s") == 0)
        word.resize(word.size() - 2);
}

// A gloss's content words as tokens: possessives dropped, two letters or more, no
// function word.
std::vector<std::string> contentTokens(std::string_view gloss)
{
    std::vector<std::string> out;
    for (std::string token : tokensOf(gloss, true)) {
        dropPossessive(token);
        if (token.size() >= 2 && !functionRole(token))
            out.push_back(std::move(token));
    }
    return out;
}

bool contains(const std::vector<std::string> &list, const std::string &item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// (pos, offset) of every synset of a lemma, nouns first.
std::vector<std::pair<WordNetIndex::Pos, std::uint32_t>> synsetsOf(const WordNetIndex &wordnet,
                                                                   const std::string &lemma)
{
    std::vector<std::pair<WordNetIndex::Pos, std::uint32_t>> out;
    for (int p = 0; p < WordNetIndex::posCount; ++p)
        if (const WordNetIndex::Lemma *l = wordnet.lemma(lemma, WordNetIndex::Pos(p)))
            for (const std::uint32_t offset : l->offsets)
                out.emplace_back(WordNetIndex::Pos(p), offset);
    return out;
}

// The lemmas a pointer reaches: one word, or the whole target synset.
std::vector<std::string> targetsOf(const WordNetSynset &target, int word)
{
    // Target 0 names the whole synset; otherwise it is a 1-based index into the lemmas, and an
    // index past the end reaches nothing.
    if (word == 0)
        return target.lemmas;
    if (word > int(target.lemmas.size()))
        return {};
    return {target.lemmas[word - 1]};
}

} // namespace

Relatedness::Relatedness(const WordNetIndex &wordnet, WordNetSynsets &synsets, std::string_view source)
    : m_wordnet(wordnet), m_synsets(synsets)
{
    // The source is split without hyphens, so a hyphenated word gives its parts.
    std::vector<std::string> tokens = tokensOf(source, false);
    for (std::string &t : tokens)
        dropPossessive(t);
    std::vector<std::string> content;
    for (const std::string &t : tokens)
        if (!functionRole(t) && t.size() > 1)
            content.push_back(t);
    // m_own holds the source's content tokens and their base forms; tierOfLower calls these echo.
    for (const std::string &t : content) {
        m_own.insert(t);
        for (const std::string &base : m_wordnet.baseFormsAnyPos(t))
            m_own.insert(base);
    }
    std::set<std::string> lemmas(m_own);
    // Every run of two or three adjacent tokens that holds a content token becomes
    // underscore-joined lemmas, with the last token taken as is and as each of its base forms.
    // "ice creams" gives ice_creams, and ice_cream if cream is a base form of creams.
    for (std::size_t n = 2; n <= 3; ++n)
        for (std::size_t i = 0; i + n <= tokens.size(); ++i) {
            bool holdsContent = false;
            for (std::size_t k = i; k < i + n; ++k)
                holdsContent |= contains(content, tokens[k]);
            if (!holdsContent)
                continue;
            std::string head;
            for (std::size_t k = i; k + 1 < i + n; ++k)
                head += tokens[k] + "_";
            std::vector<std::string> lasts{tokens[i + n - 1]};
            for (const std::string &base : m_wordnet.baseFormsAnyPos(tokens[i + n - 1]))
                lasts.push_back(base);
            for (const std::string &last : lasts)
                lemmas.insert(head + last);
        }
    std::vector<std::pair<WordNetIndex::Pos, std::uint32_t>> start, one;
    for (const std::string &lemma : lemmas)
        for (const auto &s : synsetsOf(m_wordnet, lemma))
            start.push_back(s);
    // Each synset is read once. One reached both as a start and through a pointer keeps its first,
    // start-level reading, because the second loop skips anything already seen.
    std::set<std::pair<WordNetIndex::Pos, std::uint32_t>> seen;
    for (const auto &[p, o] : start) {
        if (!seen.insert({p, o}).second)
            continue;
        const WordNetSynset syn = m_synsets.read(p, o);
        put(syn.lemmas, Relation::near);
        put(glossLemmas(syn.gloss), Relation::gloss);
        for (const WordNetSynset::Pointer &pointer : syn.pointers) {
            // The pointer's target lemmas are near, and its synset is queued for the far step.
            put(targetsOf(m_synsets.read(pointer.pos, pointer.offset), pointer.target), Relation::near);
            one.emplace_back(pointer.pos, pointer.offset);
        }
    }
    // For one-step synsets only glosses and pointer targets are added, and only as far. Their own
    // lemmas came in above only as far as the pointer named them.
    for (const auto &[p, o] : one) {
        if (!seen.insert({p, o}).second)
            continue;
        const WordNetSynset syn = m_synsets.read(p, o);
        put(glossLemmas(syn.gloss), Relation::far);
        for (const WordNetSynset::Pointer &pointer : syn.pointers)
            put(targetsOf(m_synsets.read(pointer.pos, pointer.offset), pointer.target), Relation::far);
    }
}

void Relatedness::put(const std::vector<std::string> &lemmas, Relation tier)
{
    for (const std::string &lemma : lemmas) {
        // A lemma seen again keeps whichever tier has the lower value.
        const auto [at, added] = m_tiers.try_emplace(lemma, tier);
        if (!added && int(tier) < int(at->second))
            at->second = tier;
    }
}

std::vector<std::string> Relatedness::glossLemmas(std::string_view gloss) const
{
    std::vector<std::string> out;
    // Lemmas are deduplicated, keeping the order in which they first appear.
    for (const std::string &token : contentTokens(gloss))
        for (std::string &lemma : tokenLemmas(token))
            if (!contains(out, lemma))
                out.push_back(std::move(lemma));
    return out;
}

std::vector<std::string> Relatedness::tokenLemmas(const std::string &token) const
{
    // A token with no base form stands for itself. Common gloss lemmas are then removed, so the
    // result may be empty.
    std::vector<std::string> bases = m_wordnet.baseFormsAnyPos(token);
    if (bases.empty())
        bases.push_back(token);
    std::erase_if(bases, [](const std::string &base) { return glossCommon().count(base) != 0; });
    return bases;
}

std::vector<std::string> Relatedness::derived(const std::vector<std::string> &forms)
{
    std::vector<std::string> out;
    for (const std::string &lemma : forms)
        for (const auto &[p, o] : synsetsOf(m_wordnet, lemma)) {
            const WordNetSynset syn = m_synsets.read(p, o);
            for (const WordNetSynset::Pointer &pointer : syn.pointers) {
                // Only "+" pointers that name one target word are followed.
                if (pointer.symbol != "+" || pointer.target == 0 || syn.lemmas.empty())
                    continue;
                // a derivation pointer from this lemma itself (word 0 reads as the last)
                const std::size_t source = pointer.source == 0 ? syn.lemmas.size() : std::size_t(pointer.source);
                // The pointer must start from this very lemma, not from another lemma of the
                // synset.
                if (source > syn.lemmas.size() || syn.lemmas[source - 1] != lemma)
                    continue;
                for (std::string &target : targetsOf(m_synsets.read(pointer.pos, pointer.offset), pointer.target))
                    out.push_back(std::move(target));
            }
        }
    return out;
}

// True as soon as any gloss of any synset of the forms has a content token whose lemmas include
// one of the source's own words.
bool Relatedness::mentionsInput(const std::vector<std::string> &forms)
{
    // glossLemmas' reading of each gloss, token by token, each token's answer remembered:
    // glosses share most of their words.
    for (const std::string &lemma : forms)
        for (const auto &[p, o] : synsetsOf(m_wordnet, lemma))
            for (const std::string &token : contentTokens(m_synsets.read(p, o).gloss))
                if (tokenNamesInput(token))
                    return true;
    return false;
}

bool Relatedness::tokenNamesInput(const std::string &token)
{
    // Answers are kept per token across calls, so a token repeated over many glosses is looked up
    // once.
    const auto known = m_tokenNamesInput.find(token);
    if (known != m_tokenNamesInput.end())
        return known->second;
    const std::vector<std::string> lemmas = tokenLemmas(token);
    const bool names =
        std::any_of(lemmas.begin(), lemmas.end(), [this](const std::string &lemma) { return m_own.count(lemma); });
    m_tokenNamesInput.emplace(token, names);
    return names;
}

Relation Relatedness::lemmaTier(const std::string &lemma) const
{
    const auto at = m_tiers.find(lemma);
    return at == m_tiers.end() ? Relation::none : at->second;
}

Relation Relatedness::tier(std::string_view spelling)
{
    // The memo is keyed after lowering and dropping a possessive, so "Dog's" and "dog" share an
    // entry.
    std::string low = lowerSpelling(spelling);
    dropPossessive(low);
    const auto found = m_memo.find(low);
    if (found != m_memo.end())
        return found->second;
    const Relation tier = tierOfLower(low);
    m_memo.emplace(low, tier);
    return tier;
}

Relation Relatedness::tierOfLower(const std::string &low)
{
    // Forms are the lowered word and its distinct base forms; derivations are added only after the
    // echo check.
    std::vector<std::string> forms{low};
    for (const std::string &base : m_wordnet.baseFormsAnyPos(low))
        if (base != low)
            forms.push_back(base);
    // Any form that is one of the source's own words is echo, whatever else matches.
    for (const std::string &form : forms)
        if (m_own.count(form))
            return Relation::echo;
    // Derivations not already among the forms are added.
    for (std::string &d : derived(forms))
        if (!contains(forms, d))
            forms.push_back(std::move(d));
    Relation nearest = Relation::none;
    for (const std::string &form : forms) {
        const Relation t = lemmaTier(form);
        if (t != Relation::none && (nearest == Relation::none || int(t) < int(nearest)))
            nearest = t;
    }
    // A gloss that names the source replaces only none or far with gloss; any other tier found
    // stays.
    if ((nearest == Relation::none || nearest == Relation::far) && mentionsInput(forms))
        nearest = Relation::gloss;
    return nearest;
}

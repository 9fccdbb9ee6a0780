/*
 * Builds, on first use, one hash map from each listed word to its role by splitting each row's
 * word string, and answers role lookups, role names and the sorted word list from that map. The
 * map and the sorted list are function-local statics, so each is built once, on the first call.
 * The sorted list is drawn from the map's keys, so it holds each word once.
 */
#include "functionwords.h"

#include "datalines.h"

#include <algorithm>
#include <unordered_map>

namespace {

// One row of the table: a role and its words in one blank-separated string, split into words by
// fieldsOf.
struct RoleWords {
    FunctionRole role;
    const char *words;
};

// A word listed under two roles keeps the first.
constexpr RoleWords roleWords[] = {
    {FunctionRole::art, "a an the"},
    {FunctionRole::det, "this that these those my your his her its our their no every each some any all both either "
                        "neither such what which whose own"},
    {FunctionRole::subj,
     "i you he she it we they i'm i'll i'd i've you're you'll you'd you've he's he'll he'd she's "
     "she'll she'd it's it'll it'd we're we'll we'd we've they're they'll they'd they've who let's"},
    {FunctionRole::obj, "me him us them mine yours hers ours theirs whom"},
    {FunctionRole::aux, "am is are was were be been being do does did has have had can could will would shall should "
                        "may might must can't don't won't isn't aren't wasn't weren't didn't doesn't hasn't haven't "
                        "hadn't couldn't wouldn't shouldn't"},
    {FunctionRole::prep, "of to in on at by for with from up down out off over under into onto upon as about after "
                         "before near than till via per since until among"},
    {FunctionRole::conj, "and or but nor so yet if then though"},
    {FunctionRole::adv, "not here there now too very just also only ever never how why where when yes oh ah alas"},
};

const std::unordered_map<std::string, FunctionRole> &roles()
{
    static const std::unordered_map<std::string, FunctionRole> table = [] {
        std::unordered_map<std::string, FunctionRole> out;
        for (const RoleWords &row : roleWords)
            for (const std::string_view word : fieldsOf(row.words))
                out.try_emplace(std::string(word), row.role);
        return out;
    }();
    return table;
}

} // namespace

std::optional<FunctionRole> functionRole(std::string_view lowerCase)
{
    // The lookup needs a std::string key, so the view is copied. Nothing here folds case, so the
    // caller must already have lower-cased the word.
    const auto at = roles().find(std::string(lowerCase));
    if (at == roles().end())
        return std::nullopt;
    return at->second;
}

std::string_view roleName(FunctionRole role)
{
    constexpr std::string_view names[] = {"art", "det", "subj", "obj", "aux", "prep", "conj", "adv"};
    // Indexes by the enumerator's value, so this array must list the names in the enum's
    // declaration order; e.g. FunctionRole::prep is 5, giving "prep".
    return names[int(role)];
}

const std::vector<std::string> &functionWords()
{
    static const std::vector<std::string> sorted = [] {
        std::vector<std::string> out;
        for (const auto &[word, role] : roles())
            out.push_back(word);
        // An unordered_map yields its keys in no fixed order, so sorting makes the list's order
        // independent of the hash.
        std::sort(out.begin(), out.end());
        return out;
    }();
    return sorted;
}

/*
 * Counts the entries whose spelling, lower-case form or capitalised form is in scowl at rank
 * commonRank or below, and calls the list English when they are at least half.
 */
#include "englishlist.h"
#include "scowlranks.h"
#include "spellingcase.h"

#include <optional>

namespace {

constexpr int commonRank = 5; // size 60

bool isKnown(const ScowlRanks &scowl, const std::string &spelling)
{
    for (const std::string &form : {spelling, lowerSpelling(spelling), capitalizedSpelling(spelling)}) {
        const std::optional<ScowlEntry> found = scowl.lookup(form);
        if (found && found->rank <= commonRank)
            return true;
    }
    return false;
}

} // namespace

bool isEnglishList(const ScowlRanks &scowl, const std::vector<std::string> &entries)
{
    std::size_t known = 0;
    for (const std::string &entry : entries)
        known += isKnown(scowl, entry);
    // Integer form of known / size ≥ 1/2; with no entries, 0 ≥ 0 holds.
    return 2 * known >= entries.size();
}

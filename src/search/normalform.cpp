/*
 * Computes canonical decomposition and composition of UTF-32 text from lookup tables and the
 * arithmetic Hangul rules. decomposedForm expands each code point recursively, then stably sorts
 * each run of combining marks by class. composedForm starts from that decomposition and folds each
 * character into the last starter when composite yields a code point and nothing in between blocks
 * it. beginsStretch returns false for Hangul vowels and trailing consonants, true below U+0300,
 * and otherwise true only for class-0 code points not in joiningStarters.
 */
#include "normalform.h"

#include <algorithm>
#include <vector>

namespace {

// Hangul syllables decompose and compose by arithmetic: a leading consonant, a vowel and
// an optional trailing consonant.
constexpr char32_t syllableFirst = 0xAC00;
constexpr char32_t leadFirst = 0x1100;
constexpr char32_t vowelFirst = 0x1161;
constexpr char32_t trailFirst = 0x11A7; // one before the first trailing consonant
constexpr char32_t leadCount = 19;
constexpr char32_t vowelCount = 21;
constexpr char32_t trailCount = 28;
// 19 × 21 × 28 gives 11172 syllables from U+AC00.
constexpr char32_t syllableCount = leadCount * vowelCount * trailCount;

bool isSyllable(char32_t code) { return code >= syllableFirst && code < syllableFirst + syllableCount; }

void appendDecomposed(char32_t code, std::u32string &out)
{
    if (code < 0xC0) { // nothing below À decomposes
        out.push_back(code);
        return;
    }
    if (isSyllable(code)) {
        // U+AC01 has index 1, which gives lead U+1100, vowel U+1161 and trail U+11A8.
        const char32_t index = code - syllableFirst;
        out.push_back(leadFirst + index / (vowelCount * trailCount));
        out.push_back(vowelFirst + index % (vowelCount * trailCount) / trailCount);
        if (index % trailCount != 0)
            out.push_back(trailFirst + index % trailCount);
        return;
    }
    // The binary search needs canonicalPairs sorted by code; both halves are decomposed in turn,
    // so nested decompositions expand fully.
    const CanonicalPair *pairsEnd = canonicalPairs + canonicalPairsCount;
    const CanonicalPair *pair = std::lower_bound(canonicalPairs, pairsEnd, code,
                                                 [](const CanonicalPair &entry, char32_t c) { return entry.code < c; });
    if (pair != pairsEnd && pair->code == code) {
        appendDecomposed(pair->first, out);
        appendDecomposed(pair->second, out);
        return;
    }
    const CanonicalSingle *singlesEnd = canonicalSingles + canonicalSinglesCount;
    const CanonicalSingle *single = std::lower_bound(
        canonicalSingles, singlesEnd, code, [](const CanonicalSingle &entry, char32_t c) { return entry.code < c; });
    if (single != singlesEnd && single->code == code) {
        appendDecomposed(single->target, out);
        return;
    }
    out.push_back(code);
}

// The pairs that compose, by their two halves.
const std::vector<CanonicalPair> &composingPairs()
{
    // The table is built once on first use. Excluded composites are dropped, which needs
    // compositionExclusions sorted, and the rest are sorted by (first, second) for the search in
    // composite.
    static const std::vector<CanonicalPair> pairs = [] {
        std::vector<CanonicalPair> kept;
        const char32_t *excludedEnd = compositionExclusions + compositionExclusionsCount;
        for (std::size_t at = 0; at < canonicalPairsCount; ++at)
            if (!std::binary_search(compositionExclusions, excludedEnd, canonicalPairs[at].code))
                kept.push_back(canonicalPairs[at]);
        std::sort(kept.begin(), kept.end(), [](const CanonicalPair &a, const CanonicalPair &b) {
            return a.first != b.first ? a.first < b.first : a.second < b.second;
        });
        return kept;
    }();
    return pairs;
}

// The primary composite of two code points, or 0.
char32_t composite(char32_t first, char32_t second)
{
    // A leading consonant and a vowel give an LV syllable, for example U+1100 with U+1161 gives
    // U+AC00.
    if (first >= leadFirst && first < leadFirst + leadCount && second >= vowelFirst && second < vowelFirst + vowelCount)
        return syllableFirst + ((first - leadFirst) * vowelCount + (second - vowelFirst)) * trailCount;
    // Only a syllable without a trailing consonant takes one, for example U+AC00 with U+11A8 gives
    // U+AC01; trailFirst itself is excluded.
    if (isSyllable(first) && (first - syllableFirst) % trailCount == 0 && second > trailFirst
        && second < trailFirst + trailCount)
        return first + (second - trailFirst);
    const std::vector<CanonicalPair> &pairs = composingPairs();
    const auto found = std::lower_bound(pairs.begin(), pairs.end(), std::make_pair(first, second),
                                        [](const CanonicalPair &entry, const std::pair<char32_t, char32_t> &halves) {
                                            return entry.first != halves.first ? entry.first < halves.first
                                                                               : entry.second < halves.second;
                                        });
    return found != pairs.end() && found->first == first && found->second == second ? found->code : 0;
}

} // namespace

int combiningClass(char32_t code)
{
    // Below U+0300 every class is 0, which skips the search.
    if (code < 0x300)
        return 0;
    const CombiningClassRun *end = combiningClassRuns + combiningClassRunsCount;
    // The first run that starts after `code` is found, and the run before it is the only one that
    // can hold it.
    const CombiningClassRun *run = std::upper_bound(
        combiningClassRuns, end, code, [](char32_t c, const CombiningClassRun &entry) { return c < entry.first; });
    if (run == combiningClassRuns)
        return 0;
    --run;
    return code <= run->last ? run->combiningClass : 0;
}

std::u32string decomposedForm(std::u32string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (const char32_t code : text)
        appendDecomposed(code, out);
    // Each run of combining marks in canonical order: by class, stably.
    for (std::size_t at = 0; at < out.size();) {
        if (combiningClass(out[at]) == 0) {
            ++at;
            continue;
        }
        std::size_t end = at + 1;
        while (end < out.size() && combiningClass(out[end]) != 0)
            ++end;
        // A stable sort keeps marks of equal class in their order.
        if (end - at > 1)
            std::stable_sort(out.begin() + std::ptrdiff_t(at), out.begin() + std::ptrdiff_t(end),
                             [](char32_t a, char32_t b) { return combiningClass(a) < combiningClass(b); });
        at = end;
    }
    return out;
}

std::u32string composedForm(std::u32string_view text)
{
    std::u32string out = decomposedForm(text);
    if (out.empty())
        return out;
    // Each character joins the last starter when nothing between them blocks it: no mark
    // of its class or a higher one (or, right after the starter, nothing at all).
    std::size_t starter = 0;
    // Text that begins with a mark gets 256, so nothing composes with that first character.
    int lastClass = combiningClass(out[0]) == 0 ? 0 : 256;
    std::size_t kept = 1;
    for (std::size_t at = 1; at < out.size(); ++at) {
        const char32_t code = out[at];
        const int codeClass = combiningClass(code);
        const char32_t joined = lastClass == 256 ? 0 : composite(out[starter], code);
        // Composition is allowed when the last kept character has a lower class, or is class 0,
        // meaning it is the starter or a starter right before. For example, "e" followed by U+0301
        // becomes U+00E9.
        if (joined != 0 && (lastClass < codeClass || lastClass == 0)) {
            out[starter] = joined;
            // A composed character is dropped and lastClass is left as it was, so the next
            // character is tested against the same blocker.
            continue;
        }
        if (codeClass == 0)
            starter = kept;
        lastClass = codeClass;
        out[kept++] = code;
    }
    out.resize(kept);
    return out;
}

bool beginsStretch(char32_t code)
{
    if (code < 0x300)
        return true;
    if ((code >= vowelFirst && code < vowelFirst + vowelCount) || (code > trailFirst && code < trailFirst + trailCount))
        return false; // Hangul vowels and trailing consonants join the syllable before them
    // A class-0 code point still does not begin a stretch when joiningStarters lists it.
    return combiningClass(code) == 0
           && !std::binary_search(joiningStarters, joiningStarters + joiningStartersCount, code);
}

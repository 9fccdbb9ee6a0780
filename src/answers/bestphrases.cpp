/*
 * Hands out phrases in cost bands: next() drains the current sorted band, and when it is used up
 * fillBand() walks every multiset of classes whose cost falls in [lo, lo + width), then moves lo
 * up. Remainders live in Packing's guarded words, and each depth of the recursion owns one slot of
 * a shared scratch buffer. The walk prunes each branch with reach(), which asks whether the rest
 * can be finished within what is left of the band and stores the lower bounds it learns in a
 * BoundTable, starting from FinishBound's estimate. The width halves when a band overflows and
 * doubles when a band comes back sparse.
 */
#include "bestphrases.h"

#include "finishbound.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace {

// A cost no finish reaches, kept at a quarter of the range so that adding a few costs to it stays
// in range.
constexpr long long unbounded = std::numeric_limits<long long>::max() / 4;

// Remainders as a few 64-bit words: each letter kind a field wide enough for its count
// plus a guard bit above it, no field across two words. Subtracting a class's packed need
// from a remainder whose guard bits are set leaves a guard bit cleared exactly where the
// class needs more of a letter than is left.
struct Packing {
    // Starts at 1, so a word with no kinds still packs into one word.
    int words = 1;
    std::vector<int> wordOf, shiftOf;
    std::vector<std::uint64_t> mask, guards; // mask per kind, guards per word

    explicit Packing(const std::vector<int> &held)
    {
        int used = 0;
        for (int count : held) {
            // Example: a count of 5 takes bit_width 3 value bits plus the guard, 4 bits in all; a
            // count of 0 takes only the guard bit.
            const int width = std::bit_width(static_cast<unsigned>(count)) + 1;
            // A field that would cross bit 64 starts the next word instead, so a borrow never has
            // to pass between words.
            if (used + width > 64) {
                ++words;
                used = 0;
            }
            wordOf.push_back(words - 1);
            shiftOf.push_back(used);
            // The value bits only, below the guard: width 4 at shift 8 gives 0b111 << 8.
            mask.push_back(((std::uint64_t(1) << (width - 1)) - 1) << used);
            used += width;
        }
        guards.assign(words, 0);
        // The guard is the bit just above each mask, because adding 1 << shift carries out of the
        // all-ones value bits into it; with an empty mask (count 0) it is the field's only bit.
        for (std::size_t k = 0; k < held.size(); ++k)
            guards[wordOf[k]] |= (mask[k] + (std::uint64_t(1) << shiftOf[k])) & ~mask[k];
    }

    void pack(const std::vector<int> &counts, std::uint64_t *out) const
    {
        // Cleared first because the fields are ORed in.
        std::fill(out, out + words, 0);
        for (std::size_t k = 0; k < counts.size(); ++k)
            out[wordOf[k]] |= std::uint64_t(counts[k]) << shiftOf[k];
    }
    int count(const std::uint64_t *bag, int kind) const
    {
        return int((bag[wordOf[kind]] & mask[kind]) >> shiftOf[kind]);
    }
    // out = bag - need, when need fits in bag.
    bool take(const std::uint64_t *bag, const std::uint64_t *need, std::uint64_t *out) const
    {
        for (int w = 0; w < words; ++w) {
            // Setting the guards first gives each field a bit of its own to borrow from, so a
            // shortfall never reaches the field above. Example: a 2-bit field holding 2 with guard
            // 0b100: 0b110 − 1 = 0b101 keeps the guard and leaves 1, while 0b110 − 3 = 0b011
            // clears it.
            const std::uint64_t left = (bag[w] | guards[w]) - need[w];
            // A cleared guard means some kind ran short; out may already hold the earlier words,
            // and callers ignore it on false.
            if ((left & guards[w]) != guards[w])
                return false;
            // Guards are stripped so that the result is a plain remainder again, usable as a table
            // key and by empty().
            out[w] = left & ~guards[w];
        }
        return true;
    }
    bool empty(const std::uint64_t *bag) const
    {
        return std::all_of(bag, bag + words, [](std::uint64_t w) { return w == 0; });
    }
};

// Learned lower bounds on the cost of finishing a remainder: open addressing, linear
// probing, at most `limit` entries (past that, only entries already held are raised).
class BoundTable {
public:
    // 1024 slots, doubled by grow, keep the slot count a power of two, which find's masking needs.
    BoundTable(int words, std::size_t limit) : m_words(words), m_limit(limit) { grow(1024); }

    // An absent key gives the caller's fallback, which is not stored.
    long long get(const std::uint64_t *key, long long otherwise) const
    {
        const std::size_t at = find(key);
        return m_used[at] ? m_bounds[at] : otherwise;
    }
    void raise(const std::uint64_t *key, long long bound)
    {
        std::size_t at = find(key);
        if (m_used[at]) {
            // Bounds only rise: a later failure with a larger budget proves a larger bound for the
            // same remainder.
            m_bounds[at] = std::max(m_bounds[at], bound);
            return;
        }
        // When full, a new remainder is dropped, and later calls fall back to the caller's
        // estimate for it.
        if (m_size >= m_limit)
            return;
        // At most half the slots are used, so find always meets an empty slot; the slot is looked
        // up again because growing moves every key.
        if (2 * (m_size + 1) > m_used.size()) {
            grow(2 * m_used.size());
            at = find(key);
        }
        m_used[at] = 1;
        std::copy(key, key + m_words, &m_keys[at * m_words]);
        m_bounds[at] = bound;
        ++m_size;
    }

private:
    std::size_t find(const std::uint64_t *key) const
    {
        // Mixes each key word in by xor, multiply and shift, then masks the result to the slot
        // count.
        std::uint64_t h = 0x9e3779b97f4a7c15ULL;
        for (int w = 0; w < m_words; ++w)
            h = (h ^ key[w]) * 0xff51afd7ed558ccdULL, h ^= h >> 32;
        const std::size_t slots = m_used.size();
        std::size_t at = h & (slots - 1);
        // Linear probing stops at the key's own slot or at the first empty one, which is where
        // raise inserts.
        while (m_used[at] && !std::equal(key, key + m_words, &m_keys[at * m_words]))
            at = (at + 1) & (slots - 1);
        return at;
    }
    void grow(std::size_t slots)
    {
        // The old arrays are moved out, and each used entry is reinserted through find into the
        // new, empty arrays.
        std::vector<std::uint64_t> keys = std::move(m_keys);
        std::vector<long long> bounds = std::move(m_bounds);
        std::vector<char> used = std::move(m_used);
        m_keys.assign(slots * m_words, 0);
        m_bounds.assign(slots, 0);
        m_used.assign(slots, 0);
        for (std::size_t i = 0; i < used.size(); ++i)
            if (used[i]) {
                const std::size_t at = find(&keys[i * m_words]);
                m_used[at] = 1;
                std::copy(&keys[i * m_words], &keys[(i + 1) * m_words], &m_keys[at * m_words]);
                m_bounds[at] = bounds[i];
            }
    }

    int m_words;
    std::size_t m_limit, m_size = 0;
    std::vector<std::uint64_t> m_keys;
    std::vector<long long> m_bounds;
    std::vector<char> m_used;
};

// Throws invalid_argument for any class whose cost is negative, whose need has the wrong number of
// kinds, a negative count or no positive count, or whose form is not below forms; the bounds in
// reach and FinishBound take every cost as at least 0.
std::vector<BestClass> checked(std::vector<BestClass> classes, std::size_t kinds, int forms)
{
    for (const BestClass &c : classes)
        if (c.cost < 0 || c.need.size() != kinds || c.form < 0 || c.form >= forms
            || std::none_of(c.need.begin(), c.need.end(), [](int n) { return n > 0; })
            || std::any_of(c.need.begin(), c.need.end(), [](int n) { return n < 0; }))
            throw std::invalid_argument("a word class with a negative cost, no letters or no form");
    return classes;
}

int checkedRepeat(int repeatCost)
{
    if (repeatCost < 0)
        throw std::invalid_argument("a negative cost of a repeat");
    return repeatCost;
}

} // namespace

// All the state of one enumeration: lo and width give the current band [lo, lo + width), band and
// handed are its sorted phrases and how many next() has returned, and path holds the classes on
// the walk's current branch.
struct BestPhrases::Search {
    Packing packing;
    std::vector<BestClass> classes;
    PhraseSummaries summaries;
    int repeatCost;
    Options options;
    std::vector<std::uint64_t> needs;      // packed, classes × words
    std::vector<int> pivotOrder;           // letter kinds, fewest classes first
    std::vector<std::vector<int>> byPivot; // per kind: its classes, cheapest first
    FinishBound finish;                    // a lower bound per remainder
    std::vector<int> counts;               // a remainder's counts, for finish
    BoundTable bounds;
    std::vector<std::uint64_t> full, scratch; // the word's letters; remainders per depth
    // lo starts at a lower bound on every phrase's cost; 16 is only the first band's width, which
    // fillBand then changes.
    long long lo = 0, width = 16;
    std::vector<BestPhrase> band;
    std::size_t handed = 0;
    bool finished = false, overflowed = false, cancelled = false;
    std::uint64_t steps = 0;
    std::vector<int> path;

    // Members are set up in declaration order, so finish is built from the member classes after
    // checked() has validated them.
    Search(std::vector<int> held, std::vector<BestClass> c, PhraseShape s, Options o)
        : packing(held), classes(checked(std::move(c), held.size(), s.forms)), summaries(s),
          repeatCost(checkedRepeat(s.repeatCost)), options(o), finish(held, classes, o.boundStates),
          counts(held.size()), bounds(packing.words, o.memoEntries)
    {
        const int kinds = int(held.size());
        needs.resize(classes.size() * packing.words);
        std::vector<int> holders(kinds, 0);
        for (std::size_t i = 0; i < classes.size(); ++i) {
            const BestClass &cls = classes[i];
            packing.pack(cls.need, &needs[i * packing.words]);
            for (int k = 0; k < kinds; ++k)
                holders[k] += cls.need[k] > 0;
        }
        pivotOrder.resize(kinds);
        std::iota(pivotOrder.begin(), pivotOrder.end(), 0);
        // Rarest first: the kind that the fewest classes need becomes the first pivot, so the top
        // of the walk has the fewest choices; ties keep kind order.
        std::stable_sort(pivotOrder.begin(), pivotOrder.end(), [&](int a, int b) { return holders[a] < holders[b]; });
        byPivot.resize(kinds);
        for (int i = 0; i < int(classes.size()); ++i) {
            for (int k = 0; k < kinds; ++k)
                if (classes[i].need[k] > 0)
                    byPivot[k].push_back(i);
        }
        // Cheapest first within each list, which reach's early break relies on; the sort is stable
        // so that equal costs keep class order.
        for (std::vector<int> &list : byPivot)
            std::stable_sort(list.begin(), list.end(), [&](int a, int b) { return classes[a].cost < classes[b].cost; });
        full.resize(packing.words);
        packing.pack(held, full.data());
        const long long start = finishBound(full.data());
        // An empty word, or a letter that no class can take, lists no phrase at all; otherwise lo
        // begins at the word's bound plus the least term reachable from the empty shape.
        finished = packing.empty(full.data()) || start >= FinishBound::unfinishable;
        lo = finished ? 0 : start + summaries.least(0);
    }

    int pivot(const std::uint64_t *rem) const
    {
        for (int k : pivotOrder)
            if (packing.count(rem, k) > 0)
                return k;
        // Reached only for an empty remainder, which every caller checks first.
        return -1;
    }
    long long finishBound(const std::uint64_t *rem)
    {
        for (std::size_t k = 0; k < counts.size(); ++k)
            counts[k] = packing.count(rem, int(k));
        return finish.of(counts.data());
    }
    // Each depth owns words slots of scratch. Growth doubles the buffer and may move it, so
    // callers fetch at(depth) again after at(depth + 1) instead of keeping an older pointer.
    std::uint64_t *at(std::size_t depth)
    {
        if (scratch.size() < (depth + 1) * packing.words)
            scratch.resize(2 * (depth + 1) * packing.words);
        return &scratch[depth * packing.words];
    }
    bool stopped()
    {
        // Polls the cancel flag once every 4096 steps; once set, cancelled stays true and every
        // walk returns.
        if ((++steps & 4095) == 0 && options.cancel && options.cancel->load())
            cancelled = true;
        return cancelled;
    }

    // The cost of finishing rem (at scratch depth) if some way costs less than budget, or
    // else a lower bound on it of at least budget, which the table learns.
    long long reach(std::size_t depth, long long budget)
    {
        const std::uint64_t *rem = at(depth);
        if (packing.empty(rem))
            return 0;
        // A learned bound replaces FinishBound's estimate rather than combining with it.
        long long known = bounds.get(rem, finishBound(rem));
        // If the bound already reaches budget, or the search is cancelled, budget or more is
        // reported, so callers prune this branch.
        if (known >= budget || stopped())
            return std::max(known, budget);
        long long least = unbounded;
        // Every finish must cover the pivot letter, so only the pivot's classes are tried,
        // cheapest first.
        for (int c : byPivot[pivot(rem)]) {
            // Costs are sorted, so once a class costs budget or the best bound found, no later
            // class can do better; its cost still bounds all the untried finishes from below.
            if (classes[c].cost >= std::min(budget, least)) {
                least = std::min<long long>(least, classes[c].cost);
                break;
            }
            std::uint64_t *after = at(depth + 1);
            // A class needing more of some letter than is left is skipped and leaves least
            // unchanged.
            if (!packing.take(at(depth), &needs[c * packing.words], after))
                continue;
            // A rest below budget − cost makes the whole finish cheaper than budget, and that
            // finish is returned at once without searching for a cheaper one; callers only compare
            // the result with budget.
            const long long cost = classes[c].cost + reach(depth + 1, budget - classes[c].cost);
            if (cost < budget)
                return cost;
            least = std::min(least, cost);
        }
        // Every branch came out at budget or above, so least (at least budget, or unbounded when
        // no class fitted) is a proven bound for this remainder and is stored for later calls.
        bounds.raise(at(depth), least);
        return least;
    }

    // Lists every phrase from here whose cost lies in [lo, hi) into band.
    void walk(std::size_t depth, int summary, long long spent, int previous, int previousPivot, long long hi)
    {
        // An overflowed band ends the walk at once, because fillBand will redo it narrower.
        if (overflowed || stopped())
            return;
        const std::uint64_t *rem = at(depth);
        if (packing.empty(rem)) {
            const long long cost = spent + summaries.term(summary);
            if (cost >= lo && cost < hi) {
                BestPhrase phrase{path, cost};
                // path is in walk order, pivot group by pivot group; sorting gives the ascending
                // list that BestPhrase promises.
                std::sort(phrase.classes.begin(), phrase.classes.end());
                band.push_back(std::move(phrase));
                // Overflow counts only while the band spans more than one cost; a width-1 band
                // keeps all its phrases, however many there are.
                overflowed = band.size() > options.bandPhrases && hi - lo > 1;
            }
            return;
        }
        // depth counts the classes taken so far, repeats included.
        if (options.maxWords > 0 && depth >= std::size_t(options.maxWords))
            return;
        const int p = pivot(rem);
        for (int c : byPivot[p]) {
            // While the pivot stays the same, class indices never rise, so each multiset is built
            // once. A pivot kind that runs out never returns, so every repeat of a class is
            // adjacent and is met here.
            if (p == previousPivot && c > previous)
                continue;
            long long cost = spent + classes[c].cost;
            // Each further use is charged: c, c, c pays repeatCost twice.
            if (p == previousPivot && c == previous)
                cost += repeatCost;
            const int next = summaries.after(summary, classes[c].form);
            std::uint64_t *after = at(depth + 1);
            if (!packing.take(at(depth), &needs[c * packing.words], after))
                continue;
            // For the phrase to land below hi, the rest must cost less than hi − cost −
            // least(next), least(next) being the smallest term the shape can still reach; when
            // nothing is left, the term itself is checked instead.
            const long long budget = packing.empty(after) ? 1 : hi - cost - summaries.least(next);
            if (packing.empty(after) ? cost + summaries.term(next) >= hi : reach(depth + 1, budget) >= budget)
                continue;
            path.push_back(c);
            walk(depth + 1, next, cost, c, p, hi);
            // Popping restores path for the next sibling.
            path.pop_back();
            if (overflowed || cancelled)
                return;
        }
    }

    // Whether any phrase costs at least lo (the walk's first such leaf ends it; branches
    // that cannot be finished at all are left at once).
    bool anyFrom(std::size_t depth, int summary, long long spent, int previous, int previousPivot)
    {
        if (stopped())
            return false;
        const std::uint64_t *rem = at(depth);
        // The first leaf at or above lo ends the search, so the test is cheap when later phrases
        // exist.
        if (packing.empty(rem))
            return spent + summaries.term(summary) >= lo;
        if (options.maxWords > 0 && depth >= std::size_t(options.maxWords))
            return false;
        const int p = pivot(rem);
        for (int c : byPivot[p]) {
            if (p == previousPivot && c > previous)
                continue;
            const long long cost = spent + classes[c].cost + (p == previousPivot && c == previous ? repeatCost : 0);
            std::uint64_t *after = at(depth + 1);
            // With the budget at unfinishable, reach only tells whether the rest can be finished
            // at all.
            if (packing.take(at(depth), &needs[c * packing.words], after)
                && reach(depth + 1, FinishBound::unfinishable) < FinishBound::unfinishable
                && anyFrom(depth + 1, summaries.after(summary, classes[c].form), cost, c, p))
                return true;
        }
        return false;
    }

    // Fills the next band that holds phrases; false past the last phrase.
    bool fillBand()
    {
        band.clear();
        handed = 0;
        // Bands are walked until one holds phrases or no phrase is left.
        while (band.empty() && !finished) {
            const long long hi = lo + width;
            overflowed = false;
            std::copy(full.begin(), full.end(), at(0));
            walk(0, 0, 0, -1, -1, hi);
            // A cancelled walk leaves a partial band, and none of it is handed out.
            if (cancelled)
                return false;
            if (overflowed) {
                band.clear();
                // Too many phrases: the same lo is walked again at half the width, for example 16,
                // 8, 4, down to 1, where overflow cannot happen.
                width = std::max<long long>(1, width / 2);
                continue;
            }
            if (band.empty()) {
                // An empty band moves lo on, and the search ends for good when no phrase costs at
                // least the new lo or it was cancelled.
                lo = hi;
                std::copy(full.begin(), full.end(), at(0));
                finished = !anyFrom(0, 0, 0, -1, -1) || cancelled;
            } else {
                lo = hi;
            }
            // A band under a quarter of bandPhrases (under 4096 with the default 16384) doubles
            // the next width, so sparse cost ranges take fewer walks.
            if (band.size() < options.bandPhrases / 4)
                width *= 2;
        }
        // Equal costs are ordered by their sorted class lists, compared element by element.
        std::sort(band.begin(), band.end(), [](const BestPhrase &a, const BestPhrase &b) {
            return a.cost != b.cost ? a.cost < b.cost : a.classes < b.classes;
        });
        return !band.empty();
    }
};

BestPhrases::BestPhrases(std::vector<int> held, std::vector<BestClass> classes, PhraseShape shape)
    : BestPhrases(std::move(held), std::move(classes), std::move(shape), Options{})
{
}

BestPhrases::BestPhrases(std::vector<int> held, std::vector<BestClass> classes, PhraseShape shape, Options options)
    : m_search(new Search(std::move(held), std::move(classes), std::move(shape), options))
{
}

BestPhrases::~BestPhrases() { delete m_search; }

std::optional<BestPhrase> BestPhrases::next()
{
    Search &s = *m_search;
    // Refills only once every phrase of the band has been returned; a cancelled search returns
    // nothing without walking again.
    if (s.handed == s.band.size() && (s.cancelled || !s.fillBand()))
        return std::nullopt;
    return s.band[s.handed++];
}

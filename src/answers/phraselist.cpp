/*
 * Maps between phrase numbers and cursor frames, and steps a cursor through the phrases in order.
 * Each Frame fixes, at one table node, the place of the class chosen, how many copies of it and
 * which members. restOf then gives the node and starting place for the rest, so a phrase is a
 * chain of frames ending when the node is negative. unrank turns a number into frames, rankOf
 * turns frames back into it, and advanceFrom moves frames to the next phrase. collect turns frames
 * into word indexes, contained words first.
 */
#include "phrasetable.h"

#include <algorithm>

// Ranking and stepping over a PhraseList's table: phrase k unranked to its frames, a
// cursor's frames ranked back, and the cursor's steps to the next phrase.

using namespace PhraseTable;

template<class Count>
void PhraseList::Table::unrank(Count index, std::vector<Cursor::Frame> &frames) const
{
    frames.clear();
    int node = root;
    int from = 0;
    while (node >= 0) {
        const Node &n = nodes[std::size_t(node)];
        const Count *all = countsOf<Count>(node);
        // The place whose block holds the index: the last with suffix >= suffix(from) − index.
        const Count target = all[from] - index;
        // Example: counts [10, 6, 2] from place 0 with index 7 give target 3. The search stops at
        // place 1 (6 ≥ 3, 2 < 3), and index becomes 7 − (10 − 6) = 3, within place 1's phrases.
        int low = from, high = int(n.length) - 1;
        while (low < high) {
            const int middle = (low + high + 1) / 2;
            if (all[middle] >= target)
                low = middle;
            else
                high = middle - 1;
        }
        index -= all[from] - all[low];
        const int c = classAt(node, low);
        Cursor::Frame frame;
        frame.node = node;
        frame.place = low;
        // More copies come first: each k takes rest × C(m + k − 1, k) numbers. choice is the
        // quotient by rest, and the remainder numbers the rest of the phrase; a k whose rest has
        // no phrases is passed over.
        for (int k = mostCopies(node, c); k >= 1; --k) {
            const Count rest = restCount<Count>(node, low, k);
            if (isZero(rest))
                continue;
            const Count block = times(rest, multichoose(std::uint64_t(classes[std::size_t(c)].size), std::uint64_t(k)));
            if (index < block) {
                frame.copies = k;
                frame.choice = Count(index / rest).template convert_to<std::uint64_t>();
                index = index % rest;
                break;
            }
            index -= block;
        }
        frames.push_back(frame);
        // The rest's node and first place; a negative node ends the phrase.
        std::tie(node, from) = restOf(node, low, frame.copies);
    }
}

template<>
void PhraseList::Table::unrank<std::uint64_t>(std::uint64_t index, std::vector<Cursor::Frame> &frames) const
{
    // The same walk in 64 bits.
    frames.clear();
    int node = root;
    int from = 0;
    while (node >= 0) {
        const Node &n = nodes[std::size_t(node)];
        const std::uint64_t *all = countsOf<std::uint64_t>(node);
        const std::uint64_t target = all[from] - index;
        // The counts do not rise along the places. upper_bound with greater finds the first count
        // below target, and the one before it is the last at or above it, the place the generic
        // binary search finds.
        const std::uint64_t *found =
            std::upper_bound(all + from, all + n.length, target, std::greater<std::uint64_t>()) - 1;
        const int place = int(found - all);
        index -= all[from] - all[place];
        const int c = classAt(node, place);
        Cursor::Frame frame;
        frame.node = node;
        frame.place = place;
        for (int k = mostCopies(node, c); k >= 1; --k) {
            const std::uint64_t rest = restCount<std::uint64_t>(node, place, k);
            if (rest == 0)
                continue;
            const std::uint64_t block =
                rest * multichoose(std::uint64_t(classes[std::size_t(c)].size), std::uint64_t(k));
            if (index < block) {
                frame.copies = k;
                frame.choice = index / rest;
                index %= rest;
                break;
            }
            index -= block;
        }
        frames.push_back(frame);
        std::tie(node, from) = restOf(node, place, frame.copies);
    }
}

PhraseList::PhraseList() : m_table(std::make_shared<Table>()) {}

PhraseList::Problem PhraseList::problem() const { return m_table->problem; }
const ExactCount &PhraseList::count() const { return m_table->total; }
std::uint64_t PhraseList::count64() const { return saturated(m_table->total); }
std::size_t PhraseList::wordCount() const { return m_table->words.size(); }
std::size_t PhraseList::containedCount() const { return m_table->contained.size(); }
const LetterWord &PhraseList::word(std::size_t index) const { return m_table->words[index]; }
std::size_t PhraseList::memoryBytes() const { return m_table->memoryBytes(); }

PhraseList::Cursor PhraseList::cursorAt(const ExactCount &index) const
{
    Cursor cursor;
    cursor.m_table = m_table;
    const Table &t = *m_table;
    // Out of range gives a cursor at the end that still holds the table.
    if (index < 0 || index >= t.total)
        return cursor;
    cursor.m_atEnd = false;
    // The table's counts are ExactCount when exact is set, 64-bit otherwise, and unrank must read
    // them in that type.
    if (t.exact)
        t.unrank<ExactCount>(index, cursor.m_frames);
    else
        t.unrank<std::uint64_t>(index.convert_to<std::uint64_t>(), cursor.m_frames);
    cursor.collect();
    return cursor;
}

void PhraseList::Cursor::collect()
{
    const Table &t = *m_table;
    m_phrase.assign(t.contained.begin(), t.contained.end());
    for (const Frame &frame : m_frames) {
        const Table::Class &cls = t.classes[std::size_t(t.classAt(frame.node, frame.place))];
        // A one-member class repeats its word copies times. Otherwise membersOf decodes choice
        // into copies offsets, shifted by cls.first, so a class's members are consecutive word
        // indexes from first.
        if (cls.size == 1) {
            m_phrase.insert(m_phrase.end(), std::size_t(frame.copies), cls.first);
        } else {
            const std::size_t start = m_phrase.size();
            membersOf(frame.choice, cls.size, frame.copies, m_phrase);
            for (std::size_t at = start; at < m_phrase.size(); ++at)
                m_phrase[at] += cls.first;
        }
    }
}

void PhraseList::Cursor::next() { advanceFrom(m_frames.size()); }

// From the deepest frame below start upwards, each frame tries the next choice of members, then
// fewer copies whose rest still has phrases, then the next place with its most copies. This is the
// order unrank counts in. The first frame that moves is kept and the frames beneath it are
// rebuilt; if none moves, the cursor is at the end.
void PhraseList::Cursor::advanceFrom(std::size_t start)
{
    if (m_atEnd)
        return;
    const Table &t = *m_table;
    for (std::size_t depth = start; depth-- > 0;) {
        Frame &frame = m_frames[depth];
        const Table::Node &node = t.nodes[std::size_t(frame.node)];
        const int c = t.classAt(frame.node, frame.place);
        bool moved = false;
        const int classSize = t.classes[std::size_t(c)].size;
        // A choice stays below C(m + copies − 1, copies), the ways to pick copies members of an
        // m-member class.
        if (classSize > 1 && frame.choice + 1 < multichoose(std::uint64_t(classSize), std::uint64_t(frame.copies))) {
            ++frame.choice;
            moved = true;
        }
        for (int k = frame.copies - 1; !moved && k >= 1; --k) {
            if (t.restPositive(frame.node, frame.place, k)) {
                frame.copies = k;
                frame.choice = 0;
                moved = true;
            }
        }
        if (!moved && std::uint32_t(frame.place + 1) < node.length) {
            ++frame.place;
            const int next = t.classAt(frame.node, frame.place);
            for (int k = t.mostCopies(frame.node, next); k >= 1; --k) {
                if (t.restPositive(frame.node, frame.place, k)) {
                    frame.copies = k;
                    break;
                }
            }
            frame.choice = 0;
            moved = true;
        }
        if (!moved)
            continue;
        // The first phrase of the rest.
        m_frames.resize(depth + 1);
        // The first phrase of the rest: each deeper node starts at its from place, with the most
        // copies that leave phrases and choice 0.
        auto [child, from] = t.restOf(m_frames.back().node, m_frames.back().place, m_frames.back().copies);
        while (child >= 0) {
            Frame first;
            first.node = child;
            first.place = from;
            for (int k = t.mostCopies(child, t.classAt(child, from)); k >= 1; --k) {
                if (t.restPositive(child, from, k)) {
                    first.copies = k;
                    break;
                }
            }
            m_frames.push_back(first);
            std::tie(child, from) = t.restOf(child, from, first.copies);
        }
        collect();
        return;
    }
    m_atEnd = true;
    m_frames.clear();
    m_phrase.clear();
}

std::vector<int> PhraseList::phraseAt(const ExactCount &index) const { return cursorAt(index).phrase(); }

template<class Count>
Count PhraseList::Table::rankOf(const std::vector<Cursor::Frame> &frames) const
{
    // The sum unrank takes apart. At each frame it adds the phrases at earlier places, the blocks
    // of larger copy counts, and choice whole rests; a rest with no phrases adds nothing.
    Count rank(0);
    int from = 0;
    for (const Cursor::Frame &frame : frames) {
        const Count *all = countsOf<Count>(frame.node);
        rank += all[from] - all[frame.place];
        const int c = classAt(frame.node, frame.place);
        const int classSize = classes[std::size_t(c)].size;
        for (int k = mostCopies(frame.node, c); k > frame.copies; --k)
            rank += times(restCount<Count>(frame.node, frame.place, k),
                          multichoose(std::uint64_t(classSize), std::uint64_t(k)));
        rank += times(restCount<Count>(frame.node, frame.place, frame.copies), frame.choice);
        // The next frame's counts are read from the place restOf gives.
        from = restOf(frame.node, frame.place, frame.copies).second;
    }
    return rank;
}

ExactCount PhraseList::rankOf(const Cursor &cursor) const
{
    const Table &t = *m_table;
    // Ranks are summed in the same type the table's counts use.
    return t.exact ? t.rankOf<ExactCount>(cursor.m_frames) : ExactCount(t.rankOf<std::uint64_t>(cursor.m_frames));
}

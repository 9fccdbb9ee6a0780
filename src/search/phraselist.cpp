#include "phrasetable.h"

#include "textcoding.h"
#include "uppercase.h"

#include <algorithm>

// Reading a PhraseList's table: unranking and ranking phrases, cursors, find and the
// stream.

using namespace PhraseTable;

PhraseList::Table::FindPruning PhraseList::Table::pruningFor(const std::u16string &upperPattern) const
{
    std::u16string piece, run;
    for (const char16_t unit : upperPattern + u"*") {
        if (unit == u'*' || unit == u'?' || unit == u' ') {
            if (run.size() > piece.size())
                piece = run;
            run.clear();
        } else {
            run += unit;
        }
    }
    FindPruning pruning;
    pruning.prune = !piece.empty();
    pruning.wordHolds.assign(words.size(), 0);
    for (std::size_t w = 0; pruning.prune && w < words.size(); ++w) {
        pruning.wordHolds[w] =
            upperWords[w].find(piece) != std::u16string::npos || upperWords[w].find(u' ') != std::u16string::npos;
        if (pruning.wordHolds[w] && std::find(contained.begin(), contained.end(), int(w)) != contained.end())
            pruning.prune = false;
    }
    for (std::size_t c = 0; pruning.prune && c < classes.size(); ++c) {
        for (int m = 0; m < classes[c].members; ++m)
            if (pruning.wordHolds[std::size_t(classes[c].first + m)]) {
                pruning.holdingClasses.push_back(int(c));
                break;
            }
    }
    return pruning;
}

bool PhraseList::Table::restMayHold(const FindPruning &pruning, const Cursor::Frame &frame) const
{
    const Node &n = nodes[std::size_t(frame.node)];
    const int c = classAt(frame.node, frame.position);
    const std::uint64_t left = n.remainder - std::uint64_t(frame.copies) * classes[std::size_t(c)].key;
    if (left == 0 || (limited && n.wordsLeft - frame.copies <= 0))
        return false;
    const auto &holding = pruning.holdingClasses;
    for (auto d = std::upper_bound(holding.begin(), holding.end(), c); d != holding.end(); ++d) {
        const auto &digits = classes[std::size_t(*d)].digits;
        if (std::all_of(digits.begin(), digits.end(), [&](const std::pair<int, int> &need) {
                return digitOf(frame.node, need.first) - frame.copies * classDigit(c, need.first) >= need.second;
            }))
            return true;
    }
    return false;
}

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
        frame.position = low;
        for (int k = mostCopies(node, c); k >= 1; --k) {
            const Count rest = restCount<Count>(node, low, k);
            if (isZero(rest))
                continue;
            const Count block =
                times(rest, multichoose(std::uint64_t(classes[std::size_t(c)].members), std::uint64_t(k)));
            if (index < block) {
                frame.copies = k;
                frame.members = Count(index / rest).template convert_to<std::uint64_t>();
                index = index % rest;
                break;
            }
            index -= block;
        }
        frames.push_back(frame);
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
        const std::uint64_t *found =
            std::upper_bound(all + from, all + n.length, target, std::greater<std::uint64_t>()) - 1;
        const int place = int(found - all);
        index -= all[from] - all[place];
        const int c = classAt(node, place);
        Cursor::Frame frame;
        frame.node = node;
        frame.position = place;
        for (int k = mostCopies(node, c); k >= 1; --k) {
            const std::uint64_t rest = restCount<std::uint64_t>(node, place, k);
            if (rest == 0)
                continue;
            const std::uint64_t block =
                rest * multichoose(std::uint64_t(classes[std::size_t(c)].members), std::uint64_t(k));
            if (index < block) {
                frame.copies = k;
                frame.members = index / rest;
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
const LetterWord &PhraseList::word(std::size_t index) const { return m_table->words[index]; }
std::size_t PhraseList::memoryBytes() const { return m_table->memoryBytes(); }

PhraseList::Cursor PhraseList::cursorAt(const ExactCount &index) const
{
    Cursor cursor;
    cursor.m_table = m_table;
    const Table &t = *m_table;
    if (index < 0 || index >= t.total)
        return cursor;
    cursor.m_atEnd = false;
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
        const Table::Class &cls = t.classes[std::size_t(t.classAt(frame.node, frame.position))];
        if (cls.members == 1) {
            m_phrase.insert(m_phrase.end(), std::size_t(frame.copies), cls.first);
        } else {
            const std::size_t start = m_phrase.size();
            membersOf(frame.members, cls.members, frame.copies, m_phrase);
            for (std::size_t at = start; at < m_phrase.size(); ++at)
                m_phrase[at] += cls.first;
        }
    }
}

void PhraseList::Cursor::next() { advanceFrom(m_frames.size()); }

void PhraseList::Cursor::advanceFrom(std::size_t start)
{
    if (m_atEnd)
        return;
    const Table &t = *m_table;
    for (std::size_t depth = start; depth-- > 0;) {
        Frame &frame = m_frames[depth];
        const Table::Node &node = t.nodes[std::size_t(frame.node)];
        const int c = t.classAt(frame.node, frame.position);
        bool moved = false;
        const int members = t.classes[std::size_t(c)].members;
        if (members > 1 && frame.members + 1 < multichoose(std::uint64_t(members), std::uint64_t(frame.copies))) {
            ++frame.members;
            moved = true;
        }
        for (int k = frame.copies - 1; !moved && k >= 1; --k) {
            if (t.restPositive(frame.node, frame.position, k)) {
                frame.copies = k;
                frame.members = 0;
                moved = true;
            }
        }
        if (!moved && std::uint32_t(frame.position + 1) < node.length) {
            ++frame.position;
            const int next = t.classAt(frame.node, frame.position);
            for (int k = t.mostCopies(frame.node, next); k >= 1; --k) {
                if (t.restPositive(frame.node, frame.position, k)) {
                    frame.copies = k;
                    break;
                }
            }
            frame.members = 0;
            moved = true;
        }
        if (!moved)
            continue;
        // The first phrase of the rest.
        m_frames.resize(depth + 1);
        auto [child, from] = t.restOf(m_frames.back().node, m_frames.back().position, m_frames.back().copies);
        while (child >= 0) {
            Frame first;
            first.node = child;
            first.position = from;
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

std::string PhraseList::utf8(const std::vector<int> &phrase) const
{
    std::string text;
    for (std::size_t at = 0; at < phrase.size(); ++at) {
        if (at > 0)
            text += ' ';
        text += m_table->words[std::size_t(phrase[at])].spelling;
    }
    return text;
}

std::u16string PhraseList::text(const std::vector<int> &phrase) const { return utf16FromUtf8(utf8(phrase)); }

std::u16string PhraseList::upperText(const std::vector<int> &phrase) const
{
    std::u16string text;
    for (std::size_t at = 0; at < phrase.size(); ++at) {
        if (at > 0)
            text += u' ';
        text += m_table->upperWords[std::size_t(phrase[at])];
    }
    return text;
}

template<class Count>
Count PhraseList::Table::rankOf(const std::vector<Cursor::Frame> &frames) const
{
    Count rank(0);
    int from = 0;
    for (const Cursor::Frame &frame : frames) {
        const Count *all = countsOf<Count>(frame.node);
        rank += all[from] - all[frame.position];
        const int c = classAt(frame.node, frame.position);
        const int members = classes[std::size_t(c)].members;
        for (int k = mostCopies(frame.node, c); k > frame.copies; --k)
            rank += times(restCount<Count>(frame.node, frame.position, k),
                          multichoose(std::uint64_t(members), std::uint64_t(k)));
        rank += times(restCount<Count>(frame.node, frame.position, frame.copies), frame.members);
        from = restOf(frame.node, frame.position, frame.copies).second;
    }
    return rank;
}

ExactCount PhraseList::rankOf(const Cursor &cursor) const
{
    const Table &t = *m_table;
    return t.exact ? t.rankOf<ExactCount>(cursor.m_frames) : ExactCount(t.rankOf<std::uint64_t>(cursor.m_frames));
}

std::optional<ExactCount> PhraseList::scan(const TextPattern &pattern, const ExactCount &from, const ExactCount &end,
                                           bool last, const std::atomic<bool> *cancel, bool *cancelled) const
{
    const Table &t = *m_table;
    if (cancelled)
        *cancelled = false;
    if (from >= end)
        return std::nullopt;
    Cursor cursor = cursorAt(from < 0 ? ExactCount(0) : from);

    const Table::FindPruning pruning = t.pruningFor(pattern.upperPattern());

    std::optional<ExactCount> found;
    std::u16string text;
    std::uint64_t steps = 0;
    while (!cursor.atEnd()) {
        if ((++steps & 1023) == 0) {
            if (cancel && cancel->load(std::memory_order_relaxed)) {
                if (cancelled)
                    *cancelled = true;
                return std::nullopt;
            }
            if (rankOf(cursor) >= end)
                break;
        }
        const bool mayMatch = !pruning.prune
                              || std::any_of(cursor.phrase().begin(), cursor.phrase().end(),
                                             [&pruning](int w) { return pruning.wordHolds[std::size_t(w)] != 0; });
        if (!mayMatch) {
            std::size_t depth = 0;
            while (depth + 1 < cursor.m_frames.size() && t.restMayHold(pruning, cursor.m_frames[depth]))
                ++depth;
            cursor.advanceFrom(depth + 1);
            continue;
        }
        text.clear();
        for (std::size_t at = 0; at < cursor.phrase().size(); ++at) {
            if (at > 0)
                text += u' ';
            text += t.upperWords[std::size_t(cursor.phrase()[at])];
        }
        if (pattern.matches(text)) {
            const ExactCount rank = rankOf(cursor);
            if (rank >= end)
                break;
            if (!last)
                return rank;
            found = rank;
        }
        cursor.next();
    }
    return found;
}

std::optional<ExactCount> PhraseList::findNext(const TextPattern &pattern, const ExactCount &from,
                                               const std::atomic<bool> *cancel, bool *cancelled,
                                               std::uint64_t span) const
{
    const ExactCount start = from < 0 ? ExactCount(0) : from;
    const ExactCount end = m_table->total - start > span ? ExactCount(start + span) : m_table->total;
    return scan(pattern, start, end, false, cancel, cancelled);
}

std::optional<ExactCount> PhraseList::findPrevious(const TextPattern &pattern, const ExactCount &before,
                                                   const std::atomic<bool> *cancel, bool *cancelled,
                                                   std::uint64_t span) const
{
    if (cancelled)
        *cancelled = false;
    // Stretches of growing length backwards from `before`, each scanned forwards.
    ExactCount end = before > m_table->total ? m_table->total : before;
    const ExactCount lowest = end > span ? ExactCount(end - span) : ExactCount(0);
    std::uint64_t stretch = 4096;
    while (end > lowest) {
        const ExactCount start = end - lowest > stretch ? ExactCount(end - stretch) : lowest;
        bool stopped = false;
        const std::optional<ExactCount> found = scan(pattern, start, end, true, cancel, &stopped);
        if (stopped) {
            if (cancelled)
                *cancelled = true;
            return std::nullopt;
        }
        if (found)
            return found;
        end = start;
        stretch = stretch < (std::uint64_t(1) << 40) ? stretch * 2 : stretch;
    }
    return std::nullopt;
}

std::uint64_t PhraseList::write(const ExactCount &from, std::optional<std::uint64_t> lines, bool crlf,
                                const std::function<bool(std::string_view)> &sink,
                                const std::atomic<bool> *cancel) const
{
    constexpr std::size_t chunk = 64 * 1024;
    std::string buffer;
    buffer.reserve(chunk);
    std::uint64_t written = 0;  // handed to the sink
    std::uint64_t buffered = 0; // in the buffer
    const std::string_view end = crlf ? std::string_view("\r\n") : std::string_view("\n");
    for (Cursor cursor = cursorAt(from < 0 ? ExactCount(0) : from);
         !cursor.atEnd() && (!lines || written + buffered < *lines); cursor.next()) {
        std::size_t length = end.size();
        for (const int w : cursor.phrase())
            length += m_table->words[std::size_t(w)].spelling.size() + 1;
        if (!buffer.empty() && buffer.size() + length > chunk) {
            if (!sink(buffer))
                return written;
            written += buffered;
            buffered = 0;
            buffer.clear();
            if (cancel && cancel->load(std::memory_order_relaxed))
                return written;
        }
        for (std::size_t at = 0; at < cursor.phrase().size(); ++at) {
            if (at > 0)
                buffer += ' ';
            buffer += m_table->words[std::size_t(cursor.phrase()[at])].spelling;
        }
        buffer += end;
        ++buffered;
    }
    if (!buffer.empty() && sink(buffer))
        written += buffered;
    return written;
}

std::u16string phraseCountText(const ExactCount &count)
{
    return decimalText(count) + (count == 1 ? u" phrase" : u" phrases");
}

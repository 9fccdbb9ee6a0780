#include "resultlist.h"

#include <sys/mman.h>

namespace {

bool fitsLatin1(const QString &word)
{
    for (QChar c : word)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

bool holdsLineBreak(const QString &word)
{
    return word.contains(QLatin1Char('\r')) || word.contains(QLatin1Char('\n'));
}

// Asks for transparent huge pages for a large block, which has a mapping of its own. The
// advice covers every page the block touches, which is the whole mapping: advice on part
// of it would split it, and a split mapping can no longer grow in place (mremap).
void adviseHugePages(void *data, qsizetype bytes)
{
    constexpr std::uintptr_t page = 4096;
    const auto begin = reinterpret_cast<std::uintptr_t>(data) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + std::uintptr_t(bytes) + page - 1) & ~(page - 1);
    madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
}

} // namespace

ResultList::ResultList(const QString &word)
    : m_word(word), m_n(int(word.size())), m_uniformLineLength(holdsLineBreak(word) ? -1 : word.size()),
      m_shown(word.size()), m_capacity(word.size())
{
    if (fitsLatin1(word)) {
        m_latin1Word = word.toLatin1();
        m_latin1 = std::make_shared<QByteArray>(m_latin1Word);
        m_latin1Candidate.assign(std::size_t(m_n) + 1, 0);
    } else {
        m_utf16 = std::make_shared<QString>(word);
        m_utf16Candidate.assign(std::size_t(m_n) + 1, 0);
    }
}

void ResultList::buildCandidate(const std::int32_t *positions)
{
    for (int place = 1; place <= m_n; ++place) {
        if (m_latin1)
            m_latin1Candidate[std::size_t(place)] = m_latin1Word.at(positions[place] - 1);
        else
            m_utf16Candidate[std::size_t(place)] = m_word.at(positions[place] - 1).unicode();
    }
}

void ResultList::setCapacity(qsizetype units)
{
    constexpr qsizetype hugePageWorthy = qsizetype(8) << 20;
    if (m_latin1) {
        m_latin1->reserve(units);
        m_latin1->resize(units);
        if (units >= hugePageWorthy)
            adviseHugePages(m_latin1->data(), units + 1);
        m_latin1Out = m_latin1->data();
    } else {
        m_utf16->reserve(units);
        m_utf16->resize(units);
        if (units >= hugePageWorthy)
            adviseHugePages(m_utf16->data(), (units + 1) * 2);
        m_utf16Out = reinterpret_cast<char16_t *>(m_utf16->data());
    }
    m_capacity = units;
}

void ResultList::reserveLines(std::int64_t lines)
{
    if (lines <= 0 || lines > (INT64_MAX - 2) / (m_n + 2))
        return;
    const qsizetype units = qsizetype(lines * (m_n + 2) - 2);
    if (ListGrowth::mayReserve(m_capacity, units, m_latin1 ? 1 : 2))
        setCapacity(units);
}

bool ResultList::grow()
{
    const qsizetype capacity = ListGrowth::grownCapacity(m_capacity, m_shown + m_n + 2, m_latin1 ? 1 : 2);
    if (capacity < 0)
        return false;
    setCapacity(capacity);
    return true;
}

Runtime::SharedText ResultList::text() const
{
    if (m_latin1)
        return Runtime::SharedText(std::shared_ptr<const QByteArray>(m_latin1), m_shown, m_uniformLineLength);
    return Runtime::SharedText(std::shared_ptr<const QString>(m_utf16), m_shown, m_uniformLineLength);
}

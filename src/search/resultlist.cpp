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

// Huge pages make the first touch of a list of tens of megabytes cheaper (one fault and
// one zeroing per 2 MiB: ten letters take 45 ms instead of 54). For blocks of hundreds of
// megabytes the kernel has to compact memory to find them, which costs more than it
// saves (eleven letters: 1.9 s instead of 0.6 s), so those keep ordinary pages.
constexpr qsizetype hugePagesFrom = qsizetype(8) << 20;
constexpr qsizetype hugePagesUpTo = qsizetype(256) << 20;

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
    if (m_latin1) {
        m_latin1->reserve(units);
        m_latin1->resize(units);
        m_latin1Out = m_latin1->data();
    } else {
        m_utf16->reserve(units);
        m_utf16->resize(units);
        m_utf16Out = reinterpret_cast<char16_t *>(m_utf16->data());
    }
    const qsizetype bytes = (units + 1) * (m_latin1 ? 1 : 2);
    if (bytes >= hugePagesFrom && bytes <= hugePagesUpTo)
        adviseHugePages(m_latin1 ? static_cast<void *>(m_latin1Out) : static_cast<void *>(m_utf16Out), bytes);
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

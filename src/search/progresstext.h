#pragma once

#include "captiontext.h"
#include "count.h"

#include <QString>
#include <cstdint>

// The texts a search writes. progressLine runs once per pass, so it formats digits
// itself into one allocation (about 40 ns) instead of concatenating temporaries.
namespace ProgressText {

// "17% done (1 of 6)"
QString progressLine(std::int64_t percent, std::uint64_t found, const Count &total);
// "Done! (6 combinations found)"
QString doneLine(const Count &total);
// "Aborted! (3 of 6 combos found)"
QString abortedLine(std::uint64_t found, const Count &total);
// "2 combos found"
QString combosFoundTip(std::uint64_t found);

// The progress line as a caption source: a pass stores its numbers (a few ns) and the
// digits are formatted only when the caption is read.
class ProgressLine : public Runtime::TextSource {
public:
    void set(std::int64_t percent, std::uint64_t found, const Count &total)
    {
        m_percent = percent;
        m_found = found;
        m_total = total;
    }
    QString text() const override { return progressLine(m_percent, m_found, m_total); }

private:
    std::int64_t m_percent = 0;
    std::uint64_t m_found = 0;
    Count m_total;
};

// "N combos found" as a caption source.
class FoundTip : public Runtime::TextSource {
public:
    void set(std::uint64_t found) { m_found = found; }
    QString text() const override { return combosFoundTip(m_found); }

private:
    std::uint64_t m_found = 0;
};

} // namespace ProgressText

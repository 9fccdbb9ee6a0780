/*
 * Formats the search's status texts into one fixed UTF-16 buffer with no intermediate strings.
 * Each line function fills a fresh TextWriter with literals and numbers, in the order they appear
 * in the line, and returns a copy of the units written. A Count is written as its digits when it
 * is exact, and as its own text otherwise.
 */
#include "progresstext.h"

#include <cmath>

namespace ProgressText {

namespace {

class TextWriter {
public:
    void put(const char *latin)
    {
        while (*latin)
            m_units[m_size++] = char16_t(*latin++);
    }
    // Digits come out least significant first and are then copied in reverse, so 407 is stored as
    // 7, 0, 4 and written as "407". Twenty slots fit the largest 64-bit value.
    void put(std::uint64_t value)
    {
        char16_t digits[20];
        int count = 0;
        do {
            digits[count++] = char16_t(u'0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (count > 0)
            m_units[m_size++] = digits[--count];
    }
    void put(std::int64_t value)
    {
        if (value < 0) {
            m_units[m_size++] = u'-';
            // Negating in unsigned arithmetic gives INT64_MIN's magnitude, 9223372036854775808,
            // which the signed type cannot hold.
            put(std::uint64_t(0) - std::uint64_t(value));
        } else {
            put(std::uint64_t(value));
        }
    }
    void put(const Count &count)
    {
        if (count.isExact()) {
            put(count.exactValue());
            return;
        }
        for (char16_t unit : count.text())
            m_units[m_size++] = unit;
    }
    std::u16string text() const { return std::u16string(m_units, std::size_t(m_size)); }

private:
    // put appends without checking for room, so all the pieces of one line together must stay
    // within 160 units.
    char16_t m_units[160];
    int m_size = 0;
};

} // namespace

std::int64_t wholePercent(double percentage) { return std::int64_t(std::nearbyint(percentage)); }

std::u16string progressLine(std::int64_t percent, std::uint64_t found, const Count &total)
{
    TextWriter writer;
    writer.put(percent);
    writer.put("% done (");
    writer.put(found);
    writer.put(" of ");
    writer.put(total);
    writer.put(")");
    return writer.text();
}

std::u16string doneLine(const Count &total)
{
    TextWriter writer;
    writer.put("Done! (");
    writer.put(total);
    writer.put(" combinations found)");
    return writer.text();
}

std::u16string abortedLine(std::uint64_t found, const Count &total)
{
    TextWriter writer;
    writer.put("Aborted! (");
    writer.put(found);
    writer.put(" of ");
    writer.put(total);
    writer.put(" combos found)");
    return writer.text();
}

std::u16string combosFoundTip(std::uint64_t found)
{
    TextWriter writer;
    writer.put(found);
    writer.put(" combos found");
    return writer.text();
}

} // namespace ProgressText

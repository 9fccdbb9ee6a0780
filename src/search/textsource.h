#pragma once

#include <cstdint>

// A text that is read in ranges rather than held: a stored string, or a list computed
// line by line. Positions and lengths count 16-bit units. A source never changes; a
// reader that shows a growing text holds the source and the length it has got to.
class TextSource {
public:
    virtual ~TextSource() = default;

    // Writes units [from, from + length) to `out`. The range lies inside the text.
    virtual void read(std::int64_t from, std::int64_t length, char16_t *out) const = 0;
    char16_t at(std::int64_t position) const
    {
        char16_t unit;
        read(position, 1, &unit);
        return unit;
    }

    // Whether every unit is below U+0100.
    virtual bool isLatin1() const = 0;

    // What a source vouches for about its lines, so that a reader can find any line by
    // arithmetic: every line has `length` units and holds exactly `innerBreaks` line
    // breaks, each a lone carriage return or a lone line feed, and lines are joined by
    // "\r\n". length -1: nothing is known, the text must be scanned.
    struct LineShape {
        std::int64_t length = -1;
        std::int64_t innerBreaks = 0;
    };
    virtual LineShape lineShape() const { return {}; }

    // For a list: the units of each of its lines (one an entry, whatever line breaks an
    // entry holds), the lines joined by "\r\n", so that line k starts at k (length + 2).
    // -1 for a text that is no such list, whose lines are those its breaks make.
    virtual std::int64_t listLineLength() const { return -1; }
};

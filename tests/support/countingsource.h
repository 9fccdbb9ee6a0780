#pragma once

#include "textsource.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

// A source that passes reads on to another and notes what they covered: the units read
// in all and the lowest and highest position touched since the last reset(). It vouches
// for what the source it wraps vouches for.
class CountingSource final : public TextSource {
public:
    explicit CountingSource(std::shared_ptr<const TextSource> inner) : m_inner(std::move(inner)) {}

    void read(std::int64_t from, std::int64_t length, char16_t *out) const override
    {
        m_inner->read(from, length, out);
        unitsRead += length;
        lowest = std::min(lowest, from);
        highest = std::max(highest, from + length);
    }
    bool isLatin1() const override { return m_inner->isLatin1(); }
    LineShape lineShape() const override { return m_inner->lineShape(); }

    void reset() const
    {
        unitsRead = 0;
        lowest = std::numeric_limits<std::int64_t>::max();
        highest = -1;
    }

    mutable std::int64_t unitsRead = 0;
    mutable std::int64_t lowest = std::numeric_limits<std::int64_t>::max(); // first unit read
    mutable std::int64_t highest = -1;                                      // one past the last unit read

private:
    std::shared_ptr<const TextSource> m_inner;
};

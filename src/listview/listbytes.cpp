/*
 * Produces a text's UTF-8 file bytes through one of three producers: a ListEncoder, a caller's
 * fill function, or this class's own chunked UTF-16-to-UTF-8 conversion from a TextSource.
 * forSaving picks the producer and works out the total byte count beforehand. fill() is then
 * called repeatedly and drives the chosen producer until it returns 0. The own conversion keeps
 * its read position in m_read across calls and appends the closing "\r\n" once, after the last
 * unit.
 */
#include "listbytes.h"

#include "arrangementlist.h"
#include "textcoding.h"

#include <algorithm>

namespace ListView {

namespace {

// Units read per step, which bounds the chunk buffer whatever the text's length.
constexpr std::int64_t chunkUnits = 1 << 16;

bool isHigh(char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool isLow(char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

// UTF-8 bytes of units[0, length); a lone surrogate, which UTF-8 cannot hold, is one
// byte, the '?' that QString::toUtf8() (and so the clipboard) puts in its place.
std::uint64_t utf8Bytes(const char16_t *units, std::int64_t length)
{
    std::uint64_t bytes = 0;
    for (std::int64_t i = 0; i < length; ++i) {
        const char16_t unit = units[i];
        if (unit < 0x80)
            bytes += 1;
        else if (unit < 0x800)
            bytes += 2;
        else if (isHigh(unit) && i + 1 < length && isLow(units[i + 1])) {
            // A valid pair is one code point above U+FFFF: 4 bytes for two units, and the low unit
            // is skipped.
            bytes += 4;
            ++i;
        } else
            bytes += isHigh(unit) || isLow(unit) ? 1 : 3;
    }
    return bytes;
}

} // namespace

ListBytes::ListBytes(std::shared_ptr<const TextSource> source, std::int64_t units, std::uint64_t totalBytes)
    : m_source(std::move(source)), m_units(units), m_totalBytes(totalBytes)
{
}

ListBytes::ListBytes(ListEncoder encoder)
    : m_units(0), m_totalBytes(encoder.totalBytes()), m_encoder(std::move(encoder))
{
}

ListBytes::ListBytes(std::function<std::size_t(char *, std::size_t)> fill, std::uint64_t totalBytes)
    : m_units(0), m_totalBytes(totalBytes), m_endWritten(true), m_fill(std::move(fill))
{
}

std::unique_ptr<ListBytes> ListBytes::forSaving(const SharedText &text)
{
    const std::int64_t units = text.size();
    if (const std::shared_ptr<const ArrangementList> &list = text.list()) {
        // Each line takes lineUnits units plus a 2-unit "\r\n" between lines, and the last line
        // has none, so adding 2 makes the division exact. For example, 4 lines of 3 units give 18
        // units, and (18 + 2) / (3 + 2) = 4.
        const std::uint64_t lines = std::uint64_t(units + 2) / std::uint64_t(list->lineUnits() + 2);
        const std::u32string characters = charactersOf(list->word());
        // The encoder path is taken only when no character of the word lies in the surrogate range
        // 0xD800–0xDFFF.
        if (std::none_of(characters.begin(), characters.end(),
                         [](char32_t character) { return character >= 0xD800 && character < 0xE000; }))
            return std::make_unique<ListBytes>(ListEncoder(list, ExactCount(0), lines, ListEncoder::Separator::CrLf));
        // Otherwise a fresh list of the same word is read unit by unit through the TextSource
        // constructor, so fill() never shares the caller's list.
        auto own = std::make_shared<const ArrangementList>(list->word());
        const std::u16string &word = own->word();
        // Lines keep pairs whole, but two lone surrogates may meet in a line as a pair: each
        // is counted as half a pair's 4 bytes, the most it can take.
        std::uint64_t lineBytes = 2;
        // lineBytes starts at 2 for the line break. For a word "aé" the count is 2 + 1 + 2 = 5
        // bytes per line.
        for (const char16_t unit : word)
            lineBytes += isHigh(unit) || isLow(unit) ? 2 : utf8Bytes(&unit, 1);
        return std::make_unique<ListBytes>(std::move(own), units, lines * lineBytes);
    }
    // Starts at 2 for the closing "\r\n" that fill() appends.
    std::uint64_t bytes = 2;
    std::vector<char16_t> chunk(std::size_t(std::min(units, chunkUnits)) + 1);
    for (std::int64_t from = 0; from < units;) {
        std::int64_t length = std::min(chunkUnits, units - from);
        text.copyTo(from, length, chunk.data());
        // A chunk ending on a high surrogate with more text after it gives that unit back to the
        // next chunk. A pair split across chunks is then still counted as 4 bytes, not as two '?'
        // bytes.
        if (from + length < units && isHigh(chunk[std::size_t(length) - 1]))
            --length;
        bytes += utf8Bytes(chunk.data(), length);
        from += length;
    }
    return std::make_unique<ListBytes>(text.source(), units, bytes);
}

std::size_t ListBytes::fill(char *buffer, std::size_t capacity)
{
    // Delegated producers handle their own end, including any closing line break.
    if (m_encoder)
        return m_encoder->fill(buffer, capacity);
    if (m_fill)
        return m_fill(buffer, capacity);
    std::size_t written = 0;
    // Each unit takes at most 3 bytes (a pair 4 for 2 units); two more are kept for the end.
    while (m_read < m_units && written + 8 <= capacity) {
        // Reserves 2 bytes for the closing break and allows 3 bytes per unit. With 8 bytes free
        // this gives (8 - 2) / 3 = 2 units, enough for a 4-byte pair.
        const std::int64_t room = std::int64_t((capacity - written - 2) / 3);
        std::int64_t length = std::min({chunkUnits, m_units - m_read, std::max<std::int64_t>(room, 1)});
        // Grown once to a full chunk, so later calls reuse the buffer.
        if (m_chunk.size() < std::size_t(length) + 1)
            m_chunk.resize(std::size_t(chunkUnits) + 1);
        m_source->read(m_read, length, m_chunk.data());
        if (length > 1 && m_read + length < m_units && isHigh(m_chunk[std::size_t(length) - 1]))
            --length; // a pair is written whole with the next chunk
        char *out = buffer + written;
        for (std::int64_t i = 0; i < length; ++i) {
            const char32_t unit = m_chunk[std::size_t(i)];
            if (unit < 0x80) {
                *out++ = char(unit);
            } else if (unit < 0x800) {
                *out++ = char(0xC0 | (unit >> 6));
                *out++ = char(0x80 | (unit & 0x3F));
            } else if (isHigh(char16_t(unit)) && i + 1 < length && isLow(m_chunk[std::size_t(i) + 1])) {
                // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                const char32_t code = 0x10000 + ((unit - 0xD800) << 10) + (m_chunk[std::size_t(++i)] - 0xDC00);
                *out++ = char(0xF0 | (code >> 18));
                *out++ = char(0x80 | ((code >> 12) & 0x3F));
                *out++ = char(0x80 | ((code >> 6) & 0x3F));
                *out++ = char(0x80 | (code & 0x3F));
            } else if (isHigh(char16_t(unit)) || isLow(char16_t(unit))) {
                *out++ = '?';
            } else {
                *out++ = char(0xE0 | (unit >> 12));
                *out++ = char(0x80 | ((unit >> 6) & 0x3F));
                *out++ = char(0x80 | (unit & 0x3F));
            }
        }
        written = std::size_t(out - buffer);
        m_read += length;
    }
    // If there are not 2 bytes left, the break waits for the next call. Once it is written, a
    // further call returns 0, and an empty text yields just "\r\n".
    if (m_read == m_units && !m_endWritten && written + 2 <= capacity) {
        buffer[written++] = '\r';
        buffer[written++] = '\n';
        m_endWritten = true;
    }
    return written;
}

} // namespace ListView

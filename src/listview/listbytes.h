#pragma once

#include "listencoder.h"
#include "sharedtext.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TextSource;

namespace ListView {

// A text's bytes as a file holds them: UTF-8, its own "\r\n" line breaks kept, and one
// more "\r\n" after its last line, so the file is the clipboard's text plus a text file's
// last line break. Made chunk by chunk from the source on whatever thread calls fill();
// memory is one chunk, whatever the text's length.
//
// A computed list is written by the engine's ListEncoder, which reads a list of its own
// and so may run beside the interface's reads. A list whose word holds a surrogate without
// its partner, and a stored text, are read here in chunks of units and encoded as
// QString::toUtf8() (the clipboard) does, a lone surrogate as '?'; such a list is then
// read from a fresh copy.
class ListBytes {
public:
    ListBytes(std::shared_ptr<const TextSource> source, std::int64_t units, std::uint64_t totalBytes);
    explicit ListBytes(ListEncoder encoder);
    // Bytes made by `fill` (the contract of fill() below), `totalBytes` of them as far as
    // the maker can tell beforehand (the share a progress bar shows).
    ListBytes(std::function<std::size_t(char *, std::size_t)> fill, std::uint64_t totalBytes);

    // The bytes of a view of a text, read from a source of their own. O(1) for a computed
    // list (every line has its word's length in bytes), one pass over a stored text. The
    // total is exact but for a list whose word holds a lone surrogate, where it is the
    // most the lines can take.
    static std::unique_ptr<ListBytes> forSaving(const SharedText &text);

    std::uint64_t totalBytes() const { return m_totalBytes; }
    // Writes the next bytes, at most `capacity` (at least 8), into `buffer`; 0 when all
    // are written. O(bytes written).
    std::size_t fill(char *buffer, std::size_t capacity);

private:
    std::shared_ptr<const TextSource> m_source;
    std::int64_t m_units;
    std::int64_t m_read = 0;
    std::uint64_t m_totalBytes;
    bool m_endWritten = false;
    std::vector<char16_t> m_chunk;
    std::optional<ListEncoder> m_encoder;
    std::function<std::size_t(char *, std::size_t)> m_fill;
};

} // namespace ListView

/*
 * Gives a PhraseList's phrases as text. A single phrase is spelled through the table, as written
 * or in upper case. A slice is streamed to a sink one line per phrase, in pieces of about 64 KiB,
 * and only the lines the sink accepted are counted.
 */
#include "phrasetable.h"

// A PhraseList's phrases as text: a phrase's words joined, and the stream of a slice.

using namespace PhraseTable;

std::string PhraseList::utf8(const std::vector<int> &phrase) const
{
    std::string text;
    m_table->appendSpelling(text, phrase);
    return text;
}

std::string PhraseList::upperText(const std::vector<int> &phrase) const
{
    std::string text;
    m_table->appendUpper(text, phrase);
    return text;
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
    // A negative start reads from the first phrase. The line limit counts lines already handed on
    // and those still buffered.
    for (Cursor cursor = cursorAt(from < 0 ? ExactCount(0) : from);
         !cursor.atEnd() && (!lines || written + buffered < *lines); cursor.next()) {
        // The line's likely size, one byte per word beyond its spelling plus the line end, is used
        // only to flush before a chunk would overflow. A line longer than a chunk still goes whole
        // into an empty buffer.
        std::size_t length = end.size();
        for (const int w : cursor.phrase())
            length += m_table->words[std::size_t(w)].spelling.size() + 1;
        if (!buffer.empty() && buffer.size() + length > chunk) {
            // A refusal ends the write, leaving the buffered lines uncounted.
            if (!sink(buffer))
                return written;
            written += buffered;
            buffered = 0;
            buffer.clear();
            // Cancel is looked at only after a flush.
            if (cancel && cancel->load(std::memory_order_relaxed))
                return written;
        }
        m_table->appendSpelling(buffer, cursor.phrase());
        buffer += end;
        ++buffered;
    }
    // The last piece counts only if the sink accepts it.
    if (!buffer.empty() && sink(buffer))
        written += buffered;
    return written;
}

std::string phraseCountText(const ExactCount &count)
{
    return decimalDigits(count) + (count == 1 ? " phrase" : " phrases");
}

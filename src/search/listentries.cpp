/*
 * Splits a stream into lines by scanning 64 KiB blocks for line feeds. A line that lies wholly
 * inside a block is handed to `take` as a view into the block. A line that crosses a block
 * boundary is collected in `carry`. A line that grows past `longest` drops what it collected and
 * is skipped to its next line feed, then handed over empty and flagged. hand counts every line and
 * strips one final carriage return before passing it on.
 */
#include "listentries.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t blockBytes = 64 * 1024;

} // namespace

ListEntries forEachEntry(std::istream &list, std::size_t longest, const std::atomic<bool> *cancel,
                         const std::function<void(std::string_view entry, bool overlong)> &take)
{
    ListEntries entries;
    const auto hand = [&](std::string_view line, bool overlong) {
        ++entries.lines;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        take(line, overlong);
    };
    std::vector<char> block(blockBytes);
    std::string carry;     // the start of a line that goes on past the block
    bool overlong = false; // the current line passed `longest`: skipped to its end
    bool pending = false;  // a line has begun and not ended
    while (list) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            entries.cancelled = true;
            break;
        }
        list.read(block.data(), std::streamsize(block.size()));
        const std::size_t got = std::size_t(list.gcount());
        if (got == 0)
            break;
        const char *at = block.data();
        const char *const end = at + got;
        while (at < end) {
            const char *newline = static_cast<const char *>(std::memchr(at, '\n', std::size_t(end - at)));
            const char *const stop = newline ? newline : end;
            if (!overlong) {
                // The test counts what is carried plus this piece, so a line of exactly `longest`
                // bytes is kept and one byte more makes it overlong.
                if (carry.size() + std::size_t(stop - at) > longest) {
                    overlong = true;
                    carry.clear();
                } else if (newline && carry.empty()) {
                    hand(std::string_view(at, std::size_t(stop - at)), false);
                } else {
                    carry.append(at, stop);
                    if (newline) {
                        hand(carry, false);
                        carry.clear();
                    }
                }
            }
            // A line feed ends the line whatever state it was in: an overlong line is reported
            // now, and the flags are reset for the next line.
            if (newline) {
                if (overlong)
                    hand({}, true);
                overlong = false;
                pending = false;
                at = newline + 1;
            } else {
                pending = true;
                at = end;
            }
        }
    }
    // Only a last line without a line feed is left pending, so a stream that ends in a line feed
    // adds no empty line.
    if (pending && !entries.cancelled)
        hand(overlong ? std::string_view() : std::string_view(carry), overlong);
    return entries;
}

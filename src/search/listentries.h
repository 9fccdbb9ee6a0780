#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <string_view>

// The entries of a word list, one a line, for every reader of a list: readLetterWords,
// wordsOfList, and a caller that feeds several readers from one pass over one reading.
//
//   std::istringstream list("tea\r\neat\nate");
//   forEachEntry(list, 64 * 1024, nullptr, [](std::string_view entry, bool overlong) {...});
//   // "tea", "eat", "ate"; then ListEntries{.lines = 3}
//
// Pieces: one pass over the stream in blocks of 64 KiB; each line handed over without its
// line feed and without a final carriage return (a last line without a line feed is a
// line too). A line longer than `longest` bytes is passed over to its end, never held,
// and handed over as overlong (and empty): a 100 MB line costs the scan for its end and
// no memory. `cancel`, when given, is polled once per block; the pass ends early when it
// holds true. A stream that fails to read is a list that ends there.
// Cost: O(bytes of the list). Memory: one block and at most `longest` bytes of one line.

struct ListEntries {
    std::uint64_t lines = 0; // handed over, overlong ones included
    bool cancelled = false;  // the pass stopped at `cancel`
};

ListEntries forEachEntry(std::istream &list, std::size_t longest, const std::atomic<bool> *cancel,
                         const std::function<void(std::string_view entry, bool overlong)> &take);

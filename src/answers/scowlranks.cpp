/*
 * Builds a spelling → rank and kind table from a folder of scowl list files. The constructor lists
 * and sorts the folder's names and parses each into category, kind and size. It turns the size
 * into a rank, reads the file as UTF-8 (converting it from Latin-1 when it is not well-formed) and
 * merges its lines into m_entries, keeping each spelling's least rank. Kinds are interned in
 * m_kinds so an entry holds only an index, which lookup turns back into the kind's text.
 */
#include "scowlranks.h"

#include "datalines.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

// Sizes 55 and 60 share rank 5; any size not listed here, such as 65, gets unknownRank.
int rankOfSize(int size)
{
    switch (size) {
    case 10:
        return 0;
    case 20:
        return 1;
    case 35:
        return 2;
    case 40:
        return 3;
    case 50:
        return 4;
    case 55:
    case 60:
        return 5;
    case 70:
        return 6;
    case 80:
        return 7;
    case 95:
        return 8;
    default:
        return ScowlRanks::unknownRank;
    }
}

struct FileName {
    std::string category, kind;
    int size = 0;
};

bool within(std::string_view s, std::string_view allowed)
{
    return !s.empty() && s.find_first_not_of(allowed) == std::string_view::npos;
}

// category-kind.size, with category of [a-z_0-9], kind of [a-z-], size of digits.
std::optional<FileName> parseName(std::string_view name)
{
    // The category runs to the first dash and the size from the last dot, so a kind may itself
    // hold dashes; a name lacking either mark, or with its last dot before its first dash, is
    // skipped.
    const std::size_t dash = name.find('-');
    const std::size_t dot = name.rfind('.');
    if (dash == std::string_view::npos || dot == std::string_view::npos || dot < dash)
        return std::nullopt;
    const std::string_view category = name.substr(0, dash), kind = name.substr(dash + 1, dot - dash - 1),
                           size = name.substr(dot + 1);
    // Nine digits at most keep stoi within int range; an empty part fails within, so a name such
    // as "a-.50" is skipped.
    if (!within(category, "abcdefghijklmnopqrstuvwxyz_0123456789") || !within(kind, "abcdefghijklmnopqrstuvwxyz-")
        || !within(size, "0123456789") || size.size() > 9)
        return std::nullopt;
    return FileName{std::string(category), std::string(kind), std::stoi(std::string(size))};
}

bool isUtf8(std::string_view s)
{
    std::size_t at = 0;
    while (at < s.size()) {
        const unsigned char c = s[at];
        // Lead bytes C2–DF start two-byte sequences, E0–EF three and F0–F4 four; a stray
        // continuation byte, C0, C1 or F5–FF fails at once.
        const int more = c < 0x80                 ? 0
                         : c >= 0xC2 && c <= 0xDF ? 1
                         : (c & 0xF0) == 0xE0     ? 2
                         : c >= 0xF0 && c <= 0xF4 ? 3
                                                  : -1;
        // A multi-byte sequence's last byte must lie inside s: with size 3 and a three-byte lead
        // at 1, 1 + 2 >= 3 rejects it; the added (more == 0) makes the test always pass for an
        // ASCII byte.
        if (more < 0 || at + more >= s.size() + (more == 0))
            return false;
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(s[at + k]) & 0xC0) != 0x80)
                return false;
        at += more + 1;
    }
    return true;
}

std::string latin1ToUtf8(std::string_view s)
{
    std::string out;
    out.reserve(s.size() + s.size() / 8);
    for (const char ch : s) {
        const unsigned char c = ch;
        if (c < 0x80) {
            out += ch;
        } else {
            // Each Latin-1 byte is its own code point, so a byte of 0x80 or more becomes two
            // bytes: 0xE9 gives C3 A9.
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

ScowlRanks::ScowlRanks(const std::string &directory, const std::function<bool(std::string_view)> &keep)
{
    std::error_code error;
    std::vector<std::string> names;
    // A directory error ends the listing quietly; names gathered until then are still read, and no
    // names leave the table empty.
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    // Sorting fixes the order of files, so on a tie of ranks the kind kept is that of the first
    // file by name.
    std::sort(names.begin(), names.end());
    for (const std::string &name : names) {
        const std::optional<FileName> parsed = parseName(name);
        if (!parsed)
            continue;
        int size = parsed->size;
        // Variant lists count as no commoner than size 60 or 80: a variant_2 file of size 35 reads
        // as size 60, rank 5.
        if (parsed->category.ends_with("variant_2"))
            size = std::max(size, 60);
        else if (parsed->category.ends_with("variant_3"))
            size = std::max(size, 80);
        const int rank = rankOfSize(size);
        std::string text = wholeFile(std::filesystem::path(directory) / name);
        m_bytesRead += text.size();
        if (!isUtf8(text))
            text = latin1ToUtf8(text);
        // The index of a kind already seen is reused; a new kind is appended.
        int kind = int(std::find(m_kinds.begin(), m_kinds.end(), parsed->kind) - m_kinds.begin());
        if (kind == int(m_kinds.size()))
            m_kinds.push_back(parsed->kind);
        forEachLine(text, [&](std::string_view line) {
            const std::string_view entry = trimmed(line);
            // Entries are trimmed before keep sees them and before they become keys; blank lines
            // add nothing.
            if (entry.empty() || (keep && !keep(entry)))
                return;
            auto [at, added] = m_entries.try_emplace(std::string(entry), Entry{rank, kind});
            // Only a strictly lower rank replaces an entry, so equal ranks keep the earlier file's
            // kind.
            if (!added && rank < at->second.rank)
                at->second = Entry{rank, kind};
        });
    }
}

std::optional<ScowlEntry> ScowlRanks::lookup(std::string_view spelling) const
{
    const auto at = m_entries.find(std::string(spelling));
    if (at == m_entries.end())
        return std::nullopt;
    return ScowlEntry{at->second.rank, m_kinds[at->second.kind]};
}

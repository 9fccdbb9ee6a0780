#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// How common a spelling is, by the smallest of scowl's word lists that holds it (Debian's
// /usr/share/dict/scowl), and what kind of entry it is there.
//
//     ScowlRanks scowl("/usr/share/dict/scowl");
//     scowl.lookup("room");   // {rank 0, "words"}: in the size-10 list
//
// A file is named category-kind.size ("british_variant_1-words.50"); its size becomes a rank
// from 0 (size 10, the 4,400 commonest words) to 8 (size 95), 9 for a size of no rank. A
// variant spelling counts at least as size 60 (variant_2) or 80 (variant_3). A spelling keeps
// its least rank over every file, and the kind of the first file (by name) giving it. Files
// are UTF-8, or Latin-1 where they are not well-formed UTF-8.
//
// Without the folder (or unreadable files) no spelling is known: every word then reads as
// uncommon (rank 9). Pieces: one hash table, spelling → rank and kind.
// Cost: reads every file of the folder once, whole (8.5 MB for Debian's scowl, some 50 MB
// of table in memory); lookup is one hash.
struct ScowlEntry {
    int rank = 9;
    std::string kind; // "words", "upper", "proper-names", "abbreviations", "contractions"
};

class ScowlRanks {
public:
    static constexpr int unknownRank = 9;

    ScowlRanks() = default;
    // keep, when given: only the spellings it accepts are held (the rest read as unknown),
    // for a reader that asks about a few words only, such as those within a word's letters.
    explicit ScowlRanks(const std::string &directory, const std::function<bool(std::string_view)> &keep = {});

    std::optional<ScowlEntry> lookup(std::string_view spelling) const;
    std::size_t bytesRead() const { return m_bytesRead; }

private:
    struct Entry {
        int rank;
        int kind; // into m_kinds
    };
    std::unordered_map<std::string, Entry> m_entries;
    std::vector<std::string> m_kinds;
    std::size_t m_bytesRead = 0;
};

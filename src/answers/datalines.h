#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

// The lines, fields and numbers of the plain data files the phrase score reads (scowl's
// word lists, WordNet's index, exception, count and data files), read whole into memory.
//
//   forEachLine(text, [](std::string_view line) { fieldsOf(trimmed(line)); });
//
// Blanks are ASCII white space; a field is a run of anything else. Each is O(length).

inline bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

inline std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// A file's bytes, in one read; empty when it cannot be read.
inline std::string wholeFile(const std::filesystem::path &path)
{
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    if (error)
        return {};
    std::string text(std::size_t(bytes), '\0');
    std::ifstream file(path, std::ios::binary);
    file.read(text.data(), std::streamsize(text.size()));
    text.resize(std::size_t(file.gcount()));
    return text;
}

// The line's fields, blanks between them dropped, into `out` (cleared first): a reader of
// many lines keeps one vector and allocates nothing per line.
inline void fieldsOf(std::string_view line, std::vector<std::string_view> &out)
{
    out.clear();
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && isBlank(line[at]))
            ++at;
        const std::size_t from = at;
        while (at < line.size() && !isBlank(line[at]))
            ++at;
        if (at > from)
            out.push_back(line.substr(from, at - from));
    }
}

// The line's fields, blanks between them dropped.
inline std::vector<std::string_view> fieldsOf(std::string_view line)
{
    std::vector<std::string_view> out;
    fieldsOf(line, out);
    return out;
}

// Each line of text (without its '\n'), in order.
template<typename Each>
void forEachLine(std::string_view text, Each each)
{
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string_view::npos)
            end = text.size();
        each(text.substr(from, end - from));
        from = end + 1;
    }
}

// A whole number of at most maxDigits digits in base (10 or 16, either case); false when
// s is not one.
inline bool parseNumber(std::string_view s, int base, std::size_t maxDigits, long long &value)
{
    if (s.empty() || s.size() > maxDigits)
        return false;
    value = 0;
    for (const char c : s) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : 99;
        if (digit >= base)
            return false;
        value = value * base + digit;
    }
    return true;
}

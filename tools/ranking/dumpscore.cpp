// What the C++ phrase score makes of a word, line by line, as dump.py prints the reference's:
//
//     dumpscore [--no-related] [--phrases N] [--scowl DIR] [--wordnet DIR] [--stats] WORD LIST
//
// For each class of the list whose letters fit WORD, in the order the list first spells each
// class: "LETTERS <tab> spelling <tab> cost <tab> form". --stats writes to standard error the
// time and the bytes each part read.
#include "englishlist.h"
#include "relatedness.h"
#include "scowlranks.h"
#include "spellingcase.h"
#include "wordcost.h"
#include "wordnetindex.h"
#include "wordnetsynsets.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct Class {
    std::string letters;
    std::vector<std::string> spellings;
};

// The letters of an upper-cased text, each code point counted.
std::map<std::string, int> letterCounts(const std::string &letters)
{
    std::map<std::string, int> out;
    for (std::size_t at = 0; at < letters.size();) {
        std::size_t next = at + 1;
        while (next < letters.size() && (static_cast<unsigned char>(letters[next]) & 0xC0) == 0x80)
            ++next;
        ++out[letters.substr(at, next - at)];
        at = next;
    }
    return out;
}

bool fits(const std::map<std::string, int> &need, const std::map<std::string, int> &held)
{
    for (const auto &[letter, count] : need) {
        const auto at = held.find(letter);
        if (at == held.end() || at->second < count)
            return false;
    }
    return true;
}

struct List {
    std::vector<std::string> entries; // every entry with a letter
    std::vector<Class> fitting;       // the classes that fit, in the list's order
    std::size_t bytes = 0;
};

List readList(const std::string &path, const std::string &word)
{
    List list;
    const std::map<std::string, int> held = letterCounts(spellingLetters(word));
    std::unordered_map<std::string, std::size_t> classOf;
    std::ifstream file(path, std::ios::binary);
    std::string line;
    while (std::getline(file, line)) {
        list.bytes += line.size() + 1;
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string letters = spellingLetters(line);
        if (letters.empty())
            continue;
        list.entries.push_back(line);
        if (!fits(letterCounts(letters), held))
            continue;
        const auto [at, added] = classOf.try_emplace(letters, list.fitting.size());
        if (added)
            list.fitting.push_back({letters, {}});
        list.fitting[at->second].spellings.push_back(line);
    }
    return list;
}

int usage()
{
    std::cerr << "usage: dumpscore [--no-related] [--phrases N] [--scowl DIR] [--wordnet DIR] [--stats] WORD LIST\n";
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    bool related = true, stats = false;
    int phrases = 0;
    std::string scowlDir = "/usr/share/dict/scowl", wordnetDir = "/usr/share/wordnet";
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--no-related")
            related = false;
        else if (arg == "--stats")
            stats = true;
        else if (arg == "--phrases" && i + 1 < argc)
            phrases = std::stoi(argv[++i]);
        else if (arg == "--scowl" && i + 1 < argc)
            scowlDir = argv[++i];
        else if (arg == "--wordnet" && i + 1 < argc)
            wordnetDir = argv[++i];
        else if (arg.rfind("--", 0) == 0)
            return usage();
        else
            rest.push_back(arg);
    }
    if (rest.size() != 2)
        return usage();
    const std::string &word = rest[0];
    using Clock = std::chrono::steady_clock;
    const auto millisecondsSince = [](Clock::time_point from) {
        return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
    };

    Clock::time_point start = Clock::now();
    const ScowlRanks scowl(scowlDir);
    const double scowlMs = millisecondsSince(start);
    start = Clock::now();
    const WordNetIndex wordnet(wordnetDir);
    const double wordnetMs = millisecondsSince(start);
    start = Clock::now();
    const List list = readList(rest[1], word);
    const bool english = isEnglishList(scowl, list.entries);
    const double listMs = millisecondsSince(start);

    start = Clock::now();
    WordNetSynsets synsets(wordnetDir);
    std::optional<Relatedness> relatedness;
    WordReading reading{scowl, wordnet, english, {}};
    if (english && related) {
        relatedness.emplace(wordnet, synsets, word);
        reading.relationOf = [&](std::string_view spelling) { return relatedness->tier(spelling); };
    }
    const double inputMs = millisecondsSince(start);
    const std::size_t inputBytes = synsets.bytesRead(), inputReads = synsets.reads();
    start = Clock::now();
    std::vector<ScoredWord> words;
    for (const Class &c : list.fitting)
        words.push_back(readWord(reading, spellingLetterCount(c.letters), c.spellings));
    const double wordsMs = millisecondsSince(start);
    for (std::size_t i = 0; i < words.size(); ++i)
        std::printf("%s\t%s\t%lld\t%s\n", list.fitting[i].letters.c_str(), words[i].spelling.c_str(), words[i].cost,
                    words[i].form.c_str());
    (void)phrases;
    if (stats)
        std::fprintf(stderr,
                     "scowl %.1f ms %zu bytes; wordnet index %.1f ms %zu bytes; list %.1f ms %zu bytes;"
                     " the input's synsets %.1f ms %zu lines %zu bytes; %zu words %.1f ms, %zu lines %zu bytes\n",
                     scowlMs, scowl.bytesRead(), wordnetMs, wordnet.bytesRead(), listMs, list.bytes, inputMs,
                     inputReads, inputBytes, words.size(), wordsMs, synsets.reads() - inputReads,
                     synsets.bytesRead() - inputBytes);
    return 0;
}

// What the C++ phrase score makes of a word, line by line, as dump.py prints the reference's:
//
//     dumpscore [--no-related] [--phrases N] [--grammar] [--scowl DIR] [--wordnet DIR] [--stats] WORD LIST
//
// For each class of the list whose letters fit WORD, in the order the list first spells each
// class: "LETTERS <tab> spelling <tab> cost <tab> form"; then, with --phrases N, the first N
// phrases by their cost (word costs, repeats and the grammar's term), every phrase as dear
// as the N-th among them: "= cost <tab> spelling spelling ...", the words in class order.
// Classes are ordered as the reference orders them: most letters first, then by their
// letters sorted, then by their letters; phrases of one cost by their first word's class,
// more words of it first, then which, then the rest alike. --grammar first writes the
// grammar's forms, then each factor's states: "factor part,part,... term bare next...".
// --stats writes to standard error the time and the bytes each part read, and with --phrases
// how long the walk took to build, to its first phrase and to the N-th.
#include "bestphrases.h"
#include "englishlist.h"
#include "phrasegrammar.h"
#include "relatedness.h"
#include "scowlranks.h"
#include "spellingcase.h"
#include "wordcost.h"
#include "wordforms.h"
#include "wordnetindex.h"
#include "wordnetsynsets.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace {

struct Class {
    std::string letters;
    std::vector<std::string> spellings;
};

// The code points of a UTF-8 text, each as its bytes.
std::vector<std::string> codePoints(const std::string &text)
{
    std::vector<std::string> out;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t next = at + 1;
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80)
            ++next;
        out.push_back(text.substr(at, next - at));
        at = next;
    }
    return out;
}

// The letters of an upper-cased text, each code point counted.
std::map<std::string, int> letterCounts(const std::string &letters)
{
    std::map<std::string, int> out;
    for (const std::string &letter : codePoints(letters))
        ++out[letter];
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

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// How long the walk took: to start (the grammar's tables and the finishing bound), to its
// first phrase and to the wanted one, each from the start of the walk's building.
struct PhraseTimes {
    double startMs = 0, firstMs = 0, wantedMs = 0;
};

// Prints the first `wanted` phrases of the fitting classes, and every phrase as dear as the
// last of them, as the reference does.
PhraseTimes printPhrases(const std::string &word, const List &list, const std::vector<ScoredWord> &words, int wanted)
{
    struct Key {
        std::size_t length;
        std::vector<std::string> sorted;
        const std::string *letters;
    };
    std::vector<Key> keys;
    for (const Class &c : list.fitting) {
        std::vector<std::string> letters = codePoints(c.letters);
        std::sort(letters.begin(), letters.end());
        keys.push_back({letters.size(), letters, &c.letters});
    }
    std::vector<std::size_t> order(keys.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Key &x = keys[a], &y = keys[b];
        return std::tie(y.length, x.sorted, *x.letters) < std::tie(x.length, y.sorted, *y.letters);
    });
    // Letter kinds, the word's needs and each class's, a run of classes of one multiset a
    // group; costs raised by a price per letter when some are negative (every phrase spends
    // all the letters, so the order stays).
    std::map<std::string, int> kindOf;
    for (const auto &[letter, count] : letterCounts(spellingLetters(word)))
        kindOf.emplace(letter, int(kindOf.size()));
    std::vector<int> held(kindOf.size(), 0), group;
    for (const auto &[letter, count] : letterCounts(spellingLetters(word)))
        held[kindOf[letter]] = count;
    long long perLetter = 0, total = 0;
    for (int count : held)
        total += count;
    for (std::size_t i : order) {
        const long long length = static_cast<long long>(keys[i].length);
        perLetter = std::max(perLetter, (length - 1 - words[i].cost) / length);
    }
    std::vector<BestClass> classes;
    for (std::size_t i : order) {
        BestClass c{std::vector<int>(held.size(), 0),
                    int(words[i].cost + perLetter * static_cast<long long>(keys[i].length)), formIndex(words[i].form)};
        for (const auto &[letter, count] : letterCounts(*keys[i].letters))
            c.need[kindOf.at(letter)] = count;
        classes.push_back(std::move(c));
        const bool sameGroup = !group.empty() && keys[order[group.size() - 1]].sorted == keys[i].sorted;
        group.push_back(group.empty() ? 0 : group.back() + (sameGroup ? 0 : 1));
    }
    PhraseTimes times;
    const Clock::time_point start = Clock::now();
    BestPhrases best(held, classes, phraseGrammar(scoreWeights[int(Feature::repeat)]));
    times.startMs = millisecondsSince(start);
    std::vector<BestPhrase> found;
    while (std::optional<BestPhrase> phrase = best.next()) {
        if (int(found.size()) >= wanted && phrase->cost > found[wanted - 1].cost)
            break;
        found.push_back(std::move(*phrase));
        if (found.size() == 1)
            times.firstMs = millisecondsSince(start);
        if (int(found.size()) == wanted)
            times.wantedMs = millisecondsSince(start);
    }
    // The reference's order of one cost's phrases: runs of one group, each as (group, fewer
    // words later, which classes).
    using Run = std::tuple<int, int, std::vector<int>>;
    const auto runsOf = [&](const std::vector<int> &phrase) {
        std::vector<Run> runs;
        for (int c : phrase) {
            if (runs.empty() || std::get<0>(runs.back()) != group[c])
                runs.emplace_back(group[c], 0, std::vector<int>{});
            std::get<1>(runs.back()) -= 1;
            std::get<2>(runs.back()).push_back(c);
        }
        return runs;
    };
    std::stable_sort(found.begin(), found.end(), [&](const BestPhrase &a, const BestPhrase &b) {
        return a.cost != b.cost ? a.cost < b.cost : runsOf(a.classes) < runsOf(b.classes);
    });
    for (const BestPhrase &phrase : found) {
        std::string text;
        for (int c : phrase.classes)
            text += (text.empty() ? "" : " ") + words[order[c]].spelling;
        std::printf("= %lld\t%s\n", phrase.cost - perLetter * total, text.c_str());
    }
    return times;
}

void printGrammar()
{
    std::string names;
    for (const WordForm &form : wordForms())
        names += (names.empty() ? "" : " ") + form.name;
    std::printf("%s\n", names.c_str());
    const std::size_t forms = wordForms().size();
    const std::pair<GrammarFactor, const char *> factors[] = {{GrammarFactor::shape, "shape"},
                                                              {GrammarFactor::agreement, "agreement"},
                                                              {GrammarFactor::determiners, "determiners"}};
    for (const auto &[factor, name] : factors) {
        const GrammarTable &table = grammarTable(factor);
        for (std::size_t s = 0; s < table.states.size(); ++s) {
            std::string line = std::string(name) + " ";
            for (std::size_t part = 0; part < table.states[s].size(); ++part)
                line += (part ? "," : "") + std::to_string(table.states[s][part]);
            line += " " + std::to_string(weigh(table.features[s])) + " " + std::to_string(int(table.bare[s]));
            for (std::size_t f = 0; f < forms; ++f)
                line += " " + std::to_string(table.next[s * forms + f]);
            std::printf("%s\n", line.c_str());
        }
    }
}

int usage()
{
    std::cerr << "usage: dumpscore [--no-related] [--phrases N] [--grammar] [--scowl DIR] [--wordnet DIR] [--stats]"
                 " WORD LIST\n";
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    bool related = true, stats = false, grammar = false;
    int phrases = 0;
    std::string scowlDir = "/usr/share/dict/scowl", wordnetDir = "/usr/share/wordnet";
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--no-related")
            related = false;
        else if (arg == "--stats")
            stats = true;
        else if (arg == "--grammar")
            grammar = true;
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
    if (grammar)
        printGrammar();
    for (std::size_t i = 0; i < words.size(); ++i)
        std::printf("%s\t%s\t%lld\t%s\n", list.fitting[i].letters.c_str(), words[i].spelling.c_str(), words[i].cost,
                    words[i].form.c_str());
    if (phrases > 0 && !words.empty()) {
        const PhraseTimes times = printPhrases(word, list, words, phrases);
        if (stats)
            std::fprintf(stderr, "phrases: the walk built %.1f ms, its first phrase at %.1f ms, phrase %d at %.1f ms\n",
                         times.startMs, times.firstMs, phrases, times.wantedMs);
    }
    if (stats)
        std::fprintf(stderr,
                     "scowl %.1f ms %zu bytes; wordnet index %.1f ms %zu bytes; list %.1f ms %zu bytes;"
                     " the input's synsets %.1f ms %zu lines %zu bytes; %zu words %.1f ms, %zu lines %zu bytes\n",
                     scowlMs, scowl.bytesRead(), wordnetMs, wordnet.bytesRead(), listMs, list.bytes, inputMs,
                     inputReads, inputBytes, words.size(), wordsMs, synsets.reads() - inputReads,
                     synsets.bytesRead() - inputBytes);
    return 0;
}

#include "arrangementlist.h"
#include "linerank.h"
#include "listencoder.h"
#include "plainmatch.h"
#include "testsupport.h"
#include "textcoding.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// The plain way: the lines as the list reads them (those matching `pattern`, if given),
// each unit or surrogate pair to UTF-8 one code point at a time, a lone surrogate as
// U+FFFD, then the separator.
std::string referenceBytes(const ArrangementList &list, std::uint64_t first, std::uint64_t count,
                           const std::string &separator, const std::u16string *pattern = nullptr)
{
    const std::int64_t units = list.lineUnits();
    std::string out;
    std::u16string line(std::size_t(units), u' ');
    for (std::uint64_t k = first; k < first + count && k < list.lineCount(); ++k) {
        list.read(std::int64_t(k) * (units + 2), units, line.data());
        if (pattern && !plainMatch(*pattern, line))
            continue;
        for (std::size_t i = 0; i < line.size(); ++i) {
            char32_t code = line[i];
            if (code >= 0xD800 && code < 0xDC00 && i + 1 < line.size() && line[i + 1] >= 0xDC00 && line[i + 1] < 0xE000)
                code = 0x10000 + ((code - 0xD800) << 10) + (line[++i] - 0xDC00);
            else if (code >= 0xD800 && code < 0xE000)
                code = 0xFFFD;
            if (code < 0x80) {
                out += char(code);
            } else if (code < 0x800) {
                out += char(0xC0 | (code >> 6));
                out += char(0x80 | (code & 0x3F));
            } else if (code < 0x10000) {
                out += char(0xE0 | (code >> 12));
                out += char(0x80 | ((code >> 6) & 0x3F));
                out += char(0x80 | (code & 0x3F));
            } else {
                out += char(0xF0 | (code >> 18));
                out += char(0x80 | ((code >> 12) & 0x3F));
                out += char(0x80 | ((code >> 6) & 0x3F));
                out += char(0x80 | (code & 0x3F));
            }
        }
        out += separator;
    }
    return out;
}

std::string drain(ListEncoder &encoder, std::size_t chunk)
{
    std::string out;
    std::vector<char> buffer(chunk);
    while (const std::size_t got = encoder.fill(buffer.data(), buffer.size())) {
        REQUIRE(got <= chunk);
        out.append(buffer.data(), got);
    }
    return out;
}

struct Word {
    const char *name;
    std::u16string text;
};

const Word words[] = {
    {"distinct ASCII", u"LISTEN"},
    {"repeats", u"BANANAS"},
    {"Latin-1", u"\u00C9T\u00C9S"},
    {"non-Latin-1", u"\u03A9\u65E5A\u03A9"},
    {"carriage return and line feed", u"A\rB\nA"},
    {"a surrogate pair", u"\U0001F600AB"},
    {"a repeated pair, accents", u"\U0001F600\u00C9\U0001F600A\u00C9"},
    {"two pairs", u"\U0001F600\U00010428"},
    {"a lone surrogate", u"A\xDC00"
                         u"BA"},
    {"one character", u"Z"},
};

} // namespace

namespace {

struct Range {
    std::uint64_t first, count;
};

// Each of the word's runs, with either separator, against the plain encoding: drained in
// 64 KiB at once, and again in chunks of each size given.
void checkRuns(const Word &word, const std::function<std::vector<Range>(std::uint64_t lines)> &rangesOf,
               std::initializer_list<std::size_t> chunks)
{
    const auto list = std::make_shared<const ArrangementList>(word.text);
    const std::uint64_t lines = list->lineCount();
    for (const auto separator : {ListEncoder::Separator::CrLf, ListEncoder::Separator::Lf}) {
        const std::string ends = separator == ListEncoder::Separator::CrLf ? "\r\n" : "\n";
        for (const Range &range : rangesOf(lines)) {
            CAPTURE(word.name);
            CAPTURE(range.first);
            CAPTURE(range.count);
            CAPTURE(ends.size());
            const std::string expected = referenceBytes(*list, range.first, range.count, ends);
            ListEncoder whole(list, range.first, range.count, separator);
            CHECK(whole.totalBytes() == expected.size());
            CHECK(drain(whole, 1 << 16) == expected);
            CHECK(whole.linesDone() == whole.lineTotal());
            CHECK(whole.lineTotal() == std::min(range.count, lines - std::min(range.first, lines)));
            for (const std::size_t chunk : chunks) {
                CAPTURE(chunk);
                ListEncoder pieces(list, range.first, range.count, separator);
                CHECK(drain(pieces, chunk) == expected);
                CHECK(pieces.linesDone() == pieces.lineTotal());
            }
        }
    }
}

} // namespace

TEST_CASE("the encoder's bytes are the plain encoding of the lines")
{
    // Chunks that split lines anywhere, and ones that take a line or two whole.
    for (const Word &word : words)
        checkRuns(word,
                  [](std::uint64_t lines) {
                      return std::vector<Range>{{0, lines},     {0, 1},     {lines / 2, lines / 3 + 1},
                                                {lines - 1, 5}, {lines, 3}, {1, 0}};
                  },
                  {1, 2, 3, 4, 5, 6, 7, 19, 31});
}

TEST_CASE("blocks of lines are the plain encoding, wherever the run starts and ends")
{
    // Words long enough that a block leaves places before it, with distinct, repeated
    // (grouped and scattered) and multi-byte characters; runs from a block's first line
    // and from inside one, to the list's end and short of it; buffers that take many
    // blocks whole, about one, and parts of one.
    const Word longer[] = {
        {"nine distinct", u"ABCDEFGHI"},
        {"pairs, grouped", u"AABBCCDDEE"},
        {"repeats, scattered", u"ABRACADABRA"},
        {"accents and repeats", u"\u00C9T\u00C9SA\u00C0BC"},
        {"a pair among distinct", u"\U0001F600ABCDEF"},
    };
    for (const Word &word : longer)
        checkRuns(word,
                  [](std::uint64_t lines) {
                      return std::vector<Range>{
                          {0, lines}, {720, 720 * 40}, {5, lines}, {lines / 3 + 1, lines / 2}, {lines - 7, 7}};
                  },
                  {std::size_t(1) << 20, 40000, 4099, 7});
}

TEST_CASE("an encoder started again writes what a new one would")
{
    // One encoder taken through runs in turn, one of them left half read, against a new
    // encoder for each run.
    const auto list = std::make_shared<const ArrangementList>(u"ABRACADABRA");
    struct Run {
        std::uint64_t first, count;
        std::size_t readBytes; // read this much, then start the next run
    };
    const Run runs[] = {{0, 3, SIZE_MAX}, {83159, 5, SIZE_MAX}, {40000, 2000, 100},
                        {7, 1, SIZE_MAX}, {83160, 4, SIZE_MAX}, {1, 40000, SIZE_MAX}};
    ListEncoder again(list, 0, 0, ListEncoder::Separator::CrLf);
    for (const Run &run : runs) {
        CAPTURE(run.first);
        again.restart(run.first, run.count);
        ListEncoder fresh(list, run.first, run.count, ListEncoder::Separator::CrLf);
        CHECK(again.lineTotal() == fresh.lineTotal());
        if (run.readBytes == SIZE_MAX) {
            CHECK(drain(again, 4099) == drain(fresh, 1 << 16));
        } else {
            std::vector<char> part(run.readBytes);
            CHECK(again.fill(part.data(), part.size()) == part.size());
        }
    }
}

TEST_CASE("lines done counts whole lines handed out")
{
    const auto list = std::make_shared<const ArrangementList>(u"\u00C9TAT");
    ListEncoder encoder(list, 0, 100, ListEncoder::Separator::CrLf);
    // Each line is six bytes (É is two) and CR LF: 8 bytes.
    char buffer[12];
    CHECK(encoder.fill(buffer, sizeof buffer) == 12);
    CHECK(encoder.linesDone() == 1);
    CHECK(encoder.fill(buffer, 4) == 4);
    CHECK(encoder.linesDone() == 2);
    CHECK(encoder.totalBytes() == 12 * 7);
}

TEST_CASE("a run may start past 2^64 lines")
{
    // 'A' x 20 then 'B' .. 'U' has 40! / 20! lines, about 3.4E+29.
    std::u16string word(20, u'A');
    for (char16_t letter = u'B'; letter <= u'U'; ++letter)
        word += letter;
    const auto list = std::make_shared<const ArrangementList>(word);
    const ExactCount last = exactLineCount(*list) - 1;
    REQUIRE(last > ExactCount(std::numeric_limits<std::uint64_t>::max()));
    ListEncoder encoder(list, last - 1, 10, ListEncoder::Separator::Lf);
    CHECK(encoder.lineTotal() == 2);
    const std::string text = drain(encoder, 7);
    // The last two lines: the letters in falling order, the A's last; the one before puts
    // the first A before the B.
    const std::string lastLine = "UTSRQPONMLKJIHGFEDCB" + std::string(20, 'A');
    const std::string before = "UTSRQPONMLKJIHGFEDCAB" + std::string(19, 'A');
    CHECK(text == before + "\n" + lastLine + "\n");
}

TEST_CASE("a pair is one character of fixed bytes")
{
    // Three characters, six lines of 4 + 1 + 1 bytes and a line feed, the pair whole.
    const auto list = std::make_shared<const ArrangementList>(u"\U0001F600AB");
    ListEncoder encoder(list, 0, 100, ListEncoder::Separator::Lf);
    CHECK(encoder.lineTotal() == 6);
    CHECK(encoder.totalBytes() == 6 * 7);
    CHECK(drain(encoder, 5) == "\U0001F600AB\n\U0001F600BA\nA\U0001F600B\nAB\U0001F600\nB\U0001F600A\nBA\U0001F600\n");
    const auto twice = std::make_shared<const ArrangementList>(u"\U0001F600\U0001F600");
    ListEncoder one(twice, 0, 100, ListEncoder::Separator::Lf);
    CHECK(drain(one, 3) == "\U0001F600\U0001F600\n");
}

TEST_CASE("a filtered run may start anywhere around and past 2^64 lines")
{
    // '*' matches every line: the filtered run is the plain one, line for line.
    struct Row {
        const char *name;
        std::u16string word;
    };
    const Row rows[] = {
        {"distinct letters", u"ABCDEFGHIJKLMNOPQRSTUVWXY"},
        {"repeats and accents", u"\u00C9LAN VITAL \u00C0 LA FRAN\u00C7AISE"},
        {"pairs and repeats", u"\U0001F600BCDEFGHIJKLMNOPQ\U0001F600STUVWXYZ"},
    };
    const auto every = [](const std::u16string &word) { return std::make_shared<const LinePattern>(word, u"*"); };
    const ExactCount wide = ExactCount(1) << 64;
    for (const Row &row : rows) {
        const auto list = std::make_shared<const ArrangementList>(row.word);
        REQUIRE(exactLineCount(*list) > wide * 2);
        for (const ExactCount &first : {ExactCount(wide - 700), ExactCount(wide - 2), ExactCount(wide - 1), wide,
                                        ExactCount(wide + 1), ExactCount(wide * 2)}) {
            CAPTURE(row.name);
            CAPTURE(first.str());
            ListEncoder plain(list, first, 1000, ListEncoder::Separator::Lf);
            ListEncoder filtered(list, first, 1000, ListEncoder::Separator::Lf, every(row.word));
            CHECK(filtered.lineTotal() == 1000);
            const std::string expected = drain(plain, 1 << 16);
            CHECK(drain(filtered, 1 << 16) == expected);
            // Each line of the plain run ranks back to its own number.
            const LineRanker ranker(row.word);
            ExactCount line = first;
            std::size_t wrong = 0;
            for (std::size_t at = 0, end; (end = expected.find('\n', at)) != std::string::npos; at = end + 1, ++line)
                wrong += ranker.lineOf(utf16FromUtf8(expected.substr(at, end - at))) != line;
            CHECK(line == first + 1000);
            CHECK(wrong == 0);
        }
    }
}

TEST_CASE("a filtered run holds the matching lines of its range")
{
    struct Row {
        std::u16string word;
        std::vector<std::u16string> patterns;
    };
    // Runs of matches longer and shorter than the steps before a jump.
    const Row rows[] = {
        {u"LISTEN", {u"L*", u"*N", u"?I?T??", u"*S?", u"NETSIL", u"X*"}},
        {u"MISSISSIPPI", {u"M*", u"*M", u"?????M?????", u"S?S*I", u"IIIIPPSSSSM"}},
        {u"\U0001F600AB", {u"\xD83D*", u"A*", u"?\U0001F600?"}},
        {u"\U0001F600\u00C9\U0001F600A\u00C9", {u"\U0001F600*", u"*\u00C9", u"?\U0001F600???"}},
    };
    for (const Row &row : rows) {
        const auto list = std::make_shared<const ArrangementList>(row.word);
        const std::uint64_t lines = list->lineCount();
        for (const std::u16string &pattern : row.patterns) {
            const auto filter = std::make_shared<const LinePattern>(row.word, pattern);
            for (const auto &range :
                 {std::pair<std::uint64_t, std::uint64_t>{0, lines}, {lines / 3, lines / 2}, {lines - 1, 9}}) {
                // Named copies: CAPTURE's lambda cannot take a structured binding before clang 16.
                const std::uint64_t first = range.first;
                const std::uint64_t count = range.second;
                CAPTURE(printable(pattern));
                CAPTURE(first);
                const std::string expected = referenceBytes(*list, first, count, "\r\n", &pattern);
                ListEncoder whole(list, first, count, ListEncoder::Separator::CrLf, filter);
                CHECK(whole.totalBytes() == expected.size());
                CHECK(drain(whole, 1 << 16) == expected);
                CHECK(whole.linesDone() == whole.lineTotal());
                ListEncoder pieces(list, first, count, ListEncoder::Separator::CrLf, filter);
                CHECK(drain(pieces, 5) == expected);
            }
        }
    }
}

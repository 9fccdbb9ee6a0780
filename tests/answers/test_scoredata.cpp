#include "scorefixture.h"
#include "scowlranks.h"
#include "wordnetindex.h"

#include <doctest/doctest.h>

// The readers of the score's data against small folders whose ranks, kinds, lemmas and
// tags can be worked out by hand from the files' rules.

TEST_CASE("scowl: a spelling's least rank over its files, by size, with the variants' floors")
{
    const ScoreFixture folder(fixtureScowl());
    const ScowlRanks scowl(folder.path());
    struct Row {
        const char *spelling;
        int rank; // -1: not known
        const char *kind;
    };
    const Row rows[] = {
        {"room", 0, "words"},                 // sizes 10 and 50: the least
        {"zebra", 4, "words"},                // size 50
        {"spaced", 4, "words"},               // blanks and a CR around it dropped
        {"lead", 0, "abbreviations"},         // rank 0 twice: the first file by name
        {"NASA", 1, "abbreviations"},         // size 20
        {"color", 1, "words"},                // variant_1 keeps its size
        {"colour", 5, "words"},               // variant_2: at least size 60
        {"colonise", 7, "words"},             // variant_3: at least size 80
        {"Foo", 9, "upper"},                  // size 65 has no rank
        {"Bogot\xc3\xa1", 4, "proper-names"}, // read as Latin-1
        {"ignored", -1, ""},                  // in files of other names only
        {"rooms", -1, ""},
    };
    for (const Row &row : rows) {
        CAPTURE(std::string(row.spelling));
        const std::optional<ScowlEntry> found = scowl.lookup(row.spelling);
        REQUIRE(found.has_value() == (row.rank >= 0));
        if (found) {
            CHECK(found->rank == row.rank);
            CHECK(found->kind == row.kind);
        }
    }
    CHECK(scowl.bytesRead() > 0);
}

TEST_CASE("scowl: no folder, no spelling")
{
    const ScowlRanks scowl("/nonexistent/scowl");
    CHECK_FALSE(scowl.lookup("room").has_value());
    CHECK(scowl.bytesRead() == 0);
}

TEST_CASE("WordNet: morphy's base forms, listed lemmas only")
{
    const ScoreFixture folder(fixtureWordNet());
    const WordNetIndex wordnet(folder.path());
    using P = WordNetIndex::Pos;
    struct Row {
        const char *word;
        P pos;
        std::vector<std::string> bases;
    };
    const std::vector<Row> rows = {
        {"room", P::noun, {"room"}},
        {"rooms", P::noun, {"room"}},
        {"mice", P::noun, {"mouse"}},
        {"boxes", P::noun, {"box"}},
        {"glasses", P::noun, {"glass"}},
        {"beds", P::noun, {"bed"}},
        {"bed", P::verb, {"be"}},
        {"bed", P::noun, {"bed"}},
        {"rose", P::verb, {"rise"}},
        {"boxed", P::verb, {"box"}},
        {"later", P::adjective, {"late"}},
        {"s", P::noun, {}},
        {"roomy", P::noun, {}},
        {"rooms", P::verb, {}},
    };
    for (const Row &row : rows) {
        CAPTURE(std::string(row.word));
        CAPTURE(int(row.pos));
        CHECK(wordnet.baseForms(row.word, row.pos) == row.bases);
    }
    CHECK(wordnet.baseFormsAnyPos("boxes") == std::vector<std::string>{"box"});
    REQUIRE(wordnet.lemma("room", P::noun));
    CHECK(wordnet.lemma("room", P::noun)->offsets == std::vector<std::uint32_t>{1, 100});
}

TEST_CASE("WordNet: tags summed per lemma, the most tagged base form per part of speech")
{
    const ScoreFixture folder(fixtureWordNet());
    const WordNetIndex wordnet(folder.path());
    const auto rooms = wordnet.info("rooms");
    CHECK(rooms[WordNetIndex::noun].known);
    CHECK(rooms[WordNetIndex::noun].tags == 12 + 3);
    CHECK(rooms[WordNetIndex::noun].senses == 2);
    CHECK_FALSE(rooms[WordNetIndex::verb].known);
    const auto box = wordnet.info("box");
    CHECK(box[WordNetIndex::noun].tags == 2);
    CHECK(box[WordNetIndex::verb].tags == 5);
    CHECK(wordnet.info("later")[WordNetIndex::adjective].tags == 1); // a satellite counts as an adjective

    const WordNetIndex none("/nonexistent/wordnet");
    CHECK(none.baseForms("rooms", WordNetIndex::noun).empty());
    CHECK_FALSE(none.info("room")[WordNetIndex::noun].known);
}

// Typed numbers: the one rule for the window's Go to box and lettrune-list's --from and
// --lines, against a table of what people type.
#include "typednumber.h"

#include <doctest/doctest.h>

#include <optional>
#include <string>

// Each row is checked twice: plainDigits must give the normalised digit string, and typedNumber
// must give a value exactly when that string is non-empty, with decimalText printing those same
// digits.
TEST_CASE("typed numbers read as people type them, grouping and other scripts' digits included")
{
    struct Row {
        const char *name;
        std::u16string typed;
        std::u16string digits; // empty: not a number
    };
    // Grouping passes only when each group after a mark has three digits and the first has at most
    // three, with one kind of mark throughout: "1,234" passes, while "1,00", "1234,567" and
    // "1,000.000" fail.
    const Row rows[] = {
        {"plain", u"42", u"42"},
        {"white space around", u" \t42\u00A0 ", u"42"},
        {"leading zeros dropped", u"007", u"7"},
        {"zero", u"000", u"0"},
        {"commas", u"3,000,000,001", u"3000000001"},
        {"blanks", u"3 000 000 001", u"3000000001"},
        {"thin spaces", u"12\u2009345", u"12345"},
        {"full stops", u"1.234.567", u"1234567"},
        {"apostrophes", u"1'234", u"1234"},
        {"underscores", u"1_000", u"1000"},
        {"Arabic-Indic digits", u"\u0663\u0660\u0661", u"301"},
        {"fullwidth digits", u"\uFF11\uFF12", u"12"},
        {"beyond 2^64", u"18,446,744,073,709,551,616", u"18446744073709551616"},
        {"a group of two", u"1,00", u""},
        {"a first group of four", u"1234,567", u""},
        {"two kinds of mark", u"1,000.000", u""},
        {"a mark at the end", u"1,", u""},
        {"a mark first", u",100", u""},
        {"a sign", u"-3", u""},
        {"a letter", u"12a", u""},
        {"empty", u"", u""},
        {"only blanks", u"  ", u""},
        {"a superscript two is no digit", u"\u00B2", u""},
    };
    for (const Row &row : rows) {
        CAPTURE(std::string(row.name));
        // CHECK, unlike REQUIRE, lets the same row go on to typedNumber when the digit strings
        // differ.
        CHECK((plainDigits(row.typed) == row.digits));
        const std::optional<ExactCount> number = typedNumber(row.typed);
        // A mismatch in presence ends the case here. The "beyond 2^64" row shows ExactCount holds
        // values wider than 64 bits, read back through decimalText.
        REQUIRE(number.has_value() == !row.digits.empty());
        if (number)
            CHECK(decimalText(*number) == row.digits);
    }
}

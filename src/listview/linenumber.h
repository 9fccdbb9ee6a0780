#pragma once

#include <QString>

// What a typed line number means for a list of a given length: the 0-based line to go
// to, or the plain sentence that says why there is none. Pure; O(typed length).
//
// A number is read as typedNumber reads it (the engine's typednumber.h, the rule
// lettrune-list's --from shares): decimal digits of any script, blanks around, digit
// grouping as people type it ("3,000,000,001", "3 000 000 001").
namespace ListView::LineNumber {

struct Target {
    qsizetype line = -1; // 0-based, -1 when `problem` says why not
    QString problem;
};

// The digits of a typed number, grouping removed and leading zeros dropped ("0" for
// zero); empty when the text is not a number.
QString digitsOf(const QString &typed);

// The line a typed 1-based number stands for in a list of `lines` lines.
Target target(const QString &typed, qsizetype lines);

} // namespace ListView::LineNumber

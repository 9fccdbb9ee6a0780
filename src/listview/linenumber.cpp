/*
 * Turns typed text into a 0-based line index, or a translated reason why there is none. The text
 * is first reduced to bare digits, then checked in order for no digits, zero, a number too large
 * to read, and a line past the end.
 */
#include "linenumber.h"

#include "typednumber.h"

#include <QCoreApplication>

namespace ListView::LineNumber {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("LineNumber", text); }

} // namespace

QString digitsOf(const QString &typed) { return QString::fromStdU16String(plainDigits(typed.toStdU16String())); }

Target target(const QString &typed, qsizetype lines)
{
    const QString digits = digitsOf(typed);
    if (digits.isEmpty()) {
        if (typed.trimmed().isEmpty())
            return {-1, tr("Type a line number")};
        return {-1, tr("\"%1\" is not a line number").arg(typed.trimmed())};
    }
    if (digits == u"0")
        return {-1, tr("Line 0 is before the first line, 1")};
    bool fits = false;
    // Only up to 18 digits are parsed, so the value always fits in qsizetype. Longer strings leave
    // fits false and are reported as past the last line.
    const qsizetype number = digits.size() <= 18 ? digits.toLongLong(&fits) : 0;
    if (!fits || number > lines) {
        if (lines == 0)
            return {-1, tr("The list is empty")};
        return {-1, tr("Line %1 is past the last line, %2").arg(digits).arg(lines)};
    }
    return {number - 1, {}};
}

} // namespace ListView::LineNumber

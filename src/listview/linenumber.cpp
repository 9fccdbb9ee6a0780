#include "linenumber.h"

#include <QCoreApplication>

namespace ListView::LineNumber {

namespace {

bool isGroupMark(QChar c)
{
    return c == u',' || c == u'.' || c == u'\'' || c == u'_' || c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F)
           || c == QChar(0x2009);
}

QString tr(const char *text) { return QCoreApplication::translate("LineNumber", text); }

} // namespace

QString digitsOf(const QString &typed)
{
    const QString text = typed.trimmed();
    QString digits;
    QChar mark;
    qsizetype groupLength = 0;
    bool grouped = false;
    for (const QChar c : text) {
        if (c.isDigit()) {
            digits += QChar(u'0' + c.digitValue());
            ++groupLength;
            continue;
        }
        if (!isGroupMark(c) || groupLength == 0 || (grouped && (c != mark || groupLength != 3))
            || (!grouped && groupLength > 3))
            return {};
        grouped = true;
        mark = c;
        groupLength = 0;
    }
    if (digits.isEmpty() || (grouped && groupLength != 3))
        return {};
    qsizetype zeros = 0;
    while (zeros + 1 < digits.size() && digits[zeros] == u'0')
        ++zeros;
    return digits.mid(zeros);
}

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
    const qsizetype number = digits.size() <= 18 ? digits.toLongLong(&fits) : 0;
    if (!fits || number > lines) {
        if (lines == 0)
            return {-1, tr("The list is empty")};
        return {-1, tr("Line %1 is past the last line, %2").arg(digits).arg(lines)};
    }
    return {number - 1, {}};
}

} // namespace ListView::LineNumber

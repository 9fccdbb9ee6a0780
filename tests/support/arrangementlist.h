#pragma once

#include <QString>
#include <QStringList>
#include <algorithm>

// Every arrangement of the letters in lexicographic order, one a line, joined by "\r\n":
// the list a search of distinct letters shows.
inline QString arrangementList(QString letters)
{
    std::sort(letters.begin(), letters.end());
    QStringList lines;
    do
        lines << letters;
    while (std::next_permutation(letters.begin(), letters.end()));
    return lines.join(QLatin1String("\r\n"));
}

#pragma once

#include <QString>
#include <QStringList>
#include <algorithm>

// Lists of distinct letters built the plain way, as oracles for the computed list
// (ArrangementList) and for texts the result box shows.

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

// Line k of that list, by the factorial number system: the first letter is the
// (k / (n-1)!)-th of those left, and so on. Letters distinct; k below n!.
inline QString arrangementLine(QString letters, qint64 k)
{
    std::sort(letters.begin(), letters.end());
    QString line;
    qint64 block = 1;
    for (qsizetype place = 2; place < letters.size(); ++place)
        block *= place;
    while (!letters.isEmpty()) {
        const qsizetype choice = qsizetype(k / block);
        line += letters[choice];
        letters.remove(choice, 1);
        k %= block;
        if (letters.size() > 1)
            block /= letters.size();
    }
    return line;
}

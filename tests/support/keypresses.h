#pragma once

#include <QKeyCombination>
#include <QList>
#include <QtTest>

// Key sequences as data for table tests: key(Qt::Key_End, Qt::ShiftModifier) is one
// entry of a Keys column, and press() types them in order.
using Keys = QList<int>;

inline int key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return QKeyCombination(modifiers, k).toCombined();
}

inline void press(QWidget *widget, const Keys &keys)
{
    for (int combined : keys) {
        const QKeyCombination combination = QKeyCombination::fromCombined(combined);
        QTest::keyClick(widget, combination.key(), combination.keyboardModifiers());
    }
}

#pragma once

// What the result view's tests share: small texts, a shown view, and the mouse and
// wheel events sent as the user's hand sends them.

#include "arrangementlist.h"
#include "arrangementtext.h"
#include "countingsource.h"
#include "growingtext.h"
#include "keypresses.h"
#include "resultbox.h"
#include "resultview.h"
#include "scrollbarscale.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScrollBar>
#include <QtTest>
#include <algorithm>
#include <memory>

using ListView::ResultView;
using ListView::SharedText;
using Runtime::ResultBox;

// Lines whose lengths cycle through 1 to 7 units.
inline QString unevenList(int lines)
{
    QStringList list;
    for (int line = 0; line < lines; ++line)
        list << QString(line % 7 + 1, QChar(u'A' + line % 26));
    return list.join(QLatin1String("\r\n"));
}

inline QStringList linesOf(const ResultView &view)
{
    QStringList lines;
    for (qsizetype line = 0; line < view.lineCount(); ++line)
        lines << view.line(line);
    return lines;
}

// A view with a size and a place on the (offscreen) screen.
struct ShownView {
    explicit ShownView(const QString &text, QSize size = QSize(320, 200))
    {
        view.resize(size);
        view.setText(SharedText(text));
        view.show();
    }
    ResultView view;
};

inline QPoint pointAt(const ResultView &view, qsizetype line, qsizetype column)
{
    const QFontMetrics metrics = view.fontMetrics();
    const int x = ResultView::textMargin + metrics.horizontalAdvance(view.line(line).first(column));
    const int y = int(line - view.firstVisibleLine()) * metrics.lineSpacing() + metrics.lineSpacing() / 2;
    return QPoint(x, y);
}

inline void mouse(QWidget *viewport, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), button, held, modifiers);
    QApplication::sendEvent(viewport, &event);
}

const QString teaList = QStringLiteral("TEA\r\nTAE\r\nETA\r\nEAT");

// 6,227,020,800 lines, 93,405,312,000 units: far past what an int counts.
const QString thirteenLetters = QStringLiteral("ABCDEFGHIJKLM");

// Lines a wheel notch scrolls in the wheel tests.
constexpr int notchLines = 5;

// The computed list of distinct letters, shown up to `lines` lines (all of them: -1).
inline SharedText computedList(const QString &letters, qsizetype lines = -1)
{
    const auto list = std::make_shared<const ArrangementList>(letters.toStdU16String());
    return SharedText(list, list->unitsOfLines(lines < 0 ? list->lineCount() : std::uint64_t(lines)));
}

// One turn of the wheel by `angle` eighths of a degree (120 a notch; negative: towards
// the user, down the text) over the middle of a widget.
inline void turnWheel(QWidget *target, int angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

#pragma once

// What the accessible text's tests share: short and computed lists, the text interface
// of a widget, and a log of the accessibility events one scope raises.

#include "arrangementlist.h"
#include "arrangementtext.h"
#include "controls.h"
#include "countingsource.h"
#include "deferredupdates.h"
#include "growingtext.h"
#include "resultview.h"
#include "resultviewaccessible.h"

#include <QAccessible>
#include <QLabel>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <vector>

using ListView::ResultView;
using ListView::ResultViewAccessible;
using ListView::ResultViewAccessibleNotice;
using ListView::SharedText;

// The three arrangements of a short list, as the result box shows them.
const QString teaList = QStringLiteral("TEA\r\nTAE\r\nETA");

// 6,227,020,800 lines of fifteen units: 93,405,312,000 units, far past what an int counts.
const QString thirteenLetters = QStringLiteral("ABCDEFGHIJKLM");
constexpr qsizetype thirteenLineUnits = 13 + 2;

inline std::shared_ptr<const ArrangementList> computedList(const QString &letters)
{
    return std::make_shared<const ArrangementList>(letters.toStdU16String());
}

// The whole computed list of the letters.
inline SharedText wholeList(const std::shared_ptr<const ArrangementList> &list)
{
    return SharedText(list, list->unitsOfLines(list->lineCount()));
}

inline QAccessibleTextInterface *textOf(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->textInterface() : nullptr;
}

// What one accessibility event said.
struct Recorded {
    QAccessible::Event type;
    int position = -1; // change position, caret position or selection start
    int end = -1;      // selection end
    QString removed;
    QString inserted;
};

// Records the result box's accessibility events for one scope.
class EventLog {
public:
    EventLog()
    {
        ListView::setResultViewAccessibleEventSink([this](QAccessibleEvent *event) { record(event); });
    }
    ~EventLog() { ListView::setResultViewAccessibleEventSink({}); }
    EventLog(const EventLog &) = delete;
    EventLog &operator=(const EventLog &) = delete;

    std::vector<Recorded> of(QAccessible::Event type) const
    {
        std::vector<Recorded> found;
        std::copy_if(events.begin(), events.end(), std::back_inserter(found),
                     [type](const Recorded &event) { return event.type == type; });
        return found;
    }
    std::vector<Recorded> textChanges() const
    {
        std::vector<Recorded> found;
        std::copy_if(events.begin(), events.end(), std::back_inserter(found), [](const Recorded &event) {
            return event.type == QAccessible::TextInserted || event.type == QAccessible::TextRemoved
                   || event.type == QAccessible::TextUpdated;
        });
        return found;
    }

    std::vector<Recorded> events;

private:
    void record(QAccessibleEvent *event)
    {
        Recorded entry{event->type(), -1, -1, {}, {}};
        switch (event->type()) {
        case QAccessible::TextInserted: {
            const auto *inserted = static_cast<QAccessibleTextInsertEvent *>(event);
            entry.position = inserted->changePosition();
            entry.inserted = inserted->textInserted();
            break;
        }
        case QAccessible::TextRemoved: {
            const auto *removed = static_cast<QAccessibleTextRemoveEvent *>(event);
            entry.position = removed->changePosition();
            entry.removed = removed->textRemoved();
            break;
        }
        case QAccessible::TextUpdated: {
            const auto *updated = static_cast<QAccessibleTextUpdateEvent *>(event);
            entry.position = updated->changePosition();
            entry.removed = updated->textRemoved();
            entry.inserted = updated->textInserted();
            break;
        }
        case QAccessible::TextCaretMoved:
            entry.position = static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition();
            break;
        case QAccessible::TextSelectionChanged: {
            const auto *selection = static_cast<QAccessibleTextSelectionEvent *>(event);
            entry.position = selection->selectionStart();
            entry.end = selection->selectionEnd();
            break;
        }
        default:
            break;
        }
        events.push_back(entry);
    }
};

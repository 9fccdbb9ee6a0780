/*
 * Holds one process-wide list of controls whose widgets lag their settings, and flushes it by
 * calling each control's syncWidget. The first add connects the event dispatcher's aboutToBlock
 * signal to flush. Control's dirty flag keeps duplicates out of the list.
 */
#include "deferredupdates.h"

#include "control.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <algorithm>

namespace Runtime {

std::vector<Control *> &DeferredUpdates::pending()
{
    static std::vector<Control *> controls;
    return controls;
}

void DeferredUpdates::hookEventLoop()
{
    // Remembering the hooked dispatcher prevents a second connection, while a new dispatcher still
    // gets hooked.
    static QPointer<QAbstractEventDispatcher> hooked;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher || hooked == dispatcher)
        return;
    hooked = dispatcher;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, &DeferredUpdates::flush);
}

void DeferredUpdates::add(Control *control)
{
    hookEventLoop();
    pending().push_back(control);
}

void DeferredUpdates::remove(Control *control)
{
    auto &controls = pending();
    controls.erase(std::remove(controls.begin(), controls.end(), control), controls.end());
}

void DeferredUpdates::flush()
{
    auto &controls = pending();
    // A widget update may run code that marks controls again; take the list first.
    std::vector<Control *> due;
    due.swap(controls);
    for (Control *control : due) {
        // Clearing the flag before the update lets a setting changed during it queue the control
        // again.
        control->m_dirty = false;
        control->syncWidget();
    }
}

} // namespace Runtime

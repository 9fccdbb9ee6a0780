#include "announcementpacer.h"

#include <QCoreApplication>
#include <QTimer>

namespace Runtime {

namespace {

AnnouncementPacer *installedPacer = nullptr;
QAccessible::UpdateHandler handlerBefore = nullptr;

void pacedUpdate(QAccessibleEvent *event)
{
    if (!handlerBefore && !QAccessible::isActive())
        return; // as Qt's own update does: nobody listens
    installedPacer->offer(event);
}

// Hands an event on to the handler installed before the pacer, or else to Qt's bridge to
// the platform, which QAccessible::updateAccessibility reaches while no handler is set.
void passOn(QAccessibleEvent *event)
{
    if (handlerBefore) {
        handlerBefore(event);
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(pacedUpdate);
}

} // namespace

AnnouncementPacer::AnnouncementPacer(Deliver deliver, int intervalMs, QObject *parent)
    : QObject(parent), m_deliver(std::move(deliver)), m_intervalMs(intervalMs)
{
}

AnnouncementPacer::~AnnouncementPacer()
{
    if (installedPacer == this) {
        QAccessible::installUpdateHandler(handlerBefore);
        installedPacer = nullptr;
        handlerBefore = nullptr;
    }
}

void AnnouncementPacer::install()
{
    if (installedPacer)
        return;
    installedPacer = new AnnouncementPacer(passOn, defaultIntervalMs, QCoreApplication::instance());
    handlerBefore = QAccessible::installUpdateHandler(pacedUpdate);
}

void AnnouncementPacer::offer(QAccessibleEvent *event)
{
    QObject *object = event->object();
    if (event->type() != QAccessible::NameChanged || !object || event->child() >= 0) {
        m_deliver(event);
        return;
    }
    Announced &announced = m_announced[object];
    if (announced.object != object) { // first heard of, or another object at a freed address
        announced = {object, {}, false};
    } else if (announced.held) {
        return;
    } else if (announced.since.isValid() && announced.since.elapsed() < m_intervalMs) {
        announced.held = true;
        const int left = int(m_intervalMs - announced.since.elapsed());
        QTimer::singleShot(std::max(left, 0), this, [this, object] { announceHeld(object); });
        return;
    }
    announced.since.start();
    m_deliver(event);
}

void AnnouncementPacer::announceHeld(QObject *key)
{
    const auto found = m_announced.find(key);
    if (found == m_announced.end() || !found->held)
        return;
    if (!found->object) { // gone while its announcement waited
        m_announced.erase(found);
        return;
    }
    found->held = false;
    found->since.start();
    QAccessibleEvent folded(found->object.data(), QAccessible::NameChanged);
    m_deliver(&folded);
}

} // namespace Runtime

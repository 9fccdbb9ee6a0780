#pragma once

#include <QAccessible>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

// Keeps captions that change on every pass of a long search (the window's title, the
// status line) from flooding assistive technology. An object whose name changes is
// announced at once, then at most once per interval: the changes within an interval
// fold into one announcement at its end, which carries the name as it is then. Every
// other event passes at once, in order. What the window shows is not touched.
//
//   Runtime::AnnouncementPacer::install();   // once, after the QApplication is made
//
// A screen reader thus hears a running search's progress a few times a second instead of
// on each of the event pump's services (every few milliseconds), each of which would
// cost it round trips over the accessibility bus. Cost: one hash look-up per name
// change; while no assistive technology is active, the installed handler returns at once.
namespace Runtime {

class AnnouncementPacer : public QObject {
    Q_OBJECT

public:
    static constexpr int defaultIntervalMs = 250;
    using Deliver = std::function<void(QAccessibleEvent *)>;

    // `deliver` receives what passes: the offered events themselves, and for a folded
    // run of name changes a new name-change event for the same object.
    explicit AnnouncementPacer(Deliver deliver, int intervalMs = defaultIntervalMs, QObject *parent = nullptr);
    ~AnnouncementPacer() override;

    void offer(QAccessibleEvent *event);

    // Routes every accessibility event of the program through one pacer, owned by the
    // application object, before the handler installed earlier (or Qt's bridge to the
    // platform) gets it. Idempotent; needs the QApplication.
    static void install();

private:
    struct Announced {
        QPointer<QObject> object;
        QElapsedTimer since; // from the last announcement
        bool held = false;   // a folded announcement waits for the interval's end
    };

    void announceHeld(QObject *key);

    Deliver m_deliver;
    int m_intervalMs;
    QHash<QObject *, Announced> m_announced;
};

} // namespace Runtime

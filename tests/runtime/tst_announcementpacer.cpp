// Name changes reach assistive technology at once, then at most once per interval, the
// last name of a burst included; every other event passes at once and in order; an
// object gone while its announcement waits is never announced. (The installed pacer,
// between Qt and a live accessibility bus, is heard in the accessibility end-to-end test.)
#include "announcementpacer.h"

#include <QAccessible>
#include <QLabel>
#include <QtTest>
#include <memory>

namespace {

// One event as it reached the far side: what it was, about what, and the name the
// object had then (a screen reader reads the name when the event arrives).
struct Heard {
    QAccessible::Event type;
    QObject *object;
    QString name;
};

void hear(std::vector<Heard> &heard, QAccessibleEvent *event)
{
    auto *label = qobject_cast<QLabel *>(event->object());
    heard.push_back({event->type(), event->object(), label ? label->text() : QString()});
}

// Writes a caption and offers its name change, as QLabel::setText does.
void rename(Runtime::AnnouncementPacer &pacer, QLabel &label, const QString &text)
{
    label.setText(text);
    QAccessibleEvent changed(&label, QAccessible::NameChanged);
    pacer.offer(&changed);
}

} // namespace

class tst_AnnouncementPacer : public QObject {
    Q_OBJECT

    static constexpr int intervalMs = 1000;

private slots:
    void burstIsAnnouncedFirstAndLast()
    {
        std::vector<Heard> heard;
        Runtime::AnnouncementPacer pacer([&](QAccessibleEvent *event) { hear(heard, event); }, intervalMs);
        QLabel status;
        for (int pass = 1; pass <= 50; ++pass)
            rename(pacer, status, QStringLiteral("%1% done").arg(pass));
        QCOMPARE(heard.size(), size_t(1));
        QCOMPARE(heard[0].name, QStringLiteral("1% done"));
        QTRY_COMPARE_WITH_TIMEOUT(heard.size(), size_t(2), 5 * intervalMs);
        QCOMPARE(heard[1].type, QAccessible::NameChanged);
        QCOMPARE(heard[1].object, &status);
        QCOMPARE(heard[1].name, QStringLiteral("50% done"));

        // A change within the next interval waits for its end too, then is heard once.
        rename(pacer, status, QStringLiteral("Done!"));
        QCOMPARE(heard.size(), size_t(2));
        QTRY_COMPARE_WITH_TIMEOUT(heard.size(), size_t(3), 5 * intervalMs);
        QCOMPARE(heard[2].name, QStringLiteral("Done!"));
    }

    void quietIntervalLetsTheNextChangeThrough()
    {
        std::vector<Heard> heard;
        Runtime::AnnouncementPacer pacer([&](QAccessibleEvent *event) { hear(heard, event); }, 50);
        QLabel status;
        rename(pacer, status, QStringLiteral("first"));
        QElapsedTimer quiet;
        quiet.start();
        QTRY_VERIFY(quiet.elapsed() > 100);
        rename(pacer, status, QStringLiteral("second"));
        QCOMPARE(heard.size(), size_t(2));
        QCOMPARE(heard[1].name, QStringLiteral("second"));
    }

    void otherEventsAndObjectsPassAtOnce()
    {
        std::vector<Heard> heard;
        Runtime::AnnouncementPacer pacer([&](QAccessibleEvent *event) { hear(heard, event); }, intervalMs);
        QLabel status;
        QLabel title;
        rename(pacer, status, QStringLiteral("1"));
        rename(pacer, status, QStringLiteral("2")); // held
        QAccessibleEvent focus(&status, QAccessible::Focus);
        pacer.offer(&focus);
        rename(pacer, title, QStringLiteral("title"));
        QAccessibleEvent child(&status, QAccessible::NameChanged);
        child.setChild(0);
        pacer.offer(&child);

        QCOMPARE(heard.size(), size_t(4));
        QCOMPARE(heard[1].type, QAccessible::Focus);
        QCOMPARE(heard[2].object, &title);
        QCOMPARE(heard[3].type, QAccessible::NameChanged);
        QCOMPARE(heard[3].object, &status);
        QTRY_COMPARE_WITH_TIMEOUT(heard.size(), size_t(5), 5 * intervalMs);
        QCOMPARE(heard[4].name, QStringLiteral("2"));
    }

    void objectGoneWhileHeldIsNotAnnounced()
    {
        std::vector<Heard> heard;
        Runtime::AnnouncementPacer pacer([&](QAccessibleEvent *event) { hear(heard, event); }, 50);
        auto status = std::make_unique<QLabel>();
        rename(pacer, *status, QStringLiteral("1"));
        rename(pacer, *status, QStringLiteral("2")); // held
        status.reset();
        auto other = std::make_unique<QLabel>(); // may take the freed address
        QElapsedTimer waited;
        waited.start();
        QTRY_VERIFY(waited.elapsed() > 200);
        QCOMPARE(heard.size(), size_t(1));
    }
};

QTEST_MAIN(tst_AnnouncementPacer)
#include "tst_announcementpacer.moc"

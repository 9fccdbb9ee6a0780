// What the result box and the status line tell a screen reader as they change: text
// changes, the caret and the selection, the window of text that follows the caret, and
// the status line's name.

#include "accessibletesting.h"

class TestResultViewAccessibleEvents : public QObject {
    Q_OBJECT

private slots:
    void windowFollowsTheCaret();
    void windowFollowsAListGrowingPastInt();
    void textChangeEvents_data();
    void textChangeEvents();
    void largeChangeIsAnnouncedByItsFirstUnits();
    void caretAndSelectionEvents();
    void statusLineNameFollowsWhatIsShown();
};

// The window moves with the caret only when the caret leaves it or nears its inner
// edge; a move says so with a text event (the old window out, the new one in) and a caret
// event at the caret's offset in the new window.
void TestResultViewAccessibleEvents::windowFollowsTheCaret()
{
    const auto list = computedList(thirteenLetters);
    ResultView view;
    view.setText(wholeList(list));
    QAccessibleTextInterface *accessible = textOf(&view);
    QVERIFY(accessible);
    const QString firstWindowStart = accessible->text(0, 30);
    QCOMPARE(firstWindowStart,
             arrangementLine(thirteenLetters, 0) + "\r\n" + arrangementLine(thirteenLetters, 1) + "\r\n");

    const qsizetype farLine = 4'000'000'000;
    {
        EventLog log;
        view.setSelection(farLine * thirteenLineUnits, farLine * thirteenLineUnits);
        const auto changes = log.textChanges();
        QCOMPARE(changes.size(), std::size_t(1));
        QCOMPARE(changes[0].type, QAccessible::TextUpdated);
        QCOMPARE(changes[0].position, 0);
        QVERIFY(changes[0].removed.startsWith(firstWindowStart));
        QCOMPARE(changes[0].inserted.size(),
                 std::min<qsizetype>(ResultViewAccessibleNotice::announcedUnits, accessible->characterCount()));
        QCOMPARE(changes[0].inserted.first(40), accessible->text(0, 40));
        const auto carets = log.of(QAccessible::TextCaretMoved);
        QCOMPARE(carets.size(), std::size_t(1));
        QCOMPARE(carets[0].position, accessible->cursorPosition());
    }
    int start = -1;
    int end = -1;
    QCOMPARE(accessible->textAtOffset(accessible->cursorPosition(), QAccessible::LineBoundary, &start, &end).first(13),
             arrangementLine(thirteenLetters, farLine));

    {
        EventLog log; // a line down stays in the window: the caret moves, the text does not
        const int before = accessible->cursorPosition();
        view.setSelection((farLine + 1) * thirteenLineUnits, (farLine + 1) * thirteenLineUnits);
        QVERIFY(log.textChanges().empty());
        const auto carets = log.of(QAccessible::TextCaretMoved);
        QCOMPARE(carets.size(), std::size_t(1));
        QCOMPARE(carets[0].position, before + int(thirteenLineUnits));
    }
    {
        EventLog log; // within the margin of the window's end: the window moves on
        const qsizetype windowEnd = view.cursorPosition() - accessible->cursorPosition() + accessible->characterCount();
        const qsizetype nearEnd = windowEnd - ResultViewAccessible::windowMargin / 2;
        view.setSelection(nearEnd, nearEnd);
        QCOMPARE(log.textChanges().size(), std::size_t(1));
        QCOMPARE(log.of(QAccessible::TextCaretMoved).size(), std::size_t(1));
        const int cursor = accessible->cursorPosition();
        QVERIFY(cursor >= ResultViewAccessible::windowMargin);
        QVERIFY(accessible->characterCount() - cursor > ResultViewAccessible::windowMargin);
        QCOMPARE((nearEnd - cursor) % thirteenLineUnits, 0); // the window starts at a line start
        QCOMPARE(accessible->text(cursor, cursor + 5), view.text().mid(nearEnd, 5));
    }
}

// A list that grows past an int's count is served whole up to there, then as a window:
// the window cut to its bound is announced as the units removed from its end, and a
// window that reaches the end of the list grows with it, announced as units inserted.
void TestResultViewAccessibleEvents::windowFollowsAListGrowingPastInt()
{
    const auto list = computedList(thirteenLetters);
    const qsizetype belowInt = list->unitsOfLines(INT_MAX / thirteenLineUnits);
    QVERIFY(belowInt <= INT_MAX);
    ResultView view;
    view.setText(SharedText(list, belowInt));
    QAccessibleTextInterface *accessible = textOf(&view);
    QVERIFY(accessible);
    QCOMPARE(accessible->characterCount(), int(belowInt));

    const qsizetype pastInt = list->unitsOfLines(INT_MAX / thirteenLineUnits + 1000);
    {
        EventLog log;
        view.setText(SharedText(list, pastInt));
        const auto changes = log.textChanges();
        QCOMPARE(changes.size(), std::size_t(1));
        QCOMPARE(changes[0].type, QAccessible::TextRemoved);
        QCOMPARE(changes[0].position, accessible->characterCount());
        QCOMPARE(accessible->characterCount() % thirteenLineUnits, 0); // cut at a line start
        QVERIFY(accessible->characterCount() <= ResultViewAccessible::windowUnits);
        QCOMPARE(changes[0].removed.first(13),
                 arrangementLine(thirteenLetters, accessible->characterCount() / thirteenLineUnits));
        QVERIFY(log.of(QAccessible::TextCaretMoved).empty());
    }
    {
        EventLog log; // the window, at the list's start, stays as the list grows
        view.setText(SharedText(list, pastInt + 5 * thirteenLineUnits));
        QVERIFY(log.textChanges().empty());
    }

    view.setSelection(view.text().size(), view.text().size()); // the caret at the end
    const int count = accessible->characterCount();
    QCOMPARE(accessible->cursorPosition(), count);
    {
        EventLog log;
        view.setText(SharedText(list, view.text().size() + 2 * thirteenLineUnits));
        const auto changes = log.textChanges();
        QCOMPARE(changes.size(), std::size_t(1));
        QCOMPARE(changes[0].type, QAccessible::TextInserted);
        QCOMPARE(changes[0].position, count);
        QCOMPARE(changes[0].inserted.size(), 2 * thirteenLineUnits);
        QCOMPARE(accessible->characterCount(), count + 2 * int(thirteenLineUnits));
        QCOMPARE(changes[0].inserted, accessible->text(count, accessible->characterCount()));
    }
}

// first, second: the texts set one after the other; shared: both are views of one source
// (a growing list).
void TestResultViewAccessibleEvents::textChangeEvents_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("shared");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("inserted");

    const int inserted = QAccessible::TextInserted;
    QTest::newRow("grown by a line") << QStringLiteral("TEA\r\nTAE") << teaList << true << inserted << 8 << QString()
                                     << QStringLiteral("\r\nETA");
    QTest::newRow("grown by a unit") << QStringLiteral("TEA\r") << QStringLiteral("TEA\r\n") << true << inserted << 4
                                     << QString() << QStringLiteral("\n");
    QTest::newRow("grown from empty") << QString() << teaList << true << inserted << 0 << QString() << teaList;
    QTest::newRow("filled from nothing") << QString() << teaList << false << inserted << 0 << QString() << teaList;
    QTest::newRow("replaced") << teaList << QStringLiteral("AB\r\nBA") << false << int(QAccessible::TextUpdated) << 0
                              << teaList << QStringLiteral("AB\r\nBA");
    QTest::newRow("emptied") << teaList << QString() << false << int(QAccessible::TextRemoved) << 0 << teaList
                             << QString();
    QTest::newRow("shrunk view of the same source")
        << teaList << QStringLiteral("TEA") << true << int(QAccessible::TextUpdated) << 0 << teaList
        << QStringLiteral("TEA");
}

void TestResultViewAccessibleEvents::textChangeEvents()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, shared);
    QFETCH(int, type);
    QFETCH(int, position);
    QFETCH(QString, removed);
    QFETCH(QString, inserted);

    // Shared: one source holding the longer of the two, each text a view of its start.
    const QString &longer = first.size() > second.size() ? first : second;
    const QString &shorter = first.size() > second.size() ? second : first;
    if (shared)
        QVERIFY(longer.startsWith(shorter));
    const GrowingText source(longer);
    const auto textOf = [&](const QString &text) { return shared ? source.view(text.size()) : SharedText(text); };

    ResultView view;
    view.setText(textOf(first));
    {
        EventLog log;
        view.setText(textOf(second));
        const auto changes = log.textChanges();
        QCOMPARE(changes.size(), std::size_t(1));
        QCOMPARE(int(changes[0].type), type);
        QCOMPARE(changes[0].position, position);
        QCOMPARE(changes[0].removed, removed);
        QCOMPARE(changes[0].inserted, inserted);
    }

    // The same text again changes nothing and says nothing.
    EventLog quiet;
    view.setText(view.text());
    QVERIFY(quiet.textChanges().empty());
}

void TestResultViewAccessibleEvents::largeChangeIsAnnouncedByItsFirstUnits()
{
    constexpr qsizetype cap = ResultViewAccessibleNotice::announcedUnits;
    QString longer = teaList;
    for (qsizetype line = 0; longer.size() < teaList.size() + cap + 100; ++line)
        longer += QStringLiteral("\r\n") + QString::number(line).rightJustified(8, u'0');
    const GrowingText source(longer);

    ResultView view;
    view.setText(source.view(teaList.size()));
    EventLog log;
    view.setText(source.whole());
    const auto changes = log.textChanges();
    QCOMPARE(changes.size(), std::size_t(1));
    QCOMPARE(changes[0].type, QAccessible::TextInserted);
    QCOMPARE(changes[0].position, int(teaList.size()));
    QCOMPARE(changes[0].inserted.size(), cap);
    QVERIFY(changes[0].inserted == QStringView(longer).sliced(teaList.size(), cap));
}

void TestResultViewAccessibleEvents::caretAndSelectionEvents()
{
    ResultView view;
    view.setText(SharedText(teaList));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setFocus();

    {
        EventLog log;
        view.setSelection(2, 2);
        QCOMPARE(log.of(QAccessible::TextCaretMoved).size(), std::size_t(1));
        QCOMPARE(log.of(QAccessible::TextCaretMoved)[0].position, 2);
        QVERIFY(log.of(QAccessible::TextSelectionChanged).empty());
    }
    {
        EventLog log; // the user extends the selection by one line
        QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(log.of(QAccessible::TextCaretMoved).size(), std::size_t(1));
        QCOMPARE(log.of(QAccessible::TextCaretMoved)[0].position, 7);
        const auto selections = log.of(QAccessible::TextSelectionChanged);
        QCOMPARE(selections.size(), std::size_t(1));
        QCOMPARE(selections[0].position, 2);
        QCOMPARE(selections[0].end, 7);
    }
    {
        EventLog log; // the selection goes, the caret stays
        view.setSelection(7, 7);
        QVERIFY(log.of(QAccessible::TextCaretMoved).empty());
        QCOMPARE(log.of(QAccessible::TextSelectionChanged).size(), std::size_t(1));
    }
    {
        EventLog log; // a new text puts the caret back at its start
        view.setText(SharedText(QStringLiteral("AB\r\nBA")));
        QCOMPARE(log.of(QAccessible::TextCaretMoved).size(), std::size_t(1));
        QCOMPARE(log.of(QAccessible::TextCaretMoved)[0].position, 0);
        QVERIFY(log.of(QAccessible::TextSelectionChanged).empty());
    }
    {
        EventLog log; // moving nowhere says nothing
        view.setSelection(0, 0);
        QVERIFY(log.events.empty());
    }
}

// The status line is a label whose caption is written once per pass but reaches its
// widget only when events are serviced; what a screen reader reads (the label's name,
// announced by Qt's label when its text changes) is what the window shows.
void TestResultViewAccessibleEvents::statusLineNameFollowsWhatIsShown()
{
    QWidget window;
    Runtime::Label status;
    status.create(&window, QStringLiteral("Ready"), {0, 4992, 3732, 252}, false);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(status.widget());
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Ready"));

    for (int pass = 1; pass <= 6; ++pass)
        status.setCaption(QStringLiteral("%1% done (%2 of 6)").arg(qRound(pass * 100.0 / 6)).arg(pass));
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Ready"));
    Runtime::DeferredUpdates::flush();
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("100% done (6 of 6)"));
}

QTEST_MAIN(TestResultViewAccessibleEvents)
#include "tst_resultviewaccessibleevents.moc"

/*
 * Checks that WindowedLineEdit, which gives Qt's line edit only a window of a longer word, acts
 * for the user like a QLineEdit holding the whole word. The data-driven test plays the same keys
 * on a plain QLineEdit and on the windowed box, starting from the same caret and clipboard. It
 * then compares text, caret, selection, clipboard and edit signals, and checks that the window
 * slice matches the word and holds the caret. Two further tests time a megabyte paste followed by
 * keys, a click and a repaint, and drive the box through the Runtime::TextBox control.
 */
#include "controls.h"
#include "keypresses.h"
#include "windowedlineedit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QtTest>

using ListView::WindowedLineEdit;

namespace {

// A word of `length` units: letters in runs of seven between spaces, so word moves stop
// every eight units.
QString longWord(qsizetype length)
{
    QString word(length, Qt::Uninitialized);
    // Every eighth unit (7, 15, 23, ...) is a space; the rest cycle through 23 letters from 'a' by
    // position, so unit 8 is 'i' (8 % 23 = 8).
    for (qsizetype at = 0; at < length; ++at)
        word[at] = at % 8 == 7 ? QChar(u' ') : QChar(char16_t(u'a' + at % 23));
    return word;
}

// Caret, selection start and selection length, compared field by field so a failure names the part
// that differs.
struct Selection {
    qsizetype cursor;
    qsizetype from;
    qsizetype length;
};

Selection selectionOf(const QLineEdit &edit)
{
    // With no selection QLineEdit's selectionStart() returns -1, so the caret stands in as the
    // start, matching what the windowed box reports when anchor equals cursor.
    return {edit.cursorPosition(), edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition(),
            edit.selectionLength()};
}

Selection selectionOf(const WindowedLineEdit &edit)
{
    // Anchor and cursor may lie either way round: anchor 10, cursor 4 gives from 4 and length 6,
    // while the cursor field keeps 4 so the direction still shows.
    const qsizetype from = std::min(edit.wordAnchor(), edit.wordCursor());
    return {edit.wordCursor(), from, std::max(edit.wordAnchor(), edit.wordCursor()) - from};
}

} // namespace

class tst_WindowedLineEdit : public QObject {
    Q_OBJECT

private slots:
    // The same keys on a long word do to the box what they do to Qt's line edit holding
    // the whole word: the same text, caret, selection, clipboard and edit signals, while
    // Qt is handed at most a window of the word.
    void keysActAsOnTheWholeWord_data()
    {
        QTest::addColumn<qsizetype>("length");
        QTest::addColumn<qsizetype>("start"); // the caret before the keys
        QTest::addColumn<Keys>("keys");
        // Three windows and five units more, so the long word cannot fit in one window.
        const qsizetype longer = 3 * WindowedLineEdit::windowUnits + 5;
        const int shiftEnd = key(Qt::Key_End, Qt::ShiftModifier);
        const int shiftHome = key(Qt::Key_Home, Qt::ShiftModifier);
        const int ctrlA = key(Qt::Key_A, Qt::ControlModifier);
        const int ctrlC = key(Qt::Key_C, Qt::ControlModifier);
        const int ctrlX = key(Qt::Key_X, Qt::ControlModifier);
        const int ctrlV = key(Qt::Key_V, Qt::ControlModifier);
        // Every scenario runs on a 40-unit word and on the long one, and the row name carries the
        // size.
        for (qsizetype length : {qsizetype(40), longer}) {
            const char *size = length == 40 ? "short" : "long";
            QTest::addRow("%s: End then typing", size)
                << length << qsizetype(0) << Keys{key(Qt::Key_End), key(Qt::Key_X)};
            QTest::addRow("%s: Home then typing", size) << length << length << Keys{key(Qt::Key_Home), key(Qt::Key_Q)};
            QTest::addRow("%s: Select All then typing", size) << length << qsizetype(3) << Keys{ctrlA, key(Qt::Key_Z)};
            QTest::addRow("%s: Select All, copy", size) << length << qsizetype(3) << Keys{ctrlA, ctrlC};
            QTest::addRow("%s: Shift+End from the middle, cut", size) << length << length / 2 << Keys{shiftEnd, ctrlX};
            QTest::addRow("%s: Shift+Home from the end, Backspace", size)
                << length << length << Keys{shiftHome, key(Qt::Key_Backspace)};
            QTest::addRow("%s: Shift+End then Left", size)
                << length << qsizetype(5) << Keys{shiftEnd, key(Qt::Key_Left)};
            QTest::addRow("%s: Shift+Home then Right", size)
                << length << length - 9 << Keys{shiftHome, key(Qt::Key_Right)};
            QTest::addRow("%s: Shift+End, Shift+Left twice, Delete", size)
                << length << qsizetype(10)
                << Keys{shiftEnd, key(Qt::Key_Left, Qt::ShiftModifier), key(Qt::Key_Left, Qt::ShiftModifier),
                        key(Qt::Key_Delete)};
            QTest::addRow("%s: Select All, paste", size) << length << qsizetype(0) << Keys{ctrlA, ctrlV};
            QTest::addRow("%s: paste in the middle", size) << length << length / 2 << Keys{ctrlV, key(Qt::Key_Y)};
            // Starting mid-word: two Ctrl+Shift+Right word moves, one Shift+Left, then copy; the
            // spaces that longWord puts every eight units give the word moves their stops.
            QTest::addRow("%s: word moves with Shift", size)
                << length << length / 2
                << Keys{key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier),
                        key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier),
                        key(Qt::Key_Left, Qt::ShiftModifier), ctrlC};
        }
        // The caret walks past the window's inner edge and on; the window follows it.
        const Keys walk(WindowedLineEdit::windowUnits / 2 + 10, key(Qt::Key_Right));
        // windowUnits / 2 + 10 Right presses from unit 0, then typing M at the caret reached.
        QTest::addRow("long: walking right past the window")
            << longer << qsizetype(0) << (Keys(walk) << key(Qt::Key_M));
        const Keys back(WindowedLineEdit::windowUnits / 2 + 10, key(Qt::Key_Left, Qt::ShiftModifier));
        // From the end, the same number of Shift+Left presses, copy the selection, then type N
        // over it.
        QTest::addRow("long: selecting left past the window")
            << longer << longer << (Keys(back) << ctrlC << key(Qt::Key_N));
    }

    void keysActAsOnTheWholeWord()
    {
        QFETCH(qsizetype, length);
        QFETCH(qsizetype, start);
        QFETCH(Keys, keys);
        const QString word = longWord(length);
        QLineEdit reference;
        // QLineEdit's default maxLength is 32767, which would cut the long word; lifting it lets
        // the reference hold the whole word.
        reference.setMaxLength(std::numeric_limits<int>::max());
        reference.setText(word);
        reference.setCursorPosition(int(start));
        WindowedLineEdit edit;
        edit.setWord(word);
        QCOMPARE(edit.word(), word);
        QCOMPARE(edit.wordCursor(), length);
        // setWord leaves the caret at the end (checked just above), so the box's caret is brought
        // to start with Home and Right presses, the same keys a user would use.
        press(&edit, {key(Qt::Key_Home)});
        for (qsizetype step = 0; step < start; ++step)
            press(&edit, {key(Qt::Key_Right)});
        QCOMPARE(edit.wordCursor(), start);
        // The spies are created after setup, so only edits made by the keys under test are
        // counted.
        QSignalSpy referenceEdits(&reference, &QLineEdit::textEdited);
        QSignalSpy edits(&edit, &WindowedLineEdit::wordEdited);

        const QString pasted = QStringLiteral("PASTE");
        // Both widgets start from the same clipboard text; the reference's clipboard is saved
        // after its keys and then reset, so each widget's copy or cut is judged on its own.
        QGuiApplication::clipboard()->setText(pasted);
        press(&reference, keys);
        const QString referenceClipboard = QGuiApplication::clipboard()->text();
        QGuiApplication::clipboard()->setText(pasted);
        press(&edit, keys);

        QCOMPARE(edit.word(), reference.text());
        const Selection got = selectionOf(edit);
        const Selection expected = selectionOf(reference);
        QCOMPARE(got.cursor, expected.cursor);
        QCOMPARE(got.from, expected.from);
        QCOMPARE(got.length, expected.length);
        QCOMPARE(QGuiApplication::clipboard()->text(), referenceClipboard);
        QCOMPARE(edits.size(), referenceEdits.size());
        // Only the last wordEdited argument is compared; it must carry the whole word, as
        // textEdited carries the reference's whole text.
        if (!edits.isEmpty())
            QCOMPARE(edits.last().at(0).toString(), reference.text());
        // Qt holds the window only, and the window holds the caret.
        QVERIFY(edit.windowLength() <= WindowedLineEdit::windowUnits + 1);
        // The text Qt holds is exactly the word's slice from windowStart, and the Qt caret offset
        // by windowStart is the word caret.
        QCOMPARE(edit.text(), edit.word().mid(edit.windowStart(), edit.windowLength()));
        QCOMPARE(edit.windowStart() + edit.cursorPosition(), edit.wordCursor());
        // A word no longer than one window is held whole.
        if (edit.word().size() <= WindowedLineEdit::windowUnits)
            QCOMPARE(edit.windowLength(), edit.word().size());
    }

    // A paste of a word of a megabyte lands whole, and typing, clicking and painting
    // after it answer at once (loosely: within a second each; bench_resultview measures
    // them beside a short word).
    void megabyteWordStaysCheap()
    {
        // One million units, in the same space-broken pattern.
        const QString word = longWord(1'000'000);
        QWidget window;
        auto *edit = new WindowedLineEdit(&window);
        // The box is a fixed 240 by 24 pixels, and the click below at x 5 lands near its left
        // edge.
        edit->setGeometry(10, 10, 240, 24);
        window.show();
        QGuiApplication::clipboard()->setText(word);
        QSignalSpy edits(edit, &WindowedLineEdit::wordEdited);
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->word(), word);
        // The paste raises wordEdited once with the whole word, and the window stays within its
        // bound.
        QCOMPARE(edits.size(), 1);
        QVERIFY(edit->windowLength() <= WindowedLineEdit::windowUnits + 1);
        // Restarts the clock, runs the action, grabs the widget to force a paint, and fails if all
        // of that took 1000 ms or more, naming the action and its time.
        const auto answers = [&](const char *what, const std::function<void()> &action) {
            clock.restart();
            action();
            QVERIFY(!edit->grab().isNull());
            QVERIFY2(clock.elapsed() < 1000, qPrintable(QStringLiteral("%1: %2 ms").arg(what).arg(clock.elapsed())));
        };
        answers("Home", [&] { QTest::keyClick(edit, Qt::Key_Home); });
        QCOMPARE(edit->wordCursor(), 0);
        // Typing at unit 0 inserts w at the front, so the word grows by one.
        answers("typing", [&] { QTest::keyClick(edit, Qt::Key_W); });
        QCOMPARE(edit->word().size(), word.size() + 1);
        QVERIFY(edit->word().startsWith(QLatin1Char('w')));
        answers("End", [&] { QTest::keyClick(edit, Qt::Key_End); });
        QCOMPARE(edit->wordCursor(), word.size() + 1);
        // After End, a click near the left edge moves the caret back inside the last 200 units but
        // not to the end.
        answers("click", [&] { QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, 12)); });
        QVERIFY(edit->wordCursor() < word.size() + 1);
        QVERIFY(edit->wordCursor() > word.size() - 200);
        // Two edits: the paste and the typed W; Home, End and the click edit nothing.
        QCOMPARE(edits.size(), 2);
    }

    // The text box control: the program's text reaches the box whole and raises Change;
    // typing raises Change with the whole word.
    void textBoxHoldsTheWholeWord()
    {
        QWidget parent;
        Runtime::TextBox box;
        // A 3000 by 300 rectangle is used for the box.
        box.create(&parent, {0, 0, 3000, 300});
        QStringList changes;
        box.Change = [&] { changes << box.text(); };
        // Two windows long, so the box cannot hold it in one window.
        const QString word = longWord(2 * WindowedLineEdit::windowUnits);
        box.setText(word);
        box.sync();
        // The control's widget is a WindowedLineEdit; the cast fails the test if it is not.
        auto *edit = qobject_cast<WindowedLineEdit *>(box.widget());
        QVERIFY(edit);
        QCOMPARE(edit->word(), word);
        // Setting the text from the program raises Change once, with the whole word.
        QCOMPARE(changes, QStringList{word});
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClick(edit, Qt::Key_K);
        QCOMPARE(box.text(), QLatin1Char('k') + word);
        // Typing raises a second Change, and box.text() returns the whole edited word rather than
        // the window.
        QCOMPARE(changes, (QStringList{word, QLatin1Char('k') + word}));
    }
};

QTEST_MAIN(tst_WindowedLineEdit)
#include "tst_windowedlineedit.moc"

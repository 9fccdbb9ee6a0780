#include "arrangementlist.h"
#include "gotobar.h"
#include "keypresses.h"
#include "resulttools.h"
#include "resultview.h"
#include "saveprogressdialog.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using namespace ListView;

namespace {

SharedText computedList(const QString &letters, qsizetype lines = -1)
{
    const auto list = std::make_shared<const ArrangementList>(letters.toStdU16String());
    return SharedText(list, list->unitsOfLines(lines < 0 ? list->lineCount() : std::uint64_t(lines)));
}

// A result view with its tools in a dialog with a default button, as the main window
// holds the result box: Esc and Enter in a strip must not reach the dialog.
struct Window {
    QDialog dialog;
    ResultView *view = new ResultView(&dialog);
    ResultTools *tools = new ResultTools(view);
    QPushButton *defaultButton = new QPushButton(QStringLiteral("Default"), &dialog);

    explicit Window(const SharedText &text)
    {
        auto *column = new QVBoxLayout(&dialog);
        column->addWidget(view);
        column->addWidget(defaultButton);
        defaultButton->setDefault(true);
        view->setText(text);
        dialog.resize(320, 240);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        view->setFocus();
    }
    GoToBar *bar() const { return tools->goToBar(); }
    bool lineInSight(qsizetype line) const
    {
        return line >= view->firstVisibleLine() && line < view->firstVisibleLine() + view->visibleLineCount();
    }
};

void type(QWidget *widget, const QString &text) { QTest::keyClicks(widget, text); }

} // namespace

// The go-to strip and saving, as the user meets them in the result view.
class tst_ResultTools : public QObject {
    Q_OBJECT

private slots:
    // Closed, the tools show nothing and take no space: the view's text area is what it
    // is without them, and opening and closing the strip gives it back whole.
    void closedToolsTakeNoSpace()
    {
        Window window(computedList(QStringLiteral("ABCDEFG")));
        ResultView plain(&window.dialog);
        plain.setGeometry(window.view->geometry());
        plain.show();
        QVERIFY(window.bar()->isHidden());
        QCOMPARE(window.view->viewport()->geometry(), plain.viewport()->geometry());
        const int visible = window.view->visibleLineCount();
        press(window.view, {key(Qt::Key_G, Qt::ControlModifier)});
        QVERIFY(window.bar()->isVisible());
        QVERIFY(window.view->visibleLineCount() < visible);
        QVERIFY(window.bar()->geometry().top() > window.view->viewport()->geometry().bottom());
        press(window.bar()->field(), {key(Qt::Key_Escape)});
        QVERIFY(window.bar()->isHidden());
        QCOMPARE(window.view->viewport()->geometry(), plain.viewport()->geometry());
    }

    void goesToATypedLine_data()
    {
        QTest::addColumn<QString>("letters");
        QTest::addColumn<qsizetype>("found"); // lines the view has (-1: the whole list)
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qsizetype>("line"); // -1: no move
        QTest::addColumn<QString>("note");
        const QString thirteen = QStringLiteral("ABCDEFGHIJKLM");
        QTest::addRow("thirteen letters, grouped with commas")
            << thirteen << qsizetype(-1) << "3,000,000,001" << qsizetype(3000000000) << QString();
        QTest::addRow("thirteen letters, grouped with spaces")
            << thirteen << qsizetype(-1) << "3 000 000 001" << qsizetype(3000000000) << QString();
        QTest::addRow("thirteen letters, the last line")
            << thirteen << qsizetype(-1) << "6227020800" << qsizetype(6227020799) << QString();
        QTest::addRow("the first line") << QStringLiteral("ABCDEFG") << qsizetype(-1) << "1" << qsizetype(0)
                                        << QString();
        QTest::addRow("past the end") << thirteen << qsizetype(-1) << "7000000000" << qsizetype(-1)
                                      << "Line 7000000000 is past the last line, 6227020800";
        QTest::addRow("a stopped list, last line found")
            << thirteen << qsizetype(5000) << "5,000" << qsizetype(4999) << QString();
        QTest::addRow("a stopped list, past the lines found")
            << thirteen << qsizetype(5000) << "5001" << qsizetype(-1) << "Line 5001 is past the last line, 5000";
        QTest::addRow("not a number") << thirteen << qsizetype(-1) << "tea" << qsizetype(-1)
                                      << "\"tea\" is not a line number";
        // A word holding a line feed shows each arrangement on two lines; a line number
        // counts arrangements, as finding and lettrune-list --from count them.
        const QString withFeed = QStringLiteral("AB\nCD");
        QTest::addRow("a word with a line feed, line 3")
            << withFeed << qsizetype(-1) << "3" << qsizetype(4) << QString();
        QTest::addRow("a word with a line feed, the last line")
            << withFeed << qsizetype(-1) << "120" << qsizetype(238) << QString();
        QTest::addRow("a word with a line feed, past the end")
            << withFeed << qsizetype(-1) << "121" << qsizetype(-1) << "Line 121 is past the last line, 120";
    }

    // Enter puts the caret at the start of the line, in sight, with the focus in the view;
    // a number that is no line says so in the strip and moves nothing.
    void goesToATypedLine()
    {
        QFETCH(QString, letters);
        QFETCH(qsizetype, found);
        QFETCH(QString, typed);
        QFETCH(qsizetype, line);
        QFETCH(QString, note);
        Window window(computedList(letters, found));
        window.view->setSelection(2, 5);
        QSignalSpy defaulted(window.defaultButton, &QPushButton::clicked);
        QSignalSpy rejected(&window.dialog, &QDialog::rejected);
        press(window.view, {key(Qt::Key_G, Qt::ControlModifier)});
        QVERIFY(window.bar()->field()->hasFocus());
        type(window.bar()->field(), typed);
        press(window.bar()->field(), {key(Qt::Key_Return)});
        QCOMPARE(defaulted.size(), 0);
        QCOMPARE(rejected.size(), 0);
        if (line < 0) {
            QCOMPARE(window.bar()->note(), note);
            QVERIFY(window.bar()->isVisible());
            QCOMPARE(window.view->anchorPosition(), qsizetype(2));
            QCOMPARE(window.view->cursorPosition(), qsizetype(5));
            QCOMPARE(window.view->firstVisibleLine(), qsizetype(0));
            return;
        }
        QVERIFY(window.bar()->isHidden());
        QVERIFY(window.view->hasFocus());
        QCOMPARE(window.view->cursorPosition(), window.view->lineIndex().lineStart(line));
        QVERIFY(!window.view->hasSelection());
        QCOMPARE(window.view->cursorLine(), line);
        QVERIFY(window.lineInSight(line));
        QVERIFY(window.view->viewport()->rect().contains(window.view->cursorRect(window.view->cursorPosition())));
    }

    // A new list takes away what the strip said of the old one.
    void newListClearsTheNote()
    {
        Window window(computedList(QStringLiteral("ABCDEFGHIJKLMN"), 28));
        press(window.view, {key(Qt::Key_G, Qt::ControlModifier)});
        type(window.bar()->field(), QStringLiteral("50000000000"));
        press(window.bar()->field(), {key(Qt::Key_Return)});
        QCOMPARE(window.bar()->note(), QStringLiteral("Line 50000000000 is past the last line, 28"));
        window.view->setText(computedList(QStringLiteral("AAB")));
        QCOMPARE(window.bar()->note(), QString());
        press(window.bar()->field(), {key(Qt::Key_Return)});
        QCOMPARE(window.bar()->note(), QStringLiteral("Line 50000000000 is past the last line, 3"));
    }

    // Esc closes the strip and only the strip: the focus goes back to the view, nothing
    // moved, and the dialog (whose Esc is Exit in the main window) never hears of it.
    void escClosesOnlyTheStrip()
    {
        Window window(computedList(QStringLiteral("ABCDEFGH")));
        window.view->setSelection(11, 13);
        QSignalSpy rejected(&window.dialog, &QDialog::rejected);
        press(window.view, {key(Qt::Key_G, Qt::ControlModifier)});
        type(window.bar()->field(), QStringLiteral("400"));
        press(window.bar()->field(), {key(Qt::Key_Escape)});
        QCOMPARE(rejected.size(), 0);
        QVERIFY(window.bar()->isHidden());
        QVERIFY(window.view->hasFocus());
        QCOMPARE(window.view->anchorPosition(), qsizetype(11));
        QCOMPARE(window.view->cursorPosition(), qsizetype(13));
    }

    // The strip is named for screen readers, and so is its field.
    void stripIsNamed()
    {
        Window window(computedList(QStringLiteral("ABC")));
        QCOMPARE(window.bar()->accessibleName(), QStringLiteral("Go to line"));
        QCOMPARE(window.bar()->field()->accessibleName(), QStringLiteral("Line number"));
    }

    // Ctrl+S saves the lines the view has to the file asked for; the progress window
    // then says how many lines were saved.
    void savesTheListOnCtrlS()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("saved.txt"));
        const SharedText text = computedList(QStringLiteral("ABCDEFGH"), 30000);
        Window window(text);
        QString suggested;
        int asked = 0;
        window.tools->AskPath = [&](const QString &name) {
            suggested = name;
            ++asked;
            return path;
        };
        press(window.view, {key(Qt::Key_S, Qt::ControlModifier)});
        QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("ABCDEFGH.txt"));
        SaveProgressDialog *progress = window.tools->saveProgress();
        QVERIFY(progress);
        QVERIFY(!progress->isModal());
        QTRY_COMPARE(progress->statusText(), QStringLiteral("Saved 30000 lines"));
        QCOMPARE(progress->button()->text(), QStringLiteral("Close"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), text.toString().toUtf8() + "\r\n");
        progress->button()->click();
        QTRY_VERIFY(!window.tools->saveProgress());
        // Once it has ended, Ctrl+S in the box saves again.
        QApplication::setActiveWindow(&window.dialog);
        window.view->setFocus();
        press(window.view, {key(Qt::Key_S, Qt::ControlModifier)});
        QCOMPARE(asked, 2);
        QVERIFY(window.tools->saveProgress());
        QTRY_COMPARE(window.tools->saveProgress()->statusText(), QStringLiteral("Saved 30000 lines"));
    }

    // While a save runs (eleven letters, 519 MB) its menu item is off and Ctrl+S asks for
    // no second file; Cancel closes the window and leaves no file.
    void oneSaveAtATimeAndCancel()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("eleven.txt"));
        Window window(computedList(QStringLiteral("ABCDEFGHIJK")));
        int asked = 0;
        window.tools->AskPath = [&](const QString &) {
            ++asked;
            return path;
        };
        press(window.view, {key(Qt::Key_S, Qt::ControlModifier)});
        SaveProgressDialog *progress = window.tools->saveProgress();
        QVERIFY(progress && !progress->hasEnded());
        std::unique_ptr<QMenu> menu(window.view->createStandardContextMenu());
        QCOMPARE(menu->actions().last()->isEnabled(), false);
        press(window.view, {key(Qt::Key_S, Qt::ControlModifier)});
        QCOMPARE(asked, 1);
        progress->button()->click();
        QTRY_VERIFY(!window.tools->saveProgress());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // The view's context menu offers the save, enabled while there is a list.
    void contextMenuOffersSave()
    {
        Window window(computedList(QStringLiteral("ABC")));
        std::unique_ptr<QMenu> menu(window.view->createStandardContextMenu());
        const QList<QAction *> actions = menu->actions();
        QCOMPARE(actions.last()->text(), QStringLiteral("Save list as\u2026"));
        QVERIFY(actions.last()->isEnabled());
        QCOMPARE(actions.last()->shortcut(), QKeySequence(QKeySequence::Save));
    }

    void detailSaysBytesRateAndTimeLeft_data()
    {
        QTest::addColumn<quint64>("written");
        QTest::addColumn<quint64>("total");
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<QString>("text");
        QTest::addRow("at the start") << quint64(0) << quint64(6700000000) << qint64(0) << "0 bytes of 6.7 GB";
        QTest::addRow("a fifth in 2 s") << quint64(1340000000) << quint64(6700000000) << qint64(2000)
                                        << "1.3 GB of 6.7 GB, 670.0 MB/s, 8 s left";
        QTest::addRow("minutes left") << quint64(1000000) << quint64(1000000000) << qint64(1000)
                                      << "1.0 MB of 1.0 GB, 1.0 MB/s, 16 min 39 s left";
    }

    void detailSaysBytesRateAndTimeLeft()
    {
        QFETCH(quint64, written);
        QFETCH(quint64, total);
        QFETCH(qint64, elapsedMs);
        QFETCH(QString, text);
        QCOMPARE(SaveProgressDialog::detailText(written, total, elapsedMs), text);
    }
};

QTEST_MAIN(tst_ResultTools)
#include "tst_resulttools.moc"

#include "arrangementlist.h"
#include "findbar.h"
#include "keypresses.h"
#include "resulttools.h"
#include "resultview.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace ListView;

namespace {

SharedText computedList(const QString &letters, qsizetype lines = -1)
{
    const auto list = std::make_shared<const ArrangementList>(letters.toStdU16String());
    return SharedText(list, list->unitsOfLines(lines < 0 ? list->lineCount() : std::uint64_t(lines)));
}

// The lines of the view that a pattern matches, by a scan: '?' one character, '*' any
// run, others themselves, upper-cased.
QList<qsizetype> scannedMatches(const ResultView &view, qsizetype lines, const QString &pattern)
{
    QString expression;
    for (const QChar c : pattern.toUpper())
        expression += c == u'?'   ? QStringLiteral(".")
                      : c == u'*' ? QStringLiteral(".*")
                                  : QRegularExpression::escape(c);
    const QRegularExpression whole(QRegularExpression::anchoredPattern(expression));
    QList<qsizetype> matches;
    for (qsizetype line = 0; line < lines; ++line)
        if (whole.match(view.line(line)).hasMatch())
            matches << line;
    return matches;
}

struct Window {
    QDialog dialog;
    ResultView *view = new ResultView(&dialog);
    ResultTools *tools = new ResultTools(view);

    explicit Window(const SharedText &text)
    {
        auto *column = new QVBoxLayout(&dialog);
        column->addWidget(view);
        view->setText(text);
        dialog.resize(320, 260);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        view->setFocus();
    }
    FindBar *bar() const { return tools->findBar(); }
    qsizetype selectedLine() const
    {
        const qsizetype line = view->lineIndex().lineOf(view->anchorPosition());
        const bool whole = view->anchorPosition() == view->lineIndex().lineStart(line)
                           && view->cursorPosition() == view->lineIndex().lineEnd(view->text(), line);
        return whole ? line : -1;
    }
    bool lineInSight(qsizetype line) const
    {
        return line >= view->firstVisibleLine() && line < view->firstVisibleLine() + view->visibleLineCount();
    }
};

} // namespace

// The find strip against a scan of the lines, and its asking for the words among them.
class tst_FindBar : public QObject {
    Q_OBJECT

private slots:
    void stepsThroughMatchesAsAScanFindsThem_data()
    {
        QTest::addColumn<QString>("letters");
        QTest::addColumn<qsizetype>("found"); // -1: the whole list
        QTest::addColumn<QString>("pattern");
        QTest::addRow("an arrangement") << "ABCDE" << qsizetype(-1) << "CEBDA";
        QTest::addRow("lower case") << "ABCDE" << qsizetype(-1) << "ce?da";
        QTest::addRow("fixed first letter") << "ABCDE" << qsizetype(-1) << "D????";
        QTest::addRow("a star") << "ABCDE" << qsizetype(-1) << "B*A";
        QTest::addRow("a star for nothing") << "ABCDE" << qsizetype(-1) << "ABC*DE";
        QTest::addRow("only a star") << "ABCD" << qsizetype(-1) << "*";
        QTest::addRow("repeats") << "AABBC" << qsizetype(-1) << "?A?B?";
        QTest::addRow("repeats, a star") << "AABBC" << qsizetype(-1) << "B*C";
        QTest::addRow("a stopped list") << "ABCDE" << qsizetype(60) << "?A*";
        QTest::addRow("a stopped list, the match not reached") << "ABCDEF" << qsizetype(400) << "FEDCBA";
    }

    // Enter from the top selects each match in turn, whole and in sight, "match i of N";
    // past the last it wraps to the first. Shift+Enter goes the other way.
    void stepsThroughMatchesAsAScanFindsThem()
    {
        QFETCH(QString, letters);
        QFETCH(qsizetype, found);
        QFETCH(QString, pattern);
        Window window(computedList(letters, found));
        const qsizetype lines = window.view->lineCount();
        const QList<qsizetype> expected = scannedMatches(*window.view, lines, pattern);
        const auto listLines = qsizetype(ArrangementList(letters.toStdU16String()).lineCount());
        press(window.view, {key(Qt::Key_F, Qt::ControlModifier)});
        QVERIFY(window.bar()->field()->hasFocus());
        QTest::keyClicks(window.bar()->field(), pattern);
        QString tail;
        if (found >= 0) {
            ResultView whole;
            whole.setText(computedList(letters));
            const qsizetype past = scannedMatches(whole, listLines, pattern).size() - expected.size();
            tail = QStringLiteral("; %1 more past the %2 lines found").arg(past).arg(found);
        }
        if (expected.isEmpty()) {
            QCOMPARE(window.bar()->note(), QStringLiteral("no match") + tail);
            press(window.bar()->field(), {key(Qt::Key_Return)});
            QCOMPARE(window.selectedLine(), qsizetype(-1));
            QCOMPARE(window.bar()->note(), QStringLiteral("no match") + tail);
            return;
        }
        QCOMPARE(window.bar()->note(),
                 (expected.size() == 1 ? QStringLiteral("1 match") : QStringLiteral("%1 matches").arg(expected.size()))
                     + tail);
        for (qsizetype i = 0; i <= expected.size(); ++i) {
            press(window.bar()->field(), {key(Qt::Key_Return)});
            const qsizetype at = i % expected.size();
            QCOMPARE(window.selectedLine(), expected[at]);
            QVERIFY(window.lineInSight(expected[at]));
            QString note = QStringLiteral("match %1 of %2").arg(at + 1).arg(expected.size()) + tail;
            if (i == expected.size() && expected.size() > 0)
                note += QStringLiteral(" (wrapped around)");
            if (i < expected.size() || expected.size() > 1)
                QCOMPARE(window.bar()->note(), note);
        }
        // Back from the first match: the last, then on down.
        window.view->selectLine(expected.first());
        for (qsizetype i = 1; i <= expected.size(); ++i) {
            press(window.bar()->field(), {key(Qt::Key_Return, Qt::ShiftModifier)});
            QCOMPARE(window.selectedLine(), expected[(expected.size() - i) % expected.size()]);
        }
        // Esc leaves the match selected and the focus in the view.
        const qsizetype chosen = window.selectedLine();
        press(window.bar()->field(), {key(Qt::Key_Escape)});
        QVERIFY(window.bar()->isHidden());
        QVERIFY(window.view->hasFocus());
        QCOMPARE(window.selectedLine(), chosen);
    }

    // F3 and Shift+F3 go on from the caret with the strip's pattern: from a line's start
    // the next match may be that line.
    void findNextGoesOnFromTheCaret()
    {
        Window window(computedList(QStringLiteral("ABCDE")));
        const QList<qsizetype> expected = scannedMatches(*window.view, window.view->lineCount(), QStringLiteral("?B*"));
        press(window.view, {key(Qt::Key_F, Qt::ControlModifier)});
        QTest::keyClicks(window.bar()->field(), QStringLiteral("?b*"));
        press(window.bar()->field(), {key(Qt::Key_Escape)});
        window.view->goToLine(expected[2]);
        press(window.view, {key(Qt::Key_F3)});
        QCOMPARE(window.selectedLine(), expected[2]);
        press(window.view, {key(Qt::Key_F3)});
        QCOMPARE(window.selectedLine(), expected[3]);
        press(window.view, {key(Qt::Key_F3, Qt::ShiftModifier)});
        QCOMPARE(window.selectedLine(), expected[2]);
        QCOMPARE(window.bar()->note(), QStringLiteral("match 3 of %1").arg(expected.size()));
    }

    void saysWhyNothingMatches_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("note");
        QTest::addRow("wrong length") << "ABC"
                                      << "no match: the word has 5 characters, the pattern 3";
        QTest::addRow("too long with a star") << "ABCDEF*"
                                              << "no match: the word has 5 characters, the pattern needs at least 6";
        QTest::addRow("a letter the word lacks") << "ABCDZ"
                                                 << "no match: the word has no Z";
        QTest::addRow("too many of a letter") << "AABCD"
                                              << "no match: too many A, the word has 1";
        QTest::addRow("two stars") << "A*B*"
                                   << "no match: a pattern may hold one * at most";
    }

    // A pattern that cannot match says why, and nothing moves.
    void saysWhyNothingMatches()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, note);
        Window window(computedList(QStringLiteral("ABCDE")));
        window.view->setSelection(8, 10);
        press(window.view, {key(Qt::Key_F, Qt::ControlModifier)});
        QTest::keyClicks(window.bar()->field(), pattern);
        QCOMPARE(window.bar()->note(), note);
        press(window.bar()->field(), {key(Qt::Key_Return)});
        QCOMPARE(window.bar()->note(), note);
        QCOMPARE(window.view->anchorPosition(), qsizetype(8));
        QCOMPARE(window.view->cursorPosition(), qsizetype(10));
    }

    // Thirteen letters: an arrangement's line and the count of a pattern, exact, at once.
    void findsInThirteenLetters()
    {
        Window window(computedList(QStringLiteral("ABCDEFGHIJKLM")));
        press(window.view, {key(Qt::Key_F, Qt::ControlModifier)});
        QTest::keyClicks(window.bar()->field(), QStringLiteral("MLKJIHGFEDCBA"));
        press(window.bar()->field(), {key(Qt::Key_Return)});
        QCOMPARE(window.selectedLine(), qsizetype(6227020799));
        QCOMPARE(window.bar()->note(), QStringLiteral("match 1 of 1"));
        window.bar()->field()->clear();
        QTest::keyClicks(window.bar()->field(), QStringLiteral("TE*"));
        QCOMPARE(window.bar()->note(), QStringLiteral("no match: the word has no T"));
        window.bar()->field()->clear();
        QTest::keyClicks(window.bar()->field(), QStringLiteral("M?L*"));
        QCOMPARE(window.bar()->note(), QStringLiteral("39916800 matches"));
    }

    // Words asks for the words among the lines with the list's word and the lines found so
    // far; a word chosen selects its line, or says the search has not reached it, and the
    // focus comes back to the pattern.
    void wordsAsksForTheWordsOfTheLinesFound_data()
    {
        QTest::addColumn<qsizetype>("found"); // -1: the whole list
        QTest::addColumn<qint64>("chosen");   // -1: a line not reached
        QTest::addRow("a finished list") << qsizetype(-1) << qint64(4);
        QTest::addRow("a stopped list") << qsizetype(3) << qint64(2);
        QTest::addRow("a stopped list, the word past it") << qsizetype(3) << qint64(-1);
    }

    void wordsAsksForTheWordsOfTheLinesFound()
    {
        QFETCH(qsizetype, found);
        QFETCH(qint64, chosen);
        Window window(computedList(QStringLiteral("TEA"), found));
        QSignalSpy asked(window.bar(), &FindBar::wordsRequested);
        press(window.view, {key(Qt::Key_F, Qt::ControlModifier)});
        QTest::mouseClick(window.bar()->wordsButton(), Qt::LeftButton);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0][0].toString(), QStringLiteral("TEA"));
        QCOMPARE(asked[0][1].value<qsizetype>(), found < 0 ? qsizetype(6) : found);
        window.view->setFocus();
        const QString item = QStringLiteral("eat \u2013 line %1").arg(chosen < 0 ? 5 : chosen + 1);
        window.bar()->chooseWord(chosen < 0 ? item + QStringLiteral(", not reached") : item, chosen);
        QVERIFY(window.bar()->field()->hasFocus());
        if (chosen < 0) {
            QCOMPARE(window.selectedLine(), qsizetype(-1));
            QCOMPARE(window.bar()->note(), QStringLiteral("eat: the search has not reached that line"));
        } else {
            QCOMPARE(window.selectedLine(), qsizetype(chosen));
            QCOMPARE(window.bar()->note(), item);
        }
    }

    // Words over a text that is not a search's list asks for nothing and says why.
    void wordsNeedsASearchsList()
    {
        Window window(SharedText(QStringLiteral("TEA\r\nEAT")));
        QSignalSpy asked(window.bar(), &FindBar::wordsRequested);
        press(window.view, {key(Qt::Key_F, Qt::ControlModifier)});
        QTest::mouseClick(window.bar()->wordsButton(), Qt::LeftButton);
        QCOMPARE(asked.size(), 0);
        QCOMPARE(window.bar()->note(), QStringLiteral("Finding works on a search's list"));
    }

    // The strip stays within the list's text, however narrow the window, and its note
    // wraps within the strip with every line in sight, also a word longer than a line
    // (a folder named without a break), which once ran on under the scroll bar.
    void noteStaysInSight()
    {
        for (int width = 160; width <= 400; width += 40) {
            Window window(computedList(QStringLiteral("ABCDEFGH")));
            window.dialog.resize(width, 260);
            press(window.view, {key(Qt::Key_F, Qt::ControlModifier)});
            QLabel *note = window.bar()->findChild<QLabel *>(QStringLiteral("findNote"));
            QVERIFY(note);
            for (int depth = 0; depth < 6; ++depth) {
                const QString path = QStringLiteral("/nonexistent") + QStringLiteral("/lists").repeated(depth)
                                     + QStringLiteral("/") + QString(depth * 8, u'x') + QStringLiteral("words");
                window.bar()->showNote(
                    QStringLiteral("No word list at %1: install one, for instance the wamerican package").arg(path));
                const QByteArray where = QStringLiteral("%1 pixels, %2").arg(width).arg(path).toUtf8();
                QApplication::processEvents();
                const QRect text = window.view->viewport()->geometry();
                const QRect strip = window.bar()->geometry();
                QVERIFY2(strip.left() >= text.left() && strip.right() <= text.right(), where);
                QVERIFY2(window.bar()->rect().contains(note->geometry()), where);
                QVERIFY2(note->height() >= note->heightForWidth(note->width()), where);
                // the longest word is broken into lines of the note's width, none cut off
                int longest = 0;
                for (const QString &word : note->text().split(u' '))
                    longest = std::max(longest, note->fontMetrics().horizontalAdvance(word));
                QVERIFY2(note->heightForWidth(note->width())
                             >= (longest / note->width() + 1) * note->fontMetrics().height(),
                         where);
            }
        }
    }

    // A new list renews what the strip says: an open strip counts its pattern in the new
    // list, a closed one says nothing, and the words of the old list go.
    void newListRenewsTheNote()
    {
        Window window(computedList(QStringLiteral("ABCDEFGHIJKLMN"), 28114909));
        press(window.view, {key(Qt::Key_F, Qt::ControlModifier)});
        QTest::keyClicks(window.bar()->field(), QStringLiteral("A*E"));
        press(window.bar()->field(), {key(Qt::Key_Return)});
        QVERIFY2(window.bar()->note().startsWith(QStringLiteral("match 1 of ")), qPrintable(window.bar()->note()));
        QVERIFY(window.bar()->note().contains(QStringLiteral("past the 28114909 lines found")));
        window.view->setText(computedList(QStringLiteral("AAB")));
        QCOMPARE(window.bar()->note(), QStringLiteral("no match: the word has no E"));
        window.bar()->field()->clear();
        QTest::keyClicks(window.bar()->field(), QStringLiteral("B*"));
        QCOMPARE(window.bar()->note(), QStringLiteral("1 match"));
        press(window.bar()->field(), {key(Qt::Key_Escape)});
        window.view->setText(computedList(QStringLiteral("ABC")));
        QCOMPARE(window.bar()->note(), QString());
    }

    // In a word holding a line feed each arrangement shows as two lines; a match selects
    // the whole arrangement, and "match i of N" counts arrangements.
    void findsArrangementsThatHoldLineBreaks()
    {
        const auto list = std::make_shared<const ArrangementList>(std::u16string(u"A\nBC"));
        Window window(SharedText(list, list->unitsOfLines(list->lineCount())));
        QList<qsizetype> starts; // arrangements that start with C, by a scan
        for (qsizetype line = 0; line < qsizetype(list->lineCount()); ++line) {
            char16_t first;
            list->read(line * 6, 1, &first);
            if (first == u'C')
                starts << line;
        }
        QCOMPARE(starts.size(), 6);
        press(window.view, {key(Qt::Key_F, Qt::ControlModifier)});
        QTest::keyClicks(window.bar()->field(), QStringLiteral("C*"));
        QCOMPARE(window.bar()->note(), QStringLiteral("6 matches"));
        for (int match = 0; match < 2; ++match) {
            press(window.bar()->field(), {key(Qt::Key_Return)});
            QCOMPARE(window.view->anchorPosition(), starts[match] * 6);
            QCOMPARE(window.view->cursorPosition(), starts[match] * 6 + 4);
            QCOMPARE(window.bar()->note(), QStringLiteral("match %1 of 6").arg(match + 1));
        }
    }

    // Every control of the strip is named for screen readers.
    void controlsAreNamed()
    {
        Window window(computedList(QStringLiteral("TEA")));
        for (QWidget *control : window.bar()->findChildren<QWidget *>()) {
            if (qobject_cast<QLabel *>(control) && !control->objectName().isEmpty())
                QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
            if (qobject_cast<QLineEdit *>(control) || qobject_cast<QAbstractButton *>(control))
                QVERIFY2(!control->accessibleName().isEmpty(), control->metaObject()->className());
        }
    }
};

QTEST_MAIN(tst_FindBar)
#include "tst_findbar.moc"

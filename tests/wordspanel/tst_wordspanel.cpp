/*
 * Drives the Words panel through what a user can do with it and checks each result against the
 * engine run directly over the same word list. Most tests build a Window for a word and a list
 * path, open the panel, act on it with keys, clicks or direct calls, then compare its labels,
 * models and lists with what enginePhrases, engineWithin and the other helpers return. The fixture
 * list is written once into m_folder and shared; tests needing other lists write their own into a
 * QTemporaryDir that lasts for that test. Counting, finding and saving finish later, so each is
 * awaited through a signal spy or a QTRY macro before its results are read.
 */
#include "phrasemodel.h"
#include "phrasestab.h"
#include "saveprogressdialog.h"
#include "wordlists.h"
#include "wordspaneltesting.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

// The Words panel over a small fixture list: counts, going to and finding phrases,
// copying and saving, cancelling, keys and accessible names.
class TestWordsPanel : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every test; a failure here stops the whole run, so an empty fixture path is
    // caught once rather than in each test that opens m_list.
    void initTestCase()
    {
        // Settings of the tests' own (the panel remembers its word list there), the fixture list.
        m_list = fixtureListIn(m_folder);
        QVERIFY(!m_list.isEmpty());
    }

    // Nothing of the panel exists until Words is pressed.
    void noPanelUntilWords()
    {
        Window window(QStringLiteral("DORMITORY"), m_list);
        // Ctrl+F alone must leave window.panel null; only the Words button below may create the
        // panel.
        press(window.view, {key(Qt::Key_F, Qt::ControlModifier)});
        QVERIFY(!window.panel);
        // Searches the dialog's whole widget tree as well, so a panel created early but not yet
        // assigned would still fail the test.
        QVERIFY(window.dialog.findChildren<WordsPanel *>().isEmpty());
        QTest::mouseClick(window.bar()->wordsButton(), Qt::LeftButton);
        QVERIFY(window.panel);
        QVERIFY(window.panel->isVisible());
    }

    // Each view's count is the engine's, for the options set in the panel.
    void countsShown_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("minLength");
        QTest::addColumn<int>("maxWords");
        QTest::addColumn<QString>("contain");
        QTest::addColumn<QString>("exclude");
        // blanks goes to the panel and to engineWithin only; the phrase options built below are
        // not given it, so in these rows only the within list depends on it.
        QTest::addColumn<int>("blanks");
        QTest::addRow("dormitory") << QStringLiteral("DORMITORY") << 1 << 0 << QString() << QString() << 0;
        QTest::addRow("minimum length 3") << QStringLiteral("DORMITORY") << 3 << 0 << QString() << QString() << 0;
        QTest::addRow("two words at most") << QStringLiteral("DORMITORY") << 1 << 2 << QString() << QString() << 0;
        QTest::addRow("containing room") << QStringLiteral("DORMITORY") << 1 << 0 << QStringLiteral("room") << QString()
                                         << 0;
        QTest::addRow("leaving out dirty")
            << QStringLiteral("DORMITORY") << 2 << 0 << QString() << QStringLiteral("dirty") << 0;
        QTest::addRow("one blank") << QStringLiteral("ROOMY") << 2 << 0 << QString() << QString() << 1;
    }

    void countsShown()
    {
        QFETCH(QString, word);
        QFETCH(int, minLength);
        QFETCH(int, maxWords);
        QFETCH(QString, contain);
        QFETCH(QString, exclude);
        QFETCH(int, blanks);
        Window window(word, m_list);
        WordsPanel *panel = window.openPanel();
        QVERIFY(panel);
        // The six values are, in order, the minimum length, the word limit, the contain and
        // exclude texts, the blanks and accent folding, here off; the row fails if the recount
        // does not succeed.
        QVERIFY(recountWith(panel, {minLength, maxWords, contain, exclude, blanks, false}));

        PhraseOptions options;
        options.minLength = minLength;
        options.maxWords = maxWords;
        // An empty column sets no filter at all rather than a list holding one empty string.
        if (!contain.isEmpty())
            options.contain = {contain.toStdString()};
        if (!exclude.isEmpty())
            options.exclude = {exclude.toStdString()};
        const PhraseList expected = enginePhrases(word, fixtureWords, options);
        // The first-phrase comparison below needs a row 0, so a setting that yields nothing fails
        // here instead.
        QVERIFY(expected.count() > 0);
        // One phrase reads "1 phrase"; any other count takes the plural, its digits written by
        // decimalDigits, for example a count of 57 gives "57 phrases".
        QCOMPARE(panel->phrases()->countLabel()->text(),
                 expected.count() == 1
                     ? QStringLiteral("1 phrase")
                     : QStringLiteral("%1 phrases").arg(QString::fromStdString(decimalDigits(expected.count()))));
        // Without setWindowRows the model shows every fixture phrase as a row; compare
        // browsesAcrossTheWindow, where four window rows give a row count of 4.
        QCOMPARE(panel->phrases()->model()->rowCount(), int(expected.count64()));
        QCOMPARE(panel->phrases()->model()->phraseText(0), phraseText(expected, 0));

        const std::vector<WordWithin> within = engineWithin(word, fixtureWords, minLength, blanks);
        QCOMPARE(panel->withinList()->count(), int(within.size()));
        // The expected text is "%1 words" for any count, with no singular case.
        QCOMPARE(panel->withinCount()->text(), QStringLiteral("%1 words").arg(within.size()));
        // Only the start of each row is checked: the engine's marked spelling, with the flag
        // false, then a space and an en dash.
        for (int row = 0; row < panel->withinList()->count(); ++row)
            QVERIFY2(panel->withinList()->item(row)->text().startsWith(
                         QString::fromStdString(markedSpelling(within[std::size_t(row)], false))
                         + QStringLiteral(" \u2013")),
                     qPrintable(panel->withinList()->item(row)->text()));
        // The whole words are the strip's: the lines that are words, with their lines.
        QVERIFY(panel->wholeCount()->text().endsWith(QStringLiteral("in the lines found")));
    }

    // Whole words that no line holds: those needing blanks (their letters in brackets)
    // and, with accents folded, those spelled with accents; the lines that are words stay.
    void wholeWordsBeyondTheLines_data()
    {
        QTest::addColumn<int>("blanks");
        QTest::addColumn<bool>("fold");
        QTest::addColumn<QStringList>("expected");
        // With no blanks and no folding, no whole word lies beyond the lines and the list must be
        // hidden.
        QTest::addRow("none") << 0 << false << QStringList();
        // éta, unfolded, lacks an E: a whole word uses every letter of the word.
        const QStringList oneBlank{QStringLiteral("[b]eta \u2013 1 blank"), QStringLiteral("tea[s] \u2013 1 blank")};
        QTest::addRow("one blank") << 1 << false << oneBlank;
        // Words needing fewer blanks come first: the two-blank row expects the one-blank words
        // ahead of steam.
        QTest::addRow("two blanks") << 2 << false
                                    << oneBlank + QStringList{QStringLiteral("[s]tea[m] \u2013 2 blanks")};
        QTest::addRow("accents folded") << 0 << true << QStringList{QStringLiteral("\u00e9ta \u2013 accents folded")};
    }

    void wholeWordsBeyondTheLines()
    {
        QFETCH(int, blanks);
        QFETCH(bool, fold);
        QFETCH(QStringList, expected);
        QTemporaryDir folder;
        // tea and ate use exactly T, E and A; teas, beta and steam need one or two letters more;
        // the third entry is éta as UTF-8 bytes.
        const QString path = writeList(folder, QStringLiteral("words"), "tea\nteas\n\xC3\xa9ta\nsteam\nate\nbeta\n");
        Window window(QStringLiteral("TEA"), path);
        WordsPanel *panel = window.openPanel();
        QVERIFY(panel);
        QVERIFY(recountWith(panel, {1, 0, {}, {}, blanks, fold}));
        QStringList shown;
        for (int row = 0; row < panel->wholeBeyondLines()->count(); ++row)
            shown << panel->wholeBeyondLines()->item(row)->text();
        QCOMPARE(shown, expected);
        // isVisibleTo(panel) checks that the list is hidden, not merely empty, whether or not the
        // panel's own window is shown.
        QCOMPARE(panel->wholeBeyondLines()->isVisibleTo(panel), !expected.isEmpty());
        QCOMPARE(panel->wholeWordsList()->count(), 2); // tea and ate, with their lines
    }

    // Ctrl+G and a number selects that phrase, the engine's phrase k, counted from 1;
    // numbers past the end or not numbers say so and move nothing.
    void goToShowsPhraseK_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("row"); // -1: stays
        QTest::addRow("the first") << QStringLiteral("1") << 0;
        QTest::addRow("the seventh") << QStringLiteral("7") << 6;
        // -2 is resolved in the test to the last index, and the typed text becomes that index plus
        // one; "last" itself is never typed.
        QTest::addRow("the last") << QStringLiteral("last") << -2;
        // Past the end only while the fixture gives fewer than 100000 phrases.
        QTest::addRow("past the end") << QStringLiteral("100000") << -1;
        QTest::addRow("no number") << QStringLiteral("seven") << -1;
        // Phrases count from 1, so 0 names no phrase.
        QTest::addRow("zero") << QStringLiteral("0") << -1;
    }

    void goToShowsPhraseK()
    {
        QFETCH(QString, typed);
        QFETCH(int, row);
        Window window(QStringLiteral("DORMITORY"), m_list);
        WordsPanel *panel = window.openPanel();
        QVERIFY(panel);
        PhrasesTab *tab = panel->phrases();
        const PhraseList expected = enginePhrases(QStringLiteral("DORMITORY"), fixtureWords, {});
        // More than eight phrases, so that going to the last one must move the eight-row window.
        QVERIFY(expected.count64() > 8);
        if (row == -2) {
            row = int(expected.count64()) - 1;
            typed = QString::number(row + 1);
        }
        // Alt+P is the Phrases mnemonic; the check that follows confirms it switched tabs.
        press(panel, {key(Qt::Key_P, Qt::AltModifier)});
        QCOMPARE(panel->tabs()->currentWidget(), tab);
        tab->model()->setWindowRows(8); // the view holds 8 phrases at a time: going far moves them
        press(tab->view(), {key(Qt::Key_G, Qt::ControlModifier)});
        QVERIFY(tab->goToField()->hasFocus());
        QTest::keyClicks(tab->goToField(), typed);
        press(tab->goToField(), {key(Qt::Key_Return)});
        // currentPhrase of 0 or less allows either the first phrase or none; the note must explain
        // the refusal without reading like a successful "Phrase n:" note.
        if (row < 0) {
            QVERIFY(tab->currentPhrase() <= 0);
            QVERIFY(!tab->note().isEmpty());
            QVERIFY(!tab->note().startsWith(QStringLiteral("Phrase %1:").arg(typed)));
            return;
        }
        QCOMPARE(tab->currentPhrase(), row);
        // Selection is checked in window rows: the view row is the phrase index minus the model's
        // base, so phrase 40 with base 36 would be view row 4.
        QVERIFY(tab->view()->selectionModel()->isRowSelected(int(row - qint64(tab->model()->base())), {}));
        QCOMPARE(tab->view()->currentIndex().data().toString(), phraseText(expected, std::uint64_t(row)));
        QCOMPARE(tab->note(), QStringLiteral("Phrase %1: %2").arg(typed, phraseText(expected, std::uint64_t(row))));
        // After a successful go-to, focus leaves the field and returns to the view.
        QVERIFY(tab->view()->hasFocus());
    }

    // Enter and Shift+Enter (F3, Shift+F3) step through the phrases a pattern matches, as
    // a scan of every phrase finds them, wrapping at the ends.
    void findNextAndPrevious_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addRow("a word anywhere") << QStringLiteral("*ROOM*");
        QTest::addRow("question marks") << QStringLiteral("D??T* *");
        // Matching ignores case: the oracle below upper-cases both pattern and phrase.
        QTest::addRow("lower case") << QStringLiteral("*ty *");
    }

    void findNextAndPrevious()
    {
        QFETCH(QString, pattern);
        Window window(QStringLiteral("DORMITORY"), m_list);
        WordsPanel *panel = window.openPanel();
        QVERIFY(panel);
        PhrasesTab *tab = panel->phrases();
        const PhraseList list = enginePhrases(QStringLiteral("DORMITORY"), fixtureWords, {});
        // Turns the wildcard pattern into an anchored expression: after escaping, ? becomes . and
        // * becomes .*, so *ROOM* becomes .*ROOM.* and a phrase matches only as a whole.
        const QRegularExpression whole(
            QRegularExpression::anchoredPattern(QRegularExpression::escape(pattern.toUpper())
                                                    .replace(QStringLiteral("\\?"), QStringLiteral("."))
                                                    .replace(QStringLiteral("\\*"), QStringLiteral(".*"))));
        // The oracle: indices of every matching phrase, in phrase order, found by a full scan.
        QList<int> matches;
        for (std::uint64_t k = 0; k < list.count64(); ++k)
            if (whole.match(phraseText(list, k).toUpper()).hasMatch())
                matches << int(k);
        // At least two matches are needed for the steps forward, back and round the wrap to land
        // on different phrases.
        QVERIFY(matches.size() >= 2);
        panel->tabs()->setCurrentWidget(tab);
        tab->model()->setWindowRows(8);
        tab->selectPhrase(0);
        press(tab->view(), {key(Qt::Key_F, Qt::ControlModifier)});
        QVERIFY(tab->findField()->hasFocus());
        QTest::keyClicks(tab->findField(), pattern);
        // The spy is made before the key is pressed so a findEnded emitted at once is still
        // caught; the step is false if ten seconds pass without it.
        const auto step = [&](const Keys &keys) {
            QSignalSpy ended(tab, &PhrasesTab::findEnded);
            press(tab->findField(), keys);
            return ended.wait(10000);
        };
        // Phrase 1 is current at the start, so the first Enter finds the first match after it.
        const int first = matches.first() > 0 ? 0 : 1;
        // matches.size() + 1 Enters go once round and one step more, so the last step wraps: with
        // matches {0, 5, 9}, first is 1 and the Enters land on 5, 9, 0, 5.
        for (int i = 0; i < matches.size() + 1; ++i) {
            QVERIFY(step({key(Qt::Key_Return)}));
            const int expected = matches[(first + i) % matches.size()];
            QCOMPARE(int(tab->currentPhrase()), expected);
            // The note numbers phrases from 1, so match index 5 reads "Phrase 6: ".
            QVERIFY(tab->note().startsWith(QStringLiteral("Phrase %1: ").arg(expected + 1)));
        }
        const int at = int(tab->currentPhrase());
        // The match before the current one, wrapping: with {0, 5, 9}, from 5 it is 0, and from 0
        // it is (0 + 3 - 1) % 3 = 2, that is 9.
        const int before = matches[(matches.indexOf(at) + matches.size() - 1) % matches.size()];
        QVERIFY(step({key(Qt::Key_Return, Qt::ShiftModifier)}));
        QCOMPARE(int(tab->currentPhrase()), before);
        // F3 steps forward again, undoing the Shift+Enter.
        QVERIFY(step({key(Qt::Key_F3)}));
        QCOMPARE(int(tab->currentPhrase()), at);
        // A pattern that matches nothing still ends the find, but leaves the current phrase where
        // it was.
        tab->findField()->setText(QStringLiteral("ZZZ*"));
        QVERIFY(step({key(Qt::Key_Return)}));
        QCOMPARE(int(tab->currentPhrase()), at);
        QCOMPARE(tab->note(), QStringLiteral("No phrase matches ZZZ*"));
    }

    // The view holds a window of the phrases; the arrow keys, Page Up/Down and the scroll
    // bar carry it across the window's edges, each row the engine's phrase.
    void browsesAcrossTheWindow()
    {
        Window window(QStringLiteral("DORMITORY"), m_list);
        WordsPanel *panel = window.openPanel();
        QVERIFY(panel);
        PhrasesTab *tab = panel->phrases();
        const PhraseList expected = enginePhrases(QStringLiteral("DORMITORY"), fixtureWords, {});
        const auto count = qint64(expected.count64());
        // More than twelve phrases with a four-row window, so the window must shift several times
        // in each direction.
        QVERIFY2(count > 12, qPrintable(QString::number(count)));
        panel->tabs()->setCurrentWidget(tab);
        tab->model()->setWindowRows(4);
        QCOMPARE(tab->model()->rowCount(), 4);
        tab->view()->setFocus();
        tab->selectPhrase(0);
        // Each Down press must reach the next phrase even when it lies beyond the window's last
        // row.
        for (qint64 k = 1; k < count; ++k) {
            press(tab->view(), {key(Qt::Key_Down)});
            QCOMPARE(tab->currentPhrase(), k);
            QCOMPARE(tab->view()->currentIndex().data().toString(), phraseText(expected, std::uint64_t(k)));
        }
        // Reaching the last phrase must have moved the window off the start.
        QVERIFY(tab->model()->base() > 0);
        for (qint64 k = count - 2; k >= 0; --k) {
            press(tab->view(), {key(Qt::Key_Up)});
            QCOMPARE(tab->currentPhrase(), k);
            QCOMPARE(tab->view()->currentIndex().data().toString(), phraseText(expected, std::uint64_t(k)));
        }
        QCOMPARE(tab->model()->base(), std::uint64_t(0));
        // Dragging the scroll bar to its end moves the window on, towards the last phrase
        // (the view made two rows tall, so that four rows scroll).
        tab->view()->setFixedHeight(2 * tab->view()->rowHeight(0) + 2 * tab->view()->frameWidth());
        // The new height takes effect after layout runs, so the test waits for the scroll bar to
        // gain a range.
        QTRY_VERIFY(tab->view()->verticalScrollBar()->maximum() > 0);
        QScrollBar *bar = tab->view()->verticalScrollBar();
        // Each drag to the end moves the window on by some amount; the loop stops once the window
        // ends at the last phrase, and is bounded by the count so it cannot run forever.
        for (int i = 0; i < int(count) && tab->model()->base() + 4 < std::uint64_t(count); ++i)
            bar->setValue(bar->maximum());
        // The window ends exactly at the last phrase: with 20 phrases the base would be 16, rows
        // 16 to 19.
        QCOMPARE(tab->model()->base() + 4, std::uint64_t(count));
        QCOMPARE(tab->model()->phraseText(3), phraseText(expected, std::uint64_t(count - 1)));
    }

    // Ctrl+C puts the selected phrases on the clipboard, one a line, CR LF between.
    void copiesTheSelectedPhrases()
    {
        Window window(QStringLiteral("DORMITORY"), m_list);
        WordsPanel *panel = window.openPanel();
        QVERIFY(panel);
        PhrasesTab *tab = panel->phrases();
        const PhraseList list = enginePhrases(QStringLiteral("DORMITORY"), fixtureWords, {});
        panel->tabs()->setCurrentWidget(tab);
        tab->view()->setFocus();
        // The window starts at 0 here, so view rows 2 to 4 and 7 are phrases 2, 3, 4 and 7.
        tab->view()->selectionModel()->select(QItemSelection(tab->model()->index(2, 0), tab->model()->index(4, 0)),
                                              QItemSelectionModel::ClearAndSelect);
        tab->view()->selectionModel()->select(tab->model()->index(7, 0), QItemSelectionModel::Select);
        // Cleared first, so text left over from elsewhere cannot pass the comparison.
        QApplication::clipboard()->clear();
        press(tab->view(), {key(Qt::Key_C, Qt::ControlModifier)});
        QStringList expected;
        for (std::uint64_t k : {2, 3, 4, 7})
            expected << phraseText(list, k);
        // join puts CR LF between phrases only, none after the last.
        QCOMPARE(QApplication::clipboard()->text(), expected.join(QStringLiteral("\r\n")));
        QCOMPARE(tab->note(), QStringLiteral("4 phrases copied"));
    }

    // Save writes PhraseList::write's bytes, CR LF after each phrase, through the saver.
    void savesThePhraseList()
    {
        Window window(QStringLiteral("DORMITORY"), m_list);
        WordsPanel *panel = window.openPanel();
        QVERIFY(panel);
        PhrasesTab *tab = panel->phrases();
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("phrases.txt"));
        // Replaces the path prompt so no file dialog opens; the saver writes to the temporary
        // folder.
        tab->AskPath = [&](const QString &) { return path; };
        panel->tabs()->setCurrentWidget(tab);
        QTest::mouseClick(tab->saveButton(), Qt::LeftButton);
        // The progress dialog is looked for under the top window and then under the panel, so
        // either parent passes.
        auto *progress = window.dialog.window()->findChild<SaveProgressDialog *>();
        if (!progress)
            progress = panel->findChild<SaveProgressDialog *>();
        QVERIFY(progress);
        QTRY_VERIFY_WITH_TIMEOUT(progress->hasEnded(), 10000);
        const PhraseList list = enginePhrases(QStringLiteral("DORMITORY"), fixtureWords, {});
        std::string expected;
        // The expected bytes are whatever write emits with these arguments; the callback appends
        // each chunk and returns true, and the file must match byte for byte.
        list.write(ExactCount(0), std::nullopt, true, [&](std::string_view chunk) {
            expected += chunk;
            return true;
        });
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray::fromStdString(expected));
        // The status counts lines, one per phrase.
        QCOMPARE(progress->statusText(), QStringLiteral("Saved %1 lines").arg(list.count64()));
    }

    // A count that takes longer than a moment shows its bar and Cancel; Cancel ends it at
    // once, with no phrases and a note saying so, and the interface answers throughout.
    void cancelsALongCount()
    {
        // Every string of one to three letters over twenty letters, against a word of each
        // of them twice: millions of remainders to build.
        QByteArray many;
        const QByteArray alphabet = "abcdefghijklmnopqrst";
        // Builds 20 one-letter, 400 two-letter and 8000 three-letter entries, 8420 lines in all.
        for (char a : alphabet) {
            many += a;
            many += '\n';
            for (char b : alphabet) {
                many += QByteArray() + a + b + '\n';
                for (char c : alphabet)
                    many += QByteArray() + a + b + c + '\n';
            }
        }
        QTemporaryDir folder;
        const QString path = writeList(folder, QStringLiteral("many"), many);
        QVERIFY(!path.isEmpty());
        // A forty-letter word holding each of the twenty letters twice.
        Window window(QString::fromLatin1(alphabet + alphabet).toUpper(), path);
        press(window.view, {key(Qt::Key_F, Qt::ControlModifier)});
        QTest::mouseClick(window.bar()->wordsButton(), Qt::LeftButton);
        WordsPanel *panel = window.panel.data();
        QVERIFY(panel);
        // Counting begins as soon as the panel opens.
        QVERIFY(panel->isCounting());
        // The Cancel button appears only after a delay, so the test waits up to five seconds for
        // it while the count is still running.
        QTRY_VERIFY_WITH_TIMEOUT(panel->cancelButton()->isVisible(), 5000);
        QVERIFY(panel->isCounting());
        // Made before the click so that a countEnded emitted at once is not missed.
        QSignalSpy ended(panel, &WordsPanel::countEnded);
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
        QVERIFY(ended.wait(5000));
        QVERIFY(!panel->isCounting());
        QCOMPARE(panel->statusLabel()->text(), QStringLiteral("Count cancelled"));
        // A cancelled count leaves no phrases, not a partial list.
        QCOMPARE(panel->phrases()->model()->rowCount(), 0);
        QVERIFY(!panel->cancelButton()->isVisible());
        // Closing the panel during a count cancels it too.
        panel->recount();
        QVERIFY(panel->isCounting());
        // Closing cancels at once: the check right after close sees no count running.
        panel->close();
        QVERIFY(!panel->isCounting());
        // Opened again, the panel counts again rather than keep what was cancelled.
        QTest::mouseClick(window.bar()->wordsButton(), Qt::LeftButton);
        QVERIFY(panel->isCounting());
        // Cancelling and waiting ends the test with no count in progress; it fails if waiting
        // reports false.
        panel->cancelCount();
        QVERIFY(Window::waitForCount(panel));
    }

    // Tab reaches every control of the panel; the mnemonics switch views and reach the
    // options; choosing a whole word selects its line and closes the panel.
    void everythingReachableByKeyboard()
    {
        Window window(QStringLiteral("DORMITORY"), m_list);
        WordsPanel *panel = window.openPanel();
        QVERIFY(panel);
        // On opening, focus lands in the whole-words list, perhaps after the event loop runs.
        QTRY_VERIFY(panel->wholeWordsList()->hasFocus());
        QSet<QWidget *> reached;
        // Forty Tab presses, more than the panel's controls, so the cycle goes round and every
        // reachable widget is collected.
        for (int i = 0; i < 40; ++i) {
            press(QApplication::focusWidget(), {key(Qt::Key_Tab)});
            reached.insert(QApplication::focusWidget());
        }
        for (QWidget *control :
             QList<QWidget *>{panel->wordListBox(), panel->minLengthBox(), panel->maxWordsBox(), panel->containField(),
                              panel->excludeField(), panel->blanksBox(), panel->foldBox(), panel->wholeWordsList()}) {
            // Focus may rest on a child of a control, such as the editor inside a spin box, which
            // counts as reaching the control.
            bool found = reached.contains(control);
            for (QWidget *w : reached)
                found = found || (w && control->isAncestorOf(w));
            QVERIFY2(found, qPrintable(control->accessibleName()));
        }
        press(panel, {key(Qt::Key_I, Qt::AltModifier)});
        QCOMPARE(panel->tabs()->currentIndex(), 1);
        press(panel, {key(Qt::Key_P, Qt::AltModifier)});
        QCOMPARE(panel->tabs()->currentIndex(), 2);
        PhrasesTab *tab = panel->phrases();
        // Up to twelve more presses on the Phrases tab, stopping once the save button has focus.
        for (int i = 0; i < 12 && !reached.contains(tab->saveButton()); ++i) {
            press(QApplication::focusWidget(), {key(Qt::Key_Tab)});
            reached.insert(QApplication::focusWidget());
        }
        QVERIFY(reached.contains(tab->goToField()));
        QVERIFY(reached.contains(tab->findField()));
        QVERIFY(reached.contains(tab->view()));
        QVERIFY(reached.contains(tab->saveButton()));
        press(panel, {key(Qt::Key_B, Qt::AltModifier)});
        QVERIFY(panel->blanksBox()->hasFocus());
        press(panel, {key(Qt::Key_H, Qt::AltModifier)});
        QCOMPARE(panel->tabs()->currentIndex(), 0);
        QListWidget *words = panel->wholeWordsList();
        words->setFocus();
        QVERIFY(words->count() > 0);
        // Each whole-word item carries its line number under Qt::UserRole.
        const qsizetype line = words->item(0)->data(Qt::UserRole).toLongLong();
        // Choosing a word hides the panel and moves the view's anchor onto that word's line.
        press(words, {key(Qt::Key_Return)});
        QVERIFY(!panel->isVisible());
        QCOMPARE(window.view->lineIndex().lineOf(window.view->anchorPosition()), line);
    }

    // Every control a user can reach is named for screen readers, and the phrases are
    // items read by their text.
    void accessibleNames()
    {
        Window window(QStringLiteral("DORMITORY"), m_list);
        WordsPanel *panel = window.openPanel();
        QVERIFY(panel);
        panel->tabs()->setCurrentWidget(panel->phrases());
        int named = 0;
        for (QWidget *widget : panel->findChildren<QWidget *>()) {
            QWidget *parent = widget->parentWidget();
            // Skips widgets a user cannot focus or see, the tab bar, whose tabs are checked by
            // name below, and the inner parts of spin boxes and combo boxes, whose parents carry
            // the name.
            if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(panel) || widget->inherits("QTabBar")
                || (parent && (parent->inherits("QAbstractSpinBox") || parent->inherits("QComboBox"))))
                continue;
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
            QVERIFY(face);
            QVERIFY2(!face->text(QAccessible::Name).isEmpty(),
                     qPrintable(QStringLiteral("%1 %2").arg(QString::fromLatin1(widget->metaObject()->className()),
                                                            widget->objectName())));
            ++named;
        }
        // A floor on how many controls were checked, so an empty widget search cannot pass.
        QVERIFY(named >= 12);
        QStringList tabNames;
        QAccessibleInterface *tabsFace = QAccessible::queryAccessibleInterface(panel->tabs()->tabBar());
        // The tab bar's accessible children are its tabs; their names are gathered for the check
        // below.
        for (int i = 0; i < tabsFace->childCount(); ++i)
            tabNames << tabsFace->child(i)->text(QAccessible::Name);
        for (const QString &name :
             {QStringLiteral("Whole words"), QStringLiteral("Words within"), QStringLiteral("Phrases")})
            QVERIFY2(tabNames.contains(name), qPrintable(tabNames.join(u',')));
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(panel->phrases()->view());
        QVERIFY(list);
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Phrases"));
        QVERIFY(list->tableInterface());
        // The window starts at 0, so cell row 3 is phrase 3.
        QAccessibleInterface *cell = list->tableInterface()->cellAt(3, 0);
        QVERIFY(cell);
        const PhraseList expected = enginePhrases(QStringLiteral("DORMITORY"), fixtureWords, {});
        QCOMPARE(cell->text(QAccessible::Name), phraseText(expected, 3));
        // Counts and notes are labels read by their text.
        QAccessibleInterface *count = QAccessible::queryAccessibleInterface(panel->phrases()->countLabel());
        // The plural form is expected, since the fixture gives more than one phrase.
        QCOMPARE(count->text(QAccessible::Name), QStringLiteral("%1 phrases").arg(expected.count64()));
        QCOMPARE(QAccessible::queryAccessibleInterface(panel->withinCount())->text(QAccessible::Name),
                 panel->withinCount()->text());
        // The panel is a window of its own, named by its title for the word.
        QAccessibleInterface *panelFace = QAccessible::queryAccessibleInterface(panel);
        QCOMPARE(panelFace->role(), QAccessible::Window);
        QCOMPARE(panelFace->text(QAccessible::Name), QStringLiteral("Words in DORMITORY"));
        QCOMPARE(panel->windowTitle(), QStringLiteral("Words in DORMITORY"));
    }

    // A word list that cannot be read is named in every view, and nothing is counted.
    void unreadableListSaysSo()
    {
        // A path in the shared folder that no test ever writes.
        Window window(QStringLiteral("DORMITORY"), m_folder.filePath(QStringLiteral("missing")));
        WordsPanel *panel = window.openPanel();
        QVERIFY(panel);
        const QString problem =
            QString::fromStdString(wordListProblem(m_folder.filePath(QStringLiteral("missing")).toStdString()));
        // The problem text must name the unreadable path.
        QVERIFY(problem.contains(m_folder.filePath(QStringLiteral("missing"))));
        QCOMPARE(panel->phrases()->countLabel()->text(), problem);
        QCOMPARE(panel->withinCount()->text(), problem);
        QCOMPARE(panel->statusLabel()->text(), problem);
        QCOMPARE(panel->phrases()->model()->rowCount(), 0);
        // The whole-words count has its own wording rather than the shared problem text.
        QVERIFY(panel->wholeCount()->text().startsWith(QStringLiteral("No word list at")));
    }

    // The list chosen among those installed is remembered for the next panel.
    void remembersTheChosenList()
    {
        QTemporaryDir dict;
        const QString a = writeList(dict, QStringLiteral("alpha"), "dirty\nroom\n");
        const QString b = writeList(dict, QStringLiteral("beta"), fixtureWords);
        QVERIFY(!a.isEmpty() && !b.isEmpty());
        {
            WordsPanel panel(nullptr);
            // The panel offers the lists found in this folder, with "Other file…" as the last
            // entry.
            panel.setDictionaryFolder(dict.path());
            QStringList names;
            for (int i = 0; i < panel.wordListBox()->count(); ++i)
                names << panel.wordListBox()->itemText(i);
            QVERIFY(names.contains(QStringLiteral("alpha")));
            QVERIFY(names.contains(QStringLiteral("beta")));
            QCOMPARE(names.last(), QStringLiteral("Other file\u2026"));
            const int index = panel.wordListBox()->findText(QStringLiteral("beta"));
            panel.wordListBox()->setCurrentIndex(index);
            // setCurrentIndex does not emit QComboBox::activated, which only user choices raise,
            // so the test emits it by hand.
            emit panel.wordListBox()->activated(index);
            QCOMPARE(panel.wordListPath(), b);
            QTRY_VERIFY_WITH_TIMEOUT(!panel.isCounting(), 10000); // remembered once read
        }
        // A new panel with no list set must read back the path the previous panel stored.
        WordsPanel again(nullptr);
        QCOMPARE(again.wordListPath(), b);
        // Clears the settings group the panel wrote to, so the choice does not reach later runs.
        QSettings(QStringLiteral("Lettrune"), QStringLiteral("lettrune")).clear();
    }

private:
    // Lives as long as the test object, holding the fixture list and the unwritten "missing" path.
    QTemporaryDir m_folder;
    QString m_list;
};

// QTEST_MAIN gives the widgets build a QApplication, which the clipboard, focus and accessibility
// checks need.
QTEST_MAIN(TestWordsPanel)
#include "tst_wordspanel.moc"

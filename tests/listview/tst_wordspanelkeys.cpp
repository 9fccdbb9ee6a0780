/*
 * Tests how Words panel keys act in sequence. After a click makes row 2 the current phrase, Go to
 * (Ctrl+G) or Find (Ctrl+F) moves the current phrase, and a following Shift+Down must select from
 * the phrase reached. Each row opens a window for DORMITORY on a fixture word list and types into
 * whichever field gets focus. It then copies two phrases and compares the clipboard with the
 * engine's own phrase list for the same word and words.
 */
#include "phrasemodel.h"
#include "phrasestab.h"
#include "wordspaneltesting.h"

#include <QClipboard>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>

// The Words panel's keys as a user strings them together: a Shift selection after Go to
// or Find starts at the phrase reached.
class TestWordsPanelKeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Test mode sends QStandardPaths to test locations, and clearing the settings stops saved
        // state from earlier runs from changing the panel.
        QStandardPaths::setTestModeEnabled(true);
        QSettings(QStringLiteral("Lettrune"), QStringLiteral("lettrune")).clear();
        QVERIFY(m_folder.isValid());
        // The fixture list is written once into the temporary folder, and its path in m_list
        // serves every row.
        m_list = writeList(m_folder, QStringLiteral("words"), fixtureWords);
        QVERIFY(!m_list.isEmpty());
    }

    // Go to and Find move the current phrase, and the selection starts there: after a
    // click on phrase 3, going or finding elsewhere and Shift+Down select the phrase
    // reached and the one after it, not everything from phrase 3.
    void shiftSelectsFromThePhraseReached_data()
    {
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Keys>("enter");
        // Each row gives the key that opens a field, the text typed into it and the key that
        // confirms it; F3 confirms Find as find next.
        QTest::addRow("go to") << Keys{key(Qt::Key_G, Qt::ControlModifier)} << QStringLiteral("9")
                               << Keys{key(Qt::Key_Return)};
        QTest::addRow("find next") << Keys{key(Qt::Key_F, Qt::ControlModifier)} << QStringLiteral("*ROOM*")
                                   << Keys{key(Qt::Key_Return)};
        QTest::addRow("find previous") << Keys{key(Qt::Key_F, Qt::ControlModifier)} << QStringLiteral("*ROOM*")
                                       << Keys{key(Qt::Key_Return, Qt::ShiftModifier)};
        QTest::addRow("find next by F3") << Keys{key(Qt::Key_F, Qt::ControlModifier)} << QStringLiteral("D??T* *")
                                         << Keys{key(Qt::Key_F3)};
    }

    void shiftSelectsFromThePhraseReached()
    {
        QFETCH(Keys, keys);
        QFETCH(QString, typed);
        QFETCH(Keys, enter);
        Window window(QStringLiteral("DORMITORY"), m_list);
        WordsPanel *panel = window.openPanel();
        QVERIFY(panel);
        PhrasesTab *tab = panel->phrases();
        // The expected phrases come straight from the engine, so the clipboard check does not
        // depend on the table's display.
        const PhraseList list = enginePhrases(QStringLiteral("DORMITORY"), fixtureWords, {});
        // Alt+P brings the Phrases tab forward before the table is clicked.
        press(panel, {key(Qt::Key_P, Qt::AltModifier)});
        QCOMPARE(panel->tabs()->currentWidget(), tab);
        QTableView *view = tab->view();
        // Clicking the centre of row 2 makes phrase index 2 current.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(tab->model()->index(2, 0)).center());
        QCOMPARE(tab->currentPhrase(), 2);

        // Find runs in the background and ends with findEnded, so the spy is set before the keys;
        // Go to needs no wait.
        QSignalSpy found(tab, &PhrasesTab::findEnded);
        press(view, keys);
        QWidget *field = QApplication::focusWidget();
        QVERIFY(field == tab->goToField() || field == tab->findField());
        QTest::keyClicks(field, typed);
        press(field, enter);
        if (field == tab->findField())
            QVERIFY(found.wait(10000));
        const std::int64_t reached = tab->currentPhrase();
        // The phrase reached must differ from row 2, or the test could not tell a selection from
        // the phrase reached from one kept from row 2; on failure the tab's note is shown.
        QVERIFY2(reached >= 0 && reached != 2, qPrintable(tab->note()));
        // A phrase must follow the one reached, so that Shift+Down has somewhere to go.
        QVERIFY(std::uint64_t(reached) + 1 < list.count64());

        view->setFocus();
        press(view, {key(Qt::Key_Down, Qt::ShiftModifier)});
        QCOMPARE(tab->currentPhrase(), reached + 1);
        // The clipboard is cleared first so that stale text cannot pass the comparison.
        QApplication::clipboard()->clear();
        press(view, {key(Qt::Key_C, Qt::ControlModifier)});
        QCOMPARE(tab->note(), QStringLiteral("2 phrases copied"));
        // Exactly the phrase reached and the next one, joined by CRLF, prove that the selection
        // started at the phrase reached.
        QCOMPARE(QApplication::clipboard()->text(), phraseText(list, std::uint64_t(reached)) + QStringLiteral("\r\n")
                                                        + phraseText(list, std::uint64_t(reached) + 1));
    }

private:
    QTemporaryDir m_folder;
    QString m_list;
};

QTEST_MAIN(TestWordsPanelKeys)
#include "tst_wordspanelkeys.moc"

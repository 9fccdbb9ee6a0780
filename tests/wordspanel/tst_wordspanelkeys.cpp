#include "phrasemodel.h"
#include "phrasestab.h"
#include "wordspaneltesting.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

// The Words panel's keys as a user strings them together: a Shift selection after Go to
// or Find starts at the phrase reached; the panel's shortcuts work from every control.
class TestWordsPanelKeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Settings of the tests' own (the panel remembers its word list there), the fixture list.
        m_list = fixtureListIn(m_folder);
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
        const PhraseList list = enginePhrases(QStringLiteral("DORMITORY"), fixtureWords, {});
        press(panel, {key(Qt::Key_P, Qt::AltModifier)});
        QCOMPARE(panel->tabs()->currentWidget(), tab);
        QTableView *view = tab->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(tab->model()->index(2, 0)).center());
        QCOMPARE(tab->currentPhrase(), 2);

        QSignalSpy found(tab, &PhrasesTab::findEnded);
        press(view, keys);
        QWidget *field = QApplication::focusWidget();
        QVERIFY(field == tab->goToField() || field == tab->findField());
        QTest::keyClicks(field, typed);
        press(field, enter);
        if (field == tab->findField())
            QVERIFY(found.wait(10000));
        const std::int64_t reached = tab->currentPhrase();
        QVERIFY2(reached >= 0 && reached != 2, qPrintable(tab->note()));
        QVERIFY(std::uint64_t(reached) + 1 < list.count64());

        view->setFocus();
        press(view, {key(Qt::Key_Down, Qt::ShiftModifier)});
        QCOMPARE(tab->currentPhrase(), reached + 1);
        QApplication::clipboard()->clear();
        press(view, {key(Qt::Key_C, Qt::ControlModifier)});
        QCOMPARE(tab->note(), QStringLiteral("2 phrases copied"));
        QCOMPARE(QApplication::clipboard()->text(), phraseText(list, std::uint64_t(reached)) + QStringLiteral("\r\n")
                                                        + phraseText(list, std::uint64_t(reached) + 1));
    }

    // Ctrl+G and Ctrl+F bring the Phrases view forward and put the focus in its field,
    // wherever the focus is in the panel; what is typed next goes there, and no option
    // changes (the word list box once took the digits and opened "Other file…").
    void shortcutsFromEveryControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<Keys>("shortcut");
        const QStringList controls{QStringLiteral("Word list"),
                                   QStringLiteral("Minimum word length"),
                                   QStringLiteral("Most words in a phrase"),
                                   QStringLiteral("Words to contain"),
                                   QStringLiteral("Words to leave out"),
                                   QStringLiteral("Blanks"),
                                   QStringLiteral("Fold accents"),
                                   QStringLiteral("Answers"),
                                   QStringLiteral("Words among the lines"),
                                   QStringLiteral("Words within"),
                                   QStringLiteral("Phrases"),
                                   QStringLiteral("Go to phrase"),
                                   QStringLiteral("Find phrase"),
                                   QStringLiteral("Copy the selected phrases"),
                                   QStringLiteral("Save phrases")};
        for (const QString &control : controls) {
            QTest::addRow("Ctrl+G from %s", qPrintable(control))
                << control << Keys{key(Qt::Key_G, Qt::ControlModifier)};
            QTest::addRow("Ctrl+F from %s", qPrintable(control))
                << control << Keys{key(Qt::Key_F, Qt::ControlModifier)};
        }
    }

    void shortcutsFromEveryControl()
    {
        QFETCH(QString, control);
        QFETCH(Keys, shortcut);
        Window window(QStringLiteral("DORMITORY"), m_list);
        WordsPanel *panel = window.openPanel();
        QVERIFY(panel);
        int asked = 0;
        panel->AskWordList = [&asked] {
            ++asked;
            return QString();
        };
        PhrasesTab *tab = panel->phrases();
        const PhraseList list = enginePhrases(QStringLiteral("DORMITORY"), fixtureWords, {});
        QWidget *start = nullptr;
        for (QWidget *widget : panel->findChildren<QWidget *>())
            if (widget->accessibleName() == control && !widget->inherits("QTabBar"))
                start = widget;
        if (control == QStringLiteral("Answers"))
            start = panel->tabs()->tabBar();
        QVERIFY(start);
        for (QWidget *page = start; page; page = page->parentWidget())
            if (panel->tabs()->indexOf(page) >= 0)
                panel->tabs()->setCurrentWidget(page);
        QApplication::setActiveWindow(panel);
        start->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(start->hasFocus());
        const QString chosenList = panel->wordListBox()->currentText();

        press(start, shortcut);
        QCOMPARE(panel->tabs()->currentWidget(), tab);
        const bool goingTo = shortcut.first() == key(Qt::Key_G, Qt::ControlModifier);
        QLineEdit *field = goingTo ? tab->goToField() : tab->findField();
        QTRY_VERIFY(field->hasFocus());
        QSignalSpy found(tab, &PhrasesTab::findEnded);
        QTest::keyClicks(QApplication::focusWidget(), goingTo ? QStringLiteral("5") : QStringLiteral("*ROOM*"));
        press(QApplication::focusWidget(), {key(Qt::Key_Return)});
        if (goingTo) {
            QCOMPARE(tab->currentPhrase(), 4);
        } else {
            QVERIFY(found.wait(10000));
            QVERIFY2(phraseText(list, std::uint64_t(tab->currentPhrase())).toUpper().contains(QStringLiteral("ROOM")),
                     qPrintable(tab->note()));
        }
        QCOMPARE(panel->wordListBox()->currentText(), chosenList);
        QCOMPARE(panel->wordListPath(), m_list);
        QCOMPARE(asked, 0);
    }

    // F3, Shift+F3 and Ctrl+S from an option act on the phrases too, with the Phrases
    // view brought forward; F3 with no pattern puts the focus in the Find field.
    void findAndSaveKeysFromAnOption()
    {
        Window window(QStringLiteral("DORMITORY"), m_list);
        WordsPanel *panel = window.openPanel();
        QVERIFY(panel);
        PhrasesTab *tab = panel->phrases();
        // Presses the keys on an option of another view; true when the Phrases view came
        // forward and a find the keys started has ended.
        const auto fromBlanks = [&](const Keys &keys, bool finds) {
            panel->tabs()->setCurrentIndex(1);
            QApplication::setActiveWindow(panel);
            panel->blanksBox()->setFocus(Qt::OtherFocusReason);
            QSignalSpy found(tab, &PhrasesTab::findEnded);
            press(panel->blanksBox(), keys);
            return panel->tabs()->currentWidget() == tab && (!finds || found.wait(10000));
        };
        QVERIFY(fromBlanks({key(Qt::Key_F3)}, false));
        QVERIFY(tab->findField()->hasFocus());
        QCOMPARE(tab->currentPhrase(), 0);

        const PhraseList list = enginePhrases(QStringLiteral("DORMITORY"), fixtureWords, {});
        QList<int> matches;
        for (std::uint64_t k = 0; k < list.count64(); ++k)
            if (phraseText(list, k).toUpper().startsWith(QStringLiteral("ROOM ")))
                matches << int(k);
        QVERIFY(matches.size() >= 2);
        tab->findField()->setText(QStringLiteral("ROOM *"));
        QVERIFY(fromBlanks({key(Qt::Key_F3)}, true));
        QCOMPARE(tab->currentPhrase(), matches[0]);
        QVERIFY(fromBlanks({key(Qt::Key_F3)}, true));
        QCOMPARE(tab->currentPhrase(), matches[1]);
        QVERIFY(fromBlanks({key(Qt::Key_F3, Qt::ShiftModifier)}, true));
        QCOMPARE(tab->currentPhrase(), matches[0]);

        QString suggested;
        tab->AskPath = [&suggested](const QString &name) {
            suggested = name;
            return QString();
        };
        QVERIFY(fromBlanks({key(Qt::Key_S, Qt::ControlModifier)}, false));
        QVERIFY(suggested.endsWith(QStringLiteral("phrases.txt")));
    }

private:
    QTemporaryDir m_folder;
    QString m_list;
};

QTEST_MAIN(TestWordsPanelKeys)
#include "tst_wordspanelkeys.moc"

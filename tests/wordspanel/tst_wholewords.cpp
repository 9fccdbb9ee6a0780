#include "wordspaneltesting.h"

#include <QAccessible>
#include <QLabel>
#include <QListWidget>

// The Words panel's first page with the find strip that asks for it: the lines that are
// words of the word list, in line order with their line numbers, what they came to said
// in both, and a word chosen selecting its line.
class TestWholeWords : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(!fixtureListIn(m_folder).isEmpty()); }

    // Words lists the lines that are words of the list, in line order with their line
    // numbers, case ignored; choosing one selects its line. Words past a stopped list's
    // lines are listed as not reached.
    void listsTheWordsAmongTheLines_data()
    {
        QTest::addColumn<qsizetype>("found");
        QTest::addRow("a finished list") << qsizetype(-1);
        QTest::addRow("a stopped list") << qsizetype(3);
    }

    void listsTheWordsAmongTheLines()
    {
        QFETCH(qsizetype, found);
        const QString path =
            writeList(m_folder, QStringLiteral("tea"), "ate\nEat\nbeta\ntea\nt'ea\n\xC3\xa9te\nTEAS\nta\neta\r\n");
        QVERIFY(!path.isEmpty());
        Window window(QStringLiteral("TEA"), path, found);
        WordsPanel *panel = window.openPanel();
        QVERIFY(panel);
        QListWidget *list = panel->wholeWordsList();
        QTRY_VERIFY(list->isVisible());
        ResultView whole;
        whole.setText(computedList(QStringLiteral("TEA")));
        QStringList expected;
        for (qsizetype line = 0; line < whole.lineCount(); ++line) {
            const QString text = whole.line(line);
            for (const QString &word :
                 {QStringLiteral("ate"), QStringLiteral("Eat"), QStringLiteral("tea"), QStringLiteral("eta")})
                if (word.toUpper() == text)
                    expected << (found < 0 || line < found
                                     ? QStringLiteral("%1 \u2013 line %2").arg(word).arg(line + 1)
                                     : QStringLiteral("%1 \u2013 line %2, not reached").arg(word).arg(line + 1));
        }
        QStringList shown;
        for (int row = 0; row < list->count(); ++row)
            shown << list->item(row)->text();
        QCOMPARE(shown, expected);
        QCOMPARE(expected.size(), 4);
        const QString note = QStringLiteral("4 words, %1 of them in the lines found")
                                 .arg(expected.size() - expected.filter(QStringLiteral("not reached")).size());
        QCOMPARE(panel->wholeCount()->text(), note);
        QCOMPARE(window.bar()->note(), note);
        QTRY_VERIFY(list->hasFocus()); // the panel, a window of its own, is activated by an event
        press(list, {key(Qt::Key_Down), key(Qt::Key_Return)});
        QVERIFY(list->isHidden());
        QVERIFY(!panel->isVisible());
        const qsizetype chosenLine = shown[1].section(QStringLiteral("line "), 1).section(u',', 0, 0).toLongLong() - 1;
        const qsizetype selected = window.view->lineIndex().lineOf(window.view->anchorPosition());
        if (found < 0 || chosenLine < found) {
            QCOMPARE(selected, chosenLine);
            QCOMPARE(window.bar()->note(), shown[1]);
        } else {
            QCOMPARE(window.bar()->note(),
                     shown[1].section(u' ', 0, 0) + QStringLiteral(": the search has not reached that line"));
        }
    }

    // Words again, with more lines found than when the words were counted, lists the same
    // words as reached without counting again; a new list drops them and closes the panel.
    void listsAgainForTheLinesFoundNow()
    {
        const QString path = writeList(m_folder, QStringLiteral("eat"), "eat\nate\n");
        QVERIFY(!path.isEmpty());
        Window window(QStringLiteral("TEA"), path, 1);
        WordsPanel *panel = window.openPanel();
        QVERIFY(panel);
        QCOMPARE(panel->wholeCount()->text(), QStringLiteral("2 words, 0 of them in the lines found"));
        window.view->setText(computedList(QStringLiteral("TEA"), 6));
        QVERIFY(!panel->isVisible());
        QCOMPARE(panel->wholeWordsList()->count(), 0);
        QTest::mouseClick(window.bar()->wordsButton(), Qt::LeftButton);
        QVERIFY(Window::waitForCount(panel));
        QCOMPARE(panel->wholeCount()->text(), QStringLiteral("2 words, 2 of them in the lines found"));
        QSignalSpy ended(panel, &WordsPanel::countEnded);
        panel->close();
        QTest::mouseClick(window.bar()->wordsButton(), Qt::LeftButton);
        QVERIFY(!panel->isCounting());
        QCOMPARE(ended.size(), 0);
        QCOMPARE(panel->wholeWordsList()->count(), 2);
        QCOMPARE(window.bar()->note(), QStringLiteral("2 words, 2 of them in the lines found"));
    }

    // A missing list is named; with none installed, the note says how to get one. A
    // folder, or a file that cannot be read, is no word list. One word is one word.
    void saysWhatTheWordsCameTo_data()
    {
        QTest::addColumn<QString>("list"); // in the test's folder
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("note"); // %1: the list's path
        QTest::addRow("a missing list, others installed")
            << QStringLiteral("missing") << true << QStringLiteral("No word list at %1");
        QTest::addRow("a missing list, none installed")
            << QStringLiteral("missing") << false
            << QStringLiteral("No word list at %1: install one, for instance the wamerican package");
        QTest::addRow("a folder") << QString() << true << QStringLiteral("Cannot read the word list %1");
        QTest::addRow("one word") << QStringLiteral("one") << true << QStringLiteral("1 word, in the lines found");
        QTest::addRow("no word") << QStringLiteral("none") << true << QStringLiteral("No line is a word of %1");
    }

    void saysWhatTheWordsCameTo()
    {
        QFETCH(QString, list);
        QFETCH(bool, installed);
        QFETCH(QString, note);
        QTemporaryDir dict;
        if (installed)
            QVERIFY(!writeList(dict, QStringLiteral("words"), fixtureWords).isEmpty());
        QTemporaryDir folder;
        QString path = list.isEmpty() ? folder.path() : folder.filePath(list);
        if (list == QStringLiteral("one"))
            path = writeList(folder, list, "tea\nbeta\n");
        else if (list == QStringLiteral("none"))
            path = writeList(folder, list, "beta\n");
        QVERIFY(!path.isEmpty());
        Window window(QStringLiteral("TEA"), path);
        WordsPanel *panel = window.openPanel();
        QVERIFY(panel);
        // Said again as the lists installed now call for, without counting again.
        panel->setDictionaryFolder(dict.path());
        window.bar()->showNote({});
        QTest::mouseClick(window.bar()->wordsButton(), Qt::LeftButton);
        QVERIFY(!panel->isCounting());
        const QString said = note.contains(u'%') ? note.arg(path) : note;
        QCOMPARE(window.bar()->note(), said);
        QCOMPARE(panel->wholeCount()->text(), said);
        QCOMPARE(panel->wholeWordsList()->isHidden(), list != QStringLiteral("one"));
    }

    // The words, while listed, are in the accessible tree, under the panel, each named by
    // its text, as a screen reader walks it; chosen, the panel and the list are gone from
    // the tree.
    void wordsAreInTheAccessibleTree()
    {
        const QString path = writeList(m_folder, QStringLiteral("three"), "ate\ntea\neat\n");
        QVERIFY(!path.isEmpty());
        Window window(QStringLiteral("TEA"), path);
        WordsPanel *panel = window.openPanel();
        QVERIFY(panel);
        QListWidget *list = panel->wholeWordsList();
        QTRY_VERIFY(list->isVisible());
        // The list, found by walking down from the application as a reader does.
        const std::function<QAccessibleInterface *(QAccessibleInterface *)> wordsUnder =
            [&](QAccessibleInterface *node) -> QAccessibleInterface * {
            for (int index = 0; index < node->childCount(); ++index) {
                QAccessibleInterface *child = node->child(index);
                if (!child || child->state().invisible)
                    continue;
                if (node->indexOfChild(child) != index)
                    return nullptr;
                if (child->object() == list)
                    return child;
                if (QAccessibleInterface *found = wordsUnder(child))
                    return found;
            }
            return nullptr;
        };
        QAccessibleInterface *application = QAccessible::queryAccessibleInterface(qApp);
        QVERIFY(application);
        QAccessibleInterface *words = wordsUnder(application);
        QVERIFY(words);
        QCOMPARE(words->role(), QAccessible::List);
        QCOMPARE(words->text(QAccessible::Name), QStringLiteral("Words among the lines"));
        QCOMPARE(words->childCount(), list->count());
        QStringList named;
        for (int row = 0; row < words->childCount(); ++row)
            named << words->child(row)->text(QAccessible::Name);
        QStringList shown;
        for (int row = 0; row < list->count(); ++row)
            shown << list->item(row)->text();
        QCOMPARE(named, shown);
        QVERIFY(named.first().contains(QStringLiteral("line ")));
        press(list, {key(Qt::Key_Return)});
        QVERIFY(list->isHidden());
        QVERIFY(!wordsUnder(application));
    }

private:
    QTemporaryDir m_folder;
};

QTEST_MAIN(TestWholeWords)
#include "tst_wholewords.moc"

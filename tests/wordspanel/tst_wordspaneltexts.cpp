#include "phrasemodel.h"
#include "phrasestab.h"
#include "wordspaneltesting.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

// What the Words panel says, and how it fits: its status line after a count and after
// closing, its notes on Go to, the note on a missing word list; long texts wrap within
// a panel that keeps its width.
class TestWordsPanelTexts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Settings of the tests' own (the panel remembers its word list there), the fixture list.
        m_list = fixtureListIn(m_folder);
        QVERIFY(!m_list.isEmpty());
    }

    // Closing a panel whose count had ended cancels nothing: opened again, it shows the
    // same counts and says nothing of a cancel. Closing it before a changed option's
    // count has run is a cancel, and it counts when opened again.
    void closingAfterTheCountCancelsNothing()
    {
        Window window(QStringLiteral("DORMITORY"), m_list);
        WordsPanel *panel = window.openPanel();
        QVERIFY(panel);
        const QString counted = panel->statusLabel()->text();
        QVERIFY2(counted.endsWith(QStringLiteral(" phrases")), qPrintable(counted));
        press(panel, {key(Qt::Key_Escape)});
        QVERIFY(!panel->isVisible());
        QCOMPARE(panel->statusLabel()->text(), counted);
        QTest::mouseClick(window.bar()->wordsButton(), Qt::LeftButton);
        QVERIFY(panel->isVisible());
        QVERIFY(!panel->isCounting());
        QCOMPARE(panel->statusLabel()->text(), counted);

        panel->minLengthBox()->setValue(3);
        press(panel, {key(Qt::Key_Escape)});
        QCOMPARE(panel->statusLabel()->text(), QStringLiteral("Count cancelled"));
        QTest::mouseClick(window.bar()->wordsButton(), Qt::LeftButton);
        QVERIFY(Window::waitForCount(panel));
        PhraseOptions threeLetters;
        threeLetters.minLength = 3;
        const PhraseList three = enginePhrases(QStringLiteral("DORMITORY"), fixtureWords, threeLetters);
        QCOMPARE(panel->phrases()->countLabel()->text(), QString::fromStdString(phraseCountText(three.count())));
        QVERIFY(panel->statusLabel()->text().endsWith(panel->phrases()->countLabel()->text()));
    }

    // A number Go to cannot take says why: phrase numbers start at 1, a number past the
    // count names the last phrase, and anything else is no number.
    void goToSaysWhy_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("note"); // %1: the count
        QTest::addRow("zero") << QStringLiteral("0") << QStringLiteral("Phrase numbers start at 1");
        QTest::addRow("zeros") << QStringLiteral("0,000") << QStringLiteral("Phrase numbers start at 1");
        QTest::addRow("past the end") << QStringLiteral("100,000")
                                      << QStringLiteral("Phrase 100000 is past the last phrase, %1");
        QTest::addRow("no number") << QStringLiteral("seven")
                                   << QStringLiteral("\u201cseven\u201d is not a phrase number");
    }

    void goToSaysWhy()
    {
        QFETCH(QString, typed);
        QFETCH(QString, note);
        Window window(QStringLiteral("DORMITORY"), m_list);
        WordsPanel *panel = window.openPanel();
        QVERIFY(panel);
        PhrasesTab *tab = panel->phrases();
        const PhraseList list = enginePhrases(QStringLiteral("DORMITORY"), fixtureWords, {});
        press(panel, {key(Qt::Key_G, Qt::ControlModifier)});
        QVERIFY(tab->goToField()->hasFocus());
        QTest::keyClicks(tab->goToField(), typed);
        press(tab->goToField(), {key(Qt::Key_Return)});
        QCOMPARE(tab->note(), note.contains(QStringLiteral("%1")) ? note.arg(list.count64()) : note);
        QCOMPARE(tab->currentPhrase(), 0);
    }

    // A word list that is not there is named; the hint to install one comes only where
    // no list is installed at all (or where the default list is missing), never for a
    // missing file of the user's while lists are installed.
    void missingListHint_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("note"); // %1: the missing path
        QTest::addRow("lists installed") << true << QStringLiteral("No word list at %1");
        QTest::addRow("none installed") << false
                                        << QStringLiteral("No word list at %1: install one, for instance the "
                                                          "wamerican package");
    }

    void missingListHint()
    {
        QFETCH(bool, installed);
        QFETCH(QString, note);
        QTemporaryDir dict;
        if (installed)
            QVERIFY(!writeList(dict, QStringLiteral("words"), fixtureWords).isEmpty());
        const QString missing = m_folder.filePath(QStringLiteral("gone"));
        Window window(QStringLiteral("DORMITORY"), missing);
        WordsPanel *panel = window.openPanel();
        QVERIFY(panel);
        panel->close();
        panel->setDictionaryFolder(dict.path());
        QTest::mouseClick(window.bar()->wordsButton(), Qt::LeftButton);
        QVERIFY(Window::waitForCount(panel));
        QCOMPARE(panel->wholeCount()->text(), note.arg(missing));
        QCOMPARE(window.bar()->note(), note.arg(missing));
    }

    // The panel keeps its width whatever its texts say: a longer status line, a count
    // or a word list named by a long path wraps inside it, never widening it, a word
    // longer than a line broken where the line ends, and every line stays in sight.
    void longTextsKeepThePanelsWidth()
    {
        Window window(QStringLiteral("DORMITORY"), m_list);
        WordsPanel *panel = window.openPanel();
        QVERIFY(panel);
        QApplication::processEvents();
        const int width = panel->width();
        const QString path =
            QStringLiteral("/home/someone") + QStringLiteral("/lists-of-words").repeated(12) + QStringLiteral("/words");
        const QString problem = QStringLiteral("cannot read the word list %1: No such file or directory").arg(path);
        // a word no line holds, pasted into Contain: the panel keeps its width all the same
        const QString pasted =
            QStringLiteral("No phrases: the letters do not hold those of %1").arg(QString(120, u'q'));
        QList<QLabel *> labels{panel->statusLabel(), panel->withinCount(), panel->phrases()->countLabel()};
        QString text = QStringLiteral("1 word, in the lines found; 25 words within; 6091 phrases");
        for (int longer = 0; longer < 4; ++longer) {
            text += QStringLiteral("; and 71234567890 phrases more");
            for (const QString &shown : {text, problem, pasted}) {
                for (QLabel *label : labels)
                    label->setText(shown);
                for (int page : {1, 2}) { // words within, phrases: each count in sight in turn
                    panel->tabs()->setCurrentIndex(page);
                    QApplication::processEvents();
                    QCOMPARE(panel->width(), width);
                    for (QLabel *label : labels) {
                        if (!label->isVisible())
                            continue;
                        const QByteArray name = label->objectName().toUtf8();
                        QVERIFY2(label->width() <= width, name);
                        QVERIFY2(label->height() >= label->heightForWidth(label->width()), name);
                        QVERIFY2(label->heightForWidth(label->width()) > label->fontMetrics().height(), name);
                        // its longest word too is broken into lines of the label's width
                        int longest = 0;
                        for (const QString &word : shown.split(u' '))
                            longest = std::max(longest, label->fontMetrics().horizontalAdvance(word));
                        QVERIFY2(label->heightForWidth(label->width())
                                     >= (longest / label->width() + 1) * label->fontMetrics().height(),
                                 name);
                    }
                }
            }
        }
        panel->setWordListPath(path);
        QApplication::processEvents();
        QCOMPARE(panel->wordListBox()->currentText(), path);
        QCOMPARE(panel->width(), width);

        // A panel that opens on a list with a long path is as wide as any other.
        Window other(QStringLiteral("DORMITORY"), path);
        WordsPanel *opened = other.openPanel();
        QVERIFY(opened);
        QApplication::processEvents();
        QCOMPARE(opened->wordListBox()->currentText(), path);
        QCOMPARE(opened->width(), width);
    }

private:
    QTemporaryDir m_folder;
    QString m_list;
};

QTEST_MAIN(TestWordsPanelTexts)
#include "tst_wordspaneltexts.moc"

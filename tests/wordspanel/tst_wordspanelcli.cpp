/*
 * Checks that the Words panel and the lettrune-list program give the same answers for DORMITORY
 * under each set of options. initTestCase writes the fixture list into a temporary folder once,
 * and every data row reuses it. For each row, sameAnswers recounts the panel with that row's
 * options and reads the panel's words within and its phrases. It then runs the program twice, once
 * for words within and once for phrases, and compares the results line by line.
 */
#include "phrasemodel.h"
#include "phrasestab.h"
#include "wordspaneltesting.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QSpinBox>
#include <QTableView>

// The Words panel and lettrune-list give the same words within and the same phrases for
// the same request: both front ends ask answersFor, and read Contain and Leave out alike.
class TestWordsPanelCli : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_list = fixtureListIn(m_folder);
        QVERIFY(!m_list.isEmpty());
    }

    void sameAnswers_data()
    {
        QTest::addColumn<int>("minLength");
        QTest::addColumn<int>("maxWords");
        QTest::addColumn<QString>("contain");
        QTest::addColumn<QString>("exclude");
        QTest::addColumn<int>("blanks");
        QTest::addColumn<bool>("fold");
        QTest::addRow("every answer") << 1 << 0 << QString() << QString() << 0 << false;
        QTest::addRow("minimum length and most words") << 2 << 3 << QString() << QString() << 0 << false;
        QTest::addRow("two words to contain, a comma between")
            << 1 << 0 << QStringLiteral("dirty,room") << QString() << 0 << false;
        // Blanks lead, trail and repeat here, so the row passes only if the panel splits Contain
        // the same way the program does.
        QTest::addRow("two words to contain, a blank between")
            << 1 << 0 << QStringLiteral("  room  dirty ") << QString() << 0 << false;
        QTest::addRow("words left out, a comma and blanks between")
            << 2 << 0 << QString() << QStringLiteral("dirty, room") << 0 << false;
        QTest::addRow("blanks and folding") << 2 << 0 << QString() << QString() << 2 << true;
    }

    void sameAnswers()
    {
        QFETCH(int, minLength);
        QFETCH(int, maxWords);
        QFETCH(QString, contain);
        QFETCH(QString, exclude);
        QFETCH(int, blanks);
        QFETCH(bool, fold);
        Window window(QStringLiteral("DORMITORY"), m_list);
        WordsPanel *panel = window.openPanel();
        QVERIFY(panel);
        // The options are given in the order of the data columns.
        QVERIFY(recountWith(panel, {minLength, maxWords, contain, exclude, blanks, fold}));

        QStringList within;
        // Each row reads as a word followed by a spaced en dash and more text; only the text
        // before the first dash is kept for comparison.
        for (int row = 0; row < panel->withinList()->count(); ++row)
            within << panel->withinList()->item(row)->text().section(QStringLiteral(" \u2013 "), 0, 0);
        QStringList phrases;
        const PhraseModel *model = panel->phrases()->model();
        // The model must hold every phrase of the list. rowCount is widened here because count64
        // is unsigned 64-bit.
        QVERIFY(std::uint64_t(model->rowCount()) == panel->phrases()->list().count64());
        for (int row = 0; row < model->rowCount(); ++row)
            phrases << model->phraseText(row);
        // An empty answer on both sides would compare equal, so each row must yield phrases to
        // test anything.
        QVERIFY(!phrases.isEmpty());

        QStringList common{QStringLiteral("--dict"), m_list, QStringLiteral("--min-length"),
                           QString::number(minLength)};
        if (fold)
            common << QStringLiteral("--fold-accents");
        QStringList withinArguments = common;
        // Blanks go only to the within run, and Contain, Leave out and Most words go only to the
        // phrases run; minimum length and folding go to both runs.
        withinArguments << QStringLiteral("--within") << QStringLiteral("--blanks") << QString::number(blanks);
        QStringList phraseArguments = common;
        phraseArguments << QStringLiteral("--phrases");
        // Zero most words, as in the first row, adds no limit.
        if (maxWords > 0)
            phraseArguments << QStringLiteral("--max-words") << QString::number(maxWords);
        if (!contain.isEmpty())
            phraseArguments << QStringLiteral("--contain") << contain;
        if (!exclude.isEmpty())
            phraseArguments << QStringLiteral("--exclude") << exclude;
        QCOMPARE(within, linesOf(withinArguments << QStringLiteral("dormitory")));
        QCOMPARE(phrases, linesOf(phraseArguments << QStringLiteral("dormitory")));
    }

private:
    // lettrune-list's lines for the arguments; none when it fails.
    static QStringList linesOf(const QStringList &arguments)
    {
        QProcess program;
        program.start(QStringLiteral(LETTRUNE_LIST_PROGRAM), arguments);
        // A timeout after 20 seconds or a non-zero exit yields a single line carrying the
        // program's error output, so the comparison fails and shows why.
        if (!program.waitForFinished(20000) || program.exitCode() != 0)
            return {QStringLiteral("lettrune-list failed: ") + QString::fromUtf8(program.readAllStandardError())};
        // Empty parts are skipped, so a trailing newline adds no empty line.
        return QString::fromUtf8(program.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir m_folder;
    QString m_list;
};

QTEST_MAIN(TestWordsPanelCli)
#include "tst_wordspanelcli.moc"

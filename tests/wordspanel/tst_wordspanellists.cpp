#include "arrangementlist.h"
#include "findbar.h"
#include "keypresses.h"
#include "ownsettings.h"
#include "phrasemodel.h"
#include "phrasestab.h"
#include "resulttools.h"
#include "resultview.h"
#include "wordspanel.h"
#include "wordspaneltesting.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace ListView;

namespace {

QString makeFifo(const QTemporaryDir &folder)
{
    const QString path = folder.filePath(QStringLiteral("fifo"));
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
}

QSettings settings() { return QSettings(QStringLiteral("Lettrune"), QStringLiteral("lettrune")); }

// A writer of a FIFO on a thread of its own, that never blocks: once armed and its time
// has come, it opens the FIFO whenever a reader has it open, writes its bytes and closes
// it, which ends that reader's list; `once` writes one time only. came() says whether it
// found a reader. Armed late, it lets go of a reader stuck waiting, so that a test of a
// wait that should not happen fails instead of hanging.
class FifoWriter {
public:
    FifoWriter(const QString &path, QByteArray bytes, bool once)
        : m_path(QFile::encodeName(path)), m_bytes(std::move(bytes)), m_once(once), m_thread([this] { run(); })
    {
    }
    ~FifoWriter()
    {
        m_stop = true;
        m_thread.join();
    }
    void arm(int afterMs) { m_at = now() + afterMs; }
    void disarm() { m_at = never; }
    bool came() const { return m_came; }

private:
    static constexpr std::int64_t never = INT64_MAX;
    static std::int64_t now()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void run()
    {
        while (!m_stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (now() < m_at || (m_once && m_came))
                continue;
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0)
                continue; // no reader yet
            m_came = true;
            ::fcntl(fd, F_SETFL, 0);
            for (qsizetype at = 0; at < m_bytes.size();) {
                const ssize_t written = ::write(fd, m_bytes.constData() + at, std::size_t(m_bytes.size() - at));
                if (written <= 0)
                    break;
                at += written;
            }
            ::close(fd);
        }
    }

    QByteArray m_path;
    QByteArray m_bytes;
    bool m_once;
    std::atomic<std::int64_t> m_at{never};
    std::atomic<bool> m_came{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Chooses "Other file…" in the panel's list of word lists, answered with `path`.
void chooseOtherFile(WordsPanel *panel, const QString &path)
{
    panel->AskWordList = [path] { return path; };
    const int other = panel->wordListBox()->count() - 1;
    panel->wordListBox()->setCurrentIndex(other);
    emit panel->wordListBox()->activated(other);
}

} // namespace

// The Words panel's word lists as they come: a FIFO waited on off the interface thread
// and given up at once, read when written; a list not remembered until it has been read;
// entries that are not UTF-8; a list saved decomposed.
class TestWordsPanelLists : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The panel remembers its word list in the settings: keep the user's out of it.
        QStandardPaths::setTestModeEnabled(true);
        useOwnSettings();
        QVERIFY(m_folder.isValid());
        m_list = writeList(m_folder, QStringLiteral("words"), "dirty\nroom\ndormitory\n");
        QVERIFY(!m_list.isEmpty());
    }
    void init() { settings().clear(); }
    void cleanup() { settings().clear(); }

    // A FIFO nobody writes to: choosing it leaves the interface free while the count
    // waits; Cancel, closing the panel and destroying the window each end the wait at
    // once, and the FIFO is not remembered. (A writer that comes after a second lets go
    // of whatever still waits then, and the test fails.)
    void fifoWithoutWriterIsGivenUp_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addRow("Cancel") << QStringLiteral("cancel");
        QTest::addRow("closing the panel") << QStringLiteral("close");
        QTest::addRow("destroying the window") << QStringLiteral("destroy");
    }

    void fifoWithoutWriterIsGivenUp()
    {
        QFETCH(QString, how);
        QTemporaryDir folder;
        const QString fifo = makeFifo(folder);
        QVERIFY(!fifo.isEmpty());
        FifoWriter late(fifo, {}, false);
        auto window = std::make_unique<Window>(QStringLiteral("DORMITORY"), m_list);
        WordsPanel *panel = window->openPanel();
        QVERIFY(panel);

        late.arm(1000);
        chooseOtherFile(panel, fifo);
        QVERIFY(!late.came()); // the choice did not wait for a writer
        late.disarm();
        QCOMPARE(panel->wordListPath(), fifo);
        QVERIFY(panel->isCounting());
        // The interface answers: the count's progress and Cancel appear.
        QTRY_VERIFY_WITH_TIMEOUT(panel->cancelButton()->isVisible(), 5000);
        QVERIFY(panel->isCounting());

        late.arm(1000);
        if (how == QStringLiteral("cancel")) {
            QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!panel->isCounting(), 1000);
            QCOMPARE(panel->statusLabel()->text(), QStringLiteral("Count cancelled"));
        } else if (how == QStringLiteral("close")) {
            panel->close();
            QVERIFY(!panel->isCounting());
        } else {
            window.reset();
        }
        QVERIFY(!late.came());
        QVERIFY(!settings().contains(WordsPanel::wordListKey()));
        late.arm(0); // whatever might still wait is let go before the window goes
    }

    // A FIFO that a writer fills once is read once, for the whole words, the words within
    // and the phrases alike, and remembered since it was read; other options count again
    // from that reading.
    void fifoThatIsWrittenIsAnswered()
    {
        QTemporaryDir folder;
        const QString fifo = makeFifo(folder);
        QVERIFY(!fifo.isEmpty());
        FifoWriter late(fifo, {}, false);
        late.arm(10000); // lets go of a second reader, which would find the FIFO empty
        Window window(QStringLiteral("DORMITORY"), m_list);
        WordsPanel *panel = window.openPanel();
        QVERIFY(panel);
        FifoWriter writer(fifo, "dirty\nroom\ndormitory\nmoor\nxyz\n", true);
        writer.arm(0);
        QSignalSpy ended(panel, &WordsPanel::countEnded);
        chooseOtherFile(panel, fifo);
        QVERIFY(ended.wait(20000));
        QVERIFY(writer.came());
        QCOMPARE(panel->phrases()->countLabel()->text(), QStringLiteral("3 phrases"));
        QCOMPARE(panel->withinList()->count(), 4);
        QListWidget *words = panel->wholeWordsList();
        QCOMPARE(words->count(), 1);
        QCOMPARE(words->item(0)->text(), QStringLiteral("dormitory \u2013 line 1"));
        QCOMPARE(settings().value(WordsPanel::wordListKey()).toString(), fifo);
        // A longer minimum length counts again from what was read: the FIFO, which has
        // nothing more to give, is not waited on again.
        panel->minLengthBox()->setValue(5);
        panel->recount();
        QVERIFY(ended.wait(5000));
        QCOMPARE(panel->phrases()->countLabel()->text(), QStringLiteral("1 phrase"));
        QCOMPARE(panel->withinList()->count(), 2);
        QCOMPARE(words->count(), 1);
    }

    // A list chosen that cannot be read is named, and not remembered for the next start.
    void unreadableChoiceIsNotRemembered_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addRow("a folder") << QStringLiteral("folder");
        QTest::addRow("a missing file") << QStringLiteral("missing");
    }

    void unreadableChoiceIsNotRemembered()
    {
        QFETCH(QString, name);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        if (name == QStringLiteral("folder"))
            QVERIFY(QDir(folder.path()).mkdir(name));
        Window window(QStringLiteral("DORMITORY"), m_list);
        WordsPanel *panel = window.openPanel();
        QVERIFY(panel);
        QSignalSpy ended(panel, &WordsPanel::countEnded);
        chooseOtherFile(panel, path);
        QVERIFY(ended.wait(20000));
        QVERIFY(panel->statusLabel()->text().contains(path));
        QVERIFY(!settings().contains(WordsPanel::wordListKey()));
        // A list that can be read is remembered once read.
        chooseOtherFile(panel, m_list);
        QVERIFY(ended.wait(20000));
        QCOMPARE(settings().value(WordsPanel::wordListKey()).toString(), m_list);
    }

    // Entries that are not UTF-8 are left out of every view, and the status counts them:
    // a mangled spelling of ATE never stands for the word the list also spells well.
    void entriesNotUtf8AreLeftOut()
    {
        QTemporaryDir folder;
        const QString path = writeList(folder, QStringLiteral("mangled"),
                                       "tea\n\xFF\xFE"
                                       "eat\nat\xC3"
                                       "e\nate\n");
        QVERIFY(!path.isEmpty());
        Window window(QStringLiteral("TEA"), path);
        WordsPanel *panel = window.openPanel();
        QVERIFY(panel);
        QVERIFY2(
            panel->statusLabel()->text().endsWith(QStringLiteral("; 2 entries of the list are not UTF-8: left out")),
            qPrintable(panel->statusLabel()->text()));
        QStringList within;
        for (int row = 0; row < panel->withinList()->count(); ++row)
            within << panel->withinList()->item(row)->text().section(QStringLiteral(" \u2013"), 0, 0);
        QCOMPARE(within, (QStringList{QStringLiteral("ate"), QStringLiteral("tea")}));
        QCOMPARE(panel->phrases()->countLabel()->text(), QStringLiteral("2 phrases"));
        QListWidget *words = panel->wholeWordsList();
        QCOMPARE(words->count(), 2);
        QCOMPARE(words->item(0)->text(), QStringLiteral("tea \u2013 line 1"));
        QCOMPARE(words->item(1)->text(), QStringLiteral("ate \u2013 line 5"));
    }

    // A list saved decomposed (cafe and U+0301, as macOS saves it) answers a word typed
    // composed in every view, spelled as the list spells it.
    void decomposedListAnswersAComposedWord()
    {
        QTemporaryDir folder;
        const QString path = writeList(folder, QStringLiteral("decomposed"), "cafe\xCC\x81\nface\nfe\xCC\x81\n");
        QVERIFY(!path.isEmpty());
        Window window(QStringLiteral("CAF\u00C9"), path);
        WordsPanel *panel = window.openPanel();
        QVERIFY(panel);
        const QString cafe = QStringLiteral("cafe\u0301");
        QListWidget *words = panel->wholeWordsList();
        QCOMPARE(words->count(), 1);
        QCOMPARE(words->item(0)->text(), QStringLiteral("%1 \u2013 line 1").arg(cafe));
        QStringList within;
        for (int row = 0; row < panel->withinList()->count(); ++row)
            within << panel->withinList()->item(row)->text().section(QStringLiteral(" \u2013"), 0, 0);
        QCOMPARE(within, (QStringList{cafe, QStringLiteral("fe\u0301")}));
        QCOMPARE(panel->phrases()->countLabel()->text(), QStringLiteral("1 phrase"));
        QCOMPARE(panel->phrases()->model()->phraseText(0), cafe);
    }

private:
    QTemporaryDir m_folder;
    QString m_list;
};

QTEST_MAIN(TestWordsPanelLists)
#include "tst_wordspanellists.moc"

#include "arrangementlist.h"
#include "listsaver.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <unistd.h>

using ListView::ListBytes;
using ListView::ListSaver;
using ListView::SharedText;

namespace {

SharedText computedList(const QString &word, qint64 lines = -1)
{
    auto list = std::make_shared<const ArrangementList>(word.toStdU16String());
    const auto count = lines < 0 ? list->lineCount() : std::uint64_t(lines);
    return SharedText(list, qsizetype(list->unitsOfLines(count)));
}

QByteArray bytesOf(ListBytes &bytes, std::size_t capacity)
{
    QByteArray all;
    std::vector<char> buffer(capacity);
    while (const std::size_t got = bytes.fill(buffer.data(), buffer.size())) {
        if (got > capacity)
            return "<a fill wrote past its capacity>";
        all.append(buffer.data(), qsizetype(got));
    }
    return all;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

const QByteArray earlier = "an earlier file that must stay as it is\r\n";

// The saving thread runs as an ordinary user for a permission test under root, who may
// write anywhere; threads take the credentials of the one that starts them.
struct FsUser {
    explicit FsUser(bool drop) : m_drop(drop && ::geteuid() == 0) { if (m_drop) ::setfsuid(65534); }
    ~FsUser() { if (m_drop) ::setfsuid(0); }
    bool m_drop;
};

} // namespace

// Saving a list: its bytes are the clipboard's text plus a final line break, written off
// the calling thread to a file that appears under its name only when complete; faults
// leave no partial file and an earlier file untouched, and say the path and the reason.
class tst_ListSaver : public QObject {
    Q_OBJECT

private slots:
    void bytesAreTheClipboardTextAndALineBreak_data()
    {
        QTest::addColumn<SharedText>("text");
        QTest::addRow("seven distinct letters") << computedList(QStringLiteral("ABCDEFG"));
        QTest::addRow("repeats") << computedList(QStringLiteral("AABBCC"));
        QTest::addRow("Latin-1 letters") << computedList(QStringLiteral("ÄÖÜSSÉ"));
        QTest::addRow("Greek and CJK") << computedList(QStringLiteral("ΑΒΓ漢字"));
        QTest::addRow("a surrogate pair") << computedList(QString::fromUtf8("\xF0\x9F\x98\x80" "AB"));
        QTest::addRow("pairs, accents and repeats") << computedList(QString::fromUtf8("\xF0\x9F\x98\x80\xC3\x89\xF0\x9F\x98\x80" "A\xC3\x89"));
        QTest::addRow("a stopped list") << computedList(QStringLiteral("ABCDEFGH"), 1234);
        QTest::addRow("the word alone") << computedList(QStringLiteral("ABC"), 1);
        QTest::addRow("a stored text") << SharedText(QStringLiteral("ONE\r\nTWO\nTHREE\r\n\r\nÆØ"));
    }

    // At any chunk size, so that pairs and lines split between chunks come out whole.
    void bytesAreTheClipboardTextAndALineBreak()
    {
        QFETCH(SharedText, text);
        const QByteArray expected = text.toString().toUtf8() + "\r\n";
        for (const std::size_t capacity : {std::size_t(8), std::size_t(9), std::size_t(11), std::size_t(1) << 20}) {
            const auto bytes = ListBytes::forSaving(text);
            QCOMPARE(bytes->totalBytes() >= std::uint64_t(expected.size()), true);
            QCOMPARE(bytes->totalBytes(), std::uint64_t(expected.size()));
            QCOMPARE(bytesOf(*bytes, capacity), expected);
        }
    }

    // A computed list is read from a copy of its own, so the interface may go on reading
    // the same list while the saving thread reads.
    void readsAListOfItsOwn()
    {
        const SharedText text = computedList(QStringLiteral("ABCDEFGH"));
        const auto bytes = ListBytes::forSaving(text);
        std::vector<char> buffer(64);
        bytes->fill(buffer.data(), buffer.size());
        QVERIFY(text.source().use_count() == 1);
    }

    void savesTheWholeList()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("list.txt"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write(earlier) == earlier.size());
        old.close();
        const SharedText text = computedList(QStringLiteral("ABCDEFGH"));
        ListSaver saver(path, ListBytes::forSaving(text), 40320);
        QSignalSpy finished(&saver, &ListSaver::finished);
        saver.start();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).value<ListSaver::Outcome>(), ListSaver::Outcome::Saved);
        QCOMPARE(finished.at(0).at(1).toString(), QStringLiteral("Saved 40320 lines"));
        QCOMPARE(fileBytes(path), text.toString().toUtf8() + "\r\n");
        QCOMPARE(saver.bytesWritten(), saver.totalBytes());
        QCOMPARE(entries(folder.path()), QStringList{QStringLiteral("list.txt")});
        QVERIFY(!saver.isRunning());
    }

    // Faults while saving 40320 lines: the message names the path and the system's reason;
    // no partial file is left and an earlier file keeps its bytes.
    void faultsLeaveNoPartialFile_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::addRow("file larger than the file-size limit") << "fsize" << "File too large";
        QTest::addRow("read-only folder") << "readonly" << "Permission denied";
        QTest::addRow("folder gone") << "gone" << "No such file or directory";
    }

    void faultsLeaveNoPartialFile()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        QTemporaryDir top;
        QVERIFY(QFile::setPermissions(top.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                      | QFile::ReadOther | QFile::ExeOther));
        const QString folder = top.filePath(QStringLiteral("place"));
        QVERIFY(QDir().mkdir(folder));
        const QString path = folder + QStringLiteral("/list.txt");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write(earlier) == earlier.size());
        old.close();

        rlimit before{};
        ::getrlimit(RLIMIT_FSIZE, &before);
        if (fault == u"fsize") {
            rlimit small = before;
            small.rlim_cur = 64 * 1024;
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        } else if (fault == u"readonly") {
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
        }
        const QString target = fault == u"gone" ? top.filePath(QStringLiteral("gone/list.txt")) : path;
        ListSaver saver(target, ListBytes::forSaving(computedList(QStringLiteral("ABCDEFGH"))), 40320);
        QSignalSpy finished(&saver, &ListSaver::finished);
        {
            const FsUser user(fault == u"readonly");
            saver.start();
        }
        QTRY_COMPARE(finished.size(), 1);
        ::setrlimit(RLIMIT_FSIZE, &before);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QCOMPARE(finished.at(0).at(0).value<ListSaver::Outcome>(), ListSaver::Outcome::Failed);
        const QString message = finished.at(0).at(1).toString();
        QVERIFY2(message.contains(target) && message.contains(reason), qPrintable(message));
        QCOMPARE(fileBytes(path), earlier);
        QCOMPARE(entries(folder), QStringList{QStringLiteral("list.txt")});
    }

    // Cancel halfway through eleven letters: nothing under the name changes, nothing is left.
    void cancelLeavesTheEarlierFile()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("list.txt"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write(earlier) == earlier.size());
        old.close();
        ListSaver saver(path, ListBytes::forSaving(computedList(QStringLiteral("ABCDEFGHIJK"))), 39916800);
        QSignalSpy finished(&saver, &ListSaver::finished);
        saver.start();
        QTRY_VERIFY(saver.bytesWritten() > (4u << 20));
        QCOMPARE(fileBytes(path), earlier);
        saver.cancel();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).value<ListSaver::Outcome>(), ListSaver::Outcome::Cancelled);
        QVERIFY(saver.bytesWritten() < saver.totalBytes());
        QCOMPARE(fileBytes(path), earlier);
        QCOMPARE(entries(folder.path()), QStringList{QStringLiteral("list.txt")});
    }

    // The program ends at once (as Exit does, with _Exit) while a save is halfway: the
    // earlier file is as it was and no other file is left beside it.
    void endingTheProgramLeavesTheEarlierFile()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("list.txt"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write(earlier) == earlier.size());
        old.close();
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--save-and-end"), path});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 7);
        QCOMPARE(fileBytes(path), earlier);
        QCOMPARE(entries(folder.path()), QStringList{QStringLiteral("list.txt")});
    }
};

// The child of endingTheProgramLeavesTheEarlierFile: saves eleven letters and ends the
// process once 4 MiB are written, with exit code 7.
static int saveAndEnd(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ListSaver saver(QString::fromLocal8Bit(argv[2]), ListBytes::forSaving(computedList(QStringLiteral("ABCDEFGHIJK"))),
                    39916800);
    saver.start();
    while (saver.bytesWritten() < (4u << 20))
        QThread::yieldCurrentThread();
    std::_Exit(7);
}

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--save-and-end") == 0)
        return saveAndEnd(argc, argv);
    QCoreApplication app(argc, argv);
    tst_ListSaver test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_listsaver.moc"

#include "arrangementlist.h"
#include "listsaver.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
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
    explicit FsUser(bool drop) : m_drop(drop && ::geteuid() == 0)
    {
        if (m_drop)
            ::setfsuid(65534);
    }
    ~FsUser()
    {
        if (m_drop)
            ::setfsuid(0);
    }
    bool m_drop;
};

// Reads a FIFO on a thread of its own, from before the saver opens it until the saver
// closes it, or until `keep` bytes are read (it then closes its end), or until stop().
class FifoReader {
public:
    FifoReader(const QString &path, qsizetype keep) : m_keep(keep)
    {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
        m_thread = std::thread([this] { run(); });
    }
    ~FifoReader() { stop(); }
    bool opened() const { return m_fd >= 0; }
    // The bytes read; after stop().
    QByteArray stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_read;
    }

private:
    void run()
    {
        char buffer[65536];
        while (m_fd >= 0 && !m_stop) {
            pollfd ready{m_fd, POLLIN, 0};
            ::poll(&ready, 1, 20);
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got > 0)
                m_read.append(buffer, got);
            else if (got == 0 && m_read.isEmpty())
                std::this_thread::sleep_for(std::chrono::milliseconds(5)); // no writer yet
            if ((got == 0 && !m_read.isEmpty()) || (m_keep >= 0 && m_read.size() >= m_keep))
                break; // the writer has closed its end, or enough is read
        }
        if (m_fd >= 0)
            ::close(m_fd);
    }

    qsizetype m_keep;
    int m_fd;
    QByteArray m_read;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A 128 KiB tmpfs mounted over a folder while it lives, so that a save there fills it.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const QString &folder) : m_folder(QFile::encodeName(folder))
    {
        m_mounted = !folder.isEmpty() && ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, "size=128k") == 0;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

struct stat statusOf(const QString &path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        status.st_mode = 0;
    return status;
}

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
        QTest::addRow("a surrogate pair") << computedList(QString::fromUtf8("\xF0\x9F\x98\x80"
                                                                            "AB"));
        QTest::addRow("pairs, accents and repeats")
            << computedList(QString::fromUtf8("\xF0\x9F\x98\x80\xC3\x89\xF0\x9F\x98\x80"
                                              "A\xC3\x89"));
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
        const long heldByTheText = text.source().use_count();
        const auto bytes = ListBytes::forSaving(text);
        std::vector<char> buffer(64);
        bytes->fill(buffer.data(), buffer.size());
        QCOMPARE(text.source().use_count(), heldByTheText);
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
        QTest::addRow("file larger than the file-size limit") << "fsize"
                                                              << "File too large";
        QTest::addRow("read-only folder") << "readonly"
                                          << "Permission denied";
        QTest::addRow("folder gone") << "gone"
                                     << "No such file or directory";
        QTest::addRow("full file system (a 128 KiB tmpfs)") << "full"
                                                            << "No space left on device";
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
        const SmallFileSystem tmpfs(fault == u"full" ? folder : QString());
        if (fault == u"full" && !tmpfs.mounted())
            QSKIP("mounting a tmpfs needs root (CAP_SYS_ADMIN)");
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
            QVERIFY(
                QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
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

    // What the name holds decides how it is written: a regular file (or nothing yet) is
    // replaced whole by a rename, a character device or a FIFO is written into and stays,
    // a folder or a block device is refused. A link stays a link, and what it names is
    // treated the same.
    // (Device nodes need root: those rows are skipped without it.)
    void specialTargetsAreNeverReplaced_data()
    {
        QTest::addColumn<QString>("thing"); // what is made at the name, or where its link points
        QTest::addColumn<bool>("linked");   // the name is a link to the thing
        QTest::addColumn<ListSaver::Outcome>("outcome");
        QTest::addColumn<QString>("note"); // in the message
        const auto saved = ListSaver::Outcome::Saved;
        const auto failed = ListSaver::Outcome::Failed;
        QTest::addRow("full device node (c 1 7)") << "char 1 7" << false << failed << "No space left on device";
        QTest::addRow("null device node (c 1 3)") << "char 1 3" << false << saved << "Saved 40320 lines";
        QTest::addRow("FIFO read by another thread") << "fifo" << false << saved << "Saved 40320 lines";
        QTest::addRow("FIFO whose reader leaves") << "fifo read in part" << false << failed << "Broken pipe";
        QTest::addRow("folder") << "folder" << false << failed << "Is a directory";
        QTest::addRow("block device node (b 7 0)") << "block 7 0" << false << failed << "is not written over";
        QTest::addRow("link to a regular file") << "file" << true << saved << "Saved 40320 lines";
        QTest::addRow("dangling link") << "nothing" << true << saved << "Saved 40320 lines";
        QTest::addRow("link to a folder") << "folder" << true << failed << "Is a directory";
        QTest::addRow("link to the full device") << "char 1 7" << true << failed << "No space left on device";
        QTest::addRow("link to the null device") << "char 1 3" << true << saved << "Saved 40320 lines";
        QTest::addRow("link to a FIFO") << "fifo" << true << saved << "Saved 40320 lines";
        QTest::addRow("links in a loop") << "link back" << true << failed << "Too many levels of symbolic links";
    }

    void specialTargetsAreNeverReplaced()
    {
        QFETCH(QString, thing);
        QFETCH(bool, linked);
        QFETCH(ListSaver::Outcome, outcome);
        QFETCH(QString, note);
        QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("list.txt"));
        const QString at = linked ? folder.filePath(QStringLiteral("thing")) : name;
        const QByteArray atName = QFile::encodeName(at);
        const SharedText text = computedList(QStringLiteral("ABCDEFGH"));
        const QByteArray list = text.toString().toUtf8() + "\r\n";
        dev_t device = 0;
        ino_t before = 0;
        if (thing.startsWith(u"char") || thing.startsWith(u"block")) {
            const QStringList numbers = thing.split(u' ');
            device = ::makedev(numbers[1].toUInt(), numbers[2].toUInt());
            if (::mknod(atName.constData(), (thing.startsWith(u"char") ? S_IFCHR : S_IFBLK) | 0666, device) != 0)
                QSKIP("making a device node needs root (CAP_MKNOD)");
        } else if (thing.startsWith(u"fifo")) {
            QCOMPARE(::mkfifo(atName.constData(), 0666), 0);
        } else if (thing == u"folder") {
            QVERIFY(QDir().mkdir(at));
        } else if (thing == u"link back") {
            QCOMPARE(::symlink("list.txt", atName.constData()), 0);
        } else if (thing == u"file") {
            QFile old(at);
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write(earlier) == earlier.size());
            old.close();
            before = statusOf(at).st_ino;
        }
        if (linked)
            QCOMPARE(::symlink("thing", QFile::encodeName(name).constData()), 0);
        std::optional<FifoReader> reader;
        if (thing.startsWith(u"fifo")) {
            reader.emplace(at, thing == u"fifo" ? -1 : 1024);
            QVERIFY(reader->opened());
        }

        ListSaver saver(name, ListBytes::forSaving(text), 40320);
        QSignalSpy finished(&saver, &ListSaver::finished);
        saver.start();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        const QByteArray read = reader ? reader->stop() : QByteArray();
        const QString message = finished.at(0).at(1).toString();
        QVERIFY2(message.contains(note), qPrintable(message));
        if (outcome == ListSaver::Outcome::Failed)
            QVERIFY2(message.contains(name), qPrintable(message));
        QCOMPARE(finished.at(0).at(0).value<ListSaver::Outcome>(), outcome);

        if (linked) {
            QVERIFY(S_ISLNK(statusOf(name).st_mode));
            QCOMPARE(QFile::symLinkTarget(name), at);
        }
        const struct stat after = statusOf(at);
        if (thing.startsWith(u"char")) {
            QVERIFY(S_ISCHR(after.st_mode));
            QCOMPARE(after.st_rdev, device);
        } else if (thing.startsWith(u"block")) {
            QVERIFY(S_ISBLK(after.st_mode));
            QCOMPARE(after.st_rdev, device);
        } else if (thing == u"fifo") {
            QVERIFY(S_ISFIFO(after.st_mode));
            QCOMPARE(read, list);
        } else if (thing == u"fifo read in part") {
            QVERIFY(S_ISFIFO(after.st_mode));
            QVERIFY(read.size() >= 1024 && list.startsWith(read));
        } else if (thing == u"link back") {
            QCOMPARE(QFile::symLinkTarget(at), name);
        } else if (thing == u"folder") {
            QVERIFY(S_ISDIR(after.st_mode));
            QVERIFY(entries(at).isEmpty());
        } else {
            QVERIFY(S_ISREG(after.st_mode));
            QCOMPARE(fileBytes(at), list);
            if (thing == u"file")
                QVERIFY2(after.st_ino != before, "the file was written in place, not replaced by a rename");
        }
        QStringList names{QStringLiteral("list.txt")};
        if (linked)
            names << QStringLiteral("thing");
        QCOMPARE(entries(folder.path()), names);
    }

    // Cancel ends a save into a FIFO that takes no more bytes (its reader does not read);
    // the FIFO stays.
    void cancelEndsAWriteIntoAFullFifo()
    {
        QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("list.txt"));
        QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0666), 0);
        const int idle = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(idle >= 0);
        ListSaver saver(name, ListBytes::forSaving(computedList(QStringLiteral("ABCDEFGH"))), 40320);
        QSignalSpy finished(&saver, &ListSaver::finished);
        saver.start();
        QTRY_VERIFY(saver.bytesWritten() > 0 || !finished.isEmpty());
        QVERIFY(finished.isEmpty());
        saver.cancel();
        QTRY_COMPARE(finished.size(), 1);
        ::close(idle);
        QCOMPARE(finished.at(0).at(0).value<ListSaver::Outcome>(), ListSaver::Outcome::Cancelled);
        QVERIFY(saver.bytesWritten() < saver.totalBytes());
        QVERIFY(S_ISFIFO(statusOf(name).st_mode));
        QCOMPARE(entries(folder.path()), QStringList{QStringLiteral("list.txt")});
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

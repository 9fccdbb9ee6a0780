// Saves a whole list as Save list as... does (ListSaver: its own thread, a temporary file
// beside the target, fsync, rename) and reports the bytes, the time, the rate and the
// peak memory above the idle program; bench/listview/save_side_by_side.sh runs it beside dd.
//
//   bench_save <letters> <path> [method [block_mib [blocks]]]   prints: bytes seconds idle_kib peak_kib
//   bench_save <letters> -        the same for making the bytes alone, written nowhere
// method: default (the save's own settings), or writeback, pagecache or direct
// (FileWriter::Method), each with +reserve (the whole file reserved ahead) or without;
// block_mib and blocks: the writer's blocks, the save's own by default.
#include "listsaver.h"

#include "arrangementlist.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The process's peak resident memory so far, in KiB (VmHWM).
long peakKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3 || argc > 6) {
        std::fprintf(stderr, "usage: bench_save <letters> <path> [writeback|pagecache|direct [block_mib [blocks]]]\n");
        return 2;
    }
    const auto list =
        std::make_shared<const ArrangementList>(QString::fromLocal8Bit(argv[1]).toUpper().toStdU16String());
    const ListView::SharedText text(list, list->unitsOfLines(list->lineCount()));
    const long idle = peakKib();
    if (qstrcmp(argv[2], "-") == 0) {
        QElapsedTimer clock;
        clock.start();
        const auto bytes = ListView::ListBytes::forSaving(text);
        std::vector<char> buffer(std::size_t(1) << 20);
        unsigned long long total = 0;
        while (const std::size_t made = bytes->fill(buffer.data(), buffer.size()))
            total += made;
        std::printf("%llu %.3f %ld %ld\n", total, double(clock.nsecsElapsed()) / 1e9, idle, peakKib());
        return 0;
    }
    auto *saver = new ListView::ListSaver(QString::fromLocal8Bit(argv[2]), ListView::ListBytes::forSaving(text),
                                          list->lineCount(), &app);
    FileWriter::Settings settings = saver->writeSettings();
    if (argc > 3 && qstrcmp(argv[3], "default") != 0) {
        const QByteArray method(argv[3]);
        settings.method = method.startsWith("pagecache") ? FileWriter::Method::PageCache
                          : method.startsWith("direct")  ? FileWriter::Method::Direct
                                                         : FileWriter::Method::Writeback;
        settings.reserveBytes = method.endsWith("+reserve") ? saver->totalBytes() : 0;
    }
    if (argc > 4)
        settings.blockBytes = std::size_t(std::atoi(argv[4])) << 20;
    if (argc > 5)
        settings.blockCount = std::size_t(std::atoi(argv[5]));
    saver->setWriteSettings(settings);
    QElapsedTimer clock;
    int status = 1;
    QObject::connect(
        saver, &ListView::ListSaver::finished, &app, [&](ListView::ListSaver::Outcome outcome, const QString &message) {
            const double seconds = double(clock.nsecsElapsed()) / 1e9;
            if (outcome == ListView::ListSaver::Outcome::Saved) {
                std::printf("%llu %.3f %ld %ld\n", (unsigned long long)saver->bytesWritten(), seconds, idle, peakKib());
                status = 0;
            } else {
                std::fprintf(stderr, "%s\n", qPrintable(message));
            }
            app.quit();
        });
    clock.start();
    saver->start();
    app.exec();
    return status;
}

// The stored-buffer peer of Send to Clipboard: a Qt program that reads a file into
// memory once and offers it as plain text (UTF-8) on the primary selection, through the
// same Qt clipboard code as Lettrune, until it is ended. bench/window/clipboard_side_by_side.py
// starts it with the text Lettrune put on the clipboard.
//
//   clipboard_peer FILE      (prints "ready" once the selection is offered)
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc != 2)
        return 2;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    auto *data = new QMimeData;
    const QByteArray bytes = file.readAll();
    data->setData(QStringLiteral("text/plain"), bytes);
    data->setData(QStringLiteral("text/plain;charset=utf-8"), bytes);
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Selection);
    std::printf("ready\n");
    std::fflush(stdout);
    return application.exec();
}

#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QWidget;

namespace ListView {

class ListBytes;
class SaveProgressDialog;

// Saving a list to a file the user picks, as the result view's Save list as… and the Words
// panel's Save phrases… do it: one save at a time; the path asked for (a file dialog,
// askWithFileDialog, unless the owner asks otherwise); the bytes written off the interface
// thread by a ListSaver, never half-written; its progress, outcome and errors in a
// SaveProgressDialog over the owner's window, which stays open after the save has ended
// until the next save closes it.
//
//   m_saving.save(window(), AskPath, QDir::home().filePath("phrases.txt"),
//                 [&] { return phraseBytes(list()); }, lines);
//
// The bytes are made only once a path is chosen. Cost: the saver's blocks, whatever the
// size of the list (ListSaver).
class SaveFlow : public QObject {
    Q_OBJECT

public:
    using AskPath = std::function<QString(const QString &suggested)>;

    explicit SaveFlow(QObject *parent = nullptr) : QObject(parent) {}

    // A file dialog titled `title` over `parent` for text files, starting at `suggested`:
    // the path chosen, or empty. Qt's own dialog, or the desktop's portal where the
    // platform offers one.
    static QString askWithFileDialog(QWidget *parent, const QString &title, const QString &suggested);

    // The save under way or just ended, if its window is open.
    SaveProgressDialog *progress() const;
    bool isSaving() const;

    // Unless a save is under way: closes the window of the last one, asks `ask` for the
    // path, and saves `lines` lines of the bytes `bytes` makes to it. Nothing happens when
    // no path is given.
    void save(QWidget *window, const AskPath &ask, const QString &suggested,
              const std::function<std::unique_ptr<ListBytes>()> &bytes, quint64 lines);

private:
    QPointer<SaveProgressDialog> m_progress;
};

} // namespace ListView

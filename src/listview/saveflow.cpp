/*
 * Starts one list save at a time: it asks for a path, makes the bytes only once a non-empty path
 * comes back, and hands a ListSaver to a new progress dialog, which the QPointer forgets once that
 * dialog is deleted.
 */
#include "saveflow.h"

#include "listbytes.h"
#include "listsaver.h"
#include "saveprogressdialog.h"

#include <QFileDialog>

namespace ListView {

QString SaveFlow::askWithFileDialog(QWidget *parent, const QString &title, const QString &suggested)
{
    return QFileDialog::getSaveFileName(parent, title, suggested, tr("Text files (*.txt);;All files (*)"));
}

SaveProgressDialog *SaveFlow::progress() const { return m_progress; }

bool SaveFlow::isSaving() const { return m_progress && !m_progress->hasEnded(); }

void SaveFlow::save(QWidget *window, const AskPath &ask, const QString &suggested,
                    const std::function<std::unique_ptr<ListBytes>()> &bytes, quint64 lines)
{
    if (isSaving())
        return;
    // An ended save's window stays open until here, where it is closed and deleted before the next
    // path is asked for.
    if (m_progress) {
        m_progress->close();
        m_progress->deleteLater();
        m_progress = nullptr;
    }
    const QString path = ask(suggested);
    if (path.isEmpty())
        return;
    auto *saver = new ListSaver(path, bytes(), lines);
    m_progress = new SaveProgressDialog(saver, window);
    m_progress->show();
    // The saver starts only after the dialog has connected to its finished signal, so no outcome
    // goes unseen.
    saver->start();
}

} // namespace ListView

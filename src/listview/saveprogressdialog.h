#pragma once

#include "listsaver.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ListView {

// The window beside a save under way (ListSaver): the share done as a bar, the bytes
// written of the whole, the rate and the time left, ten times a second from the saver's
// counters, and Cancel. It does not block the main window, so scrolling, Stop and Exit
// still answer. When the save is done it says so ("Saved 3628800 lines") and Cancel
// becomes Close; an error is shown in a message naming the path and the system's reason,
// and the window closes. It owns the saver.
class SaveProgressDialog : public QDialog {
    Q_OBJECT

public:
    SaveProgressDialog(ListSaver *saver, QWidget *parent);

    ListSaver *saver() const { return m_saver; }
    QString statusText() const;
    QPushButton *button() const { return m_button; }
    bool hasEnded() const { return m_ended; }

    // "1.2 GB of 6.7 GB, 512.0 MB/s, 11 s left": what a save has written, at what rate
    // and how long the rest takes at that rate, after `elapsedMs` milliseconds.
    static QString detailText(quint64 written, quint64 total, qint64 elapsedMs);

signals:
    // Once, when the save has ended, after the window shows how.
    void saveEnded(ListView::ListSaver::Outcome outcome, const QString &message);

protected:
    void reject() override;

private:
    void showProgress();
    void end(ListSaver::Outcome outcome, const QString &message);

    ListSaver *m_saver;
    QLabel *m_status;
    QProgressBar *m_bar;
    QLabel *m_detail;
    QPushButton *m_button;
    QTimer m_ticks;
    QElapsedTimer m_clock;
    bool m_ended = false;
};

} // namespace ListView

/*
 * Shows a running ListSaver's progress in a window that does not block. A 100 ms timer reads the
 * saver's byte counters into a bar scaled to 0–1000 and a line of size, rate and time left, and
 * the saver's finished signal ends it. Cancel asks the saver to stop and waits for its Cancelled
 * outcome. A success keeps the window open with Close, while a failure or a cancellation closes
 * and deletes it; a failure first opens a warning that does not block.
 */
#include "saveprogressdialog.h"

#include <QAccessible>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace ListView {

namespace {

// SI units, one decimal, C locale: 1234567 bytes reads 1.2 MB.
QString dataSize(double bytes) { return QLocale::c().formattedDataSize(qint64(bytes), 1, QLocale::DataSizeSIFormat); }

// Seconds under a minute, minutes and seconds under an hour, hours and minutes beyond: 3725 reads
// 1 h 2 min.
QString duration(qint64 seconds)
{
    if (seconds < 60)
        return SaveProgressDialog::tr("%1 s").arg(seconds);
    if (seconds < 3600)
        return SaveProgressDialog::tr("%1 min %2 s").arg(seconds / 60).arg(seconds % 60);
    return SaveProgressDialog::tr("%1 h %2 min").arg(seconds / 3600).arg(seconds / 60 % 60);
}

// A message that does not hold the caller: the window and a running search go on.
void showError(QWidget *parent, const QString &message)
{
    auto *box =
        new QMessageBox(QMessageBox::Warning, SaveProgressDialog::tr("Save list"), message, QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("saveError"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, and the box deletes itself once dismissed.
    box->open();
}

} // namespace

SaveProgressDialog::SaveProgressDialog(ListSaver *saver, QWidget *parent)
    : QDialog(parent), m_saver(saver), m_status(new QLabel(this)), m_bar(new QProgressBar(this)),
      m_detail(new QLabel(this)), m_button(new QPushButton(tr("Cancel"), this))
{
    // As the saver's parent, the dialog deletes the saver when it is deleted itself.
    saver->setParent(this);
    setObjectName(QStringLiteral("saveProgress"));
    setWindowTitle(tr("Save list"));
    setModal(false);
    m_status->setText(tr("Saving %1 lines to %2").arg(saver->lines()).arg(QDir::toNativeSeparators(saver->path())));
    m_status->setObjectName(QStringLiteral("saveStatus"));
    m_status->setWordWrap(true);
    m_bar->setRange(0, 1000);
    m_bar->setAccessibleName(tr("Share saved"));
    m_detail->setObjectName(QStringLiteral("saveDetail"));
    m_detail->setAccessibleName(tr("Bytes written, rate and time left"));
    m_button->setObjectName(QStringLiteral("saveButton"));
    // Not auto-default, so Enter does not press Cancel.
    m_button->setAutoDefault(false);
    auto *column = new QVBoxLayout(this);
    column->addWidget(m_status);
    column->addWidget(m_bar);
    column->addWidget(m_detail);
    column->addWidget(m_button, 0, Qt::AlignRight);
    setMinimumWidth(360);

    connect(saver, &ListSaver::finished, this, &SaveProgressDialog::end);
    connect(m_button, &QPushButton::clicked, this, &SaveProgressDialog::reject);
    connect(&m_ticks, &QTimer::timeout, this, &SaveProgressDialog::showProgress);
    m_ticks.start(100);
    m_clock.start();
    // Filled in at once rather than after the first tick.
    showProgress();
}

QString SaveProgressDialog::statusText() const { return m_status->text(); }

QString SaveProgressDialog::detailText(quint64 written, quint64 total, qint64 elapsedMs)
{
    QString text = tr("%1 of %2").arg(dataSize(double(written)), dataSize(double(total)));
    // No rate before any time has passed or any byte is written, which also keeps the division
    // below from being by zero.
    if (elapsedMs <= 0 || written == 0)
        return text;
    // Bytes per second since the start: 100 MB written in 2000 ms gives 50 MB/s, and with a 500 MB
    // total the remaining 400 MB take 8 s, rounded to whole seconds.
    const double rate = double(written) * 1000.0 / double(elapsedMs);
    const double left = double(total > written ? total - written : 0) / rate;
    return tr("%1, %2/s, %3 left").arg(text, dataSize(rate), duration(qint64(left + 0.5)));
}

void SaveProgressDialog::showProgress()
{
    const quint64 written = m_saver->bytesWritten();
    // A total of 0 counts as 1 so the division stays defined, and written is capped at total so
    // the bar never passes 1000.
    const quint64 total = std::max<quint64>(m_saver->totalBytes(), 1);
    m_bar->setValue(int(std::min<quint64>(written, total) * 1000.0 / double(total)));
    m_detail->setText(detailText(written, m_saver->totalBytes(), m_clock.elapsed()));
}

// Cancel while the save runs (the saver then reports Cancelled and the window closes);
// Close once it has ended.
void SaveProgressDialog::reject()
{
    if (m_ended) {
        // After the end, Close shuts and deletes the window; before it, the button is disabled
        // until the saver reports.
        QDialog::reject();
        deleteLater();
        return;
    }
    m_button->setEnabled(false);
    m_saver->cancel();
}

void SaveProgressDialog::end(ListSaver::Outcome outcome, const QString &message)
{
    m_ended = true;
    // No more polling of the saver's counters once it has ended.
    m_ticks.stop();
    emit saveEnded(outcome, message);
    switch (outcome) {
    case ListSaver::Outcome::Saved: {
        showProgress();
        // The bar is filled whatever the last counters said.
        m_bar->setValue(m_bar->maximum());
        m_status->setText(message);
        m_button->setText(tr("Close"));
        m_button->setEnabled(true);
        m_button->setFocus();
        // Announces the saved message to assistive tools.
        QAccessibleEvent alert(m_status, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
        return;
    }
    case ListSaver::Outcome::Failed:
        showError(parentWidget(), message);
        break;
    case ListSaver::Outcome::Cancelled:
        break;
    }
    // The error box's parent is the owner's window, not this dialog, so the box outlives the
    // deletion here.
    QDialog::reject();
    deleteLater();
}

} // namespace ListView

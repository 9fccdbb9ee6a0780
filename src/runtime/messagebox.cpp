#include "messagebox.h"

#include <QApplication>
#include <QMessageBox>

namespace Runtime {

namespace {
MessageBoxAnswerer &answerer()
{
    static MessageBoxAnswerer current;
    return current;
}
} // namespace

void setMessageBoxAnswerer(MessageBoxAnswerer newAnswerer) { answerer() = std::move(newAnswerer); }

int MsgBox(const QString &prompt, int buttons, const QString &title)
{
    Q_UNUSED(buttons); // the program asks Yes/No questions only
    if (answerer())
        return answerer()(prompt, title);
    QString shown = prompt;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(QMessageBox::NoIcon, title, shown, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? vbYes : vbNo;
}

} // namespace Runtime

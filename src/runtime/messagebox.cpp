#include "messagebox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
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

namespace {
// A Yes/No question has no cancel answer: Esc and the window's close button do nothing,
// so only Yes or No (a click, Enter on the default Yes, or an access key) closes it.
class YesNoBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};
} // namespace

int MsgBox(const QString &prompt, const QString &title)
{
    if (answerer())
        return answerer()(prompt, title);
    QString shown = prompt;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    YesNoBox box(QMessageBox::NoIcon, title, shown, QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    // No close button in the title bar, where the window manager honours the hint.
    box.setWindowFlags((box.windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
                       & ~Qt::WindowCloseButtonHint);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Yes) ? vbYes : vbNo;
}

} // namespace Runtime

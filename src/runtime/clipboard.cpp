#include "clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Runtime {

void SetClipboardText(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text, QClipboard::Clipboard);
}

} // namespace Runtime

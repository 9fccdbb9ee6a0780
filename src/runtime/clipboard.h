#pragma once

#include <QString>

namespace Runtime {

// Puts plain text on the system clipboard. Failure to reach the clipboard is silent.
void SetClipboardText(const QString &text);

} // namespace Runtime

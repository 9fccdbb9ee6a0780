#pragma once

#include <QString>
#include <functional>

// The modal Yes/No question. A carriage return in the prompt starts a new line.
namespace Runtime {

inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

// Shows the question with Yes and No buttons, no icon, Yes the default, and waits for
// the answer: vbYes or vbNo.
int MsgBox(const QString &prompt, const QString &title);

// Test seam: while set, MsgBox shows nothing and returns what the answerer returns for
// the prompt and title. An empty function restores the real dialog.
using MessageBoxAnswerer = std::function<int(const QString &prompt, const QString &title)>;
void setMessageBoxAnswerer(MessageBoxAnswerer answerer);

} // namespace Runtime

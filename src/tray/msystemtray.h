#pragma once

#include "notifyicondata.h"

#include <QString>

namespace Runtime {
class PictureBox;
}

// mSystemTray: the program's one notification-area icon, named by (the picture box's
// window handle, id 1). Each operation builds its own NOTIFYICONDATA record from
// nothing, converts it to the shell's 88-byte 8-bit form and calls Shell_NotifyIconA,
// which only reads it. The shell's result is never examined: an add that fails leaves
// the program running without an icon.
//
// The icon's mouse presses reach the picture box's MouseMove handler (WM_MOUSEMOVE),
// with the mouse message's number (WM_LBUTTONDOWN, WM_RBUTTONDOWN, ...) times the
// screen's twips per pixel as X.

// The tip field for a text: the text, one NUL, then blanks to 64 characters. A text of
// 64 characters or more is cut to 63 so that its NUL still fits.
QString tipField(const QString &text);

// The records the four operations hand to the shell.
Runtime::NOTIFYICONDATA addRecord(const Runtime::PictureBox &box, const QString &tip);
Runtime::NOTIFYICONDATA changeIconRecord(const Runtime::PictureBox &box);
Runtime::NOTIFYICONDATA changeTipRecord(const Runtime::PictureBox &box, const QString &tip);
Runtime::NOTIFYICONDATA removeRecord(const Runtime::PictureBox &box);

// The four operations. The program adds the icon at load and removes it on the way out;
// ChangeTrayIcon and ChangeTrayTip complete the module's interface with its two modify
// messages, which nothing in the program sends.
void AddTrayIcon(const Runtime::PictureBox &box, const QString &tip);
void ChangeTrayIcon(const Runtime::PictureBox &box);
void ChangeTrayTip(const Runtime::PictureBox &box, const QString &tip);
void RemoveTrayIcon(const Runtime::PictureBox &box);

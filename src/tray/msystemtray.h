#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace Runtime {
class PictureBox;
}

// mSystemTray: the program's one notification-area icon, named by (the picture box's
// window handle, id 1). Each operation builds its own NOTIFYICONDATA record from
// nothing, converts it to the shell's 88-byte 8-bit form, calls Shell_NotifyIconA and
// converts it back. The shell's result is kept but never examined: an add that fails
// leaves the program running without an icon.
//
// The icon's mouse presses reach the picture box's MouseMove handler (message 512),
// with the mouse message's number (513 left press, 516 right press) times the screen's
// twips per pixel as X.

// The record in the program's own form; the tip is always 64 characters.
struct NOTIFYICONDATA {
    std::uint32_t cbSize = 0;
    std::uint32_t hWnd = 0;
    std::uint32_t uID = 0;
    std::uint32_t uFlags = 0;
    std::uint32_t uCallbackMessage = 0;
    std::uint32_t hIcon = 0;
    QString szTip = QString(64, QChar(0));
};

using AnsiNotifyIconData = std::array<std::uint8_t, 88>;

// The tip field for a text: the text, one NUL, then blanks to 64 characters. A text of
// 64 characters or more is cut to 63 so that its NUL still fits.
QString tipField(const QString &text);

// To the shell's 8-bit form (numbers little-endian, the tip in the 8-bit code page,
// Latin-1 here; a character it lacks becomes '?') and back.
AnsiNotifyIconData toAnsi(const NOTIFYICONDATA &record);
NOTIFYICONDATA fromAnsi(const AnsiNotifyIconData &bytes);

// The records the four operations hand to the shell.
NOTIFYICONDATA addRecord(const Runtime::PictureBox &box, const QString &tip);
NOTIFYICONDATA changeIconRecord(const Runtime::PictureBox &box);
NOTIFYICONDATA changeTipRecord(const Runtime::PictureBox &box, const QString &tip);
NOTIFYICONDATA removeRecord(const Runtime::PictureBox &box);

void AddTrayIcon(const Runtime::PictureBox &box, const QString &tip);
void ChangeTrayIcon(const Runtime::PictureBox &box);
void ChangeTrayTip(const Runtime::PictureBox &box, const QString &tip);
void RemoveTrayIcon(const Runtime::PictureBox &box);

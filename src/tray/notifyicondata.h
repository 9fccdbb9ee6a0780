#pragma once

#include <QString>
#include <array>
#include <cstdint>

// The Windows shell's numbers that the tray icon speaks, and its NOTIFYICONDATA record
// with the codec between the program's form and the shell's 88-byte 8-bit form. The
// tray module (mSystemTray) writes records with it, the notification-area function
// (Shell_NotifyIconA) reads them, and the picture box's handler uses the mouse numbers.
// Nothing else in the program spells these numbers; the popup menu's flags are menu.h's.
namespace Runtime {

// Shell_NotifyIconA's messages.
inline constexpr std::uint32_t NIM_ADD = 0;
inline constexpr std::uint32_t NIM_MODIFY = 1;
inline constexpr std::uint32_t NIM_DELETE = 2;

// The record's uFlags: which fields a message carries.
inline constexpr std::uint32_t NIF_MESSAGE = 1; // uCallbackMessage
inline constexpr std::uint32_t NIF_ICON = 2;    // hIcon
inline constexpr std::uint32_t NIF_TIP = 4;     // szTip

// Mouse messages. The icon's callback message is WM_MOUSEMOVE; the others arrive as its
// argument, naming what happened over the icon.
inline constexpr std::uint32_t WM_MOUSEMOVE = 512;
inline constexpr std::uint32_t WM_LBUTTONDOWN = 513;
inline constexpr std::uint32_t WM_LBUTTONUP = 514;
inline constexpr std::uint32_t WM_LBUTTONDBLCLK = 515;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 516;
inline constexpr std::uint32_t WM_RBUTTONUP = 517;
inline constexpr std::uint32_t WM_MBUTTONDOWN = 519;

// The record in the program's own form; the tip is always 64 characters.
struct NOTIFYICONDATA {
    static constexpr std::uint32_t size = 88; // cbSize: the first, 8-bit layout
    static constexpr int tipLength = 64;

    std::uint32_t cbSize = 0;
    std::uint32_t hWnd = 0;
    std::uint32_t uID = 0;
    std::uint32_t uFlags = 0;
    std::uint32_t uCallbackMessage = 0;
    std::uint32_t hIcon = 0;
    QString szTip = QString(tipLength, QChar(0));
};

// The shell's form: cbSize, hWnd, uID, uFlags, uCallbackMessage and hIcon as
// little-endian 32-bit numbers at offsets 0 to 20, then the 64-byte tip at 24.
using AnsiNotifyIconData = std::array<std::uint8_t, NOTIFYICONDATA::size>;

// To the shell's form (the tip in the 8-bit code page, Latin-1 here; a character it
// lacks becomes '?') and back. Any 88 bytes survive fromAnsi then toAnsi unchanged.
AnsiNotifyIconData toAnsi(const NOTIFYICONDATA &record);
NOTIFYICONDATA fromAnsi(const AnsiNotifyIconData &bytes);
// Reads a record from the shell's side of the call, where it is an address; the caller
// vouches for 88 bytes there.
NOTIFYICONDATA fromAnsi(const std::uint8_t *bytes);
// The record's cbSize, the first field, which tells whether a record is there at all.
std::uint32_t recordSize(const std::uint8_t *bytes);

// The tip's text: the tip field up to its first NUL.
QString tipText(const NOTIFYICONDATA &record);

} // namespace Runtime

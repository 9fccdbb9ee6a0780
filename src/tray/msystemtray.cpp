/*
 * Builds the shell notify records for the tray icon of a picture box, one for each operation (add,
 * change icon, change tip, remove), and passes each to Shell_NotifyIconA in 8-bit form. Every
 * record names the box's window and icon id 1, which together pick out the same icon across calls,
 * and the added icon's mouse events reach that window as WM_MOUSEMOVE.
 */
#include "msystemtray.h"

#include "picturebox.h"
#include "shellnotify.h"

using namespace Runtime;

namespace {

constexpr std::uint32_t iconId = 1;
constexpr int tipLength = NOTIFYICONDATA::tipLength;

NOTIFYICONDATA baseRecord(const PictureBox &box, std::uint32_t flags, std::uint32_t callback)
{
    NOTIFYICONDATA record;
    record.cbSize = NOTIFYICONDATA::size;
    record.hWnd = box.hWnd();
    record.uID = iconId;
    record.uFlags = flags;
    record.uCallbackMessage = callback;
    return record;
}

// Hands the record to the shell in its 8-bit form; the result is not looked at.
void callShell(std::uint32_t message, const NOTIFYICONDATA &record)
{
    const AnsiNotifyIconData bytes = toAnsi(record);
    Shell_NotifyIconA(message, bytes.data());
}

} // namespace

QString tipField(const QString &text)
{
    // The tip field is always exactly tipLength units: the text cut to tipLength - 1, then a NUL,
    // then spaces. "Hi" becomes "Hi", a NUL and tipLength - 3 spaces.
    QString field = text.left(tipLength - 1);
    field.append(QChar(0));
    field.append(QString(tipLength - field.size(), QLatin1Char(' ')));
    return field;
}

NOTIFYICONDATA addRecord(const PictureBox &box, const QString &tip)
{
    NOTIFYICONDATA record = baseRecord(box, NIF_MESSAGE | NIF_ICON | NIF_TIP, WM_MOUSEMOVE);
    record.hIcon = box.pictureHandle();
    record.szTip = tipField(tip);
    return record;
}

NOTIFYICONDATA changeIconRecord(const PictureBox &box)
{
    NOTIFYICONDATA record = baseRecord(box, NIF_ICON, WM_MOUSEMOVE);
    record.hIcon = box.pictureHandle();
    return record;
}

NOTIFYICONDATA changeTipRecord(const PictureBox &box, const QString &tip)
{
    NOTIFYICONDATA record = baseRecord(box, NIF_TIP, WM_MOUSEMOVE);
    record.szTip = tipField(tip);
    return record;
}

// Removing needs only the window and the id, so the record carries no flags and no callback
// message.
NOTIFYICONDATA removeRecord(const PictureBox &box) { return baseRecord(box, 0, 0); }

void AddTrayIcon(const PictureBox &box, const QString &tip) { callShell(NIM_ADD, addRecord(box, tip)); }
void ChangeTrayIcon(const PictureBox &box) { callShell(NIM_MODIFY, changeIconRecord(box)); }
void ChangeTrayTip(const PictureBox &box, const QString &tip) { callShell(NIM_MODIFY, changeTipRecord(box, tip)); }
void RemoveTrayIcon(const PictureBox &box) { callShell(NIM_DELETE, removeRecord(box)); }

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

void callShell(std::uint32_t message, const NOTIFYICONDATA &record)
{
    AnsiNotifyIconData bytes = toAnsi(record);
    const std::int32_t result = Shell_NotifyIconA(message, bytes.data());
    NOTIFYICONDATA returned = fromAnsi(bytes);
    (void)result;
    (void)returned;
}

} // namespace

QString tipField(const QString &text)
{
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

NOTIFYICONDATA removeRecord(const PictureBox &box) { return baseRecord(box, 0, 0); }

void AddTrayIcon(const PictureBox &box, const QString &tip) { callShell(NIM_ADD, addRecord(box, tip)); }
void ChangeTrayIcon(const PictureBox &box) { callShell(NIM_MODIFY, changeIconRecord(box)); }
void ChangeTrayTip(const PictureBox &box, const QString &tip) { callShell(NIM_MODIFY, changeTipRecord(box, tip)); }
void RemoveTrayIcon(const PictureBox &box) { callShell(NIM_DELETE, removeRecord(box)); }

#include "msystemtray.h"

#include "picturebox.h"
#include "shellnotify.h"

using namespace Runtime;

namespace {

constexpr std::uint32_t recordSize = 88;
constexpr std::uint32_t iconId = 1;
constexpr std::uint32_t callbackMessage = 512;   // WM_MOUSEMOVE
constexpr int tipLength = 64;
constexpr int tipOffset = 24;

NOTIFYICONDATA baseRecord(const PictureBox &box, std::uint32_t flags, std::uint32_t callback)
{
    NOTIFYICONDATA record;
    record.cbSize = recordSize;
    record.hWnd = box.hWnd();
    record.uID = iconId;
    record.uFlags = flags;
    record.uCallbackMessage = callback;
    return record;
}

void writeNumber(AnsiNotifyIconData &bytes, int offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[std::size_t(offset + i)] = std::uint8_t(value >> (8 * i));
}

std::uint32_t readNumber(const AnsiNotifyIconData &bytes, int offset)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t(bytes[std::size_t(offset + i)]) << (8 * i);
    return value;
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

AnsiNotifyIconData toAnsi(const NOTIFYICONDATA &record)
{
    AnsiNotifyIconData bytes{};
    writeNumber(bytes, 0, record.cbSize);
    writeNumber(bytes, 4, record.hWnd);
    writeNumber(bytes, 8, record.uID);
    writeNumber(bytes, 12, record.uFlags);
    writeNumber(bytes, 16, record.uCallbackMessage);
    writeNumber(bytes, 20, record.hIcon);
    for (int i = 0; i < tipLength && i < record.szTip.size(); ++i) {
        const char16_t unit = record.szTip.at(i).unicode();
        bytes[std::size_t(tipOffset + i)] = unit < 256 ? std::uint8_t(unit) : std::uint8_t('?');
    }
    return bytes;
}

NOTIFYICONDATA fromAnsi(const AnsiNotifyIconData &bytes)
{
    NOTIFYICONDATA record;
    record.cbSize = readNumber(bytes, 0);
    record.hWnd = readNumber(bytes, 4);
    record.uID = readNumber(bytes, 8);
    record.uFlags = readNumber(bytes, 12);
    record.uCallbackMessage = readNumber(bytes, 16);
    record.hIcon = readNumber(bytes, 20);
    for (int i = 0; i < tipLength; ++i)
        record.szTip[i] = QChar(char16_t(bytes[std::size_t(tipOffset + i)]));
    return record;
}

NOTIFYICONDATA addRecord(const PictureBox &box, const QString &tip)
{
    NOTIFYICONDATA record = baseRecord(box, NIF_MESSAGE | NIF_ICON | NIF_TIP, callbackMessage);
    record.hIcon = box.pictureHandle();
    record.szTip = tipField(tip);
    return record;
}

NOTIFYICONDATA changeIconRecord(const PictureBox &box)
{
    NOTIFYICONDATA record = baseRecord(box, NIF_ICON, callbackMessage);
    record.hIcon = box.pictureHandle();
    return record;
}

NOTIFYICONDATA changeTipRecord(const PictureBox &box, const QString &tip)
{
    NOTIFYICONDATA record = baseRecord(box, NIF_TIP, callbackMessage);
    record.szTip = tipField(tip);
    return record;
}

NOTIFYICONDATA removeRecord(const PictureBox &box) { return baseRecord(box, 0, 0); }

void AddTrayIcon(const PictureBox &box, const QString &tip) { callShell(NIM_ADD, addRecord(box, tip)); }
void ChangeTrayIcon(const PictureBox &box) { callShell(NIM_MODIFY, changeIconRecord(box)); }
void ChangeTrayTip(const PictureBox &box, const QString &tip) { callShell(NIM_MODIFY, changeTipRecord(box, tip)); }
void RemoveTrayIcon(const PictureBox &box) { callShell(NIM_DELETE, removeRecord(box)); }

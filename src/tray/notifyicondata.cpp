/*
 * Converts the tray record between its program form and the shell's 88-byte form: six 32-bit
 * fields at offsets 0 to 20, then 64 tip bytes from offset 24. toAnsi narrows each tip character
 * to one byte, fromAnsi widens each byte back, and tipText cuts the tip at its first NUL.
 */
#include "notifyicondata.h"

namespace Runtime {

namespace {

// Six 4-byte numbers come first, so 6 x 4 = 24; with the 64-byte tip that makes 88.
constexpr int tipOffset = 24;

// Low byte first: 0x1234 at offset 8 becomes bytes 34 12 00 00 at 8 to 11.
void writeNumber(AnsiNotifyIconData &bytes, int offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[std::size_t(offset + i)] = std::uint8_t(value >> (8 * i));
}

std::uint32_t readNumber(const std::uint8_t *bytes, int offset)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t(bytes[offset + i]) << (8 * i);
    return value;
}

} // namespace

AnsiNotifyIconData toAnsi(const NOTIFYICONDATA &record)
{
    AnsiNotifyIconData bytes{};
    writeNumber(bytes, 0, record.cbSize);
    writeNumber(bytes, 4, record.hWnd);
    writeNumber(bytes, 8, record.uID);
    writeNumber(bytes, 12, record.uFlags);
    writeNumber(bytes, 16, record.uCallbackMessage);
    writeNumber(bytes, 20, record.hIcon);
    // A tip shorter than 64 leaves its remaining bytes at zero from the value-initialized array.
    for (int i = 0; i < NOTIFYICONDATA::tipLength && i < record.szTip.size(); ++i) {
        const char16_t unit = record.szTip.at(i).unicode();
        bytes[std::size_t(tipOffset + i)] = unit < 256 ? std::uint8_t(unit) : std::uint8_t('?');
    }
    return bytes;
}

NOTIFYICONDATA fromAnsi(const std::uint8_t *bytes)
{
    NOTIFYICONDATA record;
    record.cbSize = readNumber(bytes, 0);
    record.hWnd = readNumber(bytes, 4);
    record.uID = readNumber(bytes, 8);
    record.uFlags = readNumber(bytes, 12);
    record.uCallbackMessage = readNumber(bytes, 16);
    record.hIcon = readNumber(bytes, 20);
    // All 64 bytes are read, NULs included, so the tip stays 64 characters long.
    for (int i = 0; i < NOTIFYICONDATA::tipLength; ++i)
        record.szTip[i] = QChar(char16_t(bytes[tipOffset + i]));
    return record;
}

NOTIFYICONDATA fromAnsi(const AnsiNotifyIconData &bytes) { return fromAnsi(bytes.data()); }

std::uint32_t recordSize(const std::uint8_t *bytes) { return readNumber(bytes, 0); }

QString tipText(const NOTIFYICONDATA &record)
{
    // With no NUL in the field, the whole 64 characters are the text.
    const qsizetype end = record.szTip.indexOf(QChar(0));
    return end < 0 ? record.szTip : record.szTip.left(end);
}

} // namespace Runtime

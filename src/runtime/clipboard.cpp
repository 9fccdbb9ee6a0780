#include "clipboard.h"

#include "memory.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStringView>

namespace Runtime {

namespace {
const QString plainText = QStringLiteral("text/plain");
const QString plainUtf8Text = QStringLiteral("text/plain;charset=utf-8");
} // namespace

SharedTextMimeData::SharedTextMimeData(const SharedText &text, qsizetype from, qsizetype length)
    : m_text(text), m_from(from), m_length(length)
{
}

QStringList SharedTextMimeData::formats() const { return {plainText, plainUtf8Text}; }

bool SharedTextMimeData::hasFormat(const QString &mimeType) const
{
    return mimeType == plainText || mimeType == plainUtf8Text;
}

// A Latin-1 unit takes at most 2 bytes in UTF-8 and 2 in UTF-16; a UTF-16 unit at most 3
// in UTF-8 (a surrogate pair, two units, takes 4).
std::int64_t SharedTextMimeData::largestFormBytes(const SharedText &text, qsizetype length)
{
    return std::int64_t(length) * (text.isLatin1() ? 2 : 3);
}

QVariant SharedTextMimeData::retrieveData(const QString &mimeType, QMetaType type) const
{
    if (!hasFormat(mimeType) || !mayAllocate(largestFormBytes(m_text, m_length)))
        return QVariant();
    if (type.id() == QMetaType::QString)
        return m_text.mid(m_from, m_length);
    return utf8();
}

// The range as UTF-8 in one pass: a Latin-1 range is measured first (no allocation) and
// written into a buffer of its exact size; a UTF-16 range goes through Qt's converter.
QByteArray SharedTextMimeData::utf8() const
{
    if (const char *latin1 = m_text.latin1Data()) {
        const auto *in = reinterpret_cast<const unsigned char *>(latin1) + m_from;
        const auto *end = in + m_length;
        qsizetype size = m_length;
        for (const auto *at = in; at < end; ++at)
            size += *at >> 7;
        QByteArray bytes(size, Qt::Uninitialized);
        char *out = bytes.data();
        for (; in < end; ++in) {
            if (*in < 0x80) {
                *out++ = char(*in);
            } else {
                *out++ = char(0xC0 | (*in >> 6));
                *out++ = char(0x80 | (*in & 0x3F));
            }
        }
        return bytes;
    }
    if (const char16_t *utf16 = m_text.utf16Data())
        return QStringView(utf16 + m_from, m_length).toUtf8();
    return QByteArray();
}

bool CopyToClipboard(const SharedText &text, qsizetype from, qsizetype length)
{
    if (!mayAllocate(SharedTextMimeData::largestFormBytes(text, length)))
        return false;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setMimeData(new SharedTextMimeData(text, from, length), QClipboard::Clipboard);
    return true;
}

} // namespace Runtime

#include "clipboard.h"

#include "memory.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStringEncoder>
#include <QStringView>
#include <algorithm>
#include <vector>

namespace ListView {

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

// The range as UTF-8 in one pass: read from the source a chunk at a time (never between
// the two halves of a surrogate pair) and encoded straight into a buffer of the largest
// size the range can take, cut to what it took.
QByteArray SharedTextMimeData::utf8() const
{
    constexpr qsizetype chunkUnits = 16384;
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    QByteArray bytes(qsizetype(largestFormBytes(m_text, m_length)), Qt::Uninitialized);
    char *out = bytes.data();
    std::vector<char16_t> chunk(std::size_t(std::min(chunkUnits, m_length)));
    const qsizetype end = m_from + m_length;
    for (qsizetype at = m_from; at < end;) {
        qsizetype count = std::min(chunkUnits, end - at);
        m_text.copyTo(at, count, chunk.data());
        if (at + count < end && count > 1 && QChar::isHighSurrogate(chunk[std::size_t(count) - 1]))
            --count;
        out = encoder.appendToBuffer(out, QStringView(chunk.data(), count));
        at += count;
    }
    bytes.truncate(out - bytes.data());
    return bytes;
}

bool CopyToClipboard(const SharedText &text, qsizetype from, qsizetype length)
{
    if (!mayAllocate(SharedTextMimeData::largestFormBytes(text, length)))
        return false;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setMimeData(new SharedTextMimeData(text, from, length), QClipboard::Clipboard);
    return true;
}

} // namespace ListView

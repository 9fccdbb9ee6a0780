/*
 * Builds SharedText views over a UTF-16 or a Latin-1 buffer and reads units from either, widening
 * Latin-1 bytes to UTF-16 units only for the range copied.
 */
#include "sharedtext.h"

#include <algorithm>

namespace Runtime {

SharedText::SharedText(QString text)
    : m_utf16(std::make_shared<const QString>(std::move(text))), m_length(m_utf16->size())
{
}

SharedText::SharedText(std::shared_ptr<const QString> utf16, qsizetype length, qsizetype uniformLineLength)
    : m_utf16(std::move(utf16)), m_length(length), m_uniformLineLength(uniformLineLength)
{
}

SharedText::SharedText(std::shared_ptr<const QByteArray> latin1, qsizetype length, qsizetype uniformLineLength)
    : m_latin1(std::move(latin1)), m_length(length), m_uniformLineLength(uniformLineLength)
{
}

void SharedText::copyTo(qsizetype position, qsizetype length, char16_t *out) const
{
    if (m_latin1) {
        // Going through unsigned char widens bytes above 0x7F to units up to 0xFF rather than
        // sign-extending them; a text with no buffer writes nothing.
        const auto *in = reinterpret_cast<const unsigned char *>(m_latin1->constData()) + position;
        std::copy(in, in + length, out);
    } else if (m_utf16) {
        const char16_t *in = utf16Data() + position;
        std::copy(in, in + length, out);
    }
}

QString SharedText::mid(qsizetype position, qsizetype length) const
{
    // Clamping shortens requests instead of reading past the text: size 10 and mid(8, 5) give 2
    // units.
    position = std::clamp<qsizetype>(position, 0, m_length);
    length = std::clamp<qsizetype>(length, 0, m_length - position);
    if (m_latin1)
        return QString::fromLatin1(m_latin1->constData() + position, length);
    if (m_utf16)
        return QString(m_utf16->constData() + position, length);
    // A default-constructed text with no buffer reads as empty.
    return QString();
}

} // namespace Runtime

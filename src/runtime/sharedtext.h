#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

// Text that one owner keeps appending to, and that others can hold without copying it:
// a SharedText is the first `length` units of a buffer that only ever grows, so a view
// taken at any time stays valid and unchanged. Taking a view costs O(1).
//
// The buffer is either UTF-16 (a QString) or Latin-1 (a QByteArray, one byte a unit, for
// texts whose every character is below U+0100). Positions and lengths always count
// characters (UTF-16 units), whatever the storage; readers convert only the ranges they
// read. A producer that knows its text is lines of exactly n units joined by "\r\n" says
// so (uniformLineLength), and readers can then find any line in O(1) without scanning.
namespace Runtime {

class SharedText {
public:
    SharedText() = default;
    explicit SharedText(QString text);
    SharedText(std::shared_ptr<const QString> utf16, qsizetype length, qsizetype uniformLineLength = -1);
    SharedText(std::shared_ptr<const QByteArray> latin1, qsizetype length, qsizetype uniformLineLength = -1);

    qsizetype size() const { return m_length; }
    bool isEmpty() const { return m_length == 0; }
    bool isLatin1() const { return m_latin1 != nullptr; }

    // The unit at a position below size(). O(1).
    char16_t at(qsizetype position) const
    {
        return m_latin1 ? char16_t(static_cast<unsigned char>(m_latin1->constData()[position]))
                        : m_utf16->constData()[position].unicode();
    }
    // A copy of `length` units from `position` (clamped to the text): O(length).
    QString mid(qsizetype position, qsizetype length) const;
    // Writes `length` units from `position` (both inside the text) to `out`: O(length).
    void copyTo(qsizetype position, qsizetype length, char16_t *out) const;
    // A copy of the whole text: O(size).
    QString toString() const { return mid(0, m_length); }

    // The raw storage, for readers that convert a whole range in one pass: exactly one of
    // the two is non-null unless the text has no buffer at all.
    const char *latin1Data() const { return m_latin1 ? m_latin1->constData() : nullptr; }
    const char16_t *utf16Data() const { return m_utf16 ? reinterpret_cast<const char16_t *>(m_utf16->constData()) : nullptr; }

    // Whether both are views of one buffer (one may be longer than the other).
    bool sharesBufferWith(const SharedText &other) const
    {
        return (m_latin1 && m_latin1 == other.m_latin1) || (m_utf16 && m_utf16 == other.m_utf16);
    }
    // Whether this is `earlier` grown: a view of the same buffer, at least as long. Since
    // the buffer only grows, the first earlier.size() units are then the same text.
    bool extends(const SharedText &earlier) const
    {
        return sharesBufferWith(earlier) && m_length >= earlier.m_length;
    }

    // n when the producer vouches that the text is lines of exactly n units each, joined by
    // "\r\n" (the last line possibly still growing); -1 when nothing is known.
    qsizetype uniformLineLength() const { return m_uniformLineLength; }

private:
    std::shared_ptr<const QString> m_utf16;
    std::shared_ptr<const QByteArray> m_latin1;
    qsizetype m_length = 0;
    qsizetype m_uniformLineLength = -1;
};

} // namespace Runtime

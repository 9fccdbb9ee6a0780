#pragma once

#include "sharedtext.h"

#include <QMimeData>
#include <QString>
#include <cstdint>

namespace ListView {

// The clipboard's data for a range of a shared text, made only when a client asks for
// them and straight from the text, in one pass into the form asked for: UTF-8 bytes for
// "text/plain" and "text/plain;charset=utf-8" (what other programs receive), or a UTF-16
// QString for a reader in this program. Nothing is kept between requests: each request
// allocates one copy of the range in its form, and only when the memory rule allows it
// (a request it refuses gets no data). Holding the text keeps the list alive, not a copy.
class SharedTextMimeData : public QMimeData {
    Q_OBJECT

public:
    SharedTextMimeData(const SharedText &text, qsizetype from, qsizetype length);

    QStringList formats() const override;
    bool hasFormat(const QString &mimeType) const override;

    // Bytes the largest form of the range takes: the most any one request allocates.
    static std::int64_t largestFormBytes(const SharedText &text, qsizetype length);

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    QByteArray utf8() const;
    SharedText m_text;
    qsizetype m_from;
    qsizetype m_length;
};

// Puts units [from, from + length) of a text on the system clipboard as plain text, its
// data made on request (SharedTextMimeData). The copy is refused before anything is
// allocated when its largest form would not leave the memory rule's margin free: the
// answer is then false and the clipboard is unchanged. Failure to reach the clipboard is
// silent (true).
bool CopyToClipboard(const SharedText &text, qsizetype from, qsizetype length);
inline bool CopyToClipboard(const SharedText &text) { return CopyToClipboard(text, 0, text.size()); }

} // namespace ListView

#pragma once

#include <QString>
#include <memory>

// Text that one owner keeps appending to, and that others can hold without copying it:
// a SharedText is the first `length` units of a buffer that only ever grows, so a view
// taken at any time stays valid and unchanged. Taking a view costs O(1).
namespace Runtime {

class SharedText {
public:
    SharedText() = default;
    explicit SharedText(QString text);
    SharedText(std::shared_ptr<const QString> buffer, qsizetype length);

    qsizetype size() const { return m_length; }
    bool isEmpty() const { return m_length == 0; }
    const QChar *data() const { return m_buffer ? m_buffer->constData() : nullptr; }
    QStringView view() const { return m_buffer ? QStringView(*m_buffer).first(m_length) : QStringView(); }
    // A copy of the text: O(size).
    QString toString() const { return view().toString(); }

private:
    std::shared_ptr<const QString> m_buffer;
    qsizetype m_length = 0;
};

} // namespace Runtime

#pragma once

#include <QString>

// What a caption, title or tooltip holds: a plain text, or a source that formats its
// text only when the text is read. A search writes its progress line once per pass,
// millions of times; with a source that write is a pointer store, and the digits are
// formatted only when something reads the caption or the widget catches up.
namespace Runtime {

class CaptionSource {
public:
    virtual QString text() const = 0;

protected:
    ~CaptionSource() = default;
};

class CaptionText {
public:
    CaptionText() = default;
    CaptionText(const QString &text) : m_text(text) {}
    // The source must outlive this caption, or be replaced before it goes.
    CaptionText(const CaptionSource &source) : m_source(&source) {}

    QString toString() const { return m_source ? m_source->text() : m_text; }

private:
    QString m_text;
    const CaptionSource *m_source = nullptr;
};

} // namespace Runtime

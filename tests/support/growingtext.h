#pragma once

#include "sharedtext.h"

#include <QString>
#include <algorithm>
#include <cstring>
#include <memory>

// A stored text that only grows, as a search's list does: one source appended to and
// viewed at increasing lengths. Units once appended never change, so a view taken
// earlier stays valid. It may vouch for its lines, as the computed list does; the caller
// keeps the text true to that shape.
class GrowingText {
public:
    explicit GrowingText(const QString &text = QString(), TextSource::LineShape shape = {})
        : m_source(std::make_shared<Source>(shape))
    {
        append(text);
    }

    void append(const QString &text) { m_source->text += text; }
    qsizetype size() const { return m_source->text.size(); }
    ListView::SharedText view(qsizetype length) const { return ListView::SharedText(m_source, length); }
    ListView::SharedText whole() const { return view(size()); }
    std::shared_ptr<const TextSource> source() const { return m_source; }

private:
    struct Source final : TextSource {
        explicit Source(LineShape shape) : shape(shape) {}
        void read(std::int64_t from, std::int64_t length, char16_t *out) const override
        {
            std::memcpy(out, text.utf16() + from, std::size_t(length) * sizeof(char16_t));
        }
        bool isLatin1() const override
        {
            return std::all_of(text.cbegin(), text.cend(), [](QChar unit) { return unit.unicode() < 0x100; });
        }
        LineShape lineShape() const override { return shape; }

        QString text;
        LineShape shape;
    };
    std::shared_ptr<Source> m_source;
};

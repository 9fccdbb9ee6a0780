/*
 * Builds SharedText views over either a search's list, which serves as its own source, or a stored
 * QString wrapped in a private source that reads by copying UTF-16 units straight out of the
 * string.
 */
#include "sharedtext.h"

#include "arrangementlist.h"

#include <algorithm>
#include <cstring>

namespace ListView {

namespace {

// A stored string as a source.
class StoredText final : public TextSource {
public:
    explicit StoredText(QString text) : m_text(std::move(text))
    {
        // Decided once, by scanning the whole string at construction.
        m_latin1 = std::all_of(m_text.cbegin(), m_text.cend(), [](QChar unit) { return unit.unicode() < 0x100; });
    }
    void read(std::int64_t from, std::int64_t length, char16_t *out) const override
    {
        std::memcpy(out, m_text.utf16() + from, std::size_t(length) * sizeof(char16_t));
    }
    bool isLatin1() const override { return m_latin1; }

private:
    QString m_text;
    bool m_latin1;
};

} // namespace

SharedText::SharedText(std::shared_ptr<const ArrangementList> list, qsizetype length)
    : m_source(list), m_list(std::move(list)), m_length(length)
{
}

SharedText::SharedText(QString text)
{
    m_length = text.size();
    m_source = std::make_shared<const StoredText>(std::move(text));
}

QString SharedText::mid(qsizetype position, qsizetype length) const
{
    position = std::clamp<qsizetype>(position, 0, m_length);
    // Clamped to what is left: position 8 with length 5 in a 10-unit text copies 2 units.
    length = std::clamp<qsizetype>(length, 0, m_length - position);
    QString copy(length, Qt::Uninitialized);
    copyTo(position, length, reinterpret_cast<char16_t *>(copy.data()));
    return copy;
}

} // namespace ListView

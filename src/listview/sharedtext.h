#pragma once

#include "textsource.h"

#include <QString>
#include <memory>

class ArrangementList;

// A view of the first `length` units of a text source that only ever grows: a stored
// string, or a search's list computed line by line (ArrangementList). Many readers hold
// the same source; taking a view costs O(1), and a view taken at any time stays valid
// and unchanged. Positions and lengths count UTF-16 units, however the source makes
// them; readers read only the ranges they need.
namespace ListView {

class SharedText {
public:
    SharedText() = default;
    explicit SharedText(QString text);
    SharedText(std::shared_ptr<const TextSource> source, qsizetype length)
        : m_source(std::move(source)), m_length(length)
    {
    }
    // A view of a search's list. It reads as any other; list() also hands the list itself
    // to those who query it by lines (finding, the Words panel, the save).
    SharedText(std::shared_ptr<const ArrangementList> list, qsizetype length);

    qsizetype size() const { return m_length; }
    bool isEmpty() const { return m_length == 0; }
    // Whether every unit is below U+0100.
    bool isLatin1() const { return !m_source || m_source->isLatin1(); }

    // The unit at a position below size(). O(1) from a stored text; from a computed one
    // O(1) on a line read lately, an unranking otherwise.
    char16_t at(qsizetype position) const { return m_source->at(position); }
    // A copy of `length` units from `position` (clamped to the text): O(length).
    QString mid(qsizetype position, qsizetype length) const;
    // Writes `length` units from `position` (both inside the text) to `out`: O(length).
    void copyTo(qsizetype position, qsizetype length, char16_t *out) const
    {
        if (length > 0)
            m_source->read(position, length, out);
    }
    // A copy of the whole text: O(size).
    QString toString() const { return mid(0, m_length); }
    // The end of the character that starts at `position` (below `end`, which is at most
    // size()): two units on for a surrogate pair that ends by `end`, one otherwise. The
    // caret steps and the accessible text's characters both step with it. Reads at most
    // two units.
    qsizetype characterEnd(qsizetype position, qsizetype end) const
    {
        const bool pair =
            QChar::isHighSurrogate(at(position)) && position + 1 < end && QChar::isLowSurrogate(at(position + 1));
        return position + (pair ? 2 : 1);
    }

    // The source this is a view of (null for an empty text).
    const std::shared_ptr<const TextSource> &source() const { return m_source; }
    // The search's list this is a view of; null for any other text.
    const std::shared_ptr<const ArrangementList> &list() const { return m_list; }

    // Whether both are views of one source (one may be longer than the other).
    bool sharesSourceWith(const SharedText &other) const { return m_source && m_source == other.m_source; }
    // Whether this is `earlier` grown: a view of the same source, at least as long. Since
    // a source never changes, the first earlier.size() units are then the same text.
    bool extends(const SharedText &earlier) const { return sharesSourceWith(earlier) && m_length >= earlier.m_length; }

    // What the source vouches for about its lines (see TextSource::LineShape).
    TextSource::LineShape lineShape() const { return m_source ? m_source->lineShape() : TextSource::LineShape{}; }

private:
    std::shared_ptr<const TextSource> m_source;
    std::shared_ptr<const ArrangementList> m_list; // the same source, when it is a list
    qsizetype m_length = 0;
};

} // namespace ListView

#pragma once

#include "phraselist.h"

#include <QAbstractListModel>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>

namespace ListView {

class ListBytes;

// A phrase list as rows of a view, computed as they are read, never stored.
//
//   PhraseModel model;  model.setList(phrases);  view->setModel(&model);
//   model.data(model.index(41, 0));   // "dirty room": phrase base() + 41 by arithmetic
//
// Pieces: the PhraseList; a window of at most windowRows() phrases from base() that the
// view holds as its rows (a view keeps a few bytes per row, so the window bounds that
// memory and its set-up time, whatever the count); a cursor left on the last row read
// (the next row is one step on, O(1) amortised; a row far away is unranked,
// PhraseList::cursorAt); and the texts of the last few hundred rows read, since a view
// asks each row several times per paint. The window moves (a model reset) to bring a
// phrase into it: setBase, or showPhrase to centre one.
class PhraseModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit PhraseModel(QObject *parent = nullptr);

    void setList(PhraseList list);
    const PhraseList &list() const { return m_list; }

    // The rows a window holds: 1,048,576 unless set (tests set a few).
    int windowRows() const { return m_windowRows; }
    void setWindowRows(int rows);
    // The phrase (0-based) of row 0.
    std::uint64_t base() const { return m_base; }
    void setBase(std::uint64_t base);
    // The row of phrase k, moving the window to centre it when it lies outside; k below
    // the count. A reset when the window moves.
    int showPhrase(std::uint64_t k);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Row `row`'s text as shown. O(1) amortised for the row after the last read.
    QString phraseText(int row) const;

private:
    PhraseList m_list;
    std::uint64_t m_base = 0;
    int m_windowRows = 1 << 20;
    mutable std::optional<PhraseList::Cursor> m_cursor;
    mutable std::uint64_t m_cursorPhrase = 0;
    mutable QHash<int, QString> m_texts;
};

// The bytes of phrases [0, count) as a file holds them: UTF-8, each phrase ended by
// "\r\n", exactly PhraseList::write's bytes with crlf; made from a cursor chunk by chunk
// on the thread that saves, so memory is one phrase beyond the chunk. The total is an
// estimate from a sample of 64 phrases spread over the list.
std::unique_ptr<ListBytes> phraseBytes(const PhraseList &list);

} // namespace ListView

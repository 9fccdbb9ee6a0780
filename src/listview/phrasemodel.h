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
//   model.data(model.index(41, 0));   // "dirty room": phrase 41 by arithmetic
//
// Pieces: the PhraseList, a cursor left on the last row read (the next row is one step
// on, O(1) amortised; a row far away is unranked, PhraseList::cursorAt) and the texts of
// the last few hundred rows read, since a view asks each row several times per paint.
// Rows are phrases counted from 0; a view holds at most 2^31 − 1 rows, so rowCount() is
// the count capped there (shownCount), and count() stays exact.
class PhraseModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit PhraseModel(QObject *parent = nullptr);

    void setList(PhraseList list);
    const PhraseList &list() const { return m_list; }
    int shownCount() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Phrase `row`'s text as shown. O(1) amortised for the row after the last read.
    QString phraseText(int row) const;

private:
    PhraseList m_list;
    mutable std::optional<PhraseList::Cursor> m_cursor;
    mutable int m_cursorRow = -1;
    mutable QHash<int, QString> m_texts;
};

// The bytes of phrases [0, count) as a file holds them: UTF-8, each phrase ended by
// "\r\n", exactly PhraseList::write's bytes with crlf; made from a cursor chunk by chunk
// on the thread that saves, so memory is one phrase beyond the chunk. The total is an
// estimate from a sample of 64 phrases spread over the list.
std::unique_ptr<ListBytes> phraseBytes(const PhraseList &list);

} // namespace ListView

#include "phraseview.h"

#include <QScopedValueRollback>

namespace ListView {

PhraseView::PhraseView(QWidget *parent) : QTableView(parent) {}

// QAbstractItemView::setCurrentIndex takes a row for the selection's start when the
// command it is given does not extend the selection: here it never does.
void PhraseView::placeCurrent(const QModelIndex &index)
{
    const QScopedValueRollback placing(m_placing, true);
    setCurrentIndex(index);
}

QItemSelectionModel::SelectionFlags PhraseView::selectionCommand(const QModelIndex &index, const QEvent *event) const
{
    if (m_placing)
        return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    return QTableView::selectionCommand(index, event);
}

} // namespace ListView

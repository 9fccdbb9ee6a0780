/*
 * Gives the Phrases view's table its own row placing and screen reader events. placeCurrent raises
 * m_placing for one setCurrentIndex call, and while it is up selectionCommand answers
 * ClearAndSelect on whole rows. rowsInView reads the first and last rows the viewport shows. The
 * currentChanged and selectionChanged overrides pass focus and selection to
 * announcePhraseViewEvent, numbering the row by its place from the first row in view. They do so
 * only when phraseViewEventsWanted.
 */
#include "phraseview.h"

#include "phraseviewaccessible.h"

#include <QAccessible>
#include <QScopedValueRollback>

namespace ListView {

PhraseView::PhraseView(QWidget *parent) : QTableView(parent) { installPhraseViewAccessibility(); }

// QAbstractItemView::setCurrentIndex takes a row for the selection's start when the
// command it is given does not extend the selection: here it never does.
void PhraseView::placeCurrent(const QModelIndex &index)
{
    // The rollback puts m_placing back to false when placeCurrent returns, so later clicks and key
    // moves get QTableView's own selection command.
    const QScopedValueRollback placing(m_placing, true);
    setCurrentIndex(index);
}

QItemSelectionModel::SelectionFlags PhraseView::selectionCommand(const QModelIndex &index, const QEvent *event) const
{
    // While placing, the row replaces any selection, so Shift or Ctrl held when a find's answer
    // arrives changes nothing.
    if (m_placing)
        return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    return QTableView::selectionCommand(index, event);
}

PhraseView::Rows PhraseView::rowsInView() const
{
    // No model, no rows or a viewport with no height gives the empty Rows, whose holds is false
    // for every row.
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    const int height = viewport()->height();
    const int first = rows > 0 && height > 0 ? rowAt(0) : -1;
    if (first < 0)
        return {};
    // rowAt gives -1 when the viewport's bottom pixel lies below the last row, and then the view
    // ends at the model's last row. Example: 5 rows in a 10-row-high viewport gives first 0 and
    // last -1, so {0, 5}.
    const int last = rowAt(height - 1);
    return {first, (last < 0 ? rows - 1 : last) - first + 1};
}

void PhraseView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QAbstractItemView::currentChanged(current, previous); // in sight first
    // rowsInView is read after the base call, so the new current row can be counted among those
    // shown; the child number is its place from the first row in view.
    const Rows rows = rowsInView();
    if (phraseViewEventsWanted() && current.isValid() && rows.holds(current.row())) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(current.row() - rows.first);
        announcePhraseViewEvent(event);
    }
}

void PhraseView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
    if (!phraseViewEventsWanted())
        return;
    // At most one event goes out for the added rows and one for the removed rows, the added ones
    // first.
    announceRows(selected, QAccessible::SelectionAdd);
    announceRows(deselected, QAccessible::SelectionRemove);
}

// O(ranges): a selection of a million rows is one range, never a list of its rows.
void PhraseView::announceRows(const QItemSelection &rows, QAccessible::Event type)
{
    const Rows shown = rowsInView();
    for (const QItemSelectionRange &range : rows) {
        // Each range is clipped to start no higher than the view. Example: range 100..5000 with
        // rows 4990..5019 in view gives from 4990, child 0; a range wholly above the view fails
        // the first test, and one wholly below it fails holds.
        const int from = std::max(range.top(), shown.first);
        if (from <= range.bottom() && shown.holds(from)) {
            QAccessibleEvent event(this, type);
            event.setChild(from - shown.first);
            announcePhraseViewEvent(event);
            // Only the first range that reaches into view is told.
            return;
        }
    }
}

} // namespace ListView

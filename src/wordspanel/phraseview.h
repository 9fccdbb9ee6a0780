#pragma once

#include <QAccessible>
#include <QTableView>

namespace ListView {

// The Phrases view's table: one column of phrases, rows of one height, whole rows
// selected. Beyond QTableView it makes a row current as Go to and Find do: the row
// alone selected, and the start of any Shift selection that follows, whatever keys are
// held when a find's answer arrives. And it tells screen readers of the rows in view
// only (PhraseViewAccessible): the model holds up to a million rows, and a table that
// offered them all took a screen reader minutes to walk.
//
//   view->placeCurrent(model->index(4999, 0));   // phrase 5000; Shift+Down selects 2
//   view->rowsInView();                           // {first, count}, some dozens
//
// A view's selection extends from the row its last plain move, click or placeCurrent
// left it on; moving the current row through the selection model alone would keep the
// old start. O(1) besides what the view does to show the row.
class PhraseView : public QTableView {
    Q_OBJECT

public:
    // The model's rows [first, first + count) that the viewport shows, wholly or in part.
    struct Rows {
        int first = 0;
        int count = 0;
        bool holds(int row) const { return row >= first && row < first + count; }
    };

    explicit PhraseView(QWidget *parent = nullptr);

    void placeCurrent(const QModelIndex &index);
    Rows rowsInView() const;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;
    // QTableView's would tell screen readers of the row by its place among all the
    // model's rows; these tell of it by its place among the rows in view.
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    // Tells screen readers of the first row of `rows` in view, if one is.
    void announceRows(const QItemSelection &rows, QAccessible::Event type);

    bool m_placing = false;
};

} // namespace ListView

#pragma once

#include <QTableView>

namespace ListView {

// The Phrases view's table: one column of phrases, rows of one height, whole rows
// selected. Beyond QTableView it makes a row current as Go to and Find do: the row
// alone selected, and the start of any Shift selection that follows, whatever keys are
// held when a find's answer arrives.
//
//   view->placeCurrent(model->index(4999, 0));   // phrase 5000; Shift+Down selects 2
//
// A view's selection extends from the row its last plain move, click or placeCurrent
// left it on; moving the current row through the selection model alone would keep the
// old start. O(1) besides what the view does to show the row.
class PhraseView : public QTableView {
    Q_OBJECT

public:
    explicit PhraseView(QWidget *parent = nullptr);

    void placeCurrent(const QModelIndex &index);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;

private:
    bool m_placing = false;
};

} // namespace ListView

#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <functional>

namespace ListView {

class PhraseView;

// What assistive technology (a screen reader, AT-SPI on Linux) sees of the Phrases
// view: a table named "Phrases", described by the count ("6075229536 phrases"), whose
// rows are the phrases in view, each a cell read by its text.
//
//   QAccessibleInterface *table = QAccessible::queryAccessibleInterface(view);
//   table->childCount();                               // the rows in view, some dozens
//   table->tableInterface()->cellAt(0, 0)->text(QAccessible::Name);   // the first in view
//
// The view holds a window of up to a million phrases (PhraseModel), and a table that
// offered them all had a screen reader's walk of the panel visit a million cells for
// minutes. This one offers the rows in view, as the result box offers the text around
// its caret: they are its children and its rows (row 0 the first in view), and the view
// tells of focus and selection by those places (PhraseView), so the phrase a reader
// moves to is always among them. A cell is made when first asked for and kept while in
// view; a cell for a row no longer in the model's window says it is invalid. Cost:
// O(rows in view) a question at most, whatever the count.
class PhraseViewAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit PhraseViewAccessible(PhraseView *view);
    ~PhraseViewAccessible() override;

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

    // QAccessibleTableInterface, over the rows in view: one column; row r is the r-th
    // row in view.
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

private:
    PhraseView *view() const;
    // The cell of a model row, made on first use (and kept by QAccessible under an id).
    QAccessibleInterface *cellOf(int row) const;
    void dropCells() const;

    mutable QHash<int, QAccessible::Id> m_cells; // by model row
};

// Makes QAccessible answer for every PhraseView with a PhraseViewAccessible. Idempotent;
// the view's constructor calls it.
void installPhraseViewAccessibility();

// Whether a PhraseView's focus and selection are to be told: assistive technology is
// active, or a test listens. Telling one costs a cell, so it is done only then.
bool phraseViewEventsWanted();
// Tells of one of a PhraseView's events: to the test's sink when one is set, else to
// QAccessible.
void announcePhraseViewEvent(QAccessibleEvent &event);
// Test seam: while set, the events go to the sink, whether or not assistive technology
// is active. Empty undoes it.
void setPhraseViewAccessibleEventSink(std::function<void(QAccessibleEvent *)> sink);

} // namespace ListView

/*
 * Shows assistive technology a table made of the rows a PhraseView has in view. A factory
 * installed once makes a PhraseViewAccessible for each PhraseView asked about. Its cells are
 * PhraseCellAccessible objects made by cellOf, registered with QAccessible and kept by model row
 * in m_cells. Cells out of view are pruned, and all of them are dropped on a model change or when
 * the table is destroyed. Child, row and selection numbers are places counted from
 * rowsInView().first, so they shift as the view scrolls. The view's events go through
 * announcePhraseViewEvent: to a sink when one is set, else to QAccessible.
 */
#include "phraseviewaccessible.h"

#include "phraseview.h"

#include <QPersistentModelIndex>
#include <QPointer>

namespace ListView {

namespace {

// One phrase of the view, read by its text. Its row is the model's: when the window of
// rows moves (a model reset) the index it holds goes invalid, and so does the cell.
class PhraseCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // The persistent index follows its row and goes invalid on a model reset; the QPointer goes
    // null if the view is destroyed. isValid checks both.
    PhraseCellAccessible(PhraseView *view, const QModelIndex &index) : m_view(view), m_index(index) {}

    int row() const { return m_index.row(); }

    bool isValid() const override { return m_view && m_index.isValid(); }
    // No QObject stands behind a cell; it is reached only through its table.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    // QAccessible caches one interface per object, so this returns the table that made the cell.
    // indexOfChild relies on that.
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_view); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text type) const override
    {
        // Only the Name is read, from the model's AccessibleTextRole; an invalid cell reads empty.
        return isValid() && type == QAccessible::Name ? m_index.data(Qt::AccessibleTextRole).toString() : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = m_view->visualRect(m_index);
        // visualRect is in viewport coordinates; mapping its top-left corner through the viewport
        // gives the screen position assistive technology expects.
        return QRect(m_view->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.extSelectable = true;
        state.focusable = true;
        state.selected = isSelected();
        state.focused = m_view->currentIndex() == m_index && m_view->hasFocus();
        // A kept cell whose row has scrolled out of view says it is invisible.
        state.invisible = !m_view->rowsInView().holds(row());
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface *>(this) : nullptr;
    }

    bool isSelected() const override { return isValid() && m_view->selectionModel()->isSelected(m_index); }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    // Counted from the first row in view: model row 4995 with 4990 first gives 4.
    int rowIndex() const override { return isValid() ? row() - m_view->rowsInView().first : -1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    QPointer<PhraseView> m_view;
    QPersistentModelIndex m_index;
};

// The sink is a function-local static, built on first use and empty until a test sets it.
std::function<void(QAccessibleEvent *)> &eventSink()
{
    static std::function<void(QAccessibleEvent *)> sink;
    return sink;
}

// The key string is ignored and only PhraseView objects get an answer; nullptr lets QAccessible
// try its other factories.
QAccessibleInterface *phraseViewFactory(const QString &, QObject *object)
{
    if (auto *view = qobject_cast<PhraseView *>(object))
        return new PhraseViewAccessible(view);
    return nullptr;
}

} // namespace

void installPhraseViewAccessibility()
{
    // The static's initializer runs once, even with several threads, so the factory is installed
    // for the first view only.
    static const bool installed = [] {
        QAccessible::installFactory(phraseViewFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

// A set sink counts on its own, so tests see the events with no assistive technology running.
bool phraseViewEventsWanted() { return eventSink() || QAccessible::isActive(); }

void announcePhraseViewEvent(QAccessibleEvent &event)
{
    if (const auto &sink = eventSink())
        sink(&event);
    else
        QAccessible::updateAccessibility(&event);
}

void setPhraseViewAccessibleEventSink(std::function<void(QAccessibleEvent *)> sink) { eventSink() = std::move(sink); }

PhraseViewAccessible::PhraseViewAccessible(PhraseView *view) : QAccessibleWidget(view, QAccessible::Table) {}

// Deletes every cell registered through this table, so none outlives it.
PhraseViewAccessible::~PhraseViewAccessible() { dropCells(); }

// widget() is the PhraseView given to the constructor, so the static_cast holds.
PhraseView *PhraseViewAccessible::view() const { return static_cast<PhraseView *>(widget()); }

void *PhraseViewAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

void PhraseViewAccessible::dropCells() const
{
    // as_const keeps the shared hash from detaching while it is walked; m_cells is mutable because
    // const queries make and drop cells.
    for (const QAccessible::Id id : std::as_const(m_cells))
        QAccessible::deleteAccessibleInterface(id);
    m_cells.clear();
}

// Cells out of view are dropped once they outnumber those in view, so that scrolling
// through a million rows keeps a screenful or two of them.
QAccessibleInterface *PhraseViewAccessible::cellOf(int row) const
{
    if (const auto kept = m_cells.constFind(row); kept != m_cells.cend()) {
        // A kept id is reused only if its cell still exists, is valid and still names this row.
        // Otherwise it is deleted and a new cell is made below.
        auto *cell = static_cast<PhraseCellAccessible *>(QAccessible::accessibleInterface(*kept));
        if (cell && cell->isValid() && cell->row() == row)
            return cell;
        QAccessible::deleteAccessibleInterface(*kept);
        m_cells.remove(row);
    }
    const PhraseView::Rows rows = view()->rowsInView();
    // Example: with 30 rows in view, pruning starts once more than 76 cells are kept, and then
    // only the cells in view stay.
    if (m_cells.size() > 2 * rows.count + 16) {
        for (auto kept = m_cells.begin(); kept != m_cells.end();) {
            if (rows.holds(kept.key())) {
                ++kept;
                continue;
            }
            QAccessible::deleteAccessibleInterface(kept.value());
            kept = m_cells.erase(kept);
        }
    }
    const QModelIndex index = view()->model()->index(row, 0, view()->rootIndex());
    // A row past the model's rows gets no cell and leaves nothing kept.
    if (!index.isValid())
        return nullptr;
    auto *cell = new PhraseCellAccessible(view(), index);
    // Registering gives QAccessible the cell and an id; only the id is kept, and the pointer is
    // looked up by it again on reuse.
    m_cells.insert(row, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

int PhraseViewAccessible::childCount() const { return view()->rowsInView().count; }

QAccessibleInterface *PhraseViewAccessible::child(int index) const
{
    const PhraseView::Rows rows = view()->rowsInView();
    // A place outside the rows in view gives nullptr rather than a cell.
    return index >= 0 && index < rows.count ? cellOf(rows.first + index) : nullptr;
}

int PhraseViewAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child || child->role() != QAccessible::Cell || child->parent() != this)
        return -1;
    // The role and parent checks above make this cast hold; the model row is turned into its place
    // in view, or -1 once it has scrolled out.
    const int row = static_cast<const PhraseCellAccessible *>(child)->row();
    const PhraseView::Rows rows = view()->rowsInView();
    return rows.holds(row) ? row - rows.first : -1;
}

QAccessibleInterface *PhraseViewAccessible::childAt(int x, int y) const
{
    // Screen coordinates are mapped into the viewport; a point below the last row gives an invalid
    // index and so no cell.
    const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() && view()->rowsInView().holds(index.row()) ? cellOf(index.row()) : nullptr;
}

QAccessibleInterface *PhraseViewAccessible::focusChild() const
{
    const QModelIndex current = view()->currentIndex();
    // Only a current row in view has a focus cell, matching the Focus events PhraseView sends.
    return current.isValid() && view()->rowsInView().holds(current.row()) ? cellOf(current.row()) : nullptr;
}

QAccessibleInterface *PhraseViewAccessible::cellAt(int row, int column) const
{
    return column == 0 ? child(row) : nullptr;
}

int PhraseViewAccessible::rowCount() const { return childCount(); }
// With no rows in view the table reports no column as well.
int PhraseViewAccessible::columnCount() const { return childCount() > 0 ? 1 : 0; }

QList<int> PhraseViewAccessible::selectedRows() const
{
    const PhraseView::Rows rows = view()->rowsInView();
    QList<int> selected;
    // Only the rows in view are checked, one isRowSelected each, whatever the selection's size.
    for (int row = rows.first; row < rows.first + rows.count; ++row)
        if (view()->selectionModel()->isRowSelected(row, view()->rootIndex()))
            selected << row - rows.first;
    return selected;
}

int PhraseViewAccessible::selectedRowCount() const { return int(selectedRows().size()); }
int PhraseViewAccessible::selectedCellCount() const { return selectedRowCount(); }

QList<QAccessibleInterface *> PhraseViewAccessible::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    // Each selected row in view gets its cell made or reused through child.
    for (const int row : selectedRows())
        cells << child(row);
    return cells;
}

bool PhraseViewAccessible::isRowSelected(int row) const
{
    const PhraseView::Rows rows = view()->rowsInView();
    // row here is a place in view, checked against the count before it is turned into a model row.
    return row >= 0 && row < rows.count
           && view()->selectionModel()->isRowSelected(rows.first + row, view()->rootIndex());
}

bool PhraseViewAccessible::selectRow(int row)
{
    const PhraseView::Rows rows = view()->rowsInView();
    if (row < 0 || row >= rows.count)
        return false;
    // Select with Rows adds the row without clearing the rest of the selection; unselectRow
    // removes only its row the same way.
    view()->selectionModel()->select(view()->model()->index(rows.first + row, 0, view()->rootIndex()),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return true;
}

bool PhraseViewAccessible::unselectRow(int row)
{
    const PhraseView::Rows rows = view()->rowsInView();
    if (row < 0 || row >= rows.count)
        return false;
    view()->selectionModel()->select(view()->model()->index(rows.first + row, 0, view()->rootIndex()),
                                     QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    return true;
}

// A reset moves the window of rows: every cell made names a row of the old window.
void PhraseViewAccessible::modelChange(QAccessibleTableModelChangeEvent *) { dropCells(); }

} // namespace ListView

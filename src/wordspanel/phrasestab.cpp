/*
 * Builds the Words panel's Phrases page: a count label, Go-to and Find fields, a table over a
 * PhraseModel window, a note line, and the Copy and Save buttons. setList replaces the list and
 * stops any find. A go-to and a finished find both land through selectPhrase, which moves the
 * model's window when it has to. Scrolling, or moving the current row, near a window edge
 * recentres the window through moveWindowNear. Finds run on a BackgroundJob that polls the cancel
 * flag and reports progress through an atomic counter, and Save streams phraseBytes through
 * SaveFlow.
 */
#include "phrasestab.h"

#include "linenumber.h"
#include "listbytes.h"
#include "phrasemodel.h"
#include "resultbar.h"
#include "saveflow.h"
#include "wrappedlabel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QToolButton>

namespace ListView {

namespace {

// Phrases a find looks through between two reports of its progress.
constexpr std::uint64_t findSpan = std::uint64_t(1) << 18;

// Most phrases one copy takes: a clipboard text of this many lines is already tens of
// megabytes.
constexpr qint64 mostCopied = 1'000'000;

// The whole decimal text of an ExactCount, for counts too large for an int.
QString digits(const ExactCount &count) { return QString::fromStdU16String(decimalText(count)); }

// The action belongs to the widget and uses WidgetWithChildrenShortcut, so its keys work only
// while focus is inside that widget.
QAction *addKeys(QWidget *widget, const QList<QKeySequence> &keys)
{
    auto *action = new QAction(widget);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    widget->addAction(action);
    return action;
}

// Enter in a field goes on at once; Shift+Enter goes back.
class EnterFilter : public QObject {
public:
    EnterFilter(QObject *parent, std::function<void(bool)> enter) : QObject(parent), m_enter(std::move(enter)) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // Passes true when Shift is held, meaning go back, and returns true to consume the key so
        // that it goes no further.
        m_enter(key->modifiers() & Qt::ShiftModifier);
        return true;
    }

private:
    std::function<void(bool)> m_enter;
};

} // namespace

PhrasesTab::PhrasesTab(QWidget *parent)
    : QWidget(parent), m_model(new PhraseModel(this)), m_count(new WrappedLabel(this)), m_goTo(new QLineEdit(this)),
      m_find(new QLineEdit(this)), m_previous(new QToolButton(this)), m_next(new QToolButton(this)),
      m_cancelFind(new QPushButton(tr("Cancel find"), this)), m_view(new PhraseView(this)),
      m_note(new WrappedLabel(this)), m_copy(new QPushButton(tr("Cop&y"), this)),
      m_save(new QPushButton(tr("&Save phrases\u2026"), this)), m_saving(new SaveFlow(this))
{
    setObjectName(QStringLiteral("phrasesTab"));
    // The view gets its model in setUpView, which is when it creates the selection model that
    // connectControls connects to, so these steps run in this order.
    describeControls();
    setUpView();
    layOutControls();
    connectKeys();
    connectControls();
    // By default the path is asked for with a file dialog over the panel's top-level window.
    AskPath = [this](const QString &suggested) {
        return SaveFlow::askWithFileDialog(window(), tr("Save phrases as"), suggested);
    };
    // Starting from an empty list sets the count, the note and the button states just as any list
    // does.
    setList({});
}

void PhrasesTab::describeControls()
{
    m_count->setObjectName(QStringLiteral("phraseCount"));
    m_goTo->setObjectName(QStringLiteral("phraseGoTo"));
    m_goTo->setAccessibleName(tr("Go to phrase"));
    m_goTo->setToolTip(tr("A phrase's number, counted from 1 (Ctrl+G)"));
    m_find->setObjectName(QStringLiteral("phraseFind"));
    m_find->setAccessibleName(tr("Find phrase"));
    m_find->setToolTip(tr("? for one character, * for any run, a blank between words (Ctrl+F)"));
    m_previous->setArrowType(Qt::UpArrow);
    m_previous->setAccessibleName(tr("Previous phrase found"));
    m_previous->setToolTip(tr("Previous match (Shift+Enter, Shift+F3)"));
    // The arrows never take focus, so clicking one leaves focus in the Find field, ready for
    // another Enter.
    m_previous->setFocusPolicy(Qt::NoFocus);
    m_next->setArrowType(Qt::DownArrow);
    m_next->setAccessibleName(tr("Next phrase found"));
    m_next->setToolTip(tr("Next match (Enter, F3)"));
    m_next->setFocusPolicy(Qt::NoFocus);
    m_cancelFind->setObjectName(QStringLiteral("cancelFind"));
    m_cancelFind->setAccessibleName(tr("Cancel find"));
    m_cancelFind->setAutoDefault(false);
    m_cancelFind->hide();

    m_note->setObjectName(QStringLiteral("phraseNote"));
    m_note->hide();
    m_copy->setAccessibleName(tr("Copy the selected phrases"));
    m_copy->setAutoDefault(false);
    m_save->setObjectName(QStringLiteral("savePhrases"));
    m_save->setAccessibleName(tr("Save phrases"));
    m_save->setAutoDefault(false);
}

void PhrasesTab::setUpView()
{
    m_view->setObjectName(QStringLiteral("phraseList"));
    m_view->setAccessibleName(tr("Phrases"));
    m_view->setModel(m_model);
    m_view->horizontalHeader()->hide();
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->verticalHeader()->hide();
    // Rows of one fixed height: the view places any row by arithmetic, whatever the count.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Four pixels of padding over the font's height, the same for every row.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 4);
    m_view->setShowGrid(false);
    m_view->setWordWrap(false);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for Copy rather than moving between cells.
    m_view->setTabKeyNavigation(false);
}

void PhrasesTab::layOutControls()
{
    auto *goToLabel = new QLabel(tr("&Go to phrase:"), this);
    goToLabel->setBuddy(m_goTo);
    auto *findLabel = new QLabel(tr("&Find:"), this);
    findLabel->setBuddy(m_find);
    auto *grid = new QGridLayout(this);
    grid->addWidget(m_count, 0, 0, 1, 7);
    grid->addWidget(goToLabel, 1, 0);
    grid->addWidget(m_goTo, 1, 1);
    grid->addWidget(findLabel, 1, 2);
    grid->addWidget(m_find, 1, 3);
    grid->addWidget(m_previous, 1, 4);
    grid->addWidget(m_next, 1, 5);
    grid->addWidget(m_cancelFind, 1, 6);
    grid->addWidget(m_view, 2, 0, 1, 7);
    grid->addWidget(m_note, 3, 0, 1, 7);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_copy);
    buttons->addWidget(m_save);
    grid->addLayout(buttons, 4, 0, 1, 7);
    // Only the Find field's column and the list's row take the spare width and height.
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(2, 1);
    setTabOrder(m_goTo, m_find);
    setTabOrder(m_find, m_view);
    setTabOrder(m_view, m_copy);
    setTabOrder(m_copy, m_save);
}

// Go to, Find, F3 and Save are the panel's keys (WordsPanel), which work wherever its
// focus is; Copy is the list's.
void PhrasesTab::connectKeys()
{
    // Enter in Go to ignores Shift; in Find, Shift+Enter searches backwards.
    m_goTo->installEventFilter(new EnterFilter(this, [this](bool) { goToTyped(); }));
    m_find->installEventFilter(new EnterFilter(this, [this](bool backwards) { find(backwards); }));
    connect(addKeys(m_view, QKeySequence::keyBindings(QKeySequence::Copy)), &QAction::triggered, this,
            &PhrasesTab::copySelection);
}

void PhrasesTab::focusGoTo()
{
    m_goTo->setFocus(Qt::ShortcutFocusReason);
    m_goTo->selectAll();
}

void PhrasesTab::focusFind()
{
    m_find->setFocus(Qt::ShortcutFocusReason);
    m_find->selectAll();
}

void PhrasesTab::connectControls()
{
    connect(m_next, &QToolButton::clicked, this, &PhrasesTab::findNext);
    connect(m_previous, &QToolButton::clicked, this, &PhrasesTab::findPrevious);
    connect(m_cancelFind, &QPushButton::clicked, this, &PhrasesTab::cancelFind);
    // The window of rows moves on when the current row or the scroll bar nears its edge.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { moveWindowNear(current.row()); });
    // At either end of the scroll range, the row at the viewport's bottom or top edge is checked,
    // so scrolling against a window's end moves the window on even when the current row stays put.
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        const QScrollBar *bar = m_view->verticalScrollBar();
        if (value == bar->maximum() || value == bar->minimum())
            moveWindowNear(m_view->rowAt(value == bar->maximum() ? m_view->viewport()->height() - 1 : 0));
    });
    // Called by the job only once a find has run past its first moment.
    m_finding.Progress = [this] { showFindProgress(); };
    connect(m_copy, &QPushButton::clicked, this, &PhrasesTab::copySelection);
    connect(m_save, &QPushButton::clicked, this, &PhrasesTab::saveAs);
}

PhrasesTab::~PhrasesTab() { m_finding.stop(); }

void PhrasesTab::setList(PhraseList list)
{
    m_finding.stop(); // a find's answer for the older list is dropped
    m_cancelFind->hide();
    m_model->setList(std::move(list));
    setCountText(QString::fromStdString(phraseCountText(m_model->list().count())));
    showNote({});
    // Row 0 becomes current, so a forward find begins after phrase 0 and reaches it only when it
    // wraps.
    if (m_model->rowCount() > 0)
        m_view->setCurrentIndex(m_model->index(0, 0));
    const bool any = m_model->rowCount() > 0;
    m_copy->setEnabled(any);
    m_save->setEnabled(any);
}

const PhraseList &PhrasesTab::list() const { return m_model->list(); }

void PhrasesTab::setCountText(const QString &text)
{
    m_count->setText(text);
    m_view->setAccessibleDescription(text);
}

QString PhrasesTab::note() const { return m_note->text(); }

std::int64_t PhrasesTab::currentPhrase() const
{
    const QModelIndex current = m_view->currentIndex();
    // -1 when no row is current; otherwise the row plus the window's base gives the 0-based
    // phrase.
    return current.isValid() ? std::int64_t(m_model->base()) + current.row() : -1;
}

void PhrasesTab::showNote(const QString &text) { ResultBar::announceNote(m_note, m_view, text); }

void PhrasesTab::selectPhrase(std::uint64_t k)
{
    // showPhrase can reset the model, so the index is made only after it returns.
    const QModelIndex index = m_model->index(m_model->showPhrase(k), 0);
    m_view->placeCurrent(index);
    m_view->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

// A row within a screenful of the window's edge, with phrases beyond that edge, moves
// the window to centre the row's phrase, keeping it current and in the same place on
// screen.
void PhrasesTab::moveWindowNear(int row)
{
    // The flag blocks reentry: the setBase and setCurrentIndex below raise currentChanged and
    // scroll changes, which lead back here; the rollback below clears it on return.
    if (m_movingWindow || row < 0)
        return;
    const int rows = m_model->rowCount();
    // A quarter of the window, at most 256 rows and at least 1: 1,048,576 rows give 256, and 8
    // rows give 2.
    const int margin = std::max(1, std::min(rows / 4, 256));
    const bool before = row < margin && m_model->base() > 0;
    const bool after = row >= rows - margin && m_model->base() + std::uint64_t(rows) < list().count64();
    if (!before && !after)
        return;
    const QScopedValueRollback moving(m_movingWindow, true);
    const std::uint64_t phrase = m_model->base() + std::uint64_t(row);
    const std::int64_t current = currentPhrase();
    // The row's pixel position in the viewport is read before the reset, so the row can keep its
    // place on screen afterwards.
    const int offset = m_view->rowViewportPosition(row);
    const int half = m_model->windowRows() / 2;
    // With base 0, row 1,048,400 is phrase 1,048,400. Half the window is 524,288, so the new base
    // is 524,112, and setBase can clamp it at the list's end. The phrase then sits at row 524,288.
    m_model->setBase(phrase > std::uint64_t(half) ? phrase - std::uint64_t(half) : 0);
    if (current >= 0) {
        // The current phrase is put back by its own number, since it can differ from the row that
        // set off the move, for example on a scroll.
        const QModelIndex index = m_model->index(int(std::uint64_t(current) - m_model->base()), 0);
        m_view->selectionModel()->setCurrentIndex(index,
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    const int newRow = int(phrase - m_model->base());
    // With fixed row heights the scroll value counts rows, so taking away offset/rowHeight rows
    // keeps the phrase where it was: at 200 px with 20 px rows it stays 10 rows down.
    m_view->verticalScrollBar()->setValue(newRow - std::max(0, offset) / std::max(1, m_view->rowHeight(0)));
}

// A typed number, grouped as people write it, counted from 1.
void PhrasesTab::goToTyped()
{
    // An empty result means the text held no number. The checks that follow run in this order: not
    // a number, no phrases, zero, past the last phrase.
    const QString number = LineNumber::digitsOf(m_goTo->text());
    const ExactCount count = list().count();
    if (number.isEmpty())
        return showNote(tr("\u201c%1\u201d is not a phrase number").arg(m_goTo->text().trimmed()));
    const ExactCount k(number.toStdString());
    if (count == 0)
        return showNote(tr("There are no phrases"));
    if (k == 0)
        return showNote(tr("Phrase numbers start at 1"));
    if (k > count)
        return showNote(tr("Phrase %1 is past the last phrase, %2").arg(number, digits(count)));
    // k runs from 1 up to the count here, so saturated(k) - 1 is the 0-based phrase: typing 1
    // selects phrase 0.
    selectPhrase(saturated(k) - 1);
    showNote(tr("Phrase %1: %2").arg(number, m_view->currentIndex().data().toString()));
    // Focus moves to the list, so the arrow keys and Copy act on the phrase just reached.
    m_view->setFocus(Qt::OtherFocusReason);
}

void PhrasesTab::findNext() { find(false); }
void PhrasesTab::findPrevious() { find(true); }

// From the current phrase on (or back), then from the other end: one thread, one find at
// a time; its result comes back queued to this tab.
void PhrasesTab::find(bool backwards)
{
    if (m_find->text().isEmpty())
        return focusFind(); // F3 with no pattern yet: type one
    // A second find while one is running is ignored, not queued.
    if (isFinding())
        return;
    if (list().count() == 0)
        return showNote(tr("There are no phrases"));
    const std::int64_t current = currentPhrase();
    // The first range leaves out the current phrase in both directions: forward starts at current
    // + 1, and backward looks below current. With no current row, forward starts at 0 and backward
    // at the count.
    const ExactCount from =
        current < 0 ? (backwards ? list().count() : ExactCount(0)) : ExactCount(backwards ? current : current + 1);
    const PhrasePattern pattern(m_find->text().toStdString());
    // The work takes the list by value in its capture rather than calling list() from its thread.
    const PhraseList phrases = list();
    m_cancelFind->show();
    showNote(tr("Finding\u2026"));
    // Counts phrases looked through, added to on the job's thread and read by showFindProgress on
    // this one.
    m_findExamined = 0;
    m_finding.start(
        [this, phrases, pattern, from, backwards](const std::atomic<bool> &cancel) -> BackgroundJob::Answer {
            bool cancelled = false;
            // [begin, end) looked through a span at a time, from its start or from its end,
            // so that the share examined can be shown.
            const auto look = [&](ExactCount begin, ExactCount end, bool last) -> std::optional<ExactCount> {
                while (begin < end && !cancelled) {
                    const ExactCount length = end - begin;
                    // Spans of 2^18 = 262,144 phrases, with a shorter one last: 600,000 phrases
                    // are looked through as 262,144, 262,144 and 75,712.
                    const std::uint64_t span = length < findSpan ? length.convert_to<std::uint64_t>() : findSpan;
                    std::optional<ExactCount> hit = last ? phrases.findPrevious(pattern, end, &cancel, &cancelled, span)
                                                         : phrases.findNext(pattern, begin, &cancel, &cancelled, span);
                    // A whole span is counted even when a hit ends it early; both passes together
                    // come to the list's count at most.
                    m_findExamined += span;
                    if (hit)
                        return hit;
                    if (last)
                        end -= span;
                    else
                        begin += span;
                }
                return std::nullopt;
            };
            const ExactCount count = phrases.count();
            // The first pass runs from `from` to the end going forward, or from `from` down to 0
            // going back. Only if it finds nothing and was not cancelled does the rest of the list
            // follow from the other end, with wrapped set for the note.
            std::optional<ExactCount> found = backwards ? look(ExactCount(0), from, true) : look(from, count, false);
            bool wrapped = false;
            if (!found && !cancelled) {
                wrapped = true;
                found = backwards ? look(from, count, true) : look(ExactCount(0), from, false);
            }
            // Runs on the tab's thread; the job drops it if setList or another stop came first.
            return [=, this] { showFound(found, wrapped, cancelled, backwards); };
        });
}

// A find that takes longer than a moment says how far it has come.
void PhrasesTab::showFindProgress()
{
    // The share looked through, capped at 100%; the max avoids dividing by zero. 131,072 of
    // 1,048,576 phrases shows 12%.
    const double share = double(m_findExamined.load()) / double(std::max<std::uint64_t>(list().count64(), 1));
    showNote(tr("Finding\u2026 %1% of the phrases looked through").arg(int(std::min(share, 1.0) * 100)));
}

// Unlike stop, cancelling keeps the answer, so showFound can report the cancel.
void PhrasesTab::cancelFind() { m_finding.cancel(); }

void PhrasesTab::showFound(std::optional<ExactCount> found, bool wrapped, bool cancelled, bool backwards)
{
    m_cancelFind->hide();
    if (cancelled)
        showNote(tr("Find cancelled"));
    else if (!found)
        showNote(tr("No phrase matches %1").arg(m_find->text()));
    else {
        selectPhrase(saturated(*found));
        // found is 0-based, so phrase 0 is shown as "Phrase 1".
        QString text = tr("Phrase %1: %2").arg(digits(*found + 1), m_view->currentIndex().data().toString());
        if (wrapped)
            text += backwards ? tr(" (from the end)") : tr(" (from the start)");
        showNote(text);
    }
    // findEnded is emitted however the find ended: cancelled, with no match or with a match.
    emit findEnded();
}

// The selected phrases in list order, one a line, lines ended as the clipboard's lists
// are (CR LF between them).
void PhrasesTab::copySelection()
{
    const QItemSelection selection = m_view->selectionModel()->selection();
    QList<QPair<int, int>> ranges;
    qint64 rows = 0;
    for (const QItemSelectionRange &range : selection) {
        ranges.append({range.top(), range.bottom()});
        // Rows are counted from the ranges' heights before any text is made; the ranges are then
        // sorted, because they come in the order they were selected.
        rows += range.height();
    }
    if (rows == 0)
        return;
    // Checked before any text is built, so a huge selection costs nothing.
    if (rows > mostCopied)
        return showNote(tr("Too large to copy"));
    std::sort(ranges.begin(), ranges.end());
    QStringList lines;
    for (const auto &[top, bottom] : ranges)
        for (int row = top; row <= bottom; ++row)
            lines << m_model->phraseText(row); // the selection lies within the window
    QApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")));
    showNote(rows == 1 ? tr("1 phrase copied") : tr("%1 phrases copied").arg(rows));
}

// The whole list, phrase by phrase from a cursor, on the saver's threads.
void PhrasesTab::saveAs()
{
    // An empty list has nothing to save, and its Save button is disabled anyway.
    if (list().count() == 0)
        return;
    // phraseBytes is built only when SaveFlow calls the factory; the phrase count goes along as
    // its last argument.
    m_saving->save(
        window(), AskPath, QDir::home().filePath(tr("phrases.txt")), [this] { return phraseBytes(list()); },
        quint64(list().count64()));
}

} // namespace ListView

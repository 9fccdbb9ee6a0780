/*
 * Adds actions for going to a line, finding and saving to a ResultView, and runs the find and
 * go-to strips so that opening one closes the other. Each action's keys work while the focus is in
 * the view or in one of its strips. Saving copies the view's text and line count at that moment
 * and hands them to SaveFlow, together with the AskPath callback and a name taken from the first
 * line. The context menu gets its own Save entry through the view's ExtendContextMenu hook.
 */
#include "resulttools.h"

#include "findbar.h"
#include "gotobar.h"
#include "listbytes.h"
#include "resultview.h"
#include "saveflow.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>

namespace ListView {

namespace {

QAction *addAction(ResultView *view, const QString &text, const QList<QKeySequence> &keys)
{
    auto *action = new QAction(text, view);
    action->setShortcuts(keys);
    // The strips are children of the view, so this context keeps the keys working while the focus
    // is in a strip's field.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    view->addAction(action);
    return action;
}

// The standard keys of a command, less the one going to a line keeps.
QList<QKeySequence> keysBut(QKeySequence::StandardKey command, const QKeySequence &kept)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(command);
    // For example, where the platform gives Find Next both F3 and Ctrl+G, only F3 is kept, and
    // Ctrl+G still goes to a line.
    keys.removeAll(kept);
    return keys;
}

} // namespace

ResultTools::ResultTools(ResultView *view)
    : QObject(view), m_view(view), m_goTo(new GoToBar(view)), m_find(new FindBar(view)), m_saving(new SaveFlow(this))
{
    const QKeySequence goToKey(Qt::CTRL | Qt::Key_G);
    connect(addAction(view, tr("Find"), keysBut(QKeySequence::Find, goToKey)), &QAction::triggered, this,
            &ResultTools::openFind);
    connect(addAction(view, tr("Find next"), keysBut(QKeySequence::FindNext, goToKey)), &QAction::triggered, this,
            &ResultTools::findNext);
    connect(addAction(view, tr("Find previous"),
                      keysBut(QKeySequence::FindPrevious, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G))),
            &QAction::triggered, this, &ResultTools::findPrevious);
    // The default asker opens a file dialog over the view's window; callers may replace AskPath
    // before a save.
    AskPath = [view](const QString &suggested) {
        return SaveFlow::askWithFileDialog(view->window(), tr("Save list as"), suggested);
    };
    connect(addAction(view, tr("Go to line"), {goToKey}), &QAction::triggered, this, &ResultTools::openGoTo);
    m_save = addAction(view, tr("Save list as\u2026"), QKeySequence::keyBindings(QKeySequence::Save));
    connect(m_save, &QAction::triggered, this, &ResultTools::saveAs);
    // Runs each time the view builds its context menu, so the Save entry is made fresh for each
    // menu.
    view->ExtendContextMenu = [this](QMenu *menu) { addToContextMenu(menu); };
}

void ResultTools::openGoTo()
{
    m_find->close();
    m_goTo->open();
}

void ResultTools::openFind()
{
    m_goTo->close();
    m_find->open();
}

// Find Next and Previous with no pattern yet open the strip to type one.
void ResultTools::findNext()
{
    if (m_find->field()->text().isEmpty())
        return openFind();
    m_goTo->close();
    // The strip is opened only when hidden, because open() moves the focus into its field and
    // would take it from wherever it is now.
    if (m_find->isHidden())
        m_find->open();
    m_find->findNext();
}

void ResultTools::findPrevious()
{
    if (m_find->field()->text().isEmpty())
        return openFind();
    m_goTo->close();
    if (m_find->isHidden())
        m_find->open();
    m_find->findPrevious();
}

void ResultTools::addToContextMenu(QMenu *menu)
{
    menu->addSeparator();
    QAction *save = menu->addAction(m_save->text(), this, &ResultTools::saveAs);
    // The shortcut is copied only so the menu shows it. The entry is enabled on the same two
    // conditions that saveAs() checks.
    save->setShortcut(m_save->shortcut());
    save->setEnabled(!m_view->text().isEmpty() && !m_saving->isSaving());
}

// The lines the view has now are saved, also while a search goes on adding to them. One
// save runs at a time; the window of one that has ended closes for the next.
void ResultTools::saveAs()
{
    if (m_view->text().isEmpty() || m_saving->isSaving())
        return;
    const SharedText text = m_view->text();
    const auto lines = quint64(m_view->lineCount());
    // The suggested name is the first line, trimmed and cut to 40 units, with ".txt" added, in the
    // home directory; an empty first line gives "list.txt".
    const QString first = m_view->line(0).trimmed();
    const QString suggested =
        QDir::home().filePath((first.isEmpty() ? tr("list") : first.left(40)) + QStringLiteral(".txt"));
    m_saving->save(
        m_view->window(), AskPath, suggested, [&text] { return ListBytes::forSaving(text); }, lines);
}

SaveProgressDialog *ResultTools::saveProgress() const { return m_saving->progress(); }

} // namespace ListView

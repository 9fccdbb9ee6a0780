#include "resulttools.h"

#include "gotobar.h"
#include "listsaver.h"
#include "resultview.h"
#include "saveprogressdialog.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>

namespace ListView {

namespace {

QAction *addAction(ResultView *view, const QString &text, const QList<QKeySequence> &keys)
{
    auto *action = new QAction(text, view);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    view->addAction(action);
    return action;
}

QString askWithFileDialog(QWidget *parent, const QString &suggested)
{
    return QFileDialog::getSaveFileName(parent, ResultTools::tr("Save list as"), suggested,
                                        ResultTools::tr("Text files (*.txt);;All files (*)"));
}

} // namespace

ResultTools::ResultTools(ResultView *view) : QObject(view), m_view(view), m_goTo(new GoToBar(view))
{
    AskPath = [view](const QString &suggested) { return askWithFileDialog(view->window(), suggested); };
    connect(addAction(view, tr("Go to line"), {QKeySequence(Qt::CTRL | Qt::Key_G)}), &QAction::triggered, this,
            &ResultTools::openGoTo);
    m_save = addAction(view, tr("Save list as\u2026"), QKeySequence::keyBindings(QKeySequence::Save));
    connect(m_save, &QAction::triggered, this, &ResultTools::saveAs);
    view->ExtendContextMenu = [this](QMenu *menu) { addToContextMenu(menu); };
}

void ResultTools::openGoTo() { m_goTo->open(); }

void ResultTools::addToContextMenu(QMenu *menu)
{
    menu->addSeparator();
    menu->addAction(m_save);
    m_save->setEnabled(!m_view->text().isEmpty() && !m_progress);
}

// The lines the view has now are saved, also while a search goes on adding to them.
void ResultTools::saveAs()
{
    if (m_view->text().isEmpty() || m_progress)
        return;
    const SharedText text = m_view->text();
    const auto lines = quint64(m_view->lineCount());
    const QString first = m_view->line(0).trimmed();
    const QString suggested = QDir::home().filePath((first.isEmpty() ? tr("list") : first.left(40)) + QStringLiteral(".txt"));
    const QString path = AskPath(suggested);
    if (path.isEmpty())
        return;
    auto *saver = new ListSaver(path, ListBytes::forSaving(text), lines);
    m_progress = new SaveProgressDialog(saver, m_view->window());
    connect(m_progress, &QObject::destroyed, this, [this] { m_progress = nullptr; });
    m_progress->show();
    saver->start();
}

} // namespace ListView

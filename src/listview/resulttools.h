#pragma once

#include <QObject>
#include <functional>

class QAction;
class QMenu;

namespace ListView {

class FindBar;
class GoToBar;
class ResultView;
class SaveFlow;
class SaveProgressDialog;

// The tools a result view offers beyond copying, on standard keys while the focus is in
// the view or in one of its strips: Ctrl+G opens the go-to strip (GoToBar); Find opens
// the find strip (FindBar), and Find Next and Find Previous go from match to match (F3,
// Shift+F3; the desktop's Ctrl+G for Find Next stays going to a line); Save (Ctrl+S, also
// in the view's context menu) writes the lines the view has at that moment to a file the
// user picks (SaveFlow: a ListSaver and its SaveProgressDialog). One strip is open at a
// time. Nothing shows and nothing takes space until a tool is used.
class ResultTools : public QObject {
    Q_OBJECT

public:
    explicit ResultTools(ResultView *view);

    GoToBar *goToBar() const { return m_goTo; }
    FindBar *findBar() const { return m_find; }
    // The save under way or just ended, if its window is open.
    SaveProgressDialog *saveProgress() const;

    // Asks for the file to save to, given a suggested name; empty to give up. A file
    // dialog (Qt's own, or the desktop's portal where the platform offers one) unless
    // replaced.
    std::function<QString(const QString &suggested)> AskPath;

public slots:
    void openGoTo();
    void openFind();
    void findNext();
    void findPrevious();
    void saveAs();

private:
    void addToContextMenu(QMenu *menu);

    ResultView *m_view;
    GoToBar *m_goTo;
    FindBar *m_find;
    QAction *m_save;
    SaveFlow *m_saving;
};

} // namespace ListView

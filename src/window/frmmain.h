#pragma once

#include "controls.h"
#include "form.h"
#include "menu.h"
#include "picturebox.h"
#include "resultbox.h"
#include "startstop.h"
#include "statstick.h"
#include "timer.h"
#include "titletext.h"
#include "windowstate.h"

#include <QPointer>

namespace ListView {
class WordsPanel;
}

// frmMain: the program's one window.
//
// Pieces. The controls below, laid out in createControls() from the window's layout
// table; the hidden popup menu mnuContext, opened from the tray icon; the state record
// `state`; three pieces from their own subsystems: the Start/Stop command
// (m_search, read through search(); src/run), the statistics tick (m_statsTick,
// src/stats) and the tray icon (mSystemTray, src/tray), which reports the icon's mouse
// presses to pctSysTray; and the Words panel (m_wordsPanel, src/wordspanel), made when
// the result box's find strip first asks for it.
//
// Ownership. The window widget that form.create() makes has no parent; every control's
// widget is its child, and so is the Words panel's, a window of its own that stays above
// it. The destructor takes the tray icon away and deletes that widget, and with it every
// control's widget and the panel (which cancels its count and waits for its thread).
//
// Data flow. The user's clicks, typing and mouse moves reach the handlers below through
// the runtime's controls. Start runs a whole search inside cmdAction_Click; while it
// runs, every other handler runs inside its event pump and talks to it only through
// state.searching. The search writes the status line, title, bar and result box; the
// tick writes the three statistics labels; the idle handlers bring back the "Ready" look.
// Every way back to idle (Stop, a No to the tick's question, the Done ending, the load
// step) gives the run's controls (m_run) back through backToIdle(), runcontrols.h.
//
// Files. frmmain.cpp: the layout table and the wiring; load.cpp: the load step;
// handlers.cpp: every other handler; programicon.cpp: the window's and the tray's icon.
class frmMain {
public:
    frmMain();
    ~frmMain();
    frmMain(const frmMain &) = delete;
    frmMain &operator=(const frmMain &) = delete;

    // The load step: runs before the window is first shown, and with a word on the
    // command line runs the whole search.
    void Form_Load();
    // Shows the window (not modal).
    void Show();

    // Handlers, named by control and event.
    void cmdAction_Click();
    void mnuContextAction_Click();
    void cmdCopy_Click();
    void mnuContextCopy_Click();
    void cmdExit_Click();
    void mnuContextExit_Click();
    void Form_Unload();
    void txtWord_Change();
    void txtReturn_Change();
    void txtReturn_CopyRefused();
    void txtReturn_WordsRequested(const QString &word, qsizetype linesFound);
    void chkShowStats_Click();
    void chkRealTimeDisplay_Click();
    void tmrTimeRemaining_Timer();
    void pctSysTray_MouseMove(const Runtime::MouseArgs &args);
    // The twenty idle events: clicks and mouse moves that bring back the ready look.
    void IdleEvent();
    void ShowReadyState();

    Runtime::Form form;
    Runtime::Label Label1;
    Runtime::TextBox txtWord;
    Runtime::CheckBox chkShowStats;
    Runtime::CheckBox chkRealTimeDisplay;
    Runtime::CheckBox chkConfirmLong;
    Runtime::CommandButton cmdAction;
    Runtime::CommandButton cmdCopy;
    Runtime::CommandButton cmdExit;
    Runtime::PictureBox pctSysTray;
    Runtime::Label Label2;
    Runtime::ResultBox txtReturn;
    Runtime::Shape shpStatus;
    Runtime::Label lblStatus;
    Runtime::Label lblTimePassed;
    Runtime::Label lblTimeRemaining;
    Runtime::Label lblSpeed;
    Runtime::Timer tmrTimeRemaining;

    Runtime::PopupMenu mnuContext{QStringLiteral("SysTray Context Menu")};
    Runtime::MenuItem mnuContextAction;
    Runtime::MenuItem mnuContextCopy;
    Runtime::MenuItem mnuContextExit;

    WindowState state;

    // Figures the window's behaviour takes from its layout table: the progress bar's
    // width at 100% (the status line's width) and the height of the statistics band
    // that unchecking "Show s&peed stats" takes off the window (its three rows).
    static const double fullBarWidth;
    static const double statisticsBandHeight;

    const StartStopCommand &search() const { return m_search; }

private:
    void createControls();
    void createMenu();
    void connectSignals();
    void setTabOrder();
    void leave();

    RunControls m_run; // the controls a run locks, for every way back to idle
    StartStopCommand m_search;
    StatsTick m_statsTick;
    QPointer<ListView::WordsPanel> m_wordsPanel; // a window of its own, made on the first Words
};

#include "frmmain.h"

#include "application.h"
#include "clipboard.h"
#include "messagebox.h"
#include "msystemtray.h"
#include "notifyicondata.h"
#include "twips.h"
#include "wordspanel.h"

#include <cmath>

using namespace Runtime;

// Start and Stop, and the statistics tick: each in its own subsystem -----------------------

void frmMain::cmdAction_Click() { m_search.click(); }
void frmMain::mnuContextAction_Click() { m_search.click(); }
void frmMain::tmrTimeRemaining_Timer() { m_statsTick.tick(); }

// The idle look ----------------------------------------------------------------------------

void frmMain::ShowReadyState()
{
    lblStatus.setCaption(QStringLiteral("Ready"));
    shpStatus.setWidth(0);
    setColours(m_run, ButtonFace);
    form.setCaption(titleText());
}

void frmMain::IdleEvent()
{
    if (state.searching == 0)
        ShowReadyState();
}

// Enabling rules ---------------------------------------------------------------------------

void frmMain::txtWord_Change()
{
    const bool hasWord = !txtWord.text().isEmpty();
    cmdAction.setEnabled(hasWord);
    mnuContextAction.setEnabled(hasWord);
}

void frmMain::txtReturn_Change()
{
    // Reads the word box, not the result box: after a search both are filled.
    const bool canCopy = !txtWord.text().isEmpty() && state.searching == 0;
    cmdCopy.setEnabled(canCopy);
    mnuContextCopy.setEnabled(canCopy);
}

// The two options --------------------------------------------------------------------------

void frmMain::chkShowStats_Click()
{
    form.setHeight(chkShowStats.value() == 1 ? state.fullformheight : state.fullformheight - statisticsBandHeight);
    if (state.searching == 0)
        ShowReadyState();
}

void frmMain::chkRealTimeDisplay_Click()
{
    if (chkRealTimeDisplay.value() == 1) {
        const int answer = MsgBox(QLatin1String("Enabling real-time result displaying can slow the program down by 30 "
                                                "words/sec!")
                                      + QLatin1Char('\r') + QLatin1String("Are you sure you want to enable real-time?"),
                                  QStringLiteral("Real-Time Confirm"));
        if (answer == vbNo)
            chkRealTimeDisplay.setValue(0); // raises this handler again, nested
    }
    if (chkRealTimeDisplay.value() == 0 && state.searching == 1)
        txtReturn.setText(QString());
    if (state.searching == 0)
        ShowReadyState();
}

// Copying ----------------------------------------------------------------------------------

// The clipboard's data are made from the result box's text (the computed list) when a
// client asks for them. A copy whose data would not leave the memory rule's margin free is
// refused before anything is allocated; the list, the window and the run's outcome stay as they were, and the status
// line and the title say why.
void frmMain::cmdCopy_Click()
{
    if (!ListView::CopyToClipboard(txtReturn.text())) {
        txtReturn_CopyRefused();
        return;
    }
    lblStatus.setCaption(QStringLiteral("Sent to clipboard"));
    form.setCaption(lblStatus.caption());
}

void frmMain::txtReturn_CopyRefused()
{
    lblStatus.setCaption(QStringLiteral("Too large to copy"));
    form.setCaption(lblStatus.caption());
}

void frmMain::mnuContextCopy_Click() { cmdCopy_Click(); }

// The Words panel is made on the first request, beside the window; it answers the strip
// that asked, and opens for the list's word.
void frmMain::txtReturn_WordsRequested(const QString &word, qsizetype linesFound)
{
    if (!m_wordsPanel) {
        m_wordsPanel = new ListView::WordsPanel(form.widget());
        m_wordsPanel->serve(txtReturn.findBar());
    }
    m_wordsPanel->showFor(word, linesFound);
}

// Leaving ----------------------------------------------------------------------------------

void frmMain::leave()
{
    RemoveTrayIcon(pctSysTray);
    App::end();
}

void frmMain::cmdExit_Click() { leave(); }
void frmMain::mnuContextExit_Click() { leave(); }
void frmMain::Form_Unload() { leave(); }

// The tray icon's messages -----------------------------------------------------------------

void frmMain::pctSysTray_MouseMove(const MouseArgs &args)
{
    // The shell's mouse message, compared exactly in single precision.
    const float message = float(args.x) / float(twipsPerPixelX());
    if (message == float(WM_LBUTTONDOWN)) {
        Show();
    } else if (message == float(WM_RBUTTONDOWN)) {
        MenuItem *defaultItem = mnuContextAction.enabled() ? &mnuContextAction : &mnuContextExit;
        form.popupMenu(mnuContext, TPM_RIGHTALIGN, App::screenWidth(), App::screenHeight(), defaultItem);
    }
}

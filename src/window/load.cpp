#include "frmmain.h"

#include "application.h"
#include "msystemtray.h"
#include "shellnotify.h"

#include <cmath>

using namespace Runtime;

// The load step, before the window is first shown.
void frmMain::Form_Load()
{
    AddTrayIcon(pctSysTray, titleText());
    setTrayMenu(pctSysTray.hWnd(), mnuContext.menu()); // for StatusNotifierItem hosts only
    state.fullformheight = std::int16_t(std::nearbyint(form.height()));
    tmrTimeRemaining.setEnabled(false);
    form.setHeight(state.fullformheight);
    const QString startWord = App::commandLine().toUpper();
    txtReturn.setText(QString());
    backToIdle(m_run, state, StoppingStatus::None, TimerAndBar::LeftToCaller);
    chkShowStats.setValue(1);
    chkRealTimeDisplay.setValue(0);
    chkConfirmLong.setValue(1);
    ShowReadyState();
    if (!startWord.isEmpty()) {
        txtWord.setText(startWord);
        // The search runs before the window is first shown, with the tray icon as the
        // program's only sign. Where no icon could be added there would be nothing to
        // see or stop for the whole run, so the window comes first then.
        if (!trayIconShown(pctSysTray.hWnd()))
            Show();
        cmdAction_Click();
    } else {
        txtWord.setText(QString());
    }
}

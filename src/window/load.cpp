#include "frmmain.h"

#include "application.h"
#include "msystemtray.h"

#include <cmath>

using namespace Runtime;

// The load step, before the window is first shown.
void frmMain::Form_Load()
{
    AddTrayIcon(pctSysTray, titleText());
    state.fullformheight = std::int16_t(std::nearbyint(form.height()));
    tmrTimeRemaining.setEnabled(false);
    form.setHeight(state.fullformheight);
    const QString startWord = App::commandLine().toUpper();
    txtReturn.setText(QString());
    state.searching = 0;
    cmdAction.setCaption(QStringLiteral("&Start"));
    mnuContextAction.setCaption(QStringLiteral("&Start"));
    txtWord.setEnabled(true);
    chkShowStats.setEnabled(true);
    chkConfirmLong.setEnabled(true);
    chkShowStats.setValue(1);
    chkRealTimeDisplay.setValue(0);
    chkConfirmLong.setValue(1);
    shpStatus.setWidth(0);
    form.setCaption(titleText());
    form.setBackColor(ButtonFace);
    chkConfirmLong.setBackColor(ButtonFace);
    chkRealTimeDisplay.setBackColor(ButtonFace);
    chkShowStats.setBackColor(ButtonFace);
    if (!startWord.isEmpty()) {
        txtWord.setText(startWord);
        cmdAction_Click();
    } else {
        txtWord.setText(QString());
    }
}

#pragma once

#include "controls.h"
#include "form.h"
#include "menu.h"
#include "resultbox.h"
#include "runcontrols.h"
#include "timer.h"
#include "windowstate.h"

// The controls that the Start/Stop command and the statistics tick read and write, never
// created: no widget, no window, only the values the controls keep. A test puts the
// command or the tick on them as frmMain puts them on its own. The captions and values are the window's at
// load (an idle run with "Ready" and both options checked), so a test starts where a user
// would.
struct BareControls {
    BareControls()
    {
        lblStatus.setCaption(QStringLiteral("Ready"));
        cmdAction.setCaption(ActionCaption::start());
        mnuContextAction.setCaption(ActionCaption::start());
        chkShowStats.setValue(1);
        chkConfirmLong.setValue(1);
        txtReturn.setToolTip(QStringLiteral("0 combos found"));
    }

    Runtime::Form window;
    Runtime::Label lblStatus;
    Runtime::Shape shpStatus;
    Runtime::Timer tmrTimeRemaining;
    Runtime::CommandButton cmdAction;
    Runtime::MenuItem mnuContextAction{};
    Runtime::TextBox txtWord;
    Runtime::CheckBox chkShowStats;
    Runtime::CheckBox chkConfirmLong;
    Runtime::CheckBox chkRealTimeDisplay;
    Runtime::ResultBox txtReturn;
    Runtime::Label lblTimePassed;
    Runtime::Label lblTimeRemaining;
    Runtime::Label lblSpeed;
    WindowState state;

    RunControls run()
    {
        return {window,           lblStatus, shpStatus,    tmrTimeRemaining, cmdAction,
                mnuContextAction, txtWord,   chkShowStats, chkConfirmLong,   chkRealTimeDisplay};
    }
};

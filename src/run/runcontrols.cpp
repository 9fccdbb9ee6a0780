/*
 * Moves the shared controls between their running and idle faces. lockForRun and backToIdle both
 * go through the same two helpers, so cmdAction and its context-menu item always carry the same
 * caption, and the three inputs are enabled or disabled together.
 */
#include "runcontrols.h"

#include "controls.h"
#include "form.h"
#include "menu.h"
#include "timer.h"

namespace {

void setActionCaptions(const RunControls &c, const QString &caption)
{
    c.cmdAction.setCaption(caption);
    c.mnuContextAction.setCaption(caption);
}

void setWordAndOptionsEnabled(const RunControls &c, bool enabled)
{
    c.txtWord.setEnabled(enabled);
    c.chkShowStats.setEnabled(enabled);
    c.chkConfirmLong.setEnabled(enabled);
}

} // namespace

void backToIdle(const RunControls &c, WindowState &state, StoppingStatus status, TimerAndBar timerAndBar)
{
    // StoppingStatus::None writes nothing here. Aborting writes only the status line.
    if (status != StoppingStatus::None)
        c.lblStatus.setCaption(QStringLiteral("Aborting..."));
    if (status == StoppingStatus::AbortingInTitle)
        c.window.setCaption(c.lblStatus.caption());
    if (timerAndBar == TimerAndBar::Reset) {
        c.tmrTimeRemaining.setEnabled(false);
        c.shpStatus.setWidth(0);
    }
    state.searching = 0;
    setActionCaptions(c, ActionCaption::start());
    setWordAndOptionsEnabled(c, true);
}

void lockForRun(const RunControls &c, WindowState &state)
{
    state.searching = 1;
    setActionCaptions(c, ActionCaption::stop());
    setWordAndOptionsEnabled(c, false);
}

void setColours(const RunControls &c, Runtime::OleColor colour)
{
    c.window.setBackColor(colour);
    c.chkConfirmLong.setBackColor(colour);
    c.chkRealTimeDisplay.setBackColor(colour);
    c.chkShowStats.setBackColor(colour);
}

// The share is divided by 100 before the multiply, and the product is cast through float. For
// example, a fullWidth of 1000 and 33.3333333333 percent gives a double of 333.333333…, which
// comes back as about 333.33334.
double barWidth(double fullWidth, double percentage) { return double(float(fullWidth * (percentage / 100))); }

#pragma once

#include "colour.h"
#include "windowstate.h"

#include <QString>

namespace Runtime {
class CheckBox;
class CommandButton;
class Form;
class Label;
class MenuItem;
class Shape;
class TextBox;
class Timer;
} // namespace Runtime

// The captions of cmdAction and mnuContextAction: Start while idle, Stop while a run goes on.
namespace ActionCaption {
inline QString start() { return QStringLiteral("&Start"); }
inline QString stop() { return QStringLiteral("&Stop"); }
} // namespace ActionCaption

// The controls a run locks while it goes on and every way back to idle gives back: the
// status line and the title, the bar, the statistics timer, the Start/Stop captions, the
// word box and the two options a run disables, and the check boxes' colours.
//
// The Stop face, the tick's abort, the Done ending and the load step all return to idle
// through backToIdle(); they differ only in what it writes first (the stopping status,
// with or without the title) and in whether it resets the timer and the bar itself.
struct RunControls {
    Runtime::Form &window;
    Runtime::Label &lblStatus;
    Runtime::Shape &shpStatus;
    Runtime::Timer &tmrTimeRemaining;
    Runtime::CommandButton &cmdAction;
    Runtime::MenuItem &mnuContextAction;
    Runtime::TextBox &txtWord;
    Runtime::CheckBox &chkShowStats;
    Runtime::CheckBox &chkConfirmLong;
    Runtime::CheckBox &chkRealTimeDisplay; // its colour only: it stays enabled through a run
};

// What the way back writes before it gives the controls back.
enum class StoppingStatus {
    None,            // the Done ending and the load step write their own status and title
    Aborting,        // the tick's abort: "Aborting..."; the title keeps the last progress line
    AbortingInTitle, // the Stop face: "Aborting..." as status line and title
};

// Whether the way back switches the timer off and empties the bar. The load step does
// both at its own steps: the timer first of all, the bar with the idle look.
enum class TimerAndBar { Reset, LeftToCaller };

// The way back to idle, in this order: the stopping status (and title), timer off, bar
// empty, searching <- 0, "&Start" on cmdAction then mnuContextAction, then txtWord,
// chkShowStats and chkConfirmLong enabled. The running search, if any, sees `searching`
// cleared at its next loop test. Colours are left alone: each ending sets its own.
void backToIdle(const RunControls &c, WindowState &state, StoppingStatus status, TimerAndBar timerAndBar);

// The start's counterpart, in this order: searching <- 1, "&Stop" on cmdAction then
// mnuContextAction, then txtWord, chkShowStats and chkConfirmLong disabled.
void lockForRun(const RunControls &c, WindowState &state);

// The background colour of the window, then of chkConfirmLong, chkRealTimeDisplay and
// chkShowStats: button face while idle and running, light green after a run done.
void setColours(const RunControls &c, Runtime::OleColor colour);

// The bar's width in twips for a share of the run done (0 to 100): the full width times
// the share, kept in single precision as the bar's width always was. O(1).
double barWidth(double fullWidth, double percentage);

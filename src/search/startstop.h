#pragma once

#include "windowstate.h"

#include <cstdint>

namespace Runtime {
class CheckBox;
class CommandButton;
class Form;
class Label;
class MenuItem;
class ResultBox;
class Shape;
class TextBox;
class Timer;
} // namespace Runtime

// The controls the Start/Stop command reads and writes.
struct SearchControls {
    Runtime::Form &window;
    Runtime::TextBox &txtWord;
    Runtime::CommandButton &cmdAction;
    Runtime::MenuItem &mnuContextAction;
    Runtime::CheckBox &chkShowStats;
    Runtime::CheckBox &chkConfirmLong;
    Runtime::CheckBox &chkRealTimeDisplay;
    Runtime::ResultBox &txtReturn;
    Runtime::Label &lblStatus;
    Runtime::Shape &shpStatus;
    Runtime::Timer &tmrTimeRemaining;
};

// The Start/Stop command: the click of cmdAction and of mnuContextAction.
//
// While idle it runs a whole search inside itself: it upper-cases the word and makes
// n! passes, one per permutation of the word's positions. Each pass tests the candidate
// (ArrangementFilter), writes the progress line, the title and the bar, advances the
// odometer (whose n^n examined settings are where the event pump runs every other
// handler) and keeps the candidate if it is new. It ends as "Done!" after the last pass,
// or as "Aborted!" at the first loop test that finds `searching` cleared.
//
// While a search runs it can only be reached from inside that search's event pump, and
// then it is the Stop face: it restores the idle controls and clears `searching`.
//
// Cost per pass: one O(n) filter test (O(1) when all characters differ), one
// amortised-O(1) odometer advance and a few stored settings (the progress line is kept
// as its numbers and formatted only when read); per kept arrangement, n + 2 units
// appended to the list. Widgets are updated only when the pump services events, not per
// pass. A list that would outgrow the memory the machine can spare stops the run as
// Stop does (ListGrowth).
class StartStopCommand {
public:
    StartStopCommand(const SearchControls &controls, WindowState &state);

    void click();

    // Whether a run is on the stack, including one that is stopping.
    bool runInProgress() const { return m_running; }

private:
    void stop();
    void runSearch();

    SearchControls m_controls;
    WindowState &m_state;
    bool m_running = false;
};

// "Lettrune 1.1.3": the program's name and version, built afresh at each use.
QString titleText();

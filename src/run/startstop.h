#pragma once

#include "runcontrols.h"
#include "windowstate.h"

#include <cstdint>

namespace Runtime {
class ResultBox;
} // namespace Runtime

// The controls the Start/Stop command reads and writes: those a run locks and gives
// back (RunControls), the result box, and the bar's width at 100%, which the window's
// layout gives.
struct SearchControls : RunControls {
    Runtime::ResultBox &txtReturn;
    double fullBarWidth;
};

// The Start/Stop command: the click of cmdAction and of mnuContextAction. A thin layer
// between the window's controls and the search engine (SearchEngine).
//
// While idle it starts a run: it sets up the controls, upper-cases the word and runs a
// SearchEngine over it inside itself, then writes the engine's ending ("Done!" or
// "Aborted!") and its list into the controls. While a search runs it can only be reached
// from inside that search's event pump, and then it is the Stop face: it restores the
// idle controls and clears `searching`, which the engine hears of at its next loop test
// through the event pump (its pacer).
//
// During a run nothing is written per pass. The status line and the title hold a
// caption source that formats the engine's counters when read; the bar, the tooltip and
// `numdone` are brought up to date by the pump's publisher, when the pump is about to
// service events or run a test hook; only then does the layer read chkRealTimeDisplay
// (to show the list so far live) and mark the tooltip. The list is computed, not stored,
// so a run's memory does not grow with it.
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

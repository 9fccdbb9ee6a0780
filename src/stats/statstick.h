#pragma once

#include "runcontrols.h"
#include "windowstate.h"

#include <QString>

// The controls the statistics tick reads and writes: its three labels, and the run's
// controls (RunControls), of which it reads chkConfirmLong and which its abort gives back.
struct StatsControls : RunControls {
    Runtime::Label &lblTimePassed;
    Runtime::Label &lblTimeRemaining;
    Runtime::Label &lblSpeed;
};

// The tick of tmrTimeRemaining, once a second while a search with statistics runs. It
// always runs nested in the search's event pump, with the search suspended.
//
// Each tick counts one more second (TimePassed: ticks are the only clock), estimates the
// time left from the share of passes done, and writes "Time Passed:H:MM:SS",
// "Time Left:H:MM:SS" and "Rate:N words/sec". On the first tick of a run whose
// estimate's minutes field is over 10 it asks whether to go on; No stops the run.
//
// A tick that arrives while that question is still open (the timer keeps running under
// it) counts and writes its figures but does not ask again: the open question counts as
// already asked.
class StatsTick {
public:
    StatsTick(const StatsControls &controls, WindowState &state);

    void tick();

private:
    void abortSearch();

    StatsControls m_controls;
    WindowState &m_state;
    bool m_questionOpen = false;
};

// The long-process question's prompt for a remaining time text.
QString longProcessPrompt(const QString &remainingText);

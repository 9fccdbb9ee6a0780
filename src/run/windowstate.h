#pragma once

#include "count.h"

#include <cstdint>

// The window's state record: the few fields through which the Start/Stop command, the
// statistics tick and the window's handlers talk to each other. It lives as long as the
// window; the values of one run (the word, the positions, the list) live in the run.
struct WindowState {
    std::int16_t searching = 0;      // 1 while a run is in progress; clearing it stops the run
    std::uint64_t TimePassed = 0;    // statistics ticks handled in this run: the only clock
    Count numposs;                   // n!, the candidates of this run
    std::uint64_t numdone = 0;       // the pass being handled, from 1; published by the run, at most 2^64 - 1
    bool alreadycheckedlong = false; // whether the long-process question had its chance
    std::int16_t fullformheight = 0; // the window's full outer height in twips, from loading
};

#pragma once

#include <QString>
#include <cstdint>

// Grows the buffer that keeps a search's list, and refuses to grow it into the memory
// the rest of the machine needs.
//
// The list is kept once, as UTF-16 with n + 2 units a line (an 87 MB list for ten
// letters; 187 GB for thirteen). Growth happens in steps that at least double the
// capacity, so the availability check runs O(log size) times per run. A step that would
// leave less than the margin available is cut down to what fits; when not even one more
// line fits, makeRoom answers false and the search stops with the list it has.
//
// The margin is the larger of 256 MiB and 1/16 of the machine's memory (or of the
// process's address-space limit, when smaller): room for the window, the clipboard's
// copy of a finished list of tens of megabytes, and the rest of the desktop.
class ListGrowth {
public:
    ListGrowth();

    // Makes room for `units` more units after the list's end. False when the memory
    // margin does not allow it; the list is then unchanged.
    bool makeRoom(QString &list, qsizetype units);

    // Reserves the list's expected final size up front when that fits comfortably.
    void reserveUpTo(QString &list, qsizetype units);

private:
    std::int64_t bytesAllowed() const;
    std::int64_t m_margin;
};

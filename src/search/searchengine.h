#pragma once

#include "arrangementfilter.h"
#include "arrangementlist.h"
#include "count.h"
#include "keptstretches.h"
#include "odometer.h"
#include "pacer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One search over a word: the odometer, the duplicate rule and the counts, stepping with
// a pacer (the event pump), on the C++ standard library alone.
//
//   SearchEngine search(u"TEA");
//   if (search.run(pacer) == SearchEngine::Ending::Done)   // pacer: the event pump, or a test's
//       lines = search.foundCount();   // 6: the list is the first 6 lines of ArrangementList(u"TEA")
//
// Pieces and data flow. Pass k handles the odometer's k-th permutation: it is either a
// duplicate (totalCount falls by one) or new (counted after the pass's advance). Nothing
// is written per line: the list is the first foundCount() lines of an ArrangementList,
// computed when read. The advance calls the pacer once per examined setting; inside it
// every other handler of the program may run, and those handlers see the run only
// through the counters below. A run asks the pacer keepGoing() at each loop test, once a
// pass, and ends as Aborted on false; it ends as Done after the last permutation's pass.
//
// Skipping. For a word with repeated characters most candidates are duplicates. From a
// kept setting the run finds the next kept one directly (KeptStretches) and accounts the
// passes and examined settings between in bulk: the counters jump to those of the last
// duplicate pass before it, and the pacer takes the stretch's settings as one block. So a
// run costs O(lines), not O(n!), for words of up to 4096 characters, whose counts are
// exact at any size; longer words walk pass by pass and their total stays n!. Whenever
// someone looks (a test hook at an exact call, or the pump servicing every call) inside a
// stretch, the stretch is split there, so the observer sees the exact pass its call
// belongs to; a servicing at the end of a block sees the pass that block ends in. The run
// ends when no kept setting follows, after accounting the rest of the walk.
//
// Batches. While nobody looks at single calls, passes go in batches of 1024 lines, in
// every list of fewer than 2^64 lines: a word whose characters all differ moves its
// odometer 1024 passes on, a word with repeats 1024 kept settings on. Kept setting k is
// line k of the list, so the batch's last kept setting is that line unranked, O(n + t k) for a tail of t places and
// k kinds, not 1024 steps; its passes and examined settings are the differences of the
// ranks and readings at the batch's two ends (O(n), in 64 bits up to 15 characters). So
// a batch costs about a microsecond for twelve letters, a nanosecond a line. The
// batch's last pass tells the pacer every setting the batch examined, during its own
// advance, with the counters of that pass; the loop test follows the batch, as it
// follows the block that a single stretch is.
class SearchEngine {
public:
    enum class Ending { Done, Aborted };

    // searchWord: the upper-cased word, at least one character.
    explicit SearchEngine(std::u16string searchWord);

    // Runs to the ending. The pacer's keepGoing() is read at every loop test; false ends
    // the run as Aborted. Handlers inside the pacer's calls may make it false.
    Ending run(Pacer &pacer);

    // n, the word's characters (a surrogate pair is one): the odometer's wheels.
    int length() const { return m_n; }
    // n!, the candidates the run examines (the window's `numposs`).
    const Count &candidateCount() const { return m_candidates; }
    // The pass in hand (the window's `numdone`): 1 at the start, n! + 1 after a
    // complete run.
    const ExactCount &currentPass() const { return m_pass; }
    std::uint64_t foundCount() const { return m_found; }
    Count totalCount() const;
    // currentPass / candidateCount x 100, unrounded; 0 when the count is beyond a double.
    double percentage() const;
    // The whole list the run walks towards; the run has reached its first foundCount()
    // lines.
    const std::shared_ptr<const ArrangementList> &list() const { return m_list; }
    const PositionOdometer &odometer() const { return m_odometer; }

private:
    // Handles the rest of a pass from a setting of a word with repeats, and maybe the
    // stretch of duplicates after it. True when the run is done.
    bool walkStretch(bool isNew, Pacer &pacer);
    // The next batch: from `line`, the line of the list that the kept setting in hand
    // is, `lines` lines (linesPerBatch, or up to the last line, when the walk wraps).
    struct BatchSpan {
        std::uint64_t line = 0;
        std::uint64_t lines = 0;
        bool wrapped = false;
    };
    BatchSpan nextBatch() const;
    // Accounts a batch of `lines` kept settings over `passes` passes and `settings`
    // examined settings, telling the pacer during the batch's last pass.
    // lastStretchIsOnePass: the last kept setting's stretch is its own pass alone.
    void accountBatch(Pacer &pacer, std::uint64_t lines, const ExactCount &passes, bool lastStretchIsOnePass,
                      std::uint64_t settings);
    // A batch of passes of a word whose characters all differ, while nobody looks at
    // single calls. True when the run is done.
    bool runBatch(Pacer &pacer);
    // A batch of stretches from a kept setting of a word with repeats of up to 15
    // characters, while nobody looks at single calls. True when the run is done.
    bool runKeptBatch(Pacer &pacer);

    static constexpr std::uint64_t linesPerBatch = 1024;

    int m_n;
    Count m_candidates;
    double m_candidatesValue;
    PositionOdometer m_odometer;
    ArrangementFilter m_filter;
    std::unique_ptr<KeptStretches> m_stretches;
    ExactCount m_factorial;           // n!, or 0 beyond KeptStretches::longestCountedWord
    std::vector<std::int32_t> m_kept; // scratch for batches: elements 1..n of a kept setting
    std::shared_ptr<const ArrangementList> m_list;
    ExactCount m_pass = 1;
    ExactCount m_duplicates = 0;
    std::uint64_t m_found = 1;
    bool m_atKept = true; // the odometer's setting is a kept one (skipping words)
};

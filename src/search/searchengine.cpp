#include "searchengine.h"

#include "textcoding.h"

#include <cmath>

SearchEngine::SearchEngine(std::u16string searchWord)
    : m_n(characterCount(searchWord)), m_candidates(FindFactorial(m_n)), m_candidatesValue(m_candidates.toDouble()),
      m_odometer(m_n), m_filter(searchWord), m_kept(std::size_t(m_n) + 1, 0)
{
    if (m_n > KeptStretches::longestCountedWord) {
        // Beyond: no exact counts; every pass is walked and the total stays n!, as counted.
    } else if (!m_filter.allDistinct()) {
        m_stretches = std::make_unique<KeptStretches>(searchWord);
        m_factorial = m_stretches->factorials().back();
    } else {
        m_factorial = factorials(m_n).back();
    }
    m_list = std::make_shared<const ArrangementList>(std::move(searchWord));
}

Count SearchEngine::totalCount() const
{
    return m_factorial != 0 ? Count::fromExact(m_factorial + 1 - m_duplicates) : m_candidates;
}

double SearchEngine::percentage() const
{
    return std::isinf(m_candidatesValue) ? 0.0 : nearestFloat<double>(m_pass) / m_candidatesValue * 100;
}

SearchEngine::Ending SearchEngine::run(Pacer &pacer)
{
    const std::int32_t *positions = m_odometer.positions().data();
    // Batches count lines in 64 bits.
    const bool batches = m_filter.allDistinct() && m_list->lineCount() != UINT64_MAX;
    const bool keptBatches = m_stretches && m_list->lineCount() != UINT64_MAX;
    for (;;) {
        if (!pacer.keepGoing())
            return Ending::Aborted;
        const bool nobodyLooks = pacer.callsBeforeLook() == UINT64_MAX;
        if (batches && nobodyLooks) {
            if (runBatch(pacer))
                return Ending::Done;
            continue;
        }
        if (keptBatches && nobodyLooks && m_atKept) {
            if (runKeptBatch(pacer))
                return Ending::Done;
            continue;
        }
        // The first candidate is the word itself, which the list starts with.
        const bool isNew = m_pass != 1 && (m_stretches ? m_atKept : m_filter.isFirstOfItsArrangement(positions));
        if (!isNew)
            ++m_duplicates;
        if (m_stretches) {
            if (walkStretch(isNew, pacer))
                return Ending::Done;
            continue;
        }
        m_odometer.advance(pacer);
        m_found += isNew;
        ++m_pass;
        if (m_odometer.wrapped())
            return Ending::Done;
    }
}

SearchEngine::BatchSpan SearchEngine::nextBatch() const
{
    // Pass 1 handles line 0, which the found count holds from the start; at any later
    // kept setting the lines before it are exactly those found.
    BatchSpan span;
    span.line = m_pass == 1 ? 0 : m_found;
    const std::uint64_t lastLine = m_list->lineCount() - 1;
    span.wrapped = lastLine - span.line < linesPerBatch;
    span.lines = span.wrapped ? lastLine - span.line + 1 : linesPerBatch;
    return span;
}

void SearchEngine::accountBatch(Pacer &pacer, std::uint64_t lines, const ExactCount &passes, bool lastStretchIsOnePass,
                                std::uint64_t settings)
{
    // Each kept setting is new but the run's first pass (the word itself), and the passes
    // between them are duplicates. The pacer hears of the whole batch during its last
    // pass's advance, with the counters of that pass: the last kept setting's own when
    // its stretch is one pass long (its line counts after the advance), else a duplicate.
    const std::uint64_t fromFirstPass = m_pass == 1 ? 1 : 0;
    const bool lastIsKept = lastStretchIsOnePass && !(fromFirstPass && lines == 1);
    // In place, without a temporary `passes - n`: GCC 12 warns falsely (-Warray-bounds)
    // inside cpp_int's copy of one.
    m_duplicates += passes;
    m_duplicates -= lines - fromFirstPass;
    m_pass += passes;
    --m_pass;
    m_found += lines - fromFirstPass - (lastIsKept ? 1 : 0);
    pacer.pump(settings);
    m_found += lastIsKept ? 1 : 0;
    ++m_pass;
}

bool SearchEngine::runBatch(Pacer &pacer)
{
    // Every candidate is kept, so pass k handles line k - 1 of the list, each stretch is
    // one pass, and the batch's end is found by unranking, not by stepping through it.
    const BatchSpan span = nextBatch();
    std::uint64_t settings = 0;
    if (span.wrapped) {
        settings = m_odometer.settingsToWrap();
        m_odometer.wrapToIdentity();
    } else {
        m_list->unrank(span.line + span.lines, m_kept.data());
        settings = m_odometer.settingsTo(m_kept.data());
        m_odometer.jumpTo(1, m_kept.data());
    }
    accountBatch(pacer, span.lines, span.lines, true, settings);
    return span.wrapped;
}

bool SearchEngine::runKeptBatch(Pacer &pacer)
{
    // Kept setting k is line `line` + k of the list, so the batch's last one is found by
    // unranking, and its stretch leads to the batch's end: the next kept setting, or
    // round to the identity.
    KeptStretches &stretches = *m_stretches;
    const BatchSpan span = nextBatch();
    std::int32_t *x = m_kept.data();
    m_list->unrank(span.line + span.lines - 1, x);
    const KeptStretches::Way toLast = stretches.between(m_odometer.positions().data(), x);
    const KeptStretches::Stretch last = stretches.following(x, true);
    const ExactCount lastPasses = span.wrapped ? m_factorial + 1 - m_pass - toLast.passes : last.passes;
    accountBatch(pacer, span.lines, toLast.passes + lastPasses, lastPasses == 1,
                 saturated(ExactCount(toLast.settings) + last.settings));
    if (span.wrapped) {
        m_odometer.wrapToIdentity();
    } else {
        m_odometer.jumpTo(1, x);
        m_odometer.jumpTo(last.from, stretches.next());
    }
    return span.wrapped;
}

bool SearchEngine::walkStretch(bool isNew, Pacer &pacer)
{
    const std::int32_t *positions = m_odometer.positions().data();
    const KeptStretches::Stretch stretch = m_stretches->following(positions, m_atKept);
    const ExactCount passes = stretch.toKept ? stretch.passes : m_factorial + 1 - m_pass;
    const std::uint64_t beforeLook = pacer.callsBeforeLook();

    if (passes == 1 || beforeLook == UINT64_MAX || stretch.settings < beforeLook) {
        // Nobody looks before the stretch's last call: one block. When it spans several
        // passes, the counters are those of its last duplicate, whose advance it ends in.
        if (passes > 1) {
            m_found += isNew;
            m_pass += passes - 1;
            m_duplicates += passes - 1;
        }
        pacer.pump(stretch.settings);
        if (passes == 1)
            m_found += isNew;
        if (stretch.toKept)
            m_odometer.jumpTo(stretch.from, m_stretches->next());
        else
            m_odometer.wrapToIdentity();
        m_atKept = true;
        ++m_pass;
        return !stretch.toKept;
    }

    // Someone looks inside the stretch: account the passes before the one whose advance
    // holds that call, then walk that one.
    const KeptStretches::Stretch part = m_stretches->upToSetting(positions, beforeLook - 1);
    if (part.passes > 0) {
        // As for a whole stretch: when the part is this one pass, its line counts after
        // the advance the block ends in.
        const bool onePass = part.passes == 1;
        m_found += onePass ? false : isNew;
        m_pass += part.passes - 1;
        m_duplicates += part.passes - 1;
        pacer.pump(part.settings);
        m_found += onePass ? isNew : false;
        m_odometer.jumpTo(part.from, m_stretches->next());
        m_atKept = false;
        ++m_pass;
        return false;
    }
    m_odometer.advance(pacer);
    m_found += isNew;
    m_atKept = false; // more than one pass to the next kept setting: this one is a duplicate
    ++m_pass;
    return false;
}

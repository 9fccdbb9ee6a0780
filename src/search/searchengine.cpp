#include "searchengine.h"

SearchEngine::SearchEngine(std::u16string searchWord)
    : m_n(int(searchWord.size())), m_numposs(FindFactorial(m_n)), m_numpossValue(m_numposs.toDouble()),
      m_odometer(m_n), m_filter(searchWord)
{
    if (m_n <= KeptStretches::longestWord) {
        m_factorial = 1;
        for (int i = 2; i <= m_n; ++i)
            m_factorial *= WideCount(i);
        if (!m_filter.allDistinct())
            m_stretches = std::make_unique<KeptStretches>(searchWord);
    }
    m_list = std::make_shared<const ArrangementList>(std::move(searchWord));
}

Count SearchEngine::totalCount() const
{
    return m_factorial != 0 ? Count::fromWide(m_factorial + 1 - m_duplicates) : m_numposs;
}

SearchEngine::Ending SearchEngine::run(const std::int16_t &searching, Pacer &pump)
{
    const std::int32_t *positions = m_odometer.positions().data();
    const bool batches = m_filter.allDistinct() && m_odometer.countsExactly();
    for (;;) {
        if (searching == 0)
            return Ending::Aborted;
        if (batches && pump.callsBeforeLook() == UINT64_MAX) {
            if (runBatch(pump))
                return Ending::Done;
            continue;
        }
        // The first candidate is the word itself, which the list starts with.
        const bool isNew = m_numdone != 1 && (m_stretches ? m_atKept : m_filter.isFirstOfItsArrangement(positions));
        if (!isNew)
            ++m_duplicates;
        if (m_stretches) {
            if (walkStretch(isNew, pump))
                return Ending::Done;
            continue;
        }
        m_odometer.advance(pump);
        m_found += isNew;
        ++m_numdone;
        if (m_odometer.wrapped())
            return Ending::Done;
    }
}

bool SearchEngine::runBatch(Pacer &pump)
{
    // The passes go without loop tests and without the pump, which nobody could act on
    // between two pump calls; the batch's last pass tells the pump every setting the
    // batch examined, during its own advance as a pass does. Every candidate but the
    // run's first (the word itself) is new.
    constexpr int passesPerBatch = 1024;
    const std::uint64_t start = m_odometer.reading();
    int passes = 0;
    bool wrapped = false;
    while (passes < passesPerBatch && !wrapped) {
        wrapped = m_odometer.stepQuietly();
        ++passes;
    }
    const bool fromFirstPass = m_numdone == 1;
    m_duplicates += fromFirstPass ? 1 : 0;
    m_numdone += WideCount(passes - 1);
    m_found += std::uint64_t(passes - 1) - (fromFirstPass && passes > 1 ? 1 : 0);
    pump.pump(m_odometer.reading() - start);
    m_found += fromFirstPass && passes == 1 ? 0 : 1;
    ++m_numdone;
    return wrapped;
}

bool SearchEngine::walkStretch(bool isNew, Pacer &pump)
{
    const std::int32_t *positions = m_odometer.positions().data();
    const KeptStretches::Stretch stretch = m_stretches->following(positions, m_atKept);
    const WideCount passes = stretch.toKept ? stretch.passes : m_factorial + 1 - m_numdone;
    const std::uint64_t beforeLook = pump.callsBeforeLook();

    if (passes == 1 || beforeLook == UINT64_MAX || stretch.settings < beforeLook) {
        // Nobody looks before the stretch's last call: one block. When it spans several
        // passes, the counters are those of its last duplicate, whose advance it ends in.
        if (passes > 1) {
            m_found += isNew;
            m_numdone += passes - 1;
            m_duplicates += passes - 1;
        }
        pump.pump(saturated(stretch.settings));
        if (passes == 1)
            m_found += isNew;
        if (stretch.toKept)
            m_odometer.jumpTo(stretch.from, m_stretches->next());
        else
            m_odometer.wrapToIdentity();
        m_atKept = true;
        ++m_numdone;
        return !stretch.toKept;
    }

    // Someone looks inside the stretch: account the passes before the one whose advance
    // holds that call, then walk that one.
    if (m_n <= KeptStretches::longestExactWord) {
        const KeptStretches::Stretch part = m_stretches->upToSetting(positions, beforeLook - 1);
        if (part.passes > 0) {
            m_found += isNew;
            m_numdone += part.passes - 1;
            m_duplicates += part.passes - 1;
            pump.pump(saturated(part.settings));
            m_odometer.jumpTo(part.from, m_stretches->next());
            m_atKept = false;
            ++m_numdone;
            return false;
        }
    }
    m_odometer.advance(pump);
    m_found += isNew;
    m_atKept = false;   // more than one pass to the next kept setting: this one is a duplicate
    ++m_numdone;
    return false;
}

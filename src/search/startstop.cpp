#include "startstop.h"

#include "application.h"
#include "arrangementfilter.h"
#include "controls.h"
#include "eventpump.h"
#include "form.h"
#include "listgrowth.h"
#include "menu.h"
#include "odometer.h"
#include "progresstext.h"
#include "resultbox.h"
#include "timer.h"

#include <cmath>
#include <memory>

namespace {

const QString startCaption = QStringLiteral("&Start");
const QString stopCaption = QStringLiteral("&Stop");
constexpr double fullBarWidth = 3732;
// Reserving the whole list up front avoids regrowing it; beyond this many units the
// list grows as it goes.
constexpr std::int64_t largestReservation = std::int64_t(1) << 28;

class RunningFlag {
public:
    explicit RunningFlag(bool &flag) : m_flag(flag) { m_flag = true; }
    ~RunningFlag() { m_flag = false; }
    RunningFlag(const RunningFlag &) = delete;
    RunningFlag &operator=(const RunningFlag &) = delete;

private:
    bool &m_flag;
};

void setColours(const SearchControls &c, Runtime::OleColor colour)
{
    c.window.setBackColor(colour);
    c.chkConfirmLong.setBackColor(colour);
    c.chkRealTimeDisplay.setBackColor(colour);
    c.chkShowStats.setBackColor(colour);
}

void setActionCaptions(const SearchControls &c, const QString &caption)
{
    c.cmdAction.setCaption(caption);
    c.mnuContextAction.setCaption(caption);
}

void setWordAndOptionsEnabled(const SearchControls &c, bool enabled)
{
    c.txtWord.setEnabled(enabled);
    c.chkShowStats.setEnabled(enabled);
    c.chkConfirmLong.setEnabled(enabled);
}

} // namespace

QString titleText()
{
    return QStringLiteral("Lettrune %1.%2.%3")
        .arg(Runtime::App::versionMajor())
        .arg(Runtime::App::versionMinor())
        .arg(Runtime::App::versionRevision());
}

StartStopCommand::StartStopCommand(const SearchControls &controls, WindowState &state)
    : m_controls(controls), m_state(state)
{
}

void StartStopCommand::click()
{
    if (m_state.searching != 0) {
        stop();
        return;
    }
    // A run that was told to stop is still on the stack until its next loop test; a
    // second run started now would share its counters and be overwritten by its ending.
    if (m_running)
        return;
    runSearch();
}

void StartStopCommand::stop()
{
    const SearchControls &c = m_controls;
    c.lblStatus.setCaption(QStringLiteral("Aborting..."));
    c.window.setCaption(c.lblStatus.caption());
    c.tmrTimeRemaining.setEnabled(false);
    c.shpStatus.setWidth(0);
    m_state.searching = 0;
    setActionCaptions(c, startCaption);
    setWordAndOptionsEnabled(c, true);
}

void StartStopCommand::runSearch()
{
    const SearchControls &c = m_controls;
    RunningFlag running(m_running);

    // The start.
    m_state.alreadycheckedlong = false;
    m_state.TimePassed = 0;
    if (c.chkShowStats.value() == 1)
        c.tmrTimeRemaining.setEnabled(true);
    m_state.searching = 1;
    setActionCaptions(c, stopCaption);
    setWordAndOptionsEnabled(c, false);
    c.txtReturn.setText(QString());
    setColours(c, Runtime::ButtonFace);
    c.window.setCaption(titleText());

    const QString searchWord = c.txtWord.text().toUpper();
    const int n = int(searchWord.size());
    PositionOdometer odometer(n);
    ArrangementFilter filter(searchWord);

    m_state.numposs = FindFactorial(n);
    m_state.numdone = 1;
    const double numposs = m_state.numposs.toDouble();
    std::uint64_t foundCount = 1;
    std::uint64_t duplicates = 0;   // totalCount is numposs + 1 - duplicates
    auto totalCount = [&] {
        return m_state.numposs.isExact() ? Count::exact(m_state.numposs.exactValue() + 1 - std::int64_t(duplicates))
                                         : m_state.numposs;
    };
    // A count too large to be exact cannot be reached.
    auto foundAll = [&] {
        const Count total = totalCount();
        return total.isExact() && std::int64_t(foundCount) >= total.exactValue();
    };

    auto resultList = std::make_shared<QString>(searchWord);
    ListGrowth growth;
    const std::int64_t lines = filter.distinctArrangements();
    if (lines > 0 && lines <= largestReservation / (n + 2))
        growth.reserveUpTo(*resultList, qsizetype(lines * (n + 2) - 2));

    // The run's captions are sources formatted on reading; every ending replaces them
    // with plain texts before they go out of scope.
    ProgressText::ProgressLine progress;
    ProgressText::FoundTip foundTip;
    bool tipShowsThisRun = false;
    auto freezeTip = [&] {
        if (tipShowsThisRun)
            c.txtReturn.setToolTip(foundTip.text());
    };

    Runtime::EventPump &pump = Runtime::EventPump::instance();
    const QChar *word = searchWord.constData();
    const std::int32_t *positions = odometer.positions().data();

    for (;;) {
        if (m_state.searching == 0) {
            // The Aborted ending.
            const Count total = totalCount();
            c.lblStatus.setCaption(ProgressText::abortedLine(foundCount, total));
            c.window.setCaption(c.lblStatus.caption());
            c.txtReturn.setText(Runtime::SharedText(resultList, resultList->size()));
            freezeTip();
            return;
        }

        // The first candidate is the word itself, which the list starts with.
        const bool isNew = m_state.numdone != 1 && filter.isFirstOfItsArrangement(positions);
        // A list about to outgrow the memory the machine can spare ends the run as if
        // Stop had been pressed during this pass, keeping what it found so far.
        const bool keep = isNew && growth.makeRoom(*resultList, n + 2);
        if (!isNew)
            ++duplicates;
        else if (keep) {
            // Appended before the advance; nothing outside the run can see past the
            // length it was last shown, and a new candidate is always kept.
            const qsizetype end = resultList->size();
            resultList->resize(end + n + 2);
            QChar *out = resultList->data() + end;
            *out++ = QLatin1Char('\r');
            *out++ = QLatin1Char('\n');
            for (int place = 1; place <= n; ++place)
                *out++ = word[positions[place] - 1];
        }

        const double percentage = double(m_state.numdone) / numposs * 100;
        progress.set(std::int64_t(std::nearbyint(percentage)), foundCount, totalCount());
        c.lblStatus.setCaption(progress);
        c.window.setCaption(progress);
        c.shpStatus.setWidth(float(fullBarWidth * (percentage / 100)));

        if (isNew && !keep)
            stop();
        odometer.advance(pump);

        if (keep) {
            ++foundCount;
            if (c.chkRealTimeDisplay.value() == 1)
                c.txtReturn.setText(Runtime::SharedText(resultList, resultList->size()));
            foundTip.set(foundCount);
            c.txtReturn.setToolTip(foundTip);
            tipShowsThisRun = true;
        }
        ++m_state.numdone;
        if (foundAll())
            break;
    }

    // The Done ending.
    m_state.searching = 0;
    c.txtReturn.setText(Runtime::SharedText(resultList, resultList->size()));
    c.lblStatus.setCaption(ProgressText::doneLine(totalCount()));
    c.window.setCaption(c.lblStatus.caption());
    c.tmrTimeRemaining.setEnabled(false);
    c.shpStatus.setWidth(0);
    setActionCaptions(c, startCaption);
    setWordAndOptionsEnabled(c, true);
    setColours(c, Runtime::LightGreen);
    freezeTip();
}

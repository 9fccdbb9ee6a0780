#include "startstop.h"

#include "controls.h"
#include "eventpump.h"
#include "form.h"
#include "menu.h"
#include "progresstext.h"
#include "resultbox.h"
#include "searchengine.h"
#include "timer.h"
#include "titletext.h"

#include <QScopedValueRollback>

namespace {

// "17% done (1 of 6)" for the pass in hand, formatted when read.
class ProgressLine : public Runtime::CaptionSource {
public:
    explicit ProgressLine(const SearchEngine &engine) : m_engine(engine) {}
    QString text() const override
    {
        return QString::fromStdU16String(ProgressText::progressLine(ProgressText::wholePercent(m_engine.percentage()),
                                                                    m_engine.foundCount(), m_engine.totalCount()));
    }

private:
    const SearchEngine &m_engine;
};

// "N combos found", formatted when read.
class FoundTip : public Runtime::CaptionSource {
public:
    explicit FoundTip(const SearchEngine &engine) : m_engine(engine) {}
    QString text() const override
    {
        return QString::fromStdU16String(ProgressText::combosFoundTip(m_engine.foundCount()));
    }

private:
    const SearchEngine &m_engine;
};

// The list as far as the run has got: its first foundCount() lines, read when shown.
ListView::SharedText listSoFar(const SearchEngine &engine)
{
    return ListView::SharedText(engine.list(), engine.list()->unitsOfLines(engine.foundCount()));
}

// What a running search shows: the engine's counters, read into the controls when the
// pump publishes, that is just before anyone can see them (a servicing or a test hook).
class RunDisplay final {
public:
    RunDisplay(const SearchControls &controls, WindowState &state, const SearchEngine &engine)
        : c(controls), m_state(state), m_engine(engine), m_progress(engine), m_tip(engine)
    {
    }

    // The pass's status line, title and bar. Not after Stop: the stopping run leaves
    // "Aborting..." and the empty bar alone. Publishing the same pass again changes
    // nothing, so it marks no control (a pump servicing every call inside one long
    // advance would otherwise redraw the window on each).
    //
    // Lines kept since the last publishing show as the run keeping each would show them:
    // with live display on, the box gets the list so far; the tooltip counts them from
    // this run's first kept line on.
    void publish()
    {
        const ExactCount &pass = m_engine.currentPass();
        const std::uint64_t found = m_engine.foundCount();
        if (pass == m_publishedPass && found == m_publishedFound)
            return;
        const bool keptSince = found > m_publishedFound;
        m_publishedPass = pass;
        m_publishedFound = found;
        m_state.numdone = saturated(pass);
        if (m_state.searching != 0) {
            c.lblStatus.setCaption(m_progress);
            c.window.setCaption(m_progress);
            c.shpStatus.setWidth(barWidth(c.fullBarWidth, m_engine.percentage()));
        }
        if (keptSince && c.chkRealTimeDisplay.value() == 1)
            c.txtReturn.setText(listSoFar(m_engine));
        if (tipShowsThisRun())
            c.txtReturn.setToolTip(m_tip);
    }

    // The sources go with the run: every ending leaves plain texts behind. The last
    // lines may have been kept after the last publishing.
    void publishTip()
    {
        if (tipShowsThisRun())
            c.txtReturn.setToolTip(m_tip.text());
    }

private:
    // The tooltip is not reset until this run keeps a line.
    bool tipShowsThisRun() const { return m_engine.foundCount() > 1; }

    const SearchControls &c;
    WindowState &m_state;
    const SearchEngine &m_engine;
    ProgressLine m_progress;
    FoundTip m_tip;
    ExactCount m_publishedPass = 0;     // 0 until the first publishing: passes count from 1
    std::uint64_t m_publishedFound = 1; // the word itself, which every run starts with
};

// The pump's hold on a run, for as long as it lasts: the publisher, and the answer to
// the run's loop test.
class RunScope {
public:
    RunScope(Runtime::EventPump &pump, std::function<void()> publisher, std::function<bool()> keepGoing) : m_pump(pump)
    {
        m_pump.setPublisher(std::move(publisher));
        m_pump.setKeepGoing(std::move(keepGoing));
    }
    ~RunScope()
    {
        m_pump.setPublisher({});
        m_pump.setKeepGoing({});
    }
    RunScope(const RunScope &) = delete;
    RunScope &operator=(const RunScope &) = delete;

private:
    Runtime::EventPump &m_pump;
};

} // namespace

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

void StartStopCommand::stop() { backToIdle(m_controls, m_state, StoppingStatus::AbortingInTitle, TimerAndBar::Reset); }

void StartStopCommand::runSearch()
{
    const SearchControls &c = m_controls;
    const QScopedValueRollback running(m_running, true);

    // The start.
    m_state.alreadycheckedlong = false;
    m_state.TimePassed = 0;
    if (c.chkShowStats.value() == 1)
        c.tmrTimeRemaining.setEnabled(true);
    lockForRun(c, m_state);
    c.txtReturn.setText(QString());
    setColours(c, Runtime::ButtonFace);
    c.window.setCaption(titleText());

    SearchEngine engine(c.txtWord.text().toUpper().toStdU16String());
    m_state.numposs = engine.candidateCount();
    m_state.numdone = 1;

    RunDisplay display(c, m_state, engine);
    Runtime::EventPump &pump = Runtime::EventPump::instance();
    const SearchEngine::Ending ending = [&] {
        RunScope scope(
            pump, [&display] { display.publish(); }, [this] { return m_state.searching != 0; });
        display.publish();
        return engine.run(pump);
    }();
    m_state.numdone = saturated(engine.currentPass());

    if (ending == SearchEngine::Ending::Aborted) {
        c.lblStatus.setCaption(
            QString::fromStdU16String(ProgressText::abortedLine(engine.foundCount(), engine.totalCount())));
        c.window.setCaption(c.lblStatus.caption());
        c.txtReturn.setText(listSoFar(engine));
        display.publishTip();
        return;
    }
    m_state.searching = 0;
    c.txtReturn.setText(listSoFar(engine));
    c.lblStatus.setCaption(QString::fromStdU16String(ProgressText::doneLine(engine.totalCount())));
    c.window.setCaption(c.lblStatus.caption());
    backToIdle(c, m_state, StoppingStatus::None, TimerAndBar::Reset);
    setColours(c, Runtime::LightGreen);
    display.publishTip();
}

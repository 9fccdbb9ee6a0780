#include "statstick.h"

#include "controls.h"
#include "messagebox.h"
#include "numbertext.h"
#include "timerules.h"

#include <cmath>

using namespace TimeRules;

namespace {

constexpr double secondsPerHour = 3600;
constexpr double minutesFieldThreshold = 10; // asked when the minutes field is over this

// The remaining time text and whether it is long enough to ask about: its minutes field
// over 10. An estimate no double can hold (words of some 170 characters and more) keeps
// its hours in scientific form and its minutes and seconds fields at 0, and counts as
// long: it is far beyond any clock, so such a run can always be declined.
struct Remaining {
    QString text;
    bool isLong = false;
};

Remaining remainingTime(const WindowState &state)
{
    const double timePassed = double(state.TimePassed);
    const double doneRatio = double(state.numdone) / state.numposs.toDouble();
    double estimate = ((1 / doneRatio) - 1) * timePassed;
    if (std::isfinite(estimate)) {
        estimate = roundHalfEven(estimate);
        const Split split = carry(estimate);
        return {MakeTimeText(split.hours, split.minutes, split.seconds), split.minutes > minutesFieldThreshold};
    }
    const double log10Hours =
        state.numposs.log10() - std::log10(double(state.numdone)) + std::log10(timePassed) - std::log10(secondsPerHour);
    const double exponent = std::floor(log10Hours);
    const QString hours = QString::fromStdU16String(
        scientificText(std::pow(10.0L, (long double)(log10Hours - exponent)), std::int64_t(exponent)));
    return {hours + QLatin1String(":00:00"), true};
}

} // namespace

QString longProcessPrompt(const QString &remainingText)
{
    return QLatin1String("This word will take ") + remainingText + QLatin1String(" to complete!") + QLatin1Char('\r')
           + QLatin1String("Are you sure you want to continue?");
}

StatsTick::StatsTick(const StatsControls &controls, WindowState &state) : m_controls(controls), m_state(state) {}

void StatsTick::tick()
{
    const StatsControls &c = m_controls;
    m_state.TimePassed += 1;

    const double rate = roundHalfEven(double(m_state.numdone) / double(m_state.TimePassed), 2);
    const Remaining remaining = remainingTime(m_state);
    const Split elapsed = carry(double(m_state.TimePassed));
    const QString elapsedText = MakeTimeText(elapsed.hours, elapsed.minutes, elapsed.seconds);

    if (remaining.isLong && !m_state.alreadycheckedlong && c.chkConfirmLong.value() == 1 && !m_questionOpen) {
        m_questionOpen = true;
        const int answer =
            Runtime::MsgBox(longProcessPrompt(remaining.text), QStringLiteral("Long Process Confirmation"));
        m_questionOpen = false;
        if (answer == Runtime::vbNo)
            abortSearch();
    }
    m_state.alreadycheckedlong = true;

    c.lblTimePassed.setCaption(QLatin1String("Time Passed:") + elapsedText);
    c.lblTimeRemaining.setCaption(QLatin1String("Time Left:") + remaining.text);
    c.lblSpeed.setCaption(QLatin1String("Rate:") + rateText(rate) + QLatin1String(" words/sec"));
}

// The title keeps the last progress line; the run's ending writes it.
void StatsTick::abortSearch() { backToIdle(m_controls, m_state, StoppingStatus::Aborting, TimerAndBar::Reset); }

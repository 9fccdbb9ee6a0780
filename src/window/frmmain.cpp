#include "frmmain.h"

#include "msystemtray.h"
#include "programicon.h"
#include "shellnotify.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

using namespace Runtime;

namespace {

RunControls runControls(frmMain &w)
{
    return {w.form,    w.lblStatus,    w.shpStatus,      w.tmrTimeRemaining,  w.cmdAction, w.mnuContextAction,
            w.txtWord, w.chkShowStats, w.chkConfirmLong, w.chkRealTimeDisplay};
}

constexpr double clientWidth = 3768;
constexpr double clientHeight = 5976;

// The rows of the layout table that the window's behaviour measures itself by: the
// status line, whose width is the bar's full width, and the three statistics rows, one
// pitch apart, which fill the band at the bottom that the statistics option hides.
constexpr Bounds statusRow{0, 4992, 3732, 252};
constexpr Bounds timePassedRow{0, 5280, 3732, 252};
constexpr Bounds timeRemainingRow{0, 5520, 3732, 252};
constexpr Bounds speedRow{0, 5760, 3732, 252};
constexpr double statisticsRows = 3;
constexpr double statisticsRowPitch = timeRemainingRow.top - timePassedRow.top;
static_assert(speedRow.top - timeRemainingRow.top == statisticsRowPitch);
// Without the band the status line stays whole.
static_assert(clientHeight - statisticsRows * statisticsRowPitch >= statusRow.top + statusRow.height);

} // namespace

const double frmMain::fullBarWidth = statusRow.width;
const double frmMain::statisticsBandHeight = statisticsRows * statisticsRowPitch;

frmMain::frmMain()
    : m_run(runControls(*this)), m_search(SearchControls{m_run, txtReturn, fullBarWidth}, state),
      m_statsTick(StatsControls{m_run, lblTimePassed, lblTimeRemaining, lblSpeed}, state)
{
    createControls();
    createMenu();
    connectSignals();
}

frmMain::~frmMain()
{
    // A window that never left (tests, an aborted start) may still have its icon.
    if (Runtime::trayIconObject(pctSysTray.hWnd()))
        RemoveTrayIcon(pctSysTray);
    delete form.widget();
}

void frmMain::createControls()
{
    form.create(QStringLiteral("Lettrune"), clientWidth, clientHeight);
    form.setIcon(programIcon());
    QWidget *parent = form.widget();

    // Created bottom of the stacking order first: the bar lies beneath the status line.
    Label1.create(parent, QStringLiteral("Enter &word to find combinations of:"), {0, 0, 2412, 192}, true);
    txtWord.create(parent, {0, 240, 3612, 288});
    chkShowStats.create(parent, QStringLiteral("Show s&peed stats"), {0, 600, 3612, 220}, 1);
    chkRealTimeDisplay.create(parent, QStringLiteral("&Real-time result display"), {0, 840, 3612, 220}, 0);
    chkConfirmLong.create(parent, QStringLiteral("Confirm &long process"), {0, 1080, 3612, 220}, 1);
    cmdAction.create(parent, ActionCaption::start(), {0, 1320, 1092, 612});
    cmdAction.setEnabled(false);
    cmdCopy.create(parent, QStringLiteral("Send to &Clipboard"), {1320, 1320, 1092, 612});
    cmdCopy.setEnabled(false);
    cmdExit.create(parent, QStringLiteral("E&xit"), {2640, 1320, 1092, 612});
    pctSysTray.create(parent, {3360, 1920, 432, 432}, programIcon());
    Label2.create(parent, QStringLiteral("&Combinations:"), {0, 2040, 1020, 192}, true);
    txtReturn.create(parent, {0, 2280, 3732, 2652});
    txtReturn.setToolTip(QStringLiteral("0 combos found"));
    // The bar lies under the status line, from its left edge; 12 twips wide until a run
    // sets its width.
    shpStatus.create(parent, {statusRow.left, statusRow.top, 12, statusRow.height}, LightPink);
    lblStatus.create(parent, QStringLiteral("Ready"), statusRow, false);
    lblStatus.setFixedSingleBorder();
    lblStatus.setUnderlay(shpStatus);
    // A status of long counts wraps, and the line grows over the list's bottom to show it.
    lblStatus.setGrowsUpwardOver(txtReturn);
    lblTimePassed.create(parent, QString(), timePassedRow, false);
    lblTimeRemaining.create(parent, QString(), timeRemainingRow, false);
    lblSpeed.create(parent, QString(), speedRow, false);
    tmrTimeRemaining.setInterval(1000);
    tmrTimeRemaining.setEnabled(false);

    Label1.setBuddy(txtWord);
    Label2.setBuddy(txtReturn);
    form.setDefaultButton(cmdAction);
    form.setCancelButton(cmdExit);
    setTabOrder();
    txtReturn.sync();
    txtWord.widget()->setFocus();
}

void frmMain::setTabOrder()
{
    // Labels, the hidden picture box and the bar take no focus; the rest cycle in this order.
    QWidget *order[] = {txtWord.widget(),        chkShowStats.widget(), chkRealTimeDisplay.widget(),
                        chkConfirmLong.widget(), cmdAction.widget(),    cmdCopy.widget(),
                        cmdExit.widget(),        txtReturn.widget()};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

void frmMain::createMenu()
{
    mnuContext.addItem(mnuContextAction, ActionCaption::start(), false);
    mnuContext.addItem(mnuContextCopy, QStringLiteral("Send to &Clipboard"), false);
    mnuContext.addItem(mnuContextExit, QStringLiteral("E&xit"), true);
}

void frmMain::connectSignals()
{
    cmdAction.Click = [this] { cmdAction_Click(); };
    mnuContextAction.Click = [this] { mnuContextAction_Click(); };
    cmdCopy.Click = [this] { cmdCopy_Click(); };
    mnuContextCopy.Click = [this] { mnuContextCopy_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
    mnuContextExit.Click = [this] { mnuContextExit_Click(); };
    form.Unload = [this] { Form_Unload(); };
    txtWord.Change = [this] { txtWord_Change(); };
    txtReturn.Change = [this] { txtReturn_Change(); };
    txtReturn.CopyRefused = [this] { txtReturn_CopyRefused(); };
    txtReturn.WordsRequested = [this](const QString &word, qsizetype linesFound) {
        txtReturn_WordsRequested(word, linesFound);
    };
    chkShowStats.Click = [this] { chkShowStats_Click(); };
    chkRealTimeDisplay.Click = [this] { chkRealTimeDisplay_Click(); };
    tmrTimeRemaining.Tick = [this] { tmrTimeRemaining_Timer(); };
    pctSysTray.MouseMove = [this](const MouseArgs &args) { pctSysTray_MouseMove(args); };

    auto idle = [this] { IdleEvent(); };
    auto idleMove = [this](const MouseArgs &) { IdleEvent(); };
    form.Click = idle;
    form.MouseMove = idleMove;
    for (Label *label : {&Label1, &Label2, &lblStatus, &lblTimePassed, &lblTimeRemaining, &lblSpeed}) {
        label->Click = idle;
        label->MouseMove = idleMove;
    }
    chkConfirmLong.Click = idle;
    chkConfirmLong.MouseMove = idleMove;
    chkShowStats.MouseMove = idleMove;
    chkRealTimeDisplay.MouseMove = idleMove;
    txtWord.Click = idle;
    txtReturn.Click = idle;
}

void frmMain::Show() { form.show(); }

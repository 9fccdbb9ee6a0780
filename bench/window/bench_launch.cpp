// One launch of the window, measured from the process's start to the finished list on
// screen, with the process's peak memory. One configuration per process; it prints one
// line of key=value pairs that bench/window/launch_table.sh gathers into a table.
//
//   bench_launch WORD [stats=0|1] [live=0|1] [box=view|plain] [pump=slice|every] [cap=SECONDS]
//
// stats    "Show speed stats" (default 0)
// live     "Real-time result display" (default 0)
// box      view: the program's own result box; plain: a QPlainTextEdit result box as a
//          naive program would have it, put in the result box's place and filled with
//          setPlainText of the whole list (line breaks as "\n") when the search ends,
//          and with live display also every time the box's text changes
// pump     slice: the program's event pump (services events once per 4 ms time slice);
//          every: events serviced on every examined setting of the odometer
// cap      seconds from the process's start after which the run is given up: the line
//          then says status=cap with the peak memory so far, and the process ends
//
// What is measured, in this order, all in one process:
//   1. QApplication, the window, its load step (no word on the command line) and Show;
//      then a bounded wait until the window is exposed.
//   2. The options ticked (the question that ticking live display asks is answered Yes
//      without showing it), "Confirm long process" unticked (so no question is asked
//      during the search), the word typed and Start clicked: the whole search runs
//      inside the click.
//   3. The list put on screen: the box's pending text is pushed to its widget, its
//      viewport is asked to repaint, and events are processed until the viewport has
//      painted. The event loop pass that paints also flushes the window's backing store
//      to the display, so the list is then on screen.
//      ms        = process start -> 3 done (launch to the finished list on screen)
//      search_ms = Start clicked -> the click returned ('Done!')
//      shown_ms  = the click returned -> 3 done (showing the list)
//   4. scroll_ms = Ctrl+End in the box -> the viewport repainted; last_shown says whether
//      the list's last line is then in sight, last_line is its text.
//   hwm_kb = VmHWM from /proc/self/status after 4 (the process's peak resident memory).
//
// The process's start is read from /proc/self/stat (start time in clock ticks since
// boot, 10 ms on Linux) and compared with CLOCK_BOOTTIME, so `ms` includes loading the
// program and its libraries; main_ms is the time from the start to the top of main().
#include "application.h"
#include "deferredupdates.h"
#include "eventpump.h"
#include "frmmain.h"
#include "messagebox.h"
#include "resultview.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace {

// Milliseconds since boot on the clock that /proc's process start times count on.
double bootMs()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The process's start, in milliseconds since boot (field 22 of /proc/self/stat).
double processStartMs()
{
    std::ifstream stat("/proc/self/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name (field 2) is in parentheses and may hold blanks; count after it.
    std::istringstream rest(all.substr(all.rfind(')') + 2));
    std::string field;
    for (int index = 3; index <= 22 && rest >> field; ++index) {
        if (index == 22)
            return double(std::stoull(field)) * 1e3 / double(sysconf(_SC_CLK_TCK));
    }
    return bootMs();
}

long vmHwmKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

double steadyMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Options {
    QString word;
    int stats = 0;
    int live = 0;
    bool plainBox = false;
    bool pumpEveryCall = false;
    double capSeconds = 60;
};

bool parse(int argc, char **argv, Options &options)
{
    if (argc < 2)
        return false;
    options.word = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto eq = arg.find('=');
        if (eq == std::string::npos)
            return false;
        const std::string key = arg.substr(0, eq), value = arg.substr(eq + 1);
        if (key == "stats")
            options.stats = value == "1";
        else if (key == "live")
            options.live = value == "1";
        else if (key == "box" && (value == "view" || value == "plain"))
            options.plainBox = value == "plain";
        else if (key == "pump" && (value == "slice" || value == "every"))
            options.pumpEveryCall = value == "every";
        else if (key == "cap")
            options.capSeconds = std::stod(value);
        else
            return false;
    }
    return true;
}

// Ends the process with a status=cap line when the run is still going at the cap. The
// main thread's own result line and this one exclude each other through `reported`.
class CapWatch {
public:
    CapWatch(std::string head, double startMs, double capSeconds) : m_head(std::move(head)), m_capSeconds(capSeconds)
    {
        const double leftMs = startMs + capSeconds * 1e3 - bootMs();
        m_deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(std::int64_t(leftMs * 1e3));
        m_thread = std::thread([this] { watch(); });
    }
    ~CapWatch()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    // True if the caller may print its result (the cap has not been reported).
    bool claim() { return !m_reported.exchange(true); }

private:
    void watch()
    {
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_until(lock, m_deadline, [this] { return m_done; }))
            return;
        if (!claim())
            return;
        std::printf("%s status=cap cap_s=%g hwm_kb=%ld\n", m_head.c_str(), m_capSeconds, vmHwmKb());
        std::fflush(stdout);
        _exit(0);
    }

    std::string m_head;
    double m_capSeconds;
    std::chrono::steady_clock::time_point m_deadline;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::atomic<bool> m_reported{false};
    std::thread m_thread;
};

// Notes each paint of a widget.
class PaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Processes events until the watched viewport has painted; the pass that paints also
// flushes the window to the display. Bounded by the cap watch.
void waitForPaint(PaintWatch &watch)
{
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// What a naive program does to show a list in a QPlainTextEdit: a copy of the whole
// text with "\n" breaks, laid out afresh by setPlainText.
void fillPlain(QPlainTextEdit *edit, const ListView::SharedText &text)
{
    QString shown = text.toString();
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    edit->setPlainText(shown);
}

} // namespace

int main(int argc, char **argv)
{
    const double startMs = processStartMs();
    const double mainMs = bootMs() - startMs;

    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(
            stderr,
            "usage: bench_launch WORD [stats=0|1] [live=0|1] [box=view|plain] [pump=slice|every] [cap=SECONDS]\n");
        return 2;
    }
    // The whole word, however long: the scripts read the results by it.
    const std::string head = QStringLiteral("result word=%1 stats=%2 live=%3 box=%4 pump=%5")
                                 .arg(options.word)
                                 .arg(options.stats)
                                 .arg(options.live)
                                 .arg(options.plainBox ? QStringLiteral("plain") : QStringLiteral("view"),
                                      options.pumpEveryCall ? QStringLiteral("every") : QStringLiteral("slice"))
                                 .toStdString();
    CapWatch capWatch(head, startMs, options.capSeconds);

    // 1. The program's start, with no word on the command line.
    Runtime::App::setCommandLine(1, argv);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    application.setQuitOnLastWindowClosed(false);
    frmMain window;
    window.Form_Load();
    window.Show();
    QWidget *top = window.form.widget();
    const double exposeLimitMs = steadyMs() + 5000;
    while (!(top->windowHandle() && top->windowHandle()->isExposed()) && steadyMs() < exposeLimitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    auto *view = qobject_cast<QAbstractScrollArea *>(window.txtReturn.widget());
    QAbstractScrollArea *box = view;
    QPlainTextEdit *plain = nullptr;
    if (options.plainBox) {
        plain = new QPlainTextEdit(view->parentWidget());
        plain->setReadOnly(true);
        plain->setLineWrapMode(QPlainTextEdit::NoWrap);
        plain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        plain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        plain->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        plain->setFont(view->font());
        plain->setGeometry(view->geometry());
        view->hide();
        plain->show();
        box = plain;
        if (options.live) {
            window.txtReturn.Change = [&window, plain, change = window.txtReturn.Change] {
                change();
                fillPlain(plain, window.txtReturn.text());
            };
        }
    }
    PaintWatch paints;
    box->viewport()->installEventFilter(&paints);

    // 2. The search.
    window.chkShowStats.setValue(options.stats);
    // Ticking live display asks whether to go on; the user answers Yes.
    Runtime::setMessageBoxAnswerer([](const QString &, const QString &) { return Runtime::vbYes; });
    window.chkRealTimeDisplay.setValue(options.live);
    Runtime::setMessageBoxAnswerer({});
    window.chkConfirmLong.setValue(0);
    window.txtWord.setText(options.word);
    if (options.pumpEveryCall)
        Runtime::EventPump::instance().setServicing(Runtime::EventPump::Servicing::EveryCall);
    const double clickMs = steadyMs();
    window.cmdAction_Click();
    const double returnedMs = steadyMs();
    Runtime::EventPump::instance().setServicing(Runtime::EventPump::Servicing::TimeSlice);

    // 3. The list on screen.
    if (plain && !options.live)
        fillPlain(plain, window.txtReturn.text());
    Runtime::DeferredUpdates::flush();
    paints.painted = false;
    box->viewport()->update();
    waitForPaint(paints);
    const double shownMs = steadyMs();
    const double launchToShownMs = bootMs() - startMs;

    // 4. Ctrl+End in the box: the caret and the view to the list's last line.
    paints.painted = false;
    const double scrollMs = steadyMs();
    box->setFocus();
    QKeyEvent ctrlEnd(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::sendEvent(box, &ctrlEnd);
    // A list that fits the box does not scroll; it is repainted all the same.
    box->viewport()->update();
    waitForPaint(paints);
    const double scrolledMs = steadyMs();
    const long hwm = vmHwmKb();

    // The result box's lines, and whether its last line is in sight, with its text.
    const QString status = window.lblStatus.caption();
    auto *resultView = qobject_cast<ListView::ResultView *>(box);
    const qsizetype lines = resultView ? resultView->lineCount() : qobject_cast<QPlainTextEdit *>(box)->blockCount();
    const bool lastShown = resultView && resultView->firstVisibleLine() + resultView->visibleLineCount() >= lines;
    const QString lastLine = resultView ? resultView->line(lines - 1) : QString();
    if (capWatch.claim()) {
        std::printf(
            "%s status=%s ms=%.0f main_ms=%.0f search_ms=%.1f shown_ms=%.1f scroll_ms=%.1f hwm_kb=%ld lines=%lld "
            "last_shown=%d last_line=%s\n",
            head.c_str(), status.startsWith(QLatin1String("Done!")) ? "done" : "other", launchToShownMs, mainMs,
            returnedMs - clickMs, shownMs - returnedMs, scrolledMs - scrollMs, hwm, (long long)lines, int(lastShown),
            qPrintable(lastLine));
        std::fflush(stdout);
    }
    // Tearing down a window with millions of lines is not measured.
    _exit(0);
}

// The program under a window manager that follows the X size hints of a
// window to the letter (fluxbox), on a display of its own. A dialog whose
// hints carried a negative base size (what the platform wrote for a window
// that never set one, once the windows are scaled by a ratio other than 1,
// as on Xvfb's 100 dpi) was resized to 65535 x 65535 pixels by it, and the
// first paint of that size ended the program: the already-running notice
// and every message box. Here each window of the program on the display is
// read back as the window manager reads it (xwininfo, xprop): its base size
// is at least 0 x 0 and its size its own, and the program goes on.
//
// The receiver-parameter tool holds the main window (it takes no input
// while the tool runs): a real click on the main window, which makes the
// window manager raise it, leaves the tool's window above it, as the
// stacking order of the display's top-level windows shows. The launcher's
// pixel is no window the window manager lists (a task bar would show it),
// and those clicks leave the focus with the tool: a key typed reaches it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>

#include "ProbeClient.h"
#include "ProgramRun.h"
#include "WindowManager.h"

namespace {

using tqtest::CommandOutput;
using tqtest::ProgramRun;

constexpr int kStartMs = 20000;
constexpr int kWaitMs = 10000;

// A client window of the display: its id, title and place on the screen.
struct SStacked {
    QString id;
    QString title;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The client windows of the display from the top of the stacking order
// down (the window manager's frames are the root's children, each holding
// its client, and xwininfo lists the topmost first).
QList<SStacked> StackingTopFirst()
{
    static const QRegularExpression line(QStringLiteral(
        R"re(^ {8}(0x[0-9a-f]+) "([^"]*)": \(.*\)\s+(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+))re"));
    QList<SStacked> order;
    const QStringList tree =
        CommandOutput(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")}).split(QLatin1Char('\n'));
    for (const QString& text : tree) {
        const QRegularExpressionMatch m = line.match(text);
        if (!m.hasMatch())
            continue;
        SStacked w;
        w.id = m.captured(1);
        w.title = m.captured(2);
        w.width = m.captured(3).toInt();
        w.height = m.captured(4).toInt();
        w.x = m.captured(5).toInt();
        w.y = m.captured(6).toInt();
        order.append(w);
    }
    return order;
}

// The place in the order of the first window with that title that is
// larger than a pixel (the launcher holding the main window is one pixel
// and has its title); -1 when there is none.
int StackingPlace(const QList<SStacked>& order, const QString& title)
{
    for (int i = 0; i < order.size(); ++i) {
        if (order.at(i).title == title && order.at(i).width > 1 && order.at(i).height > 1)
            return i;
    }
    return -1;
}

QString Listed(const QList<SStacked>& order)
{
    QStringList lines;
    for (const SStacked& w : order)
        lines << QStringLiteral("%1 %2 %3x%4+%5+%6").arg(w.id, w.title).arg(w.width).arg(w.height).arg(w.x).arg(w.y);
    return lines.join(QLatin1Char('\n'));
}

// The window manager's active window (root's _NET_ACTIVE_WINDOW), as
// xwininfo writes ids; empty when none is named.
QString ActiveWindow()
{
    static const QRegularExpression id(QStringLiteral(R"(window id # (0x[0-9a-f]+))"));
    const QRegularExpressionMatch m = id.match(
        CommandOutput(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")}));
    return m.hasMatch() ? m.captured(1) : QString();
}

// The windows the window manager lists for task bars (root's
// _NET_CLIENT_LIST).
QStringList ClientList()
{
    static const QRegularExpression id(QStringLiteral(R"(0x[0-9a-f]+)"));
    QStringList ids;
    const QString line =
        CommandOutput(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST")});
    QRegularExpressionMatchIterator it = id.globalMatch(line.section(QLatin1Char('#'), 1));
    while (it.hasNext())
        ids << it.next().captured(0);
    return ids;
}

struct SClientWindow {
    QString id;
    int width = 0;
    int height = 0;
    // From the size hints: whether they hold a base size, and which.
    bool hasBase = false;
    int baseWidth = 0;
    int baseHeight = 0;
};

// The program's windows on the display, by their class (its instance name
// is the program's), with their sizes
// and the base sizes of their hints.
QList<SClientWindow> ProgramWindows()
{
    static const QRegularExpression line(
        QStringLiteral(R"(^\s*(0x[0-9a-f]+) .*\("VelmoraTQ" "[^"]*"\)\s+(\d+)x(\d+)[+-])"));
    static const QRegularExpression base(QStringLiteral(R"(program specified base size: (-?\d+) by (-?\d+))"));
    QList<SClientWindow> windows;
    const QStringList tree =
        CommandOutput(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")}).split(QLatin1Char('\n'));
    for (const QString& text : tree) {
        const QRegularExpressionMatch m = line.match(text);
        if (!m.hasMatch())
            continue;
        SClientWindow window;
        window.id = m.captured(1);
        window.width = m.captured(2).toInt();
        window.height = m.captured(3).toInt();
        const QRegularExpressionMatch b = base.match(
            CommandOutput(QStringLiteral("xprop"), {QStringLiteral("-id"), window.id, QStringLiteral("WM_NORMAL_HINTS")}));
        if (b.hasMatch()) {
            window.hasBase = true;
            window.baseWidth = b.captured(1).toInt();
            window.baseHeight = b.captured(2).toInt();
        }
        windows.append(window);
    }
    return windows;
}

// Every window of the program: no negative base size, no size the window
// manager made up; `least` windows at the least.
void ExpectSaneWindows(int least, const std::string& when)
{
    const QList<SClientWindow> windows = ProgramWindows();
    EXPECT_GE(windows.size(), least) << when;
    for (const SClientWindow& w : windows) {
        const std::string trace = when + ": window " + w.id.toStdString();
        if (w.hasBase) {
            EXPECT_GE(w.baseWidth, 0) << trace;
            EXPECT_GE(w.baseHeight, 0) << trace;
        }
        EXPECT_LE(w.width, 4096) << trace;
        EXPECT_LE(w.height, 4096) << trace;
    }
}

class WindowManagerEndToEnd : public tqtest::DisplayRunTest {
protected:
    void SetUp() override
    {
        DisplayRunTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString why = m_wm.Start(QStringLiteral("fluxbox"), TestFolder() + QStringLiteral("/wm"));
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    }

private:
    tqtest::WindowManager m_wm;
};

TEST_F(WindowManagerEndToEnd, SecondStartShowsTheNoticeAndEndsNormally)
{
    ProgramRun first(place, QStringLiteral("first"));
    first.Start({});
    ASSERT_TRUE(first.WaitForLine(QStringLiteral("expose "), kStartMs)) << first.StandardError().toStdString();

    ProgramRun second(place, QStringLiteral("second"));
    second.Start({});
    // A second of countdown: the notice has been painted at the size the
    // window manager gave it.
    ASSERT_TRUE(second.WaitForLine(QStringLiteral("notice-button OK(4s)"), kStartMs))
        << second.StandardError().toStdString();
    ExpectSaneWindows(2, "notice shown");
    ASSERT_TRUE(second.WaitForExit(kStartMs));
    EXPECT_TRUE(second.ExitedNormally()) << second.StandardError().toStdString();
    EXPECT_EQ(second.ExitCode(), 0);
    EXPECT_FALSE(second.StandardError().contains(QLatin1String("qt.qpa.xcb"))) << second.StandardError().toStdString();

    ASSERT_TRUE(first.Running());
    tqtest::CloseProgram(first);
}

TEST_F(WindowManagerEndToEnd, ErrorBoxShowsAtItsOwnSizeAndTheProgramGoesOn)
{
    ProgramRun run(place, QStringLiteral("box"));
    run.Start({});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    ExpectSaneWindows(1, "main window");

    // No manual was installed into this home: an error box says so.
    ASSERT_TRUE(tqtest::TriggerMenu(run, QStringLiteral("Help/User manual")));
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("msgbox-shown User manual;"), kWaitMs))
        << run.StandardError().toStdString();
    // Its window mapped and painted (the probe reports it from its event
    // loop), then read back.
    const QStringList window = tqtest::Window(run);
    EXPECT_TRUE(window.value(0).startsWith(QLatin1String("window CMessageBox"))) << window.join('\n').toStdString();
    ExpectSaneWindows(2, "error box shown");
    ASSERT_TRUE(run.Running()) << run.StandardError().toStdString();

    EXPECT_EQ(run.Ask(QStringLiteral("msgbox OK"), QStringLiteral("msgbox OK")), QStringLiteral("msgbox OK queued"));
    EXPECT_TRUE(run.WaitForLine(QStringLiteral("msgbox-answered OK"), kWaitMs));
    EXPECT_FALSE(run.StandardError().contains(QLatin1String("qt.qpa.xcb"))) << run.StandardError().toStdString();
    tqtest::CloseProgram(run);
}

TEST_F(WindowManagerEndToEnd, ClicksOnTheHeldMainWindowLeaveTheReceiverParameterToolAboveIt)
{
    const QString tool = QStringLiteral("Receiver parameters");
    const QString main = QStringLiteral("Velmora TQ");
    ProgramRun run(place, QStringLiteral("tool"));
    run.Start({});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    ASSERT_TRUE(tqtest::TriggerMenu(run, QStringLiteral("Tools/Configure cabinet parameters...")));
    QList<SStacked> order;
    ASSERT_TRUE(tqtest::WaitUntil(
        [&]() {
            order = StackingTopFirst();
            return StackingPlace(order, tool) >= 0 || !run.Running();
        },
        kStartMs))
        << Listed(order).toStdString();
    ASSERT_GE(StackingPlace(order, tool), 0) << run.StandardError().toStdString();
    ASSERT_GE(StackingPlace(order, main), 0) << Listed(order).toStdString();

    // Clicks on the main window where the tool is not: in its client area
    // (the click that focuses and raises it) and on its title bar.
    const SStacked window = order.at(StackingPlace(order, main));
    const SStacked toolWindow = order.at(StackingPlace(order, tool));
    ASSERT_GT(window.height, 200) << Listed(order).toStdString();
    const int x = window.x + 30;
    ASSERT_LT(x, toolWindow.x) << "the tool's window covers the place of the click";
    const QList<QPoint> clicks = {QPoint(x, window.y + window.height - 30), QPoint(x, window.y - 8)};
    for (const QPoint& at : clicks) {
        const QString where = QStringLiteral("%1,%2").arg(at.x()).arg(at.y());
        const QString clicked = CommandOutput(
            QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                        QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("getmouselocation")});
        ASSERT_TRUE(clicked.startsWith(QStringLiteral("x:%1 y:%2").arg(at.x()).arg(at.y())))
            << "xdotool did not click (scripts/install-deps.sh installs it): " << clicked.toStdString();
        // The window manager restacks on the press: for a second the main
        // window must not come above the tool.
        const bool buried = tqtest::WaitUntil(
            [&]() {
                order = StackingTopFirst();
                const int toolPlace = StackingPlace(order, tool);
                const int mainPlace = StackingPlace(order, main);
                return toolPlace >= 0 && mainPlace >= 0 && toolPlace > mainPlace;
            },
            1000);
        EXPECT_FALSE(buried) << "after a click at " << where.toStdString() << ":\n"
                             << Listed(order).toStdString();
        ASSERT_GE(StackingPlace(order, main), 0) << Listed(order).toStdString();
    }
    const QString shot = QStringLiteral(TQ_SHOT_FOLDER "/tool-above-main-window.png");
    QDir().mkpath(QStringLiteral(TQ_SHOT_FOLDER));
    QFile::remove(shot);
    EXPECT_EQ(run.Ask(QStringLiteral("screen ") + shot, QStringLiteral("screen ")), QStringLiteral("screen %1 ok").arg(shot));
    ASSERT_TRUE(run.Running()) << run.StandardError().toStdString();

    // The tool ended (by its process id, which its window names), the
    // launcher lets the main window go.
    ASSERT_GE(StackingPlace(order, tool), 0) << Listed(order).toStdString();
    const QString toolId = order.at(StackingPlace(order, tool)).id;
    const QString pidLine =
        CommandOutput(QStringLiteral("xprop"), {QStringLiteral("-id"), toolId, QStringLiteral("_NET_WM_PID")});
    const qint64 toolPid = pidLine.section(QStringLiteral(" = "), 1).trimmed().toLongLong();
    ASSERT_GT(toolPid, 0) << pidLine.toStdString();
    ASSERT_EQ(::kill(pid_t(toolPid), SIGTERM), 0);
    EXPECT_TRUE(tqtest::WaitUntil(
        [&]() { return tqtest::Window(run).value(0).startsWith(QLatin1String("window CVelmoraTQ")) || !run.Running(); },
        kWaitMs));
    tqtest::CloseProgram(run);
}


// The tool's window while it runs: the launcher's pixel is no entry of the
// window manager's client list (a task bar's entries), and clicks on the
// main window leave the focus on the tool's window, so the operator's keys
// reach the tool: Return there presses its Close and the main window is
// free again.
TEST_F(WindowManagerEndToEnd, WhileTheToolRunsClicksOnTheMainWindowLeaveTheKeysWithTheTool)
{
    const QString tool = QStringLiteral("Receiver parameters");
    const QString main = QStringLiteral("Velmora TQ");
    ProgramRun run(place, QStringLiteral("focus"));
    run.Start({});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    ASSERT_TRUE(tqtest::TriggerMenu(run, QStringLiteral("Tools/Configure cabinet parameters...")));
    QList<SStacked> order;
    ASSERT_TRUE(tqtest::WaitUntil(
        [&]() {
            order = StackingTopFirst();
            return (StackingPlace(order, tool) >= 0 && ActiveWindow() == order.at(StackingPlace(order, tool)).id) ||
                   !run.Running();
        },
        kStartMs))
        << Listed(order).toStdString() << "\nactive " << ActiveWindow().toStdString();
    const SStacked toolWindow = order.at(StackingPlace(order, tool));
    ASSERT_GE(StackingPlace(order, main), 0) << Listed(order).toStdString();
    const SStacked window = order.at(StackingPlace(order, main));

    // The program's entries of the client list: the main window alone.
    QStringList entries;
    for (const QString& id : ClientList()) {
        const QString type = CommandOutput(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("WM_CLASS")});
        if (type.contains(QLatin1String("\"VelmoraTQ\"")))
            entries << id;
    }
    EXPECT_EQ(entries.join(QLatin1Char(' ')).toStdString(), window.id.toStdString()) << Listed(order).toStdString();

    const int x = window.x + 30;
    ASSERT_LT(x, toolWindow.x) << "the tool's window covers the place of the click";
    const QList<QPoint> clicks = {QPoint(x, window.y + window.height - 30), QPoint(x, window.y - 8)};
    for (const QPoint& at : clicks) {
        const QString where = QStringLiteral("%1,%2").arg(at.x()).arg(at.y());
        const QString clicked = CommandOutput(
            QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                        QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("getmouselocation")});
        ASSERT_TRUE(clicked.startsWith(QStringLiteral("x:%1 y:%2").arg(at.x()).arg(at.y())))
            << "xdotool did not click (scripts/install-deps.sh installs it): " << clicked.toStdString();
        // The window manager moves the focus on the press: for a second it
        // must not leave the tool's window.
        QString active;
        const bool moved = tqtest::WaitUntil(
            [&]() {
                active = ActiveWindow();
                return active != toolWindow.id;
            },
            1000);
        EXPECT_FALSE(moved) << "after a click at " << where.toStdString() << " the active window is "
                            << active.toStdString() << ":\n"
                            << Listed(StackingTopFirst()).toStdString() << "\n"
                            << CommandOutput(QStringLiteral("xprop"), {QStringLiteral("-id"), toolWindow.id,
                                                                      QStringLiteral("_NET_WM_STATE"),
                                                                      QStringLiteral("WM_TRANSIENT_FOR")})
                                   .toStdString();
    }
    const QString shot = QStringLiteral(TQ_SHOT_FOLDER "/tool-keeps-the-focus.png");
    QDir().mkpath(QStringLiteral(TQ_SHOT_FOLDER));
    QFile::remove(shot);
    EXPECT_EQ(run.Ask(QStringLiteral("screen ") + shot, QStringLiteral("screen ")), QStringLiteral("screen %1 ok").arg(shot));

    // A key the operator types: Return presses the tool's Close, the tool
    // ends and the launcher lets the main window go.
    CommandOutput(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    EXPECT_TRUE(tqtest::WaitUntil([&]() { return StackingPlace(StackingTopFirst(), tool) < 0 || !run.Running(); }, kWaitMs))
        << "the key did not reach the tool; active " << ActiveWindow().toStdString() << ":\n"
        << Listed(StackingTopFirst()).toStdString();
    EXPECT_TRUE(tqtest::WaitUntil(
        [&]() { return tqtest::Window(run).value(0).startsWith(QLatin1String("window CVelmoraTQ")) || !run.Running(); },
        kWaitMs));
    // The main window takes the focus again.
    EXPECT_TRUE(tqtest::WaitUntil([&]() { return ActiveWindow() == window.id; }, kWaitMs))
        << "active " << ActiveWindow().toStdString() << ":\n"
        << Listed(StackingTopFirst()).toStdString();
    ASSERT_TRUE(run.Running()) << run.StandardError().toStdString();
    EXPECT_FALSE(run.StandardError().contains(QLatin1String("requestActivate"))) << run.StandardError().toStdString();
    if (StackingPlace(StackingTopFirst(), tool) >= 0) {
        // Ends the tool left running, by its process id.
        const QString pidLine =
            CommandOutput(QStringLiteral("xprop"), {QStringLiteral("-id"), toolWindow.id, QStringLiteral("_NET_WM_PID")});
        const qint64 toolPid = pidLine.section(QStringLiteral(" = "), 1).trimmed().toLongLong();
        if (toolPid > 0)
            ::kill(pid_t(toolPid), SIGTERM);
    }
    tqtest::CloseProgram(run);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

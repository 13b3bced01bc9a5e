// The program under a window manager that follows the X size hints of a
// window to the letter (fluxbox), on a display of its own. A dialog whose
// hints carried a negative base size (what the platform wrote for a window
// that never set one, once the windows are scaled by a ratio other than 1,
// as on Xvfb's 100 dpi) was resized to 65535 x 65535 pixels by it, and the
// first paint of that size ended the program: the already-running notice
// and every message box. Here each window of the program on the display is
// read back as the window manager reads it (xwininfo, xprop): its base size
// is at least 0 x 0 and its size its own, and the program goes on.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include "ProbeClient.h"
#include "ProgramRun.h"

namespace {

using tqtest::CommandOutput;
using tqtest::ProgramRun;

constexpr int kStartMs = 20000;
constexpr int kWaitMs = 10000;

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
        const QString home = TestFolder() + QStringLiteral("/wm");
        ASSERT_TRUE(QDir().mkpath(home));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        m_wm.setProcessEnvironment(env);
        // What it says of its own settings is not the test's.
        m_wm.setStandardOutputFile(QProcess::nullDevice());
        m_wm.setStandardErrorFile(QProcess::nullDevice());
        m_wm.start(QStringLiteral("fluxbox"), QStringList());
        ASSERT_TRUE(m_wm.waitForStarted(kWaitMs)) << "fluxbox did not start (scripts/install-deps.sh installs it)";
        // It manages the display once it names its check window on the root.
        const bool managing = tqtest::WaitUntil(
            [&]() {
                return CommandOutput(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                    .contains(QLatin1String("window id #"));
            },
            kWaitMs);
        ASSERT_TRUE(managing) << "fluxbox does not manage the display";
    }

    void TearDown() override
    {
        if (m_wm.state() != QProcess::NotRunning) {
            m_wm.terminate();
            if (!m_wm.waitForFinished(kWaitMs)) {
                m_wm.kill();
                m_wm.waitForFinished();
            }
        }
        DisplayRunTest::TearDown();
    }

private:
    QProcess m_wm;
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

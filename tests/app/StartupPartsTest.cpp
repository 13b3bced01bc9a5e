// Protects the start-up pieces that run inside the program: the
// "--simulators N" option with its bad forms, and the first-expose hook
// that starts the simulators once the window is on screen, exactly once.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QWindow>

#include "startup/FirstExposeWatcher.h"
#include "startup/SimulatorOption.h"
#include "support/gui/GuiTest.h"

namespace {

TEST(SimulatorOption, AcceptsZeroToEightAndRejectsEverythingElse)
{
    struct Case {
        QStringList arguments;
        bool given;
        bool valid;
        int count;
    };
    const Case cases[] = {
        {{"VelmoraTQ"}, false, false, 0},
        {{"VelmoraTQ", "--simulators", "2"}, true, true, 2},
        {{"VelmoraTQ", "--simulators=8"}, true, true, 8},
        {{"VelmoraTQ", "--simulators", "0"}, true, true, 0},
        {{"VelmoraTQ", "--simulators", "9"}, true, false, 0},
        {{"VelmoraTQ", "--simulators", "-1"}, true, false, 0},
        {{"VelmoraTQ", "--simulators", "two"}, true, false, 0},
        {{"VelmoraTQ", "--simulators=2x"}, true, false, 0},
        {{"VelmoraTQ", "--simulators="}, true, false, 0},
        {{"VelmoraTQ", "--simulators"}, true, false, 0},
        {{"VelmoraTQ", "--simulators", "99999999999999999999"}, true, false, 0},
        {{"VelmoraTQ", "--other", "3"}, false, false, 0},
    };
    for (const Case& c : cases) {
        const SSimulatorOption option = ParseSimulatorOption(c.arguments);
        const std::string name = c.arguments.join(' ').toStdString();
        EXPECT_EQ(option.given, c.given) << name;
        EXPECT_EQ(option.valid, c.valid) << name;
        EXPECT_EQ(option.count, c.count) << name;
        // A bad option gets one line of explanation.
        EXPECT_EQ(option.given && !option.valid, !option.error.isEmpty()) << name;
        EXPECT_FALSE(option.error.contains(QLatin1Char('\n'))) << name;
    }
}

TEST(FirstExposeWatcher, RunsOnceAfterTheWindowIsOnScreen)
{
    QMainWindow window;
    window.winId();
    int runs = 0;
    bool exposedWhenRun = false;
    CFirstExposeWatcher watcher(window.windowHandle(), [&]() {
        ++runs;
        exposedWhenRun = window.windowHandle()->isExposed();
    });
    tqtest::ProcessEvents();
    EXPECT_EQ(runs, 0);
    window.show();
    ASSERT_TRUE(tqtest::WaitFor([&]() { return runs > 0; }));
    EXPECT_TRUE(exposedWhenRun);
    window.hide();
    window.show();
    tqtest::ProcessEvents();
    EXPECT_EQ(runs, 1);
}

} // namespace

// Protects the start-up pieces that run inside the program: the
// "--simulators N" option with its bad forms, the "--adapter NAME" option
// and the mode the two give the run (never stored), and the first-expose
// hook that starts the simulators once the window is on screen, exactly
// once, and the filter that gives each window a base size before it is
// mapped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QWindow>

#include "startup/FirstExposeWatcher.h"
#include "startup/AdapterOption.h"
#include "startup/RunOptions.h"
#include "startup/SimulatorOption.h"
#include "tqwindow/WindowBaseSizeFilter.h"
#include "support/gui/FakeControls.h"
#include "VelmoraTQControl/RunStartAdapter.h"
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
        {{"VelmoraTQ", "--simulators", "1\n2"}, true, false, 0},
        {{"VelmoraTQ", "--simulators", QString(300, QLatin1Char('7'))}, true, false, 0},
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
        EXPECT_LT(option.error.size(), 200) << name;
    }
}

// The two options in any order and form, what each gives, and the mode of
// the run: set for the run only, never as the stored preference.
TEST(RunOptions, AdapterAndSimulatorOptionsAndTheModeTheyGive)
{
    enum Mode { kStored, kProcessor, kNetwork };
    const QString longName(5000, QLatin1Char('n'));
    struct Case {
        QStringList arguments;
        bool adapterGiven;
        bool adapterValid;
        QString adapter;
        bool simulatorsValid;
        Mode mode;
    };
    const Case cases[] = {
        {{"VelmoraTQ"}, false, false, "", false, kStored},
        {{"VelmoraTQ", "--adapter", "velmora-cards-cards"}, true, true, "velmora-cards-cards", false, kNetwork},
        {{"VelmoraTQ", "--adapter=velmora-cards-cards"}, true, true, "velmora-cards-cards", false, kNetwork},
        {{"VelmoraTQ", "--adapter"}, true, false, "", false, kStored},
        {{"VelmoraTQ", "--adapter="}, true, false, "", false, kStored},
        {{"VelmoraTQ", "--adapter", "--simulators", "2"}, true, false, "", true, kProcessor},
        {{"VelmoraTQ", "--simulators", "1", "--adapter", "x"}, true, true, "x", true, kProcessor},
        {{"VelmoraTQ", "--adapter", "x", "--simulators=1"}, true, true, "x", true, kProcessor},
        {{"VelmoraTQ", "--adapter=x", "--simulators", "9"}, true, true, "x", false, kNetwork},
        {{"VelmoraTQ", "--adapter", "x", "--adapter", "y"}, true, true, "y", false, kNetwork},
        {{"VelmoraTQ", "--adapter", "a b\tc\n\u00e9"}, true, true, "a b\tc\n\u00e9", false, kNetwork},
        {{"VelmoraTQ", "--adapter", longName}, true, true, longName, false, kNetwork},
        {{"VelmoraTQ", "--adapters", "x"}, false, false, "", false, kStored},
    };
    for (const Case& c : cases) {
        const std::string trace = c.arguments.join(' ').left(80).toStdString();
        SCOPED_TRACE(trace);
        const SAdapterOption adapter = ParseAdapterOption(c.arguments);
        const SSimulatorOption simulators = ParseSimulatorOption(c.arguments);
        EXPECT_EQ(adapter.given, c.adapterGiven);
        EXPECT_EQ(adapter.valid, c.adapterValid);
        EXPECT_EQ(adapter.name, c.adapter.toStdString());
        EXPECT_EQ(simulators.valid, c.simulatorsValid);
        // A bad option gets one line of explanation.
        EXPECT_EQ(adapter.given && !adapter.valid, !adapter.error.isEmpty());
        EXPECT_FALSE(adapter.error.contains(QLatin1Char('\n')));

        tqtest::ControlCallLog::Clear();
        tqtest::CFakePreferenceControl preference;
        preference.networkMode = c.mode != kNetwork;  // the stored mode is the other one
        const bool stored = preference.networkMode;
        tqtest::CFakeRcvOpControl rcvOp;
        ApplyRunOptions(simulators, adapter, &preference, &rcvOp);
        SetRunStartAdapter(std::string());
        EXPECT_EQ(tqtest::ControlCallLog::CountOf("Preference.SetDefaultNetworkMode"), 0);
        if (c.mode == kStored) {
            EXPECT_EQ(tqtest::ControlCallLog::CountOf("Preference.OverrideNetworkModeForRun"), 0);
            EXPECT_EQ(preference.networkMode, stored);
            EXPECT_TRUE(rcvOp.appliedModes().empty());
        } else {
            const bool network = c.mode == kNetwork;
            EXPECT_EQ(tqtest::ControlCallLog::CountOf("Preference.OverrideNetworkModeForRun"), 1);
            EXPECT_EQ(preference.networkMode, network);
            EXPECT_EQ(rcvOp.appliedModes(), std::vector<bool>{network});
        }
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

TEST(WindowBaseSizeFilter, EveryWindowShowsWithABaseSizeAndKeepsItsOwn)
{
    CWindowBaseSizeFilter filter;
    qApp->installEventFilter(&filter);
    // Without one set, the window handle's base size is invalid (-1 x -1).
    QDialog unset;
    unset.setMinimumSize(330, 130);
    unset.winId();
    ASSERT_FALSE(unset.windowHandle()->baseSize().isValid());
    unset.show();
    EXPECT_EQ(unset.windowHandle()->baseSize(), QSize(0, 0));

    QDialog own;
    own.winId();
    own.windowHandle()->setBaseSize(QSize(7, 5));
    own.show();
    EXPECT_EQ(own.windowHandle()->baseSize(), QSize(7, 5));

    // A child widget shown is no window: nothing of its own to set.
    QWidget child(&own);
    child.show();
    EXPECT_EQ(child.windowHandle(), nullptr);
    qApp->removeEventFilter(&filter);
}

} // namespace

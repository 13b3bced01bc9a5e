// Protects what the main window relies on of the view frames: the side
// panel's answer to the tool bar over its four operation flags, the main
// view's permission to close, and the menu bar installing the stored
// interface language (without storing it again) before any other view.
#include <gtest/gtest.h>

#include "TQMainView/TQMainView.h"
#include "TQMenuBar/TQMenuBar.h"
#include "TQSidePanelView/TQSidePanelView.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "support/gui/FakeControls.h"

#include <atomic>

// Hands out the panel's own atomic by reference, so a test can raise or drop one flag directly
// without starting an operation.
struct SidePanelTestAccess {
    enum Flag { Upgrading, Configuring, BrightnessPending, FrameRatePending };
    static std::atomic<bool>& Of(CTQSidePanelView& panel, Flag flag)
    {
        switch (flag) {
        case Upgrading: return panel.m_bUpgrading;
        case Configuring: return panel.m_bConfiguring;
        case BrightnessPending: return panel.m_bBrightnessPending;
        case FrameRatePending: break;
        }
        // The switch has no default, so a compiler that checks enumerations can report a new flag
        // without a case; until it gets one, that flag would end up here and act on the frame
        // rate.
        return panel.m_bFrameRatePending;
    }
};

namespace {

using tqtest::ControlCallLog;
using tqtest::ScopedControl;

TEST(SidePanelFrame, AnyRunningOperationOrPendingCommandHoldsOffTheToolBar)
{
    struct Case {
        SidePanelTestAccess::Flag flag;
        bool upgrade;
        bool config;
    };
    // A pending brightness or frame rate command must hold off the tool bar while both status
    // getters stay false: it counts as progress, but as neither an upgrade nor a configuration.
    const Case cases[] = {
        {SidePanelTestAccess::Upgrading, true, false},
        {SidePanelTestAccess::Configuring, false, true},
        {SidePanelTestAccess::BrightnessPending, false, false},
        {SidePanelTestAccess::FrameRatePending, false, false},
    };
    CTQSidePanelView panel(nullptr);
    EXPECT_EQ(panel.objectName(), QStringLiteral("TQSidePanel"));
    IInterfaceAsk* ask = &panel;
    EXPECT_FALSE(ask->IsProgressRunning());
    for (const Case& c : cases) {
        SidePanelTestAccess::Of(panel, c.flag) = true;
        EXPECT_TRUE(ask->IsProgressRunning()) << c.flag;
        EXPECT_EQ(panel.GetUpgradeStatus(), c.upgrade) << c.flag;
        EXPECT_EQ(panel.GetConfigStatus(), c.config) << c.flag;
        // Dropped before the next case, so that each flag is shown to be enough on its own and
        // none leaves the panel busy.
        SidePanelTestAccess::Of(panel, c.flag) = false;
        EXPECT_FALSE(ask->IsProgressRunning()) << c.flag;
    }
}

TEST(MainViewFrame, ClosingWaitsForUnfinishedCardOperationsOnly)
{
    CTQMainView view(nullptr);
    EXPECT_EQ(view.objectName(), QStringLiteral("TQMainView"));
    {
        // No receiving-card control in this build: nothing can be running.
        ScopedControl<IRcvOperationControl> none(g_pRcvOpControl, nullptr);
        EXPECT_TRUE(view.Quit());
    }
    // Declared before the scope that installs it, and so destroyed after that scope has ended.
    tqtest::CFakeRcvOpControl control;
    ScopedControl<IRcvOperationControl> scoped(g_pRcvOpControl, &control);
    control.operationFinished = false;
    EXPECT_FALSE(view.Quit());
    control.operationFinished = true;
    // The same view refused a moment ago: the answer follows the control's present state and is
    // not kept from the first call.
    EXPECT_TRUE(view.Quit());
}

TEST(MenuBarFrame, InstallsTheStoredLanguageWithoutStoringIt)
{
    // Both languages are tried, because a bar that ignored the preference and kept a fixed
    // language would still pass one of them.
    for (bool english : {true, false}) {
        tqtest::CFakePreferenceControl preference;
        preference.useEnglish = english;
        ScopedControl<IPreferenceControl> scoped(g_pPreferenceControl, &preference);
        // The log is shared, so it is emptied just before the bar is built; the single SetLanguage
        // call counted below then belongs to this pass.
        ControlCallLog::Clear();
        CTQMenuBar bar(nullptr);
        EXPECT_EQ(bar.IsEnglish(), english);
        EXPECT_EQ(preference.lastLanguage, english ? 1 : 0);
        EXPECT_EQ(preference.useEnglish, english);  // not stored again
        EXPECT_EQ(ControlCallLog::CountOf("Preference.SetLanguage"), 1);
        // Equal minimum and maximum heights keep a layout from stretching or squeezing the bar.
        EXPECT_EQ(bar.height(), 32);
        EXPECT_EQ(bar.minimumHeight(), 32);
        EXPECT_EQ(bar.maximumHeight(), 32);
    }
}

TEST(MenuBarFrame, FollowsTheSidePanelsOperations)
{
    tqtest::CFakePreferenceControl preference;
    ScopedControl<IPreferenceControl> scoped(g_pPreferenceControl, &preference);
    CTQMenuBar bar(nullptr);
    EXPECT_FALSE(bar.IsProgress());
    bar.ProgressBegin();
    EXPECT_TRUE(bar.IsProgress());
    bar.ProgressFinished();
    EXPECT_FALSE(bar.IsProgress());
}

// The constructor has to cope with a null control, and its fallback is English.
TEST(MenuBarFrame, WithoutAPreferenceControlStartsInEnglish)
{
    ScopedControl<IPreferenceControl> none(g_pPreferenceControl, nullptr);
    CTQMenuBar bar(nullptr);
    EXPECT_TRUE(bar.IsEnglish());
}

} // namespace

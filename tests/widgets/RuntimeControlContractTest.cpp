// The recording run-time control of the widget tests against the control
// library's own: both must answer the progress calls the widgets make the
// same way, so the fake cannot drift from the control.
#include "support/control/RecordingObserver.h"
#include "support/gui/FakeRuntimeControl.h"

#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

#include <gtest/gtest.h>

namespace {

// What the progress overlay relies on, with the global record (type 3),
// which needs no selected processor.
void RunProgressContract(IRuntimeControl* control)
{
    tqtest::CRecordingObserver observer;
    control->Attach(&observer);

    control->SetProgressInfo({3, 0, 40});
    EXPECT_EQ(observer.Codes(), std::vector<int>({51}));
    EXPECT_EQ(control->GetProgressInfo(), (SProgressInfo{3, 0, 40}));

    control->SetProgressInfo({3, 0, 40});
    EXPECT_EQ(observer.Codes().size(), 1u) << "an unchanged record is not announced";

    control->SetProgressInfo({3, 2, 40});
    control->ClearProgress(true);
    EXPECT_EQ(control->GetProgressInfo(), (SProgressInfo{3, 2, 40})) << "a failure is not cleared as success";
    control->ClearProgress(false);
    EXPECT_EQ(control->GetProgressInfo(), (SProgressInfo{0, 0, 0}));
    EXPECT_EQ(observer.Codes(), std::vector<int>({51, 51, 51, 51}));

    control->SetProgressInfo({3, 1, 100});
    control->ClearProgress(true);
    EXPECT_EQ(control->GetProgressInfo(), (SProgressInfo{0, 0, 0}));

    control->Detach(&observer);
    observer.Clear();
    control->SetProgressInfo({3, 0, 10});
    EXPECT_TRUE(observer.Codes().empty());
    control->SetProgressInfo({0, 0, 0});
}

TEST(RuntimeControlContract, FakeKeepsTheProgressContract)
{
    tqtest::CFakeRuntimeControl fake;
    RunProgressContract(&fake);
}

TEST(RuntimeControlContract, ControlLibraryKeepsTheProgressContract)
{
    ASSERT_NE(g_pRuntimeControl, nullptr) << "the control library publishes its run-time control when it loads";
    RunProgressContract(g_pRuntimeControl);
}

} // namespace

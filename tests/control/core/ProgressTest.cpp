// Protects the progress records the progress bar shows: the global record
// and the per-processor records never touch each other, event 51 only when
// something changed (and always on clearing), the first selected processor
// with a record wins, and the operation-running flag follows the record.
#include <gtest/gtest.h>

#include "VelmoraTQModel/IPrcRuntimeData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "runtime/RuntimeControl.h"
#include "support/control/ModelProcessor.h"
#include "support/control/RecordingObserver.h"

namespace {

bool Same(const SProgressInfo& a, const SProgressInfo& b) { return a == b; }

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_pRuntimeData->SetProgressInfo(SProgressInfo());
        control.Attach(&observer);
    }
    void TearDown() override
    {
        control.Detach(&observer);
        g_pRuntimeData->SetProgressInfo(SProgressInfo());
    }

    CRuntimeControl control;
    tqtest::CRecordingObserver observer;
};

TEST_F(ProgressTest, GlobalAndProcessorRecordsStayApart)
{
    tqtest::CModelProcessor processor;
    control.SetProgressInfo(SProgressInfo{3, 0, 40});
    EXPECT_TRUE(Same(processor.Runtime()->GetPrcProgressInfo(), SProgressInfo()));
    EXPECT_FALSE(control.IsPrcOperationRunning(processor.QId()));
    // The same global record again changes nothing: one event.
    control.SetProgressInfo(SProgressInfo{3, 0, 40});
    EXPECT_EQ(observer.Codes(), (std::vector<int>{51}));

    control.SetProgressInfo(SProgressInfo{8, 0, 10});
    EXPECT_TRUE(Same(g_pRuntimeData->GetProgressInfo(), (SProgressInfo{3, 0, 40})));
    EXPECT_TRUE(Same(processor.Runtime()->GetPrcProgressInfo(), (SProgressInfo{8, 0, 10})));
    EXPECT_TRUE(control.IsPrcOperationRunning(processor.QId()));
    // The global record hides the processor's.
    EXPECT_TRUE(Same(control.GetProgressInfo(), (SProgressInfo{3, 0, 40})));

    control.SetPrcProgressInfo(processor.QId(), SProgressInfo{8, 1, 100});
    EXPECT_FALSE(control.IsPrcOperationRunning(processor.QId()));
    EXPECT_EQ(observer.Codes(), (std::vector<int>{51, 51, 51}));
}

TEST_F(ProgressTest, FirstSelectedProcessorWithARecordIsShown)
{
    tqtest::CModelProcessor first(8192, 2160, false), second(8192, 2160, false);
    tqtest::SelectProcessors({&first, &second});
    EXPECT_TRUE(Same(control.GetProgressInfo(), SProgressInfo()));
    control.SetPrcProgressInfo(second.QId(), SProgressInfo{8, 0, 20});
    EXPECT_TRUE(Same(control.GetProgressInfo(), (SProgressInfo{8, 0, 20})));
    control.SetPrcProgressInfo(first.QId(), SProgressInfo{10, 0, 70});
    EXPECT_TRUE(Same(control.GetProgressInfo(), (SProgressInfo{10, 0, 70})));
}

TEST_F(ProgressTest, ClearingKeepsTheOtherOutcomeAndAlwaysTells)
{
    tqtest::CModelProcessor failed(8192, 2160, false), done(8192, 2160, false);
    tqtest::SelectProcessors({&failed, &done});
    control.SetPrcProgressInfo(failed.QId(), SProgressInfo{8, 2, 30});
    control.SetPrcProgressInfo(done.QId(), SProgressInfo{8, 1, 100});
    control.SetProgressInfo(SProgressInfo{3, 1, 100});
    observer.Clear();

    control.ClearProgress(true);
    EXPECT_TRUE(Same(g_pRuntimeData->GetProgressInfo(), SProgressInfo()));
    EXPECT_TRUE(Same(done.Runtime()->GetPrcProgressInfo(), SProgressInfo()));
    EXPECT_TRUE(Same(failed.Runtime()->GetPrcProgressInfo(), (SProgressInfo{8, 2, 30})));
    control.ClearProgress(true);  // nothing left to clear: still told
    EXPECT_EQ(observer.Codes(), (std::vector<int>{51, 51}));
}

TEST_F(ProgressTest, FinishMarksTheRecordThenClearsIt)
{
    tqtest::CModelProcessor processor;
    control.SetPrcProgressInfo(processor.QId(), SProgressInfo{8, 0, 60});
    observer.Clear();
    control.FinishPrcProgress(processor.QId(), true);
    EXPECT_TRUE(Same(processor.Runtime()->GetPrcProgressInfo(), (SProgressInfo{8, 1, 60})));
    EXPECT_FALSE(control.IsPrcOperationRunning(processor.QId()));
    control.FinishPrcProgress(processor.QId(), true);
    EXPECT_TRUE(Same(processor.Runtime()->GetPrcProgressInfo(), SProgressInfo()));
    // A cleared record is not a running one.
    control.SetPrcProgressInfo(processor.QId(), SProgressInfo());
    EXPECT_FALSE(control.IsPrcOperationRunning(processor.QId()));
    // A processor that is not selected is left alone, but the bar is told.
    control.FinishPrcProgress(QUuid::createUuid(), false);
    EXPECT_EQ(observer.Codes(), (std::vector<int>{51, 51, 51}));
}

TEST_F(ProgressTest, OperationRunningFlagIsAnnouncedWheneverAProcessorHasOne)
{
    tqtest::CModelProcessor processor;
    control.SetPrcOperationRunning(processor.QId(), true);
    control.SetPrcOperationRunning(processor.QId(), true);
    EXPECT_TRUE(control.IsPrcOperationRunning(processor.QId()));
    control.SetPrcOperationRunning(QUuid::createUuid(), true);
    EXPECT_FALSE(control.IsPrcOperationRunning(QUuid::createUuid()));
    EXPECT_EQ(observer.Codes(), (std::vector<int>{53, 53}));
}

} // namespace

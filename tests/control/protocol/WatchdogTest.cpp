// Protects the progress watchdog: a firmware-import task (type 1) never
// starts a timer; running reports closer together than the time-out keep
// one timer alive; silence marks the processor's record state 2 with the
// first report's type and value; a processor offline at expiry is left
// alone; an ended report removes the timer. Reports from another thread
// reach the timer on the object's thread.
#include <thread>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "VelmoraTQModel/IPrcRuntimeData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "ProtocolFixture.h"

namespace tqtest {
namespace {

constexpr int kTimeoutMs = 300;

class WatchdogTest : public ProtocolFixture {
protected:
    WatchdogTest() { control->SetProgressTimeout(kTimeoutMs); }

    // Runs the event loop until the condition holds or the time is up.
    template <class Condition>
    static bool SpinUntil(Condition condition, int milliseconds)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > milliseconds)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }
    static void Spin(int milliseconds)
    {
        SpinUntil([] { return false; }, milliseconds);
    }

    void Report(const CModelProcessor& p, int type, int status, int value)
    {
        STaskProgress progress;
        progress.taskType = type;
        progress.status = status;
        progress.progress = value;
        Sink().OnTaskProgress(Text(p.Id()), progress);
    }
};

TEST_F(WatchdogTest, FirmwareImportTasksNeverStartATimer)
{
    CModelProcessor p;
    Report(p, 1, 0, 40);
    QCoreApplication::processEvents();
    EXPECT_FALSE(control->HasProgressTimer(p.Id()));
    // Its progress is the upload percentage instead.
    EXPECT_EQ(p.Feature<IPrcStatusData>(tqiid::IPrcStatusData)->GetUpgradePercent(), 40);
}

TEST_F(WatchdogTest, SilenceMarksTheTaskFailedKeepingTheFirstReport)
{
    // The restart is shown by when the timer fires: not before a whole
    // time-out after the second report. Only lower bounds on elapsed time
    // are checked, so a loaded machine that stalls the test cannot fail it.
    constexpr int kLongTimeoutMs = 1000;
    control->SetProgressTimeout(kLongTimeoutMs);
    CModelProcessor p;
    g_pPrcListData->SetProcessorOnline(p.QId(), true);
    Report(p, 7, 0, 10);
    ASSERT_TRUE(control->HasProgressTimer(p.Id()));
    // A report inside the time-out restarts the one timer.
    Spin(kLongTimeoutMs / 4);
    ASSERT_TRUE(control->HasProgressTimer(p.Id())) << "the machine stalled past the first time-out";
    QElapsedTimer sinceRestart;
    sinceRestart.start();
    Report(p, 7, 0, 55);
    EXPECT_EQ(p.Runtime()->GetPrcProgressInfo(), (SProgressInfo{7, 0, 55}));

    ASSERT_TRUE(SpinUntil([&] { return !control->HasProgressTimer(p.Id()); }, kLongTimeoutMs * 4));
    // Timers may fire a little early (coarse timers: up to 5 %).
    EXPECT_GE(sinceRestart.elapsed(), kLongTimeoutMs * 9 / 10);
    EXPECT_EQ(p.Runtime()->GetPrcProgressInfo(), (SProgressInfo{7, 2, 10}));
}

TEST_F(WatchdogTest, OfflineProcessorAtExpiryIsLeftAlone)
{
    CModelProcessor p;
    g_pPrcListData->SetProcessorOnline(p.QId(), false);
    Report(p, 7, 0, 10);
    ASSERT_TRUE(SpinUntil([&] { return !control->HasProgressTimer(p.Id()); }, kTimeoutMs * 4));
    EXPECT_EQ(p.Runtime()->GetPrcProgressInfo(), (SProgressInfo{7, 0, 10}));
}

TEST_F(WatchdogTest, EndedReportRemovesTheTimer)
{
    CModelProcessor p;
    g_pPrcListData->SetProcessorOnline(p.QId(), true);
    Report(p, 7, 0, 10);
    Report(p, 7, 1, 100);
    EXPECT_FALSE(control->HasProgressTimer(p.Id()));
    // An ended report without a timer changes nothing.
    Report(p, 7, 1, 100);
    EXPECT_FALSE(control->HasProgressTimer(p.Id()));
    Spin(kTimeoutMs * 3 / 2);
    EXPECT_EQ(p.Runtime()->GetPrcProgressInfo(), (SProgressInfo{7, 1, 100}));
}

TEST_F(WatchdogTest, ReportFromADeviceThreadStartsTheTimerOnTheObjectsThread)
{
    CModelProcessor p;
    g_pPrcListData->SetProcessorOnline(p.QId(), true);
    std::thread device([&] { Report(p, 7, 0, 20); });
    device.join();
    EXPECT_FALSE(control->HasProgressTimer(p.Id()));  // queued, not yet delivered
    ASSERT_TRUE(SpinUntil([&] { return control->HasProgressTimer(p.Id()); }, 2000));
    Report(p, 7, 1, 100);
}

} // namespace
} // namespace tqtest

// The tool bar's frame: controls per mode, the refresh cycle and its
// gating, the mode switch, the click guard, and detection tasks that
// outlive the tool bar or the side panel.
#include "ToolBarFixture.h"

#include "support/gui/GuiTest.h"

#include "TQCustomControl/DropDownCombox.h"
#include "TQCustomControl/PureImageBtn.h"

#include <QCoreApplication>
#include <QLabel>
#include <QThreadPool>

namespace tqtest {
namespace {

// Protects: each mode shows exactly its label and drop-down; texts and the
// accessors answer by id, empty for other ids.
TEST_F(ToolBarTest, EachModeShowsItsOwnControls)
{
    for (bool network : {false, true}) {
        SCOPED_TRACE(network ? "network-interface mode" : "processor mode");
        Make(network);
        EXPECT_EQ(bar->objectName(), "TQToolBar");
        EXPECT_EQ(bar->Label(CTQToolBar::enLabelProcessor)->isVisibleTo(bar.get()), !network);
        EXPECT_EQ(ProcessorDropDown()->isVisibleTo(bar.get()), !network);
        EXPECT_EQ(bar->Label(CTQToolBar::enLabelAdapter)->isVisibleTo(bar.get()), network);
        EXPECT_EQ(AdapterDropDown()->isVisibleTo(bar.get()), network);
        EXPECT_TRUE(bar->ImageBtn(CTQToolBar::enBtnDetect)->isVisibleTo(bar.get()));
        EXPECT_EQ(ProcessorDropDown()->size(), QSize(350, 28));

        EXPECT_EQ(bar->Label(CTQToolBar::enLabelProcessor)->text(), "Select processor");
        EXPECT_EQ(bar->Label(CTQToolBar::enLabelAdapter)->text(), "Select network interface");
        EXPECT_EQ(bar->ImageBtn(CTQToolBar::enBtnDetect)->toolTip(), "Detect");
        EXPECT_EQ(bar->GetImgPathByID(4), ":/image/control/refresh/refresh.svg");
        for (int other : {-1, 2, 5})
            EXPECT_TRUE(bar->GetTextByID(other).isEmpty()) << other;
        for (int other : {0, 3, 5}) {
            EXPECT_TRUE(bar->GetToolTipByID(other).isEmpty()) << other;
            EXPECT_TRUE(bar->GetImgPathByID(other).isEmpty()) << other;
        }
        bar.reset();
    }
}

// Protects: the refresh timer runs every 3000 ms from construction.
TEST_F(ToolBarTest, RefreshTimerRunsFromConstruction)
{
    preference.networkMode = false;
    CTQToolBar fresh;
    QTimer* timer = fresh.findChild<QTimer*>("RefreshTimer");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 3000);
}

// Protects: a tick does nothing while processors are being detected, and
// leaves the controls as they were; once detection is over the tick
// detects and enables them.
TEST_F(ToolBarTest, TickSkippedWhileDetecting)
{
    Make(false);
    emit bar->EnableActions(false);
    ASSERT_FALSE(DetectEnabled());
    runtime.SetDetecting(true);
    Tick();
    Settle();
    EXPECT_EQ(ControlCallLog::CountOf("PrcBasic.DetectProcessors"), 0);
    EXPECT_FALSE(DetectEnabled());

    runtime.SetDetecting(false);
    Tick();
    Settle();
    EXPECT_EQ(ControlCallLog::CountOf("PrcBasic.DetectProcessors"), 1);
    EXPECT_TRUE(DetectEnabled());
    EXPECT_TRUE(ProcessorDropDown()->isEnabled());
}

// Protects: between ProgressBegin and ProgressFinished the ticks do
// nothing, the controls stay disabled (also against EnableActions(true)),
// and ProgressFinished enables both drop-downs, the hidden one too.
TEST_F(ToolBarTest, SidePanelOperationGatesTicksAndControls)
{
    Make(false);
    bar->ProgressBegin();
    EXPECT_FALSE(DetectEnabled());
    EXPECT_FALSE(ProcessorDropDown()->isEnabled());
    EXPECT_FALSE(AdapterDropDown()->isEnabled());

    Tick();
    Settle();
    EXPECT_EQ(ControlCallLog::CountOf("PrcBasic.DetectProcessors"), 0);
    emit bar->EnableActions(true);
    EXPECT_FALSE(DetectEnabled());

    bar->ProgressFinished();
    EXPECT_TRUE(DetectEnabled());
    EXPECT_TRUE(ProcessorDropDown()->isEnabled());
    EXPECT_TRUE(AdapterDropDown()->isEnabled());
    Tick();
    Settle();
    EXPECT_EQ(ControlCallLog::CountOf("PrcBasic.DetectProcessors"), 1);
}

// Protects: while an update's or a configuration's worker runs, the ticks
// look at the processors (a processor that stops meanwhile leaves the list
// in its usual time), detect no cards and leave the controls disabled; the
// side panel's time around the worker and its other operations stay quiet.
TEST_F(ToolBarTest, ProcessorsAreLookedAtWhileACardOperationsWorkerRuns)
{
    std::atomic<int> asked{0};
    CFakeSidePanel panel(asked);
    panel.running = true;
    Make(false);
    bar->SetInterface(&panel);
    bar->ProgressBegin();
    struct Row {
        const char* what;
        int32_t state;
        int detections;
    } rows[] = {
        {"the side panel's checks before the worker", 0, 0},
        {"the worker", 1, 1},
        {"the worker, the next tick", 1, 2},
        {"the side panel's detection after the worker", 2, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        rcvOp.operationState = r.state;
        Tick();
        Settle();
        EXPECT_EQ(ControlCallLog::CountOf("PrcBasic.DetectProcessors"), r.detections);
        EXPECT_EQ(rcvOp.detections(), 0);
        EXPECT_FALSE(DetectEnabled());
        EXPECT_FALSE(ProcessorDropDown()->isEnabled());
    }
}

// Protects: while the side panel reports an operation, neither detection
// runs and the card detection reports nothing.
TEST_F(ToolBarTest, NoDetectionWhileSidePanelOperationRuns)
{
    std::atomic<int> asked{0};
    CFakeSidePanel panel(asked);
    panel.running = true;
    Make(false);
    bar->SetInterface(&panel);
    runtime.PutSelection({Processor("A", "10.0.0.1", 1).id});

    Tick();
    bar->RefreshBtnClicked();
    Settle();
    EXPECT_GE(asked.load(), 2);
    EXPECT_EQ(ControlCallLog::CountOf("PrcBasic.DetectProcessors"), 0);
    EXPECT_EQ(rcvOp.detections(), 0);
    EXPECT_EQ(emitted->dataChanged, 0);
    EXPECT_EQ(CountEnable(true), 0);
    // The refused task gave the flag back: the next request detects.
    panel.running = false;
    bar->RefreshBtnClicked();
    Settle();
    EXPECT_EQ(rcvOp.detections(), 1);
}

// Protects: the mode switch applies the mode in the control layer, shows
// the new mode's controls and leaves them enabled through its own refresh;
// the refresh timer runs again afterwards.
TEST_F(ToolBarTest, ModeSwitchAppliesModeAndRefreshes)
{
    Make(false);
    preference.networkMode = true;
    bar->RefreshMode();
    EXPECT_EQ(rcvOp.appliedModes(), std::vector<bool>({true}));
    EXPECT_TRUE(AdapterDropDown()->isVisibleTo(bar.get()));
    EXPECT_FALSE(ProcessorDropDown()->isVisibleTo(bar.get()));
    EXPECT_TRUE(bar->Label(CTQToolBar::enLabelAdapter)->isVisibleTo(bar.get()));
    EXPECT_EQ(ControlCallLog::CountOf("RcvOp.RefreshNetAdapterList"), 1);
    EXPECT_TRUE(DetectEnabled());
    EXPECT_TRUE(AdapterDropDown()->isEnabled());
    EXPECT_TRUE(Timer("RefreshTimer")->isActive());

    // Back to processor mode while a detection runs: the controls stay
    // disabled until the first tick at which none runs.
    preference.networkMode = false;
    runtime.SetDetecting(true);
    bar->RefreshMode();
    EXPECT_EQ(rcvOp.appliedModes(), std::vector<bool>({true, false}));
    EXPECT_FALSE(DetectEnabled());
    EXPECT_FALSE(ProcessorDropDown()->isEnabled());
    runtime.SetDetecting(false);
    Tick();
    EXPECT_TRUE(DetectEnabled());
    EXPECT_TRUE(ProcessorDropDown()->isEnabled());
}

// Protects: a click starts one detection and holds the button for 50 ms
// through a single-shot timer; a click meanwhile is ignored, one after the
// timer is taken.
TEST_F(ToolBarTest, SecondClickWithinGuardIgnored)
{
    Make(false);
    CPureImageBtn* detect = bar->ImageBtn(CTQToolBar::enBtnDetect);
    detect->click();
    EXPECT_EQ(CountEnable(false), 1);
    QTimer* guard = Timer("ClickGuardTimer");
    ASSERT_NE(guard, nullptr);
    EXPECT_TRUE(guard->isActive());
    EXPECT_TRUE(guard->isSingleShot());
    EXPECT_EQ(guard->interval(), 50);

    emit bar->EnableActions(true);  // the button is clickable again
    detect->click();
    EXPECT_EQ(CountEnable(false), 1);

    Fire("ClickGuardTimer");
    detect->click();
    EXPECT_EQ(CountEnable(false), 2);
    Settle();
}

// Protects: a processor detection still running when the tool bar is
// destroyed finishes without touching it; so does a card detection, which
// also lets the next tool bar's detection run.
TEST_F(ToolBarTest, DetectionTasksOutliveTheToolBar)
{
    Make(false);
    runtime.PutSelection({Processor("A", "10.0.0.1", 1).id});
    prcBasic.detectGate.Close();
    rcvOp.detectGate.Close();
    Tick();
    bar->RefreshBtnClicked();
    ASSERT_TRUE(WaitFor([this]() { return prcBasic.detectGate.Inside() == 1; }));
    ASSERT_TRUE(WaitFor([this]() { return rcvOp.detectGate.Inside() == 1; }));

    bar.reset();
    prcBasic.detectGate.Open();
    rcvOp.detectGate.Open();
    EXPECT_TRUE(WaitForTasks());
    ProcessEvents();

    Make(false);
    bar->RefreshBtnClicked();
    Settle();
    EXPECT_EQ(rcvOp.detections(), 2);
    EXPECT_EQ(emitted->dataChanged, 1);
}

// Protects: at quit (the window and its views go after the event loop) the
// refresh stops and a detection finishing later reports to nobody.
TEST_F(ToolBarTest, QuitCutsRunningDetections)
{
    Make(false);
    Timer("RefreshTimer")->start();
    const int finishedBefore = emitted->prcDetectFinished;
    prcBasic.detectGate.Close();
    Tick();
    ASSERT_TRUE(WaitFor([this]() { return prcBasic.detectGate.Inside() == 1; }));
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit");
    EXPECT_FALSE(Timer("RefreshTimer")->isActive());
    prcBasic.detectGate.Open();
    Settle();
    EXPECT_EQ(emitted->prcDetectFinished - finishedBefore, 0);
}

// Protects: once the side panel is destroyed (it goes before the tool bar
// at exit) the tasks no longer ask it and detection goes on.
TEST_F(ToolBarTest, SidePanelDestroyedFirstIsNotAsked)
{
    std::atomic<int> asked{0};
    auto panel = std::make_unique<CFakeSidePanel>(asked);
    Make(false);
    bar->SetInterface(panel.get());
    Tick();
    Settle();
    EXPECT_EQ(asked.load(), 1);

    panel.reset();
    Tick();
    Settle();
    EXPECT_EQ(asked.load(), 1);
    EXPECT_EQ(ControlCallLog::CountOf("PrcBasic.DetectProcessors"), 2);
}

} // namespace
} // namespace tqtest

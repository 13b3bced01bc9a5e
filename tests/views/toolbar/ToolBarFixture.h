#pragma once
// A tool bar built over recording fakes of the five controls it calls,
// with its timers fired by hand. The refresh timer is stopped after
// construction so that no real tick lands in the middle of a test.
#include "TQToolBar/TQToolBar.h"

#include "support/gui/FakeControls.h"
#include "support/gui/FakeRuntimeControl.h"

#include "TQViews/IInterfaceAsk.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

#include <QObject>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

class CDropDownCombox;
class QMenu;

namespace tqtest {

// A side panel as the tool bar sees it: a widget that answers whether its
// operation runs, counting the questions in a counter that outlives it.
class CFakeSidePanel : public QWidget, public IInterfaceAsk {
public:
    explicit CFakeSidePanel(std::atomic<int>& asked) : m_asked(asked) {}
    bool IsProgressRunning() override
    {
        ++m_asked;
        return running;
    }
    std::atomic<bool> running{false};

private:
    std::atomic<int>& m_asked;
};

// What the tool bar signalled, counted on the GUI thread: the tasks emit on
// pool threads, and like the views the counter receives queued.
struct CToolBarSignals : QObject {
    explicit CToolBarSignals(CTQToolBar* bar);
    int dataChanged = 0;
    int prcDetectFinished = 0;
    std::vector<bool> enableActions;
};

// Waits until no detection task of any tool bar runs; false after 10 s.
bool WaitForTasks();

SProcessorNode Processor(const QString& name, const char* ip, int idByte);
SNetAdapterInfo Adapter(const std::string& name, const std::string& description, uint32_t state);

class ToolBarTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the tool bar in the given mode.
    void Make(bool networkMode);
    // One tick of the refresh cycle.
    void Tick();
    void Fire(const char* timerName);
    QTimer* Timer(const char* name) const;
    // Lets every running task end and the signals they queued arrive.
    void Settle();

    CDropDownCombox* ProcessorDropDown() const;
    CDropDownCombox* AdapterDropDown() const;
    QMenu* MenuOf(CDropDownCombox* dropDown) const;
    QStringList EntryTexts(CDropDownCombox* dropDown) const;
    bool DetectEnabled() const;

    CFakeRuntimeControl runtime;
    CFakePreferenceControl preference;
    CFakePrcBasicControl prcBasic;
    CFakePrcListControl prcList;
    CFakeRcvOpControl rcvOp;
    ScopedRuntimeControl scopedRuntime{&runtime};
    ScopedControl<IPreferenceControl> scopedPreference{g_pPreferenceControl, &preference};
    ScopedControl<IProcessorBasicControl> scopedPrcBasic{g_pPrcBasicControl, &prcBasic};
    ScopedControl<IProcessorListControl> scopedPrcList{g_pPrcListControl, &prcList};
    ScopedControl<IRcvOperationControl> scopedRcvOp{g_pRcvOpControl, &rcvOp};
    std::unique_ptr<CTQToolBar> bar;
    std::unique_ptr<CToolBarSignals> emitted;

    // How often EnableActions was emitted with the value.
    int CountEnable(bool value) const;
};

} // namespace tqtest

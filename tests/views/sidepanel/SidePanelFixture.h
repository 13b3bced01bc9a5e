#pragma once
// A side panel over the recording fakes of the controls it calls: the
// receiver fake's wall of cards behind the receiving-card operation fake,
// a cabinet library of one maker's types and packs, one selected
// processor. The panel's controls and flags are reached by id.
#include "TQSidePanelView/TQSidePanelView.h"

#include "support/gui/FakeControls.h"
#include "support/gui/FakeRuntimeControl.h"

#include "TQCustomControl/CustomSlider.h"
#include "TQCustomControl/DropDownCombox.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

struct SidePanelTestAccess {
    static CDropDownCombox* DropDown(CTQSidePanelView& p, int id) { return p.m_mapDropDown.value(id); }
    static QPushButton* Button(CTQSidePanelView& p, int id) { return p.m_mapButton.value(id); }
    static QCheckBox* Check(CTQSidePanelView& p) { return p.m_mapCheckBox.value(14); }
    static QLineEdit* Serial(CTQSidePanelView& p) { return p.m_mapLineEdit.value(15); }
    static CCustomSlider* Slider(CTQSidePanelView& p) { return p.m_mapSlider.value(16); }
    static QDoubleSpinBox* SpinBox(CTQSidePanelView& p, int id) { return p.m_mapSpinBox.value(id); }
    static const SCabinetParam& Working(CTQSidePanelView& p) { return *p.m_pCabinetParam; }
    static QTimer* ProgressTimer(CTQSidePanelView& p) { return p.m_pProgressTimer; }
    static QTimer* BrightnessTimer(CTQSidePanelView& p) { return p.m_pBrightnessTimer; }
    static QTimer* FrameRateTimer(CTQSidePanelView& p) { return p.m_pFrameRateTimer; }
    static std::atomic<bool>& Upgrading(CTQSidePanelView& p) { return p.m_bUpgrading; }
    static std::atomic<bool>& BrightnessPending(CTQSidePanelView& p) { return p.m_bBrightnessPending; }
    static std::atomic<bool>& FrameRatePending(CTQSidePanelView& p) { return p.m_bFrameRatePending; }
    // One tick of the 100-ms poll.
    static void Tick(CTQSidePanelView& p) { p.OnProgressTick(); }
    // One tick of the read-back of brightnesses not known.
    static void ReadBackTick(CTQSidePanelView& p) { p.OnBrightnessReadBackTick(); }
};

namespace tqtest {

// The cabinet type the wall's cards carry by default, and a second one.
constexpr uint32_t kPanelType = 0x000A0345;
constexpr uint32_t kPanelOtherType = 0x000A0346;

class SidePanelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Four cards on port 0 of type kPanelType (two valid modules each); the
    // library holds kPanelType in packs A, B and C (A first) and
    // kPanelOtherType in pack A alone.
    void MakeWall();
    static SUUID Pack(int n);
    static SRcvCardKey PanelKey(int card);
    // Selects the cards of the wall's port 0 and refreshes the panel.
    void Select(const std::vector<int>& cards);
    void EditCard(int card, const std::function<void(SReceiverStatus&)>& change);
    // The visible entries of a drop-down's menu, in order.
    static QStringList Entries(CDropDownCombox* dropDown);
    // Triggers the visible menu entry with that text, as the operator would.
    static bool Pick(CDropDownCombox* dropDown, const QString& text);
    // Lets the panel's pool tasks end and their signals arrive.
    static void Settle();

    CDropDownCombox* DropDown(int id) { return SidePanelTestAccess::DropDown(*panel, id); }
    QPushButton* Button(int id) { return SidePanelTestAccess::Button(*panel, id); }

    CFakeRuntimeControl runtime;
    CFakePreferenceControl preference;
    CFakeReceiverControl receivers;
    CFakeRcvOpControl rcvOp;
    CFakeCabinetLibControl library;
    CFakePrcBasicControl basic;
    ScopedRuntimeControl scopedRuntime{&runtime};
    ScopedControl<IPreferenceControl> scopedPreference{g_pPreferenceControl, &preference};
    ScopedControl<IReceiverControl> scopedReceivers{g_pReceiverControl, &receivers};
    ScopedControl<IRcvOperationControl> scopedRcvOp{g_pRcvOpControl, &rcvOp};
    ScopedControl<ICabinetLibraryControl> scopedLibrary{g_pCabinetLibControl, &library};
    ScopedControl<IProcessorBasicControl> scopedBasic{g_pPrcBasicControl, &basic};
    std::unique_ptr<CTQSidePanelView> panel;
};

} // namespace tqtest

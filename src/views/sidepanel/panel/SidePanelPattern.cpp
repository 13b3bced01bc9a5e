// The side panel's test pattern (or the locating beacon), frame rate and
// calibration mode: their menus, and the commands each pick or change sends
// to the selected cards on the panel's card task (SidePanelCardJobs.cpp).
#include "TQSidePanelView/TQSidePanelView.h"

#include "panel/SidePanelRules.h"

#include "TQCustomControl/DropDownCombox.h"
#include "VelmoraTQControl/IRcvOperationControl.h"
#include "VelmoraTQControl/IReceiverControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QTimer>

using namespace sidepanel;

namespace {

constexpr int kPendingMs = 100;
// The rate sent with any pattern picked from the menu, whatever the frame-rate box shows.
constexpr float kPickedPatternRate = 60.0f;
const float kFrameRates[] = {23.976f, 24.0f,   25.0f,  29.97f,  30.0f,   47.952f, 48.0f,   50.0f,
                             59.94f,  60.0f,   71.928f, 72.0f,  75.0f,   90.0f,   95.904f, 96.0f,
                             100.0f,  119.88f, 120.0f, 143.856f, 144.0f, 149.85f, 150.0f,  175.0f,
                             179.82f, 180.0f,  191.808f, 192.0f, 200.0f, 239.76f, 240.0f,  250.0f};

} // namespace

void CTQSidePanelView::UpdateTestPattern()
{
    // Controls are found by id: 8 is the pattern drop-down, 17 the frame-rate one. With either
    // disabled both menus stay as they are, so RefreshWindow sets the enabled state before it
    // calls this.
    CDropDownCombox* patterns = DropDown(8);
    CDropDownCombox* rates = DropDown(17);
    if (!patterns->isEnabled() || !rates->isEnabled())
        return;
    delete patterns->menu();
    delete rates->menu();
    auto* menu = new QMenu(this);
    for (int id = kFirstPatternId; id <= kLastPatternId; ++id) {
        QAction* action = menu->addAction(GetTextByID(id));
        // The hidden entry is still added, so that an entry's position stays its id less
        // kFirstPatternId; without it Red ramp (32) would sit at 13 instead of 14.
        action->setVisible(id != kLdmColoringId);
        connect(action, &QAction::triggered, this, [this, id]() { OnTestPatternPicked(id); });
    }
    patterns->SetMenu(menu, PatternIdOfMode(m_pRcvStatus->eRcvTestMode) - kFirstPatternId, false);
    auto* rateMenu = new QMenu(this);
    for (float rate : kFrameRates) {
        // Six significant digits keep 143.856 whole and drop the float's rounding tail; 60.0 reads
        // "60Hz".
        QAction* action = rateMenu->addAction(QString::number(double(rate), 'g', 6) + QStringLiteral("Hz"));
        action->setData(rate);
    }
    rates->setMenu(rateMenu);
    // The entries get no handler here: OnFrameRateChanged runs from the text change of the box
    // bound to this drop-down.
    rates->BindSpinBox(m_mapSpinBox.value(17));
}

void CTQSidePanelView::OnTestPatternPicked(int id)
{
    if (m_bRefreshing || !g_pRcvOpControl)
        return;
    // Identify is the one entry that turns the beacon on; every other pick turns it off along with
    // sending its pattern. White (21) goes as pattern 3 with the beacon off.
    SendPattern(id == kIdentifyId, id - kFirstPatternId, kPickedPatternRate);
}

// Both go to the cards read back; a later pick due before this one went
// replaces it, and only the last sent is told.
void CTQSidePanelView::SendPattern(bool beacon, int pattern, float rate)
{
    // Copied, because a refresh may refill m_lstSelectedRcv before the job runs.
    const std::vector<SRcvCardKey> cards = m_lstSelectedRcv;
    PostCardJob(enJobPattern, [this, cards, beacon, pattern, rate]() {
        IRcvOperationControl* op = g_pRcvOpControl;
        if (!op)
            return;
        const bool beaconSet = op->SetBeaconEnable(cards, beacon) >= 0;
        SCardWriteFaults beaconFaults;
        // The beacon's faults are fetched before the pattern is written, so that the two results
        // can be told apart below.
        op->GetCardWriteFaults(beaconFaults);
        const bool patternSet = op->SetRcvTestMode(cards, pattern, rate) >= 0;
        SCardWriteFaults faults;
        op->GetCardWriteFaults(faults);
        // A card that did not take the beacon is told as well as one that
        // did not take the pattern.
        if (!beaconSet && patternSet)
            faults = beaconFaults;
        // With a newer pattern job due, this result is left untold. Otherwise the faults are
        // stored before the signal goes out, so they are in place when the queued slot runs, and
        // the lock is released before the emit.
        if (!CardJobDue(enJobPattern)) {
            {
                std::lock_guard<std::mutex> lock(m_jobMutex);
                m_toldFaults[enJobPattern] = faults;
            }
            emit CardSettingSent(enJobPattern, beaconSet && patternSet);
        }
    });
}

void CTQSidePanelView::OnFrameRateChanged()
{
    if (m_bRefreshing || !g_pRcvOpControl)
        return;
    m_bFrameRatePending = true;
    if (!m_pFrameRateTimer->isActive())
        m_pFrameRateTimer->start(kPendingMs);
    const float rate = float(m_mapSpinBox.value(17)->value());
    int32_t mode = enTest_None;
    // The mode comes from the first selected card's record, as m_pRcvStatus holds whichever card
    // the refresh read last. With no card or no record it stays enTest_None.
    if (!m_lstSelectedRcv.empty()) {
        const SRcvCardKey& first = m_lstSelectedRcv.front();
        SReceiverStatus card;
        if (g_pReceiverControl && g_pReceiverControl->GetRcvInfo(first.sPortMask.globalPortIndex, first.index, card))
            mode = card.eRcvTestMode;
    }
    // The pattern on show goes again with the new rate.
    const int id = PatternIdOfMode(mode);
    // The number sent is the menu position, not the recorded mode: mode 13 shows as entry 40 and
    // goes as 22, mode 15 shows as entry 32 and goes as 14. Identify goes as 1 with the beacon on,
    // and a mode without an entry goes as 0.
    const int pattern = mode == enTest_Identify ? 1 : (id < 0 ? 0 : id - kFirstPatternId);
    SendPattern(mode == enTest_Identify, pattern, rate);
}

void CTQSidePanelView::UpdateCalibration()
{
    CDropDownCombox* dropDown = DropDown(9);
    if (!dropDown->isEnabled())
        return;
    delete dropDown->menu();
    IReceiverControl* receivers = g_pReceiverControl;
    bool moduleCoefficients = false;
    for (const SRcvCardKey& key : m_lstSelectedRcv) {
        SReceiverStatus card;
        if (!receivers || !receivers->GetRcvInfo(key.sPortMask.globalPortIndex, key.index, card))
            continue;
        for (const auto& module : card.moduleInfos) {
            if (module.second.bValid) {
                moduleCoefficients = true;
                break;
            }
        }
        if (moduleCoefficients)
            break;
    }
    // The mode the cards share, or enDiffCali as soon as one differs from the first. A card
    // without a record is compared by the defaults of a fresh SReceiverStatus.
    int32_t common = enCaliOff;
    for (size_t i = 0; i < m_lstSelectedRcv.size(); ++i) {
        const SRcvCardKey& key = m_lstSelectedRcv[i];
        SReceiverStatus card;
        if (receivers)
            receivers->GetRcvInfo(key.sPortMask.globalPortIndex, key.index, card);
        if (i == 0) {
            common = card.eRcvCaliMode;
            if (common == enDiffCali)
                break;
        } else if (card.eRcvCaliMode != common) {
            common = enDiffCali;
            break;
        }
    }
    auto* menu = new QMenu(this);
    for (int id = kFirstCalibrationId; id <= kLastCalibrationId; ++id) {
        QAction* action = menu->addAction(GetTextByID(id));
        action->setData(id - kFirstCalibrationId);
        ERcvCaliMode mode = enCaliOff;
        bool fromModules = false;
        CalibrationOfId(id, mode, fromModules);
        // Hidden rather than left out, which keeps the positions equal to those
        // CalibrationPositionOfMode returns.
        if (fromModules && !moduleCoefficients)
            action->setVisible(false);
        connect(action, &QAction::triggered, this, [this, id]() {
            if (!m_bRefreshing)
                DealCalibration(id);
        });
    }
    dropDown->SetMenu(menu, 0, true);
    // A mixed selection shows an empty box. A mode outside the five entries has position -1, which
    // the maximum lifts to 0, the Disable entry.
    if (common == enDiffCali)
        dropDown->setText(QString());
    else
        dropDown->SetCurrentIndex(std::max(CalibrationPositionOfMode(common), 0), true);
}

void CTQSidePanelView::DealCalibration(int id)
{
    ERcvCaliMode mode = enCaliOff;
    bool fromModules = false;
    if (!g_pRcvOpControl || !CalibrationOfId(id, mode, fromModules))
        return;
    const std::vector<SRcvCardKey> cards = m_lstSelectedRcv;
    PostCardJob(enJobCalibration, [this, cards, mode, fromModules]() {
        IRcvOperationControl* op = g_pRcvOpControl;
        if (!op)
            return;
        // The source of the coefficients goes as a number: entry 44 sends enModuleColorCali with
        // 1, entry 45 sends enRcvColorCabi with 0.
        const bool set = op->SetRcvCaliMode(cards, mode, fromModules ? 1 : 0);
        SCardWriteFaults faults;
        op->GetCardWriteFaults(faults);
        if (!CardJobDue(enJobCalibration)) {
            {
                std::lock_guard<std::mutex> lock(m_jobMutex);
                m_toldFaults[enJobCalibration] = faults;
            }
            emit CardSettingSent(enJobCalibration, set);
        }
    });
}

// The side panel's test pattern (or the locating beacon), frame rate,
// calibration mode and brightness: their menus and the commands each
// change sends at once to the selected cards.
#include "TQSidePanelView/TQSidePanelView.h"

#include "panel/SidePanelRules.h"

#include "TQCustomControl/CustomSlider.h"
#include "TQCustomControl/DropDownCombox.h"
#include "TQCustomControl/MessageBox.h"
#include "VelmoraTQControl/IRcvOperationControl.h"
#include "VelmoraTQControl/IReceiverControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QStringList>
#include <QTimer>

using namespace sidepanel;

namespace {

constexpr int kPendingMs = 100;
constexpr float kPickedPatternRate = 60.0f;
const float kFrameRates[] = {23.976f, 24.0f,   25.0f,  29.97f,  30.0f,   47.952f, 48.0f,   50.0f,
                             59.94f,  60.0f,   71.928f, 72.0f,  75.0f,   90.0f,   95.904f, 96.0f,
                             100.0f,  119.88f, 120.0f, 143.856f, 144.0f, 149.85f, 150.0f,  175.0f,
                             179.82f, 180.0f,  191.808f, 192.0f, 200.0f, 239.76f, 240.0f,  250.0f};

} // namespace

void CTQSidePanelView::UpdateTestPattern()
{
    CDropDownCombox* patterns = DropDown(8);
    CDropDownCombox* rates = DropDown(17);
    if (!patterns->isEnabled() || !rates->isEnabled())
        return;
    delete patterns->menu();
    delete rates->menu();
    auto* menu = new QMenu(this);
    for (int id = kFirstPatternId; id <= kLastPatternId; ++id) {
        QAction* action = menu->addAction(GetTextByID(id));
        action->setVisible(id != kLdmColoringId);
        connect(action, &QAction::triggered, this, [this, id]() { OnTestPatternPicked(id); });
    }
    patterns->SetMenu(menu, PatternIdOfMode(m_pRcvStatus->eRcvTestMode) - kFirstPatternId, false);
    auto* rateMenu = new QMenu(this);
    for (float rate : kFrameRates) {
        QAction* action = rateMenu->addAction(QString::number(double(rate), 'g', 6) + QStringLiteral("Hz"));
        action->setData(rate);
    }
    rates->setMenu(rateMenu);
    rates->BindSpinBox(m_mapSpinBox.value(17));
}

void CTQSidePanelView::OnTestPatternPicked(int id)
{
    IRcvOperationControl* op = g_pRcvOpControl;
    if (m_bRefreshing || !op)
        return;
    op->SetBeaconEnable(m_lstSelectedRcv, id == kIdentifyId);
    op->SetRcvTestMode(m_lstSelectedRcv, id - kFirstPatternId, kPickedPatternRate);
}

void CTQSidePanelView::OnFrameRateChanged()
{
    IRcvOperationControl* op = g_pRcvOpControl;
    if (m_bRefreshing || !op)
        return;
    m_bFrameRatePending = true;
    if (!m_pFrameRateTimer->isActive())
        m_pFrameRateTimer->start(kPendingMs);
    const float rate = float(m_mapSpinBox.value(17)->value());
    int32_t mode = enTest_None;
    if (!m_lstSelectedRcv.empty()) {
        const SRcvCardKey& first = m_lstSelectedRcv.front();
        SReceiverStatus card;
        if (g_pReceiverControl && g_pReceiverControl->GetRcvInfo(first.sPortMask.globalPortIndex, first.index, card))
            mode = card.eRcvTestMode;
    }
    // The pattern on show goes again with the new rate.
    const int id = PatternIdOfMode(mode);
    const int pattern = mode == enTest_Identify ? 1 : (id < 0 ? 0 : id - kFirstPatternId);
    op->SetBeaconEnable(m_lstSelectedRcv, mode == enTest_Identify);
    op->SetRcvTestMode(m_lstSelectedRcv, pattern, rate);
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
        if (fromModules && !moduleCoefficients)
            action->setVisible(false);
        connect(action, &QAction::triggered, this, [this, id]() {
            if (!m_bRefreshing)
                DealCalibration(id);
        });
    }
    dropDown->SetMenu(menu, 0, true);
    if (common == enDiffCali)
        dropDown->setText(QString());
    else
        dropDown->SetCurrentIndex(std::max(CalibrationPositionOfMode(common), 0), true);
}

void CTQSidePanelView::DealCalibration(int id)
{
    ERcvCaliMode mode = enCaliOff;
    bool fromModules = false;
    IRcvOperationControl* op = g_pRcvOpControl;
    if (!op || !CalibrationOfId(id, mode, fromModules))
        return;
    op->SetRcvCaliMode(m_lstSelectedRcv, mode, fromModules ? 1 : 0);
}

// Each change is due at once and sent on the pool, where every selected
// card is read back: a card that does not answer may keep the panel's task
// for seconds, never the window.
void CTQSidePanelView::OnBrightnessChanged()
{
    IRcvOperationControl* op = g_pRcvOpControl;
    if (m_bRefreshing || !op)
        return;
    m_bBrightnessPending = true;
    // The flag falls 100 ms after the earliest change not yet cleared, and
    // not while the brightness is being sent.
    if (!m_pBrightnessTimer->isActive())
        m_pBrightnessTimer->start(kPendingMs);
    QDoubleSpinBox* box = m_mapSpinBox.value(16);
    {
        std::lock_guard<std::mutex> lock(m_brightnessMutex);
        m_brightnessCards = m_lstSelectedRcv;
        m_fBrightnessRatio = BrightnessRatio(box->value(), box->maximum());
        m_bBrightnessDue = true;
        if (m_bBrightnessSending)
            return;
        m_bBrightnessSending = true;
    }
    StartTask([this]() { SendDueBrightness(); });
}

void CTQSidePanelView::SendDueBrightness()
{
    IRcvOperationControl* op = g_pRcvOpControl;
    for (;;) {
        std::vector<SRcvCardKey> cards;
        float ratio = 0.0f;
        {
            std::lock_guard<std::mutex> lock(m_brightnessMutex);
            cards = m_brightnessCards;
            ratio = m_fBrightnessRatio;
            m_bBrightnessDue = false;
        }
        const bool confirmed = !op || op->SetCurBrightness(cards, ratio) >= 0;
        int32_t refused = 0;
        int32_t unanswered = 0;
        int32_t different = 0;
        if (!confirmed)
            op->GetBrightnessFaults(refused, unanswered, different);
        std::lock_guard<std::mutex> lock(m_brightnessMutex);
        if (m_bBrightnessDue)
            continue;
        // Only the last send is told: a later one the cards confirmed puts
        // an earlier failure right.
        m_bBrightnessSending = false;
        emit BrightnessSent(confirmed, int(cards.size()), refused, unanswered, different);
        return;
    }
}

void CTQSidePanelView::OnBrightnessSent(bool confirmed, int cards, int refused, int unanswered, int different)
{
    if (!m_pBrightnessTimer->isActive())
        m_pBrightnessTimer->start(kPendingMs);
    {
        std::lock_guard<std::mutex> lock(m_brightnessMutex);
        // A change made since is on its way, and tells its own end.
        if (m_bBrightnessSending)
            return;
    }
    if (confirmed)
        return;
    // The box and slider show what the cards hold, not the value typed.
    ShowHeldBrightness();
    if (m_bBrightnessTold)
        return;
    QStringList reasons;
    if (refused > 0)
        reasons << tr("%n cabinet(s) of %1 refused the brightness.", nullptr, refused).arg(cards);
    if (unanswered > 0)
        reasons << tr("%n cabinet(s) of %1 do not answer the read-back; they may keep the brightness they had.",
                      nullptr, unanswered)
                       .arg(cards);
    if (different > 0)
        reasons << tr("%n cabinet(s) of %1 read back another brightness.", nullptr, different).arg(cards);
    if (reasons.isEmpty())
        reasons << tr("The cabinets do not confirm it; they may keep the brightness they had.", nullptr, cards);
    // One box at a time however many sends fail meanwhile.
    m_bBrightnessTold = true;
    CMessageBox::critical(this, tr("Brightness"),
                          CMessageBox::WithReason(tr("Failed to set the brightness."), reasons.join(QLatin1Char(' '))),
                          CMB_Ok, CMB_Ok);
    m_bBrightnessTold = false;
}

void CTQSidePanelView::ShowHeldBrightness()
{
    if (m_bUpgrading || m_bConfiguring)
        return;
    if (m_lstSelectedRcv.size() == 1 && g_pReceiverControl) {
        const SRcvCardKey& key = m_lstSelectedRcv.front();
        SReceiverStatus card;
        if (g_pReceiverControl->GetRcvInfo(key.sPortMask.globalPortIndex, key.index, card)) {
            m_pRcvStatus->curBrightness = card.curBrightness;
            m_pRcvStatus->maxBrightness = card.maxBrightness;
        }
    }
    const bool refreshing = m_bRefreshing;
    m_bRefreshing = true;
    QDoubleSpinBox* box = m_mapSpinBox.value(16);
    const bool boxBlocked = box->blockSignals(true);
    const bool rateBlocked = DropDown(17)->blockSignals(true);
    m_mapSlider.value(16)->ClearDefaultValue();
    FillBrightness(int(m_lstSelectedRcv.size()));
    DropDown(17)->blockSignals(rateBlocked);
    box->blockSignals(boxBlocked);
    m_bRefreshing = refreshing;
}

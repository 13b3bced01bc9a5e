// The side panel's card task: the settings it sends to the selected cards
// (test pattern, calibration mode, brightness) go out on one pool task, one
// at a time, each read back from the cards by the control; the panel then
// shows what the cards hold and tells a setting some card did not confirm.
// The brightness is sent once a value is entered (the box takes no value
// while it is typed) or the slider let go; a brightness the control could
// not read back is shown as not known and read back while its card is
// chosen.
#include "TQSidePanelView/TQSidePanelView.h"

#include "panel/SidePanelRules.h"

#include "TQCustomControl/CustomSlider.h"
#include "TQCustomControl/DropDownCombox.h"
#include "TQCustomControl/MessageBox.h"
#include "VelmoraTQControl/IRcvOperationControl.h"
#include "VelmoraTQControl/IReceiverControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QStringList>
#include <QTimer>

#include <cmath>

using namespace sidepanel;

namespace {

constexpr int kPendingMs = 100;
// Brightnesses not known are read back every two seconds, thirty times at
// most from the refresh that chose their cards (a minute).
constexpr int kReadBackEveryMs = 2000;
constexpr int kReadBackTimes = 30;

bool SameCards(const std::vector<SRcvCardKey>& a, const std::vector<SRcvCardKey>& b)
{
    const auto same = [](const SRcvCardKey& x, const SRcvCardKey& y) { return !(x < y) && !(y < x); };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), same);
}

} // namespace

void CTQSidePanelView::PostCardJob(ECardJob kind, std::function<void()> job)
{
    {
        std::lock_guard<std::mutex> lock(m_jobMutex);
        m_cardJobs[kind] = std::move(job);
        if (m_bJobsRunning)
            return;
        m_bJobsRunning = true;
    }
    StartTask([this]() { RunCardJobs(); });
}

void CTQSidePanelView::RunCardJobs()
{
    for (;;) {
        std::function<void()> job;
        {
            std::lock_guard<std::mutex> lock(m_jobMutex);
            for (std::function<void()>& due : m_cardJobs) {
                if (due) {
                    job = std::move(due);
                    due = nullptr;
                    break;
                }
            }
            if (!job) {
                m_bJobsRunning = false;
                return;
            }
        }
        job();
    }
}

bool CTQSidePanelView::CardJobDue(ECardJob kind)
{
    std::lock_guard<std::mutex> lock(m_jobMutex);
    return bool(m_cardJobs[kind]);
}

// A value entered or the slider let go; while the slider is held, its
// steps are not sent (its release sends the last).
void CTQSidePanelView::OnBrightnessChanged()
{
    // No card chosen: nothing to send to (the box is disabled then, but a
    // value set from elsewhere still tells a change).
    if (m_bRefreshing || !g_pRcvOpControl || m_lstSelectedRcv.empty())
        return;
    QDoubleSpinBox* box = m_mapSpinBox.value(16);
    // The box shows no value (a brightness not known): nothing to send.
    if (box->value() < 0)
        return;
    m_bBrightnessPending = true;
    // The flag falls 100 ms after the earliest change not yet cleared, and
    // not while the brightness is being sent.
    if (!m_pBrightnessTimer->isActive())
        m_pBrightnessTimer->start(kPendingMs);
    if (m_mapSlider.value(16)->isSliderDown())
        return;
    const std::vector<SRcvCardKey> cards = m_lstSelectedRcv;
    const float ratio = BrightnessRatio(box->value(), box->maximum());
    {
        std::lock_guard<std::mutex> lock(m_jobMutex);
        // The same value on its way to the same cards (the slider let go
        // where it stood) goes once.
        if (m_bBrightnessSending && ratio == m_fBrightnessRatio && SameCards(cards, m_brightnessCards))
            return;
        m_bBrightnessSending = true;
        m_brightnessCards = cards;
        m_fBrightnessRatio = ratio;
    }
    PostCardJob(enJobBrightness, [this, cards, ratio]() {
        IRcvOperationControl* op = g_pRcvOpControl;
        const bool confirmed = op && op->SetCurBrightness(cards, ratio) >= 0;
        SCardWriteFaults faults;
        if (op)
            op->GetCardWriteFaults(faults);
        std::lock_guard<std::mutex> lock(m_jobMutex);
        // Only the last send is told: a later one the cards confirmed puts
        // an earlier failure right.
        if (m_cardJobs[enJobBrightness])
            return;
        m_bBrightnessSending = false;
        m_toldFaults[enJobBrightness] = faults;
        emit CardSettingSent(enJobBrightness, confirmed);
    });
}

void CTQSidePanelView::OnCardSettingSent(int job, bool confirmed)
{
    if (job < 0 || job >= enJobKinds)
        return;
    SCardWriteFaults faults;
    {
        std::lock_guard<std::mutex> lock(m_jobMutex);
        faults = m_toldFaults[job];
    }
    if (job == enJobBrightness) {
        if (!m_pBrightnessTimer->isActive())
            m_pBrightnessTimer->start(kPendingMs);
        std::lock_guard<std::mutex> lock(m_jobMutex);
        // A change made since is on its way, and tells its own end.
        if (m_bBrightnessSending)
            return;
    }
    // What the cards read back, in the panel and the card list; the other
    // controls keep what the operator has typed or picked meanwhile.
    if (job == enJobBrightness) {
        ShowHeldBrightness();
        StartBrightnessReadBack(true);
    } else {
        ShowHeldSettings();
    }
    emit DataChanged();
    if (confirmed && faults.putBack == 0 && faults.notChecked == 0)
        return;
    if (m_bSettingTold)
        return;
    const int title = job == enJobPattern ? 3 : job == enJobCalibration ? 4 : 5;
    QString first;
    switch (job) {
    case enJobPattern: first = confirmed ? tr("The test pattern is set.") : tr("Failed to set the test pattern."); break;
    case enJobCalibration:
        first = confirmed ? tr("The calibration mode is set.") : tr("Failed to set the calibration mode.");
        break;
    default: first = confirmed ? tr("The brightness is set.") : tr("Failed to set the brightness."); break;
    }
    QStringList reasons;
    const int cards = faults.cards;
    if (faults.refused > 0)
        reasons << tr("%n cabinet(s) of %1 refused it.", nullptr, faults.refused).arg(cards);
    if (faults.unanswered > 0)
        reasons << tr("%n cabinet(s) of %1 do not answer the read-back; what they hold is not known.", nullptr,
                      faults.unanswered)
                       .arg(cards);
    if (faults.different > 0)
        reasons << tr("%n cabinet(s) of %1 read back something else, also after it was sent again.", nullptr,
                      faults.different)
                       .arg(cards);
    if (faults.notPutBack > 0)
        reasons << tr("%n cabinet(s) not chosen took it as well (the frames choosing the cabinets were lost) and "
                      "could not be put back.",
                      nullptr, faults.notPutBack);
    if (faults.putBack > 0)
        reasons << tr("%n cabinet(s) not chosen took it as well (the frames choosing the cabinets were lost) and "
                      "were put back.",
                      nullptr, faults.putBack);
    if (faults.notChecked > 0)
        reasons << tr("%n cabinet(s) beside the chosen ones could not be checked: they may hold the brightness sent.",
                      nullptr, faults.notChecked);
    if (reasons.isEmpty())
        reasons << tr("The cabinets do not confirm it; they may keep what they had.");
    const QString text = CMessageBox::WithReason(first, reasons.join(QLatin1Char(' ')));
    // One box at a time however many sends end meanwhile.
    m_bSettingTold = true;
    if (confirmed)
        CMessageBox::information(this, GetTextByID(title), text, CMB_Ok, CMB_Ok);
    else
        CMessageBox::critical(this, GetTextByID(title), text, CMB_Ok, CMB_Ok);
    m_bSettingTold = false;
}

void CTQSidePanelView::ShowHeldSettings()
{
    if (m_bUpgrading || m_bConfiguring)
        return;
    IReceiverControl* receivers = g_pReceiverControl;
    bool first = true;
    int pattern = -1;
    int calibration = -1;
    for (const SRcvCardKey& key : m_lstSelectedRcv) {
        SReceiverStatus card;
        if (receivers)
            receivers->GetRcvInfo(key.sPortMask.globalPortIndex, key.index, card);
        const int shownPattern = card.bBeaconEnable ? kIdentifyId : PatternIdOfMode(card.eRcvTestMode);
        const int shownCalibration = CalibrationIdOfMode(card.eRcvCaliMode);
        if (first) {
            pattern = shownPattern;
            calibration = shownCalibration;
            first = false;
            continue;
        }
        // Cards that differ show nothing.
        if (shownPattern != pattern)
            pattern = -1;
        if (shownCalibration != calibration)
            calibration = -1;
    }
    m_nShownPatternId = pattern;
    m_nShownCalibrationId = calibration;
    ShowPatternAndCalibration();
}

bool CTQSidePanelView::SelectedBrightnessUnknown() const
{
    IReceiverControl* receivers = g_pReceiverControl;
    if (!receivers)
        return false;
    for (const SRcvCardKey& key : m_lstSelectedRcv) {
        SReceiverStatus card;
        if (receivers->GetRcvInfo(key.sPortMask.globalPortIndex, key.index, card) && std::isnan(card.curBrightness))
            return true;
    }
    return false;
}

void CTQSidePanelView::StartBrightnessReadBack(bool anew)
{
    if (!SelectedBrightnessUnknown()) {
        m_pBrightnessReadTimer->stop();
        m_readBackCards.clear();
        return;
    }
    // A refresh of the same cards goes on with the reads left.
    if (anew || !SameCards(m_lstSelectedRcv, m_readBackCards))
        m_nBrightnessReadsLeft = kReadBackTimes;
    m_readBackCards = m_lstSelectedRcv;
    if (m_nBrightnessReadsLeft > 0 && !m_pBrightnessReadTimer->isActive())
        m_pBrightnessReadTimer->start(kReadBackEveryMs);
}

void CTQSidePanelView::OnBrightnessReadBackTick()
{
    if (m_bUpgrading || m_bConfiguring || !g_pRcvOpControl)
        return;
    if (m_nBrightnessReadsLeft <= 0 || !SelectedBrightnessUnknown()) {
        m_pBrightnessReadTimer->stop();
        return;
    }
    --m_nBrightnessReadsLeft;
    const std::vector<SRcvCardKey> cards = m_lstSelectedRcv;
    PostCardJob(enJobReadBack, [this, cards]() {
        IRcvOperationControl* op = g_pRcvOpControl;
        if (op)
            emit BrightnessReadBack(op->ReadBackBrightness(cards));
    });
}

void CTQSidePanelView::ShowHeldBrightness()
{
    if (m_bUpgrading || m_bConfiguring)
        return;
    // A value the operator is typing stays until it is entered.
    const QLineEdit* editor = m_mapSpinBox.value(16)->findChild<QLineEdit*>();
    if (editor && editor->hasFocus() && editor->isModified())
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

// Waiting for the cards after a flash save: a fixed wait while the cards
// store and restart, then polls (a detection of the ports and a look at each
// card's ready bit) until every card that took part answers again.
#include "calibration/transfer/CaliDataIO.h"

#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/Clock.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int64_t kStepMs = 200;
// Fixed wait of WaitCardsBack: from 43200 ms on it is held to 42200, so that
// about two polls remain before the 44200 ms limit.
constexpr int32_t kLongWaitCap = 43200;
constexpr int32_t kLongWaitHeld = 42200;
constexpr int64_t kLongPollLimitMs = 44200;
// The polls of WaitForCardsBack go on while at most this much has passed.
constexpr int64_t kForCardsPollMs = 43199;
constexpr int32_t kShortWaitCap = 12288;
constexpr int32_t kShortWaitHeld = 11288;
constexpr int64_t kShortPollLimitMs = 13288;
// The detection the polls run: type 2, every entry.
constexpr int32_t kPollDetectType = 2;
// Status bit of a card that answers and is ready.
constexpr int32_t kReadyBit = 0x02;

} // namespace

void CaliDataIO::WaitStep(int64_t sleepMs, float units)
{
    tq::SleepMs(sleepMs);
    m_progressDone += units;
    ReportProgress(false);
}

bool CaliDataIO::AreSavedCardsBack(bool useList, const CCCoefData* list)
{
    if (m_ccpData.GetCount() == 0 || (useList && (!list || list->GetCount() == 0)))
        return false;
    if (!m_pReceiverOP || !m_pReceiverInfo)
        return false;
    auto detect = [this](int32_t port) {
        auto block = std::make_unique<SQuickDetectRcvsParam>();
        block->detectType = kPollDetectType;
        block->count = RCV_DETECT_RESULT_ENTRIES;
        return m_pReceiverOP->DetectAll(int32_t(m_senderIndex), port, *block);
    };
    // A detection replaces the store's records of its port: the card
    // records in hand are taken anew, whatever the detections gave.
    bool detected = false;
    bool failed = false;
    if (m_ccpData.GetCount() == 1) {
        const SRcvCoefItem* only = m_ccpData.GetItem(0);
        if (only) {
            detected = true;
            failed = detect(only->port) < 0;
        } else {
            failed = true;
        }
    } else {
        for (int32_t port : m_pendingPorts) {
            detected = true;
            if (detect(port) < 0) {
                failed = true;
                break;
            }
        }
    }
    if (detected)
        SelectCards(m_curPort, m_curCard);
    if (failed)
        return false;
    if (m_pReceiverInfo->GetCountEx(int32_t(m_senderIndex), -1) <= 0)
        return false;
    const CCCoefData& cards = useList ? *list : m_ccpData;
    for (int32_t i = 0; i < cards.GetCount(); ++i) {
        const SRcvCoefItem* item = cards.GetItem(i);
        if (!item)
            return false;
        const SRcvCardRecord* r = m_pReceiverInfo->FindReceiver(int32_t(m_senderIndex), item->port, item->card);
        if (!r || (rcvcard::GetI32(*r, rcvcard::kStatusFlags) & kReadyBit) == 0)
            return false;
    }
    return true;
}

int32_t CaliDataIO::WaitCardsBack(int32_t waitMs, bool useList, const CCCoefData* list)
{
    const int64_t t0 = tq::NowMs();
    const int64_t fixed = waitMs >= kLongWaitCap ? kLongWaitHeld : std::max(0, waitMs);
    // The fixed wait is worth 30 units in all.
    for (int64_t slept = 0; slept < fixed;) {
        const int64_t step = std::min(kStepMs, fixed - slept);
        WaitStep(step, float(step) / float(fixed) * 30.0f);
        slept += step;
    }
    while (tq::NowMs() - t0 < kLongPollLimitMs) {
        if (AreSavedCardsBack(useList, list)) {
            ReportProgress(false);
            return 0;
        }
        for (int i = 0; i < 5; ++i)
            WaitStep(kStepMs, 6.0f);
        m_progressDone += 15.0f;
        ReportProgress(false);
    }
    ReportProgress(false);
    return hvn::E_REPLY_MISMATCH;
}

int32_t CaliDataIO::WaitCardsAfterSave(int64_t dataSize, int32_t seconds, bool bySize, const CCCoefData* list)
{
    int64_t wait = 0;
    if (bySize)
        wait = dataSize <= 0x30000 ? 6000 : (dataSize <= 0x70000 ? 15000 : 31000);
    else
        wait = int64_t(seconds) * 1000;
    return WaitCardsBack(int32_t(std::clamp<int64_t>(wait, INT32_MIN, INT32_MAX)), true, list);
}

int32_t CaliDataIO::WaitCardsAfterSaveToTotal(bool longWait, int32_t waitMs)
{
    const int64_t t0 = tq::NowMs();
    const int32_t cap = longWait ? kLongWaitCap : kShortWaitCap;
    const int64_t pollLimit = longWait ? kLongPollLimitMs : kShortPollLimitMs;
    int64_t wait = waitMs >= cap ? (longWait ? kLongWaitHeld : kShortWaitHeld) : std::max(0, waitMs);
    auto remaining = [this] { return std::trunc(m_progressTotal - m_progressDone); };
    for (int64_t slept = 0; slept < wait;) {
        const int64_t step = std::min(kStepMs, wait - slept);
        WaitStep(step, float(step) / float(wait) * remaining());
        slept += step;
    }
    int32_t result = 0;
    for (;;) {
        if (tq::NowMs() - t0 >= pollLimit) {
            result = hvn::E_REPLY_MISMATCH;
            break;
        }
        if (AreSavedCardsBack(false, nullptr)) {
            result = 0;
            break;
        }
        for (int i = 0; i < 5; ++i)
            WaitStep(kStepMs, 0.2f * remaining());
        m_progressDone += 0.5f * (m_progressTotal - m_progressDone);
        ReportProgress(false);
    }
    m_progressDone = m_progressTotal;
    ReportProgress(true);
    return result;
}

bool CaliDataIO::AreListedCardsBack()
{
    return AreSavedCardsBack(false, nullptr);
}

int32_t CaliDataIO::WaitForCardsBack(int32_t waitMs)
{
    // The fixed wait closes the gap to the total in steps; the truncated
    // difference, so a remainder below one unit stays for the polls.
    for (int64_t t = 0; t < waitMs; t += kStepMs) {
        tq::SleepMs(kStepMs);
        m_progressDone += std::trunc(m_progressTotal - m_progressDone) * float(kStepMs) / float(waitMs);
        ReportProgress(false);
    }
    const int64_t start = tq::NowMs();
    while (tq::NowMs() - start <= kForCardsPollMs) {
        for (int i = 0; i < 5; ++i) {
            tq::SleepMs(kStepMs);
            m_progressDone += std::trunc(std::round(m_progressTotal - m_progressDone)) * 0.2f;
            ReportProgress(false);
        }
        if (AreListedCardsBack()) {
            m_progressDone = m_progressTotal;
            ReportProgress(true);
            return 0;
        }
        m_progressDone += (m_progressTotal - m_progressDone) * 0.5f;
        ReportProgress(false);
    }
    m_progressDone = m_progressTotal;
    ReportProgress(true);
    return hvn::E_REPLY_MISMATCH;
}

void CaliDataIO::RaiseProgress(float units)
{
    m_progressDone = std::max(m_progressDone, units);
}

// The restore of a card's factory calibration coefficients (long operation
// of kind 11): the restore command, then the card is left to work and the
// port re-detected once a second until every addressed card reports it is
// done (status bit 2) or the time its type needs has passed.
#include "receiver/ReceiverOP.h"

#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "rcvpacket/ControlPacks.h"
#include "tqcommon/Clock.h"
#include "tqcommon/ResultCodes.h"

#include <memory>

namespace {

constexpr uint8_t kRestoreCoefCommand = 113;
constexpr uint8_t kSendMode = 2;
constexpr int32_t kStepMs = 200;
constexpr int32_t kDetectEveryMs = 1000;
constexpr int32_t kFinishSteps = 20;
constexpr int32_t kFinishStepMs = 100;
constexpr int32_t kRestoredBit = 0x04;

struct SRestoreBudget {
    int32_t firstWaitMs;
    int32_t detectLimitMs;
    int32_t totalMs;
};

// Types 72 and 109 take far longer; a card without a record counts as any
// other type.
SRestoreBudget BudgetFor(const SRcvCardRecord* card)
{
    const int32_t type = card ? rcvcard::TypeCode(*card) : 0;
    if (type == 72 || type == 109)
        return {90000, 482304, 572304};
    return {3000, 180864, 183864};
}

} // namespace

int32_t CReceiverOP::IsRestoreDone(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    if (!m_pProcessorInfo || !m_pReceiverInfo)
        return E_FAIL;
    IProcessorInfo& info = *m_pProcessorInfo;
    const auto done = [](const SRcvCardRecord* card) {
        return card && (rcvcard::GetI32(*card, rcvcard::kStatusFlags) & kRestoredBit) != 0;
    };
    const bool everyPort = portIndex == -1 || portIndex == 255;
    for (int32_t i = 0; i < info.GetDeviceCount(); ++i) {
        if (scIndex != -1 && info.GetIdByIndex(i) != scIndex)
            continue;
        for (int32_t j = 0; j < info.GetPortCount(i, 0); ++j) {
            if (!everyPort && j != portIndex)
                continue;
            if (rcvIndex != -1) {
                if (!done(m_pReceiverInfo->GetInfoEx(i, j, rcvIndex)))
                    return E_FAIL;
                continue;
            }
            const int32_t cards = m_pReceiverInfo->GetCountEx(i, j);
            for (int32_t k = 0; k < cards; ++k) {
                if (!done(m_pReceiverInfo->GetInfoEx(i, j, k)))
                    return E_FAIL;
            }
        }
    }
    return 0;
}

int32_t CReceiverOP::RestoreFactoryCaliCoef(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                            SRestoreFactoryCalibrationCoef& param)
{
    return m_launcher.Launch(kOpCaliSend, param.async != nullptr, [this, scIndex, portIndex, rcvIndex] {
        return RestoreFactoryCaliCoefWorker(scIndex, portIndex, rcvIndex);
    });
}

int32_t CReceiverOP::RestoreFactoryCaliCoefWorker(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    // 1. The restore command; a failed send does not end the wait.
    int length = 0;
    uint8_t* raw = nullptr;
    const int32_t built = BuildParamPack(&length, &raw, rcvIndex, kRestoreCoefCommand, 0, 0, 0, nullptr, 0);
    std::unique_ptr<uint8_t[]> pack(raw);
    if (built != 0)
        return built;
    SendPackBytes(scIndex, portIndex, kSendMode, pack.get(), length);

    // 2. The time the card's type needs.
    const SRestoreBudget budget =
        BudgetFor(m_pReceiverInfo ? m_pReceiverInfo->FindReceiver(scIndex, portIndex, rcvIndex) : nullptr);
    const auto report = [&](int64_t ms) { ReportProgress(kOpCaliSend, float(double(ms) / budget.totalMs)); };

    // 3. The first wait.
    int32_t t = 0;
    for (;;) {
        tq::SleepMs(kStepMs);
        report(t + kStepMs);
        if (t + kStepMs >= budget.firstWaitMs)
            break;
        t += kStepMs;
    }
    const int32_t t0 = t;

    // 4. A detection every second until the cards are done.
    int64_t last = t0 + kStepMs;
    int32_t result = E_FAIL;
    for (int32_t u = 0; u < budget.detectLimitMs; u += kStepMs) {
        tq::SleepMs(kStepMs);
        last = t0 + u + 2 * kStepMs;
        report(last);
        if (u % kDetectEveryMs != 0)
            continue;
        auto block = std::make_unique<SQuickDetectRcvsParam>();
        block->detectType = 2;
        block->count = 1024;
        const int32_t detected = DetectAll(scIndex, portIndex, *block);
        if (detected < 0)
            return detected;
        result = IsRestoreDone(scIndex, portIndex, rcvIndex);
        if (result == 0)
            break;
    }

    // 5. The rest of the bar in twenty steps.
    const int64_t step = (budget.totalMs - last) / kFinishSteps;
    for (int32_t i = 0; i < kFinishSteps; ++i) {
        last += step;
        report(last);
        tq::SleepMs(kFinishStepMs);
    }
    return result;
}

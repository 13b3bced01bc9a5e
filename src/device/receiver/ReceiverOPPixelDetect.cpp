// Pixel detection (long operation of kind 14) and the restore of the cards'
// factory parameters (long operation of kind 7). The detection makes the
// cards of the selected ports look for their bad pixels, waits three
// seconds, then reads every known card's points and places them on the
// screen with the parameter set the first card keeps; the restore sends
// command 112 to the cards and waits 3.8 s for them.
#include "receiver/ReceiverOP.h"

#include "TQHVNDevice/HWParamReceiver.h"
#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "rcvpacket/ControlPacks.h"
#include "tqcommon/Clock.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr uint8_t kPixelDetectStart = 1;
constexpr uint8_t kSendMode = 2;
constexpr int32_t kPixelWaitSteps = 30;
constexpr int32_t kPixelWaitStepMs = 100;
constexpr int32_t kStoredParamCapacity = 32768;
constexpr int32_t kPointsPerCard = 480;
constexpr int32_t kPointReadTries = 4;

constexpr uint8_t kRestoreParamCommand = 112;
constexpr uint16_t kEveryCard = 0xFFFF;
constexpr uint8_t kEveryPortByte = 255;
constexpr int32_t kRestoreWaitSteps = 19;
constexpr int32_t kRestoreWaitStepMs = 200;
constexpr float kRestoreWaitScaleMs = 3768.0f;

} // namespace

int32_t CReceiverOP::DetectPixels(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SPixelDetectInfoParam* param)
{
    if (!param || (!param->points && param->count > 0))
        return hvn::E_BAD_ARG;
    return m_launcher.Launch(kOpPixelDetect, param->progress != nullptr, [this, scIndex, portIndex, rcvIndex, param] {
        return DetectPixelsWorker(scIndex, portIndex, rcvIndex, *param);
    });
}

int32_t CReceiverOP::DetectPixelsWorker(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                        SPixelDetectInfoParam& param)
{
    const SProgressRange* range = param.progress;
    // 1. The detection pack to the cards.
    int length = 0;
    uint8_t* raw = nullptr;
    const int32_t built = BuildKind12Pack(&length, &raw, uint16_t(rcvIndex), kPixelDetectStart, param.item);
    std::unique_ptr<uint8_t[]> pack(raw);
    if (built != 0)
        return built;
    const int32_t sent = SendPackBytes(scIndex, uint16_t(portIndex), kSendMode, pack.get(), length);
    if (sent < 0)
        return sent;

    // 2. Three seconds for the cards, the first half of the window.
    for (int32_t i = 0; i < kPixelWaitSteps; ++i) {
        tq::SleepMs(kPixelWaitStepMs);
        if (range) {
            const int32_t half = (range->endPercent - range->startPercent) / 2;
            ReportProgress(kOpPixelDetect, float(range->startPercent + half * i / kPixelWaitSteps) / 100.0f);
        }
    }
    if (!m_pProcessorInfo || !m_pReceiverInfo) {
        param.count = 0;
        return sent;
    }

    // 3. The cards to read: every known card of the selected ports, or the
    //    one card named (read alone, so the progress stays in its window).
    IProcessorInfo& info = *m_pProcessorInfo;
    struct SCard {
        int32_t sender;
        int32_t port;
        int32_t card;
    };
    std::vector<SCard> cards;
    for (int32_t i = 0; i < info.GetDeviceCount(); ++i) {
        if (scIndex != -1 && info.GetIdByIndex(i) != scIndex)
            continue;
        for (int32_t j = 0; j < info.GetPortCount(i, 0); ++j) {
            if (portIndex != -1 && j != portIndex)
                continue;
            const int32_t known = m_pReceiverInfo->GetCountEx(i, j);
            for (int32_t k = 0; k < known; ++k) {
                if (rcvIndex == -1 || k == rcvIndex)
                    cards.push_back({i, j, k});
            }
        }
    }
    const int32_t reads = int32_t(cards.size());
    if (reads == 0) {
        param.count = 0;
        return sent;
    }

    // 4. Every card's points behind the others', up to the capacity.
    int32_t room = param.count;
    param.count = 0;
    double x = 0.5;
    CHWParamReceiver parameters;
    int32_t result = sent;
    for (size_t n = 0; n < cards.size(); ++n) {
        const SCard& c = cards[n];
        if (n == 0) {
            // The parameter set of the first card places every card's points.
            std::vector<uint8_t> stored(kStoredParamCapacity, 0);
            int32_t storedLength = kStoredParamCapacity;
            SStoredRecordBuffer buffer{stored.data(), &storedLength};
            const int32_t read = ReadStoredParam(info.GetIdByIndex(c.sender), c.port, c.card, &buffer);
            if (read < 0)
                return read;
            const int loaded = parameters.LoadFromBuffer(stored.data(), (unsigned long)std::max(0, storedLength),
                                                         CHWParamReceiver::kLoadGeneral);
            if (loaded != 0)
                return loaded;
        }
        if (room < 0)
            return result;
        std::vector<SPixelDetectPoint> points(kPointsPerCard);
        int32_t found = 0;
        for (int32_t attempt = 0; attempt < kPointReadTries; ++attempt) {
            found = kPointsPerCard;
            result = ReadPixelDetectPoints(c.sender, c.port, c.card, param.item, points.data(), &found,
                                           &parameters.rcvGeneral);
            if (result >= 0)
                break;
        }
        if (result >= 0) {
            const int32_t taken = std::min(room, std::clamp(found, 0, kPointsPerCard));
            std::copy(points.begin(), points.begin() + taken, param.points + param.count);
            param.count += taken;
            room -= taken;
        }
        x += 1.0 / (2.0 * reads);
        if (range)
            ReportProgress(kOpPixelDetect,
                           float(((range->endPercent - range->startPercent) * x + range->startPercent) / 100.0));
        if (result < 0)
            return result;
    }
    return result;
}

int32_t CReceiverOP::RestoreFactoryParam(int32_t scIndex, int32_t portIndex, const int32_t* cards, int32_t count,
                                         SRestoreFactoryParam* param)
{
    const bool async = param && param->async;
    return m_launcher.Launch(kOpBasicParam, async, [this, scIndex, portIndex, cards, count] {
        return RestoreFactoryParamWorker(scIndex, portIndex, cards, count);
    });
}

int32_t CReceiverOP::RestoreFactoryParamWorker(int32_t scIndex, int32_t portIndex, const int32_t* cards,
                                               int32_t count)
{
    // 1. The targets and the port byte.
    std::vector<int32_t> targets;
    uint8_t port = uint8_t(portIndex);
    if (scIndex == -1) {
        targets = {kEveryCard};
        port = kEveryPortByte;
    } else if (portIndex == kEveryCard) {
        targets = {kEveryCard};
    } else {
        if (count <= 0 || !cards)
            return hvn::E_BAD_ARG;
        targets.assign(cards, cards + count);
    }
    // 2./3. One broadcast pack, or a pack per card (a failed send goes on).
    if (uint16_t(targets.front()) == kEveryCard)
        targets.resize(1);
    int32_t result = 0;
    for (int32_t target : targets) {
        int length = 0;
        uint8_t* raw = nullptr;
        const int32_t built =
            BuildParamPack(&length, &raw, uint16_t(target), kRestoreParamCommand, 0, 0, 0, nullptr, 0);
        std::unique_ptr<uint8_t[]> pack(raw);
        if (built != 0)
            return built;
        result = SendPackBytes(scIndex, port, kSendMode, pack.get(), length);
    }
    // 4. 3.8 s for the cards.
    for (int32_t i = 1; i <= kRestoreWaitSteps; ++i) {
        tq::SleepMs(kRestoreWaitStepMs);
        ReportProgress(kOpBasicParam, float(i * kRestoreWaitStepMs) / kRestoreWaitScaleMs);
    }
    return result;
}

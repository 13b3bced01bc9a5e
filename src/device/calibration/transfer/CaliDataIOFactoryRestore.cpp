// A block of factory coefficients put back into one card's flash: the
// factory area is erased, filled with 1 KiB data packs and saved; after a
// wait of one second per started 64 KiB the card's port is detected again,
// once a second for a bounded time, until the card is back and ready.
#include "calibration/transfer/CaliDataIO.h"
#include "calibration/transfer/FactoryCaliCoefData.h"

#include "manager/DeviceSetIO.h"
#include "core/OperationTable.h"
#include "rcvpacket/ControlPacks.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/Clock.h"

#include <algorithm>
#include <memory>

namespace {

constexpr uint32_t kCmdSendPack = 0x8082;
constexpr uint8_t kSendFlags = 2;
// The factory area: byte 6 = 9, byte 7 = the block's first byte.
constexpr int kFactoryArea = 7;
constexpr int64_t kChunk = 1024;
// Data packs carry a 24-bit flash address.
constexpr int64_t kMaxBlockBytes = 0x1000000;
constexpr int64_t kStoreUnitBytes = 65536;
constexpr int32_t kStoreUnitMs = 1000;
constexpr int32_t kStepMs = 200;
constexpr int32_t kDetectType = 2;
constexpr int32_t kReadyBit = 0x02;
// A card still busy with its save is asked again once a second, for at most
// this long after the fixed wait.
constexpr int32_t kReadyPollEveryMs = 1000;
constexpr int64_t kReadyPollLimitMs = 10000;

} // namespace

void CaliDataIO::ReportFactoryProgress(const SFactoryCaliCoefData& block, int64_t numerator)
{
    // Nothing to show without a window and its sink, nor a share of no total.
    if (!block.range || !block.range->pSink || block.denominator <= 0 || !m_pTable)
        return;
    const float p = float(numerator) / float(block.denominator);
    m_pTable->SetProgress(kOpFactoryCoef, std::clamp(p, 0.0f, 1.0f));
}

int32_t CaliDataIO::RestoreFactoryCaliCoef(int32_t sender, int32_t port, int32_t card, SFactoryCaliCoefData& block)
{
    if (!block.data || block.length <= 0 || sender == -1 || port == 255 || card == 0xFFFF)
        return hvn::E_BAD_ARG;
    if (sender < 0 || port < 0 || port > 254 || card < 0 || card > 0xFFFF || block.length > kMaxBlockBytes)
        return hvn::E_BAD_ARG;
    if (!m_pDeviceSetIO)
        return hvn::E_NULL_ARG;

    const auto send = [&](uint8_t command, uint32_t address, const uint8_t* bytes, int32_t length) -> int32_t {
        int packLength = 0;
        uint8_t* raw = nullptr;
        const int32_t built =
            BuildFlashPack(&packLength, &raw, card, command, kFactoryArea, address, bytes, length, 0, 0, 0);
        std::unique_ptr<uint8_t[]> pack(raw);
        if (built != 0 || !pack)
            return E_FAIL;
        return m_pDeviceSetIO->SendCmd(sender, kCmdSendPack, 0, uint16_t(port), kSendFlags, pack.get(), packLength);
    };

    int32_t result = send(cardpack::kFlashOpen, 0, &block.code, block.length);
    if (result != 0)
        return result;
    block.numerator += 10;
    ReportFactoryProgress(block, block.numerator);
    for (int64_t off = 0; off < block.length; off += kChunk) {
        const int32_t n = int32_t(std::min<int64_t>(kChunk, block.length - off));
        result = send(cardpack::kFlashData, uint32_t(off), block.data + off, n);
        if (result != 0)
            return result;
        ReportFactoryProgress(block, block.numerator);
    }
    block.numerator += 50;
    const int32_t saved = send(cardpack::kFlashClose, 0, &block.code, block.length);
    if (saved != 0)
        return saved;
    block.numerator += 10;
    ReportFactoryProgress(block, block.numerator);

    const int64_t units = (int64_t(block.length) + kStoreUnitBytes - 1) / kStoreUnitBytes;
    const int32_t waitMs = int32_t(units * kStoreUnitMs);
    if (!WaitAndCheckCard(sender, port, card, waitMs, block))
        return hvn::E_CARD_NOT_FINISHED;
    return saved;
}

bool CaliDataIO::WaitAndCheckCard(int32_t sender, int32_t port, int32_t card, int32_t waitMs,
                                  SFactoryCaliCoefData& block)
{
    for (int32_t t = 0; t < waitMs; t += kStepMs) {
        tq::SleepMs(kStepMs);
        ReportFactoryProgress(block, int64_t(t) * 30 / waitMs + block.numerator);
    }
    block.numerator += 30;
    if (!m_pReceiverOP || !m_pReceiverInfo)
        return false;
    const int64_t pollStart = tq::NowMs();
    for (;;) {
        // The whole port, inline (no window); what it found is looked up below.
        auto detect = std::make_unique<SQuickDetectRcvsParam>();
        detect->detectType = kDetectType;
        detect->count = RCV_DETECT_RESULT_ENTRIES;
        (void)m_pReceiverOP->DetectAll(sender, port, *detect);
        // The detection replaced the store's records: those in hand are taken anew.
        SelectCards(m_curPort, m_curCard);
        if (m_pReceiverInfo->GetCountEx(sender, -1) > 0) {
            const SRcvCardRecord* r = m_pReceiverInfo->FindReceiver(sender, port, card);
            if (r && (rcvcard::GetI32(*r, rcvcard::kStatusFlags) & kReadyBit) != 0)
                return true;
        }
        if (tq::NowMs() - pollStart + kReadyPollEveryMs > kReadyPollLimitMs)
            return false;
        tq::SleepMs(kReadyPollEveryMs);
    }
}

// Which cards take their chroma images by flash packs image by image and
// which both at once, the progress total of a card send, and the flash-pack
// sends of the card list chosen by kind.
#include "calibration/transfer/CaliDataIO.h"

#include "calibration/transfer/SendScratch.h"

#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/Assert.h"

#include <algorithm>

namespace {

// Second feature byte, bit 7: the card stores its two chroma images apart.
constexpr size_t kSecondFeatures = rcvcard::kExtFlags;
constexpr uint8_t kImagesApartBit = 0x80;
constexpr int32_t kPageBytes = 256;
constexpr int32_t kSectorBytes = 65536;
constexpr float kSectorUnits = 3000.0f;
constexpr float kPortUnits = 10.0f;
constexpr int32_t kSwitchPauseMs = 100;
constexpr int32_t kAllPorts = 255;
constexpr int32_t kAllCards = 0xFFFF;
constexpr uint8_t kAllModules = 255;

} // namespace

void CaliDataIO::SplitCardItems(CCCoefData& plain, CCCoefData& flagged)
{
    plain.Clear();
    flagged.Clear();
    for (int32_t i = 0; i < m_ccpData.GetCount(); ++i) {
        const SRcvCoefItem* item = m_ccpData.GetItem(i);
        if (!item)
            continue;
        const SRcvCardRecord* r =
            m_pReceiverInfo ? m_pReceiverInfo->FindReceiver(int32_t(m_senderIndex), item->port, item->card) : nullptr;
        if (!r)
            continue;
        CCCoefData& to = (rcvcard::GetU8(*r, kSecondFeatures) & kImagesApartBit) != 0 ? flagged : plain;
        to.SetItem(item->port, item->card, item->rect, item->length, item->source);
    }
}

int32_t CaliDataIO::PrepareCardTransferProgress(bool chroma, bool flashPack)
{
    m_progressTotal = 0.0f;
    m_progressDone = 0.0f;
    const int32_t cards = m_ccpData.GetCount();
    TQ_ASSERT_MSG(cards > 0, "rcvCardCount>0");
    if (cards <= 0)
        return hvn::E_BAD_ARG;
    float total = 0.0f;
    if (flashPack) {
        if (chroma) {
            CCCoefData plain;
            CCCoefData flagged;
            SplitCardItems(plain, flagged);
            if (flagged.GetCount() > 0)
                total += 200.0f;
            if (plain.GetCount() > 0)
                total += 100.0f;
        } else {
            total = 100.0f;
        }
    } else {
        int32_t first = 0;
        int32_t second = 0;
        GetCardCoefLimits(first, second);
        const int32_t extra = std::max(6 - cards, 0);
        const float weight = float(extra + cards * 20);
        const int64_t e = std::min<int64_t>(m_ccpData.GetMaxItemLength(nullptr), first);
        if (chroma) {
            TQ_ASSERT_MSG(m_chcpData.GetCount() == cards, "m_chcpData.GetCount() == rcvCardCount");
            if (e < kPageBytes)
                return hvn::E_BAD_ARG;
            const int64_t g = std::min<int64_t>(m_chcpData.GetMaxItemLength(nullptr), second);
            total = float(coefsend::CeilDiv(e, kPageBytes)) * weight
                  + float(coefsend::CeilDiv(e, kSectorBytes)) * kSectorUnits
                  + float(coefsend::CeilDiv(g, kSectorBytes)) * kSectorUnits
                  + weight * float(coefsend::CeilDiv(g, kPageBytes));
        } else {
            total = float(coefsend::CeilDiv(e, kPageBytes)) * weight
                  + float(coefsend::CeilDiv(e, kSectorBytes)) * kSectorUnits;
        }
    }
    total += kPortUnits * float(m_pendingPorts.size());
    m_progressTotal = total;
    return 0;
}

int32_t CaliDataIO::SendCardsByFlashPack(bool withSwitch, int32_t d, int32_t e)
{
    int32_t first = 0;
    int32_t second = 0;
    GetCardCoefLimits(first, second);
    SRect largest;
    const int32_t size = std::min(m_ccpData.GetMaxItemLength(&largest), second);
    const int32_t sectors = int32_t(coefsend::CeilDiv(size, kSectorBytes));
    const int32_t width = largest.right - largest.left;
    const int32_t height = largest.bottom - largest.top;

    if (withSwitch) {
        const int32_t on =
            SendSwitchCommand(int32_t(m_senderIndex), kAllPorts, kAllCards, kAllModules, kAllModules, true);
        if (on < 0)
            return on;
        InsertDelay(kSwitchPauseMs);
    }
    CCCoefData plain;
    CCCoefData flagged;
    SplitCardItems(plain, flagged);
    int32_t result = 0;
    const auto step = [&](int32_t sent, const CCCoefData& list) {
        if (sent < 0)
            return sent;
        return WaitCardsAfterSave(size, sectors, withSwitch, &list);
    };
    if (flagged.GetCount() > 0) {
        result = step(FlashChromaFirstImage(flagged, size, width, height, withSwitch, d, e), flagged);
        if (result >= 0)
            result = step(FlashChromaSecondImage(flagged, size, width, height, withSwitch, d, e), flagged);
    }
    if (result >= 0 && plain.GetCount() > 0)
        result = step(FlashChromaImages(plain, size, width, height, withSwitch, d, e), plain);
    if (!withSwitch)
        return result;
    // Once on, the modules are switched off again whatever came of the send;
    // a failure of the send is what the caller hears.
    InsertDelay(kSwitchPauseMs);
    const int32_t off =
        SendSwitchCommand(int32_t(m_senderIndex), kAllPorts, kAllCards, kAllModules, kAllModules, false);
    return result < 0 ? result : off;
}

int32_t CaliDataIO::SelectCardsByFlashPack(bool chroma, bool flashPack, int32_t c, int32_t d, int32_t e)
{
    if (!flashPack)
        return hvn::E_BAD_ARG;
    if (chroma)
        return SendCardsByFlashPack(false, d, e);
    return SendCardCoefToFlashEx(false, c != 0, d, e);
}

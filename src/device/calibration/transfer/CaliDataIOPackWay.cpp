// The pack way: each card's 4-byte image in 1 KiB flash data packs the card
// stores itself, then one close pack a card with its image's length. And
// the entry that chooses it or the direct way.
#include "calibration/transfer/CaliDataIO.h"

#include "calibration/transfer/SendScratch.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "manager/DeviceSetIO.h"
#include "rcvpacket/ControlPacks.h"
#include "tqcommon/Assert.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// Sends the coefficients of the selected cards, either as stored images in flash data packs or
// through the direct way, and returns one result for the whole run. The pack way walks the same
// card list several times: it checks every card and finds the largest, sends each image block by
// block, sends the close packs, and finally asks each card for an answer. No close pack goes out
// until every data pack of every card has been sent without a negative result. The walks share the
// selected card list, the progress counters and one image buffer sized for the largest card.
constexpr uint32_t kCmdSendPack = 0x8082;
constexpr int32_t kAllPorts = 255;
constexpr int64_t kBlockBytes = 1024;
constexpr int64_t kPackPixelBytes = 4;
constexpr int32_t kBlockPauseMs = 5;
constexpr int32_t kClosePauseMs = 2;
constexpr float kTotal = 100.0f;

} // namespace

int32_t CaliDataIO::SendOrSaveCaliCoefByRcvEx(SProgressRange* range, bool chroma, uint8_t port, uint16_t card,
                                              bool packWay, bool scaled)
{
    // Port and card are packed into one number, port in the upper 16 bits: port 2, card 5 gives 2
    // * 65536 + 5 = 131077.
    if (range)
        range->id1 = uint32_t(port) * 65536u + uint32_t(card);
    SetProgressRange(range);
    m_progressTotal = 0.0f;
    m_progressDone = 0.0f;
    // Only the direct way receives `scaled`; the pack way has no use for it.
    const int32_t result = packWay ? SendOrSaveCaliCoefByPack(port, card, chroma)
                                   : SendOrSaveCaliCoefDirect(port, card, chroma, scaled);
    // Runs after failures too, because the result is held first instead of being returned from the
    // branches.
    ClearRcvLists();
    return result;
}

int32_t CaliDataIO::SendOrSaveCaliCoefByPack(int32_t port, int32_t card, bool chroma)
{
    m_curPort = port;
    m_curCard = card;
    // 255 passes as "all ports" although it lies outside the port range; any other value must be
    // an existing port index.
    if (port != kAllPorts && (port < 0 || port >= m_portCount))
        return hvn::E_BAD_ARG;
    SelectCards(port, card);
    if (m_rcvInfos.empty())
        return hvn::E_NO_SENDER_INFO;
    if (!m_pCoef || !m_pDeviceSetIO)
        return hvn::E_NULL_ARG;
    m_pendingPorts.clear();
    m_progressTotal = kTotal;
    int64_t mostPixels = 0;
    // This walk sends nothing, so a bad record anywhere in the list refuses the run before any
    // card has received a pack.
    for (const SRcvCardRecord* r : m_rcvInfos) {
        TQ_ASSERT_MSG(r, "pHwInfoRcv");
        if (!r)
            return hvn::E_NO_RECEIVER;
        AddPendingPort(rcvcard::PortIndex(*r));
        const int32_t x = rcvcard::GetI32(*r, rcvcard::kX);
        const int32_t y = rcvcard::GetI32(*r, rcvcard::kY);
        const int32_t w = rcvcard::GetI32(*r, rcvcard::kWidth);
        const int32_t h = rcvcard::GetI32(*r, rcvcard::kHeight);
        TQ_ASSERT_MSG(x >= 0 && y >= 0, "pHwInfoRcv->GetX() >= 0 && pHwInfoRcv->GetY() >= 0");
        TQ_ASSERT_MSG(w > 0 && h > 0, "pHwInfoRcv->GetWidth() > 0 && pHwInfoRcv->GetHeight() > 0");
        // The product is taken in 64 bits, so large sizes cannot overflow before the comparison.
        // Refusing empty sizes also keeps the pixel count of every card at 1 or more.
        if (x < 0 || y < 0 || w <= 0 || h <= 0 || int64_t(w) * h > ONE_RCV_COEF_PIXEL_MAX_COUNT)
            return hvn::E_BAD_ARG;
        // A card the coefficient object does not hold refuses the send
        // before the first pack.
        int64_t placeX = 0;
        int64_t placeY = 0;
        const int32_t placed = CardReadPlace(*r, placeX, placeY);
        if (placed != 0)
            return placed;
        mostPixels = std::max<int64_t>(mostPixels, int64_t(w) * h);
    }
    // Word-format cards build 8-byte chroma pixels, which 4-byte packs
    // cannot carry.
    if (chroma && IsWordCoefFormat())
        return hvn::E_CHIP_UNSUPPORTED;
    // Block count of the largest card, rounded up: 300 pixels make 1200 bytes, hence 2 blocks. It
    // later divides the progress step, so it must not be zero.
    const int64_t blocks = coefsend::CeilDiv(mostPixels * kPackPixelBytes, kBlockBytes);
    if (blocks == 0)
        return hvn::E_BAD_ARG;

    // The buffer holds what the builder writes: 4 bytes a pixel (brightness)
    // or 3 (chroma) within the image of 4 bytes a pixel.
    std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[size_t(mostPixels * kPackPixelBytes)]);
    // Only the scratch for the chosen kind is created and the other pointer stays null, which is
    // why the check below fails only when both are null.
    auto brightScratch = chroma ? nullptr : coefsend::NewCardScratch(mostPixels, coefsend::NeutralBright());
    auto chromaScratch = chroma ? coefsend::NewCardScratch(mostPixels, coefsend::NeutralChroma()) : nullptr;
    std::vector<uint8_t> pack(cardpack::kFlashBody + cardpack::kFlashChunk);
    if (!image || (!brightScratch && !chromaScratch))
        return E_FAIL;

    int32_t result = 0;
    // Addresses each pack by the card's own sender and port, since the port passed in may be 255.
    const auto send = [&](const SRcvCardRecord& r, const uint8_t* bytes, int length) {
        return m_pDeviceSetIO->SendCmd(rcvcard::ScIndex(r), kCmdSendPack, 0, uint16_t(rcvcard::PortIndex(r)), 0, bytes,
                                       length);
    };
    for (const SRcvCardRecord* r : m_rcvInfos) {
        const int32_t w = rcvcard::GetI32(*r, rcvcard::kWidth);
        const int32_t h = rcvcard::GetI32(*r, rcvcard::kHeight);
        const int64_t pixels = int64_t(w) * h;
        const int64_t length = pixels * kPackPixelBytes;
        int64_t placeX = 0;
        int64_t placeY = 0;
        // The result can be ignored here: the first walk already returned if any card had no
        // place.
        CardReadPlace(*r, placeX, placeY);
        const int32_t x = int32_t(placeX);
        const int32_t y = int32_t(placeY);
        // The buffer is shared by all cards, so bytes the builder leaves unwritten go out as
        // zeros, not as the previous card's data.
        std::memset(image.get(), 0, size_t(length));
        const int32_t built = chroma ? BuildChromaCardImage(image.get(), chromaScratch->For(pixels), x, y, w, h, false)
                                     : BuildBrightSixBitRecords(image.get(), brightScratch->For(pixels), x, y, w, h);
        if (built < 0)
            return built;
        // `blocks` belongs to the largest card, so the second condition stops smaller ones early.
        // A 1200-byte image sends 1024 bytes at offset 0, then 176 at offset 1024.
        for (int64_t j = 0; j < blocks && j * kBlockBytes < length; ++j) {
            const int part = int(std::min(kBlockBytes, length - j * kBlockBytes));
            int packLength = 0;
            const int32_t made = WriteFlashDataPack(pack.data(), int(pack.size()), rcvcard::RcvIndex(*r),
                                                    uint32_t(j * kBlockBytes), image.get() + j * kBlockBytes, part,
                                                    &packLength);
            if (made != 0)
                return made;
            InsertDelay(kBlockPauseMs);
            result = send(*r, pack.data(), packLength);
            if (result < 0) {
                // Recorded before returning, so the failure can be traced to the card whose pack
                // was refused.
                SetFailingCard(rcvcard::PortIndex(*r), rcvcard::RcvIndex(*r));
                return result;
            }
            // 0.7 of the total over every card's blocks (not each card's), so
            // the progress never passes the 0.8 set after them.
            m_progressDone += 0.7f * kTotal / float(blocks * int64_t(m_rcvInfos.size()));
            ReportProgress(false);
        }
    }
    // Set outright, not added: smaller cards send fewer blocks than the step assumes, so the sum
    // may end below 70.
    m_progressDone = 0.8f * kTotal;
    ReportProgress(false);
    InsertDelay(kClosePauseMs);

    for (const SRcvCardRecord* r : m_rcvInfos) {
        // Always 4 bytes a pixel, chroma included, to match the number of bytes sent as data.
        const int64_t length =
            int64_t(rcvcard::GetI32(*r, rcvcard::kWidth)) * rcvcard::GetI32(*r, rcvcard::kHeight) * kPackPixelBytes;
        int closeLength = 0;
        uint8_t* raw = nullptr;
        const int32_t made = BuildFlashPack(&closeLength, &raw, rcvcard::RcvIndex(*r), cardpack::kFlashUploaded, 0, 0,
                                            nullptr, int(length), 0, 0, 0);
        // Takes ownership before the result is checked, so the pack is released on every return
        // path.
        std::unique_ptr<uint8_t[]> close(raw);
        if (made != 0)
            return made;
        result = send(*r, close.get(), closeLength);
        if (result < 0) {
            SetFailingCard(rcvcard::PortIndex(*r), rcvcard::RcvIndex(*r));
            return result;
        }
        // The cards share the last 20 points: with 4 cards each adds 5, going from 80 to 100.
        m_progressDone += 0.2f * kTotal / float(m_rcvInfos.size());
        ReportProgress(false);
    }
    // The packs expect no answer: each card is asked whether it still does.
    for (const SRcvCardRecord* r : m_rcvInfos) {
        const int32_t answered =
            ConfirmCardAnswers(rcvcard::ScIndex(*r), rcvcard::PortIndex(*r), rcvcard::RcvIndex(*r));
        // The first card with a negative answer ends the run, so the final progress report is made
        // only when all have answered.
        if (answered < 0)
            return answered;
    }
    m_progressDone = kTotal;
    ReportProgress(true);
    return result;
}

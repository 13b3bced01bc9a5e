// The block way: every listed card's coefficient sectors erased, its image
// written page by page through the card operations, then one save to flash
// per port. Cards that take card-assisted flash packs go that way instead.
#include "calibration/transfer/CaliDataIO.h"

#include "calibration/transfer/SendScratch.h"

#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/Assert.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr int32_t kAllPorts = 255;
constexpr int64_t kPageBytes = 256;
constexpr int64_t kSectorBytes = 65536;
constexpr int64_t kPagesPerSector = 256;
// Where the images lie and how large they may be.
constexpr uint8_t kWordFirstSector = 181;
constexpr int64_t kWordAreaBytes = 0x200000;
constexpr uint8_t kFirstSector = 16;
constexpr int64_t kAreaBytes = 0xC0000;
// An erased sector's wait: 20 steps of 300 ms, each counted as done.
constexpr int32_t kEraseSteps = 20;
constexpr int32_t kEraseStepMs = 300;
constexpr float kEraseUnitsPerSector = float(kEraseSteps * kEraseStepMs);
constexpr int32_t kPagePauseMs = 5;
constexpr float kPageUnits = 20.0f;
constexpr int32_t kSavePauseMs = 10;
constexpr float kPortUnits = 10.0f;
// The selection of the save after the block way.
constexpr uint8_t kSaveSelection = 0x10;

} // namespace

int32_t CaliDataIO::SendOrSaveCaliCoefByRcv(SProgressRange* range, int32_t port, int32_t card, bool chroma,
                                            bool legacy, bool scaled)
{
    if (range)
        range->id1 = uint32_t(port) * 65536u + uint32_t(card);
    SetProgressRange(range);
    m_progressTotal = 0.0f;
    m_progressDone = 0.0f;
    const int32_t result = SaveCardsPrepared(port, card, chroma, legacy, scaled);
    ClearRcvLists();
    return result;
}

int32_t CaliDataIO::SaveCardsPrepared(int32_t port, int32_t card, bool chroma, bool legacy, bool scaled)
{
    ClearAllItems();
    if (port > 254)
        port = kAllPorts;
    m_curPort = port;
    m_curCard = card;
    if (port < 0 || (port != kAllPorts && port >= m_portCount))
        return hvn::E_BAD_ARG;
    SelectCards(port, card);
    if (m_rcvInfos.empty())
        return hvn::E_NO_SENDER_INFO;
    m_pendingPorts.clear();
    for (const SRcvCardRecord* r : m_rcvInfos)
        if (r)
            AddPendingPort(rcvcard::PortIndex(*r));
    const bool flashPack = IsFlashReadAvailable();
    const int32_t registered = PrepareStoreCardItems(flashPack);
    if (registered < 0)
        return registered;
    if (flashPack)
        return SendCardCoefToFlash(chroma, legacy, scaled);
    return SaveCardsByBlocks(chroma, legacy, scaled);
}

int32_t CaliDataIO::SaveCardsByBlocks(bool chroma, bool legacy, bool scaled)
{
    if (m_rcvInfos.empty())
        return hvn::E_NO_SENDER_INFO;
    if (!m_pReceiverOP)
        return hvn::E_NULL_ARG;
    if (!m_pCoef)
        return hvn::E_NULL_ARG;
    m_pendingPorts.clear();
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
        if (x < 0 || y < 0 || w <= 0 || h <= 0)
            return hvn::E_BAD_ARG;
        // A card the coefficient object does not hold refuses the send
        // before anything is erased.
        int64_t placeX = 0;
        int64_t placeY = 0;
        const int32_t placed = CardReadPlace(*r, placeX, placeY);
        if (placed != 0)
            return placed;
    }

    const bool word = IsWordCoefFormat();
    const int64_t pixelBytes = word ? 8 : 3;
    const int64_t areaBytes = word ? kWordAreaBytes : kAreaBytes;
    const uint8_t firstSector = word ? kWordFirstSector : kFirstSector;
    const auto imageBytes = [pixelBytes](const SRcvCardRecord& r) {
        return int64_t(rcvcard::GetI32(r, rcvcard::kWidth)) * rcvcard::GetI32(r, rcvcard::kHeight) * pixelBytes;
    };

    // A card whose image does not fit its area is left out before anything
    // is erased; the result tells that not every card was written.
    std::vector<const SRcvCardRecord*> cards;
    int64_t largest = 0;
    for (const SRcvCardRecord* r : m_rcvInfos) {
        const int64_t length = imageBytes(*r);
        TQ_ASSERT_MSG(length <= areaBytes, "bufLen <= maxFcclLen");
        if (length > areaBytes) {
            SetFailingCard(rcvcard::PortIndex(*r), rcvcard::RcvIndex(*r));
            continue;
        }
        cards.push_back(r);
        largest = std::max(largest, length);
    }
    if (cards.empty())
        return E_FAIL;
    const bool someLeftOut = cards.size() < m_rcvInfos.size();
    const int64_t pages = coefsend::CeilDiv(largest, kPageBytes);
    const int64_t sectors = coefsend::CeilDiv(largest, kSectorBytes);
    if (pages == 0)
        return hvn::E_BAD_ARG;

    // Progress: 20 a page a card, the pause weight a page, the erase waits
    // and 10 a port.
    const int64_t cardCount = int64_t(cards.size());
    const int64_t extra = cardCount < 7 ? 6 - cardCount : 0;
    m_progressDone = 0.0f;
    m_progressTotal = float(pages * cardCount) * kPageUnits + float(extra * pages)
                    + float(sectors) * kEraseUnitsPerSector + kPortUnits * float(m_pendingPorts.size());

    for (int64_t s = 0; s < sectors; ++s) {
        for (const SRcvCardRecord* r : cards) {
            const int32_t erased = m_pReceiverOP->SendBlockCommand35(rcvcard::ScIndex(*r), rcvcard::PortIndex(*r),
                                                                     rcvcard::RcvIndex(*r), uint8_t(firstSector + s));
            if (erased < 0)
                return erased;
        }
        for (int32_t k = 0; k < kEraseSteps; ++k)
            WaitStep(kEraseStepMs, float(kEraseStepMs));
    }
    if (IsTransferCancelled())
        return hvn::E_CANCELLED;

    // One image buffer and scratch array for the largest card (every card's
    // rectangle lies inside the coefficient object).
    int64_t mostPixels = 0;
    for (const SRcvCardRecord* r : cards)
        mostPixels = std::max<int64_t>(mostPixels,
                                       int64_t(rcvcard::GetI32(*r, rcvcard::kWidth)) * rcvcard::GetI32(*r, rcvcard::kHeight));
    std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[size_t(mostPixels * 8)]);
    auto brightScratch = chroma ? nullptr : coefsend::NewCardScratch(mostPixels, coefsend::NeutralBright());
    auto chromaScratch = chroma ? coefsend::NewCardScratch(mostPixels, coefsend::NeutralChroma()) : nullptr;
    if (!image || (!brightScratch && !chromaScratch))
        return E_FAIL;

    uint8_t page[kPageBytes];
    for (const SRcvCardRecord* r : cards) {
        const int32_t w = rcvcard::GetI32(*r, rcvcard::kWidth);
        const int32_t h = rcvcard::GetI32(*r, rcvcard::kHeight);
        const int64_t length = imageBytes(*r);
        // Without the grid option the builders read from (0, 0) themselves.
        int64_t placeX = 0;
        int64_t placeY = 0;
        CardReadPlace(*r, placeX, placeY);
        const int32_t x = int32_t(placeX);
        const int32_t y = int32_t(placeY);
        std::memset(image.get(), 0, size_t(mostPixels * 8));
        const int64_t pixels = int64_t(w) * h;
        const int32_t built = chroma ? BuildChromaCardImage(image.get(), chromaScratch->For(pixels), x, y, w, h, scaled)
                                     : BuildBrightCardImage(image.get(), brightScratch->For(pixels), x, y, w, h,
                                                            legacy, scaled);
        if (built < 0)
            return built;
        for (int64_t j = 0; j < pages && j * kPageBytes < length; ++j) {
            const int64_t part = std::min(kPageBytes, length - j * kPageBytes);
            std::memset(page, 0, sizeof page);
            std::memcpy(page, image.get() + j * kPageBytes, size_t(part));
            const int32_t written = m_pReceiverOP->WriteRcvBlock(
                rcvcard::ScIndex(*r), rcvcard::PortIndex(*r), rcvcard::RcvIndex(*r),
                uint8_t(firstSector + j / kPagesPerSector), uint8_t(j % kPagesPerSector), page);
            if (written < 0)
                return written;
            InsertDelay(kPagePauseMs);
            m_progressDone += kPageUnits;
            ReportProgress(false);
            if (IsTransferCancelled())
                return hvn::E_CANCELLED;
        }
    }

    int32_t saved = 0;
    for (const int32_t port : m_pendingPorts) {
        InsertDelay(kSavePauseMs);
        m_progressDone += kPortUnits;
        ReportProgress(false);
        const uint8_t selection = kSaveSelection;
        saved = m_pReceiverOP->SaveToFlash(int32_t(m_senderIndex), port, -1, &selection);
    }
    if (saved < 0)
        return saved;
    // The pages expect no answer: each card is asked whether it still does.
    for (const SRcvCardRecord* r : cards) {
        const int32_t answered =
            ConfirmCardAnswers(rcvcard::ScIndex(*r), rcvcard::PortIndex(*r), rcvcard::RcvIndex(*r));
        if (answered < 0)
            return answered;
    }
    // The pause weight of the pages is in the total only: a send that went
    // through ends on the total.
    m_progressDone = m_progressTotal;
    ReportProgress(true);
    return someLeftOut ? hvn::E_SOME_CARDS_FAILED : saved;
}

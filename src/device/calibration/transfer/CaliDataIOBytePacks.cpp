// Card-level coefficient sends by parameter packs: the card images go into
// the card memory's 64 KiB regions in 256-byte chunks, paced by a fixed
// wait after each erase pass and a processor delay before each chunk, for
// cards that do not take flash packs. Also the progress estimate these
// sends (and the flash sends) count against.
#include "calibration/transfer/CaliDataIO.h"

#include "calibration/CoefBufPair.h"
#include "calibration/transfer/SendScratch.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/ColorCorrectCoef.h"
#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/IProcessorOP.h"
#include "TQHVNDevice/ResultCodes.h"
#include "manager/DeviceSetIO.h"
#include "rcvpacket/ControlPacks.h"
#include "tqcommon/Clock.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace coefsend;

namespace {

constexpr uint32_t kCmdSendPack = 0x8082;
constexpr int64_t kRegionBytes = 65536;
constexpr int64_t kChunkBytes = 256;
constexpr int64_t kChunksPerRegion = kRegionBytes / kChunkBytes;
constexpr int64_t kEraseStepMs = 200;
// The pause and progress units before each command 102.
constexpr int32_t kCommand102DelayMs = 10;
// Largest images of the byte forms and of the word forms.
constexpr int64_t kByteFormLimit = 0xC0000;
constexpr int64_t kWordFormLimit = 1048576;
// First region id of the word forms: brightness and first chroma image,
// second chroma image.
constexpr int64_t kWordFirstRegion = 64;
constexpr int64_t kWordSecondRegion = 111;
// Bytes a pixel of the byte and word forms.
constexpr int64_t kBytePixel = 4;
constexpr int64_t kWordPixel = 8;

// Region ids of the byte forms: the card memory keeps the images in
// regions spread over three banks.
enum class EByteImage { Bright, ChromaFirst, ChromaSecond };

int64_t ByteRegionId(EByteImage image, int64_t u)
{
    switch (image) {
    case EByteImage::Bright:
        return u <= 3 ? u + 3 : (u <= 7 ? u + 20 : u + 41);
    case EByteImage::ChromaFirst:
        return u <= 1 ? u + 3 : (u <= 3 ? u + 22 : u + 45);
    case EByteImage::ChromaSecond:
        return u <= 1 ? u + 5 : (u <= 3 ? u + 24 : u + 49);
    }
    return 0;
}

} // namespace

// What one byte-pack send moves: one or two images per card, their sizes
// and region ids, and how a card's images are built.
struct CaliDataIO::SByteImages {
    bool chroma = false;
    int64_t firstSize = 0;
    int64_t secondSize = 0;
    // The items whose first and second images go out.
    const CCCoefData* firstItems = nullptr;
    const CCCoefData* secondItems = nullptr;
    std::function<int64_t(int64_t)> firstRegion;
    std::function<int64_t(int64_t)> secondRegion;
    // Bytes each image buffer holds: at least the sent size, and the whole
    // image of the largest area, so an item larger than the limit is cut on
    // the wire rather than written past its buffer.
    size_t bufferBytes = 0;
    // Bytes a pixel the builder writes (every byte of the area's image).
    int64_t pixelBytes = 0;
    // Builds the card's image(s) into the pair, whose bytes past the image
    // are cleared.
    std::function<int32_t(const SRcvCoefItem&, SCoefBufPair&)> build;
    int32_t empty = 0; // the result when there is nothing to send
};

// --- progress estimate ------------------------------------------------------------

int32_t CaliDataIO::EstimateByteSendUnits(bool chroma, bool flash)
{
    m_progressTotal = 0.0f;
    m_progressDone = 0.0f;
    const int64_t n = m_ccpData.GetCount();
    if (n <= 0)
        return hvn::E_BAD_ARG;
    if (flash) {
        m_progressTotal = IsLargeCoefMemory() ? 800.0f : 100.0f;
        return 0;
    }
    m_packDelayMs = int32_t(std::max<int64_t>(0, 6 - n));
    int32_t first = 0;
    int32_t second = 0;
    GetCardCoefLimits(first, second);
    const int64_t perChunk = n * m_netPackDelayMs + m_packDelayMs;
    int64_t total = 0;
    if (!chroma) {
        const int64_t s = std::min<int64_t>(m_ccpData.GetMaxItemLength(nullptr), first);
        total = CeilDiv(s, kRegionBytes) * m_eraseWaitMs + CeilDiv(s, kChunkBytes) * perChunk;
    } else {
        if (m_chcpData.GetCount() != n)
            return hvn::E_BAD_ARG;
        const int64_t s1 = std::min<int64_t>(m_ccpData.GetMaxItemLength(nullptr), first);
        const int64_t s2 = std::min<int64_t>(m_chcpData.GetMaxItemLength(nullptr), second);
        if (CeilDiv(s1, kChunkBytes) == 0)
            return hvn::E_BAD_ARG;
        total = (CeilDiv(s1, kRegionBytes) + CeilDiv(s2, kRegionBytes)) * m_eraseWaitMs
                + (CeilDiv(s1, kChunkBytes) + CeilDiv(s2, kChunkBytes)) * perChunk;
    }
    total += kCommand102DelayMs * int64_t(m_pendingPorts.size());
    m_progressTotal = float(total);
    return 0;
}

// --- the steps every byte-pack send takes ---------------------------------------------

void CaliDataIO::InsertDelay(int32_t milliseconds)
{
    if (m_pProcessorOP)
        m_pProcessorOP->InsertDelay(milliseconds);
}

int32_t CaliDataIO::SendPack(int32_t port, uint8_t* pack, int length)
{
    std::unique_ptr<uint8_t[]> owned(pack);
    if (!m_pDeviceSetIO)
        return hvn::E_NULL_ARG;
    return m_pDeviceSetIO->SendCmd(int32_t(m_senderIndex), kCmdSendPack, 0, uint16_t(port), 0, owned.get(), length);
}

template <typename RegionId>
int32_t CaliDataIO::EraseRegions(const CCCoefData& items, int64_t regions, RegionId region)
{
    for (int64_t u = 0; u < regions; ++u) {
        for (int32_t i = 0; i < items.GetCount(); ++i) {
            const SRcvCoefItem* item = items.GetItem(i);
            if (!item)
                continue;
            int length = 0;
            uint8_t* pack = nullptr;
            const int32_t built = BuildParamPack(&length, &pack, item->card, cardpack::kParamEraseBlock,
                                                 uint8_t(region(u)), 0, 0, nullptr, 0);
            if (built != 0)
                return built;
            const int32_t sent = SendPack(item->port, pack, length);
            if (sent != 0)
                return sent;
        }
        for (int64_t waited = 0; waited < m_eraseWaitMs; waited += kEraseStepMs) {
            const int64_t step = std::min<int64_t>(kEraseStepMs, m_eraseWaitMs - waited);
            WaitStep(step, float(step));
        }
    }
    return 0;
}

template <typename RegionId>
int32_t CaliDataIO::SendChunks(const SRcvCoefItem& item, const uint8_t* image, int64_t chunks, RegionId region)
{
    for (int64_t k = 0; k < chunks; ++k) {
        const int32_t sent = SendChunk(item, image, k, region(k / kChunksPerRegion));
        if (sent != 0)
            return sent;
        m_progressDone += float(m_netPackDelayMs);
        ReportProgress(false);
        if (IsTransferCancelled())
            return hvn::E_CANCELLED;
    }
    return 0;
}

int32_t CaliDataIO::SendChunk(const SRcvCoefItem& item, const uint8_t* image, int64_t k, int64_t regionId)
{
    int length = 0;
    uint8_t* pack = nullptr;
    const int32_t built = BuildParamPack(&length, &pack, item.card, cardpack::kParamWrite, uint8_t(regionId),
                                         uint8_t(k % kChunksPerRegion), 0, image + k * kChunkBytes, int(kChunkBytes));
    if (built != 0)
        return built;
    InsertDelay(m_packDelayMs);
    return SendPack(item.port, pack, length);
}

int32_t CaliDataIO::SendCommand102ToPendingPorts()
{
    int32_t result = 0;
    for (int32_t port : m_pendingPorts) {
        InsertDelay(kCommand102DelayMs);
        m_progressDone += float(kCommand102DelayMs);
        ReportProgress(false);
        // Only the last port's answer counts.
        result = m_pReceiverOP ? m_pReceiverOP->SendCommand102(int32_t(m_senderIndex), port, 0) : hvn::E_NULL_ARG;
    }
    return result;
}

int32_t CaliDataIO::SendBytePacks(const SByteImages& plan)
{
    const int64_t firstChunks = CeilDiv(plan.firstSize, kChunkBytes);
    const int64_t secondChunks = plan.chroma ? CeilDiv(plan.secondSize, kChunkBytes) : 0;
    if (firstChunks <= 0)
        return plan.empty;

    int32_t result = EraseRegions(*plan.firstItems, CeilDiv(plan.firstSize, kRegionBytes), plan.firstRegion);
    if (result != 0)
        return result;
    if (IsTransferCancelled())
        return hvn::E_CANCELLED;

    SCoefBufPair images;
    if (!images.Allocate(plan.bufferBytes))
        return E_FAIL;
    const auto imagesOf = [&](const SRcvCoefItem& item) {
        // Only the bytes past the card's own image keep the last card's.
        const int64_t w = int64_t(item.rect.right) - item.rect.left;
        const int64_t h = int64_t(item.rect.bottom) - item.rect.top;
        const size_t written =
            w > 0 && h > 0 ? size_t(std::min<int64_t>(int64_t(plan.bufferBytes), w * h * plan.pixelBytes)) : 0;
        std::fill(images.first + written, images.first + plan.bufferBytes, 0);
        if (plan.chroma)
            std::fill(images.second + written, images.second + plan.bufferBytes, 0);
        return plan.build(item, images);
    };
    for (int32_t i = 0; i < plan.firstItems->GetCount(); ++i) {
        const SRcvCoefItem* item = plan.firstItems->GetItem(i);
        if (!item)
            continue;
        result = imagesOf(*item);
        if (result < 0)
            return result;
        result = SendChunks(*item, images.first, firstChunks, plan.firstRegion);
        if (result != 0)
            return result;
    }
    if (plan.chroma) {
        if (IsTransferCancelled())
            return hvn::E_CANCELLED;
        result = EraseRegions(*plan.secondItems, CeilDiv(plan.secondSize, kRegionBytes), plan.secondRegion);
        if (result != 0)
            return result;
        if (IsTransferCancelled())
            return hvn::E_CANCELLED;
        for (int32_t i = 0; i < plan.secondItems->GetCount(); ++i) {
            const SRcvCoefItem* item = plan.secondItems->GetItem(i);
            if (!item)
                continue;
            result = imagesOf(*item);
            if (result < 0)
                return result;
            result = SendChunks(*item, images.second, secondChunks, plan.secondRegion);
            if (result != 0)
                return result;
        }
    }
    // The packs expect no answer: the cards are asked whether they still
    // do, then read back for what they hold.
    result = ConfirmListAnswers(SendCommand102ToPendingPorts(), *plan.firstItems);
    if (result < 0)
        return result;
    const auto check = [&](const CCCoefData& items, bool second, int64_t chunks,
                           const std::function<int64_t(int64_t)>& region) {
        for (int32_t i = 0; i < items.GetCount(); ++i) {
            const SRcvCoefItem* item = items.GetItem(i);
            if (!item)
                continue;
            int32_t held = imagesOf(*item);
            if (held < 0)
                return held;
            held = CheckSentChunks(*item, second ? images.second : images.first, chunks, region);
            if (held < 0)
                return held;
        }
        return 0;
    };
    int32_t held = check(*plan.firstItems, false, firstChunks, plan.firstRegion);
    if (held == 0 && plan.chroma)
        held = check(*plan.secondItems, true, secondChunks, plan.secondRegion);
    images.Release();
    return held < 0 ? held : result;
}

// --- the four sends ------------------------------------------------------------------------

int32_t CaliDataIO::SendBrightBytePacks()
{
    SByteImages plan;
    plan.firstSize = std::min<int64_t>(m_ccpData.GetMaxItemLength(nullptr), kByteFormLimit);
    plan.firstItems = &m_ccpData;
    plan.firstRegion = [](int64_t u) { return ByteRegionId(EByteImage::Bright, u); };
    plan.empty = hvn::E_BAD_ARG;
    if (CeilDiv(plan.firstSize, kChunkBytes) <= 0)
        return plan.empty;
    const int64_t pixels = MaxAreaPixels(m_ccpData);
    plan.bufferBytes = size_t(std::max(CeilDiv(plan.firstSize, kChunkBytes) * kChunkBytes, pixels * kBytePixel));
    plan.pixelBytes = kBytePixel;
    const auto scratch = NewScratch(pixels, NeutralBright());
    if (!scratch)
        return E_FAIL;
    plan.build = [this, scratch](const SRcvCoefItem& item, SCoefBufPair& images) {
        return BuildBrightBytePixels(images, scratch.get(), item.source, false);
    };
    return SendBytePacks(plan);
}

int32_t CaliDataIO::SendChromaBytePacks()
{
    SByteImages plan;
    plan.chroma = true;
    // The second list's items are the first list's twins.
    plan.firstSize = std::min<int64_t>(m_ccpData.GetMaxItemLength(nullptr), kByteFormLimit);
    plan.secondSize = plan.firstSize;
    plan.firstItems = &m_ccpData;
    plan.secondItems = &m_chcpData;
    plan.firstRegion = [](int64_t u) { return ByteRegionId(EByteImage::ChromaFirst, u); };
    plan.secondRegion = [](int64_t u) { return ByteRegionId(EByteImage::ChromaSecond, u); };
    plan.empty = hvn::E_BAD_ARG;
    if (CeilDiv(plan.firstSize, kChunkBytes) <= 0)
        return plan.empty;
    const int64_t pixels = std::max(MaxAreaPixels(m_ccpData), MaxAreaPixels(m_chcpData));
    plan.bufferBytes = size_t(std::max(CeilDiv(plan.firstSize, kChunkBytes) * kChunkBytes, pixels * kBytePixel));
    plan.pixelBytes = kBytePixel;
    const auto scratch = NewScratch(pixels, NeutralChroma());
    if (!scratch)
        return E_FAIL;
    plan.build = [this, scratch](const SRcvCoefItem& item, SCoefBufPair& images) {
        return BuildChromaBytePixels(images, scratch.get(), item.source, false);
    };
    return SendBytePacks(plan);
}

int32_t CaliDataIO::SendBrightWordPacks()
{
    SByteImages plan;
    plan.firstSize = std::min<int64_t>(m_ccpData.GetMaxItemLength(nullptr), kWordFormLimit);
    plan.firstItems = &m_ccpData;
    plan.firstRegion = [](int64_t u) { return kWordFirstRegion + u; };
    plan.empty = E_FAIL;
    if (CeilDiv(plan.firstSize, kChunkBytes) <= 0)
        return plan.empty;
    const int64_t pixels = MaxAreaPixels(m_ccpData);
    plan.bufferBytes = size_t(std::max(CeilDiv(plan.firstSize, kChunkBytes) * kChunkBytes, pixels * kWordPixel));
    plan.pixelBytes = kWordPixel;
    if (m_pCoef && m_pCoef->IsVirtualCoef()) {
        const auto scratch = NewScratch(pixels, NeutralVirtualBright());
        if (!scratch)
            return E_FAIL;
        plan.build = [this, scratch](const SRcvCoefItem& item, SCoefBufPair& images) {
            return BuildVirtualBrightPixels(images, scratch.get(), item.source, false);
        };
    } else {
        const auto scratch = NewScratch(pixels, NeutralBright());
        if (!scratch)
            return E_FAIL;
        plan.build = [this, scratch](const SRcvCoefItem& item, SCoefBufPair& images) {
            return BuildBrightWordPixels(images, scratch.get(), item.source, false, false);
        };
    }
    return SendBytePacks(plan);
}

int32_t CaliDataIO::SendChromaWordPacks()
{
    SByteImages plan;
    plan.chroma = true;
    plan.firstSize = std::min<int64_t>(m_ccpData.GetMaxItemLength(nullptr), kWordFormLimit);
    plan.secondSize = std::min<int64_t>(m_chcpData.GetMaxItemLength(nullptr), kByteFormLimit);
    // Both images of a card come from its item of the first list; the
    // second list only sizes the second image.
    plan.firstItems = &m_ccpData;
    plan.secondItems = &m_ccpData;
    plan.firstRegion = [](int64_t u) { return kWordFirstRegion + u; };
    plan.secondRegion = [](int64_t u) { return kWordSecondRegion + u; };
    plan.empty = E_FAIL;
    if (CeilDiv(plan.firstSize, kChunkBytes) <= 0)
        return plan.empty;
    const int64_t pixels = MaxAreaPixels(m_ccpData);
    const int64_t sent = std::max(CeilDiv(plan.firstSize, kChunkBytes), CeilDiv(plan.secondSize, kChunkBytes));
    plan.bufferBytes = size_t(std::max(sent * kChunkBytes, pixels * kWordPixel));
    plan.pixelBytes = kWordPixel;
    if (m_pCoef && m_pCoef->IsVirtualCoef()) {
        const auto scratch = NewScratch(pixels, NeutralVirtualChroma());
        if (!scratch)
            return E_FAIL;
        plan.build = [this, scratch](const SRcvCoefItem& item, SCoefBufPair& images) {
            return BuildVirtualChromaPixels(images, scratch.get(), item.source, false);
        };
    } else {
        const auto scratch = NewScratch(pixels, NeutralChroma());
        if (!scratch)
            return E_FAIL;
        plan.build = [this, scratch](const SRcvCoefItem& item, SCoefBufPair& images) {
            return BuildChromaWordPixels(images, scratch.get(), item.source, false);
        };
    }
    return SendBytePacks(plan);
}

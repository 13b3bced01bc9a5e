// A card's coefficient image written straight into its card memory, block
// by block, through the card operations' 256-byte block write.
#include "calibration/transfer/CaliDataIO.h"

#include "TQHVNDevice/ColorCorrectCoef.h"
#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr int64_t kBlockBytes = 256;
// Card memory blocks 16, 17 and 18 take the image: at most 768 writes.
constexpr uint8_t kFirstMemoryBlock = 16;
constexpr int64_t kBlocksPerMemoryBlock = 256;
constexpr int64_t kMaxBlocks = 768;
constexpr int32_t kBandRows = 16;
constexpr int32_t kBlockDelayMs = 20;

} // namespace

int32_t CaliDataIO::WriteCardCoefBlocks(int32_t n, bool chroma, bool shifted)
{
    if (n < 0 || size_t(n) >= m_rcvInfos.size() || !m_rcvInfos[size_t(n)])
        return hvn::E_BAD_ARG;
    if (!m_pCoef)
        return hvn::E_NULL_ARG;
    if (!m_pReceiverOP)
        return hvn::E_NULL_ARG;
    const SRcvCardRecord& r = *m_rcvInfos[size_t(n)];
    const int32_t port = rcvcard::PortIndex(r);
    int64_t x = 0;
    int64_t y = 0;
    const int32_t placed = CardReadPlace(r, x, y);
    if (placed != 0)
        return placed;
    const int64_t width = rcvcard::GetI32(r, rcvcard::kWidth);
    const int64_t height = rcvcard::GetI32(r, rcvcard::kHeight);

    // The card image's own bytes a pixel (8 on word-format cards, else 3);
    // the memory keeps 3 a pixel for brightness and 6 for chroma, so the
    // image takes the larger of the two.
    const int64_t formBytes = IsWordCoefFormat() ? 8 : 3;
    const int64_t size = width * height * std::max<int64_t>(formBytes, chroma ? 6 : 3);
    const int64_t blocks = (size + kBlockBytes - 1) / kBlockBytes;
    if (blocks > kMaxBlocks)
        return hvn::E_BAD_ARG;
    std::vector<uint8_t> image(size_t(blocks * kBlockBytes), 0);

    // Band by band, 16 rows a band, each band read for its own rows.
    const int64_t bandRecords = width * kBandRows;
    std::unique_ptr<S9WordCoef[]> chromaScratch;
    std::unique_ptr<S3WordCoef[]> brightScratch;
    if (chroma)
        chromaScratch.reset(new (std::nothrow) S9WordCoef[size_t(bandRecords)]);
    else
        brightScratch.reset(new (std::nothrow) S3WordCoef[size_t(bandRecords)]);
    if (!chromaScratch && !brightScratch)
        return E_FAIL;
    for (int64_t row = 0; row < height; row += kBandRows) {
        const int32_t rows = int32_t(std::min<int64_t>(kBandRows, height - row));
        uint8_t* out = image.data() + row * width * formBytes;
        const int32_t built =
            chroma ? BuildChromaCardImage(out, chromaScratch.get(), int32_t(x), int32_t(y + row), int32_t(width), rows,
                                          shifted)
                   : BuildBrightCardImage(out, brightScratch.get(), int32_t(x), int32_t(y + row), int32_t(width), rows,
                                          false, shifted);
        if (built < 0)
            return built;
    }

    for (int64_t i = 0; i < blocks; ++i) {
        InsertDelay(kBlockDelayMs);
        const int32_t written = m_pReceiverOP->WriteRcvBlock(
            rcvcard::ScIndex(r), port, rcvcard::RcvIndex(r), uint8_t(kFirstMemoryBlock + i / kBlocksPerMemoryBlock),
            uint8_t(i % kBlocksPerMemoryBlock), image.data() + i * kBlockBytes);
        if (written != 0)
            return written;
        m_progressDone += float(16 * width);
        ReportProgress(false);
    }
    return 0;
}

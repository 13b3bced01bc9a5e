// The direct way: a card's image cut into raw frames of pixels, each naming
// its row and first column within the port, sent to the card's port 16 rows
// at a time, card after card. No card stores anything: each takes the pixels
// that fall into its own area.
#include "calibration/transfer/CaliDataIO.h"

#include "TQHVNDevice/ColorCorrectCoef.h"
#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "manager/DeviceSetIO.h"
#include "tqcommon/ByteReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr uint32_t kCmdSendPack = 0x8082;
constexpr int32_t kBandRows = 16;
constexpr int32_t kAllPorts = 255;

} // namespace

void CaliDataIO::BuildDirectFrames(std::vector<SDirectFrame>& frames, const uint8_t* pixels, int32_t processor,
                                   int32_t port, int32_t x, int32_t firstRow, int32_t width, int32_t rows,
                                   bool chroma)
{
    const uint8_t kind = chroma ? kDirectChromaKind : kDirectBrightKind;
    const int32_t pixelBytes = chroma ? 8 : 3;
    const int32_t limit = chroma ? kDirectChromaPixels : kDirectBrightPixels;
    const size_t frameBytes = size_t(kDirectHeadBytes + limit * pixelBytes);
    const auto add = [&](int32_t row, int32_t column, int32_t count, const uint8_t* from) {
        SDirectFrame f;
        f.processor = processor;
        f.port = port;
        f.payload.assign(frameBytes, 0);
        uint8_t* p = f.payload.data();
        p[0] = kind;
        tq::StoreU16BE(p + 1, uint16_t(row));
        tq::StoreU16BE(p + 3, uint16_t(column));
        tq::StoreU16BE(p + 5, uint16_t(count));
        if (count > 0)
            std::memcpy(p + kDirectHeadBytes, from, size_t(count) * size_t(pixelBytes));
        frames.push_back(std::move(f));
    };
    for (int32_t r = 0; r < rows; ++r) {
        const uint8_t* row = pixels + size_t(r) * size_t(width) * size_t(pixelBytes);
        int32_t done = 0;
        while (width - done >= limit) {
            add(firstRow + r, x + done, limit, row + size_t(done) * size_t(pixelBytes));
            done += limit;
        }
        add(firstRow + r, x + done, width - done, row + size_t(done) * size_t(pixelBytes));
    }
}

int32_t CaliDataIO::SendCardDirect(int32_t n, bool chroma, bool scaled)
{
    if (n < 0 || size_t(n) >= m_rcvInfos.size() || !m_rcvInfos[size_t(n)])
        return hvn::E_BAD_ARG;
    if (!m_pCoef)
        return hvn::E_NULL_ARG;
    if (!m_pDeviceSetIO)
        return hvn::E_NULL_ARG;
    const SRcvCardRecord& r = *m_rcvInfos[size_t(n)];
    const int32_t processor = rcvcard::ScIndex(r);
    const int32_t port = rcvcard::PortIndex(r);
    const int32_t cardX = rcvcard::GetI32(r, rcvcard::kX);
    const int32_t cardY = rcvcard::GetI32(r, rcvcard::kY);
    int64_t sx = 0;
    int64_t sy = 0;
    const int32_t placed = CardReadPlace(r, sx, sy);
    if (placed != 0)
        return placed;
    const int64_t w = rcvcard::GetI32(r, rcvcard::kWidth);
    const int64_t h = rcvcard::GetI32(r, rcvcard::kHeight);
    if (w * kBandRows > ONE_RCV_COEF_PIXEL_MAX_COUNT)
        return hvn::E_BAD_ARG;

    // The frame carries 3 bytes a brightness pixel and 8 a chroma pixel; the
    // cards' image form must be that size (word-format cards write 8 bytes,
    // the others 3).
    const int32_t formBytes = IsWordCoefFormat() ? 8 : 3;
    const int32_t pixelBytes = chroma ? 8 : 3;
    if (formBytes != pixelBytes)
        return hvn::E_CHIP_UNSUPPORTED;

    const size_t bandRecords = size_t(w) * kBandRows;
    std::unique_ptr<S9WordCoef[]> chromaScratch;
    std::unique_ptr<S3WordCoef[]> brightScratch;
    if (chroma)
        chromaScratch.reset(new (std::nothrow) S9WordCoef[bandRecords]);
    else
        brightScratch.reset(new (std::nothrow) S3WordCoef[bandRecords]);
    std::unique_ptr<uint8_t[]> band(new (std::nothrow) uint8_t[bandRecords * size_t(pixelBytes)]);
    if ((!chromaScratch && !brightScratch) || !band)
        return E_FAIL;

    int32_t result = 0;
    for (int64_t k = 0; k * kBandRows < h && result >= 0; ++k) {
        const int32_t rows = int32_t(std::min<int64_t>(kBandRows, h - k * kBandRows));
        const int32_t bandY = int32_t(sy + k * kBandRows);
        const int32_t built = chroma ? BuildChromaCardImage(band.get(), chromaScratch.get(), int32_t(sx), bandY,
                                                            int32_t(w), rows, scaled)
                                     : BuildBrightCardImage(band.get(), brightScratch.get(), int32_t(sx), bandY,
                                                            int32_t(w), rows, false, scaled);
        if (built < 0)
            return built;
        // The band's frames are made whole before the first goes out.
        std::vector<SDirectFrame> frames;
        BuildDirectFrames(frames, band.get(), processor, port, cardX, int32_t(cardY + k * kBandRows), int32_t(w),
                          rows, chroma);
        for (const SDirectFrame& f : frames) {
            result = m_pDeviceSetIO->SendCmd(f.processor, kCmdSendPack, 0, uint16_t(f.port), 0, f.payload.data(),
                                             int32_t(f.payload.size()));
            if (result < 0)
                break;
            if (IsTransferCancelled())
                return hvn::E_CANCELLED;
        }
    }
    return result;
}

int32_t CaliDataIO::SendOrSaveCaliCoefDirect(int32_t port, int32_t card, bool chroma, bool scaled)
{
    m_curPort = port;
    m_curCard = card;
    if (port != kAllPorts && (port < 0 || port >= m_portCount))
        return hvn::E_BAD_ARG;
    SelectCards(port, card);
    if (m_rcvInfos.empty())
        return hvn::E_CHECK_FAILED;

    const auto pixels = [](const SRcvCardRecord* r) {
        return r ? float(int64_t(rcvcard::GetI32(*r, rcvcard::kWidth)) * rcvcard::GetI32(*r, rcvcard::kHeight))
                 : 0.0f;
    };
    for (const SRcvCardRecord* r : m_rcvInfos)
        m_progressTotal += pixels(r);

    // A card the coefficient object does not hold refuses the send before
    // the first frame.
    for (const SRcvCardRecord* r : m_rcvInfos) {
        int64_t x = 0;
        int64_t y = 0;
        const int32_t placed = r ? CardReadPlace(*r, x, y) : hvn::E_NO_RECEIVER;
        if (placed != 0)
            return placed;
    }
    size_t good = 0;
    for (size_t i = 0; i < m_rcvInfos.size(); ++i) {
        const int32_t sent = SendCardDirect(int32_t(i), chroma, scaled);
        m_progressDone = std::floor(m_progressDone) + pixels(m_rcvInfos[i]);
        ReportProgress(false);
        if (sent == hvn::E_CANCELLED || IsTransferCancelled())
            return hvn::E_CANCELLED;
        if (sent >= 0)
            ++good;
        else if (m_rcvInfos[i])
            SetFailingCard(rcvcard::PortIndex(*m_rcvInfos[i]), rcvcard::RcvIndex(*m_rcvInfos[i]));
    }
    ReportProgress(true);
    if (good == m_rcvInfos.size())
        return 0;
    return good > 0 ? hvn::E_SOME_CARDS_FAILED : E_FAIL;
}

// Card images cut from the screen grid of 18-byte cells (nine 16-bit matrix
// words, m00 .. m22 row by row): a card's 3-byte image, and the 3- and
// 8-byte images of any rectangle.
#include "calibration/transfer/CaliDataIO.h"

#include "calibration/transfer/CoefPixelForms.h"

#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/Assert.h"
#include "tqcommon/ByteReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int64_t kGridCellBytes = 18;
constexpr int32_t kM00 = 0, kM01 = 1, kM02 = 2, kM10 = 3, kM11 = 4, kM12 = 5, kM20 = 6, kM21 = 7, kM22 = 8;

// Row j of the rectangle (x, y, w) of the grid: cells outside it invalid.
void ReadGridRow(const CMassiveBuf& grid, int64_t x, int64_t y, int32_t w, std::vector<S9WordCoef>& row)
{
    S9WordCoef invalid;
    std::fill(std::begin(invalid.w), std::end(invalid.w), uint16_t(0xFFFF));
    row.assign(size_t(w), invalid);
    const int64_t gw = grid.GridWidth();
    const int64_t gh = grid.GridHeight();
    if (y < 0 || y >= gh)
        return;
    const int64_t from = std::max<int64_t>(x, 0);
    const int64_t to = std::min<int64_t>(x + w, gw);
    if (from >= to)
        return;
    std::vector<uint8_t> bytes(size_t((to - from) * kGridCellBytes));
    if (!grid.Read((y * gw + from) * kGridCellBytes, bytes.data(), int64_t(bytes.size())))
        return;
    for (int64_t i = from; i < to; ++i) {
        const uint8_t* cell = bytes.data() + (i - from) * kGridCellBytes;
        S9WordCoef& c = row[size_t(i - x)];
        for (int k = 0; k < 9; ++k)
            c.w[k] = tq::LoadU16LE(cell + 2 * k);
    }
}

// A word as 6 bits: its low byte held to 63 (grids of byte values), or
// rounded by the step given.
uint8_t SixBits(uint16_t v, bool raw, float step)
{
    if (raw)
        return uint8_t(std::min<int32_t>(v & 0xFF, 63));
    return uint8_t(coefimage::RoundAway(float(v) / step));
}

bool AreaTooLarge(int32_t w, int32_t h)
{
    return w <= 0 || h <= 0 || int64_t(w) * h > CaliDataIO::ONE_RCV_COEF_PIXEL_MAX_COUNT;
}

// The 3-byte image of the grid's rectangle: m22, m11, m00 a pixel.
void WriteImage3(const CMassiveBuf& grid, uint8_t* out, int64_t x, int64_t y, int32_t w, int32_t h, bool raw,
                 float step)
{
    std::vector<S9WordCoef> row;
    for (int32_t j = 0; j < h; ++j) {
        ReadGridRow(grid, x, y + j, w, row);
        for (const S9WordCoef& c : row) {
            *out++ = SixBits(c.w[kM22], raw, step);
            *out++ = SixBits(c.w[kM11], raw, step);
            *out++ = SixBits(c.w[kM00], raw, step);
        }
    }
}

} // namespace

int32_t CaliDataIO::GetCardCoefImage(int32_t n, uint8_t* destination, int32_t offset, int32_t length)
{
    if (!destination || length <= 0 || offset < 0)
        return hvn::E_BAD_ARG;
    TQ_ASSERT_MSG(!m_rcvInfos.empty(), "m_rcvInfos.size() > 0");
    if (n < 0 || size_t(n) >= m_rcvInfos.size())
        return hvn::E_BAD_ARG;
    const SRcvCardRecord* r = m_rcvInfos[size_t(n)];
    TQ_ASSERT_MSG(r, "pHwInfoRcv");
    if (!r)
        return hvn::E_NO_RECEIVER;
    const int32_t cx = rcvcard::GetI32(*r, rcvcard::kX);
    const int32_t cy = rcvcard::GetI32(*r, rcvcard::kY);
    const int32_t w = rcvcard::GetI32(*r, rcvcard::kWidth);
    const int32_t h = rcvcard::GetI32(*r, rcvcard::kHeight);
    TQ_ASSERT_MSG(cx >= 0 && cy >= 0, "pHwInfoRcv->GetX() >= 0 && pHwInfoRcv->GetY() >= 0");
    TQ_ASSERT_MSG(w > 0 && h > 0, "pHwInfoRcv->GetWidth() > 0 && pHwInfoRcv->GetHeight() > 0");
    TQ_ASSERT_MSG(!AreaTooLarge(w, h), "ONE_RCV_COEF_PIXEL_MAX_COUNT>=width*height");
    if (cx < 0 || cy < 0 || AreaTooLarge(w, h))
        return hvn::E_BAD_ARG;
    const int64_t imageSize = int64_t(w) * h * 3;
    // An offset at or past the image's end has nothing to copy.
    if (offset >= imageSize)
        return hvn::E_BAD_ARG;

    int64_t x = 0;
    int64_t y = 0;
    if (m_gridOption)
        CardCoefPlace(*r, rcvcard::ScIndex(*r), x, y);
    std::vector<uint8_t> image{};
    image.resize(size_t(imageSize));
    WriteImage3(m_gridBuf, image.data(), x, y, w, h, m_useGridBuf, 1040.0f);
    const int64_t copied = std::min<int64_t>(imageSize - offset, length);
    TQ_ASSERT_MSG(imageSize - offset >= length, "dataLen - offset >= bufLen");
    std::memcpy(destination, image.data() + offset, size_t(copied));
    return 0;
}

int32_t CaliDataIO::GetCoefImage3(uint8_t* destination, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (!destination || AreaTooLarge(w, h))
        return hvn::E_BAD_ARG;
    WriteImage3(m_gridBuf, destination, x, y, w, h, m_useGridBuf, coefimage::kSixBitStep);
    return 0;
}

int32_t CaliDataIO::GetCoefImage8(uint8_t* destination, int32_t x, int32_t y, int32_t w, int32_t h, bool chroma)
{
    if (!destination || AreaTooLarge(w, h))
        return hvn::E_BAD_ARG;
    if (!chroma) {
        WriteImage3(m_gridBuf, destination, x, y, w, h, false, 1040.0f);
        return 0;
    }
    std::vector<S9WordCoef> row;
    uint8_t* out = destination;
    for (int32_t j = 0; j < h; ++j) {
        ReadGridRow(m_gridBuf, x, int64_t(y) + j, w, row);
        for (const S9WordCoef& c : row) {
            out[0] = uint8_t(coefimage::ByteValue(c.w[kM22]));
            out[1] = uint8_t(coefimage::ByteValue(c.w[kM11]));
            out[2] = uint8_t(coefimage::ByteValue(c.w[kM00]));
            const int32_t m01 = coefimage::ByteValue(c.w[kM01]);
            out[3] = uint8_t(m01 < 64 ? m01 : (m01 & 0x3F));
            const uint32_t word = uint32_t(coefimage::CrossTerm(c.w[kM21]))
                                | uint32_t(coefimage::CrossTerm(c.w[kM20])) << 6
                                | uint32_t(coefimage::CrossTerm(c.w[kM12])) << 12
                                | uint32_t(coefimage::CrossTerm(c.w[kM10])) << 18
                                | uint32_t(coefimage::CrossTerm(c.w[kM02])) << 24;
            tq::StoreU32LE(out + 4, word);
            out += 8;
        }
    }
    return 0;
}

// The data-swap pack: the swap of outputs 64-127, the decoding chip's
// parameter block and the data-swap curve.
#include "rcvparam/packs/SendAndSaveRcvParam.h"

#include "rcvparam/packs/DataSwapCurve.h"
#include "tqcommon/Assert.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"

#include <cstring>

namespace {

constexpr size_t kSwapTable = 4;       // entries 64-127
constexpr size_t kDecodingBlock = 68;  // 64 bytes
constexpr size_t kSegmentCount = 228;
constexpr size_t kGrayValues = 230;    // three 16-bit values, 3 bytes apart
constexpr size_t kSegments = 238;      // three {intercept, slope}, 6 bytes apart
constexpr int kGammaValues = 768;

struct SPoint {
    double x;
    double y;
};

// Slope and intercept of the segment from a to b.
void PutSegment(uint8_t* at, SPoint a, SPoint b)
{
    const double f = a.x == b.x ? 0.0 : (a.y - b.y) / (a.x - b.x);
    const double y = a.y - a.x * f;
    tq::StoreU16BE(at, rcvpacket::DataSwapInterceptCode(y));
    tq::StoreU32BE(at + 2, rcvpacket::DataSwapSlopeCode(f));
}

} // namespace

void CSendAndSaveRcvParam::GetGammaValues(uint32_t* values)
{
    if (values && m_pParam)
        m_pParam->GetGammaTable(values);
}

int CSendAndSaveRcvParam::GetDataSwapEx2ParamPack(unsigned char* pack)
{
    TQ_ASSERT_MSG(pack, "pDataSwapEx2ParamPack");
    if (!pack || !m_pParam)
        return hvn::E_NULL_ARG;
    CHWParamRcvGeneral& p = *m_pParam;
    std::memcpy(pack + kSwapTable, p.dataSwap + 64, 64);
    std::memcpy(pack + kDecodingBlock, p.decodingChipParam, sizeof p.decodingChipParam);

    const SDataSwapSegments& s = p.imageOptions.dataSwapSegments;
    uint32_t gamma[kGammaValues] = {};
    GetGammaValues(gamma);
    double x[3];
    for (int i = 0; i < 3; ++i) {
        const uint32_t g = gamma[s.grayIndex[i]];
        x[i] = double(g);
        tq::StoreU16BE(pack + kGrayValues + 3 * size_t(i), uint16_t(g));
    }
    const double y1 = s.level[0];
    const double y2 = s.level[1];
    const double y3 = s.level[2];
    pack[kSegmentCount] = s.count;
    PutSegment(pack + kSegments, {0.0, y1}, {x[0], s.count >= 2 ? y2 : 1.0});
    PutSegment(pack + kSegments + 6, {x[0], y2}, {x[1], s.count >= 3 ? y3 : 1.0});
    PutSegment(pack + kSegments + 12, {x[1], y3}, {x[2], 1.0});
    return 0;
}

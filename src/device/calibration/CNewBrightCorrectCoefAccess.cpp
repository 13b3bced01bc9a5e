// Brightness coefficients: pixel and rectangle access in raw records, single
// words, float gains, matrices (the diagonal) and 6-bit bytes.
#include "TQHVNDevice/CNewBrightCorrectCoef.h"

#include "calibration/CaliOperation.h"
#include "calibration/CoefTileOps.h"

using namespace tqcoef;
using Tiles = CCoefTiles<SBrightKind>;

using Coef = CCNewBrightCorrectCoef;
// Whether a rectangle read reports the tiles it finds missing.
constexpr bool kReportMissingTiles = false;
#include "calibration/TiledCoefAccess.inc"

int32_t CCNewBrightCorrectCoef::FillBrightCoef(int32_t x, int32_t y, int32_t width, int32_t height,
                                               const S3WordCoef* record)
{
    if (!m_pCaliOperation || !record)
        return E_FAIL;
    return Tiles::Fill(*this, GetCaliBuf(), x, y, width, height, *record, nullptr);
}

int32_t CCNewBrightCorrectCoef::SetBrightCoefData(int32_t x, int32_t y, int32_t width, int32_t height,
                                                  const S3WordCoef* records)
{
    if (!m_pCaliOperation)
        return E_FAIL;
    return Tiles::SetData(GetCaliBuf(), x, y, width, height, records);
}

int32_t CCNewBrightCorrectCoef::SetBrightCoef(int32_t x, int32_t y, int32_t width, int32_t height,
                                              const float* gains)
{
    if (!m_pCaliOperation || !gains)
        return E_FAIL;
    return Tiles::Write(GetCaliBuf(), x, y, width, height, false, [gains](uint8_t* rec, int64_t index) {
        const float* g = gains + size_t(index) * 3;
        for (int32_t k = 0; k < 3; ++k)
            SetWord(rec, k, SaturateWord(TruncScaled(g[k])));
    });
}

int32_t CCNewBrightCorrectCoef::SetPixelBrightCoefData(int32_t x, int32_t y, const S3WordCoef* record)
{
    if (!m_pCaliOperation || !record)
        return E_FAIL;
    return Tiles::SetPixel(GetCaliBuf(), x, y, *record);
}

int32_t CCNewBrightCorrectCoef::SetCoef(int32_t x, int32_t y, int32_t width, int32_t height, const float* matrices)
{
    if (!m_pCaliOperation || !matrices)
        return E_FAIL;
    // Only the diagonal of each matrix is a brightness gain.
    return Tiles::Write(GetCaliBuf(), x, y, width, height, true, [matrices](uint8_t* rec, int64_t index) {
        const float* m = matrices + size_t(index) * 9;
        SetWord(rec, 0, SaturateWord(TruncScaled(m[0])));
        SetWord(rec, 1, SaturateWord(TruncScaled(m[4])));
        SetWord(rec, 2, SaturateWord(TruncScaled(m[8])));
    });
}

int32_t CCNewBrightCorrectCoef::SetCoefFromBytes(int32_t x, int32_t y, int32_t width, int32_t height,
                                                 const uint8_t* bytes)
{
    if (!m_pCaliOperation || !bytes)
        return E_FAIL;
    return Tiles::Write(GetCaliBuf(), x, y, width, height, true, [bytes](uint8_t* rec, int64_t index) {
        const uint8_t* b = bytes + size_t(index) * 3;
        for (int32_t k = 0; k < 3; ++k)
            SetWord(rec, k, ByteToWord(b[k]));
    });
}

S3WordCoef CCNewBrightCorrectCoef::GetPixelBrightCoefData(int32_t x, int32_t y)
{
    if (!m_pCaliOperation)
        return kNeutral3WordCoef;
    return Tiles::GetPixel(GetCaliBuf(), x, y);
}

int32_t CCNewBrightCorrectCoef::GetBrightCoefData(int32_t x, int32_t y, int32_t width, int32_t height,
                                                  S3WordCoef* out)
{
    if (!m_pCaliOperation)
        return hvn::E_NULL_ARG;
    return Tiles::Read(GetCaliBuf(), x, y, width, height, out);
}

float CCNewBrightCorrectCoef::GetCoefValue(int32_t element, int32_t x, int32_t y)
{
    int32_t word = 0;
    if (!Tiles::Element(element, word))
        return 0.0f;
    return float(GetPixelBrightCoefData(x, y).w[word]) / 65535.0f;
}


// Chroma coefficients: pixel and rectangle access in raw records, single
// words under the column rule, matrices and 6-bit bytes (the diagonal).
#include "TQHVNDevice/CNewChromaCorrectCoef.h"

#include "calibration/CaliOperation.h"
#include "calibration/CoefTileOps.h"

using namespace tqcoef;
using Tiles = CCoefTiles<SChromaKind>;

using Coef = CCNewChromaCorrectCoef;
// Whether a rectangle read reports the tiles it finds missing.
constexpr bool kReportMissingTiles = false;
#include "calibration/TiledCoefAccess.inc"

int32_t CCNewChromaCorrectCoef::FillChromaCoef(int32_t x, int32_t y, int32_t width, int32_t height,
                                               const S9WordCoef* record, SProgressRange* progress)
{
    if (!m_pCaliOperation || !record)
        return E_FAIL;
    return Tiles::Fill(*this, GetCaliBuf(), x, y, width, height, *record, progress);
}

int32_t CCNewChromaCorrectCoef::SetChromaCoefData(int32_t x, int32_t y, int32_t width, int32_t height,
                                                  const S9WordCoef* records)
{
    if (!m_pCaliOperation)
        return E_FAIL;
    return Tiles::SetData(GetCaliBuf(), x, y, width, height, records);
}

int32_t CCNewChromaCorrectCoef::SetCoef(int32_t x, int32_t y, int32_t width, int32_t height, const float* matrices)
{
    if (!m_pCaliOperation || !matrices)
        return E_FAIL;
    return Tiles::Write(GetCaliBuf(), x, y, width, height, true, [matrices](uint8_t* rec, int64_t index) {
        const float* m = matrices + size_t(index) * 9;
        for (int32_t k = 0; k < 9; ++k)
            SetWord(rec, k, SaturateWord(TruncScaled(m[k])));
    });
}

int32_t CCNewChromaCorrectCoef::SetPixelCoefData(int32_t x, int32_t y, const S9WordCoef* record)
{
    if (!m_pCaliOperation || !record)
        return E_FAIL;
    return Tiles::SetPixel(GetCaliBuf(), x, y, *record);
}

int32_t CCNewChromaCorrectCoef::SetCoefFromBytes(int32_t x, int32_t y, int32_t width, int32_t height,
                                                 const uint8_t* bytes)
{
    if (!m_pCaliOperation || !bytes)
        return E_FAIL;
    // The three bytes are the diagonal; the other six words stay.
    return Tiles::Write(GetCaliBuf(), x, y, width, height, true, [bytes](uint8_t* rec, int64_t index) {
        const uint8_t* b = bytes + size_t(index) * 3;
        SetWord(rec, 0, ByteToWord(b[0]));
        SetWord(rec, 4, ByteToWord(b[1]));
        SetWord(rec, 8, ByteToWord(b[2]));
    });
}

S9WordCoef CCNewChromaCorrectCoef::GetPixelChromaCoefData(int32_t x, int32_t y)
{
    if (!m_pCaliOperation)
        return kNeutral9WordCoef;
    return Tiles::GetPixel(GetCaliBuf(), x, y);
}

int32_t CCNewChromaCorrectCoef::GetChromaCoefData(int32_t x, int32_t y, int32_t width, int32_t height,
                                                  S9WordCoef* out)
{
    if (!m_pCaliOperation)
        return hvn::E_NULL_ARG;
    return Tiles::Read(GetCaliBuf(), x, y, width, height, out);
}

float CCNewChromaCorrectCoef::GetCoefValue(int32_t element, int32_t x, int32_t y)
{
    int32_t word = 0;
    if (!Tiles::Element(element, word))
        return 0.0f;
    return float(GetPixelChromaCoefData(x, y).w[word]) / 65535.0f;
}


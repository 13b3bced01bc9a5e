// Brightness coefficients: pixel and rectangle access in raw records, single
// words, float gains, matrices (the diagonal) and 6-bit bytes.
#include "TQHVNDevice/CNewBrightCorrectCoef.h"

#include "calibration/CaliOperation.h"
#include "calibration/CoefTileOps.h"

using namespace tqcoef;
using Tiles = CCoefTiles<SBrightKind>;

bool CCNewBrightCorrectCoef::SetCoefValue(int32_t element, int32_t x, int32_t y, float value, int32_t operation)
{
    if (!m_pCaliOperation)
        return false;
    return Tiles::SetValue(GetCaliBuf(), m_pCaliOperationData, element, x, y, value, operation);
}

bool CCNewBrightCorrectCoef::SetRectCoefValue(int32_t element, int32_t x, int32_t y, int32_t width, int32_t height,
                                              float value, int32_t operation, SProgressRange* progress)
{
    if (!m_pCaliOperation)
        return false;
    return Tiles::SetRectValue(*this, GetCaliBuf(), m_pCaliOperationData, element, x, y, width, height, value,
                               operation, progress);
}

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

int32_t CCNewBrightCorrectCoef::ScaleCoef(int32_t x, int32_t y, int32_t, int32_t, int32_t width, int32_t height,
                                          int32_t factorWidth, int32_t factorHeight, const float* factors)
{
    if (!m_pCaliOperation)
        return E_FAIL;
    return Tiles::Scale(GetCaliBuf(), x, y, width, height, factorWidth, factorHeight, factors);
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

int32_t CCNewBrightCorrectCoef::GetRectCoefValue(int32_t element, int32_t x, int32_t y, int32_t width,
                                                 int32_t height, float* out)
{
    if (!m_pCaliOperation)
        return E_FAIL;
    return Tiles::ReadValues(GetCaliBuf(), element, x, y, width, height, out, false);
}

int32_t CCNewBrightCorrectCoef::CopyRect(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t width,
                                         int32_t height)
{
    if (!m_pCaliOperation)
        return E_FAIL;
    return Tiles::CopyRect(GetCaliBuf(), dstX, dstY, srcX, srcY, width, height, Tiles::ECopyOrder::Forward);
}

int32_t CCNewBrightCorrectCoef::CopyRectRightToLeft(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY,
                                                    int32_t width, int32_t height)
{
    if (!m_pCaliOperation)
        return E_FAIL;
    return Tiles::CopyRect(GetCaliBuf(), dstX, dstY, srcX, srcY, width, height, Tiles::ECopyOrder::RightToLeft);
}

int32_t CCNewBrightCorrectCoef::CopyRectBottomUp(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY,
                                                 int32_t width, int32_t height)
{
    if (!m_pCaliOperation)
        return E_FAIL;
    return Tiles::CopyRect(GetCaliBuf(), dstX, dstY, srcX, srcY, width, height, Tiles::ECopyOrder::BottomUp);
}

int32_t CCNewBrightCorrectCoef::CopyCoefTo(CCaliBuf* other)
{
    if (!m_pCaliOperation)
        return E_POINTER;
    return Tiles::CopyCoef(GetCaliBuf(), other, true);
}

int32_t CCNewBrightCorrectCoef::CopyCoefFrom(CCaliBuf* other)
{
    if (!m_pCaliOperation)
        return E_POINTER;
    return Tiles::CopyCoef(GetCaliBuf(), other, false);
}

// Virtual-pixel brightness coefficients: pixel and rectangle access to the
// four gains, and the virtual-pixel record operations.
#include "TQHVNDevice/VirtualGreenBrightCorrectCoef.h"

#include "calibration/CaliOperation.h"
#include "calibration/CoefTileOps.h"

using namespace tqcoef;
using Tiles = CCoefTiles<SVirtualBrightKind>;

using Coef = CVirtualGreenBrightCorrectCoef;
// Whether a rectangle read reports the tiles it finds missing.
constexpr bool kReportMissingTiles = true;
#include "calibration/TiledCoefAccess.inc"

// ---- virtual-pixel records ----

S4WordCoef* CVirtualGreenBrightCorrectCoef::GetPixelRecord(int32_t x, int32_t y)
{
    // Both failures, no operation and no tile, are reported and end in null, so callers have to
    // test the pointer before they read through it.
    if (!m_pCaliOperation) {
        ReportMissingTile();
        return nullptr;
    }
    uint8_t* rec = Tiles::Pixel(GetCaliBuf(), x, y);
    if (!rec)
        ReportMissingTile();
    // The pointer leads into the tile's own bytes, not to a copy: a write through it changes the
    // object at once. LoadFromBareTextCoefFile relies on this to store its merged record.
    return reinterpret_cast<S4WordCoef*>(rec);
}

uint16_t CVirtualGreenBrightCorrectCoef::GetPixelWord(int32_t element, int32_t x, int32_t y)
{
    // A bad element gives the same 0xFFFF as a missing pixel. That is also the stored form of gain
    // 1.0, so the result alone can't tell the three cases apart.
    if (element < 0 || element >= 4)
        return 0xFFFF;
    const S4WordCoef* rec = GetPixelRecord(x, y);
    return rec ? GetWord(reinterpret_cast<const uint8_t*>(rec), element) : uint16_t(0xFFFF);
}

float CVirtualGreenBrightCorrectCoef::GetCoefValue(int32_t element, int32_t x, int32_t y)
{
    int32_t word = 0;
    // An element that Tiles::Element refuses reads as 0, while a missing pixel reads as 1.0,
    // because its all-ones record gives 65535 / 65535.
    if (!Tiles::Element(element, word))
        return 0.0f;
    const uint64_t record = GetPixelVirtualBrightCoefData(x, y);
    // Word k sits in bits 16k to 16k + 15 of the packed record, and the cast drops the words above
    // it. For word 1 holding 0x8000 the shift is 16 and the result is 32768 / 65535, just over
    // 0.5.
    return float(uint16_t(record >> (16 * word))) / 65535.0f;
}

int32_t CVirtualGreenBrightCorrectCoef::FillVirtualBrightCoef(int32_t x, int32_t y, int32_t width, int32_t height,
                                                              S4WordCoef record)
{
    if (!m_pCaliOperation)
        return E_FAIL;
    return Tiles::Fill(*this, GetCaliBuf(), x, y, width, height, record, nullptr);
}

int32_t CVirtualGreenBrightCorrectCoef::SetVirtualBrightCoefData(int32_t x, int32_t y, int32_t width, int32_t height,
                                                                 const S4WordCoef* records)
{
    if (!m_pCaliOperation)
        return E_FAIL;
    return Tiles::SetData(GetCaliBuf(), x, y, width, height, records);
}

int32_t CVirtualGreenBrightCorrectCoef::SetPixelVirtualBrightCoefData(int32_t x, int32_t y, S4WordCoef record)
{
    if (!m_pCaliOperation)
        return E_FAIL;
    return Tiles::SetPixel(GetCaliBuf(), x, y, record);
}

int32_t CVirtualGreenBrightCorrectCoef::SetVirtualChromaCoefData(int32_t x, int32_t y, int32_t width, int32_t height,
                                                                 const S12WordCoef* records)
{
    // The null test on the records belongs here because the lambda below indexes them directly.
    if (!m_pCaliOperation || !records)
        return E_FAIL;
    // The cells where channel and emitter agree are the four gains.
    return Tiles::Write(GetCaliBuf(), x, y, width, height, true, [records](uint8_t* rec, int64_t index) {
        const S12WordCoef& s = records[size_t(index)];
        SetWord(rec, 0, s.w[0]);
        // The source is three rows of four words, so row 1 begins at word 4: word 5 is its green
        // cell and word 6 its second-green cell. Word 11 is the last cell of row 2. The eight
        // other words are dropped.
        SetWord(rec, 1, s.w[5]);
        SetWord(rec, 2, s.w[6]);
        SetWord(rec, 3, s.w[11]);
    });
}

uint64_t CVirtualGreenBrightCorrectCoef::GetPixelVirtualBrightCoefData(int32_t x, int32_t y)
{
    // Without an operation the all-ones record comes back silently; a missing tile gives the same
    // value but is reported as well.
    if (!m_pCaliOperation)
        return ~uint64_t(0);
    const uint8_t* rec = Tiles::Pixel(GetCaliBuf(), x, y);
    if (!rec) {
        ReportMissingTile();
        return ~uint64_t(0);
    }
    uint64_t value = 0;
    // Packing runs from word 3 down so that word 0 ends in the low 16 bits: the words 1, 2, 3, 4
    // become 0x0004000300020001. Unpack and GetCoefValue depend on this order.
    for (int32_t k = 3; k >= 0; --k)
        value = (value << 16) | GetWord(rec, k);
    return value;
}

int32_t CVirtualGreenBrightCorrectCoef::GetVirtualBrightCoefData(int32_t x, int32_t y, int32_t width, int32_t height,
                                                                 S4WordCoef* out)
{
    // A read without an operation answers E_NULL_ARG, where the writers above answer E_FAIL.
    if (!m_pCaliOperation)
        return hvn::E_NULL_ARG;
    return Tiles::Read(GetCaliBuf(), x, y, width, height, out);
}

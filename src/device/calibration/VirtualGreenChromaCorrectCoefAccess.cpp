// Virtual-pixel chroma coefficients: pixel and rectangle access to the 3 x 4
// matrix under the column rule, and the virtual-pixel record operations.
#include "TQHVNDevice/VirtualGreenChromaCorrectCoef.h"

#include "calibration/CaliOperation.h"
#include "calibration/CoefTileOps.h"

using namespace tqcoef;
using Tiles = CCoefTiles<SVirtualChromaKind>;

using Coef = CVirtualGreenChromaCorrectCoef;
// Whether a rectangle read reports the tiles it finds missing.
constexpr bool kReportMissingTiles = true;
#include "calibration/TiledCoefAccess.inc"

// ---- virtual-pixel records ----

S12WordCoef* CVirtualGreenChromaCorrectCoef::GetPixelRecord(int32_t x, int32_t y)
{
    // No operation and no tile both report and return null. Otherwise the result points into the
    // tile itself, so writes through it take effect directly.
    if (!m_pCaliOperation) {
        ReportMissingTile();
        return nullptr;
    }
    uint8_t* rec = Tiles::Pixel(GetCaliBuf(), x, y);
    if (!rec)
        ReportMissingTile();
    return reinterpret_cast<S12WordCoef*>(rec);
}

uint16_t CVirtualGreenChromaCorrectCoef::GetPixelWord(int32_t element, int32_t x, int32_t y)
{
    // The range test must come first, since the element also indexes the neutral record below. A
    // bad element gives 0 here, unlike the 0xFFFF of the brightness class.
    if (element < 0 || element >= 12)
        return 0;
    const S12WordCoef* rec = GetPixelRecord(x, y);
    // A missing pixel reads as the neutral record's word for that element, so the fallback can
    // differ from one element to the next.
    return rec ? GetWord(reinterpret_cast<const uint8_t*>(rec), element) : kNeutral12WordCoef.w[element];
}

float CVirtualGreenChromaCorrectCoef::GetCoefValue(int32_t element, int32_t x, int32_t y)
{
    int32_t word = 0;
    // Element fills in the word index, and a refused element reads as 0 without looking at the
    // pixel.
    if (!Tiles::Element(element, word))
        return 0.0f;
    // Maps 0..65535 to 0..1, so 0xFFFF reads as exactly 1.0.
    return float(GetPixelVirtualChromaCoefData(x, y).w[word]) / 65535.0f;
}

int32_t CVirtualGreenChromaCorrectCoef::FillVirtualChromaCoef(int32_t x, int32_t y, int32_t width, int32_t height,
                                                              const S12WordCoef* record, SProgressRange* progress)
{
    // The record is dereferenced in the call below, so null has to be refused here.
    if (!m_pCaliOperation || !record)
        return E_FAIL;
    return Tiles::Fill(*this, GetCaliBuf(), x, y, width, height, *record, progress);
}

int32_t CVirtualGreenChromaCorrectCoef::SetVirtualChromaCoefData(int32_t x, int32_t y, int32_t width, int32_t height,
                                                                 const S12WordCoef* records)
{
    if (!m_pCaliOperation)
        return E_FAIL;
    return Tiles::SetData(GetCaliBuf(), x, y, width, height, records);
}

int32_t CVirtualGreenChromaCorrectCoef::SetPixelVirtualChromaCoefData(int32_t x, int32_t y, const S12WordCoef* record)
{
    // The null test protects the dereference below. The text import passes the address of a local
    // record, which is copied by value into this call.
    if (!m_pCaliOperation || !record)
        return E_FAIL;
    return Tiles::SetPixel(GetCaliBuf(), x, y, *record);
}

S12WordCoef CVirtualGreenChromaCorrectCoef::GetPixelVirtualChromaCoefData(int32_t x, int32_t y)
{
    // Without an operation the caller gets the neutral record and no report. The result is a copy:
    // changes to it reach the object only through SetPixelVirtualChromaCoefData.
    if (!m_pCaliOperation)
        return kNeutral12WordCoef;
    return Tiles::GetPixel(GetCaliBuf(), x, y);
}

int32_t CVirtualGreenChromaCorrectCoef::GetVirtualChromaCoefData(int32_t x, int32_t y, int32_t width, int32_t height,
                                                                 S12WordCoef* out)
{
    // The missing operation is E_NULL_ARG on this read but E_FAIL on the writes above.
    if (!m_pCaliOperation)
        return hvn::E_NULL_ARG;
    return Tiles::Read(GetCaliBuf(), x, y, width, height, out);
}

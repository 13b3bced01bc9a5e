// Pixel images of a whole card for the card-level sends: the module image
// layouts without row checks, the virtual-pixel forms and the signed
// fixed-point brightness form. Markers go on the first pixels of the area,
// or on the first pixels of every module when the sending path works by
// modules and the store knows their size.
#include "calibration/transfer/CaliDataIO.h"

#include "calibration/CoefBufPair.h"
#include "calibration/transfer/CoefImageWriter.h"
#include "calibration/transfer/CoefPixelForms.h"

#include "TQHVNDevice/ColorCorrectCoef.h"
#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/ResultCodes.h"

using namespace coefimage;

namespace {

// Common steps of the card-level builders: checks, the module layout, the
// read, then the images. `Read` reads (x, y, w, h, scratch) from the object.
template <typename Rec, typename Read, typename Encode>
int32_t BuildPixels(const CaliDataIO& io, CColorCorrectCoef* coef, uint8_t* first, uint8_t* second, bool twoImages,
                    Rec* scratch, const SRect& area, bool useModuleLayout, SImageShape shape, Read read,
                    Encode encode)
{
    if (!first || (twoImages && !second) || !scratch || !coef)
        return hvn::E_NULL_ARG;
    int32_t w = 0;
    int32_t h = 0;
    if (!AreaSize(area, w, h))
        return hvn::E_BAD_ARG;
    if (useModuleLayout && shape.markers)
        io.GetModuleLayout(shape.layout.mw, shape.layout.mh);
    const int32_t result = read(area.left, area.top, w, h, scratch);
    if (result < 0)
        return result;
    WriteImages(scratch, w, h, shape, first, twoImages ? second : nullptr, encode);
    return result;
}

SImageShape Shape(size_t pixelBytes, const SMarkerTable* markers, uint8_t option)
{
    SImageShape shape;
    shape.pixelBytes = pixelBytes;
    shape.markers = markers;
    shape.option = option;
    return shape;
}

} // namespace

int32_t CaliDataIO::BuildChromaWordPixels(SCoefBufPair& images, S9WordCoef* scratch, const SRect& area,
                                          bool useModuleLayout)
{
    CColorCorrectCoef* coef = m_pCoef;
    return BuildPixels(
        *this, coef, images.first, images.second, true, scratch, area, useModuleLayout,
        Shape(8, &kChromaWordMarkers, m_transferOption),
        [coef](int32_t x, int32_t y, int32_t w, int32_t h, S9WordCoef* out) {
            return coef->GetChromaCoefData(x, y, w, h, out);
        },
        EncodeChromaWord);
}

int32_t CaliDataIO::BuildBrightWordPixels(SCoefBufPair& images, S3WordCoef* scratch, const SRect& area,
                                          bool useModuleLayout, bool halfForm)
{
    CColorCorrectCoef* coef = m_pCoef;
    const auto read = [coef](int32_t x, int32_t y, int32_t w, int32_t h, S3WordCoef* out) {
        return coef->GetBrightCoefData(x, y, w, h, out);
    };
    if (halfForm)
        return BuildPixels(*this, coef, images.first, nullptr, false, scratch, area, useModuleLayout,
                           Shape(4, nullptr, m_transferOption), read,
                           [](const S3WordCoef& c, uint8_t* a, uint8_t*) { EncodeBrightFixed(c, a); });
    return BuildPixels(*this, coef, images.first, nullptr, false, scratch, area, useModuleLayout,
                       Shape(8, &kBrightWordMarkers, m_transferOption), read,
                       [](const S3WordCoef& c, uint8_t* a, uint8_t*) { EncodeBrightWord(c, a); });
}

int32_t CaliDataIO::BuildVirtualChromaPixels(SCoefBufPair& images, S12WordCoef* scratch, const SRect& area,
                                             bool useModuleLayout)
{
    CColorCorrectCoef* coef = m_pCoef;
    return BuildPixels(
        *this, coef, images.first, images.second, true, scratch, area, useModuleLayout,
        Shape(8, &kVirtualChromaMarkers, m_transferOption),
        [coef](int32_t x, int32_t y, int32_t w, int32_t h, S12WordCoef* out) {
            return coef->GetVirtualChromaCoefData(x, y, w, h, out);
        },
        EncodeVirtualChroma);
}

int32_t CaliDataIO::BuildVirtualBrightPixels(SCoefBufPair& images, S4WordCoef* scratch, const SRect& area,
                                             bool useModuleLayout)
{
    CColorCorrectCoef* coef = m_pCoef;
    return BuildPixels(
        *this, coef, images.first, nullptr, false, scratch, area, useModuleLayout,
        Shape(8, &kVirtualBrightMarkers, m_transferOption),
        [coef](int32_t x, int32_t y, int32_t w, int32_t h, S4WordCoef* out) {
            return coef->GetVirtualBrightCoefData(x, y, w, h, out);
        },
        [](const S4WordCoef& c, uint8_t* a, uint8_t*) { EncodeVirtualBright(c, a); });
}

int32_t CaliDataIO::BuildChromaBytePixels(SCoefBufPair& images, S9WordCoef* scratch, const SRect& area,
                                          bool useModuleLayout)
{
    CColorCorrectCoef* coef = m_pCoef;
    return BuildPixels(
        *this, coef, images.first, images.second, true, scratch, area, useModuleLayout,
        Shape(4, &kChromaByteMarkers, m_transferOption),
        [coef](int32_t x, int32_t y, int32_t w, int32_t h, S9WordCoef* out) {
            return coef->GetChromaCoefData(x, y, w, h, out);
        },
        EncodeChromaByte);
}

int32_t CaliDataIO::BuildBrightBytePixels(SCoefBufPair& images, S3WordCoef* scratch, const SRect& area,
                                          bool useModuleLayout)
{
    CColorCorrectCoef* coef = m_pCoef;
    return BuildPixels(
        *this, coef, images.first, nullptr, false, scratch, area, useModuleLayout,
        Shape(4, &kBrightByteMarkers, m_transferOption),
        [coef](int32_t x, int32_t y, int32_t w, int32_t h, S3WordCoef* out) {
            return coef->GetBrightCoefData(x, y, w, h, out);
        },
        [](const S3WordCoef& c, uint8_t* a, uint8_t*) { EncodeBrightByte(c, a); });
}

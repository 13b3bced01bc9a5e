// Coefficient images of one area for a card's or a module's memory: the
// word and byte images with row checks, the marked brightness image in the
// card's own layout, and the plain card images of the card-level sends.
#include "calibration/transfer/CaliDataIO.h"

#include "calibration/CoefBufPair.h"
#include "calibration/transfer/CoefImageWriter.h"
#include "calibration/transfer/ImageBuildProgress.h"
#include "calibration/transfer/CoefPixelForms.h"

#include "TQHVNDevice/ColorCorrectCoef.h"
#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/ByteReader.h"

#include <cmath>

using namespace coefimage;


// --- module images ----------------------------------------------------------------------

namespace {

// The shape of one kind of chroma image pair: bytes per pixel, the row
// markers and how a pixel's nine words are spread over the two images.
struct SChromaImageKind {
    size_t pixelBytes;
    const SMarkerTable* markers;
    void (*encode)(const S9WordCoef& c, uint8_t* first, uint8_t* second);
};

const SChromaImageKind kChromaWordImages = {8, &kChromaWordMarkers, EncodeChromaWord};
const SChromaImageKind kChromaByteImages = {4, &kChromaByteMarkers, EncodeChromaByte};
const SChromaImageKind kChromaSplitImages = {8, &kChromaWordMarkers, EncodeChromaSplit};

// The chroma images of one area, with row checks, in the given kind.
int32_t BuildChromaImages(CColorCorrectCoef* coef, uint8_t option, SCoefBufPair& images, S9WordCoef* scratch,
                          const SRect& area, const SChromaImageKind& kind)
{
    if (!images.first || !images.second || !scratch || !coef)
        return hvn::E_NULL_ARG;
    int32_t w = 0;
    int32_t h = 0;
    if (!AreaSize(area, w, h))
        return hvn::E_BAD_ARG;
    const int32_t read = coef->GetChromaCoefData(area.left, area.top, w, h, scratch);
    if (read < 0)
        return read;
    SImageShape shape;
    shape.pixelBytes = kind.pixelBytes;
    shape.rowCheck = true;
    shape.markers = kind.markers;
    shape.option = option;
    WriteImages(scratch, w, h, shape, images.first, images.second, kind.encode);
    return read;
}

} // namespace

int32_t CaliDataIO::BuildChromaWordImages(SCoefBufPair& images, S9WordCoef* scratch, const SRect& area)
{
    return BuildChromaImages(m_pCoef, m_transferOption, images, scratch, area, kChromaWordImages);
}

int32_t CaliDataIO::BuildChromaByteImages(SCoefBufPair& images, S9WordCoef* scratch, const SRect& area)
{
    return BuildChromaImages(m_pCoef, m_transferOption, images, scratch, area, kChromaByteImages);
}

int32_t CaliDataIO::BuildChromaSplitImages(SCoefBufPair& images, S9WordCoef* scratch, const SRect& area)
{
    return BuildChromaImages(m_pCoef, m_transferOption, images, scratch, area, kChromaSplitImages);
}

int32_t CaliDataIO::BuildBrightWordImage(SCoefBufPair& images, S3WordCoef* scratch, const SRect& area)
{
    if (!images.first || !scratch || !m_pCoef)
        return hvn::E_NULL_ARG;
    int32_t w = 0;
    int32_t h = 0;
    if (!AreaSize(area, w, h))
        return hvn::E_BAD_ARG;
    const int32_t read = m_pCoef->GetBrightCoefData(area.left, area.top, w, h, scratch);
    if (read < 0)
        return read;
    SImageShape shape;
    shape.pixelBytes = 8;
    shape.rowCheck = true;
    shape.markers = &kBrightWordMarkers;
    shape.option = m_transferOption;
    WriteImages(scratch, w, h, shape, images.first, nullptr,
                [](const S3WordCoef& c, uint8_t* a, uint8_t*) { EncodeBrightWord(c, a); });
    return read;
}

int32_t CaliDataIO::BuildBrightByteImage(SCoefBufPair& images, S3WordCoef* scratch, const SRect& area)
{
    if (!images.first || !scratch || !m_pCoef)
        return hvn::E_NULL_ARG;
    int32_t w = 0;
    int32_t h = 0;
    if (!AreaSize(area, w, h))
        return hvn::E_BAD_ARG;
    const int32_t read = m_pCoef->GetBrightCoefData(area.left, area.top, w, h, scratch);
    if (read < 0)
        return read;
    SImageShape shape;
    shape.pixelBytes = 4;
    shape.rowCheck = true;
    shape.markers = &kBrightByteMarkers;
    shape.option = m_transferOption;
    WriteImages(scratch, w, h, shape, images.first, nullptr,
                [](const S3WordCoef& c, uint8_t* a, uint8_t*) { EncodeBrightByte(c, a); });
    return read;
}

int32_t CaliDataIO::BuildBrightMarkedImage(SCoefBufPair& images, S3WordCoef* scratch, const SRect& area,
                                           bool useModuleLayout, bool noRowCheck, bool sixBit, bool shifted)
{
    if (!images.first || !scratch || !m_pCoef)
        return hvn::E_NULL_ARG;
    int32_t w = 0;
    int32_t h = 0;
    if (!AreaSize(area, w, h))
        return hvn::E_BAD_ARG;
    const bool word = IsWordCoefFormat();
    const ECardForm form = word ? (shifted ? ECardForm::WordShifted : ECardForm::WordPlain)
                                : (sixBit ? ECardForm::SixBit4 : ECardForm::Rounded4);
    SImageShape shape;
    shape.pixelBytes = CardFormBytes(form);
    shape.rowCheck = !noRowCheck;
    shape.markerByte = CardFormMarkerByte(form);
    shape.option = m_transferOption;
    if (useModuleLayout)
        GetModuleLayout(shape.layout.mw, shape.layout.mh);
    shape.markers = (word && !shape.layout.IsSet()) ? &kMarkedWordAreaMarkers : &kBrightByteMarkers;

    const int32_t read = m_pCoef->GetBrightCoefData(area.left, area.top, w, h, scratch);
    if (read < 0)
        return read;
    WriteImages(scratch, w, h, shape, images.first, nullptr, [form](const S3WordCoef& c, uint8_t* a, uint8_t*) {
        EncodeCardPixel(form, c.w[2], c.w[1], c.w[0], a);
    });
    return read;
}

bool CaliDataIO::GetModuleLayout(int32_t& mw, int32_t& mh) const
{
    mw = 0;
    mh = 0;
    if (!m_pReceiverInfo)
        return false;
    // Device data: the store may hold no record, a record may list no
    // module, and a module's rectangle may be empty or inverted.
    const SRcvModuleStateRecord* record = m_pReceiverInfo->GetModuleStateInfo(0);
    if (!record || record->entries.empty())
        return false;
    const uint8_t* entry = record->entries.front().bytes;
    const auto at = [entry](size_t offset) { return int64_t(int32_t(tq::LoadU32LE(entry + offset))); };
    const int64_t width = at(rcvmodulestate::kRight) - at(rcvmodulestate::kLeft);
    const int64_t height = at(rcvmodulestate::kBottom) - at(rcvmodulestate::kTop);
    if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX)
        return false;
    mw = int32_t(width);
    mh = int32_t(height);
    return true;
}

// --- plain card images --------------------------------------------------------------------

namespace {

// The checks of the plain card images before the read.
int32_t CheckCardArea(int32_t w, int32_t h)
{
    if (w <= 0 || h <= 0 || int64_t(w) * h > CaliDataIO::ONE_RCV_COEF_PIXEL_MAX_COUNT)
        return hvn::E_BAD_ARG;
    return 0;
}

// The pixels done are published to the thread's build progress, if any,
// every few thousand.
template <typename Rec, typename Pick>
void WriteCardImage(const Rec* records, int64_t pixels, ECardForm form, uint8_t* out, Pick pick)
{
    constexpr int64_t kPublishEvery = 4096;
    const size_t bytes = CardFormBytes(form);
    for (int64_t i = 0; i < pixels; ++i, out += bytes) {
        uint16_t a = 0;
        uint16_t b = 0;
        uint16_t c = 0;
        pick(records[i], a, b, c);
        EncodeCardPixel(form, a, b, c, out);
        if ((i + 1) % kPublishEvery == 0)
            PublishBuiltBytes((i + 1) * int64_t(bytes));
    }
    PublishBuiltBytes(pixels * int64_t(bytes));
}

void BrightTriple(const S3WordCoef& r, uint16_t& a, uint16_t& b, uint16_t& c)
{
    a = r.w[2];
    b = r.w[1];
    c = r.w[0];
}

void ChromaDiagonal(const S9WordCoef& r, uint16_t& a, uint16_t& b, uint16_t& c)
{
    a = r.w[8];
    b = r.w[4];
    c = r.w[0];
}

} // namespace

int32_t CaliDataIO::BuildBrightSixBitRecords(uint8_t* out, S3WordCoef* scratch, int32_t x, int32_t y, int32_t w,
                                             int32_t h)
{
    if (!out || !scratch || !m_pCoef)
        return hvn::E_NULL_ARG;
    const int32_t checked = CheckCardArea(w, h);
    if (checked != 0)
        return checked;
    // With the grid option off the card's data starts at the object's origin.
    const int32_t read = m_gridOption ? m_pCoef->GetBrightCoefData(x, y, w, h, scratch)
                                      : m_pCoef->GetBrightCoefData(0, 0, w, h, scratch);
    if (read < 0)
        return read;
    WriteCardImage(scratch, int64_t(w) * h, ECardForm::SixBit4, out, BrightTriple);
    return read;
}

int32_t CaliDataIO::BuildBrightCardImage(uint8_t* out, S3WordCoef* scratch, int32_t x, int32_t y, int32_t w,
                                         int32_t h, bool sixBit, bool shifted)
{
    if (!out || !scratch || !m_pCoef)
        return hvn::E_NULL_ARG;
    const int32_t checked = CheckCardArea(w, h);
    if (checked != 0)
        return checked;
    ECardForm form = ECardForm::Rounded3;
    if (sixBit)
        form = ECardForm::SixBit3;
    else if (IsWordCoefFormat())
        form = shifted ? ECardForm::WordShifted : ECardForm::WordPlain;
    else if (m_useGridBuf)
        form = ECardForm::Grid3;
    const int32_t read = m_gridOption ? m_pCoef->GetBrightCoefData(x, y, w, h, scratch)
                                      : m_pCoef->GetBrightCoefData(0, 0, w, h, scratch);
    if (read < 0)
        return read;
    WriteCardImage(scratch, int64_t(w) * h, form, out, BrightTriple);
    return read;
}

int32_t CaliDataIO::BuildChromaCardImage(uint8_t* out, S9WordCoef* scratch, int32_t x, int32_t y, int32_t w,
                                         int32_t h, bool shifted)
{
    if (!out || !scratch || !m_pCoef)
        return hvn::E_NULL_ARG;
    const int32_t checked = CheckCardArea(w, h);
    if (checked != 0)
        return checked;
    ECardForm form = ECardForm::Rounded3;
    if (IsWordCoefFormat())
        form = shifted ? ECardForm::WordShifted : ECardForm::WordPlain;
    else if (m_useGridBuf)
        form = ECardForm::Grid3;
    const int32_t read = m_gridOption ? m_pCoef->GetChromaCoefData(x, y, w, h, scratch)
                                      : m_pCoef->GetChromaCoefData(0, 0, w, h, scratch);
    if (read < 0)
        return read;
    WriteCardImage(scratch, int64_t(w) * h, form, out, ChromaDiagonal);
    return read;
}

// --- unit conversions ------------------------------------------------------------------------

float CaliDataIO::SixBitToUnit(uint32_t v)
{
    return float(v & 63u) / 63.0f;
}

int32_t CaliDataIO::UnitToSixBit(float x)
{
    const float t = std::trunc(x * 63.0f + 0.5f);
    // Out-of-range inputs saturate; not-a-number gives 0.
    if (!(t == t))
        return 0;
    if (t >= 2147483520.0f)
        return INT32_MAX;
    if (t <= -2147483648.0f)
        return INT32_MIN;
    return int32_t(t);
}

float CaliDataIO::FixedToUnit(float x)
{
    const float u = (x + 7.0f) / 14.0f;
    if (!(u > 0.0f))
        return 0.0f;
    return u > 1.0f ? 1.0f : u;
}

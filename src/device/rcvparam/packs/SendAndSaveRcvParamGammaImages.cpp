// Flash images of the gamma tables (standard, HDR and HLG), of the HLG
// interpolation tables and of the gamma calibration tables.
#include "rcvparam/packs/SendAndSaveRcvParam.h"

#include "TQHVNDevice/ParamPacks.h"
#include "rcvparam/packs/PackMath.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"
#include "tqcommon/WideMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace gp = parampack::gammapack;

namespace {

// Lays gamma, HLG interpolation and calibration tables out at fixed offsets in flash images, and
// records lengths, offsets and page counts in trailer fields through SetField. The 8-bit gamma
// tables are built as packs first and then stripped of their pack headers, while 10- and 12-bit
// tables are read straight into the image with ReadGammaTable. The video source code decides which
// depths are included, and gammaSwitchA and gammaSwitchB decide whether the HDR image carries its
// HDR and HLG parts. The gamma images get their page count last, after the reads have succeeded.
// The interpolation tables are computed here and need no parameters.
constexpr size_t kHeaderBytes = 16;
constexpr size_t kTable8At = 16;
constexpr size_t kTable10At = kTable8At + gp::kTable8Bytes;      // 2320
// In the standard image the 10-bit table ends at 2320 + 9216 = 11536, so the 12-bit table can
// start at 12288.
constexpr size_t kTable12At = 12288;
constexpr size_t kHlgPartAt = 12288;
// The HDR image keeps its HLG part at 12288, which pushes the HDR 12-bit table up to 24576. It
// then ends at 61440, within the 65536 data bytes.
constexpr size_t kHdr12At = 24576;
constexpr size_t kHlgTable8At = kHlgPartAt + kHeaderBytes;       // 12304
constexpr size_t kHlgTable10At = kHlgTable8At + gp::kTable8Bytes; // 14608
static_assert(kTable10At + gp::kTable10Bytes <= kTable12At, "the 10-bit table ends before the 12-bit one");
static_assert(kHlgTable10At + gp::kTable10Bytes <= kHdr12At, "the HLG part ends before the HDR 12-bit table");
static_assert(kHdr12At + gp::kTable12Bytes <= rcvimage::kFlashDataBytes, "the HDR 12-bit table fits the image");

// Trailer fields of the gamma table images: (offset, length) pairs.
constexpr size_t kPair1 = 0;
// A pair takes two neighbouring fields, offset then length, so pair numbers go up by two and the
// page count follows at field 8.
constexpr size_t kPair2 = 2;
constexpr size_t kPair3 = 4;
constexpr size_t kPair4 = 6;
constexpr size_t kGammaPages = 8;

// Video source codes.
constexpr uint8_t kSource10 = 2;
constexpr uint8_t kSource12 = 4;

// Gamma code of an image header: integer part of the gamma times 16 plus
// its tenths digit, taken in single precision. A gamma outside the byte's
// range (0.0 to 15.9) gives 0 or 0xFF.
uint8_t HeaderGammaCode(float gamma)
{
    // A gamma of 2.5 gives whole 2 and tenths 25 - 20 = 5, so the code is 2 * 16 + 5 = 37, or
    // 0x25.
    const int64_t whole = rcvpacket::TruncToInt(gamma);
    const int64_t tenths = tq::SatSub64(rcvpacket::TruncToInt(10.0f * gamma), tq::SatMul64(10, whole));
    return tq::SaturateTo<uint8_t>(tq::SatAdd64(tq::SatMul64(whole, 16), tenths));
}

void PutHeader(uint8_t* at, CHWParamRcvGeneral& p)
{
    const uint8_t source = p.GetVideoSoureBit();
    std::memset(at, 0, kHeaderBytes);
    at[0] = HeaderGammaCode(p.chipControlFactor);
    at[1] = p.imageOptions.gammaOption;
    // Source codes other than the 10- and 12-bit ones are treated as 8-bit, both here and in the
    // choice of the modified-gamma flag below.
    at[2] = source == kSource12 ? 2 : source == kSource10 ? 1 : 0;
    at[3] = 1;
    at[4] = source == kSource12 ? p.IsUseModifiedGamma12bit()
            : source == kSource10 ? p.IsUseModifiedGamma10bit()
                                  : p.IsUseModifiedGamma8bit();
}

void SetPair(SRcvGammaTableBufForSPIFlash* image, size_t pair, unsigned offset, unsigned length)
{
    image->SetField(pair, offset);
    image->SetField(pair + 1, length);
}

// The payloads of three 8-bit gamma packs, back to back (2304 bytes).
void PutEightBitPacks(uint8_t* at, const std::vector<uint8_t>& packs)
{
    // These lengths must match the cut SplitGammaTable makes for 8-bit tables; their sum is 2304,
    // the size of the table.
    static const size_t kLength[gp::kPacks8] = {1152, 576, 576};
    for (int k = 0; k < gp::kPacks8; ++k) {
        std::memcpy(at, packs.data() + parampack::kGamma.size * size_t(k) + gp::kPayload, kLength[k]);
        at += kLength[k];
    }
}

std::vector<uint8_t> GammaPacks8()
{
    std::vector<uint8_t> packs(parampack::kGamma.size * gp::kPacks8);
    parampack::PreparePacks(packs.data(), gp::kPacks8, parampack::kGamma);
    return packs;
}

// A 12-bit source also gets the 10-bit table, so its image holds all three depths.
bool WithTenBit(uint8_t source) { return source == kSource10 || source == kSource12; }

} // namespace

int CSendAndSaveRcvParam::GetRcvGammaTableBufForSPIFlash(SRcvGammaTableBufForSPIFlash* image, bool /*flag*/)
{
    if (!image)
        return hvn::E_BAD_ARG;
    if (!m_pParam)
        return hvn::E_NULL_ARG;
    CHWParamRcvGeneral& p = *m_pParam;
    const uint8_t source = p.GetVideoSoureBit();
    PutHeader(image->data, p);
    SetPair(image, kPair1, 0, kHeaderBytes);

    std::vector<uint8_t> packs = GammaPacks8();
    // Going through the packs gives the 8-bit table the shake offset and the high-refresh
    // calibration pattern. The deeper tables below are read directly and carry neither.
    int result = GetGammaTablePack(packs.data());
    if (result < 0)
        return result;
    PutEightBitPacks(image->data + kTable8At, packs);
    SetPair(image, kPair2, kTable8At, gp::kTable8Bytes);
    size_t end = kTable10At;

    if (WithTenBit(source)) {
        result = ReadGammaTable(EGammaTable::Standard10, image->data + kTable10At);
        if (result < 0)
            return result;
        SetPair(image, kPair3, kTable10At, gp::kTable10Bytes);
        end = kTable10At + gp::kTable10Bytes;
    } else {
        // A zero length marks the table as absent; its offset field is left as it was.
        image->SetField(kPair3 + 1, 0);
    }
    if (source == kSource12) {
        result = ReadGammaTable(EGammaTable::Standard12, image->data + kTable12At);
        if (result < 0)
            return result;
        SetPair(image, kPair4, kTable12At, gp::kTable12Bytes);
        end = kTable12At + gp::kTable12Bytes;
    } else {
        image->SetField(kPair4 + 1, 0);
    }
    // End is the end of the last table written: 2320 for an 8-bit source, 11536 for 10-bit and
    // 49152 for 12-bit.
    image->SetField(kGammaPages, rcvimage::Pages(end));
    return 0;
}

int CSendAndSaveRcvParam::GetRcvHDRGammaTableBufForSPIFlash(SRcvGammaTableBufForSPIFlash* image, bool /*flag*/)
{
    if (!image)
        return hvn::E_BAD_ARG;
    if (!m_pParam)
        return hvn::E_NULL_ARG;
    CHWParamRcvGeneral& p = *m_pParam;
    const uint8_t source = p.GetVideoSoureBit();
    const bool hdr = p.gammaSwitchA != 0;
    const bool hlg = p.gammaSwitchB != 0;
    PutHeader(image->data, p);
    SetPair(image, kPair1, 0, kHeaderBytes);

    // The trailer pairs for the tables are set in this branch alone. The HLG part below sits at
    // its fixed offsets without trailer fields.
    if (hdr) {
        std::vector<uint8_t> packs = GammaPacks8();
        int result = GetHDRGammaTablePack(packs.data(), false);
        if (result < 0)
            return result;
        PutEightBitPacks(image->data + kTable8At, packs);
        SetPair(image, kPair2, kTable8At, gp::kTable8Bytes);
        if (WithTenBit(source)) {
            result = ReadGammaTable(EGammaTable::Hdr10, image->data + kTable10At);
            if (result < 0)
                return result;
            SetPair(image, kPair3, kTable10At, gp::kTable10Bytes);
        } else {
            image->SetField(kPair3 + 1, 0);
        }
        if (source == kSource12) {
            result = ReadGammaTable(EGammaTable::Hdr12, image->data + kHdr12At);
            if (result < 0)
                return result;
        }
    }
    if (hlg) {
        // The HLG part repeats the header at its own start, with its tables following at 12304 and
        // 14608.
        PutHeader(image->data + kHlgPartAt, p);
        std::vector<uint8_t> packs = GammaPacks8();
        int result = GetHDRGammaTablePack(packs.data(), true);
        if (result < 0)
            return result;
        PutEightBitPacks(image->data + kHlgTable8At, packs);
        if (WithTenBit(source)) {
            result = ReadGammaTable(EGammaTable::Hlg10, image->data + kHlgTable10At);
            if (result < 0)
                return result;
        }
    }
    // The end is taken from the fixed layout, not from the tables written: 12288 without HLG,
    // 24576 with it, and 61440 once the HDR 12-bit table is present.
    size_t end = hlg ? kHdr12At : kHlgPartAt;
    if (hdr && source == kSource12)
        end = kHdr12At + gp::kTable12Bytes;
    image->SetField(kGammaPages, rcvimage::Pages(end));
    return 0;
}

int CSendAndSaveRcvParam::GetRcvHLG12BitGammaTableBufForSPIFlash(SRcvGammaTableBufForSPIFlash* image, bool /*flag*/)
{
    if (!image)
        return hvn::E_BAD_ARG;
    if (!m_pParam)
        return hvn::E_NULL_ARG;
    // Zero pages first, so a failed read leaves an image that claims no data. The HLG 12-bit table
    // needs this separate image because 61440 + 36864 would overrun the 65536 bytes of the HDR
    // one.
    image->SetField(kGammaPages, 0);
    const int result = ReadGammaTable(EGammaTable::Hlg12, image->data);
    if (result < 0)
        return result;
    image->SetField(kGammaPages, rcvimage::Pages(gp::kTable12Bytes));
    return 0;
}

int CSendAndSaveRcvParam::GetRcvHLGInterpolationBufForSPIFlash(SRcvHLGInterpolationBufForSPIFlash* image,
                                                                bool /*flag*/)
{
    if (!image)
        return hvn::E_BAD_ARG;
    constexpr int kTables = 32;
    constexpr int kEntries = 1024;
    static_assert(kTables * kEntries * 2 == rcvimage::kFlashDataBytes, "the tables fill the image");
    std::memset(image->data, 0, sizeof image->data);
    // Table i serves the peak luminance L(i): 400 to 2000 nits in steps of
    // 100, 2500 to 8000 in steps of 500, then 9000 and 10000. Its entries
    // are the HLG system gamma's exponent, gamma - 1, applied to j / 1024.
    for (int table = 1; table < kTables; ++table) {
        // Table 7 gives 300 + 700 = 1000 nits, table 18 gives 2500 and table 29 gives 2500 + 5500
        // = 8000. Table 0 is skipped and stays zero.
        const double nits = table <= 17 ? 300.0 + 100.0 * table : table <= 29 ? 2500.0 + 500.0 * (table - 18)
                                                              : table == 30 ? 9000.0 : 10000.0;
        // Taken as gamma - 1 (not 0.2 + ...): for 1000 nits the exponent then
        // lies just below 0.2 and entry 1 is exactly 16384.
        const double gamma = 1.2 + 0.42 * std::log10(nits / 1000.0);
        const double exponent = gamma - 1.0;
        uint8_t* out = image->data + 2 * kEntries * size_t(table);
        // Entry 0 keeps the zero from the memset, which is also what a zero input raised to a
        // positive exponent gives.
        for (int j = 1; j < kEntries; ++j) {
            // The exponent is positive even at 400 nits (about 0.033), so the power stays below 1
            // and the truncated value fits 16 bits.
            const double v = 65536.0 * std::pow(double(j) / kEntries, exponent);
            tq::StoreU16BE(out + 2 * size_t(j), uint16_t(rcvpacket::TruncToInt(v)));
        }
    }
    image->SetField(2, rcvimage::Pages(sizeof image->data));
    return 0;
}

int CSendAndSaveRcvParam::GetRcvGammaCaliBufForSPIFlash(SRcvGammaCaliBufForSPIFlash* image)
{
    if (!image)
        return hvn::E_BAD_ARG;
    if (!m_pParam)
        return hvn::E_NULL_ARG;
    CHWParamRcvGeneral& p = *m_pParam;
    std::memset(image->data, 0, sizeof image->data);
    struct STable {
        // A reference, so the parameter vectors are not copied; the entries are used just within
        // this call.
        const std::vector<uint8_t>& table;
        size_t at;
        size_t bytes;
    };
    const STable tables[3] = {{p.grayCaliTableA, 0, CHWParamRcvGeneral::kGrayCaliTableABytes},
                              {p.grayCaliTableC, 6144, CHWParamRcvGeneral::kGrayCaliTableCBytes},
                              {p.grayCaliTableB, 32768, CHWParamRcvGeneral::kGrayCaliTableBBytes}};
    for (int i = 0; i < 3; ++i) {
        const STable& t = tables[i];
        // The smaller of the two sizes keeps the copy inside the source vector and inside the
        // table's nominal size. A short or empty table leaves zeros.
        if (!t.table.empty())
            std::memcpy(image->data + t.at, t.table.data(), std::min(t.bytes, t.table.size()));
        // The length comes before the offset here, the reverse of SetPair. It is the nominal size
        // even when the stored table is shorter.
        image->SetField(size_t(2 * i), unsigned(t.bytes));
        image->SetField(size_t(2 * i + 1), unsigned(t.at));
    }
    image->SetField(6, 152);
    return 0;
}

int CSendAndSaveRcvParam::GetRcvGammaCaliNewDeltaBufForSPIFlash(SRcvGammaCaliNewDeltaBufForSPIFlash* image)
{
    if (!image)
        return hvn::E_BAD_ARG;
    if (!m_pParam)
        return hvn::E_NULL_ARG;
    // This is table D, the one GetGammaCali24bitPack sends, whereas GetGammaCaliNewDeltaPack sends
    // table B.
    const std::vector<uint8_t>& table = m_pParam->grayCaliTableD;
    constexpr size_t kBytes = CHWParamRcvGeneral::kGrayCaliTableDBytes;
    // The clearing covers just the table's own bytes, so image data beyond kBytes keeps its former
    // content.
    std::memset(image->data, 0, kBytes);
    if (!table.empty())
        std::memcpy(image->data, table.data(), std::min(kBytes, table.size()));
    image->SetField(0, unsigned(kBytes));
    image->SetField(1, 0);
    image->SetField(2, rcvimage::Pages(kBytes));
    return 0;
}

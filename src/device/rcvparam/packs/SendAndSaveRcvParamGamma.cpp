// Gamma packs: the 8-, 10- and 12-bit gamma tables (standard, HDR and HLG)
// cut into 1159-byte packs, the screen-shake offset of the standard tables,
// and the gamma calibration tables cut into their packs.
#include "rcvparam/packs/SendAndSaveRcvParam.h"

#include "TQHVNDevice/ParamPacks.h"
#include "tqcommon/Assert.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace gp = parampack::gammapack;
namespace gc = parampack::gammacali;
using parampack::kSequence;

namespace {

// Turns the gamma and gamma calibration tables held by m_pParam into numbered packs in a caller's
// buffer. Apart from a calibration pattern that GetGammaTablePack writes itself, the gamma getters
// hand a table selector, a shake flag and a curve code to SplitGammaTable. That reads the whole
// table through ReadGammaTable into a work buffer, lets AddScreenShakeOffset raise it if asked,
// and then cuts it by its STableShape. The calibration getters go through CopyBlocks, which slices
// byte vectors directly and pads short ones with zeros. Header bytes other than sequence, depth
// and curve stay as the caller prepared them.
struct STableShape {
    size_t bytes;
    int packs;
    size_t payload;  // table bytes a pack carries
};

// The payload is 0 because the 8-bit packs are uneven; SplitGammaTable works out their offsets and
// lengths itself.
constexpr STableShape kShape8{gp::kTable8Bytes, gp::kPacks8, 0};
// Both even payloads are whole numbers of three-byte entries (1152 / 3 = 384, 768 / 3 = 256), so
// no entry is split between two packs.
constexpr STableShape kShape10{gp::kTable10Bytes, gp::kPacks10, 1152};
constexpr STableShape kShape12{gp::kTable12Bytes, gp::kPacks12, 768};

uint8_t* Pack(unsigned char* packs, int index)
{
    return packs + parampack::kGamma.size * size_t(index);
}

// Table entry of input i of a colour (0 red, 1 green, 2 blue) in a table of
// n entries per colour: 8- and 10-bit tables in the grid arrangement (all
// red, then the first quarter of green and of blue, then the rest of green
// and of blue), 12-bit tables one colour after the other.
int EntryOf(int colour, int input, int n)
{
    if (n == 4096 || colour == 0)
        return colour * n + input;
    const int quarter = n / 4;
    // With n = 256 a quarter is 64: green input 0 is entry 256 and blue input 0 is entry 320.
    if (input < quarter)
        return n + (colour - 1) * quarter + input;
    // Continuing with n = 256, green input 64 is entry 384 and blue input 64 is entry 576. The
    // 8-bit cuts fall on these borders: 384 entries in the first pack, then 192 of green, then 192
    // of blue.
    return n + 2 * quarter + (colour - 1) * (n - quarter) + (input - quarter);
}

} // namespace

// The getters are given no size, so out must have room for the full table of the chosen depth.
// Callers treat a negative result as failure; a selector outside the enumeration gives E_BAD_ARG.
int CSendAndSaveRcvParam::ReadGammaTable(EGammaTable table, unsigned char* out)
{
    CHWParamRcvGeneral& p = *m_pParam;
    switch (table) {
    case EGammaTable::Standard8: return p.Get8bitGammaTalbe(out);
    case EGammaTable::Standard10: return p.Get10bitGammaTable(out);
    case EGammaTable::Standard12: return p.Get12bitGammaTable(out);
    case EGammaTable::Hdr8: return p.GetHDR8bitGammaTable(out);
    case EGammaTable::Hdr10: return p.GetHDR10bitGammaTable(out);
    case EGammaTable::Hdr12: return p.GetHDR12bitGammaTable(out);
    case EGammaTable::Hlg8: return p.GetHLG8bitGammaTable(out);
    case EGammaTable::Hlg10: return p.GetHLG10bitGammaTable(out);
    case EGammaTable::Hlg12: return p.GetHLG12bitGammaTable(out);
    }
    return hvn::E_BAD_ARG;
}

int CSendAndSaveRcvParam::SplitGammaTable(unsigned char* packs, EGammaTable table, bool shake, int curve)
{
    const bool eight = table == EGammaTable::Standard8 || table == EGammaTable::Hdr8 || table == EGammaTable::Hlg8;
    const bool ten = table == EGammaTable::Standard10 || table == EGammaTable::Hdr10 || table == EGammaTable::Hlg10;
    const STableShape shape = eight ? kShape8 : ten ? kShape10 : kShape12;

    // Clearing the payloads before the read means a failed read returns blank payloads, not
    // remains of an earlier table.
    for (int i = 0; i < shape.packs; ++i)
        std::memset(Pack(packs, i) + gp::kPayload, 0, parampack::kGamma.size - gp::kPayload);
    std::vector<uint8_t> work(shape.bytes, 0);
    const int result = ReadGammaTable(table, work.data());
    if (result < 0)
        return result;
    // The offset goes in before the cut because EntryOf addresses entries in the whole table, not
    // inside a pack.
    if (shake)
        AddScreenShakeOffset(work.data(), int(work.size()));

    for (int i = 0; i < shape.packs; ++i) {
        uint8_t* pack = Pack(packs, i);
        size_t from = shape.payload * size_t(i);
        size_t length = shape.payload;
        // Pack 2 starts at 1152 + 576 * 1 = 1728 and ends at 2304, the end of the table.
        if (eight) {
            // 1152 bytes in the first pack, 576 in each of the other two.
            from = i == 0 ? 0 : 1152 + 576 * size_t(i - 1);
            length = i == 0 ? 1152 : 576;
        }
        pack[kSequence] = uint8_t(i);
        if (!eight)
            pack[gp::kDepth] = ten ? gp::kDepth10 : gp::kDepth12;
        // A negative curve means a standard table, whose curve byte keeps the value the caller
        // prepared.
        if (curve >= 0)
            pack[gp::kCurve] = uint8_t(curve);
        std::memcpy(pack + gp::kPayload, work.data() + from, length);
    }
    return 0;
}

int CSendAndSaveRcvParam::GetGammaTablePack(unsigned char* packs)
{
    TQ_ASSERT_MSG(packs, "pGamaTablePack");
    if (!packs || !m_pParam)
        return hvn::E_BAD_ARG;
    if (m_pParam->IsHighRefreshValid() && m_pParam->hrCalibrationMode) {
        // Calibration of a high-refresh screen: full drive everywhere but
        // at input 0 of each colour.
        uint8_t* pack = Pack(packs, 0);
        std::memset(pack + gp::kPayload, 0xFF, parampack::kGamma.size - gp::kPayload);
        // Entries 0, 256 and 320 are where EntryOf puts input 0 of red, green and blue for n =
        // 256. Change them together with that arrangement.
        for (size_t entry : {0u, 256u, 320u})
            std::memset(pack + gp::kPayload + 3 * entry, 0, 3);
        return 0;
    }
    return SplitGammaTable(packs, EGammaTable::Standard8, true, -1);
}

int CSendAndSaveRcvParam::Get10bitGammaTablePack(unsigned char* packs)
{
    TQ_ASSERT_MSG(packs, "p24BitGamaTablePack");
    if (!packs || !m_pParam)
        return hvn::E_BAD_ARG;
    return SplitGammaTable(packs, EGammaTable::Standard10, true, -1);
}

int CSendAndSaveRcvParam::Get12bitGammaTablePack(unsigned char* packs)
{
    TQ_ASSERT_MSG(packs, "p24BitGamaTablePack");
    if (!packs || !m_pParam)
        return hvn::E_BAD_ARG;
    return SplitGammaTable(packs, EGammaTable::Standard12, true, -1);
}

int CSendAndSaveRcvParam::GetHDRGammaTablePack(unsigned char* packs, bool hlg)
{
    TQ_ASSERT_MSG(packs, "pHDRGamaTablePack");
    if (!packs || !m_pParam)
        return hvn::E_BAD_ARG;
    // HDR and HLG tables are sent without the shake offset; the curve byte tells the two apart, as
    // their packs are otherwise cut alike.
    return SplitGammaTable(packs, hlg ? EGammaTable::Hlg8 : EGammaTable::Hdr8, false,
                           hlg ? gp::kCurveHlg : gp::kCurveHdr);
}

int CSendAndSaveRcvParam::GetHDR10bitGammaTablePack(unsigned char* packs, bool hlg)
{
    TQ_ASSERT_MSG(packs, "pHDRGamaTablePack");
    if (!packs || !m_pParam)
        return hvn::E_BAD_ARG;
    return SplitGammaTable(packs, hlg ? EGammaTable::Hlg10 : EGammaTable::Hdr10, false,
                           hlg ? gp::kCurveHlg : gp::kCurveHdr);
}

int CSendAndSaveRcvParam::GetHDR12bitGammaTablePack(unsigned char* packs, bool hlg)
{
    TQ_ASSERT_MSG(packs, "pHDRGamaTablePack");
    if (!packs || !m_pParam)
        return hvn::E_BAD_ARG;
    return SplitGammaTable(packs, hlg ? EGammaTable::Hlg12 : EGammaTable::Hdr12, false,
                           hlg ? gp::kCurveHlg : gp::kCurveHdr);
}

// Works in place and leaves the table unchanged when shaking is off, the mode is not 6, the offset
// is 0, or the edit depth or size is not recognised.
void CSendAndSaveRcvParam::AddScreenShakeOffset(unsigned char* table, int size)
{
    if (!table || !m_pParam)
        return;
    unsigned char on = 0;
    unsigned char mode = 0;
    m_pParam->GetScreenShakeParam(on, mode);
    if (!on || mode != 6)
        return;
    const uint8_t offsetByte = m_pParam->shakeGammaOffset;
    if (offsetByte == 0)
        return;
    // The offset byte counts steps of the edit depth, while entries are 24 bits wide. At an edit
    // depth of 16 the shift is 8, so an offset of 5 adds 0x500 to an entry.
    const int shift = 24 - int(m_pParam->GetEditGammaBitsExtend());
    if (shift < 0 || shift > 23)
        return;  // an edit depth no table has
    const uint32_t offset = uint32_t(offsetByte) << shift;
    int n = 0;
    if (size_t(size) == gp::kTable8Bytes)
        n = 256;
    else if (size_t(size) == gp::kTable10Bytes)
        n = 1024;
    else if (size_t(size) == gp::kTable12Bytes)
        n = 4096;
    else
        return;
    for (int colour = 0; colour < 3; ++colour) {
        // The loop skips the first and last input, so both ends of the curve keep their values;
        // for n = 256 it covers inputs 1 to 254.
        for (int input = 1; input <= n - 2; ++input) {
            uint8_t* e = table + 3 * size_t(EntryOf(colour, input, n));
            // Entries are stored most significant byte first, so they are assembled, raised and
            // written back in that order.
            const uint32_t value = ((uint32_t(e[0]) << 16) | (uint32_t(e[1]) << 8) | e[2]) + offset;
            e[0] = uint8_t(value >> 16);
            e[1] = uint8_t(value >> 8);
            e[2] = uint8_t(value);
        }
    }
}

namespace {

// Copies block i of a table into pack i (bytes from 5), the table read
// within its size; byte 3 is the sequence number.
void CopyBlocks(unsigned char* packs, size_t packSize, int firstPack, const std::vector<uint8_t>& table, int blocks,
                size_t block)
{
    for (int i = 0; i < blocks; ++i) {
        uint8_t* pack = packs + packSize * size_t(firstPack + i);
        pack[kSequence] = uint8_t(firstPack + i);
        const size_t from = block * size_t(i);
        // A block starting past the end of the table copies nothing. A table of one and a half
        // blocks fills the first pack, half of the second, and leaves later payloads zero.
        const size_t n = from < table.size() ? std::min(block, table.size() - from) : 0;
        std::memset(pack + gc::kPayload, 0, block);
        if (n)
            std::memcpy(pack + gc::kPayload, table.data() + from, n);
    }
}

} // namespace

int CSendAndSaveRcvParam::GetGammaCalibrationPack(unsigned char* packs, int* count)
{
    TQ_ASSERT_MSG(packs, "pGammaCalibrationPack");
    if (!packs || !count || !m_pParam)
        return hvn::E_NULL_ARG;
    *count = 0;
    const size_t size = parampack::kGammaCalibration.size;
    CopyBlocks(packs, size, 0, m_pParam->grayCaliTableA, gc::kPacks, gc::kBlock);
    *count += gc::kPacks;
    if (m_pParam->gammaCaliEnable) {
        // The extended packs follow directly and continue the sequence numbers from kPacks, so
        // with gammaCaliEnable set the buffer needs room for kPacks + kExtendedPacks packs.
        CopyBlocks(packs, size, gc::kPacks, m_pParam->grayCaliTableC, gc::kExtendedPacks, gc::kBlock);
        *count += gc::kExtendedPacks;
    }
    return 0;
}

int CSendAndSaveRcvParam::GetGammaCaliNewDeltaPack(unsigned char* packs)
{
    TQ_ASSERT_MSG(packs, "pGammaCalibrationPack");
    if (!packs || !m_pParam)
        return hvn::E_NULL_ARG;
    CopyBlocks(packs, parampack::kGammaCaliNewDelta.size, 0, m_pParam->grayCaliTableB, gc::kPacks, gc::kBlock);
    return 0;
}

int CSendAndSaveRcvParam::GetGammaCali24bitPack(unsigned char* packs)
{
    TQ_ASSERT_MSG(packs, "pGammaCalibrationPack");
    if (!packs || !m_pParam)
        return hvn::E_NULL_ARG;
    // Table D has its own pack count and block size; the other calibration tables share kPacks or
    // kExtendedPacks with kBlock.
    CopyBlocks(packs, parampack::kGammaCali24bit.size, 0, m_pParam->grayCaliTableD, gc::kPacks24, gc::kBlock24);
    return 0;
}

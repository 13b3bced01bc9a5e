// The timed command lists of the command manager: the save list, the
// switches and the colour blocks, built from control packs of fixed length
// (every byte not named zero). The card index goes into every pack.
#include "rcvpacket/RcvCommandManager.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cstring>
#include <memory>

using rcvpacket::CTimedCommandList;
using rcvpacket::SControlPack;

namespace {

// Pack kinds, lengths and commands.
constexpr uint8_t kRegisterKind = 25;
constexpr uint8_t kEepromRegisterKind = 27;
constexpr uint8_t kParamKind = 6;
constexpr uint8_t kParamKindHigh = 38;   // parameter packs of areas above 8
constexpr uint8_t kModuleKind = 15;
constexpr int kRegisterPackBytes = 270;
// The 10 header bytes leave 256 data bytes in a parameter pack. A register pack leaves the same
// room: 270 less 14.
constexpr int kParamPackBytes = 266;
constexpr int kModulePackBytes = 268;
constexpr size_t kRegisterData = 14;
constexpr size_t kParamData = 10;
constexpr size_t kModuleData = 12;
constexpr size_t kModuleCrcFrom = 12;
// The checksum takes the last four bytes of the 268-byte module pack. It covers bytes 12 to 263,
// which leaves 252 bytes for module data.
constexpr size_t kModuleCrcAt = 264;
// This comes to 256. AppendRegisterWrite cuts longer data to this length and does not report it.
constexpr uint32_t kMaxRegisterData = kRegisterPackBytes - kRegisterData;

// The command byte goes with the pack kind. Register packs use 133 to 138; the parameter packs'
// page write below, 0x85, is the same number as 133. Writes with 134 are followed by one 135 pack,
// writes with 137 by one 138 pack, each without data.
constexpr uint8_t kWrite = 133;
constexpr uint8_t kWrite134 = 134;
constexpr uint8_t kCommit135 = 135;
constexpr uint8_t kWrite137 = 137;
constexpr uint8_t kCommit138 = 138;
constexpr uint8_t kSaveToFlash = 0x77;
constexpr uint8_t kCommand102 = 0x66;
constexpr uint8_t kEraseArea = 0x23;
constexpr uint8_t kWritePage = 0x85;
constexpr uint8_t kEraseBlock = 0xED;
constexpr uint8_t kModuleOn = 0x34;
constexpr uint8_t kModuleOff = 0x33;

// Card registers.
constexpr uint32_t kRegCaliSwitch = 64;
constexpr uint32_t kRegCoefSource = 75;
constexpr uint32_t kRegSeam = 76;
constexpr uint32_t kRegGammaCali = 111;
constexpr uint32_t kRegGradix = 253;
constexpr uint32_t kRegCabinetSize = 2;
constexpr uint32_t kRegCabinet146 = 146;
constexpr uint32_t kRegCurrent = 256;
constexpr uint32_t kRegThermal = 295;

// Waits in milliseconds.
constexpr int kSwitchWait = 100;
constexpr int kEepromWait = 6;
constexpr int kSaveWait = 500;
// This wait dominates a save list. An area of 256 pages adds 3000 ms for its erase and 256 times 6
// ms for its pages, 4536 ms together.
constexpr int kEraseAreaWait = 3000;
constexpr int kPageWait = 6;
constexpr int kBlockEraseWait = 200;
constexpr int kBlockWriteWait = 10;
constexpr int kModuleWait = 20;
constexpr int kCommand138Wait = 450;

// Flash areas of the save list.
constexpr int kAreaGamma = 9;
constexpr int kAreaHdrGamma = 10;
constexpr int kAreaHlg12 = 224;
constexpr int kAreaHlgInterpolation = 215;
constexpr int kAreaChipRegisters = 31;
constexpr int kAreaMain = 7;
constexpr int kAreaGammaCali = 58;
constexpr int kAreaRouteTable = 57;
constexpr int kAreaMultiModule = 233;
constexpr int kAreaRemapping = 59;
constexpr int kAreaAntiPixel = 231;
constexpr int kAreaBackupOne = 214;
constexpr int kAreaBackupTwo = 28;
constexpr int kAreaShutterSync = 232;
constexpr int kAreaColorValue = 0xF1;
constexpr int kAreaColorRecord = 0xF0;
constexpr int kAreaModuleValue = 0xF2;
constexpr int kAreaModuleRecord = 0xF3;

// The main image's segment table: 4-byte entries from byte 65536 (offset
// low byte first, a byte not read, the page count); the entries written.
constexpr size_t kSegmentTable = rcvimage::kFlashDataBytes;
// Entries 6 and 7 are left out, so whatever the table says for them adds no page to the list.
// Entry 14 is the last one read, at byte 65536 + 56.
constexpr int kMainSegments[] = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14};

// The area picks the pack kind: area 7 gives kind 6, area 9 gives kind 38. Area and page take one
// byte each, so a caller with larger page numbers has to wrap them itself. Packs that address no
// area, such as the save command, pass 0 and so get kind 6.
SControlPack ParamPack(int area, int32_t card, uint8_t command, int page = 0)
{
    SControlPack pack(kParamPackBytes, area > 8 ? kParamKindHigh : kParamKind, card, command);
    pack.bytes[7] = uint8_t(area);
    pack.bytes[8] = uint8_t(page);
    return pack;
}

// Runs one getter on a zeroed image and copies the whole structure, trailer included, because the
// main image's segment table lies behind the data area. Bytes the getter leaves alone go out as
// zero. A negative result is passed on with `out` untouched; a positive one counts as success and
// becomes 0. The image type must be plain data, since it is cleared and copied as raw bytes.
template <typename Image, typename Getter>
int TakeImage(Getter&& getter, CRcvCommandManager::SFlashImage& out)
{
    auto image = std::make_unique<Image>();
    std::memset(image.get(), 0, sizeof(Image));
    const int result = getter(image.get());
    if (result < 0)
        return result;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(image.get());
    out.bytes.assign(bytes, bytes + sizeof(Image));
    out.dataBytes = Image::kDataBytes;
    // The page count is asked for after the getter has run, because it is a property of the filled
    // image.
    out.pages = image->PageCount();
    return 0;
}

// For these series a further save command with mask 16 closes the save list, and the calibration
// switch list when it switches on.
bool SaveEndsWithMask16(const CHWParamRcvGeneral& p) { return p.IsSCL8080Series() || p.IsXM11202GSeries(); }

} // namespace

// --- images --------------------------------------------------------------------

int CRcvCommandManager::GetFlashImage(int area, int32_t capacity, SFlashImage& image)
{
    CHWParamRcvGeneral& p = *m_pParam;
    switch (area) {
    case kAreaGamma:
        return TakeImage<SRcvGammaTableBufForSPIFlash>([&](auto* i) { return p.GetRcvGammaTableBufForSPIFlash(i, true); }, image);
    case kAreaHdrGamma:
        return TakeImage<SRcvGammaTableBufForSPIFlash>([&](auto* i) { return p.GetRcvHDRGammaTableBufForSPIFlash(i, true); }, image);
    case kAreaHlg12:
        return TakeImage<SRcvGammaTableBufForSPIFlash>([&](auto* i) { return p.GetRcvHLG12BitGammaTableBufForSPIFlash(i, true); }, image);
    case kAreaHlgInterpolation:
        return TakeImage<SRcvHLGInterpolationBufForSPIFlash>([&](auto* i) { return p.GetRcvHLGInterpolationBufForSPIFlash(i, true); }, image);
    case kAreaChipRegisters:
        // The first matching test decides the layout, and a set that matches none gets the
        // ICND2260 image. The area is therefore to be asked for only when the set has a chip
        // image; GetSaveCMDData checks that with the same tests plus IsICND2260Series. A new
        // series has to be added in both places.
        if (p.IsSC6660SeriesChip())
            return TakeImage<SRcvSC6660ParamBufForSPIFlash>([&](auto* i) { return p.GetRcvSC6660ParamBufForSPIFlash(i); }, image);
        if (p.IsSC6618SeriesChip())
            return TakeImage<SRcvSC6618ParamBufForSPIFlash>([&](auto* i) { return p.GetRcvSC6618ParamBufForSPIFlash(i); }, image);
        if (p.IsSC6618MultiChip())
            return TakeImage<SRcvSC6618MultiParamBufForSPIFlash>([&](auto* i) { return p.GetRcvSC6618MultiParamBufForSPIFlash(i); }, image);
        if (p.IsXM11202GSeries())
            return TakeImage<SRcvXM11202GParamBufForSPIFlash>([&](auto* i) { return p.GetRcvXM11202GParamBufForSPIFlash(i); }, image);
        return TakeImage<SRcvICND2260ParamBufForSPIFlash>([&](auto* i) { return p.GetRcvICND2260ParamBufForSPIFlash(i); }, image);
    case kAreaMain:
        return TakeImage<SRcvParamBufForSPIFlash>([&](auto* i) { return p.GetRcvParamBufForSPIFlash(i); }, image);
    case kAreaGammaCali:
        return TakeImage<SRcvGammaCaliBufForSPIFlash>([&](auto* i) { return p.GetRcvGammaCaliBufForSPIFlash(i); }, image);
    case kAreaRouteTable:
        return TakeImage<SRcvRouteTableExBufForSPIFlash>([&](auto* i) { return p.GetRcvRouteTableExBufForSPIFlash(i); }, image);
    case kAreaMultiModule:
        return TakeImage<SRcvMultiModuleParamBufForSPIFlash>([&](auto* i) { return p.GetRcvMulti_ModuleRouteBufForSPIFlash(i); }, image);
    case kAreaRemapping:
        // This is the one case that reads `capacity`; the other areas ignore it.
        return TakeImage<SRcvDataRemappingSheetBufForSPIFlash>([&](auto* i) { return p.GetRcvDataRemappingSheetBufForSPIFlash(i, capacity); }, image);
    case kAreaAntiPixel:
        return TakeImage<SRcvAntiPixelSequenceBufForSPIFlash>([&](auto* i) { return p.GetRcvAntiPixelSequenceBufForSPIFlash(i); }, image);
    case kAreaBackupOne:
        return TakeImage<SRcvParamBackupExBufForSPIFlash>([&](auto* i) { return p.GetRcvParamBackupExOneBufForSPIFlash(i); }, image);
    case kAreaBackupTwo:
        return TakeImage<SRcvParamBackupExBufForSPIFlash>([&](auto* i) { return p.GetRcvParamBackupExTwoBufForSPIFlash(i); }, image);
    case kAreaShutterSync:
        return TakeImage<SRcvShutterSyncBufForSPIFlash>([&](auto* i) { return p.GetRcvShutterSyncBufForSPIFlash(i); }, image);
    default:
        return hvn::E_BAD_ARG;
    }
}

int CRcvCommandManager::GetEepromImage(SRcvParamBufForEeprom& image)
{
    // AppendEepromImage hands in an uncleared local, so this clearing is what makes bytes the
    // getter does not fill go out as zero.
    std::memset(&image, 0, sizeof image);
    return m_pParam->GetRcvParamBufForEeprom(&image);
}

// --- packs -----------------------------------------------------------------------

int CRcvCommandManager::AppendRegisterWrite(uint8_t kind, uint8_t command, int32_t card, uint32_t address,
                                            const uint8_t* data, uint32_t length, int wait, CTimedCommandList& list)
{
    SControlPack pack(kRegisterPackBytes, kind, card, command);
    length = std::min(length, kMaxRegisterData);
    // Address in bytes 6 to 9, length in bytes 10 to 13, data from byte 14. The length field holds
    // the value after the cut to 256, so it agrees with the bytes copied below. Null data or
    // length 0 is valid and leaves the data area zero, as the 135 and 138 packs need.
    pack.BE32(6, address);
    pack.BE32(10, length);
    if (data && length > 0)
        std::memcpy(pack.bytes + kRegisterData, data, length);
    return list.Append(pack.bytes, pack.length, wait);
}

int CRcvCommandManager::AppendSaveToFlash(int32_t card, int mask, CTimedCommandList& list)
{
    SControlPack pack = ParamPack(0, card, kSaveToFlash);
    // Mask bits 0 to 2 go out inverted, bits 3 and 4 as they are, one byte each from byte 10. Mask
    // 1 gives 0 1 1 0 0, mask 3 gives 0 0 1 0 0, mask 4 gives 1 1 0 0 0 and mask 16 gives 1 1 1 0
    // 1. A mask of 0 is thus not an all-zero pack.
    pack.bytes[kParamData + 0] = uint8_t(1 - (mask & 1));
    pack.bytes[kParamData + 1] = uint8_t(1 - ((mask >> 1) & 1));
    pack.bytes[kParamData + 2] = uint8_t(1 - ((mask >> 2) & 1));
    pack.bytes[kParamData + 3] = uint8_t((mask >> 3) & 1);
    pack.bytes[kParamData + 4] = uint8_t((mask >> 4) & 1);
    return list.Append(pack.bytes, pack.length, kSaveWait);
}

int CRcvCommandManager::AppendCommand102(int32_t card, uint8_t value, CTimedCommandList& list)
{
    SControlPack pack = ParamPack(0, card, kCommand102);
    pack.bytes[kParamData] = value;
    return list.Append(pack.bytes, pack.length, kSaveWait);
}

// One byte into a card register: its EEPROM copy first, then the register.
int CRcvCommandManager::AppendByteSwitch(int32_t card, uint32_t address, uint8_t value, CTimedCommandList& list)
{
    // Both packs carry the same byte and differ in kind and wait: kind 27 with 6 ms, then kind 25
    // with 100 ms. If the first does not fit, the second is not tried.
    const int result = AppendRegisterWrite(kEepromRegisterKind, kWrite, card, address, &value, 1, kEepromWait, list);
    return result < 0 ? result : AppendRegisterWrite(kRegisterKind, kWrite, card, address, &value, 1, kSwitchWait, list);
}

int CRcvCommandManager::AppendFlashAreaWrite(const SFlashImage& image, int area, int pages, int32_t card, int offset,
                                             bool erase, CTimedCommandList& list)
{
    // Without pages nothing is added, not even the erase, so an empty image leaves the flash area
    // as it was.
    if (pages <= 0)
        return 0;
    int result = 0;
    if (erase) {
        const SControlPack pack = ParamPack(area, card, kEraseArea);
        if ((result = list.Append(pack.bytes, pack.length, kEraseAreaWait)) < 0)
            return result;
    }
    // Limits the copy to the data area, so the trailer behind it never reaches a page. The second
    // bound covers an image whose byte vector is shorter than its stated data size.
    const size_t end = std::min(image.dataBytes, image.bytes.size());
    for (int i = 0; i < pages; ++i) {
        const size_t from = size_t(offset) + size_t(rcvimage::kPageBytes) * size_t(i);
        // The page number counts 256-byte steps from the start of the area and wraps to fit its
        // byte. With offset 4608 the first page is 18 and the fourth is 21. The offset should be a
        // multiple of 256: the division drops a remainder, while `from` keeps it.
        SControlPack pack = ParamPack(area, card, kWritePage, (offset / 256 + i) % 256);
        // Pages past the image's data area carry zeros.
        if (from < end)
            std::memcpy(pack.bytes + kParamData, image.bytes.data() + from, std::min(rcvimage::kPageBytes, end - from));
        if ((result = list.Append(pack.bytes, pack.length, kPageWait)) < 0)
            return result;
    }
    return 0;
}

int CRcvCommandManager::AppendFlashImage(int area, int32_t capacity, int32_t card, CTimedCommandList& list)
{
    SFlashImage image;
    const int result = GetFlashImage(area, capacity, image);
    // A getter's failure returns before anything of this area is in the list. On success the image
    // is written from offset 0, after an erase.
    return result < 0 ? result : AppendFlashAreaWrite(image, area, image.pages, card, 0, true, list);
}

int CRcvCommandManager::AppendMainImage(int32_t card, CTimedCommandList& list)
{
    SFlashImage image;
    int result = GetFlashImage(kAreaMain, 0, image);
    if (result < 0)
        return result;
    // The area is erased once here, and the segments below are written with erase off. An erase
    // per segment would wipe the segments written before it. Unlike in AppendFlashAreaWrite, this
    // erase goes into the list even if each segment turns out empty.
    const SControlPack erase = ParamPack(kAreaMain, card, kEraseArea);
    if ((result = list.Append(erase.bytes, erase.length, kEraseAreaWait)) < 0)
        return result;
    for (int entry : kMainSegments) {
        const size_t at = kSegmentTable + 4 * size_t(entry);
        // An image too short to hold this table entry ends the loop without an error; the segments
        // before it stay in the list.
        if (at + 4 > image.bytes.size())
            break;
        // An entry with the bytes 00 12 xx 04 means offset 0x1200 = 4608 and 4 pages, so pages 18
        // to 21 are written. A page count of 0 skips the entry.
        const int offset = tq::LoadU16LE(image.bytes.data() + at);
        const int pages = image.bytes[at + 3];
        if ((result = AppendFlashAreaWrite(image, kAreaMain, pages, card, offset, false, list)) < 0)
            return result;
    }
    return 0;
}

int CRcvCommandManager::AppendEepromImage(int32_t card, CTimedCommandList& list)
{
    SRcvParamBufForEeprom eeprom;
    int result = GetEepromImage(eeprom);
    if (result < 0)
        return result;
    const uint8_t* e = eeprom.bytes;
    // The register-64 bytes run from byte 19 for L bytes, within the image.
    const uint32_t l = std::min<uint32_t>(tq::LoadU16LE(e + 126), uint32_t(sizeof eeprom.bytes) - 19);
    // Flag bit 0 lengthens the write at address 75 by one byte. Only then does e[88] reach address
    // 76, the one the seam switch writes.
    const bool twoBytes = (m_pParam->frameParamBlock.flags & 0x01) != 0;
    const uint8_t item75[] = {e[25], e[88]};
    // Thirteen bytes for addresses 77 to 89. The pairs 32/33 and 34/35 change places on the way,
    // and byte 31 is not sent.
    const uint8_t item77[] = {e[27], e[28], e[29], e[30], e[33], e[32], e[35], e[34], e[36], e[37], e[38], e[39], e[40]};
    // Goes out after item77 and over its last five addresses: 85 and 86 receive the same bytes
    // again, 87 to 89 end as zero. Swapping the two packs would leave e[38] to e[40] there
    // instead.
    const uint8_t item85[] = {e[36], e[37], 0, 0, 0};
    const uint8_t item124[] = {e[123], e[95], e[98], e[101], e[100]};
    const uint8_t item178[] = {e[75], e[118], e[119], e[120], e[121]};
    uint8_t item206[16];
    // Eight byte pairs from image bytes 102 to 117, each turned round: e[103], e[102] first,
    // e[117], e[116] last.
    for (int k = 0; k < 8; ++k) {
        item206[2 * k] = e[103 + 2 * k];
        item206[2 * k + 1] = e[102 + 2 * k];
    }
    // Packs image bytes 66 to 94 closely, leaving out 75, which item178 carries, and 88, which
    // item75 carries. Index 26 stays zero. Index 27 lands on address 226 + 27 = 253, the one the
    // Gradix switch writes, so e[94] sets that register in a save.
    uint8_t item226[28] = {};
    std::memcpy(item226, e + 66, 9);
    std::memcpy(item226 + 9, e + 76, 12);
    std::memcpy(item226 + 21, e + 89, 5);
    item226[27] = e[94];
    struct SItem {
        uint8_t command;
        uint32_t address;
        const uint8_t* data;
        uint32_t length;
    };
    // The order matters: the 135 pack has to follow the 134 writes, and item85 has to follow
    // item77. A register length of 0 in the image still yields a first pack, just without data.
    const SItem items[] = {
        {kWrite, kRegCaliSwitch, e + 19, l},
        {kWrite, kRegCoefSource, item75, twoBytes ? 2u : 1u},
        {kWrite134, 77, item77, sizeof item77},
        {kWrite134, 85, item85, sizeof item85},
        {kWrite134, 111, e + 42, 1},
        {kWrite134, 113, e + 122, 1},
        {kWrite134, 124, item124, sizeof item124},
        {kWrite134, 178, item178, sizeof item178},
        {kWrite134, 206, item206, sizeof item206},
        {kWrite134, 226, item226, sizeof item226},
        {kCommit135, 0, nullptr, 0},
    };
    const size_t n = sizeof items / sizeof items[0];
    for (size_t i = 0; i < n; ++i) {
        const SItem& it = items[i];
        // The closing pack gets 100 ms, the writes before it 6 ms each.
        const int wait = i + 1 == n ? kSwitchWait : kEepromWait;
        if ((result = AppendRegisterWrite(kRegisterKind, it.command, card, it.address, it.data, it.length, wait, list)) < 0)
            return result;
    }
    return 0;
}

int CRcvCommandManager::AppendCurrentInfo(int32_t card, CTimedCommandList& list)
{
    // Both buffers start as zeros, so what the getters do not fill is sent as zero. The blocks
    // cover addresses 256 to 279 and 295 to 316; the 138 pack after them has the longest wait of
    // this step, 450 ms.
    uint8_t current[24] = {};
    m_pParam->GetRcvCurrentInfoForEeprom(current);
    uint8_t thermal[22] = {};
    m_pParam->GetRcvThermalCaliInfoForEeprom(thermal, int(sizeof thermal));
    int result = AppendRegisterWrite(kRegisterKind, kWrite137, card, kRegCurrent, current, sizeof current, kEepromWait, list);
    if (result >= 0)
        result = AppendRegisterWrite(kRegisterKind, kWrite137, card, kRegThermal, thermal, sizeof thermal, kEepromWait, list);
    if (result >= 0)
        result = AppendRegisterWrite(kRegisterKind, kCommit138, card, 0, nullptr, 0, kCommand138Wait, list);
    return result;
}

int CRcvCommandManager::AppendSaveTrailer(int32_t card, CTimedCommandList& list)
{
    const SRcvImageOptions& o = m_pParam->imageOptions;
    int result = AppendSaveToFlash(card, 3, list);
    // Reads the marker flags that GetCaliSwitchCMDData stores, so a save made after calibration
    // was switched on gets the extra 102 pack with value 0, and one made after it was switched off
    // does not.
    if (result >= 0 && (o.markerFlag1 || o.markerFlag2))
        result = AppendCommand102(card, 0, list);
    if (result >= 0 && SaveEndsWithMask16(*m_pParam))
        result = AppendSaveToFlash(card, 16, list);
    return result;
}

int CRcvCommandManager::AppendCabinetSizeWrite(int32_t card, CTimedCommandList& list)
{
    // The block starts at address 2, so width lands on 6 and 7 and height on 8 and 9, high byte
    // first: a width of 384 is sent as 01 80. The rest of addresses 2 to 43 is written as zero.
    uint8_t size[42] = {};
    tq::StoreU16BE(size + 4, m_pParam->GetMaxWidth());
    tq::StoreU16BE(size + 6, m_pParam->GetMaxHeight());
    // Clears addresses 146 to 177. The save command with mask 4 comes last, after both register
    // writes.
    const uint8_t zeros[32] = {};
    int result = AppendRegisterWrite(kRegisterKind, kWrite, card, kRegCabinetSize, size, sizeof size, kSwitchWait, list);
    if (result >= 0)
        result = AppendRegisterWrite(kRegisterKind, kWrite, card, kRegCabinet146, zeros, sizeof zeros, kSwitchWait, list);
    if (result >= 0)
        result = AppendSaveToFlash(card, 4, list);
    return result;
}

// --- the lists -----------------------------------------------------------------

template <typename Request, typename Build>
int32_t CRcvCommandManager::RunTimedList(Request* request, Build&& build)
{
    // The parameter set is checked here for all timed lists, so the build functions use m_pParam
    // without a test of their own.
    if (!request || !request->entries || !m_pParam)
        return hvn::E_NULL_ARG;
    // The sums belong to the manager and are shared by its lists. Without this reset the waits of
    // an earlier list would count into the progress of this one.
    m_sums = rcvpacket::SWaitSums();
    // On entry the request's count is the number of entries the caller has room for; on success it
    // is replaced by the number used.
    CTimedCommandList list(request->entries, request->count, m_sums);
    const int result = build(list);
    if (result < 0)
        return result;
    // Progress is a share of the total wait, which is known only once the list is complete, so the
    // marks are set in a second pass.
    rcvpacket::MarkProgress(request->entries, 0, list.Count(), m_sums);
    request->count = list.Count();
    return 0;
}

int32_t CRcvCommandManager::GetCaliSwitchCMDData(SRcvSwitchCmdRequest* request)
{
    return RunTimedList(request, [&](CTimedCommandList& list) {
        CHWParamRcvGeneral& p = *m_pParam;
        SRcvImageOptions& o = p.imageOptions;
        const int32_t card = request->card;
        const bool on = request->on != 0;
        // Mode 0 sets flag 1 and gives marker 0x77; mode 1 sets flag 2 and gives 0x99; switched
        // off, both flags and the marker are 0. Flag 2 is tested first, so it decides when both
        // are set: mode 2 gives flags 3 and 2 and also ends as 0x99.
        o.markerFlag1 = on ? uint8_t(request->caliMode ^ 1) : 0;
        o.markerFlag2 = on ? request->caliMode : 0;
        // Stored and sent when switching off too. The write below is one byte long, so address 76
        // is not touched.
        o.cardSettings[4] = request->coefSource;
        const uint8_t marker = o.markerFlag2 ? 0x99 : o.markerFlag1 ? 0x77 : 0;
        int result = AppendRegisterWrite(kRegisterKind, kWrite, card, kRegCaliSwitch, &marker, 1, kSwitchWait, list);
        if (result >= 0)
            result = AppendRegisterWrite(kRegisterKind, kWrite, card, kRegCoefSource, &o.cardSettings[4], 1, kSwitchWait, list);
        if (result >= 0)
            result = AppendSaveToFlash(card, 1, list);
        if (result >= 0 && on) {
            // The value is 1 only if command102Flag is set and coefSource is 0; every other
            // combination sends 0. Switching off leaves the pack out, so that list ends after the
            // mask 1 save with waits of 100 + 100 + 500 = 700 ms.
            const uint8_t value = request->command102Flag == 0 ? 0 : (request->coefSource == 0 ? 1 : 0);
            result = AppendCommand102(card, value, list);
        }
        if (result >= 0 && on && SaveEndsWithMask16(p))
            result = AppendSaveToFlash(card, 16, list);
        return result;
    });
}

int32_t CRcvCommandManager::GetGammaCaliCMDData(SRcvSwitchCmdRequest* request)
{
    return RunTimedList(request, [&](CTimedCommandList& list) {
        // The setter has to run first: the byte sent is gammaCaliFlags as it stands after the
        // call, not the request's own value.
        m_pParam->SetGammaCalibrationEnable(request->on != 0);
        return AppendByteSwitch(request->card, kRegGammaCali, m_pParam->gammaCaliFlags, list);
    });
}

int32_t CRcvCommandManager::GetGradixSwitchCMDData(SRcvSwitchCmdRequest* request)
{
    return RunTimedList(request, [&](CTimedCommandList& list) {
        // As with gamma calibration, the set is changed first and the resulting screenShake byte
        // is what goes out.
        if (request->on)
            m_pParam->SetScreenShakeParam(1, 6);
        else
            m_pParam->SetScreenShakeParam(0, 0);
        return AppendByteSwitch(request->card, kRegGradix, m_pParam->screenShake, list);
    });
}

int32_t CRcvCommandManager::GetSeamSwitchCMDData(SRcvSwitchCmdRequest* request)
{
    return RunTimedList(request, [&](CTimedCommandList& list) {
        // The seam-correction byte: the one the EEPROM image carries to
        // register 76.
        m_pParam->frameParamBlock.byteB = request->on ? 2 : 0;
        return AppendByteSwitch(request->card, kRegSeam, m_pParam->frameParamBlock.byteB, list);
    });
}

int32_t CRcvCommandManager::GetColorBlockCMDData(SRcvColorBlockRequest* request)
{
    return RunTimedList(request, [&](CTimedCommandList& list) {
        const int32_t card = request->card;
        auto block = [&](int area, uint8_t command) {
            SControlPack pack(kParamPackBytes, kParamKindHigh, card, command);
            pack.bytes[7] = uint8_t(area);
            return pack;
        };
        SControlPack eraseValue = block(kAreaColorValue, kEraseBlock);
        SControlPack value = block(kAreaColorValue, kWritePage);
        // The value goes low byte first, so 0x1234 becomes 34 12 in bytes 10 and 11. The record
        // further down is copied as it lies in memory, so its structure layout is part of the pack
        // format.
        tq::StoreU16LE(value.bytes + kParamData, request->value);
        SControlPack eraseRecord = block(kAreaColorRecord, kEraseBlock);
        SControlPack record = block(kAreaColorRecord, kWritePage);
        std::memcpy(record.bytes + kParamData, &request->record, sizeof request->record);
        // Each area is erased right before its own write, value first and record second. The four
        // waits add up to 200 + 10 + 200 + 10 = 420 ms.
        int result = list.Append(eraseValue.bytes, eraseValue.length, kBlockEraseWait);
        if (result >= 0)
            result = list.Append(value.bytes, value.length, kBlockWriteWait);
        if (result >= 0)
            result = list.Append(eraseRecord.bytes, eraseRecord.length, kBlockEraseWait);
        if (result >= 0)
            result = list.Append(record.bytes, record.length, kBlockWriteWait);
        return result;
    });
}

int32_t CRcvCommandManager::GetModuleColorBlockCMDData(SRcvModuleColorBlockRequest* request)
{
    return RunTimedList(request, [&](CTimedCommandList& list) {
        auto modulePack = [&](uint8_t command, int area) {
            SControlPack pack(kModulePackBytes, kModuleKind, request->card, command);
            // The module is addressed by two bytes, which moves the area to byte 9 and the data to
            // byte 12, two bytes later than in a parameter pack.
            pack.bytes[7] = uint8_t(request->moduleA);
            pack.bytes[8] = uint8_t(request->moduleB);
            pack.bytes[9] = uint8_t(area);
            return pack;
        };
        // Call this after the data is in place, since later changes would not be covered. The
        // header lies outside the checksum, so card and module do not affect it. The on, off and
        // erase packs are not sealed and keep zeros there.
        auto sealed = [](SControlPack& pack) {
            tq::StoreU32LE(pack.bytes + kModuleCrcAt, Crc32(pack.bytes + kModuleCrcFrom, kModuleCrcAt - kModuleCrcFrom));
        };
        SControlPack value = modulePack(kWritePage, kAreaModuleValue);
        tq::StoreU16LE(value.bytes + kModuleData, request->value);
        sealed(value);
        SControlPack record = modulePack(kWritePage, kAreaModuleRecord);
        std::memcpy(record.bytes + kModuleData, &request->record, sizeof request->record);
        sealed(record);
        // The array holds copies of the packs, so value and record must be finished before this
        // point. Each area gets its own on, erase, write and off sequence of 20 + 200 + 20 + 20 =
        // 260 ms, 520 ms for both.
        const struct {
            SControlPack pack;
            int wait;
        } steps[] = {
            {modulePack(kModuleOn, 0), kModuleWait},
            {modulePack(kEraseBlock, kAreaModuleValue), kBlockEraseWait},
            {value, kModuleWait},
            {modulePack(kModuleOff, 0), kModuleWait},
            {modulePack(kModuleOn, 0), kModuleWait},
            {modulePack(kEraseBlock, kAreaModuleRecord), kBlockEraseWait},
            {record, kModuleWait},
            {modulePack(kModuleOff, 0), kModuleWait},
        };
        for (const auto& s : steps) {
            const int result = list.Append(s.pack.bytes, s.pack.length, s.wait);
            if (result < 0)
                return result;
        }
        return 0;
    });
}

int32_t CRcvCommandManager::GetSaveCMDData(SRcvSaveCmdRequest* request)
{
    return RunTimedList(request, [&](CTimedCommandList& list) {
        CHWParamRcvGeneral& p = *m_pParam;
        const int32_t card = request->card;
        const bool hdr = p.gammaSwitchA != 0;
        const bool hlg = p.gammaSwitchB != 0;
        const bool chipImage = p.IsSC6660SeriesChip() || p.IsSC6618SeriesChip() || p.IsSC6618MultiChip() ||
                               p.IsXM11202GSeries() || p.IsICND2260Series();
        // Worked out once and handed to each image step, though only the data-remapping sheet uses
        // it. It is 0 when no detected card matches.
        const int32_t capacity = GetDataRemappingCapacity(request->targetA, request->targetB, card);
        int result = AppendFlashImage(kAreaGamma, 0, card, list);
        // Once a step has failed, the later calls do nothing and the first failure stays in
        // `result`. The steps can therefore be listed without a check between them.
        auto image = [&](bool condition, int area) {
            if (result >= 0 && condition)
                result = AppendFlashImage(area, capacity, card, list);
        };
        // The HDR area is written for HLG as well, so an HLG set fills areas 10 and 215, and 224
        // too when GetVideoSoureBit returns 4.
        image(hdr || hlg, kAreaHdrGamma);
        image(p.GetVideoSoureBit() == 4 && hlg, kAreaHlg12);
        image(hlg, kAreaHlgInterpolation);
        image(chipImage, kAreaChipRegisters);
        // The main image has its own step because its pages come from the segment table, not from
        // one run starting at offset 0.
        if (result >= 0)
            result = AppendMainImage(card, list);
        image(p.IsEnableGammaCalibration(), kAreaGammaCali);
        image(true, kAreaRouteTable);
        image(p.cabinetKind != 2, kAreaMultiModule);
        image(true, kAreaRemapping);
        image(true, kAreaAntiPixel);
        image(true, kAreaBackupOne);
        image(true, kAreaBackupTwo);
        image(p.IsSupportShutterSync(), kAreaShutterSync);
        if (result >= 0)
            result = AppendEepromImage(card, list);
        if (result >= 0)
            result = AppendCurrentInfo(card, list);
        // The save commands come after the register writes of the two steps before. The cabinet
        // size, when asked for, follows with a mask 4 save of its own.
        if (result >= 0)
            result = AppendSaveTrailer(card, list);
        if (result >= 0 && request->cabinet)
            result = AppendCabinetSizeWrite(card, list);
        return result;
    });
}

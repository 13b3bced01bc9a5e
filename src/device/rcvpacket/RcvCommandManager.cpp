// The packet lists of the command manager: every parameter packet of the
// set, and the shorter list of a camera-synchronised wall.
#include "rcvpacket/RcvCommandManager.h"

#include "rcvparam/packs/PackMath.h"
#include "rcvparam/packs/SendAndSaveRcvParam.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ParamPacks.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "chip/SC6618MultiLib.h"
#include "tqcommon/Assert.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace pp = parampack;

namespace {

// Numbers of packets the work buffers are allocated for. They also limit what goes into a list,
// since AppendFirst takes no more than its buffer holds.
constexpr int kPixelSequencePacks = 64;
constexpr int kVoidLinePacks = 4;
constexpr int kAntiVoidLinePacks = 8;
constexpr int kGammaCaliPacks = 24;
constexpr int kGammaCali24Packs = 48;
constexpr int kGammaCaliDeltaPacks = 6;
constexpr int kRemappingPacks = 64;
constexpr int kMultiModulePacks = 32;
constexpr int kEepromPacks = 256;
constexpr int kRegisterListPacks = 64;
constexpr int kSC6660Packs = 16;
constexpr int kSC6618Packs = 8;
constexpr int kSC6618MultiSections = 4;
// Bytes of section length that count as one packet when AppendChipRegisters works out how many to
// send.
constexpr size_t kChipLibBlock = 1024;

// Chooses the gamma builder in AppendGammaDepth: kStandard takes the plain ones, the other two
// share the HDR builders and differ only in the flag passed to them.
enum EFamily { kStandard = 0, kHdr = 1, kHlg = 2 };

// count packs of a kind, cleared with the kind in byte 0.
std::vector<uint8_t> Prepared(const pp::SPackKind& kind, int count)
{
    std::vector<uint8_t> packs(kind.size * size_t(count));
    pp::PreparePacks(packs.data(), count, kind);
    return packs;
}

// The same with bytes 3-4 (the card index of these kinds) set to 0xFFFF.
std::vector<uint8_t> PreparedToAll(const pp::SPackKind& kind, int count)
{
    std::vector<uint8_t> packs = Prepared(kind, count);
    for (int i = 0; i < count; ++i) {
        packs[kind.size * size_t(i) + 3] = 0xFF;
        packs[kind.size * size_t(i) + 4] = 0xFF;
    }
    return packs;
}

} // namespace

// The caller's slots and the packets written so far.
class CRcvCommandManager::CPacketList {
public:
    // `capacity` is the number of slots the caller supplied. Packets are copied straight into the
    // caller's buffers, so a list that fails half way leaves its earlier packets there.
    CPacketList(uint8_t** buffers, int32_t* sizes, int32_t capacity)
        : m_buffers(buffers), m_sizes(sizes), m_capacity(capacity)
    {
    }

    int Free() const { return m_capacity - m_count; }
    int32_t Count() const { return m_count; }

    int Append(const uint8_t* packet, size_t length)
    {
        return CRcvCommandManager::AppendPacket(packet, int32_t(length), m_buffers, m_sizes, Free(), &m_count);
    }
    // Packets first .. first + n - 1 of an array of one kind.
    int AppendRange(const std::vector<uint8_t>& packs, const pp::SPackKind& kind, int first, int n)
    {
        // Stops at the first packet that cannot be placed; those before it stay in the list and
        // remain counted.
        for (int i = first; i < first + n; ++i) {
            const int result = Append(packs.data() + kind.size * size_t(i), kind.size);
            if (result < 0)
                return result;
        }
        return 0;
    }
    // Takes a count reported by a builder and bounds it both ways: a negative one adds nothing,
    // and 70 for a buffer of 64 packets adds 64, so the copy never leaves the buffer.
    int AppendFirst(const std::vector<uint8_t>& packs, const pp::SPackKind& kind, int n)
    {
        const int available = int(packs.size() / kind.size);
        return AppendRange(packs, kind, 0, std::clamp(n, 0, available));
    }

private:
    uint8_t** m_buffers;
    int32_t* m_sizes;
    int32_t m_capacity;
    int32_t m_count = 0;
};

CRcvCommandManager::CRcvCommandManager(IDeviceManager* deviceManager, CHWParamRcvGeneral* param)
    : m_pDeviceManager(deviceManager), m_pParam(param)
{
    // The list methods test the parameter set again and answer E_NULL_ARG, whereas a missing
    // device manager only makes the remapping capacity 0.
    TQ_ASSERT_MSG(deviceManager, "m_pDeviceManager");
    TQ_ASSERT_MSG(param, "pGeneral");
}

CRcvCommandManager::~CRcvCommandManager() = default;

int32_t CRcvCommandManager::SetGammaSeperateFlag(bool separate)
{
    m_separateGamma = separate;
    return 0;
}

// `sizes` works in both directions: the entry at the next slot gives the room of that buffer and
// is then replaced by the packet's length. A caller reusing its arrays must restore the sizes
// first. A 1024-byte buffer that took a 100-byte packet would otherwise count as 100 bytes.
int32_t CRcvCommandManager::AppendPacket(const uint8_t* packet, int32_t length, uint8_t** buffers, int32_t* sizes,
                                         int32_t freeSlots, int32_t* count)
{
    if (!buffers || !sizes || !packet || !count)
        return hvn::E_NULL_ARG;
    // Must precede the look at `sizes`, because with no free slot the index lies past the caller's
    // arrays.
    if (freeSlots <= 0 || length < 0)
        return hvn::E_BAD_ARG;
    const int32_t index = *count;
    if (index < 0 || sizes[index] < length)
        return hvn::E_BAD_ARG;
    if (!buffers[index])
        return hvn::E_NULL_ARG;
    std::memcpy(buffers[index], packet, size_t(length));
    sizes[index] = length;
    *count = index + 1;
    // The count moves only after the copy, so a refused packet leaves the slot, its size and the
    // count unchanged.
    return 0;
}

int32_t CRcvCommandManager::GetDataRemappingCapacity(int32_t a, int32_t b, int32_t c)
{
    // Each missing link (manager, receiver information, card record) ends in a capacity of 0,
    // which is an answer and not an error code.
    IReceiverInfo* info = m_pDeviceManager ? m_pDeviceManager->GetReceiverInfo() : nullptr;
    const SRcvCardRecord* card = info ? info->GetInfoEx(a, b, c) : nullptr;
    if (!card)
        return 0;
    // Only the low four bits are the code: a byte of 0x35 is looked up as 5.
    return rcvpacket::RemappingCapacityOfCode(rcvcard::GetU8(*card, rcvcard::kRemapping) & 0x0F);
}

// --- the steps of the lists --------------------------------------------------

int CRcvCommandManager::AppendChipCustomPlus(CSendAndSaveRcvParam& b, CPacketList& out)
{
    // As in the other steps, 0 without a packet means that the step does not apply, and the list
    // goes on.
    if (!m_pParam->IsMultiRegisterChip())
        return 0;
    std::vector<uint8_t> pack = Prepared(pp::kChipCustomPlus, 1);
    pack[pp::kSequence] = 1;
    const int result = b.GetChipCustomPlusParamPack(pack.data());
    return result < 0 ? result : out.Append(pack.data(), pack.size());
}

int CRcvCommandManager::AppendDataSwap(CSendAndSaveRcvParam& b, CPacketList& out)
{
    CHWParamRcvGeneral& p = *m_pParam;
    // One of the three conditions is enough for the packet to be sent.
    if ((p.outputMode & 0x0F) != 5 && p.GetOutPutModel() != 7 && !p.IsMultiRegisterDecodingChip())
        return 0;
    std::vector<uint8_t> pack = Prepared(pp::kDataSwapEx2, 1);
    pack[pp::kSequence] = 2;
    // Fills bytes 4-67 with 0x40 to 0x7F in ascending order before the builder runs, so an entry
    // the builder does not write keeps this value.
    for (int i = 0; i < 64; ++i)
        pack[4 + size_t(i)] = uint8_t(0x40 + i);
    const int result = b.GetDataSwapEx2ParamPack(pack.data());
    return result < 0 ? result : out.Append(pack.data(), pack.size());
}

int CRcvCommandManager::AppendBasic(CSendAndSaveRcvParam& b, CPacketList& out)
{
    // This packet has its own size and preparation and goes into every list that calls this step,
    // whatever the chip.
    std::vector<uint8_t> pack(pp::basic::kSize);
    pp::PrepareBasicPack(pack.data());
    const int result = b.GetBasicParamPack(pack.data());
    return result < 0 ? result : out.Append(pack.data(), pack.size());
}

int CRcvCommandManager::AppendGammaCalibration(CSendAndSaveRcvParam& b, CPacketList& out)
{
    if (!m_pParam->IsEnableGammaCalibration())
        return 0;
    std::vector<uint8_t> packs = Prepared(pp::kGammaCalibration, kGammaCaliPacks);
    // Starts at the room of the buffer; the builder gets its address and may change it to the
    // number it made.
    int count = kGammaCaliPacks;
    int result = b.GetGammaCalibrationPack(packs.data(), &count);
    if (result < 0 || (result = out.AppendFirst(packs, pp::kGammaCalibration, count)) < 0)
        return result;
    // Then the 24-bit packs of an extended calibration, else the delta
    // packs: the packs a parameter send gives the cards.
    if (m_pParam->gammaCaliEnable) {
        // The two kinds exclude each other, and their packets are taken in full because these
        // builders report no count.
        std::vector<uint8_t> wide = Prepared(pp::kGammaCali24bit, kGammaCali24Packs);
        result = b.GetGammaCali24bitPack(wide.data());
        return result < 0 ? result : out.AppendFirst(wide, pp::kGammaCali24bit, kGammaCali24Packs);
    }
    std::vector<uint8_t> delta = Prepared(pp::kGammaCaliNewDelta, kGammaCaliDeltaPacks);
    result = b.GetGammaCaliNewDeltaPack(delta.data());
    return result < 0 ? result : out.AppendFirst(delta, pp::kGammaCaliNewDelta, kGammaCaliDeltaPacks);
}

// Builds one gamma table of one family at one depth. `bits` is 8, 10 or 12, and packet count and
// builder must be chosen for the same depth, since the builder writes into a buffer sized by that
// count. With `checkRoom` one case is tested for free slots beforehand; elsewhere a full list
// shows up only when Append refuses a packet.
int CRcvCommandManager::AppendGammaDepth(CSendAndSaveRcvParam& b, int family, int bits, bool checkRoom,
                                         CPacketList& out)
{
    const bool hlg = family == kHlg;
    int packCount = pp::gammapack::kPacks8;
    if (bits == 12)
        packCount = pp::gammapack::kPacks12;
    else if (bits == 10)
        packCount = pp::gammapack::kPacks10;
    const bool scl8080 = m_pParam->IsSCL8080Series();
    if (bits == 8 && scl8080 && hlg && checkRoom && out.Free() < pp::gammapack::kPacks8)
        return hvn::E_BAD_ARG;
    std::vector<uint8_t> packs = Prepared(pp::kGamma, packCount);
    int result = 0;
    switch (bits) {
    case 12:
        result = family == kStandard ? b.Get12bitGammaTablePack(packs.data())
                                     : b.GetHDR12bitGammaTablePack(packs.data(), hlg);
        break;
    case 10:
        result = family == kStandard ? b.Get10bitGammaTablePack(packs.data())
                                     : b.GetHDR10bitGammaTablePack(packs.data(), hlg);
        break;
    default:
        result = family == kStandard ? b.GetGammaTablePack(packs.data()) : b.GetHDRGammaTablePack(packs.data(), hlg);
        break;
    }
    if (result < 0)
        return result;
    // The 10-bit and 12-bit packets go out as built, without the change of kind below.
    if (bits != 8)
        return out.AppendFirst(packs, pp::kGamma, packCount);
    // The three 8-bit packets in table order, as a parameter send gives
    // them: each carries a third of the table, so none is left out, and the
    // second and third go as the 8-bit tail but for the SCL8080 series.
    if (!scl8080) {
        // Byte 0 of the second and third packet holds the kind. It is replaced after the builder
        // has run, so nothing the builder writes can undo it, and before the copy into the list.
        packs[pp::kGamma.size * 1] = pp::gammapack::kKindTail8;
        packs[pp::kGamma.size * 2] = pp::gammapack::kKindTail8;
    }
    return out.AppendFirst(packs, pp::kGamma, pp::gammapack::kPacks8);
}

int CRcvCommandManager::AppendGammaFamily(CSendAndSaveRcvParam& b, int family, CPacketList& out)
{
    // Depth 4 sends the 12-bit, 10-bit and 8-bit tables in that order, depth 2 the 10-bit and
    // 8-bit ones, and other values the 8-bit table alone.
    const unsigned depth = m_pParam->GetVideoSoureBit();
    int result = 0;
    if (depth == 4 && (result = AppendGammaDepth(b, family, 12, true, out)) < 0)
        return result;
    if ((depth == 4 || depth == 2) && (result = AppendGammaDepth(b, family, 10, true, out)) < 0)
        return result;
    return AppendGammaDepth(b, family, 8, true, out);
}

int CRcvCommandManager::AppendScanTable(CSendAndSaveRcvParam& b, CPacketList& out)
{
    const CHWParamRcvGeneral& p = *m_pParam;
    // These chips get up to two scan packets, as many as the builder reports. Other chips get a
    // single packet from a different builder, and only if high refresh is valid.
    if (p.IsDoubleBufScan() || p.IsMBI5124Scan() || p.IsFM6128Series() || p.IsDP3263Series() ||
        p.IsAXS6018Series() || p.IsD8027Series() || p.IsGW6808Series() || p.IsICND2263Series()) {
        std::vector<uint8_t> packs = Prepared(pp::kScanTable, 2);
        int count = 0;
        const int result = b.GetScanTablePack(packs.data(), &count);
        return result < 0 ? result : out.AppendFirst(packs, pp::kScanTable, std::min(count, 2));
    }
    if (!p.IsHighRefreshValid())
        return 0;
    std::vector<uint8_t> pack = Prepared(pp::kScanTable, 1);
    const int result = b.GetSingleScanTablePack(pack.data());
    return result < 0 ? result : out.Append(pack.data(), pack.size());
}

int CRcvCommandManager::AppendRegisterList(CSendAndSaveRcvParam& b, bool checkRoom, CPacketList& out)
{
    std::vector<uint8_t> packs = Prepared(pp::kChipRegList, kRegisterListPacks);
    int count = 0;
    // Chooses between just two builders, so callers must first make sure that the chip belongs to
    // one of the two series; a different chip would end up with the ICND2260 builder.
    const int result = m_pParam->IsXM11202GSeries() ? b.GetXM11202GParamPack(packs.data(), &count)
                                                    : b.GetICND2260ParamPack(packs.data(), &count);
    if (result < 0)
        return result;
    // A list that does not fit is refused whole.
    if (checkRoom && count > out.Free())
        return hvn::E_BAD_ARG;
    return out.AppendFirst(packs, pp::kChipRegList, count);
}

int CRcvCommandManager::AppendChipRegisters(CSendAndSaveRcvParam& b, CPacketList& out)
{
    CHWParamRcvGeneral& p = *m_pParam;
    // Each path inside this block returns, so these chips never go on to the register list at the
    // end.
    if (p.IsSC6660SeriesChip() || p.IsSC6618SeriesChip() || p.IsSC6618MultiChip()) {
        int result = 0;
        // A chip of this series without its library or flag is not an error: the tests below go on
        // and may end without a packet.
        if (p.IsSC6660SeriesChip() && p.GetSC6660Lib() && p.sc6660Flag) {
            std::vector<uint8_t> packs = Prepared(pp::kChipLibParam, kSC6660Packs);
            result = b.GetSC6660ParamPack(packs.data());
            return result < 0 ? result : out.AppendFirst(packs, pp::kChipLibParam, kSC6660Packs);
        }
        if (p.IsSC6618SeriesChip() && p.GetSC6618Lib()) {
            std::vector<uint8_t> packs = Prepared(pp::kChipLibParam, kSC6618Packs);
            result = b.GetSC6618ParamPack(packs.data());
            return result < 0 ? result : out.AppendFirst(packs, pp::kChipLibParam, kSC6618Packs);
        }
        CSC6618MultiLib* lib = p.GetSC6618MultiLib();
        // Leaves without a packet when the library is absent or the chip is not of the multi kind.
        if (!lib || !p.IsSC6618MultiChip())
            return 0;
        std::vector<uint8_t> packs = Prepared(pp::kChipLibParam, kSC6618MultiMaxPacks);
        if ((result = b.GetSC6618MultiParamPack(packs.data())) < 0)
            return result;
        // The library is told the array size, and the loop below limits the reported section count
        // to it again, so it reads only existing entries.
        int lengths[kSC6618MultiSections] = {};
        int sections = 0;
        lib->GetGenParamBufLen6619(kSC6618MultiSections, lengths, &sections);
        int n = 0;
        // Adds up packets over the sections: lengths of 2048 and 1024 give 2 + 1 = 3. A negative
        // length counts as 0.
        for (int i = 0; i < std::clamp(sections, 0, kSC6618MultiSections); ++i)
            n += std::max(lengths[i], 0) / int(kChipLibBlock);
        // The buffer holds 16 packets and no more can be taken from it.
        if ((result = out.AppendFirst(packs, pp::kChipLibParam, std::min(n, kSC6618MultiMaxPacks))) < 0)
            return result;
        // For this chip the scan packets follow the library packets directly, and a failure here
        // fails the whole step.
        std::vector<uint8_t> scan = Prepared(pp::kScanTable, 2);
        int scanCount = 0;
        if ((result = b.GetScanTablePack(scan.data(), &scanCount)) < 0)
            return result;
        return out.AppendFirst(scan, pp::kScanTable, std::min(scanCount, 2));
    }
    // The full list asks for the room check, so a register list that is too long adds no packet at
    // all.
    if (p.IsXM11202GSeries() || p.IsICND2260Series())
        return AppendRegisterList(b, true, out);
    return 0;
}

int CRcvCommandManager::AppendShutterSync(CSendAndSaveRcvParam& b, CPacketList& out)
{
    // Addressed to all cards through the card index. Whether the set supports shutter sync is left
    // to the caller to test.
    std::vector<uint8_t> pack = PreparedToAll(pp::kShutterSync, 1);
    const int result = b.GetShutterSyncPack(pack.data());
    return result < 0 ? result : out.Append(pack.data(), pack.size());
}

// --- the lists -----------------------------------------------------------------

int32_t CRcvCommandManager::GetSendCMDData(SRcvCommandPackList* list)
{
    // `list->count` comes in as the number of slots and goes out as the number of packets. It is
    // changed only on success, but after a failure the buffers and sizes already used have been
    // overwritten.
    if (!list || !list->buffers || !list->sizes || !m_pParam)
        return hvn::E_NULL_ARG;
    CHWParamRcvGeneral& p = *m_pParam;
    CSendAndSaveRcvParam b(m_pParam);
    CPacketList out(list->buffers, list->sizes, list->count);
    int result = 0;
    // Keeps the code of the latest step and tells whether to go on, so that a chain of || stops at
    // the first failure and `result` holds that step's code.
    auto step = [&](int r) {
        result = r;
        return r >= 0;
    };

    if (!step(AppendChipCustomPlus(b, out)) || !step(AppendDataSwap(b, out)) || !step(AppendBasic(b, out)))
        return result;

    // Void points: the packet goes out as prepared when the set has none.
    std::vector<uint8_t> voidPoint = Prepared(pp::kVoidPointInfo, 1);
    // The mode is tested first, so the builder is not called for a set without void points.
    if (p.voidPointMode != 0 && !step(b.GetVoidPointInfoPack(voidPoint.data())))
        return result;
    if (!step(out.Append(voidPoint.data(), voidPoint.size())))
        return result;

    std::vector<uint8_t> sequence = Prepared(pp::kPixelSequence, kPixelSequencePacks);
    // The same variable serves several builders in turn and is set anew before each, because the
    // previous one may have changed it.
    int count = kPixelSequencePacks;
    if (!step(b.GetPixelSequencePack(sequence.data(), &count)) ||
        !step(out.AppendFirst(sequence, pp::kPixelSequence, count)))
        return result;

    std::vector<uint8_t> voidLines = Prepared(pp::kVoidLineInfo, kVoidLinePacks);
    count = kVoidLinePacks;
    if (!step(b.GetVoidLineInfoPack(voidLines.data(), &count)) ||
        !step(out.AppendFirst(voidLines, pp::kVoidLineInfo, count)))
        return result;

    std::vector<uint8_t> antiVoidLines = Prepared(pp::kAntiVoidLineInfo, kAntiVoidLinePacks);
    // This builder reports an unsigned count. Taking the minimum before the conversion keeps a
    // very large value from turning negative and dropping all the packets.
    unsigned antiCount = kAntiVoidLinePacks;
    if (!step(b.GetAntiVoidLineInfoPack(antiVoidLines.data(), &antiCount)) ||
        !step(out.AppendFirst(antiVoidLines, pp::kAntiVoidLineInfo, int(std::min(antiCount, 8u)))))
        return result;

    if (!step(AppendGammaCalibration(b, out)))
        return result;
    // The two switches are independent, so a set can send the HDR tables, then the HLG tables,
    // then the standard ones, which always follow. With depth 4 each family brings all three
    // depths.
    if (p.gammaSwitchA && !step(AppendGammaFamily(b, kHdr, out)))
        return result;
    if (p.gammaSwitchB && !step(AppendGammaFamily(b, kHlg, out)))
        return result;
    if (!step(AppendGammaFamily(b, kStandard, out)) || !step(AppendScanTable(b, out)) ||
        !step(AppendChipRegisters(b, out)))
        return result;

    // The capacity is 0 when no card record is found; the builder is still called and decides the
    // count.
    std::vector<uint8_t> sheet = PreparedToAll(pp::kDataRemappingSheet, kRemappingPacks);
    count = 0;
    if (!step(b.GetDataRemappingSheetPack(sheet.data(), &count, GetDataRemappingCapacity(-1, -1, -1))) ||
        !step(out.AppendFirst(sheet, pp::kDataRemappingSheet, count)))
        return result;

    // The raw packet bytes are handed to the builder as an array of its packet structure, then
    // copied out again by the kind's size.
    std::vector<uint8_t> antiPixel = Prepared(pp::kAntiPixelSequence, CSendAndSaveRcvParam::kAntiPixelPacks);
    count = 0;
    if (!step(b.GetAntiPixelSequence(reinterpret_cast<SAntiPixelSequencePack*>(antiPixel.data()), &count)) ||
        !step(out.AppendFirst(antiPixel, pp::kAntiPixelSequence, count)))
        return result;

    // Module positions: a builder failure leaves the packet out.
    if (out.Free() <= 0)
        return hvn::E_BAD_ARG;
    std::vector<uint8_t> modules = PreparedToAll(pp::kModulePos, 1);
    // Only the copy goes through `step`: a negative builder code is dropped and the list
    // continues, while a packet that cannot be placed ends it.
    if (b.GetModulePosPack(modules.data()) >= 0 && !step(out.Append(modules.data(), modules.size())))
        return result;

    (void)p.Multi_ModuleDataConversion();
    // The conversion call before this line runs ahead of the route builder, and its result is
    // deliberately discarded, so it cannot stop the list.
    std::vector<uint8_t> routes = Prepared(pp::kMultiModuleRoute, kMultiModulePacks);
    count = 0;
    if (!step(b.GetMultiModuleRoutePack(routes.data(), &count, kMultiModulePacks)) ||
        !step(out.AppendFirst(routes, pp::kMultiModuleRoute, count)))
        return result;

    // The full list sends this packet only to a set that supports it, whereas GetShutterSyncData
    // sends it without asking.
    if (p.IsSupportShutterSync() && !step(AppendShutterSync(b, out)))
        return result;

    // Both EEPROM kinds get a buffer for 256 packets addressed to all cards, but only as many as
    // the builder reports are copied.
    std::vector<uint8_t> eeprom = PreparedToAll(pp::kEeprom, kEepromPacks);
    count = 0;
    if (!step(b.GetEepromPack(eeprom.data(), &count)) || !step(out.AppendFirst(eeprom, pp::kEeprom, count)))
        return result;
    std::vector<uint8_t> eepromInfo = PreparedToAll(pp::kCurrentEeprom, kEepromPacks);
    count = 0;
    if (!step(b.GetCurrentEepromPack(eepromInfo.data(), &count)) ||
        !step(out.AppendFirst(eepromInfo, pp::kCurrentEeprom, count)))
        return result;

    // Overwrites the capacity the caller passed in, so it has to be set again before the list is
    // reused.
    list->count = out.Count();
    return 0;
}

// Builds the shorter list: one gamma table at most instead of all depths, and no void, pixel,
// remapping, module or EEPROM packets. `count` is the number of slots on entry and the number of
// packets on success; a failure leaves it as it was.
int32_t CRcvCommandManager::GetShutterSyncData(uint8_t** buffers, int32_t* sizes, int32_t* count, int32_t depthBits,
                                               int32_t family)
{
    if (!buffers || !sizes || !count || !m_pParam)
        return hvn::E_NULL_ARG;
    CHWParamRcvGeneral& p = *m_pParam;
    CSendAndSaveRcvParam b(m_pParam);
    CPacketList out(buffers, sizes, *count);
    int result = 0;
    if ((result = AppendChipCustomPlus(b, out)) < 0 || (result = AppendDataSwap(b, out)) < 0 ||
        (result = AppendBasic(b, out)) < 0)
        return result;
    // The register list comes right after the basic packet here, before the gamma packets. Its
    // room is not tested beforehand, so a list that is too long fails after some of its packets
    // have been copied.
    if ((p.IsXM11202GSeries() || p.IsICND2260Series()) && (result = AppendRegisterList(b, false, out)) < 0)
        return result;
    if ((result = AppendGammaCalibration(b, out)) < 0)
        return result;

    // `family` is a set of bits of which one is used: 2 wins over 4, and 4 over 1, so a value of 6
    // gives the HDR tables. With none of the three set, -1 leaves gamma out.
    int gammaFamily = -1;
    if (family & 2)
        gammaFamily = kHdr;
    else if (family & 4)
        gammaFamily = kHlg;
    else if (family & 1)
        gammaFamily = kStandard;
    // Only the deepest depth asked for is sent: a value of 7 gives the 12-bit table alone, where
    // AppendGammaFamily would send all three.
    int bits = 0;
    if (depthBits & 4)
        bits = 12;
    else if (depthBits & 2)
        bits = 10;
    else if (depthBits & 1)
        bits = 8;
    // A missing family or depth skips the gamma table without an error, and the list still ends
    // with the shutter packet.
    if (gammaFamily >= 0 && bits != 0 && (result = AppendGammaDepth(b, gammaFamily, bits, false, out)) < 0)
        return result;

    if ((result = AppendShutterSync(b, out)) < 0)
        return result;
    *count = out.Count();
    return 0;
}

int32_t CRcvCommandManager::GetShutterSyncSwitchCMDData(SRcvShutterSyncSwitchRequest* request)
{
    if (!request || !request->buffers || !request->sizes || !m_pParam)
        return hvn::E_NULL_ARG;
    // The new value is written into the parameter set itself, before the builder reads from that
    // set, and it stays there even if the packet then cannot be placed.
    m_pParam->shutterByte = request->value;
    CSendAndSaveRcvParam b(m_pParam);
    CPacketList out(request->buffers, request->sizes, request->count);
    const int result = AppendShutterSync(b, out);
    if (result < 0)
        return result;
    // One packet is the whole list, so this is 1 on success; until then the field holds the
    // caller's number of slots.
    request->count = out.Count();
    return 0;
}

// The parameter keeper: construction, loads and saves from files, the
// basic values and cabinet settings of the kept set, the maximum frame
// rate, the resistance currents and the command manager's lists.
#include "rcvpacket/RcvParamKeeper.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "rcvlayout/shape/ShapeModuleData.h"
#include "rcvpacket/FrameRateRetuner.h"
#include "rcvpacket/RcvCommandFile.h"
#include "rcvpacket/RcvCommandManager.h"
#include "rcvpacket/ShapedSC6618Shift.h"
#include "rcvpacket/ShutterSyncManager.h"
#include "tqcommon/Assert.h"
#include "tqcommon/ResultCodes.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Split codes of the set's split byte (bit 0 split, bit 1 alternate, bits
// 3 and up the segment count): no split, in two, in two alternately.
constexpr uint8_t kSplitNone = 0;
// 17 is 16 + 1: bit 0 for split, and 17 >> 3 gives two segments.
constexpr uint8_t kSplitTwo = 17;
// 19 is 16 + 2 + 1: two segments with both the split and the alternate bit.
constexpr uint8_t kSplitTwoAlternate = 19;
// The alternate split as older sets store it.
constexpr uint8_t kSplitTwoAlternateOld = 18;

// The first two ids are compared with the chip type, the next two with the extended chip type of
// the DP5525 path. The same number in the other field means nothing here.
constexpr uint16_t kChipMBI5264 = 228;
constexpr uint16_t kChipDP5525 = 229;
constexpr uint16_t kChipDP3264 = 88;
constexpr uint16_t kChipDP3256 = 286;
constexpr uint8_t kGammaMethodChip = 1;

} // namespace

CRcvParamKeeper::CRcvParamKeeper(IDeviceManager* deviceManager) : m_pDeviceManager(deviceManager)
{
    TQ_ASSERT_MSG(deviceManager, "pDeviceManager");
    // The set must exist first, because the command manager and the retuner are built on its
    // address. For the same reason loads fill this object in place; replacing it would leave both
    // with a dangling reference.
    m_pParam = std::make_unique<CHWParamRcvGeneral>(nullptr, nullptr);
    m_pShutterSync = std::make_unique<CShutterSyncManager>();
    m_pCommands = std::make_unique<CRcvCommandManager>(deviceManager, m_pParam.get());
    m_pRetuner = std::make_unique<CFrameRateRetuner>(*m_pParam);
}

// The retuning and the command manager borrow the set: they go first.
CRcvParamKeeper::~CRcvParamKeeper()
{
    m_pRetuner.reset();
    m_pCommands.reset();
    m_pShutterSync.reset();
    m_pParam.reset();
}

// Asked for anew on each call and not stored, so a change of device is picked up. The result is
// null without a device manager.
IReceiverOP* CRcvParamKeeper::CardOperations() const
{
    return m_pDeviceManager ? m_pDeviceManager->GetReceiverOP() : nullptr;
}

// --- files ---------------------------------------------------------------------------

int32_t CRcvParamKeeper::LoadFromFile(const char* path)
{
    // Any nonzero result, positive ones included, ends the load before the conversions run.
    const int32_t loaded = m_pParam->LoadFromFile(path);
    if (loaded != 0)
        return loaded;
    // Records that the file was read, so it stays true even if the conversion that follows fails.
    m_holdsLoadedSet = true;
    return ConvertModuleDataAfterLoad();
}

int32_t CRcvParamKeeper::RcvParamInitFromFile(const char* path)
{
    return LoadFromFile(path);
}

int32_t CRcvParamKeeper::SaveToFile(const char* path)
{
    if (!path)
        return hvn::E_NULL_ARG;
    return m_pParam->SaveToFile(path);
}

// Runs in two stages: the module data conversion for every set, then the shape conversion for
// cabinet kind 2 only. For that kind the caller gets the result of the second stage, otherwise
// that of the first.
int32_t CRcvParamKeeper::ConvertModuleDataAfterLoad()
{
    CHWParamRcvGeneral& p = *m_pParam;
    const int32_t converted = p.Multi_ModuleDataConversion();
    if (converted < 0)
        return converted;
    if (p.cabinetKind != 2)
        return converted;
    if (!p.shapeModuleData)
        return hvn::E_NULL_ARG;
    // The layout index and the module group are reset before the conversion, so that it starts
    // from the first layout and not from a choice left over in the set.
    p.shapeModuleData->SetLayoutExIndex(0);
    p.ResetShapeModuleDataGroup();
    const int32_t shaped = p.DoShapeModuleDataConversion();
    // The SC6618 values are regenerated after the shape conversion, and only when it did not fail.
    if (shaped >= 0 && p.IsSC6618MultiChip())
        rcvpacket::RegenShapedSC6618MultiParam(p);
    return shaped;
}

// --- basic values ----------------------------------------------------------------------

int32_t CRcvParamKeeper::GetShowChipTypeName(char* buffer, int32_t size)
{
    return m_pParam->GetShowChipTypeName(buffer, size);
}

int32_t CRcvParamKeeper::GetShowDecodingTypeName(char* buffer, int32_t size)
{
    return m_pParam->GetShowDecodingTypeName(buffer, size);
}

uint8_t CRcvParamKeeper::GetScanMode() { return m_pParam->GetScanMode(); }
uint16_t CRcvParamKeeper::GetMaxWidth() { return m_pParam->GetMaxWidth(); }
uint16_t CRcvParamKeeper::GetMaxHeight() { return m_pParam->GetMaxHeight(); }
double CRcvParamKeeper::GetShowDclk() { return m_pParam->GetShowDclk(); }
uint32_t CRcvParamKeeper::GetShowRefreshFreq() { return m_pParam->GetShowRefreshFreq(); }
int32_t CRcvParamKeeper::GetShowGrayValue() { return m_pParam->GetShowGrayValue(); }
float CRcvParamKeeper::GetShowBrightEffic() { return m_pParam->GetShowBrightEffic(); }

// A free function on any set, so a caller can describe a set other than the kept one.
void FillRcvBasicParam(CHWParamRcvGeneral& p, SRcvBasicParamInfo& out)
{
    SRcvBasicParamInfo* info = &out;
    info->moduleWidth = p.GetMoudleWidth();
    info->moduleHeight = p.GetMoudleHeight();
    info->maxWidth = p.GetMaxWidth();
    info->maxHeight = p.GetMaxHeight();
    info->scanMode = p.GetScanMode();
    info->grayValue = p.GetShowGrayValue();
    info->dclk = p.GetShowDclk();
    info->refreshFrequency = int32_t(p.GetShowRefreshFreq());
    info->brightEfficiency = p.GetShowBrightEffic();
    // The whole byte is compared, segment count included. A split in three, 25 (3 * 8 + 1),
    // therefore matches no case.
    switch (p.splitStyle) {
    case kSplitNone: info->splitMode = 0; break;
    case kSplitTwo: info->splitMode = 1; break;
    // The alternate split reads back as stored by SetCabinetSettingParam
    // and as older sets keep it.
    case kSplitTwoAlternate:
    case kSplitTwoAlternateOld: info->splitMode = 2; break;
    default: break;
    }
    info->outputCount = p.GetOutputCountEx();
    std::memcpy(info->dataSwap, p.dataSwap, sizeof info->dataSwap);
}

int32_t CRcvParamKeeper::GetRcvBasicParam(SRcvBasicParamInfo* info)
{
    if (!info)
        return hvn::E_NULL_ARG;
    FillRcvBasicParam(*m_pParam, *info);
    return 0;
}

// Changes the kept set in memory only; nothing is sent to a card or written to a file here.
int32_t CRcvParamKeeper::SetCabinetSettingParam(const SCabinetSettingParam* param)
{
    if (!param)
        return hvn::E_NULL_ARG;
    CHWParamRcvGeneral& p = *m_pParam;
    // The casts keep the low 16 bits: 65536 would be stored as 0, so the caller has to stay within
    // 65535.
    p.SetMaxWidth(uint16_t(param->maxWidth));
    p.SetMaxHeight(uint16_t(param->maxHeight));
    // An unknown mode turns the split off. Mode 2 is always written as 19, so a set that held the
    // older 18 changes its code here while still reading back as mode 2.
    switch (param->splitMode) {
    case 1: p.splitStyle = kSplitTwo; break;
    case 2: p.splitStyle = kSplitTwoAlternate; break;
    default: p.splitStyle = kSplitNone; break;
    }
    // Only 16 and 32 are accepted. Another count leaves both the output mode and the extension as
    // they were, without an error.
    if (param->outputCount == 16 || param->outputCount == 32) {
        p.outputMode = param->outputCount == 16 ? 0 : 1;
        p.outputExtendStyle = 0;
    }
    std::memcpy(p.dataSwap, param->dataSwap, sizeof param->dataSwap);
    return 0;
}

// The caller must provide room for two bytes.
int32_t CRcvParamKeeper::GetGammaAdjustFlags(uint8_t* flags)
{
    if (!flags)
        return hvn::E_NULL_ARG;
    const CHWParamRcvGeneral& p = *m_pParam;
    const bool chipMethod = p.gammaCalcMethod == kGammaMethodChip;
    // The set's own exponent setting shows only if the chip method is chosen and the set supports
    // the adjustment; otherwise the answer is 1.
    flags[0] = chipMethod && p.GetisSupportGammaTableExponentAdjust() ? p.gammaExponentAdjust : 1;
    // 0 only when the set has a chip gamma table and also uses the chip method.
    flags[1] = !p.GetIsHasChipGammaTable() || !chipMethod ? 1 : 0;
    return 0;
}

// --- frame rates -------------------------------------------------------------------------

int32_t CRcvParamKeeper::MaxFrameRate(uint32_t clock, int32_t groupLength, int32_t scan, int32_t sendRegisters,
                                      uint32_t chipType, int32_t serialType)
{
    if (clock == 0)
        return 0;
    // The division is done in whole numbers before the conversion to float: clock 4 gives 31,
    // hence 31000000, and a clock above 125 gives a rate of 0.
    float n = float(125 / clock) * 1000000.0f;
    const bool mbi5264 = chipType == kChipMBI5264;
    if (mbi5264)
        n /= 2.0f;
    // The MBI5264 counts 8 bits per item instead of 16, against the halved clock above.
    const int64_t bits = mbi5264 ? 8 : 16;
    // Widened to 64 bits before multiplying, so large products do not overflow. Group length 128,
    // 32 scans and no registers give 65536 bits; at clock 4 that allows 473 frames. A nonzero
    // serial type triples the amount and leaves 157.
    int64_t m = int64_t(groupLength) * scan * bits + int64_t(groupLength) * sendRegisters;
    if (serialType != 0)
        m *= 3;
    // Keeps the division below from a zero or negative amount.
    if (m <= 0)
        return 0;
    return int32_t(std::floor(n / float(m)));
}

int32_t CRcvParamKeeper::CalMaxFrameRate()
{
    CHWParamRcvGeneral& p = *m_pParam;
    return MaxFrameRate(p.GetSerialClockFrequency(), p.GetOneDataGroupDataLen(), p.GetScanMode(),
                        p.GetChipSendRegNum(), p.GetChipType(), p.GetSerialType());
}

int32_t CRcvParamKeeper::ApplyVideoFrameRate(int32_t frameRate)
{
    return m_pRetuner->ApplyVideoFrameRate(frameRate);
}

// --- currents from resistances --------------------------------------------------------------

void CRcvParamKeeper::CalCurrentByResistance(SChipCustomPlus& block, uint16_t chipTypeEx, int32_t red,
                                             int32_t green, int32_t blue)
{
    if (chipTypeEx == kChipDP3264 || chipTypeEx == kChipDP3256)
        return;
    // Each colour has three bytes at a fixed distance: the register at 25 + c, its flag at 29 + c,
    // and the step selector in the top three bits of 37 + c.
    uint8_t* b = block.bytes;
    // One base value for all three colours, taken before any is written.
    const int u = b[25] + ((b[29] & 0x80) ? 11 : 0);
    const int32_t resistances[3] = {red, green, blue};
    for (int c = 0; c < 3; ++c) {
        uint8_t& reg = b[25 + c];
        uint8_t& flag = b[29 + c];
        const int k = (b[37 + c] >> 5) & 0x07;
        // Divides by the resistance, so the caller must rule out zero, as RcvParamSetResistance
        // does. With u 100 and 1000 ohms the current is 9.3.
        const float current = float(18.6 / double(resistances[c]) * 1000.0 * double(u) / 100.0 * 0.5);
        // k runs from 0 to 7, so the step lies between 0.06 and 0.13 and is never zero. With k 4
        // it is 0.10, and a current of 9.3 gives the register value 93.
        const float step = float(double(k) * 0.01 + 0.06);
        const uint16_t w = uint16_t(std::lround(current / step));
        // A value over 255 does not fit the byte, so 11 is taken off and bit 7 of the flag says
        // so: 260 is stored as 249, and 249 + 11 is 260 again. The other branch must clear the
        // bit, or an old one would still add 11.
        if (w > 255) {
            reg = uint8_t(w - 11);
            flag = uint8_t(flag | 0x80);
        } else {
            reg = uint8_t(w);
            flag = uint8_t(flag & 0x7F);
        }
    }
}

int32_t CRcvParamKeeper::RcvParamSetResistance(int32_t red, int32_t green, int32_t blue)
{
    CHWParamRcvGeneral& p = *m_pParam;
    // Another chip or a resistance of zero or less changes nothing and still returns 0, so the
    // result does not tell whether the currents were set.
    if (p.GetChipType() != kChipDP5525 || red <= 0 || green <= 0 || blue <= 0)
        return 0;
    // The untouched copy is kept for the comparison below: the block is written back only if a
    // byte changed. For the secondary chips that are left alone nothing is written.
    const SChipCustomPlus read = p.GetChipCustomPlus();
    SChipCustomPlus block = read;
    CalCurrentByResistance(block, p.GetChipTypeEx(), red, green, blue);
    if (std::memcmp(block.bytes, read.bytes, sizeof block.bytes) != 0)
        p.SetChipCustomPlus(block);
    return 0;
}

// --- the command manager's lists -------------------------------------------------------------

int32_t CRcvParamKeeper::GetSendCMDData(SRcvCommandPackList* list)
{
    // The list and both its arrays are checked here, before the command manager sees them.
    if (!list || !list->buffers || !list->sizes)
        return hvn::E_NULL_ARG;
    return m_pCommands->GetSendCMDData(list);
}

int32_t CRcvParamKeeper::GetSaveCMDData(SRcvSaveCmdRequest* request)
{
    // The same check guards the switch and colour block requests below: a request without an entry
    // array is refused before it reaches the manager.
    if (!request || !request->entries)
        return hvn::E_NULL_ARG;
    return m_pCommands->GetSaveCMDData(request);
}

int32_t CRcvParamKeeper::GetCaliSwitchCMDData(SRcvSwitchCmdRequest* request)
{
    if (!request || !request->entries)
        return hvn::E_NULL_ARG;
    return m_pCommands->GetCaliSwitchCMDData(request);
}

int32_t CRcvParamKeeper::GetGammaCaliCMDData(SRcvSwitchCmdRequest* request)
{
    if (!request || !request->entries)
        return hvn::E_NULL_ARG;
    return m_pCommands->GetGammaCaliCMDData(request);
}

int32_t CRcvParamKeeper::GetGradixSwitchCMDData(SRcvSwitchCmdRequest* request)
{
    if (!request || !request->entries)
        return hvn::E_NULL_ARG;
    return m_pCommands->GetGradixSwitchCMDData(request);
}

int32_t CRcvParamKeeper::GetSeamSwitchCMDData(SRcvSwitchCmdRequest* request)
{
    if (!request || !request->entries)
        return hvn::E_NULL_ARG;
    return m_pCommands->GetSeamSwitchCMDData(request);
}

int32_t CRcvParamKeeper::SetGammaSeperateFlag(bool separate)
{
    return m_pCommands->SetGammaSeperateFlag(separate);
}

int32_t CRcvParamKeeper::GetShutterSyncSwitchCMDData(SRcvShutterSyncSwitchRequest* request)
{
    // This request carries separate buffer and size arrays instead of entries, so both are
    // checked.
    if (!request || !request->buffers || !request->sizes)
        return hvn::E_NULL_ARG;
    return m_pCommands->GetShutterSyncSwitchCMDData(request);
}

int32_t CRcvParamKeeper::GetColorBlockCMDData(SRcvColorBlockRequest* request)
{
    if (!request || !request->entries)
        return hvn::E_NULL_ARG;
    return m_pCommands->GetColorBlockCMDData(request);
}

int32_t CRcvParamKeeper::GetModuleColorBlockCMDData(SRcvModuleColorBlockRequest* request)
{
    if (!request || !request->entries)
        return hvn::E_NULL_ARG;
    return m_pCommands->GetModuleColorBlockCMDData(request);
}

// --- the receiver command file -----------------------------------------------------------------

int32_t CRcvParamKeeper::GetCommandFromFile(const char* paramPath, const char* commandPath)
{
    // Loading replaces the contents of the kept set, and they stay replaced after the call, even
    // when a later step fails.
    const int32_t loaded = RcvParamInitFromFile(paramPath);
    if (loaded != 0)
        return loaded;
    // The template for every entry: empty payload, no wait, target -1. Entries the manager does
    // not fill keep these values.
    SRcvTimedCommand cleared;
    std::memset(cleared.payload, 0, sizeof cleared.payload);
    cleared.length = 0;
    cleared.wait = 0;
    cleared.target = -1;
    cleared.progress = 0;
    std::vector<SRcvTimedCommand> entries(size_t(kCommandFileEntries), cleared);
    SRcvSaveCmdRequest request;
    request.targetA = -1;
    request.targetB = -1;
    request.card = -1;
    request.cabinet = 1;
    // The request only points into the vector, which must therefore outlive both the build and the
    // write and must not be resized in between.
    request.entries = entries.data();
    request.count = kCommandFileEntries;
    const int32_t built = GetSaveCMDData(&request);
    if (built != 0)
        return built;
    // The count is taken from the request after the build, not from the constant, so a count
    // changed by the manager decides how many entries are written.
    return rcvpacket::WriteReceiverCommandFile(commandPath, entries.data(), request.count);
}

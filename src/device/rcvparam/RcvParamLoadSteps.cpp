// Parameter file: the load steps of the structured blocks.
#include "rcvparam/RcvParamLoadSteps.h"

#include "TQHVNDevice/ResultCodes.h"
#include "chipcalc/ChipMath.h"
#include "tqcommon/ByteReader.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace rcvparam {

namespace {

// The refresh index the set runs on: the normal scan method's when it is on.
uint8_t& RefreshIndexInUse(CHWParamRcvGeneral& set)
{
    return set.normalScanMethodOn && set.IsSupportNormalScanMethod() ? set.refreshMultipleIndexNormal
                                                                      : set.refreshMultipleIndex;
}

// A conventional refresh: scan method 2, one refresh a frame, the base
// refresh a whole multiple of 60 Hz and the longest OE it allows.
void RebuildConventionalRefresh(CHWParamRcvGeneral& set)
{
    set.scanMethod = uint8_t((set.scanMethod & 0xF0) | 2);
    RefreshIndexInUse(set) = 0;
    set.hrBaseRefresh = float((set.CalRefreshFreq(nullptr) / 60) * 60);
    set.HR_SetMinOE(set.HR_GetMaxMinOEFromSegmentAndRefresh());
}

// Timing values a file can hold but no card can have: the OE time of the
// lowest grey bit in clocks (8 x minOEWidth x the DCLK setting), which the
// OE and refresh calculations take as an int, beyond the int range; or a
// base refresh or OE time that is not a number inside the int range. Older
// base blocks get both floats rebuilt, so their stored OE float is not read.
bool TimingPossible(const CHWParamRcvGeneral& set, const SRcvParamBlockSet& blocks)
{
    const long long oeClocks = 8LL * set.minOEWidth * set.GetSerialClockFrequency();
    const auto inIntRange = [](float v) { return std::isfinite(v) && std::fabs(v) < 2147483648.0f; };
    return oeClocks <= INT_MAX && inIntRange(set.hrBaseRefresh) &&
           (blocks.baseVersion < 6 || inIntRange(set.hrMinOE));
}

// Older base blocks kept the refresh as an exponent and the OE in clocks;
// chips that lose the high-refresh mode fall back to a conventional refresh.
void RebuildRefresh(CHWParamRcvGeneral& set, const SRcvParamBlockSet& blocks)
{
    if (blocks.baseVersion < 6) {
        set.scanMethod = blocks.base.Byte(65);
        uint8_t& index = RefreshIndexInUse(set);
        index = uint8_t((index >= 4 ? 16 : (1 << index)) - 1);
        const float oe = (set.decodingFlags & 0x01) ? 8.0f * set.minOEWidth
                                                     : 8.0f * set.minOEWidth * set.GetSerialClockFrequency();
        set.HR_SetMinOE(oe);
        set.hrBaseRefresh = float(set.HR_GetMaxBaseRefreshForMulti(chipcalc::Trunc(oe)));
    }
    if (set.IsHighRefreshValid()) {
        const int level = set.grayLevel;
        if (!(level >= 1 && level <= 20 && set.IsGrayLevelInSupportMask(level))) {
            const float longest = set.HR_GetMaxMinOEFromSegmentAndRefresh();
            if (std::fabs(longest - set.hrMinOE) >= 0.1f)
                set.HR_SetMinOE(longest);
        }
    } else if (set.IsNormalChipInclueSerail()) {
        RebuildConventionalRefresh(set);
    }
}

} // namespace

int CheckStructuredBlocks(const SRcvParamBlockSet& blocks)
{
    for (const auto& entry : blocks.blocks)
        if (const int rc = CheckBlock(entry.first, &entry.second))
            return rc;
    return 0;
}

int BeginCabinetBlocks(CHWParamRcvGeneral& set)
{
    ResetCabinetObjectsForLoad(set);
    return 0;
}

int LoadCabinetBlock(CHWParamRcvGeneral& set, SRcvParamBlockSet& blocks, uint8_t id, const uint8_t* block,
                     size_t length)
{
    if (id == kBlockSmallCard && set.GetCustomerID() != 31)
        return 0;
    if (const int rc = LoadCabinetBlockPayload(set, id, block, length))
        return rc;
    size_t head = kShapeModuleHeadBytes;
    if (id == kBlockMultiModule)
        head = kMultiModuleHeadBytes;
    else if (id == kBlockSmallCard)
        head = kSmallCardHeadBytes;
    blocks.blocks[id].assign(block, block + std::min(head, length));
    return 0;
}

void ApplyICND2260Step(CHWParamRcvGeneral& set, const SRcvParamBlockSet& blocks)
{
    if (set.GetChipType() == 0x012B)
        ApplyICND2260RegBlock(set, blocks.Find(kBlockICND2260Regs));
}

void ApplyChipRegisterSteps(CHWParamRcvGeneral& set, const SRcvParamBlockSet& blocks)
{
    const SRcvParamBasic& base = blocks.base;
    SChipCustom custom;
    std::memcpy(custom.bytes, base.bytes + 110, sizeof(custom.bytes));
    SChipCustomEX ex;
    ex.value = base.Dword(228);
    SChipGrobalConfig global;
    global.word = base.Dword(238);
    global.half = base.Word(242);
    const std::vector<uint8_t> plusBlock = OverlayRecord(blocks.Find(kBlockChipCustomPlus),
                                                         DefaultBlockRecord(kBlockChipCustomPlus));
    SChipCustomPlus plus;
    std::memcpy(plus.bytes, plusBlock.data() + 4, sizeof(plus.bytes));

    if ((set.GetChipType() & 0xFF) == 0xE4) {
        set.grayLevel = uint8_t(16 - ((custom.bytes[3] >> 7) & 1) - 2 * ((custom.bytes[8] >> 6) & 1));
        set.SetRegisterGray();
    }

    if (const std::vector<uint8_t>* before = blocks.Find(kBlockRegistersBeforeExchange)) {
        const std::vector<uint8_t> r = OverlayRecord(before, DefaultBlockRecord(kBlockRegistersBeforeExchange));
        std::memcpy(custom.bytes, r.data() + 4, 16);
        ex.value = tq::LoadU32LE(r.data() + 20);
        global.word = tq::LoadU32LE(r.data() + 24);
        global.half = tq::LoadU16LE(r.data() + 28);
        std::memcpy(plus.bytes, r.data() + 30, 180);
    } else if (set.keepRegisterOrder == 0 && set.IsSupportNewColorExchange() && set.IsHasColorExchange()) {
        // The file holds the exchanged registers: exchange them back.
        SRcvParamBasic exchanged = base;
        set.ExchangeThirdRegWhenLoadAndSaveFile(exchanged, true);
        ex.value = exchanged.Dword(228);
        if (IsChipCustomPlusExchanged(set))
            ExchangeChipCustomPlusColours(set, plus.bytes);
    }
    set.SetChipCustom(custom);
    set.SetChipCustomEX(ex);
    set.SetChipGrobalConfig(global);
    set.SetChipCustomPlus(plus);

    if (set.IsXM11202GSeries())
        ApplyXM11202GRegBlock(set, blocks.Find(kBlockXM11202GRegs));
    if (set.IsICND3065Series())
        ApplyICND3065RegBlock(set, blocks.Find(kBlockICND3065Regs));

    ApplyDecodeParamFromBlock(set, blocks.Find(kBlockChipCustomPlus));
    std::memcpy(set.decodingChipParam, base.bytes + 522, sizeof(set.decodingChipParam));
    set.spModuleType = base.Byte(86);
    if (set.IsSpecialNotPWMType())
        set.curGray = base.Byte(207) & 0x0F;
}

void ApplyFrameParamsStep(CHWParamRcvGeneral& set, const SRcvParamBlockSet& blocks)
{
    ApplyFrameParamsBlock(set, blocks.Find(kBlockFrameParams));
}

void ApplyGammaRuleStep(CHWParamRcvGeneral& set, const SRcvParamBlockSet& blocks)
{
    set.ResetShowDefaultMaxGamma();
    // The calculated tables of every depth first: an edited table the file
    // leaves empty becomes a copy of them.
    set.Cal12BitGamaTable();
    set.CalHDR12bitGamaTable();
    set.CalHLG12bitGamaTable();
    set.Cal10BitGamaTable();
    set.CalHDR10bitGamaTable();
    set.CalHLG10bitGamaTable();
    set.CalGamaTable();
    set.CalHDR8bitGamaTable();
    set.CalHLG8bitGamaTable();
    ApplyEditedGammaTables(set, blocks.Find(kBlockGamma12Edited), blocks.Find(kBlockHdr12Edited),
                           blocks.Find(kBlockHlg12Edited), blocks.Find(kBlockGamma10Edited),
                           blocks.Find(kBlockHdr10Edited), blocks.Find(kBlockHlg10Edited),
                           blocks.Find(kBlockGamma8Edited), blocks.Find(kBlockHdr8Edited),
                           blocks.Find(kBlockHlg8Edited));
}

int ApplyStructuredTailSteps(CHWParamRcvGeneral& set, const SRcvParamBlockSet& blocks)
{
    ApplyMiscBlocks(set, blocks.Find(kBlockCustomScanTable), blocks.Find(kBlockParamBuf),
                    blocks.Find(kBlockCabinetTexts));
    RepairCustomScanTable(set);
    if (!TimingPossible(set, blocks))
        return hvn::E_MALFORMED;
    RebuildRefresh(set, blocks);
    ApplyCustomModulePosBlock(set, blocks.Find(kBlockCustomModulePos));
    ApplyCalibrationBlocks(set, blocks.Find(kBlockCustomerFloats), blocks.Find(kBlockCalibrationThreshold),
                           blocks.Find(kBlockSeamThreshold), blocks.Find(kBlockSwitchStatus));
    ApplyVoidLineBlock(set, blocks.Find(kBlockVoidLines));
    ApplyGrayCaliBlocks(set, blocks.Find(kBlockGrayCaliA), blocks.Find(kBlockGrayCaliC),
                        blocks.Find(kBlockGrayCaliB), blocks.Find(kBlockGrayCaliD));
    ApplyChipCustom6thBlock(set, blocks.Find(kBlockChipCustom6th));
    // Single- and double-colour screens run one refresh a frame.
    if (set.colorKind < 2 && RefreshIndexInUse(set) != 0)
        RebuildConventionalRefresh(set);
    // A non-PWM chip runs scan method 2 where the file says 1.
    if (!set.IsPWMChip() && (set.scanMethod & 0x0F) == 1)
        set.scanMethod = uint8_t((set.scanMethod & 0xF0) | 2);
    ApplyRemappingAndCurrentBlocks(set, blocks.Find(kBlockRemappingSheet), blocks.Find(kBlockCurrentBright));
    ApplyCabinetObjects(set, blocks.Find(kBlockMultiModule), blocks.Find(kBlockShapeModule),
                        blocks.Find(kBlockSmallCard));
    return 0;
}

} // namespace rcvparam

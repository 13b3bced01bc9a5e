// Parameter file: the order in which the blocks a load collected are
// applied to the parameter set. The checks of the block framing run first;
// the chip and timing checks need the values applied before them, so they
// fail part-way, on the scratch set a load works on: a load still applies
// the whole sequence or nothing.
#include "rcvparam/RcvParamBlockSet.h"
#include "rcvparam/RcvParamLoadSteps.h"

#include "tqcommon/ResultCodes.h"

namespace rcvparam {

int ApplyLoadedBlocks(CHWParamRcvGeneral& set, SRcvParamBlockSet& blocks)
{
    if (!blocks.Has(kBlockPointTable))
        return hvn::E_MALFORMED;
    if (BaseNeedsModuleList(blocks) && !blocks.Has(kBlockModuleList))
        return E_FAIL;
    if (const int malformed = CheckStructuredBlocks(blocks))
        return malformed;

    // The gamma control points (their counts cleared without a block).
    ApplyGammaCtrlPointBlocks(set, blocks.Find(kBlockGammaCtrlPt), blocks.Find(kBlockGammaCtrlPt10Bit));

    // The base block's own record first, as older versions need it.
    AdjustBaseForVersion(blocks.base, blocks.baseVersion);

    // The base block with the module record, the void points and the
    // chip-dependent steps it names.
    ApplyBaseModuleAndFlags(set, blocks);
    if (blocks.Has(kBlockModuleRecord))
        ApplyModuleRecordBlock(set, blocks.Find(kBlockModuleRecord));
    ApplyVoidPointBlock(set, blocks);
    const int chip = ApplyBaseChipAndMisc(set, blocks);
    if (chip != 0)
        return chip;
    if (BaseNeedsModuleList(blocks)) {
        uint16_t width = 0, height = 0;
        ReadModuleListMaxSize(blocks.Find(kBlockModuleList), width, height);
        set.maxWidth = width;
        set.maxHeight = height;
    }
    ApplyICND2260Step(set, blocks);

    // Chip registers.
    PrepareBaseChipRegisters(set, blocks);
    ApplyChipRegisterSteps(set, blocks);
    ApplyBaseControlAndSwap(set, blocks);

    // Grey compensation and the point table.
    ApplyBaseGrayCompensation(set, blocks);
    ApplyPointTableBlock(set, blocks);
    ApplyFrameParamsStep(set, blocks);

    // Gamma switches of the base block.
    ApplyBaseGammaSwitches(set, blocks);
    ApplyGammaRuleStep(set, blocks);

    // The remaining structured blocks and the cabinet objects.
    return ApplyStructuredTailSteps(set, blocks);
}

} // namespace rcvparam

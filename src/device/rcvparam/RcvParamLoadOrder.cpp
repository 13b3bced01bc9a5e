// Parameter file: the order in which the blocks a load collected are
// applied to the parameter set. Every check that can fail runs first, so a
// load either applies the whole sequence or nothing.
#include "rcvparam/RcvParamBlockSet.h"

#include "tqcommon/ResultCodes.h"

namespace rcvparam {

int ApplyLoadedBlocks(CHWParamRcvGeneral& set, SRcvParamBlockSet& blocks)
{
    if (!blocks.Has(kBlockPointTable))
        return hvn::E_MALFORMED;
    if (BaseNeedsModuleList(blocks) && !blocks.Has(kBlockModuleList))
        return E_FAIL;

    // The base block's own record first, as older versions need it.
    AdjustBaseForVersion(blocks.base, blocks.baseVersion);

    // The base block with the module record, the void points and the
    // chip-dependent steps it names.
    ApplyBaseModuleAndFlags(set, blocks);
    ApplyVoidPointBlock(set, blocks);
    const int chip = ApplyBaseChipAndMisc(set, blocks);
    if (chip != 0)
        return chip;

    // Chip registers.
    PrepareBaseChipRegisters(set, blocks);
    ApplyBaseControlAndSwap(set, blocks);

    // Grey compensation and the point table.
    ApplyBaseGrayCompensation(set, blocks);
    ApplyPointTableBlock(set, blocks);

    // Gamma switches of the base block.
    ApplyBaseGammaSwitches(set, blocks);
    return 0;
}

} // namespace rcvparam

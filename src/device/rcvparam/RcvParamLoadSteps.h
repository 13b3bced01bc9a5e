#pragma once
// The structured blocks' part of a parameter-file load: the hooks the block
// loop calls for the cabinet-data blocks, the up-front check, and the load
// steps between and after the base block's own.
#include "rcvparam/RcvParamBlockSet.h"
#include "rcvparam/RcvParamBlocks.h"

namespace rcvparam {

// 0, or 0xE0830013 for the first block a reader would refuse.
int CheckStructuredBlocks(const SRcvParamBlockSet& blocks);

// Block-loop hooks: before the loop, and for each cabinet-data block
// (`length` its span, head included; the head is kept in blocks).
int BeginCabinetBlocks(CHWParamRcvGeneral& set);
int LoadCabinetBlock(CHWParamRcvGeneral& set, SRcvParamBlockSet& blocks, uint8_t id, const uint8_t* block,
                     size_t length);

// The ICND2260 register list, applied with the base block for chip 0x012B.
void ApplyICND2260Step(CHWParamRcvGeneral& set, const SRcvParamBlockSet& blocks);
// Chip registers from the base block, 0x84 and 0x8C (with the colour
// exchange where the file holds exchanged registers), the register lists,
// the decode parameters, the special module type and the current grey.
void ApplyChipRegisterSteps(CHWParamRcvGeneral& set, const SRcvParamBlockSet& blocks);
// Frame, DAC, gamma-control and thermal parameters (0x8A).
void ApplyFrameParamsStep(CHWParamRcvGeneral& set, const SRcvParamBlockSet& blocks);
// The calculated gamma tables recomputed, then the edited ones by the gamma
// rule.
void ApplyGammaRuleStep(CHWParamRcvGeneral& set, const SRcvParamBlockSet& blocks);
// Everything after the gamma rule: scan table, buffers and texts, module
// positions, calibration parameters, void lines, calibration tables,
// chipCustom6th, remapping sheet, current-bright data, cabinet objects.
// 0 when applied; 0xE0830013 for timing values no card can have, the set
// then left partly applied (loads run on a scratch set).
int ApplyStructuredTailSteps(CHWParamRcvGeneral& set, const SRcvParamBlockSet& blocks);

} // namespace rcvparam

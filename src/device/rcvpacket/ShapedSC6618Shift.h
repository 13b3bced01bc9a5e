#pragma once
// The SC6618 multi-register chips of a shaped-module set shift as many
// clocks as the shaped data's card scan (twice that with 128 outputs): the
// length goes to the vendor library, and when the library gives a shift-clock
// list the scan table and the chip gamma table are recomputed; the chip
// parameters are generated anew either way. Without the library, or when it
// refuses the length, nothing changes.
#include <cstdint>

class CHWParamRcvGeneral;

namespace rcvpacket {

// 0, or 0xE0830001 when the set has no shaped-module data.
int32_t RegenShapedSC6618MultiParam(CHWParamRcvGeneral& param);

} // namespace rcvpacket

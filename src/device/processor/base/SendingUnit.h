#pragma once
// The sending unit a caller names, as the processor information places it.
// Callers name a unit by the key the information holds it under (a chain
// position, or the address of a lone processor that marks itself the last
// of its chain), while port counts and port areas are looked up by
// position: a key the information holds becomes its position; anything
// else is taken as a position already (raw Ethernet, or a caller that
// counts the units itself). Every family, every coefficient way and every
// card search by unit goes through here.
#include <cstdint>

class IProcessorInfo;

namespace sendingunit {

// The position of `unit`.
int32_t Position(IProcessorInfo& info, int32_t unit);
// The output ports of `unit` (0 when its position holds no processor).
int32_t PortCount(IProcessorInfo& info, int32_t unit);

} // namespace sendingunit

#pragma once
// Records of two small values travel as one 64-bit value: the first value in
// the low 32 bits, the second in the high 32 bits; a flag sits in the low byte.
#include <cstdint>

namespace tqmodel {

inline uint64_t PackPair(int32_t low, int32_t high)
{
    return (uint64_t(uint32_t(high)) << 32) | uint64_t(uint32_t(low));
}
inline int32_t LowHalf(uint64_t packed) { return int32_t(uint32_t(packed & 0xFFFFFFFFu)); }
inline int32_t HighHalf(uint64_t packed) { return int32_t(uint32_t(packed >> 32)); }

inline uint64_t PackFlag(bool flag, int32_t high) { return PackPair(flag ? 1 : 0, high); }
inline bool LowFlag(uint64_t packed) { return (packed & 0xFFu) != 0; }

} // namespace tqmodel

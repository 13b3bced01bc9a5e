#pragma once
// The 16-byte magics of the coefficient files, as GUIDs whose binary layout
// (first three groups little-endian) gives the bytes at the start of a file.
#include "tqcommon/Guid.h"

#include <cstdint>

namespace coefmagic {

constexpr GUID kRaw = {0x2DCABA20, 0x0BED, 0x44B9, {0xA4, 0xC1, 0xC9, 0xD0, 0x19, 0x16, 0x81, 0x2C}};
constexpr GUID k9f = {0xCEF300A7, 0xC746, 0x481E, {0xB3, 0xD2, 0x5E, 0xDD, 0x63, 0x31, 0x46, 0x61}};
constexpr GUID k3f = {0xA2D45FF0, 0x9ECF, 0x4F93, {0x8F, 0x8A, 0xCD, 0xD1, 0x1E, 0x52, 0xCA, 0x32}};
constexpr GUID k9B = {0xCAF3D11B, 0xD570, 0x429E, {0x97, 0xBB, 0x9B, 0xA3, 0x1F, 0x0C, 0x48, 0xD6}};
constexpr GUID k3B = {0x025788CC, 0x46E6, 0x49C1, {0x94, 0xE1, 0x82, 0x32, 0xD6, 0x15, 0xFA, 0xA2}};

// The file bytes of a magic.
inline void ToBytes(const GUID& g, uint8_t out[16])
{
    out[0] = uint8_t(g.Data1);
    out[1] = uint8_t(g.Data1 >> 8);
    out[2] = uint8_t(g.Data1 >> 16);
    out[3] = uint8_t(g.Data1 >> 24);
    out[4] = uint8_t(g.Data2);
    out[5] = uint8_t(g.Data2 >> 8);
    out[6] = uint8_t(g.Data3);
    out[7] = uint8_t(g.Data3 >> 8);
    for (int i = 0; i < 8; ++i)
        out[8 + i] = g.Data4[i];
}

inline bool Matches(const GUID& g, const uint8_t bytes[16])
{
    uint8_t expect[16];
    ToBytes(g, expect);
    for (int i = 0; i < 16; ++i)
        if (expect[i] != bytes[i])
            return false;
    return true;
}

} // namespace coefmagic

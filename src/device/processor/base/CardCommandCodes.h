#pragma once
// Card-level command codes that S processors and raw-Ethernet links relay to
// one receiving card and whose answers carry the code's low byte as their
// frame type.
#include <cstdint>

inline bool IsRelayedCardCode(uint32_t cmd)
{
    switch (cmd) {
    case 0xFF08: case 0xFF09: case 0xFF0D: case 0xFF14: case 0xFF59: case 0xFF71:
    case 0xFFE8: case 0xFFE9: case 0xFFF2: case 0xFFF4: case 0xFFF6: case 0xFFF8:
        return true;
    default:
        return false;
    }
}

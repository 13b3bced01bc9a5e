/*
 * Turns V-family type codes into display names and version bytes into text.
 */
#include "processor/v/VModelNames.h"

#include <cstdio>

#include "processor/base/ModelNames.h"

namespace {

constexpr uint32_t kModelA = 0x20002;
constexpr uint32_t kModelB = 0x20003;
constexpr uint32_t kModelBVariant = 0x20004;
constexpr uint32_t kModelCodeBase = 0x20000;
constexpr uint32_t kModelByteMax = 0xFF;

std::string NameOf(uint32_t code)
{
    char text[64] = {};
    int length = int(sizeof text);
    GetProcessorModelName(code, text, &length);
    return text;
}

} // namespace

uint32_t VModelCode(uint32_t typeCode)
{
    // A bare 0x03 becomes 0x20003, while 0x20003 is above 0xFF and passes unchanged, so applying
    // this twice does no harm.
    return typeCode <= kModelByteMax ? kModelCodeBase + typeCode : typeCode;
}

std::string VModelName(uint32_t typeCode, bool variantAsB)
{
    typeCode = VModelCode(typeCode);
    if (typeCode == kModelA)
        return NameOf(kModelA);
    if (typeCode == kModelB || (variantAsB && typeCode == kModelBVariant))
        return NameOf(kModelB);
    return kVUnknownTypeName;
}

std::string VVersionText(uint8_t first, uint8_t second)
{
    char text[16];
    // %2d pads with a space, so 1 and 5 give " 1. 5"; the longest text, " 255.255", fits the
    // buffer.
    std::snprintf(text, sizeof text, " %d.%2d", first, second);
    return text;
}

/*
 * Keeps the identity a protocol analyser works with and offers static helpers for packing request
 * bytes. The helpers use no member state, so request builders can call them in any order.
 */
#include "link/CmdAnalysis.h"

#include <algorithm>
#include <cstring>

#include "TQHVNDevice/IDeviceInfo.h"
#include "TQHVNDevice/ResultCodes.h"
#include "core/DeviceLink.h"
#include "tqcommon/Assert.h"

CCmdAnalysis::CCmdAnalysis(const SDeviceLink& link) : m_subType(link.subType), m_typeCode(link.typeCode)
{
    static_assert(kModelNameOffset + kModelNameSize <= kDetectDataSize, "model name inside the detect data");
    if (link.pDetectData) {
        const char* name = reinterpret_cast<const char*>(link.pDetectData + kModelNameOffset);
        // The length is capped at 16 bytes, so a name that fills its field without a terminating
        // zero is not read beyond it.
        m_model.assign(name, strnlen(name, kModelNameSize));
    }
}

CCmdAnalysis::CCmdAnalysis(int32_t subType, const std::string& model, int32_t typeCode)
    : m_subType(subType), m_model(model), m_typeCode(typeCode)
{
}

CCmdAnalysis::~CCmdAnalysis() = default;

void CCmdAnalysis::WriteBitsInByte(uint8_t* byte, int32_t startBitPos, int32_t bitCount, uint32_t value)
{
    const bool ok = ((startBitPos >= 0) && (startBitPos < 8)) && ((bitCount + startBitPos <= 8) && (bitCount > 0));
    TQ_ASSERT_MSG(ok, "((startBitPos >= 0) && (startBitPos < 8)) && ((bitCount + startBitPos <= 8) && ( bitCount > 0))");
    if (!ok || !byte)
        return;
    // Start 2 and count 3 give mask 0x1C; writing 5 into 0xFF then yields 0xF7. Masking the
    // shifted value keeps its excess high bits out of neighbouring fields.
    const uint32_t fieldMask = ((1u << bitCount) - 1u) << startBitPos;
    *byte = static_cast<uint8_t>((*byte & ~fieldMask) | ((value << startBitPos) & fieldMask));
}

int32_t CCmdAnalysis::BuildTargetMask(const int32_t* numbers, int32_t count, uint8_t mask[32], uint16_t* outCount)
{
    if (!numbers || count <= 0 || !mask)
        return hvn::E_BAD_ARG;
    if (numbers[0] == -1 || numbers[0] == 0xFFFF) {
        std::memset(mask, 0xFF, 32);
        if (outCount)
            *outCount = 255;
        return 0;
    }
    // The incoming *outCount acts as a floor, so it must be initialised. From 0, numbers 3 and 9
    // set mask byte 0 to 0x08, byte 1 to 0x02 and the count to 10.
    uint16_t largest = outCount ? *outCount : 0;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t n = static_cast<uint32_t>(numbers[i]);
        largest = std::max<uint16_t>(largest, static_cast<uint16_t>(n & 0xFFFF));
        if (n < 256)
            mask[n / 8] = static_cast<uint8_t>(mask[n / 8] | (1u << (n % 8)));
    }
    if (outCount)
        *outCount = static_cast<uint16_t>(largest + 1);
    return 0;
}

uint8_t CCmdAnalysis::ByteSum(const uint8_t* bytes, size_t length)
{
    uint8_t sum = 0;
    // Null bytes end the loop at once and give 0.
    for (size_t i = 0; bytes && i < length; ++i)
        sum = static_cast<uint8_t>(sum + bytes[i]);
    return sum;
}

#include "processor/base/ProcessorInfo.h"

#include <cstring>

#include "core/DeviceLink.h"
#include "processor/base/ModelNames.h"
#include "tqcommon/ResultCodes.h"

CProcessorInfo::CProcessorInfo(const SDeviceLink& link, const uint8_t* detectData)
    : m_altClass(link.altClass),
      m_deviceClass(link.deviceClass),
      m_processorType(link.processorType),
      m_subType(link.subType),
      m_typeCode(link.typeCode),
      m_pChain(link.pChain),
      m_pDetectData(detectData)
{
}

int32_t CProcessorInfo::CopyPlayerText(int32_t offset, int32_t fieldSize, char* text, int32_t size) const
{
    if (!IsPlayer() || !text || size <= 0)
        return hvn::E_BAD_ARG;
    const char* field = reinterpret_cast<const char*>(m_pDetectData + offset);
    const size_t length = strnlen(field, static_cast<size_t>(fieldSize));
    if (length == static_cast<size_t>(fieldSize) || length >= static_cast<size_t>(size)) {
        text[0] = '\0';
        return hvn::E_BAD_ARG;
    }
    std::memcpy(text, field, length);
    text[length] = '\0';
    return 0;
}

uint8_t CProcessorInfo::GetIsUSBConnected()
{
    return IsPlayer() ? m_pDetectData[kPlayerUsbFlagOffset] : 0;
}

int32_t CProcessorInfo::GetSerial(char* text, int32_t size)
{
    return CopyPlayerText(kPlayerSerialOffset, kPlayerSerialSize, text, size);
}

int32_t CProcessorInfo::GetIPAddr(char* text, int32_t size)
{
    return CopyPlayerText(kPlayerAddressOffset, kPlayerAddressSize, text, size);
}

int32_t CProcessorInfo::GetType(char* text, int32_t size)
{
    return CopyPlayerText(kPlayerModelOffset, kPlayerModelSize, text, size);
}

int32_t CProcessorInfo::GetName(char* text, int32_t size)
{
    return CopyPlayerText(kPlayerNameOffset, kPlayerNameSize, text, size);
}

int32_t CProcessorInfo::GetVersionString(char* text, int32_t size)
{
    return CopyPlayerText(kPlayerVersionOffset, kPlayerVersionSize, text, size);
}

int32_t CProcessorInfo::GetVersion()
{
    if (!IsPlayer())
        return 0;
    // "2.10.7" reads as 2107; reading stops at the first character that is
    // neither a digit nor a dot, and a number beyond 32 bits gives 0.
    const char* field = reinterpret_cast<const char*>(m_pDetectData + kPlayerVersionOffset);
    const size_t length = strnlen(field, kPlayerVersionSize);
    int64_t value = 0;
    for (size_t i = 0; i < length; ++i) {
        const char c = field[i];
        if (c == '.')
            continue;
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        if (value > INT32_MAX)
            return 0;
    }
    return static_cast<int32_t>(value);
}

int32_t CProcessorInfo::GetDetectPortCount()
{
    if (!IsPlayer())
        return 0;
    return GetPlayerPortCount(reinterpret_cast<const char*>(m_pDetectData + kPlayerModelOffset),
                              kPlayerModelSize);
}

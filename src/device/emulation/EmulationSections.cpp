#include "emulation/EmulationSections.h"

#include "rcvparam/packs/PackMath.h"

#include <algorithm>

namespace emulation {

CRecordBuffer::CRecordBuffer(size_t size, int count, uint8_t type)
    : m_size(size), m_count(count), m_bytes(size * size_t(count), 0)
{
    for (int i = 0; i < count; ++i)
        m_bytes[size * size_t(i)] = type;
}

void CRecordBuffer::Preset(size_t offset, uint8_t value)
{
    for (int i = 0; i < m_count; ++i)
        m_bytes[m_size * size_t(i) + offset] = value;
}

int CRecordBuffer::Clamp(long long count) const
{
    return int(std::clamp<long long>(count, 0, m_count));
}

int RemappingSizeOfByte(bool present, uint8_t value)
{
    return present ? rcvpacket::RemappingCapacityOfCode(value & 0x0F) : 0;
}

void BuildEmulationTexts(IEmulationSource& source, int32_t flag, SEmulationTexts& texts)
{
    for (std::string& text : texts)
        text.clear();
    CFrameNumbers numbers;
    BuildLayoutSections(source, numbers, texts);
    BuildGammaSections(source, numbers, texts);
    BuildParameterSections(source, numbers, texts);
    BuildCorrectionSections(source, numbers, texts);
    BuildChipSections(source, numbers, texts);
    BuildSwitchSection(flag, numbers, texts);
    // "#-BASICSCAN-#" has no data of its own: it stays empty.
}

} // namespace emulation

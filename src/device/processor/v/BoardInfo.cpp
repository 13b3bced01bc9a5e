#include "processor/v/BoardInfo.h"

#include "TQHVNDevice/ResultCodes.h"
#include "processor/v/InputVideoInfo.h"
#include "processor/v/OutputNetPortInfo.h"
#include "processor/v/OutputVideoInfo.h"
#include "processor/v/ProgramVersionInfo.h"
#include "processor/v/VPortList.h"
#include "tqcommon/ByteReader.h"

CBoardInfo::CBoardInfo(const SBoardDescriptor& descriptor)
    : m_descriptor(descriptor),
      m_outputs(std::make_unique<COutputVideoInfo>()),
      m_inputs(std::make_unique<CInputVideoInfo>()),
      m_versions(std::make_unique<CProgramVersionInfo>()),
      m_ports(std::make_unique<COutputNetPortInfo>())
{
}

CBoardInfo::~CBoardInfo()
{
    m_inputs.reset();
    m_outputs.reset();
    m_versions.reset();
    m_ports.reset();
}

void CBoardInfo::Update(const SBoardDescriptor& descriptor) { m_descriptor = descriptor; }

void CBoardInfo::Reset()
{
    if (m_outputs && m_outputs->GetCount() > 0)
        m_outputs->Clear();
    if (m_inputs && m_inputs->GetCount() > 0)
        m_inputs->Clear();
    if (m_versions) {
        m_versions->ClearFPGAVersions();
        m_versions->ClearARMVersions();
    }
    m_sensors.clear();
}

int32_t CBoardInfo::SetSensorCount(uint8_t count)
{
    m_sensorCount = count;
    return 0;
}

int32_t CBoardInfo::SetExtraCount(uint8_t count)
{
    m_extraCount = count;
    return 0;
}

int32_t CBoardInfo::SetSensorEntries(const uint8_t* entries, int32_t count)
{
    if (!entries || count <= 0)
        return hvn::E_NULL_ARG;
    m_sensors.clear();
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* w = entries + size_t(i) * kSensorWireSize;
        SVSensorEntry e{};
        e.kind = (w[0] == 1 || w[0] == 2) ? w[0] : 0;
        e.byte = w[1];
        e.value = tq::LoadU16LE(w + 4);
        const uint16_t flags = tq::LoadU16LE(w + 2);
        e.flagA = flags & 1;
        e.flagB = (flags >> 1) & 1;
        m_sensors.push_back(e);
    }
    return 0;
}

int32_t CBoardInfo::SetExtraEntries(const uint8_t* entries, int32_t count)
{
    if (!entries || count <= 0)
        return hvn::E_NULL_ARG;
    m_extras.clear();
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* w = entries + size_t(i) * kExtraWireSize;
        SVBoardExtraEntry e{};
        e.number = uint32_t(i);
        e.flagA = w[0] & 1;
        e.value1 = tq::LoadU32LE(w + 1);
        e.flagB = w[5] & 1;
        e.value2 = tq::LoadU32LE(w + 6);
        e.value3 = tq::LoadU16LE(w + 10);
        e.value4 = tq::LoadU16LE(w + 12);
        m_extras.push_back(e);
    }
    return 0;
}

const SVSensorEntry* CBoardInfo::GetSensorEntry(int32_t position) const
{
    if (position < 0 || size_t(position) >= m_sensors.size())
        return nullptr;
    return &m_sensors[size_t(position)];
}

const SVBoardExtraEntry* CBoardInfo::GetExtraEntry(int32_t position) const
{
    if (position < 0 || size_t(position) >= m_extras.size())
        return nullptr;
    return &m_extras[size_t(position)];
}

int32_t CBoardInfo::GetVideoCount() const
{
    if (m_descriptor.boardClass == kClassInput)
        return m_inputs ? m_inputs->GetCount() : 0;
    if (m_descriptor.boardClass == kClassOutput)
        return m_outputs ? m_outputs->GetCount() : 0;
    return 0;
}

int32_t CBoardInfo::ReceiveElement(uint8_t infoCode, const tq::ZeroPaddedBytes& element)
{
    if (infoCode == 0x90 || infoCode == 0x91) {
        if (!m_outputs)
            return E_FAIL;
        return infoCode == 0x90 ? m_outputs->SetSignalElement(element) : m_outputs->SetNameElement(element);
    }
    if (!m_inputs)
        return E_FAIL;
    switch (infoCode) {
    case 0x01: return m_inputs->SetNameElement(element);
    case 0x02: return m_inputs->SetSignalElement(element);
    case 0x03: return m_inputs->SetClipElement(element);
    case 0x04: return m_inputs->SetEdidElement(element);
    case 0x05: return m_inputs->SetSubtitleElement(element);
    case 0x06: return m_inputs->SetLogoElement(element);
    case 0x07: return m_inputs->SetColorElement(element);
    case 0x08: return m_inputs->SetBalanceElement(element);
    case 0x09: return m_inputs->SetExtAElement(element);
    case 0x0A: return m_inputs->SetExtBElement(element);
    case 0x0B: return m_inputs->SetExtCElement(element);
    default: return E_FAIL;
    }
}

int32_t CBoardInfo::ReceiveVersions(const uint8_t* entries, int32_t count)
{
    if (!m_versions)
        return E_FAIL;
    return m_versions->LoadVersions(entries, count);
}

int32_t CBoardInfo::ReceiveTypeList(const SVPortListEntry& entry)
{
    const uint32_t type = m_descriptor.boardType;
    if (m_descriptor.boardClass == kClassInput)
        return m_inputs ? m_inputs->SetPortList(m_descriptor, entry) : E_FAIL;
    if (m_descriptor.boardClass != kClassOutput)
        return 0;
    if (type == 0x80 || type == 0x86 || type == 0x87)
        return m_ports ? m_ports->SetPortList(entry) : E_FAIL;
    if (type == 0xA0 || type == 0xA1)
        return m_outputs ? m_outputs->SetPortList(m_descriptor, entry) : E_FAIL;
    return 0;
}

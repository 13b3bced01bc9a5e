#include "processor/v/OutputNetPortInfo.h"

#include "TQHVNDevice/ResultCodes.h"
#include "processor/v/VPortList.h"
#include "tqcommon/ByteReader.h"

namespace {

bool IsFibreBoard(uint8_t boardType) { return boardType == 128 || boardType == 134 || boardType == 135; }

} // namespace

COutputNetPortInfo::COutputNetPortInfo() = default;

COutputNetPortInfo::~COutputNetPortInfo() = default;

void COutputNetPortInfo::ClearOutputPorts() { m_outputPorts.clear(); }

void COutputNetPortInfo::ClearNetPorts() { m_netPorts.clear(); }

int32_t COutputNetPortInfo::SetPortList(const SVPortListEntry& entry)
{
    if (!IsFibreBoard(entry.boardType))
        return E_FAIL;
    ClearOutputPorts();
    for (int32_t n = 0; n < entry.count; ++n)
        m_outputPorts.emplace(n, std::make_unique<SOutputPortRecord>());
    return 0;
}

int32_t COutputNetPortInfo::SetOutputPortList(const uint8_t* elements, int32_t count)
{
    if (!elements)
        return hvn::E_NULL_ARG;
    if (count < 0)
        return hvn::E_BAD_ARG;
    if (count > kMaxOutputPorts)
        return E_FAIL;
    if (count != GetOutputPortCount()) {
        ClearOutputPorts();
        for (int32_t n = 0; n < count; ++n)
            m_outputPorts.emplace(n, std::make_unique<SOutputPortRecord>());
    }
    for (int32_t n = 0; n < count; ++n) {
        const uint8_t* e = elements + size_t(n) * kOutputPortElementSize;
        SOutputPortRecord& r = *m_outputPorts.at(n);
        r.slot = tq::LoadU16LE(e);
        r.boardType = e[2];
        r.boardVariant = e[3];
        r.port = e[4];
        r.value1 = e[7];
        r.value2 = e[8];
        r.value3 = e[9];
        r.flag = e[10] & 1;
    }
    return 0;
}

void COutputNetPortInfo::ResizeNetPorts(int32_t count)
{
    if (count == GetNetPortCount())
        return;
    ClearNetPorts();
    for (int32_t n = 0; n < count; ++n)
        m_netPorts.emplace(n, std::make_unique<SNetPortRecord>());
}

int32_t COutputNetPortInfo::SetNetPortList(const uint8_t* elements, int32_t count)
{
    if (!elements)
        return hvn::E_NULL_ARG;
    if (count < 0)
        return hvn::E_BAD_ARG;
    ResizeNetPorts(count);
    for (int32_t n = 0; n < count; ++n) {
        const uint8_t* e = elements + size_t(n) * kNetPortElementSize;
        SNetPortRecord& r = *m_netPorts.at(n);
        r.slot = tq::LoadU16LE(e);
        r.boardType = e[2];
        r.boardVariant = e[3];
        r.portType = e[4];
        r.absPort = tq::LoadU16LE(e + 5);
        r.value = e[9];
        r.online = e[10] & 1;
        r.flag1 = (e[10] >> 1) & 1;
        r.flag2 = (e[10] >> 2) & 1;
    }
    return 0;
}

int32_t COutputNetPortInfo::SetNetPortAreas(const uint8_t* elements, int32_t count)
{
    if (!elements)
        return hvn::E_NULL_ARG;
    if (count < 0)
        return hvn::E_BAD_ARG;
    ResizeNetPorts(count);
    for (int32_t n = 0; n < count; ++n) {
        const uint8_t* e = elements + size_t(n) * kNetAreaElementSize;
        SNetPortRecord& r = *m_netPorts.at(n);
        r.areaSlot = tq::LoadU16LE(e);
        r.areaBoardType = e[2];
        r.areaBoardVariant = e[3];
        r.areaPortType = e[4];
        r.areaAbsPort = tq::LoadU16LE(e + 5);
        r.x = static_cast<int32_t>(tq::LoadU32LE(e + 7));
        r.y = static_cast<int32_t>(tq::LoadU32LE(e + 11));
        r.width = static_cast<int32_t>(tq::LoadU32LE(e + 15));
        r.height = tq::LoadU32LE(e + 19);
    }
    return 0;
}

SNetPortRecord* COutputNetPortInfo::FindNetPort(uint32_t absPort)
{
    for (auto& entry : m_netPorts)
        if (entry.second->absPort == absPort)
            return entry.second.get();
    return nullptr;
}

SOutputPortRecord* COutputNetPortInfo::FindOutputPort(uint32_t port)
{
    for (auto& entry : m_outputPorts)
        if (entry.second->port == port)
            return entry.second.get();
    return nullptr;
}

SNetPortRecord* COutputNetPortInfo::GetNetPortAt(int32_t position)
{
    const auto it = m_netPorts.find(position);
    return it == m_netPorts.end() ? nullptr : it->second.get();
}

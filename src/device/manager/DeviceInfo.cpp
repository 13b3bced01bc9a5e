#include "manager/DeviceInfo.h"

#include <cstring>

#include "TQHVNDevice/IProcessorInfo.h"
#include "core/DeviceLink.h"

CDeviceInfo::CDeviceInfo(SDeviceLink& link)
    : m_deviceClass(link.deviceClass),
      m_processorType(link.processorType),
      m_subType(link.subType),
      m_typeCode(link.typeCode)
{
    if (!link.altClass) {
        if (m_deviceClass == kClassNetTcpAlt)
            m_deviceClass = kClassNetTcp;
        else if (m_deviceClass == kClassNetUdpAlt)
            m_deviceClass = kClassNetUdp;
    }
    m_pDetectData.reset(link.pDetectData);
    link.pDetectData = nullptr;
    if (!m_pDetectData) {
        m_pDetectData.reset(new uint8_t[kDetectDataSize]);
        std::memset(m_pDetectData.get(), 0, kDetectDataSize);
    }
    m_processorInfo = CreateProcessorInfo(link, m_pDetectData.get());
    m_receiverInfo = CreateReceiverInfo();
    m_funcCardInfo = CreateFuncCardInfo();
    m_fiberSRInfo = CreateFiberSRInfo();
}

CDeviceInfo::~CDeviceInfo()
{
    m_fiberSRInfo = {};
    m_funcCardInfo = {};
    m_receiverInfo = {};
    m_processorInfo = {};
    m_pDetectData.reset();
}

void CDeviceInfo::ClearProcessorDetectData()
{
    if (m_processorInfo.iface)
        m_processorInfo.iface->ClearDetectData();
}

void CDeviceInfo::ClearReceiverDetectData()
{
    if (m_receiverInfo.iface && m_receiverInfo.clearRcvDetectData)
        m_receiverInfo.clearRcvDetectData();
}

void CDeviceInfo::ClearFuncCardDetectData()
{
    if (m_funcCardInfo.iface && m_funcCardInfo.clearInfos)
        m_funcCardInfo.clearInfos();
}

void CDeviceInfo::ClearModuleStateData()
{
    if (m_receiverInfo.iface && m_receiverInfo.clearModuleStateData)
        m_receiverInfo.clearModuleStateData();
}

void CDeviceInfo::ClearModuleMonitorData()
{
    if (m_receiverInfo.iface && m_receiverInfo.clearModuleMonitorData)
        m_receiverInfo.clearModuleMonitorData();
}

void CDeviceInfo::RemoveReceivers(int32_t processor, int32_t port, int32_t card)
{
    if (m_receiverInfo.removeReceivers)
        m_receiverInfo.removeReceivers(processor, port, card);
}

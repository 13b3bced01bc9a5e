// IOutputPort of the device object: each operation goes to the same
// operation of the feature object; setters named in the marking table
// mark the device modified when they report a change.
#include "device/DeviceBase.h"

#include "device/DeviceMarking.h"
#include "features/OutputPort.h"

bool CDeviceBase::GetOutputPortMap(OutputPortMap& out)
{
    return m_outputPort->GetOutputPortMap(out);
}

bool CDeviceBase::GetOutputPortInfo(const SOutputMask& mask, SOutputPortInfo& out)
{
    return m_outputPort->GetOutputPortInfo(mask, out);
}

int32_t CDeviceBase::GetPortMaskCount()
{
    return m_outputPort->GetPortMaskCount();
}

int32_t CDeviceBase::GetNextGlobalPortIndex()
{
    return m_outputPort->GetNextGlobalPortIndex();
}

SOutputMask CDeviceBase::GetPortMaskAt(int32_t index)
{
    return m_outputPort->GetPortMaskAt(index);
}

SOutputMask CDeviceBase::GetPortMaskByGlobalIndex(int32_t globalIndex)
{
    return m_outputPort->GetPortMaskByGlobalIndex(globalIndex);
}

bool CDeviceBase::SetPortType(const SOutputMask& mask, int32_t type)
{
    return Marked<MarksDevice("IOutputPort", "SetPortType")>(m_outputPort->SetPortType(mask, type));
}

int32_t CDeviceBase::GetPortType(const SOutputMask& mask)
{
    return m_outputPort->GetPortType(mask);
}

bool CDeviceBase::SetPortConnected(const SOutputMask& mask, bool connected)
{
    return Marked<MarksDevice("IOutputPort", "SetPortConnected")>(m_outputPort->SetPortConnected(mask, connected));
}

bool CDeviceBase::IsPortConnected(const SOutputMask& mask)
{
    return m_outputPort->IsPortConnected(mask);
}

bool CDeviceBase::SetPortBackup(const SOutputMask& mask, bool backup, const SOutputMask& primary)
{
    return Marked<MarksDevice("IOutputPort", "SetPortBackup")>(m_outputPort->SetPortBackup(mask, backup, primary));
}

bool CDeviceBase::IsPortBackup(const SOutputMask& mask)
{
    return m_outputPort->IsPortBackup(mask);
}

SOutputMask CDeviceBase::GetPortPrimary(const SOutputMask& mask)
{
    return m_outputPort->GetPortPrimary(mask);
}

bool CDeviceBase::SetNetworkPortColor(const SOutputMask& mask, const SPortColor& color)
{
    return Marked<MarksDevice("IOutputPort", "SetNetworkPortColor")>(m_outputPort->SetNetworkPortColor(mask, color));
}

SPortColor CDeviceBase::GetNetworkPortColor(const SOutputMask& mask)
{
    return m_outputPort->GetNetworkPortColor(mask);
}

bool CDeviceBase::SetNetworkPortOrder(const SOutputMask& mask, bool order)
{
    return Marked<MarksDevice("IOutputPort", "SetNetworkPortOrder")>(m_outputPort->SetNetworkPortOrder(mask, order));
}

bool CDeviceBase::GetNetworkPortOrder(const SOutputMask& mask)
{
    return m_outputPort->GetNetworkPortOrder(mask);
}

bool CDeviceBase::SetPortTransmitRate(const SOutputMask& mask, double rate)
{
    return Marked<MarksDevice("IOutputPort", "SetPortTransmitRate")>(m_outputPort->SetPortTransmitRate(mask, rate));
}

double CDeviceBase::GetPortTransmitRate(const SOutputMask& mask)
{
    return m_outputPort->GetPortTransmitRate(mask);
}

SOutputMask CDeviceBase::GetFiberMaskByIndex(int32_t globalIndex)
{
    return m_outputPort->GetFiberMaskByIndex(globalIndex);
}

bool CDeviceBase::SetFiberPortList(const FiberPortList& fibers)
{
    return Marked<MarksDevice("IOutputPort", "SetFiberPortList")>(m_outputPort->SetFiberPortList(fibers));
}

SFiberPortInfo CDeviceBase::GetFiberPortInfo(const SOutputMask& mask)
{
    return m_outputPort->GetFiberPortInfo(mask);
}

bool CDeviceBase::GetFiberPortMap(FiberPortMap& out)
{
    return m_outputPort->GetFiberPortMap(out);
}

bool CDeviceBase::SetFiberConnected(const SOutputMask& mask, bool connected)
{
    return Marked<MarksDevice("IOutputPort", "SetFiberConnected")>(m_outputPort->SetFiberConnected(mask, connected));
}

bool CDeviceBase::SetFiberBackup(const SOutputMask& mask, bool backup, const SOutputMask& primary)
{
    return Marked<MarksDevice("IOutputPort", "SetFiberBackup")>(m_outputPort->SetFiberBackup(mask, backup, primary));
}

bool CDeviceBase::IsFiberBackup(const SOutputMask& mask)
{
    return m_outputPort->IsFiberBackup(mask);
}

SOutputMask CDeviceBase::GetFiberPrimary(const SOutputMask& mask)
{
    return m_outputPort->GetFiberPrimary(mask);
}

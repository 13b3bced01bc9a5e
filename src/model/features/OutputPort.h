#pragma once
// Output and fibre ports; see IOutputPort. A fixed backup port has no entry
// of its own: it lives in the record of the port it belongs to.
#include "VelmoraTQModel/IOutputPort.h"
#include "lock/RWLock.h"

class COutputPort {
public:
    COutputPort() = default;
    COutputPort(const COutputPort&) = delete;
    COutputPort& operator=(const COutputPort&) = delete;

    bool SetOutputPortList(const OutputPortList& ports);
    bool GetOutputPortMap(OutputPortMap& out) const;
    bool GetOutputPortInfo(const SOutputMask& mask, SOutputPortInfo& out) const;
    int32_t GetPortMaskCount() const;
    int32_t GetNextGlobalPortIndex() const;
    SOutputMask GetPortMaskAt(int32_t index) const;
    SOutputMask GetPortMaskByGlobalIndex(int32_t globalIndex) const;
    bool SetPortType(const SOutputMask& mask, int32_t type);
    int32_t GetPortType(const SOutputMask& mask) const;
    bool SetPortConnected(const SOutputMask& mask, bool connected);
    bool IsPortConnected(const SOutputMask& mask) const;
    bool SetPortBackup(const SOutputMask& mask, bool backup, const SOutputMask& primary);
    bool IsPortBackup(const SOutputMask& mask) const;
    SOutputMask GetPortPrimary(const SOutputMask& mask) const;
    bool SetNetworkPortColor(const SOutputMask& mask, const SPortColor& color);
    SPortColor GetNetworkPortColor(const SOutputMask& mask) const;
    bool SetNetworkPortOrder(const SOutputMask& mask, bool order);
    bool GetNetworkPortOrder(const SOutputMask& mask) const;
    bool SetPortTransmitRate(const SOutputMask& mask, double rate);
    double GetPortTransmitRate(const SOutputMask& mask) const;
    SOutputMask GetFiberMaskByIndex(int32_t globalIndex) const;
    bool SetFiberPortList(const FiberPortList& fibers);
    SFiberPortInfo GetFiberPortInfo(const SOutputMask& mask) const;
    bool GetFiberPortMap(FiberPortMap& out) const;
    bool SetFiberConnected(const SOutputMask& mask, bool connected);
    // includePorts false leaves the ports' backups alone (the project reader
    // loads them separately).
    bool SetFiberBackup(const SOutputMask& mask, bool backup, const SOutputMask& primary, bool includePorts = true);
    bool IsFiberBackup(const SOutputMask& mask) const;
    SOutputMask GetFiberPrimary(const SOutputMask& mask) const;

    // Every port: colour (193, 203, 206, 255), order flag and backup flag off
    // (the primary stays).
    void ResetPortColors();
    void GetPortMaskList(std::vector<SOutputMask>& out) const;

private:
    OutputPortMap::iterator FindFixedBackupOwner(const SOutputMask& mask);
    OutputPortMap::const_iterator FindFixedBackupOwner(const SOutputMask& mask) const;

    mutable CRWLock m_lock;
    OutputPortMap m_ports;
    FiberPortMap m_fibers;
};

#pragma once
// A processor's output side: the output (network) ports and the fibre ports
// with what the processor reports and what the operator sets on them.
#include <cstdint>
#include <map>
#include <vector>

#include "tqcommon/DevicesDataDefine.h"

using SOutputPortInfo = SPortStatusInfo;
using SFiberPortInfo = SFiberStatusInfo;
using OutputPortList = std::vector<SOutputPortInfo>;
using OutputPortMap = std::map<SOutputMask, SOutputPortInfo>;
using FiberPortList = std::vector<SFiberPortInfo>;
using FiberPortMap = std::map<SOutputMask, SFiberPortInfo>;

class IOutputPort {
public:
    virtual bool SetOutputPortList(const OutputPortList& ports) = 0;
    virtual bool GetOutputPortMap(OutputPortMap& out) = 0;
    // Finds a port, or the owner of a fixed backup port; out untouched when neither.
    virtual bool GetOutputPortInfo(const SOutputMask& mask, SOutputPortInfo& out) = 0;
    virtual int32_t GetPortMaskCount() = 0;
    virtual int32_t GetNextGlobalPortIndex() = 0;
    virtual SOutputMask GetPortMaskAt(int32_t index) = 0;
    virtual SOutputMask GetPortMaskByGlobalIndex(int32_t globalIndex) = 0;
    virtual bool SetPortType(const SOutputMask& mask, int32_t type) = 0;
    virtual int32_t GetPortType(const SOutputMask& mask) = 0;
    virtual bool SetPortConnected(const SOutputMask& mask, bool connected) = 0;
    virtual bool IsPortConnected(const SOutputMask& mask) = 0;
    virtual bool SetPortBackup(const SOutputMask& mask, bool backup, const SOutputMask& primary) = 0;
    virtual bool IsPortBackup(const SOutputMask& mask) = 0;
    virtual SOutputMask GetPortPrimary(const SOutputMask& mask) = 0;
    virtual bool SetNetworkPortColor(const SOutputMask& mask, const SPortColor& color) = 0;
    virtual SPortColor GetNetworkPortColor(const SOutputMask& mask) = 0;
    virtual bool SetNetworkPortOrder(const SOutputMask& mask, bool order) = 0;
    virtual bool GetNetworkPortOrder(const SOutputMask& mask) = 0;
    virtual bool SetPortTransmitRate(const SOutputMask& mask, double rate) = 0;
    virtual double GetPortTransmitRate(const SOutputMask& mask) = 0;
    virtual SOutputMask GetFiberMaskByIndex(int32_t globalIndex) = 0;
    virtual bool SetFiberPortList(const FiberPortList& fibers) = 0;
    virtual SFiberPortInfo GetFiberPortInfo(const SOutputMask& mask) = 0;
    virtual bool GetFiberPortMap(FiberPortMap& out) = 0;
    virtual bool SetFiberConnected(const SOutputMask& mask, bool connected) = 0;
    // The fibre's ports follow: port i of this fibre backs up port i of the primary.
    virtual bool SetFiberBackup(const SOutputMask& mask, bool backup, const SOutputMask& primary) = 0;
    virtual bool IsFiberBackup(const SOutputMask& mask) = 0;
    virtual SOutputMask GetFiberPrimary(const SOutputMask& mask) = 0;

protected:
    ~IOutputPort() = default;
};

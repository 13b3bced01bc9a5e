#pragma once
// The operation objects of one device, one per kind of hardware (built
// through the family factories; a kind the device lacks is null). Lives
// exactly as long as its device set.
#include <memory>

#include "TQHVNDevice/IDeviceOP.h"
#include "core/FamilyFactories.h"

class CDeviceInfo;
class CDeviceSetIO;

class CDeviceOP : public IDeviceOP {
public:
    // Builds the processor operations by the information's processor type,
    // then the receiving-card, function-card and fibre-converter operations
    // (each given the processor operations, the information and the command
    // path), then the Pelorin operations on the command path.
    CDeviceOP(CDeviceInfo* info, CDeviceSetIO* path);
    ~CDeviceOP() override;

    IProcessorOP* GetProcessorOP() override { return m_processorOP.iface; }
    IReceiverOP* GetReceiverOP() override { return m_receiverOP.op; }
    IReceiverUpgrade* GetReceiverUpgrade() override { return m_receiverOP.upgrade; }
    IFuncCardOP* GetFuncCardOP() override { return m_funcCardOP.op; }
    IFuncCardUpgrade* GetFuncCardUpgrade() override { return m_funcCardOP.upgrade; }
    IFiberSROP* GetFiberSROP() override { return m_fiberSROP.op; }
    IFiberSRUpgrade* GetFiberSRUpgrade() override { return m_fiberSROP.upgrade; }
    IPelorinOP* GetPelorinOP() override { return m_pelorinOP.iface; }

private:
    SFamilyObject<IProcessorOP> m_processorOP;
    SFamilyOpObject<IReceiverOP, IReceiverUpgrade> m_receiverOP;
    SFamilyOpObject<IFuncCardOP, IFuncCardUpgrade> m_funcCardOP;
    SFamilyOpObject<IFiberSROP, IFiberSRUpgrade> m_fiberSROP;
    SFamilyObject<IPelorinOP> m_pelorinOP;
};

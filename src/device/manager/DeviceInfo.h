#pragma once
// What detection learnt about one device, and one information object per
// kind of hardware behind it (built through the family factories; a kind the
// device lacks is null). Lives exactly as long as its device set.
#include <cstdint>
#include <memory>

#include "TQHVNDevice/IDeviceInfo.h"
#include "core/FamilyFactories.h"

struct SDeviceLink;

class CDeviceInfo : public IDeviceInfo {
public:
    // Copies class, types and code (a class of 18 is stored as 17 and 34 as
    // 33 when the link's altClass is false), takes over the detect-data block
    // (a zeroed block when the link has none), then builds the processor,
    // receiving-card, function-card and fibre-converter information.
    explicit CDeviceInfo(SDeviceLink& link);
    ~CDeviceInfo() override;

    int32_t GetDeviceClass() override { return m_deviceClass; }
    int32_t GetProcessorType() override { return m_processorType; }
    int32_t GetSubType() override { return m_subType; }
    int32_t GetTypeCode() override { return m_typeCode; }
    bool IsInfoOnly() override { return m_deviceClass == 68; }
    IProcessorInfo* GetProcessorInfo() override { return m_processorInfo.iface; }
    IReceiverInfo* GetReceiverInfo() override { return m_receiverInfo.iface; }
    IFuncCardInfo* GetFuncCardInfo() override { return m_funcCardInfo.iface; }
    IFiberSRInfo* GetFiberSRInfo() override { return m_fiberSRInfo.iface; }
    const uint8_t* GetDetectData() override { return m_pDetectData.get(); }

    // Called by the processor families' detect-all operations before they detect.
    void ClearProcessorDetectData();
    void ClearReceiverDetectData();
    void ClearFuncCardDetectData();
    void ClearModuleStateData();
    void ClearModuleMonitorData();
    // Drops the receiving-card records of one processor (port and card -1:
    // all of them) where the receiving-card information offers it.
    void RemoveReceivers(int32_t processor, int32_t port, int32_t card);

    // The receiving-card information with its hooks (tests install fakes).
    SReceiverInfoObject& ReceiverInfoObject() { return m_receiverInfo; }

private:
    int32_t m_deviceClass = 0;
    int32_t m_processorType = 0;
    int32_t m_subType = 0;
    int32_t m_typeCode = 0;
    std::unique_ptr<uint8_t[]> m_pDetectData;
    SFamilyObject<IProcessorInfo> m_processorInfo;
    SReceiverInfoObject m_receiverInfo;
    SFuncCardInfoObject m_funcCardInfo;
    SFamilyObject<IFiberSRInfo> m_fiberSRInfo;
};

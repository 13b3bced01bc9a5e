#pragma once
// Information of a raw-Ethernet link: the PC's adapter presented as one
// processor with one output port and a fixed record.
#include "TQHVNDevice/RcvLayoutSenderRecord.h"
#include "processor/base/ProcessorInfo.h"

class CProcessorNicInfo : public CProcessorInfo {
public:
    CProcessorNicInfo(const SDeviceLink& link, const uint8_t* detectData);

    bool IsValidIndex(int32_t) override { return false; }
    bool IsDeviceExist(int32_t) override { return false; }
    uint8_t GetDeviceFlag(int32_t) override { return 0; }
    int32_t GetDeviceCount() override { return 1; }
    int32_t GetFamilyCapacity() override { return 1; }
    int32_t GetPortCount(int32_t, int32_t) override { return 1; }
    int32_t GetPortCountById(int32_t) override { return 1; }
    bool IsPortOnline(int32_t, int32_t) override { return true; }
    double GetPortUsePercent(int32_t, int32_t, int32_t) override { return 0.0; }
    void GetTypeName(int32_t, char*, int32_t*) override {}
    void GetTypeNameAndVersion(int32_t, char*, int32_t*) override {}
    SPortArea GetPortArea(int32_t id, int32_t port) override;

    int32_t GetIndexById(int32_t id) override { return id; }
    int32_t GetIdByIndex(int32_t index) override { return index; }
    bool IsPortOnlineById(int32_t, int32_t) override { return true; }
    void GetPortRect(int32_t id, int32_t port, int32_t* left, int32_t* top, int32_t* right,
                     int32_t* bottom) override;

    const SRcvLayoutSenderRecord& Record() const { return m_record; }

    // The area every port of the adapter reports.
    static constexpr int32_t kPortSize = 256;

private:
    SRcvLayoutSenderRecord m_record;
};

#pragma once
// S-family processor information (media players included): one record per
// detected processor, kept in ascending order of processor id, and every
// query of the base and S interfaces answered from them. The records are
// filled by the S operations' detection through AddRecord; readers get
// borrowed pointers, valid until the next detection clears the list.
#include <cstdint>
#include <memory>
#include <vector>

#include "TQHVNDevice/IProcessorSInfo.h"
#include "processor/base/ProcessorInfo.h"

struct SScDetectBack;

class CProcessorSInfo : public CProcessorInfo, public IProcessorSInfo {
public:
    CProcessorSInfo(const SDeviceLink& link, const uint8_t* detectData);
    ~CProcessorSInfo() override;

    // Fills every field of the record from the reply except its id, which
    // the caller sets. Returns 0; a missing reply or record is a consistency
    // failure and returns E_NULL_ARG.
    static int32_t ParseDetectReply(const SScDetectBack* reply, SRcvLayoutSenderRecord* record);

    // --- IProcessorInfo ---
    IProcessorSInfo* GetProcessorSInfo() override { return this; }
    void ClearDetectData() override { ClearRecords(); }
    bool IsValidIndex(int32_t index) override;
    bool IsDeviceExist(int32_t id) override;
    uint8_t GetDeviceFlag(int32_t id) override;
    int32_t GetDeviceCount() override;
    int32_t GetFamilyCapacity() override { return 8; }
    int32_t GetPortCount(int32_t index, int32_t flag) override;
    int32_t GetPortCountById(int32_t id) override;
    bool IsPortOnline(int32_t, int32_t) override { return true; }
    double GetPortUsePercent(int32_t id, int32_t width, int32_t height) override;
    void GetTypeName(int32_t reserved, char* text, int32_t* length) override;
    void GetTypeNameAndVersion(int32_t id, char* text, int32_t* length) override;
    SPortArea GetPortArea(int32_t id, int32_t port) override;
    int32_t GetIndexById(int32_t id) override;
    int32_t GetIdByIndex(int32_t index) override;
    bool IsPortOnlineById(int32_t, int32_t) override { return true; }
    void GetPortRect(int32_t id, int32_t port, int32_t* left, int32_t* top, int32_t* right,
                     int32_t* bottom) override;

    // --- IProcessorSInfo ---
    SRcvLayoutSenderRecord* GetInfo(int32_t index) override;
    SRcvLayoutSenderRecord* FindById(int32_t id) override;
    bool IsBrightnessLinear(int32_t id) override;
    int32_t GetBrightness(int32_t id) override;
    float GetBrightnessPercent(int32_t id) override;
    bool HasColorTemperature(int32_t id) override;
    int32_t GetColorTemperature(int32_t id) override;
    void GetVersionInfo(SPrcSVersionInfo* out, int32_t id) override;
    int32_t GetStatusBit4(int32_t id) override;

    // Takes ownership: a record with the same id is replaced in place,
    // otherwise the record is added and the list sorted by id.
    void AddRecord(SRcvLayoutSenderRecord* record);
    void ClearRecords();
    void RemoveRecord(int32_t id);

private:
    std::vector<std::unique_ptr<SRcvLayoutSenderRecord>> m_records;
};

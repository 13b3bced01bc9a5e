#pragma once
// The feature object behind a device's IPrcBasicData: the same operations
// in the same order, each under the object's own lock.
#include "VelmoraTQModel/IPrcBasicData.h"
#include "lock/RWLock.h"

class CPrcBasicData {
public:
    CPrcBasicData() = default;
    CPrcBasicData(const CPrcBasicData&) = delete;
    CPrcBasicData& operator=(const CPrcBasicData&) = delete;

    int32_t GetProcessorType();
    void SetProcessorType(int32_t type);
    void SetMacAddress(std::string mac);
    std::string GetMacAddress();
    void SetFirmwareList(const std::vector<SPrcFirmwareInfo>& list);
    void GetFirmwareList(std::vector<SPrcFirmwareInfo>& list);
    // Stores the record; the canvas-size list the processor sent is replaced
    // by the codes that fit the three limits (in the order 0, 1, 2, 4, 5, 6,
    // 3), followed by 7.
    void SetCapability(SPrcCapability capability);
    SPrcCapability GetCapability();
    int32_t GetFirmwareCount();
    SPrcFirmwareInfo GetFirmwareAt(int32_t index);
    void SetPreviewAddress(std::string address);
    std::string GetPreviewAddress();
    SCanvasLimits GetCanvasLimits();
    void SetRunInfo(uint64_t info);
    uint64_t GetRunInfo();
    bool SetFrameRate(double rate);
    double GetFrameRate();
    // Appends the records not stored yet; always true.
    bool AddFirmwareInfos(std::vector<SPrcFirmwareInfo> list);
    // Removes every record of the board; true when any was removed.
    bool RemoveBoardFirmware(const SBoardMask& board);

    static constexpr int32_t kUnknownType = 0xFF00;

private:
    CRWLock m_lock;
    int32_t m_type = kUnknownType;
    std::string m_mac;
    SCanvasLimits m_limits;
    std::vector<SPrcFirmwareInfo> m_firmware;
    std::string m_previewAddress;
    SPrcCapability m_capability;
    uint64_t m_runInfo = 0;
    double m_frameRate = 60.0;
};

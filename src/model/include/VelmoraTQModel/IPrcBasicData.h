#pragma once
// What a processor says about itself when it is detected: type, addresses,
// firmware records, capability and the canvas limits derived from it, run
// information and frame rate. Never part of a project. The order of the
// operations is the contract with the control library.
#include <cstdint>
#include <string>
#include <vector>

#include "VelmoraTQModel/PrcDataDefine.h"

class IPrcBasicData {
public:
    virtual int32_t GetProcessorType() = 0;
    virtual void SetProcessorType(int32_t type) = 0;
    virtual void SetMacAddress(std::string mac) = 0;
    virtual std::string GetMacAddress() = 0;
    virtual void SetFirmwareList(const std::vector<SPrcFirmwareInfo>& list) = 0;
    virtual void GetFirmwareList(std::vector<SPrcFirmwareInfo>& list) = 0;
    virtual void SetCapability(SPrcCapability capability) = 0;
    virtual SPrcCapability GetCapability() = 0;
    virtual int32_t GetFirmwareCount() = 0;
    virtual SPrcFirmwareInfo GetFirmwareAt(int32_t index) = 0;
    virtual void SetPreviewAddress(std::string address) = 0;
    virtual std::string GetPreviewAddress() = 0;
    virtual SCanvasLimits GetCanvasLimits() = 0;
    virtual void SetRunInfo(uint64_t info) = 0;
    virtual uint64_t GetRunInfo() = 0;
    virtual bool SetFrameRate(double rate) = 0;
    virtual double GetFrameRate() = 0;
    virtual bool AddFirmwareInfos(std::vector<SPrcFirmwareInfo> list) = 0;
    virtual bool RemoveBoardFirmware(const SBoardMask& board) = 0;

protected:
    ~IPrcBasicData() = default;
};

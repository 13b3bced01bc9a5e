#pragma once
// The S family's view of its processor information (media players
// included). Records handed out are borrowed: valid until the next
// detection clears or rebuilds them.
#include <cstdint>

#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/RcvLayoutSenderRecord.h"

// Version data of one S processor; every byte not named is zero.
#pragma pack(push, 1)
struct SPrcSVersionInfo {
    uint8_t typeCode;
    uint8_t pad1[3];
    uint8_t armMajor;
    uint8_t armMinor;
    uint8_t buildNumber[2]; // little-endian
    uint8_t pad8[6];
    uint8_t major;
    uint8_t minor;
    uint8_t pad16[6];
    uint8_t extra[2];     // record bytes 300-301 as they are
    uint8_t pad24[16];
};
#pragma pack(pop)
static_assert(sizeof(SPrcSVersionInfo) == 40, "S version record is 40 bytes");

class IProcessorSInfo {
public:
    virtual SRcvLayoutSenderRecord* GetInfo(int32_t index) = 0;
    virtual SRcvLayoutSenderRecord* FindById(int32_t id) = 0;
    virtual int32_t GetDeviceCount() = 0;
    virtual void GetTypeName(int32_t reserved, char* text, int32_t* length) = 0;
    virtual void GetTypeNameAndVersion(int32_t id, char* text, int32_t* length) = 0;
    virtual bool IsBrightnessLinear(int32_t id) = 0;
    virtual int32_t GetBrightness(int32_t id) = 0;
    // Brightness in percent (gamma-decoded when the processor codes it so).
    virtual float GetBrightnessPercent(int32_t id) = 0;
    virtual bool HasColorTemperature(int32_t id) = 0;
    virtual int32_t GetColorTemperature(int32_t id) = 0;
    virtual void GetVersionInfo(SPrcSVersionInfo* out, int32_t id) = 0;
    virtual double GetPortUsePercent(int32_t id, int32_t width, int32_t height) = 0;
    virtual uint8_t GetDeviceFlag(int32_t id) = 0;
    virtual SPortArea GetPortArea(int32_t id, int32_t port) = 0;
    virtual int32_t GetStatusBit4(int32_t id) = 0;

protected:
    ~IProcessorSInfo() = default;
};

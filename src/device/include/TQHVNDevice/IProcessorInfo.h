#pragma once
// Processor information of one device set (one implementation per processor
// family, built on CProcessorInfo). The slot order is part of the contract:
// the first three slots give the family's own interface (null for the other
// families), the destructor follows the operations every family answers, and
// the base class's own operations come after it, so code holding this
// interface reaches GetIdByIndex and GetPortRect. The object is owned by the
// device set's information object; callers never delete it.
#include <cstdint>

#include "TQHVNDevice/DeviceInterfacesFwd.h"

// A port rectangle by position and size.
struct SPortArea {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

class IProcessorInfo {
public:
    virtual IProcessorSInfo* GetProcessorSInfo() = 0;
    virtual IProcessorZInfo* GetProcessorZInfo() = 0;
    virtual IProcessorVInfo* GetProcessorVInfo() = 0;
    // Drops the detected-processor records of the family.
    virtual void ClearDetectData() = 0;
    virtual bool IsValidIndex(int32_t index) = 0;
    virtual bool IsDeviceExist(int32_t id) = 0;
    virtual uint8_t GetDeviceFlag(int32_t id) = 0;
    // Number of processors held (0 when none was detected).
    virtual int32_t GetDeviceCount() = 0;
    // A family constant (S 8, Z 44, V 80, raw Ethernet 1).
    virtual int32_t GetFamilyCapacity() = 0;
    // Output ports of the processor at `index`; `flag` selects the Z and V
    // families' alternative count and is ignored by the others.
    virtual int32_t GetPortCount(int32_t index, int32_t flag) = 0;
    virtual int32_t GetPortCountById(int32_t id) = 0;
    virtual bool IsPortOnline(int32_t index, int32_t port) = 0;
    // Load of a port of width x height pixels (1.0: fully used).
    virtual double GetPortUsePercent(int32_t id, int32_t width, int32_t height) = 0;
    // Model name of the device's detected type code. On entry *length is the
    // size of `text`; on return the text length.
    virtual void GetTypeName(int32_t reserved, char* text, int32_t* length) = 0;
    // Model name and version text of processor `id`.
    virtual void GetTypeNameAndVersion(int32_t id, char* text, int32_t* length) = 0;
    virtual SPortArea GetPortArea(int32_t id, int32_t port) = 0;
    // Media players: the texts and flags their discovery answer carried.
    // Other devices copy nothing and report 0.
    virtual uint8_t GetIsUSBConnected() = 0;
    // Each copies the text with its terminator when it fits `size`; 0 when copied.
    virtual int32_t GetSerial(char* text, int32_t size) = 0;
    virtual int32_t GetIPAddr(char* text, int32_t size) = 0;
    virtual int32_t GetType(char* text, int32_t size) = 0;
    virtual int32_t GetName(char* text, int32_t size) = 0;
    virtual int32_t GetVersionString(char* text, int32_t size) = 0;
    // The image version with its dots removed, read as a decimal number.
    virtual int32_t GetVersion() = 0;
    // Output ports of the player's model (0 for a model not known).
    virtual int32_t GetDetectPortCount() = 0;

    virtual ~IProcessorInfo() = default;

    virtual int32_t GetIndexById(int32_t id) = 0;
    virtual int32_t GetIdByIndex(int32_t index) = 0;
    virtual bool IsPortOnlineById(int32_t id, int32_t port) = 0;
    virtual int32_t GetReservedA() = 0;
    virtual int32_t GetReservedB() = 0;
    // Port rectangle as left, top, right, bottom; untouched when there is none.
    virtual void GetPortRect(int32_t id, int32_t port, int32_t* left, int32_t* top, int32_t* right,
                             int32_t* bottom) = 0;
    virtual uint8_t GetCommonFlag(int32_t id) = 0;
    virtual int32_t GetReservedC() = 0;
};

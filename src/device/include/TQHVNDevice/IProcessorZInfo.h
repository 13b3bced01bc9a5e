#pragma once
// What the library knows about the processors of one Z-family device (the
// newer media players of sub-type 1 included): one record per processor
// that detection found, keyed by its processor number and kept in ascending
// number order. A number that no record has gives the operation's neutral
// result (null, 0, false, "Unknow Type" or an emptied text) and adds
// nothing. Records are borrowed: valid until the next detection replaces or
// removes them; never freed by the caller. Owned by the device set; never
// deleted through this interface. The operations IProcessorInfo also has
// keep its argument and result types, so one implementation serves both.
//
// Texts are 8-bit and zero-terminated. On entry *length is the size of the
// caller's buffer; a text is cut to fit it with its terminator, and on
// return *length is the length of the text in the buffer.
#include <cstdint>

#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/ZProcessorRecord.h"

class IProcessorZInfo {
public:
    // The record at list position `index`; null outside the list.
    virtual SZProcessorRecord* GetInfo(int32_t index) = 0;
    virtual SZProcessorRecord* GetInfoById(int32_t number) = 0;
    virtual int32_t GetDeviceCount() = 0;
    // Output ports of the processor at `index` (2 when it reports none or
    // there is none); with `flag` 0 the dual-link models report half.
    virtual int32_t GetPortCount(int32_t index, int32_t flag) = 0;
    virtual bool IsPortOnline(int32_t index, int32_t port) = 0;
    virtual bool IsPortOnlineById(int32_t number, int32_t port) = 0;
    // The processor's own name (cleared buffer when there is none).
    virtual void GetProcessorName(int32_t number, char* text, int32_t* length) = 0;
    // Model name of the link's detected type code (or the custom product
    // type the processor shows).
    virtual void GetTypeName(int32_t number, char* text, int32_t* length) = 0;
    // As GetTypeName for the given type code.
    virtual void GetTypeNameByCode(int32_t number, int32_t typeCode, char* text, int32_t* length) = 0;
    // Model name followed by the firmware version (" 1.05", " 2.0").
    virtual void GetTypeNameAndVersion(int32_t number, char* text, int32_t* length) = 0;
    // Firmware version and the versions of every board and chip; for older
    // models the model name and version.
    virtual void GetVersionText(int32_t number, char* text, int32_t* length) = 0;
    // Bit 20 of `value` (no record is read).
    virtual bool GetIdBit20(uint32_t value) = 0;
    // Picture level in percent.
    virtual float GetBrightnessPercent(int32_t number) = 0;
    virtual bool IsColorTemperatureSet(int32_t number) = 0;
    // Colour temperature in kelvin; 6500 where the processor reports none.
    virtual uint16_t GetColorTemperature(int32_t number) = 0;
    virtual uint8_t GetFixedRateFlag(int32_t number) = 0;
    // Load of one output port carrying width x height (1.0 = fully used).
    virtual double GetPortUsePercent(int32_t number, int32_t width, int32_t height) = 0;
    virtual uint8_t GetDeviceFlag(int32_t number) = 0;
    // x, y, width, height of an output port; all 0 when there is none.
    virtual SPortArea GetPortArea(int32_t number, int32_t port) = 0;
    virtual uint8_t GetFeatureFlagA1(int32_t number) = 0;
    virtual uint8_t GetFeatureFlagA7(int32_t number) = 0;

protected:
    ~IProcessorZInfo() = default;
};

#pragma once
// The S family's operations (media players of sub-type 1 included).
// Single-target operations take a processor id (0xFFFFFFFF, 0xFFFF or 255 for
// every processor unless stated); list operations take ids and a count. Every
// operation returns 0 or a failure code.
#include <cstdint>

#include "TQHVNDevice/ProcessorDetectParam.h"
#include "TQHVNDevice/ProcessorSRecords.h"

class IProcessorSOP {
public:
    virtual int32_t DetectAll(const SPrcDetectFlag& param) = 0;
    virtual int32_t DetectOne(int32_t id) = 0;
    virtual int32_t SetRealtimeBrightColorTemp(int32_t id, const SSRealtimeColor& param) = 0;
    virtual int32_t SetScreenShowOnOrOff(int32_t id, uint8_t value) = 0;
    virtual int32_t SetBanAllPortOutput(int32_t id, uint8_t value) = 0;
    virtual int32_t SetScreenLocked(int32_t id, uint8_t value) = 0;
    virtual int32_t SetParam8065(const int32_t* ids, int32_t count, uint8_t value) = 0;
    virtual int32_t SetParam8048(const int32_t* ids, int32_t count, uint8_t value) = 0;
    virtual int32_t SetParam806C(const int32_t* ids, int32_t count, uint8_t value) = 0;
    // `name`: 21 bytes.
    virtual int32_t SetName(int32_t id, const uint8_t* name) = 0;
    virtual int32_t SetSwitch8047(const int32_t* ids, int32_t count, uint8_t on) = 0;
    virtual int32_t SetDMXParam(const int32_t* ids, int32_t count, const SSDmxParam& param) = 0;
    virtual int32_t SetParam804E(const int32_t* ids, int32_t count, uint8_t value) = 0;
    virtual int32_t SetParam8023(const int32_t* ids, int32_t count, uint8_t value) = 0;
    virtual int32_t SetSwitch8069(const int32_t* ids, int32_t count, uint8_t on) = 0;
    virtual int32_t SetIPAddr(const int32_t* ids, int32_t count, const SSIpAddr& param) = 0;
    virtual int32_t SetLayoutFromProcessor(int32_t id, uint8_t value) = 0;
    virtual int32_t SetBrightness(const int32_t* ids, int32_t count, const SSBrightness& param) = 0;
    virtual int32_t SetColorTemperature(const int32_t* ids, int32_t count, const SSColorTemperature& param) = 0;
    virtual int32_t SetEnablePeriodBrightAdj(const int32_t* ids, int32_t count, uint8_t value) = 0;
    virtual int32_t SetPictureAdjust(const int32_t* ids, int32_t count, const SSPictureAdjust& param) = 0;
    virtual int32_t SaveSettings(const int32_t* ids, int32_t count) = 0;
    virtual int32_t ResetFactory(int32_t id) = 0;
    virtual int32_t SetRTCBeginTime(int32_t id, const SSRtcTime& param) = 0;
    virtual int32_t SetTestMode(int32_t id, const SSTestMode& param) = 0;
    // `record`: 29 bytes.
    virtual int32_t SetCameraCorrect(int32_t id, const uint8_t* record) = 0;
    virtual int32_t SetSeamColorEnable(int32_t id, const SSSeamColor& param) = 0;
    virtual int32_t SetSeamCrosshairsCoordinate(int32_t id, const SSSeamCrosshairs& param) = 0;
    virtual int32_t SetPrcPortArea(int32_t id, const SSPortAreas& param) = 0;
    virtual int32_t SetPeriodBrightTable(int32_t id, const SSPeriodBrightTable& param) = 0;
    virtual int32_t GetPeriodBrightTable(int32_t id, SSPeriodBrightTable* param) = 0;
    virtual int32_t SendEDIDParam(int32_t id, const SSEdidParam& param) = 0;
    virtual int32_t SendSendingCardParam(int32_t id, const SSSendingCardParam& param) = 0;
    // Reserved: return 0 (null) and send nothing.
    virtual int32_t ReservedOpA(int32_t id) = 0;
    virtual void* ReservedOpB(int32_t id) = 0;
    virtual int32_t RestoreDefaultConfig(int32_t id) = 0;
    virtual int32_t ReservedOpC(int32_t id) = 0;

protected:
    ~IProcessorSOP() = default;
};

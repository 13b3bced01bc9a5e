/*
 * Stands in for the S-family operations and information views, so that a test can check which slot
 * was called, in what order and with what arguments. In the operations view calls run through a
 * Log that answers the shared result, while in the information view each slot passes its own
 * answer to Log. The two objects are independent: an operation recorded by one changes nothing the
 * other reports. A test fills records, portUse and result before the call and inspects the log of
 * the object it handed out.
 */
#pragma once
// Recording S-family views: every slot logs its name and arguments
// (support/CallLog.h) into `log`; a record the operation takes by reference
// is logged through its address. Operations answer `result`; the
// information answers from `records` and the values a test sets.
#include <vector>

#include "TQHVNDevice/IProcessorSInfo.h"
#include "TQHVNDevice/IProcessorSOP.h"
#include "support/CallLog.h"

namespace tqtest {

// One result serves the int32_t slots, so a test that needs one operation to fail and the next to
// succeed has to change it between the two calls.
class CFakeProcessorSOP final : public IProcessorSOP {
public:
    CCallLog log;
    int32_t result = 0;

    // The address tells a test which object was passed, not what it held. No copy is made here, so
    // fields can be checked through that address only while the caller's record is still alive and
    // unchanged.
    int32_t DetectAll(const SPrcDetectFlag& p) override { return Log(__func__, &p); }
    int32_t DetectOne(int32_t id) override { return Log(__func__, id); }
    int32_t SetRealtimeBrightColorTemp(int32_t id, const SSRealtimeColor& p) override { return Log(__func__, id, &p); }
    int32_t SetScreenShowOnOrOff(int32_t id, uint8_t v) override { return Log(__func__, id, v); }
    int32_t SetBanAllPortOutput(int32_t id, uint8_t v) override { return Log(__func__, id, v); }
    int32_t SetScreenLocked(int32_t id, uint8_t v) override { return Log(__func__, id, v); }
    // The list slots hand over the ids pointer and n as two separate arguments. The ids are not
    // walked here, and n is not checked against them.
    int32_t SetParam8065(const int32_t* ids, int32_t n, uint8_t v) override { return Log(__func__, ids, n, v); }
    int32_t SetParam8048(const int32_t* ids, int32_t n, uint8_t v) override { return Log(__func__, ids, n, v); }
    int32_t SetParam806C(const int32_t* ids, int32_t n, uint8_t v) override { return Log(__func__, ids, n, v); }
    int32_t SetName(int32_t id, const uint8_t* name) override { return Log(__func__, id, name); }
    int32_t SetSwitch8047(const int32_t* ids, int32_t n, uint8_t on) override { return Log(__func__, ids, n, on); }
    int32_t SetDMXParam(const int32_t* ids, int32_t n, const SSDmxParam& p) override { return Log(__func__, ids, n, &p); }
    int32_t SetParam804E(const int32_t* ids, int32_t n, uint8_t v) override { return Log(__func__, ids, n, v); }
    int32_t SetParam8023(const int32_t* ids, int32_t n, uint8_t v) override { return Log(__func__, ids, n, v); }
    int32_t SetSwitch8069(const int32_t* ids, int32_t n, uint8_t on) override { return Log(__func__, ids, n, on); }
    int32_t SetIPAddr(const int32_t* ids, int32_t n, const SSIpAddr& p) override { return Log(__func__, ids, n, &p); }
    int32_t SetLayoutFromProcessor(int32_t id, uint8_t v) override { return Log(__func__, id, v); }
    int32_t SetBrightness(const int32_t* ids, int32_t n, const SSBrightness& p) override { return Log(__func__, ids, n, &p); }
    int32_t SetColorTemperature(const int32_t* ids, int32_t n, const SSColorTemperature& p) override { return Log(__func__, ids, n, &p); }
    int32_t SetEnablePeriodBrightAdj(const int32_t* ids, int32_t n, uint8_t v) override { return Log(__func__, ids, n, v); }
    int32_t SetPictureAdjust(const int32_t* ids, int32_t n, const SSPictureAdjust& p) override { return Log(__func__, ids, n, &p); }
    int32_t SaveSettings(const int32_t* ids, int32_t n) override { return Log(__func__, ids, n); }
    int32_t ResetFactory(int32_t id) override { return Log(__func__, id); }
    int32_t SetRTCBeginTime(int32_t id, const SSRtcTime& p) override { return Log(__func__, id, &p); }
    int32_t SetTestMode(int32_t id, const SSTestMode& p) override { return Log(__func__, id, &p); }
    int32_t SetCameraCorrect(int32_t id, const uint8_t* record) override { return Log(__func__, id, record); }
    int32_t SetSeamColorEnable(int32_t id, const SSSeamColor& p) override { return Log(__func__, id, &p); }
    int32_t SetSeamCrosshairsCoordinate(int32_t id, const SSSeamCrosshairs& p) override { return Log(__func__, id, &p); }
    int32_t SetPrcPortArea(int32_t id, const SSPortAreas& p) override { return Log(__func__, id, &p); }
    int32_t SetPeriodBrightTable(int32_t id, const SSPeriodBrightTable& p) override { return Log(__func__, id, &p); }
    // The table behind p is not filled, even when result is 0. Code that reads it after a
    // successful answer sees what it stored there itself.
    int32_t GetPeriodBrightTable(int32_t id, SSPeriodBrightTable* p) override { return Log(__func__, id, p); }
    int32_t SendEDIDParam(int32_t id, const SSEdidParam& p) override { return Log(__func__, id, &p); }
    int32_t SendSendingCardParam(int32_t id, const SSSendingCardParam& p) override { return Log(__func__, id, &p); }
    int32_t ReservedOpA(int32_t id) override { return Log(__func__, id); }
    // This slot returns a pointer, so it cannot go through Log, which yields an int32_t. It
    // answers null whatever result is.
    void* ReservedOpB(int32_t id) override { log.Add(__func__, id); return nullptr; }
    int32_t RestoreDefaultConfig(int32_t id) override { return Log(__func__, id); }
    int32_t ReservedOpC(int32_t id) override { return Log(__func__, id); }

private:
    // Each argument after the name is logged, unlike in the information view's Log, where the
    // first one is the answer.
    template <typename... A>
    int32_t Log(const char* name, const A&... args)
    {
        log.Add(name, args...);
        return result;
    }
};

// Only GetInfo, GetDeviceCount and GetPortUsePercent follow what a test sets; the other answers
// are fixed at null, false or zero.
class CFakeProcessorSInfo final : public IProcessorSInfo {
public:
    CCallLog log;
    // GetInfo hands out pointers into this vector, so fill it before the code under test runs:
    // growing it later can move the elements and leave earlier pointers dangling.
    std::vector<SRcvLayoutSenderRecord> records;  // GetInfo answers from here
    double portUse = 0.0;

    SRcvLayoutSenderRecord* GetInfo(int32_t index) override
    {
        log.Add(__func__, index);
        // The sign is tested before the cast, since -1 as a size_t would be a huge index. With two
        // records, 0 and 1 give a pointer while 2 and -1 give null.
        return index >= 0 && size_t(index) < records.size() ? &records[size_t(index)] : nullptr;
    }
    // The search does not look into records, so it answers null even for an id that one of them
    // carries.
    SRcvLayoutSenderRecord* FindById(int32_t id) override { return Log<SRcvLayoutSenderRecord*>(__func__, nullptr, id); }
    int32_t GetDeviceCount() override { return Log(__func__, int32_t(records.size())); }
    void GetTypeName(int32_t r, char* text, int32_t* length) override { log.Add(__func__, r, text, length); }
    void GetTypeNameAndVersion(int32_t id, char* text, int32_t* length) override { log.Add(__func__, id, text, length); }
    bool IsBrightnessLinear(int32_t id) override { return Log(__func__, false, id); }
    int32_t GetBrightness(int32_t id) override { return Log(__func__, 0, id); }
    float GetBrightnessPercent(int32_t id) override { return Log(__func__, 0.0f, id); }
    bool HasColorTemperature(int32_t id) override { return Log(__func__, false, id); }
    int32_t GetColorTemperature(int32_t id) override { return Log(__func__, 0, id); }
    // The out record is logged but left as the caller prepared it.
    void GetVersionInfo(SPrcSVersionInfo* out, int32_t id) override { log.Add(__func__, out, id); }
    // The same portUse is answered for every id and size; w and h only reach the log.
    double GetPortUsePercent(int32_t id, int32_t w, int32_t h) override { return Log(__func__, portUse, id, w, h); }
    uint8_t GetDeviceFlag(int32_t id) override { return Log<uint8_t>(__func__, 0, id); }
    SPortArea GetPortArea(int32_t id, int32_t port) override { return Log(__func__, SPortArea{}, id, port); }
    int32_t GetStatusBit4(int32_t id) override { return Log(__func__, 0, id); }

private:
    template <typename R, typename... A>
    R Log(const char* fn, R answer, const A&... args)
    {
        log.Add(fn, args...);
        return answer;
    }
};

} // namespace tqtest

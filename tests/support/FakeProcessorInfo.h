/*
 * Lets a test watch which calls reach the family-wide processor interfaces and steer what the
 * caller gets back. A slot hands its name and arguments to the object's own log and then answers,
 * mostly through the private Log template, while the getters that take a buffer size share Text.
 * Neither class models a processor: no call changes what a later one answers, so a test sets the
 * public members first, runs the code and reads the log afterwards. Nothing here locks, so calls
 * from several threads need ordering by the test.
 */
#pragma once
// Recording processor information and operations objects of the family-wide
// interfaces: every slot logs its name and arguments (support/CallLog.h)
// into `log`. The information answers the values a test sets (texts are
// copied with their terminator when they fit, else an empty text and
// `textError`); the operations answer `result`.
#include <cstring>
#include <string>

#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/IProcessorOP.h"
#include "support/CallLog.h"

namespace tqtest {

// Slots without a member behind them give fixed answers: the family views are null, the validity,
// existence and online checks are false, and GetPortCount and the id and index lookups are zero.
// Setting deviceCount does not make IsValidIndex or IsDeviceExist succeed.
class CFakeProcessorInfo final : public IProcessorInfo {
public:
    CCallLog log;
    int32_t deviceCount = 0;
    uint8_t usbConnected = 0;
    int32_t detectPortCount = 0;
    int32_t version = 0;
    std::string serial, ipAddr, type, name, versionString;
    int32_t textError = 34;

    IProcessorSInfo* GetProcessorSInfo() override { return Log<IProcessorSInfo*>(__func__, nullptr); }
    IProcessorZInfo* GetProcessorZInfo() override { return Log<IProcessorZInfo*>(__func__, nullptr); }
    IProcessorVInfo* GetProcessorVInfo() override { return Log<IProcessorVInfo*>(__func__, nullptr); }
    void ClearDetectData() override { log.Add(__func__); }
    bool IsValidIndex(int32_t index) override { return Log(__func__, false, index); }
    bool IsDeviceExist(int32_t id) override { return Log(__func__, false, id); }
    // R is named here because a literal 0 would deduce int; naming it keeps the answer in the
    // slot's own return type.
    uint8_t GetDeviceFlag(int32_t id) override { return Log<uint8_t>(__func__, 0, id); }
    int32_t GetDeviceCount() override { return Log(__func__, deviceCount); }
    int32_t GetFamilyCapacity() override { return Log(__func__, 0); }
    int32_t GetPortCount(int32_t index, int32_t flag) override { return Log(__func__, 0, index, flag); }
    int32_t GetPortCountById(int32_t id) override { return Log(__func__, 0, id); }
    bool IsPortOnline(int32_t index, int32_t port) override { return Log(__func__, false, index, port); }
    double GetPortUsePercent(int32_t id, int32_t w, int32_t h) override { return Log(__func__, 0.0, id, w, h); }
    // Neither the text nor *length is written here, unlike in the sized getters that go through
    // Text, so a caller has to initialise both before it reads them.
    void GetTypeName(int32_t r, char* text, int32_t* length) override { log.Add(__func__, r, text, length); }
    void GetTypeNameAndVersion(int32_t id, char* text, int32_t* length) override { log.Add(__func__, id, text, length); }
    SPortArea GetPortArea(int32_t id, int32_t port) override { return Log(__func__, SPortArea{}, id, port); }
    uint8_t GetIsUSBConnected() override { return Log(__func__, usbConnected); }
    int32_t GetSerial(char* text, int32_t size) override { return Text(__func__, serial, text, size); }
    int32_t GetIPAddr(char* text, int32_t size) override { return Text(__func__, ipAddr, text, size); }
    int32_t GetType(char* text, int32_t size) override { return Text(__func__, type, text, size); }
    int32_t GetName(char* text, int32_t size) override { return Text(__func__, name, text, size); }
    int32_t GetVersionString(char* text, int32_t size) override { return Text(__func__, versionString, text, size); }
    int32_t GetVersion() override { return Log(__func__, version); }
    int32_t GetDetectPortCount() override { return Log(__func__, detectPortCount); }
    int32_t GetIndexById(int32_t id) override { return Log(__func__, 0, id); }
    int32_t GetIdByIndex(int32_t index) override { return Log(__func__, 0, index); }
    bool IsPortOnlineById(int32_t id, int32_t port) override { return Log(__func__, false, id, port); }
    int32_t GetReservedA() override { return Log(__func__, 0); }
    int32_t GetReservedB() override { return Log(__func__, 0); }
    // The four edges keep whatever the caller put in them, whereas GetPortArea returns a
    // value-initialised SPortArea.
    void GetPortRect(int32_t id, int32_t port, int32_t* l, int32_t* t, int32_t* r, int32_t* b) override { log.Add(__func__, id, port, l, t, r, b); }
    uint8_t GetCommonFlag(int32_t id) override { return Log<uint8_t>(__func__, 0, id); }
    int32_t GetReservedC() override { return Log(__func__, 0); }

private:
    // The slot must pass __func__ in, because evaluated inside this template it would read "Log".
    // The second parameter is only returned and the rest only logged: Log(__func__, 0, index,
    // flag) records index and flag and returns 0.
    template <typename R, typename... A>
    R Log(const char* fn, R answer, const A&... args)
    {
        log.Add(fn, args...);
        return answer;
    }
    // Logs before checking anything, so refused calls show up too. With the value "ABC", a size of
    // 4 copies three characters and the terminator and returns 0; a size of 3 leaves an empty text
    // and returns textError.
    int32_t Text(const char* fn, const std::string& value, char* text, int32_t size)
    {
        log.Add(fn, text, size);
        // This test must come first: it protects the write to text[0] below and keeps a negative
        // size from turning into a huge size_t.
        if (!text || size <= 0)
            return textError;
        if (value.size() + 1 > size_t(size)) {
            text[0] = '\0';
            return textError;
        }
        std::memcpy(text, value.c_str(), value.size() + 1);
        return 0;
    }
};

// The detect and screen slots read result at the moment of the call, so a test may change it
// between calls. The family getters return null whatever result holds.
class CFakeProcessorOP final : public IProcessorOP {
public:
    CCallLog log;
    int32_t result = 0;

    IProcessorSOP* GetProcessorSOP() override { return Log<IProcessorSOP*>(__func__, nullptr); }
    IProcessorZOP* GetProcessorZOP() override { return Log<IProcessorZOP*>(__func__, nullptr); }
    IProcessorVOP* GetProcessorVOP() override { return Log<IProcessorVOP*>(__func__, nullptr); }
    IProcessorSUpgrade* GetProcessorSUpgrade() override { return Log<IProcessorSUpgrade*>(__func__, nullptr); }
    IProcessorZUpgrade* GetProcessorZUpgrade() override { return Log<IProcessorZUpgrade*>(__func__, nullptr); }
    IProcessorVUpgrade* GetProcessorVUpgrade() override { return Log<IProcessorVUpgrade*>(__func__, nullptr); }
    int32_t DetectAll(uint8_t flag) override { return Log(__func__, result, flag); }
    int32_t DetectOne(int32_t id) override { return Log(__func__, result, id); }
    // The delay is recorded but not waited for, so a test can check the requested time without
    // spending it.
    void InsertDelay(int32_t ms) override { log.Add(__func__, ms); }
    int32_t LockScreen(uint8_t value, const int32_t* ids, int32_t count) override { return Log(__func__, result, value, ids, count); }
    int32_t ShowScreen(uint8_t value, const int32_t* ids, int32_t count) override { return Log(__func__, result, value, ids, count); }

private:
    template <typename R, typename... A>
    R Log(const char* fn, R answer, const A&... args)
    {
        log.Add(fn, args...);
        return answer;
    }
};

} // namespace tqtest

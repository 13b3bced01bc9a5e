/*
 * Splits the recording into an entry type, a locked log, the transfer that fills it and the scope
 * that installs it. The log is shared by the scope, the factory and the transfers, and lives until
 * the last of them lets go. A test creates the scope, drives the card operations and compares
 * Calls with the entries it expects. A failing result or a hook is set through Log() before the
 * calls in question start.
 */
#pragma once
// A calibration transfer that records every call the card operations make
// of it, each with its arguments as integers (pointers by their address,
// option bytes and numbers by value), and answers each with one result.
// Installed by a scope: the card operations objects made (or making a new
// transfer) while it lives get a recording transfer; all of them write into
// the scope's one log, which outlives the transfers themselves.
//
//   tqtest::CScopedRecordingCali cali;
//   tqtest::CReceiverOPFixture f;
//   f.op->CaliSetCoefOrigin(3, 4);
//   cali.Calls();   // {{"SetCoefOrigin", {3, 4}}}
#include "calibration/transfer/ICaliCoefTransfer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tqtest {

// An aggregate, so an expected entry can be written in place as a name and a list of numbers.
struct SCaliCall {
    std::string name;
    // Follows the order of the method's parameters. For a pointer, build the expected value with
    // Arg, as in Arg(&width).
    std::vector<int64_t> args;
    // {3, 4} and {4, 3} differ, and so do lists of unequal length. Pointer arguments match when
    // their addresses do, whatever they point to.
    bool operator==(const SCaliCall& o) const { return name == o.name && args == o.args; }
};

// What the recording transfers share.
class CCaliCallLog {
public:
    // With several threads, the order of the entries is the order in which they got the lock.
    void Add(SCaliCall call);
    // Returns a snapshot; calls made later do not show in it.
    std::vector<SCaliCall> Calls() const;
    void Clear();
    // Counts the transfers constructed on this log, including those already destroyed, so a test
    // can tell whether a new one was made.
    int Made() const;
    // The only trace that Reset leaves, as it adds no entry to the calls.
    int Resets() const;
    void CountMade();
    void CountReset();
    // Every call answers this (0 at first).
    void SetResult(int32_t result);
    int32_t Result() const;
    // Runs inside each call, after it is logged (a test holds a call there).
    std::function<void(const std::string& name)> onCall;

private:
    // Mutable so that the const readers can lock it. It is not recursive: a method that holds it
    // must not call another method of the log.
    mutable std::mutex m_mutex;
    std::vector<SCaliCall> m_calls;
    int m_made = 0;
    int m_resets = 0;
    int32_t m_result = 0;
};

// Has no state besides the log pointer, so transfers on the same log all behave alike, and a
// result set there applies to each of them.
class CRecordingCaliTransfer : public ICaliCoefTransfer {
public:
    // The log must not be null, as the constructor already counts itself in it.
    explicit CRecordingCaliTransfer(std::shared_ptr<CCaliCallLog> log);
    ~CRecordingCaliTransfer() override = default;

    void Reset() override;
    int32_t AttachBrightCoef(int32_t senderIndex, CColorCorrectCoef* coef) override;
    int32_t SetCoefOrigin(int32_t x, int32_t y) override;
    int32_t SetUseCoefOrigin(bool use) override;
    int32_t SetTransferOption(uint8_t option) override;
    int32_t SetSenderIndex(int32_t senderIndex) override;
    int32_t CaliInit(int32_t width, int32_t height, int32_t senderIndex, bool chroma, bool virtualPixel) override;
    int32_t SetCaliCoefRegion(const void* coef, int32_t x, int32_t y, int32_t width, int32_t height) override;
    int32_t SetVirtualCaliCoefRegion(const void* coef, int32_t x, int32_t y, int32_t width, int32_t height) override;
    // The output pointers are never written; a caller that reads width and height afterwards needs
    // starting values in them.
    int32_t CaliGetSizeFromCoefFile(const char* path, int32_t* width, int32_t* height, uint8_t chroma) override;
    int32_t CaliLoadCoefFromFile(void* buffer, int32_t width, int32_t height, uint8_t chroma,
                                 const char* path) override;
    int32_t CaliSaveCoefToFile(const void* buffer, int32_t bufferWidth, int32_t bufferHeight, int32_t x, int32_t y,
                               int32_t width, int32_t height, uint8_t chroma, const char* path) override;
    int32_t CaliGetSizeFromVirtualCoefFile(const char* path, int32_t* width, int32_t* height,
                                           uint8_t chroma) override;
    int32_t CaliLoadVirtualChromaCoefFromFile(void* buffer, int32_t width, int32_t height, const char* path) override;
    int32_t CaliLoadVirtualBrightCoefFromFile(void* buffer, int32_t width, int32_t height, const char* path) override;
    int32_t CaliSaveVirtualChromaCoefToFile(const void* buffer, int32_t bufferWidth, int32_t bufferHeight, int32_t x,
                                            int32_t y, int32_t width, int32_t height, const char* path) override;
    int32_t CaliSaveVirtualBrightCoefToFile(const void* buffer, int32_t bufferWidth, int32_t bufferHeight, int32_t x,
                                            int32_t y, int32_t width, int32_t height, const char* path) override;
    int32_t RunCaliCoefTransfer(SProgressRange* range, int32_t count, const int32_t* ports, const int32_t* cards,
                                uint8_t o1, uint8_t o2, uint8_t o3, uint8_t o4) override;
    int32_t SendOrSaveCaliCoefByRcv(SProgressRange* range, int32_t port, int32_t card, uint8_t o1, uint8_t o2,
                                    uint8_t o3) override;
    int32_t SendOrSaveCaliCoefByRcvEx(SProgressRange* range, uint8_t option, uint8_t port, uint16_t card, uint8_t o1,
                                      uint8_t o2) override;
    int32_t SendOrSaveCaliCoefByList(SProgressRange* range, int32_t count, const int32_t* ports, const int32_t* cards,
                                     const uint16_t* values, uint8_t o1, uint8_t o2, uint8_t o3) override;
    int32_t SendOrSaveCaliCoefByList2(SProgressRange* range, int32_t count, const int32_t* ports,
                                      const int32_t* cards, const uint16_t* values, uint8_t o1, uint8_t o2,
                                      uint8_t o3) override;
    int32_t SendOrSaveModuleCaliCoef(SProgressRange* range, int32_t port, int32_t card, uint8_t o1, uint8_t o2,
                                     uint8_t o3) override;
    int32_t ReadbackCaliCoef(SProgressRange* range, uint8_t option, int32_t port, int32_t card, void* target,
                             uint8_t o1, uint8_t o2, uint8_t o3) override;
    int32_t ReadbackCaliCoefEx(SProgressRange* range, int32_t port, int32_t card, void* target, uint8_t o1,
                               uint8_t o2) override;
    int32_t ReadbackCaliCoefByList(SProgressRange* range, uint8_t option, int32_t port, int32_t card, uint16_t value,
                                   void* target) override;
    int32_t ReadbackCaliCoefByList2(SProgressRange* range, int32_t port, int32_t card, uint16_t value, void* target,
                                    uint8_t o1, uint8_t o2) override;
    int32_t ReadbackModuleCaliCoef(SProgressRange* range, uint8_t option, int32_t port, int32_t card, void* target,
                                   uint8_t o1, uint8_t o2) override;
    // The one method that takes its record by reference; the log gets the address of that object.
    int32_t WritePicture(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SPictureSaveParam& param) override;

private:
    // The overrides that return int32_t all end here, so a new one needs only to pack its
    // arguments in parameter order.
    int32_t Note(const char* name, std::vector<int64_t> args);

    // Shared ownership lets a transfer that outlives the scope go on logging.
    std::shared_ptr<CCaliCallLog> m_log;
};

// An argument as the log keeps it.
inline int64_t Arg(const void* pointer) { return int64_t(reinterpret_cast<intptr_t>(pointer)); }

// The factory is set on the CReceiverOP class and not on one object, so keep just one such scope
// alive at a time: the end of either would remove the factory for both.
class CScopedRecordingCali {
public:
    CScopedRecordingCali();
    ~CScopedRecordingCali();
    // A copy would run the destructor a second time and take the factory away while the other
    // scope is still in use.
    CScopedRecordingCali(const CScopedRecordingCali&) = delete;
    CScopedRecordingCali& operator=(const CScopedRecordingCali&) = delete;

    // The reference does not keep the log alive, so do not hold it beyond the scope.
    CCaliCallLog& Log() { return *m_log; }
    std::vector<SCaliCall> Calls() const { return m_log->Calls(); }

private:
    std::shared_ptr<CCaliCallLog> m_log;
};

} // namespace tqtest

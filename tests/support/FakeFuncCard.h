/*
 * Lets tests see which calls reach the function-card interfaces and with what arguments, without a
 * device. Operations go through one logging template and return a single shared result, so a test
 * sets that result before the call and reads the log after it. The information object logs in the
 * same way but answers from data the test owns or fills in.
 */
#pragma once
// Recording function-card objects: every slot logs its name and arguments
// (support/CallLog.h) into `log` and answers `result` (operations) or the
// values a test sets (information).
#include <vector>

#include "TQHVNDevice/IFuncCardInfo.h"
#include "TQHVNDevice/IFuncCardOP.h"
#include "support/CallLog.h"

namespace tqtest {

class CFakeFuncCardOP final : public IFuncCardOP {
public:
    // Entries stay in call order across all the slots, so a test can check sequences as well as
    // single calls.
    CCallLog log;
    int32_t result = 0;

    int32_t DetectAll(int32_t p, uint8_t port) override { return Log(__func__, p, port); }
    int32_t DetectOne(int32_t p, uint8_t port, int32_t card) override { return Log(__func__, p, port, card); }
    int32_t ReadbackRelayTimingCtrlCmd(int32_t p, uint8_t port, int32_t card, int32_t width) override { return Log(__func__, p, port, card, width); }
    int32_t ReadbackRelayNameInfo(int32_t p, uint8_t port, int32_t card) override { return Log(__func__, p, port, card); }
    int32_t SaveFuncCardParam(int32_t p, uint8_t port, int32_t card, const uint8_t* selector) override { return Log(__func__, p, port, card, selector); }
    int32_t SetBrightCurveParam(int32_t p, uint8_t port, int32_t card, const void* curve) override { return Log(__func__, p, port, card, curve); }
    int32_t SetLuxmeterTable(int32_t p, uint8_t port, int32_t card, const void* table) override { return Log(__func__, p, port, card, table); }
    int32_t SetRelayAutoCtrlCondition(int32_t p, uint8_t port, int32_t card, const SRelayAutoCtrlCondition* c) override { return Log(__func__, p, port, card, c); }
    int32_t SetRelayManually(int32_t p, uint8_t port, int32_t card, const void* command) override { return Log(__func__, p, port, card, command); }
    int32_t SetRelayTimingCtrlCmd(int32_t p, uint8_t port, int32_t card, const SRelayTimingGroup* g) override { return Log(__func__, p, port, card, g); }
    int32_t SetRelayNameInfo(int32_t p, uint8_t port, int32_t card, const void* names) override { return Log(__func__, p, port, card, names); }
    int32_t SetFuncCardTime(int32_t p, uint8_t port, int32_t card, const SFuncCardTime* t) override { return Log(__func__, p, port, card, t); }
    // The parameter comes by reference, and its address is logged, in line with the slots that
    // take pointers.
    int32_t ResetFactory(uint32_t p, uint8_t port, int32_t card, SResetFactoryParam& param) override { return Log(__func__, p, port, card, &param); }

private:
    // The name is passed in because __func__ has to be evaluated inside each slot; used here it
    // would read Log for every call.
    template <typename... A>
    int32_t Log(const char* name, const A&... args)
    {
        log.Add(name, args...);
        return result;
    }
};

class CFakeFuncCardInfo final : public IFuncCardInfo {
public:
    CCallLog log;
    std::vector<SFuncCardInfo> cards;  // GetInfo answers from here; GetInfoEx with `found`
    // Not owned: the test keeps the object alive for as long as the code under test may use it.
    // Left null, it makes GetInfoEx answer that no card was found.
    SFuncCardInfo* found = nullptr;

    SFuncCardInfo* GetInfo(int32_t index) override
    {
        log.Add(__func__, index);
        // The pointer leads into the vector itself, so changes made through it are seen by the
        // test, and growing or clearing the vector invalidates it. Negative and too large indexes
        // give null.
        return index >= 0 && size_t(index) < cards.size() ? &cards[size_t(index)] : nullptr;
    }
    SFuncCardInfo* GetInfoEx(int32_t p, int32_t port, int32_t card) override
    {
        log.Add(__func__, p, port, card);
        return found;
    }
    int32_t GetCount() override
    {
        log.Add(__func__);
        return static_cast<int32_t>(cards.size());
    }
};

} // namespace tqtest

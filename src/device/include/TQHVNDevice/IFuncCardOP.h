#pragma once
// Operations on the function cards behind a device's processors. All return
// 32-bit result codes; `processor` is the command target, `port` the output
// port, `card` the position in the port's chain.
#include <cstdint>

#include "TQHVNDevice/FuncCardTypes.h"

class IFuncCardOP {
public:
    virtual int32_t DetectAll(int32_t processorId, uint8_t port) = 0;
    virtual int32_t DetectOne(int32_t processorId, uint8_t port, int32_t card) = 0;
    virtual int32_t ReadbackRelayTimingCtrlCmd(int32_t processor, uint8_t port, int32_t card, int32_t width) = 0;
    virtual int32_t ReadbackRelayNameInfo(int32_t processor, uint8_t port, int32_t card) = 0;
    virtual int32_t SaveFuncCardParam(int32_t processor, uint8_t port, int32_t card, const uint8_t* selector) = 0;
    virtual int32_t SetBrightCurveParam(int32_t processor, uint8_t port, int32_t card, const void* curve) = 0;
    virtual int32_t SetLuxmeterTable(int32_t processor, uint8_t port, int32_t card, const void* table) = 0;
    virtual int32_t SetRelayAutoCtrlCondition(int32_t processor, uint8_t port, int32_t card,
                                              const SRelayAutoCtrlCondition* condition) = 0;
    virtual int32_t SetRelayManually(int32_t processor, uint8_t port, int32_t card, const void* command) = 0;
    virtual int32_t SetRelayTimingCtrlCmd(int32_t processor, uint8_t port, int32_t card,
                                          const SRelayTimingGroup* group) = 0;
    virtual int32_t SetRelayNameInfo(int32_t processor, uint8_t port, int32_t card, const void* names) = 0;
    virtual int32_t SetFuncCardTime(int32_t processor, uint8_t port, int32_t card, const SFuncCardTime* time) = 0;
    virtual int32_t ResetFactory(uint32_t processor, uint8_t port, int32_t card, SResetFactoryParam& param) = 0;

protected:
    ~IFuncCardOP() = default;
};

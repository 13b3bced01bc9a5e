#pragma once
// Firmware transfer to fibre converters.
#include <cstdint>

#include "TQHVNDevice/FiberTypes.h"

class IFiberSRUpgrade {
public:
    virtual int32_t PrepareUpgrade(int32_t target, const SFiberPatternParam* param) = 0;
    virtual int32_t UpgradeFirmware(uint32_t target, SUpgradeFiber& param) = 0;
    virtual int32_t UpgradeFirmwareMulti(uint32_t target, SUpgradeFiber& param) = 0;

protected:
    ~IFiberSRUpgrade() = default;
};

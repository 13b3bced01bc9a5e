#pragma once
// Firmware transfer to a function card.
#include <cstdint>

#include "TQHVNDevice/FuncCardTypes.h"

class IFuncCardUpgrade {
public:
    virtual int32_t PrepareUpgrade(int32_t processor, uint8_t port, int32_t card, SFuncCardUpgradeData* data) = 0;
    virtual int32_t UpgradeFirmware(int32_t processor, uint8_t port, int32_t card, SFuncCardUpgradeData* data) = 0;
    virtual int32_t VerifyFirmware(int32_t processor, uint8_t port, int32_t card, SFuncCardUpgradeData* data) = 0;

protected:
    ~IFuncCardUpgrade() = default;
};

#pragma once
// Queries and commands to the fibre converters behind a device's processors.
#include <cstdint>

#include "TQHVNDevice/FiberTypes.h"

class IFiberSROP {
public:
    virtual int32_t GetConverterInfo(int32_t target, uint16_t port, SFiberQuery* query) = 0;
    virtual int32_t SendCommand9(int32_t target, uint8_t port, const SFiberQuery* query) = 0;
    virtual ~IFiberSROP() = default;
};

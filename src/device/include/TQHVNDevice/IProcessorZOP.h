#pragma once
// The Z family's operations (media players of sub-type 1 included).
#include <cstdint>

#include "TQHVNDevice/ProcessorDetectParam.h"

class IProcessorZOP {
public:
    // Sends nothing; returns 0.
    virtual int32_t Reserved1() = 0;
    virtual int32_t DetectAll(const SPrcDetectFlag& param) = 0;
    // Refreshes one processor: a selector whose low byte is 0 asks for its
    // basic information, another for a detail reply.
    virtual int32_t DetectOne(int32_t number, uint16_t selector) = 0;

protected:
    ~IProcessorZOP() = default;
};

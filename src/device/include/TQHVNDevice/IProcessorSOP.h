#pragma once
// The S family's operations (media players of sub-type 1 included).
#include <cstdint>

#include "TQHVNDevice/ProcessorDetectParam.h"

class IProcessorSOP {
public:
    virtual int32_t DetectAll(const SPrcDetectFlag& param) = 0;
    virtual int32_t DetectOne(int32_t id) = 0;

protected:
    ~IProcessorSOP() = default;
};

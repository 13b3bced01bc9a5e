#pragma once
// The function cards found by detection on one device set (borrowed records;
// valid until the next detection).
#include <cstdint>

#include "TQHVNDevice/FuncCardTypes.h"

class IFuncCardInfo {
public:
    // The record at that list position, or null out of range.
    virtual SFuncCardInfo* GetInfo(int32_t index) = 0;
    // The first record with that processor index, port and card index; -1
    // matches everything; null when none matches.
    virtual SFuncCardInfo* GetInfoEx(int32_t processor, int32_t port, int32_t card) = 0;
    virtual int32_t GetCount() = 0;

protected:
    ~IFuncCardInfo() = default;
};

#pragma once
// Provider of the largest receiving-card size in pixels (a layout, or the
// container that holds one). A parameter set given one asks it instead of
// computing the size itself.
#include "TQHVNDevice/TQHVNDeviceExport.h"

#include <cstdint>

class TQHVNDEVICE_EXPORT IRcvMaxSize {
public:
    virtual uint16_t GetRcvMaxWidth() = 0;
    virtual uint16_t GetRcvMaxHeight() = 0;
protected:
    ~IRcvMaxSize() = default;
};

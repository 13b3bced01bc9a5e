#pragma once
// Module geometry as a configuration object reports it.
#include "TQHVNDevice/TQHVNDeviceExport.h"

class TQHVNDEVICE_EXPORT IMoudleInfo {
public:
    virtual unsigned short GetMoudleWidth() = 0;
    virtual unsigned short GetMoudleHeight() = 0;
    virtual int GetMoudleLineDir() = 0;
    virtual int GetSplitSegment() = 0;
protected:
    ~IMoudleInfo() = default;
};

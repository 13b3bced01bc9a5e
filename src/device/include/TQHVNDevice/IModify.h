#pragma once
// Change reporting between a configuration object and its owner. An object
// built with an owner forwards IsModified/SetModified to it; without one it
// keeps its own flag.
#include "TQHVNDevice/TQHVNDeviceExport.h"

class TQHVNDEVICE_EXPORT IModify {
public:
    virtual bool IsModified() = 0;
    virtual void SetModified(bool modified) = 0;
    virtual ~IModify() = default;
};

#pragma once
// Information object of the fibre converters of one device set. It holds no
// data: a converter's information is read on request (CFiberSROP).
#include "TQHVNDevice/IFiberSRInfo.h"

class CFiberSRInfo : public IFiberSRInfo {
public:
    CFiberSRInfo() = default;
    ~CFiberSRInfo() override = default;
};

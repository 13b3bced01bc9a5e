#pragma once
// The cabinet packages the system knows and the cabinet types they bring.
// The order of the operations is the contract with the GUI libraries; this
// build holds the type lookup the run-time control needs. The control is
// never deleted through this interface.
#include <cstdint>

#include "VelmoraTQModel/CabinetRecords.h"

class ICabinetLibraryControl {
public:
    // The library's preferred record of the type, or a default record.
    virtual SCabinetParam GetCabinetType(uint32_t typeKey) = 0;

protected:
    ~ICabinetLibraryControl() = default;
};

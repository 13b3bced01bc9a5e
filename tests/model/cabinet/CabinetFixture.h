#pragma once
// A cabinet layout with its siblings, as a device owns them, and small
// builders for ids and records.
#include <memory>

#include "cabinet/CabinetLayout.h"
#include "cabinet/CabinetLibraryData.h"
#include "features/Failover.h"
#include "features/OutputPort.h"
#include "status/RcvStatusData.h"

namespace cabtest {

// An id whose first part is n; ids order as their numbers.
inline SUUID Id(uint32_t n)
{
    SUUID id;
    id.Data1 = n;
    return id;
}

inline SCabinetInfo Cabinet(uint32_t n, uint32_t type = 0, int32_t port = 0, int32_t layoutIndex = 0)
{
    SCabinetInfo c;
    c.id = Id(n);
    c.ParamType = type;
    c.PortIndex = port;
    c.LayoutIndex = layoutIndex;
    return c;
}

inline SCabinetParam TypeRecord(uint32_t type, const SUUID& pack)
{
    SCabinetParam p;
    p.paramID = type;
    p.packID = pack;
    p.paramName = "type " + std::to_string(type);
    return p;
}

struct Device {
    CCabinetLibraryData library;
    COutputPort ports;
    CFailover failover;
    CRcvStatusData cards;
    CCabinetLayout layout{&library, &ports, &failover, &cards};

    // The library defines each listed type in one package.
    void DefineTypes(std::initializer_list<uint32_t> types)
    {
        for (uint32_t t : types)
            library.AddPackageParam(TypeRecord(t, Id(0xAA)));
    }
};

} // namespace cabtest

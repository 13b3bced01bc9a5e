#include "processor/base/SendingUnit.h"

#include "TQHVNDevice/IProcessorInfo.h"

namespace sendingunit {

int32_t Position(IProcessorInfo& info, int32_t unit)
{
    return info.IsDeviceExist(unit) ? info.GetIndexById(unit) : unit;
}

int32_t PortCount(IProcessorInfo& info, int32_t unit)
{
    return info.GetPortCount(Position(info, unit), 0);
}

} // namespace sendingunit

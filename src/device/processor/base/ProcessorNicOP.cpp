#include "processor/base/ProcessorNicOP.h"

#include "tqcommon/Clock.h"

void CProcessorNicOP::InsertDelay(int32_t milliseconds)
{
    if (milliseconds > 0)
        tq::SleepMs(milliseconds);
}

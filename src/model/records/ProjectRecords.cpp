#include "VelmoraTQModel/ProjectRecords.h"

#include <ctime>

SNewProjectParam::SNewProjectParam()
{
    // One reading of the clock, converted once, so the six fields name one instant.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local)) {
        year = local.tm_year + 1900;
        month = local.tm_mon + 1;
        day = local.tm_mday;
        hour = local.tm_hour;
        minute = local.tm_min;
        second = local.tm_sec;
    }
}

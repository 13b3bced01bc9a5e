#include "processor/base/ProcessorNicInfo.h"

CProcessorNicInfo::CProcessorNicInfo(const SDeviceLink& link, const uint8_t* detectData)
    : CProcessorInfo(link, detectData), m_record(NicRcvLayoutSenderRecord())
{
}

SPortArea CProcessorNicInfo::GetPortArea(int32_t, int32_t)
{
    SPortArea area;
    area.width = kPortSize;
    area.height = kPortSize;
    return area;
}

void CProcessorNicInfo::GetPortRect(int32_t, int32_t, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom)
{
    if (left)
        *left = 0;
    if (top)
        *top = 0;
    if (right)
        *right = kPortSize;
    if (bottom)
        *bottom = kPortSize;
}

#include "manager/DeviceOP.h"

CDeviceOP::CDeviceOP(CDeviceInfo* info, CDeviceSetIO* path)
{
    m_processorOP = CreateProcessorOP(info, path);
    m_receiverOP = CreateReceiverOP(m_processorOP.iface, info, path);
    m_funcCardOP = CreateFuncCardOP(m_processorOP.iface, info, path);
    m_fiberSROP = CreateFiberSROP(m_processorOP.iface, info, path);
    m_pelorinOP = CreatePelorinOP(path);
}

CDeviceOP::~CDeviceOP()
{
    // Workers of the family objects are joined by their own destructors.
    m_fiberSROP = {};
    m_funcCardOP = {};
    m_receiverOP = {};
    m_processorOP = {};
    m_pelorinOP = {};
}

#include "link/RawSender.h"

#include "hvnnic/HvnNic.h"
#include "link/NetAdapterList.h"

bool CRawSender::IsPcapInstalled() const
{
    return Nic_DetectIsInstallWinpCap() >= 0;
}

void CRawSender::GetNetAdapters(std::vector<SNetAdapter>& adapters) const
{
    hvnlink::BuildNetAdapterList(adapters);
}

void CRawSender::StartSender(const std::string& adapterName)
{
    if (Nic_SenderStart(adapterName.c_str()) >= 0)
        m_curSenderName = adapterName;
}

void CRawSender::ClearSendCache()
{
    Nic_ClearSendCache();
    m_curSenderName.clear();
}

void CRawSender::StopSender()
{
    Nic_SenderStop();
    m_curSenderName.clear();
}

void CRawSender::DestroyAllScreen()
{
    Nic_DestroyAllScreen();
    m_curSenderName.clear();
}

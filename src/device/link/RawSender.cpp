/*
 * Passes each adapter and sender request to the raw-Ethernet library or the adapter list builder
 * and keeps no state; a library result of zero or above counts as success.
 */
#include "link/RawSender.h"

#include "hvnnic/HvnNic.h"
#include "link/NetAdapterList.h"

bool CRawSender::IsPcapInstalled()
{
    return Nic_DetectIsInstallWinpCap() >= 0;
}

void CRawSender::GetNetAdapters(std::vector<SNetAdapter>& adapters)
{
    hvnlink::BuildNetAdapterList(adapters);
}

bool CRawSender::StartSender(const std::string& adapterName)
{
    return Nic_SenderStart(adapterName.c_str()) >= 0;
}

void CRawSender::ClearSendCache()
{
    Nic_ClearSendCache();
}

void CRawSender::StopSender()
{
    Nic_SenderStop();
}

void CRawSender::DestroyAllScreen()
{
    Nic_DestroyAllScreen();
}

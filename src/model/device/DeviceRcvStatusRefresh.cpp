// The card-status operations the device answers itself go through the
// card-status refresh, which keeps what other features hold per cabinet
// type in step with the card list.
#include "device/DeviceBase.h"
#include "status/RcvStatusData.h"
#include "status/RcvStatusRefresh.h"

bool CDeviceBase::SetRcvStatus(const SOutputMask& port, const SReceiverStatus& status)
{
    return m_rcvRefresh->SetRcvStatus(port, status);
}

bool CDeviceBase::UpdateRcvStatusList(RcvStatusArray list) { return m_rcvRefresh->UpdateRcvStatusList(list); }

bool CDeviceBase::RemoveRcvStatus(const SOutputMask& port, int32_t index)
{
    return m_rcvRefresh->RemoveRcvStatus(port, index);
}

bool CDeviceBase::RemoveRcvStatusList(const RcvCardKeyList& keys) { return m_rcvRefresh->RemoveRcvStatusList(keys); }

bool CDeviceBase::SetRcvStatusList(const RcvStatusArray& list) { return m_rcvRefresh->SetRcvStatusList(list); }

bool CDeviceBase::SetPortRcvStatusMap(const SOutputMask& port, const RcvStatusPortMap& cards)
{
    return m_rcvRefresh->SetPortRcvStatusMap(port, cards);
}

void CDeviceBase::RefreshCabinetGamuts() { m_rcvRefresh->RefreshCabinetGamuts(); }

int32_t CDeviceBase::ConvertRcvIndex(int32_t portIndex, int32_t index)
{
    return m_rcvRefresh->ConvertRcvIndex(portIndex, index);
}

bool CDeviceBase::GetModuleInfo(const SOutputMask& port, int32_t index, int32_t moduleKey, SPModuleInfo& out)
{
    return m_rcvStatus->GetModuleInfo(port, index, moduleKey, out);
}

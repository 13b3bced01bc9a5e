#include "manager/DeviceSet.h"

#include "link/DeviceChainIO.h"
#include "manager/DeviceInfo.h"
#include "core/DeviceLink.h"
#include "manager/DeviceOP.h"
#include "manager/DeviceSetIONet.h"
#include "manager/DeviceSetIOUSB.h"

CDeviceSet::CDeviceSet(SDeviceLink& link) : m_id(tq::NewGuid())
{
    if (link.deviceClass == kClassSingle || link.deviceClass == kClassRawProcessor)
        m_pIO.reset(new CDeviceSetIOUSB(link));
    else if (link.deviceClass != kClassInfoOnly)
        m_pIO.reset(new CDeviceSetIONet(link));
    Build(link);
}

CDeviceSet::CDeviceSet(SDeviceLink& link, std::unique_ptr<CDeviceSetIO> path)
    : m_id(tq::NewGuid()), m_pIO(std::move(path))
{
    Build(link);
}

void CDeviceSet::Build(SDeviceLink& link)
{
    m_pInfo.reset(new CDeviceInfo(link));
    if (m_pIO && link.deviceClass != kClassInfoOnly)
        m_pOP.reset(new CDeviceOP(m_pInfo.get(), m_pIO.get()));
}

CDeviceSet::~CDeviceSet()
{
    // Connections may outlive the set: make sure none keeps calling the
    // notification sink of an operation object that is about to go.
    if (m_pIO)
        m_pIO->SetNotifySink(nullptr);
    m_pOP.reset();
    m_pInfo.reset();
    m_pIO.reset();
}

int32_t CDeviceSet::GetDeviceClass() { return m_pInfo->GetDeviceClass(); }

int32_t CDeviceSet::GetProcessorType() { return m_pInfo->GetProcessorType(); }

int32_t CDeviceSet::GetSubType() { return m_pInfo->GetSubType(); }

int32_t CDeviceSet::GetTypeCode() { return m_pInfo->GetTypeCode(); }

int32_t CDeviceSet::GetChainIps(uint32_t* out)
{
    if (!m_pIO)
        return 0;
    std::vector<CDeviceChainIO*> chains;
    m_pIO->GetChains(chains);
    for (size_t i = 0; out && i < chains.size(); ++i)
        out[i] = chains[i] ? chains[i]->GetIp() : 0;
    return static_cast<int32_t>(chains.size());
}

int32_t CDeviceSet::GetChainAddresses(uint32_t* addresses, int32_t* channels)
{
    if (!m_pIO)
        return 0;
    std::vector<CDeviceChainIO*> chains;
    m_pIO->GetChains(chains);
    if (addresses && channels) {
        for (size_t i = 0; i < chains.size(); ++i) {
            addresses[i] = chains[i] ? chains[i]->GetIp() : 0;
            channels[i] = chains[i] ? chains[i]->GetChannelId() : 0;
        }
    }
    return static_cast<int32_t>(chains.size());
}

bool CDeviceSet::IsNetConnected()
{
    if (!m_pIO)
        return false;
    std::vector<CDeviceChainIO*> chains;
    m_pIO->GetChains(chains);
    if (chains.empty())
        return false;
    for (CDeviceChainIO* c : chains)
        if (!c || !c->IsConnected())
            return false;
    return true;
}

bool CDeviceSet::IsChainConnected(uint32_t address)
{
    if (!m_pIO)
        return false;
    std::vector<CDeviceChainIO*> chains;
    m_pIO->GetChains(chains);
    for (CDeviceChainIO* c : chains)
        if (c && c->GetIp() == address)
            return c->IsConnected();
    return false;
}

IDeviceInfo* CDeviceSet::GetDeviceInfo() { return m_pInfo.get(); }

IDeviceOP* CDeviceSet::GetDeviceOP() { return m_pOP.get(); }

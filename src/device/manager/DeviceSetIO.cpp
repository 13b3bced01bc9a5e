#include "manager/DeviceSetIO.h"

#include "TQHVNDevice/ResultCodes.h"
#include "link/DeviceChainIO.h"
#include "manager/DeviceLink.h"
#include "manager/FamilyFactories.h"

CDeviceSetIO::CDeviceSetIO(const SDeviceLink& link)
    : m_linkIp(link.pChain ? link.pChain->GetIp() : 0), m_pAnalysis(CreateCmdAnalysis(link))
{
}

CDeviceSetIO::CDeviceSetIO(std::unique_ptr<CCmdAnalysis> analysis, uint32_t linkIp)
    : m_linkIp(linkIp), m_pAnalysis(std::move(analysis))
{
}

CDeviceSetIO::~CDeviceSetIO() = default;

bool CDeviceSetIO::AddChain(CDeviceChainIO*) { return false; }

bool CDeviceSetIO::RemoveChain(uint32_t) { return false; }

bool CDeviceSetIO::ClearChains() { return false; }

uint32_t CDeviceSetIO::GetLinkId() { return m_linkIp; }

bool CDeviceSetIO::GetChains(std::vector<CDeviceChainIO*>&) { return false; }

void CDeviceSetIO::SetNotifySink(IPelorinAsyncRecallBack*) {}

int32_t CDeviceSetIO::SendCmd(int32_t, uint32_t, uint8_t, uint16_t, uint8_t, const void*, int32_t)
{
    return hvn::E_NOT_OFFERED;
}

int32_t CDeviceSetIO::SendCmdMulti(const std::vector<int32_t>&, uint32_t, uint8_t, uint16_t, uint8_t, const void*,
                                   int32_t, std::vector<SCmdReply*>&)
{
    return 0;
}

int32_t CDeviceSetIO::QueryCmd(int32_t, uint32_t, uint8_t, uint16_t, uint8_t, const void*, int32_t, int32_t, void*,
                               int32_t*)
{
    return hvn::E_NOT_OFFERED;
}

int32_t CDeviceSetIO::QueryCmdMulti(const std::vector<int32_t>&, uint32_t, uint8_t, uint16_t, uint8_t, const void*,
                                    int32_t, int32_t, std::vector<SCmdReply*>&)
{
    return 0;
}

int32_t CDeviceSetIO::PostCmdToChain(const SChainKey*, uint32_t, uint8_t, int32_t, int32_t, const void*, int32_t)
{
    return hvn::E_NOT_OFFERED;
}

int32_t CDeviceSetIO::SendCmdToChains(const std::vector<SChainKey>&, uint32_t, uint8_t, int32_t, int32_t,
                                      const void*, int32_t, std::vector<SCmdReply*>&)
{
    return 0;
}

int32_t CDeviceSetIO::QueryCmdToChain(const SChainKey*, uint32_t, uint8_t, int32_t, int32_t, const void*, int32_t,
                                      int32_t, void*, int32_t*)
{
    return hvn::E_NOT_OFFERED;
}

int32_t CDeviceSetIO::QueryCmdToChainEx(const SChainKey*, uint32_t, uint8_t, int32_t, int32_t, const void*, int32_t,
                                        int32_t, SCmdReply**)
{
    return hvn::E_NOT_OFFERED;
}

int32_t CDeviceSetIO::QueryCmdToChains(const std::vector<SChainKey>&, uint32_t, uint8_t, int32_t, int32_t,
                                       const void*, int32_t, int32_t, std::vector<SCmdReply*>&)
{
    return 0;
}

// The card-status operations the device answers itself: a change of the
// card list also changes what other features keep per cabinet type (the
// layout's gamut-differs flag and parameter gamut, the device library's
// parameter gamut, the dynamic-gamut luma table and the VRAX calibration
// type). Each step takes only its own feature's lock; the store's lock is
// never held while the others are refreshed.
#include <map>

#include "cabinet/CabinetLayout.h"
#include "cabinet/CabinetLibraryData.h"
#include "device/DeviceBase.h"
#include "features/DynaGamut.h"
#include "features/Failover.h"
#include "features/VRAX.h"
#include "status/RcvStatusData.h"

namespace {

constexpr int32_t kMirroredRole = 2;

bool HasAnyCard(const RcvStatusMap& cards)
{
    for (const auto& port : cards)
        if (!port.second.empty())
            return true;
    return false;
}

// Rule A: off for no cards, else the first card's mode, or "differ" when
// another card has a different one.
int32_t CommonCaliMode(const RcvStatusArray& records)
{
    if (records.empty())
        return enCaliOff;
    const int32_t first = records.front().eRcvCaliMode;
    for (const SReceiverStatus& record : records)
        if (record.eRcvCaliMode != first)
            return enDiffCali;
    return first;
}

// The gamut a card type is given: that of the card's first valid module,
// else the card's own.
SPColorGamutInfo TypeGamutOf(const SReceiverStatus& record)
{
    for (const auto& module : record.moduleInfos)
        if (module.second.bValid)
            return module.second.after;
    return record.after;
}

} // namespace

bool CDeviceBase::SetRcvStatus(const SOutputMask& port, const SReceiverStatus& status)
{
    RcvStatusMap before;
    m_rcvStatus->GetRcvStatusList(before);
    const uint32_t id = status.GetParamID();
    bool differs = m_cabinetLayout->GetCabinetTypeFlag(int32_t(id));
    const bool hadCards = HasAnyCard(before);
    for (auto portIt = before.begin(); !differs && portIt != before.end(); ++portIt)
        for (const auto& card : portIt->second)
            if (card.second.GetParamID() == id && card.second.after != status.after) {
                differs = true;
                break;
            }

    if (!m_rcvStatus->SetRcvStatus(port, status))
        return false;
    m_cabinetLayout->SetCabinetTypeFlag(int32_t(id), differs);
    if (!m_dynaGamut->HasDynaGamutLuma(id) && status.after.IsValid()) {
        m_cabinetLayout->UpdateCabinetFromRcvStatus(int32_t(id), status.after);
        m_cabinetLibrary->SetCabinetTypeGamut(id, status.after);
        m_dynaGamut->SetDynaGamutLumaPercent(id, 0);
    }
    const int32_t held = m_vrax->GetCalibrationType();
    m_vrax->SetCalibrationType(!hadCards || status.eRcvCaliMode == held ? int32_t(status.eRcvCaliMode)
                                                                        : int32_t(enDiffCali));
    return true;
}

void CDeviceBase::RefreshFromRecords(const RcvStatusArray& records, CaliRule rule)
{
    std::map<uint32_t, const SReceiverStatus*> last;
    std::map<uint32_t, SPColorGamutInfo> first;
    int32_t mode = m_vrax->GetCalibrationType();
    for (size_t i = 0; i < records.size(); ++i) {
        const SReceiverStatus& record = records[i];
        const uint32_t id = record.GetParamID();
        if (id == 0)
            continue;
        if (rule == CaliRule::B) {
            if (i == 0)
                mode = record.eRcvCaliMode;
            else if (mode != enDiffCali && record.eRcvCaliMode != mode)
                mode = enDiffCali;
        }
        if (!record.after.IsValid())
            continue;
        last[id] = &record;
        auto seen = first.find(id);
        if (seen != first.end()) {
            if (seen->second != record.after)
                m_cabinetLayout->SetCabinetTypeFlag(int32_t(id), true);
        } else {
            first.emplace(id, record.after);
            m_cabinetLayout->SetCabinetTypeFlag(int32_t(id), false);
        }
    }
    if (rule == CaliRule::B)
        m_vrax->SetCalibrationType(mode);

    m_dynaGamut->ClearDynaGamutLuma();
    for (const auto& entry : last) {
        const SPColorGamutInfo gamut = TypeGamutOf(*entry.second);
        if (!gamut.IsValid())
            continue;
        m_cabinetLayout->UpdateCabinetFromRcvStatus(int32_t(entry.first), gamut);
        m_cabinetLibrary->SetCabinetTypeGamut(entry.first, gamut);
        m_dynaGamut->SetDynaGamutLumaPercent(entry.first, 0);
    }
    if (rule == CaliRule::A)
        m_vrax->SetCalibrationType(CommonCaliMode(records));
}

bool CDeviceBase::UpdateRcvStatusList(RcvStatusArray list)
{
    if (!m_rcvStatus->UpdateRcvStatusList(list))
        return false;
    RcvStatusArray records;
    m_rcvStatus->GetRcvStatusArray(records);
    RefreshFromRecords(records, CaliRule::B);
    return true;
}

bool CDeviceBase::RemoveRcvStatus(const SOutputMask& port, int32_t index)
{
    if (!m_rcvStatus->RemoveRcvStatus(port, index))
        return false;
    RcvStatusArray records;
    m_rcvStatus->GetRcvStatusArray(records);
    RefreshFromRecords(records, CaliRule::A);
    return true;
}

bool CDeviceBase::RemoveRcvStatusList(const RcvCardKeyList& keys)
{
    if (!m_rcvStatus->RemoveRcvStatusList(keys))
        return false;
    RcvStatusArray records;
    m_rcvStatus->GetRcvStatusArray(records);
    RefreshFromRecords(records, CaliRule::A);
    return true;
}

bool CDeviceBase::SetRcvStatusList(const RcvStatusArray& list)
{
    if (!m_rcvStatus->SetRcvStatusList(list))
        return false;
    RefreshFromRecords(list, CaliRule::A);
    return true;
}

bool CDeviceBase::SetPortRcvStatusMap(const SOutputMask& port, const RcvStatusPortMap& cards)
{
    if (!m_rcvStatus->SetPortRcvStatusMap(port, cards))
        return false;
    RcvStatusArray records;
    m_rcvStatus->GetRcvStatusArray(records);
    RefreshFromRecords(records, CaliRule::B);
    return true;
}

void CDeviceBase::RefreshCabinetGamuts()
{
    RcvStatusArray records;
    m_rcvStatus->GetRcvStatusArray(records);
    RefreshFromRecords(records, CaliRule::None);
}

// With fail-over role 2 the cards of a port are counted from the other end
// of the chain; an index outside the port's cabinets then names no card.
int32_t CDeviceBase::ConvertRcvIndex(int32_t portIndex, int32_t index)
{
    if (m_failover->GetFailOverRole() != kMirroredRole)
        return index;
    CabinetInfoList cabinets;
    m_cabinetLayout->GetCabinetListOfPort(portIndex, cabinets);
    const int32_t count = int32_t(cabinets.size());
    if (index < 0 || index >= count)
        return -1;
    return count - index - 1;
}

bool CDeviceBase::GetModuleInfo(const SOutputMask& port, int32_t index, int32_t moduleKey, SPModuleInfo& out)
{
    return m_rcvStatus->GetModuleInfo(port, index, moduleKey, out);
}

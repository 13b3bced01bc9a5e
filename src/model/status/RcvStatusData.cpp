#include "status/RcvStatusData.h"

#include <cmath>

namespace {

bool HasNaN(const SPColorGamutInfo& g)
{
    const float v[12] = {g.rb, g.rx, g.ry, g.gb, g.gx, g.gy, g.bb, g.bx, g.by, g.wb, g.wx, g.wy};
    for (float x : v) {
        if (std::isnan(x))
            return true;
    }
    return false;
}

// Same cards under the same indexes with equal records.
bool SameCards(const RcvStatusPortMap& a, const RcvStatusPortMap& b)
{
    return tqrec::SameMaps(a, b, [](const SReceiverStatus& x, const SReceiverStatus& y) { return x == y; });
}

} // namespace

SReceiverStatus* CRcvStatusData::Find(const SOutputMask& port, int32_t index)
{
    const auto p = m_cards.find(port);
    if (p == m_cards.end())
        return nullptr;
    const auto c = p->second.find(index);
    return c == p->second.end() ? nullptr : &c->second;
}

// The latest record is always kept (a record that differs only in what the
// equality leaves out, such as the cable counters, must not be dropped);
// whether it counts as a change is the records' equality.
bool CRcvStatusData::StoreRecord(const SOutputMask& port, const SReceiverStatus& status)
{
    auto& cards = m_cards[port];
    m_tally.Set(SRcvCardPos{port, status.index}, DigestOf(status));
    const auto it = cards.find(status.index);
    if (it == cards.end()) {
        cards.emplace(status.index, status);
        return true;
    }
    const bool changed = !(it->second == status);
    it->second = status;
    return changed;
}

void CRcvStatusData::Retally(const SOutputMask& port, int32_t index, const SReceiverStatus& card)
{
    m_tally.Set(SRcvCardPos{port, index}, DigestOf(card));
}

void CRcvStatusData::ClearPortRcvStatus(int32_t globalPortIndex)
{
    CWriteLockGuard guard(&m_lock);
    for (auto& port : m_cards) {
        if (port.first.globalPortIndex == globalPortIndex) {
            port.second.clear();
            m_tally.ErasePort(port.first);
            return;
        }
    }
}

void CRcvStatusData::ClearRcvStatus()
{
    CWriteLockGuard guard(&m_lock);
    m_cards.clear();
    m_tally.Clear();
}

bool CRcvStatusData::SetRcvStatus(const SOutputMask& port, const SReceiverStatus& status)
{
    CWriteLockGuard guard(&m_lock);
    return StoreRecord(port, status);
}

bool CRcvStatusData::UpdateRcvStatusList(const RcvStatusArray& list)
{
    CWriteLockGuard guard(&m_lock);
    bool changed = false;
    for (const auto& status : list)
        changed |= StoreRecord(status.sPortMask, status);
    return changed;
}

bool CRcvStatusData::RemoveRcvStatus(const SOutputMask& port, int32_t index)
{
    CWriteLockGuard guard(&m_lock);
    const auto p = m_cards.find(port);
    if (p == m_cards.end() || p->second.erase(index) == 0)
        return false;
    m_tally.Erase(SRcvCardPos{port, index});
    return true;
}

bool CRcvStatusData::RemoveRcvStatusList(const RcvCardKeyList& keys)
{
    CWriteLockGuard guard(&m_lock);
    bool removed = false;
    for (const auto& key : keys) {
        const auto p = m_cards.find(key.sPortMask);
        if (p == m_cards.end() || p->second.erase(key.index) == 0)
            continue;
        m_tally.Erase(SRcvCardPos{key.sPortMask, key.index});
        removed = true;
        if (p->second.empty())
            m_cards.erase(p);
    }
    return removed;
}

bool CRcvStatusData::SetRcvStatusList(const RcvStatusArray& list)
{
    RcvStatusMap fresh;
    for (const auto& status : list)
        fresh[status.sPortMask][status.index] = status;
    CWriteLockGuard guard(&m_lock);
    const bool changed = !tqrec::SameMaps(fresh, m_cards, SameCards);
    m_cards.swap(fresh);
    m_tally.Clear();
    for (const auto& port : m_cards) {
        for (const auto& card : port.second)
            m_tally.Set(SRcvCardPos{port.first, card.first}, DigestOf(card.second));
    }
    return changed;
}

void CRcvStatusData::GetRcvStatusArray(RcvStatusArray& out) const
{
    CReadLockGuard guard(&m_lock);
    out.clear();
    for (const auto& port : m_cards) {
        for (const auto& card : port.second)
            out.push_back(card.second);
    }
}

void CRcvStatusData::GetCardDigests(std::vector<SRcvCardDigest>& out) const
{
    CReadLockGuard guard(&m_lock);
    out.clear();
    for (const auto& port : m_cards) {
        for (const auto& card : port.second)
            out.push_back(DigestOf(card.second));
    }
}

void CRcvStatusData::GetCardSummary(SRcvCardSummary& out)
{
    CWriteLockGuard guard(&m_lock);
    m_tally.Summarize(out);
}

bool CRcvStatusData::HasOtherGamutOfType(uint32_t paramId, const SPColorGamutInfo& gamut, bool& hadCards) const
{
    CReadLockGuard guard(&m_lock);
    hadCards = m_tally.CardCount() != 0;
    return m_tally.AnyGamutOtherThan(paramId, gamut);
}

void CRcvStatusData::GetRcvStatusList(RcvStatusMap& out) const
{
    CReadLockGuard guard(&m_lock);
    out = m_cards;
}

bool CRcvStatusData::SetPortRcvStatusMap(const SOutputMask& port, const RcvStatusPortMap& cards)
{
    CWriteLockGuard guard(&m_lock);
    auto& held = m_cards[port];
    const bool changed = !SameCards(held, cards);
    held = cards;
    m_tally.ErasePort(port);
    for (const auto& card : held)
        m_tally.Set(SRcvCardPos{port, card.first}, DigestOf(card.second));
    return changed;
}

int32_t CRcvStatusData::GetRcvStatusCount() const
{
    CReadLockGuard guard(&m_lock);
    size_t count = 0;
    for (const auto& port : m_cards)
        count += port.second.size();
    return int32_t(count);
}

int32_t CRcvStatusData::GetPortRcvStatusCount(const SOutputMask& port) const
{
    CReadLockGuard guard(&m_lock);
    const auto p = m_cards.find(port);
    return p == m_cards.end() ? 0 : int32_t(p->second.size());
}

void CRcvStatusData::GetPortRcvStatusMap(const SOutputMask& port, RcvStatusPortMap& out) const
{
    CReadLockGuard guard(&m_lock);
    out.clear();
    const auto p = m_cards.find(port);
    if (p != m_cards.end())
        out = p->second;
}

bool CRcvStatusData::GetRcvStatusByIndex(int32_t globalPortIndex, int32_t index, SReceiverStatus& out) const
{
    if (globalPortIndex < 0 || index < 0)
        return false;
    CReadLockGuard guard(&m_lock);
    for (const auto& port : m_cards) {
        if (port.first.globalPortIndex != globalPortIndex)
            continue;
        // The first port with that global index decides.
        const auto c = port.second.find(index);
        if (c == port.second.end())
            return false;
        out = c->second;
        return true;
    }
    return false;
}

bool CRcvStatusData::GetRcvStatus(const SOutputMask& port, int32_t index, SReceiverStatus& out) const
{
    CReadLockGuard guard(&m_lock);
    const auto p = m_cards.find(port);
    if (p == m_cards.end())
        return false;
    const auto c = p->second.find(index);
    if (c == p->second.end())
        return false;
    out = c->second;
    return true;
}

bool CRcvStatusData::SetBeaconEnable(const SOutputMask& port, int32_t index, bool on)
{
    CWriteLockGuard guard(&m_lock);
    SReceiverStatus* card = Find(port, index);
    if (!card || card->bBeaconEnable == on)
        return false;
    card->bBeaconEnable = on;
    return true;
}

bool CRcvStatusData::SetRcvTestMode(const SOutputMask& port, int32_t index, ERcvTestMode mode, float frameRate)
{
    CWriteLockGuard guard(&m_lock);
    SReceiverStatus* card = Find(port, index);
    if (!card)
        return false;
    // Frame rates differing by 1e-5 or more count as a change.
    const bool rateDiffers = std::fabs(double(card->fTestModeFrameRate) - double(frameRate)) >= 1e-5;
    if (card->eRcvTestMode == mode && !rateDiffers)
        return false;
    card->eRcvTestMode = mode;
    card->fTestModeFrameRate = frameRate;
    return true;
}

bool CRcvStatusData::SetRcvCaliMode(const SOutputMask& port, int32_t index, ERcvCaliMode mode)
{
    CWriteLockGuard guard(&m_lock);
    SReceiverStatus* card = Find(port, index);
    if (!card || card->eRcvCaliMode == mode)
        return false;
    card->eRcvCaliMode = mode;
    Retally(port, index, *card);
    return true;
}

bool CRcvStatusData::SetAllRcvCaliMode(ERcvCaliMode mode)
{
    CWriteLockGuard guard(&m_lock);
    for (auto& port : m_cards) {
        for (auto& card : port.second)
            card.second.eRcvCaliMode = mode;
    }
    m_tally.SetAllModes(mode);
    return true;
}

bool CRcvStatusData::SetOSDEnable(const SOutputMask& port, int32_t index, bool on)
{
    CWriteLockGuard guard(&m_lock);
    SReceiverStatus* card = Find(port, index);
    if (!card || card->bOSDEnable == on)
        return false;
    card->bOSDEnable = on;
    return true;
}

bool CRcvStatusData::SetLargeFont(const SOutputMask& port, int32_t index, bool on)
{
    CWriteLockGuard guard(&m_lock);
    SReceiverStatus* card = Find(port, index);
    if (!card || card->bLargeFont == on)
        return false;
    card->bLargeFont = on;
    return true;
}

bool CRcvStatusData::SetRcvColorGamut(const SOutputMask& port, int32_t index, const SPColorGamutInfo& origin,
                                      const SPColorGamutInfo& after)
{
    CWriteLockGuard guard(&m_lock);
    SReceiverStatus* card = Find(port, index);
    if (!card)
        return false;
    // A NaN held makes the pair count as changed, so it can be replaced.
    if (card->origin == origin && card->after == after && !HasNaN(card->origin) && !HasNaN(card->after))
        return false;
    card->origin = origin;
    card->after = after;
    Retally(port, index, *card);
    return true;
}

bool CRcvStatusData::ClearCableError(const SOutputMask& port)
{
    CWriteLockGuard guard(&m_lock);
    if (port.globalPortIndex == -1) {
        for (auto& p : m_cards) {
            for (auto& card : p.second) {
                card.second.uiErrorFrameCount = 0;
                card.second.uiFrameSum = 0;
            }
        }
        return true;
    }
    const auto p = m_cards.find(port);
    if (p == m_cards.end())
        return false;
    for (auto& card : p->second) {
        card.second.uiErrorFrameCount = 0;
        card.second.uiFrameSum = 0;
    }
    return true;
}

bool CRcvStatusData::SetRcvUpgradeStatus(const SOutputMask& port, int32_t index, const SRcvUpgradeStatus& status)
{
    CWriteLockGuard guard(&m_lock);
    SReceiverStatus* card = Find(port, index);
    if (!card || card->upgradeStatus == status)
        return false;
    card->upgradeStatus = status;
    return true;
}

bool CRcvStatusData::SetRcvUpgradeCurStatus(const SOutputMask& port, int32_t index, int32_t curStatus)
{
    CWriteLockGuard guard(&m_lock);
    SReceiverStatus* card = Find(port, index);
    if (!card || card->upgradeStatus.cur_status == curStatus)
        return false;
    card->upgradeStatus.cur_status = curStatus;
    return true;
}

bool CRcvStatusData::ResetAllRcvUpgradeStatus()
{
    CWriteLockGuard guard(&m_lock);
    for (auto& port : m_cards) {
        for (auto& card : port.second)
            card.second.upgradeStatus = SRcvUpgradeStatus();
    }
    return true;
}

bool CRcvStatusData::SetCurBrightness(const SOutputMask& port, int32_t index, float brightness)
{
    CWriteLockGuard guard(&m_lock);
    SReceiverStatus* card = Find(port, index);
    // Exact comparison; a NaN on either side is a change.
    if (!card || card->curBrightness == brightness)
        return false;
    card->curBrightness = brightness;
    return true;
}

bool CRcvStatusData::SetModuleInfo(const SOutputMask& port, int32_t index, int32_t moduleKey,
                                   const SPModuleInfo& module)
{
    CWriteLockGuard guard(&m_lock);
    SReceiverStatus* card = Find(port, index);
    if (!card)
        return false;
    const auto it = card->moduleInfos.find(moduleKey);
    if (it != card->moduleInfos.end() && it->second == module)
        return false;
    card->moduleInfos[moduleKey] = module;
    Retally(port, index, *card);
    return true;
}

bool CRcvStatusData::SetModuleColorGamut(bool after, const SOutputMask& port, int32_t index, int32_t jxIndex,
                                         int32_t inIndex, const SPColorGamutInfo& gamut)
{
    CWriteLockGuard guard(&m_lock);
    SReceiverStatus* card = Find(port, index);
    if (!card)
        return false;
    for (auto& entry : card->moduleInfos) {
        SPModuleInfo& module = entry.second;
        if (module.jxIndex != jxIndex || module.inIndex != inIndex)
            continue;
        (after ? module.after : module.origin) = gamut;
        Retally(port, index, *card);
        return true;
    }
    return false;
}

bool CRcvStatusData::GetAdvSeamEnable() const
{
    CReadLockGuard guard(&m_lock);
    for (const auto& port : m_cards) {
        if (!port.second.empty())
            return port.second.begin()->second.bAdvSeamEnable;
    }
    return false;
}

bool CRcvStatusData::SetAllAdvSeamEnable(bool on)
{
    CWriteLockGuard guard(&m_lock);
    for (auto& port : m_cards) {
        for (auto& card : port.second)
            card.second.bAdvSeamEnable = on;
    }
    return true;
}

bool CRcvStatusData::GetModuleInfo(const SOutputMask& port, int32_t index, int32_t moduleKey, SPModuleInfo& out)
{
    CWriteLockGuard guard(&m_lock);
    const SReceiverStatus* card = Find(port, index);
    if (!card)
        return false;
    const auto it = card->moduleInfos.find(moduleKey);
    if (it == card->moduleInfos.end())
        return false;
    out = it->second;
    return true;
}

void CRcvStatusData::SyncOutputPorts(const OutputPortList& ports)
{
    RcvStatusMap kept;
    CWriteLockGuard guard(&m_lock);
    for (const auto& info : ports) {
        const SOutputMask& mask = info.sPortMask;
        if (kept.count(mask))
            continue;
        const auto held = m_cards.find(mask);
        if (held != m_cards.end())
            kept[mask] = std::move(held->second);
        else
            kept.emplace(mask, RcvStatusPortMap());
    }
    for (const auto& port : m_cards) {
        if (!kept.count(port.first))
            m_tally.ErasePort(port.first);
    }
    m_cards.swap(kept);
}

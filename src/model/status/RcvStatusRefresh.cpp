#include "status/RcvStatusRefresh.h"

#include <map>

#include "cabinet/CabinetLayout.h"
#include "cabinet/CabinetLibraryData.h"
#include "features/DynaGamut.h"
#include "features/VRAX.h"
#include "status/RcvStatusData.h"

namespace {

constexpr int32_t kCardsDiffer = enDiffCali;

} // namespace

CRcvStatusRefresh::CRcvStatusRefresh(CRcvStatusData& cards, CCabinetLayout& layout, CCabinetLibraryData& library,
                                     CDynaGamut& dynaGamut, CVRAX& vrax)
    : m_cards(cards), m_layout(layout), m_library(library), m_dynaGamut(dynaGamut), m_vrax(vrax)
{
}

bool CRcvStatusRefresh::SetRcvStatus(const SOutputMask& port, const SReceiverStatus& status)
{
    RcvStatusMap before;
    m_cards.GetRcvStatusList(before);
    const uint32_t id = status.GetParamID();
    bool differs = m_layout.GetCabinetTypeFlag(int32_t(id));
    bool hadCards = false;
    for (const auto& p : before) {
        for (const auto& card : p.second) {
            hadCards = true;
            // The card's own old record takes part too.
            if (!differs && card.second.GetParamID() == id && card.second.after != status.after)
                differs = true;
        }
    }
    if (!m_cards.SetRcvStatus(port, status))
        return false;

    m_layout.SetCabinetTypeFlag(int32_t(id), differs);
    if (!m_dynaGamut.HasDynaGamutLuma(id) && status.after.IsValid()) {
        m_layout.UpdateCabinetFromRcvStatus(int32_t(id), status.after);
        m_library.SetCabinetTypeGamut(id, status.after);
        m_dynaGamut.SetDynaGamutLumaPercent(id, 0);
    }
    const int32_t held = m_vrax.GetCalibrationType();
    m_vrax.SetCalibrationType((!hadCards || status.eRcvCaliMode == held) ? int32_t(status.eRcvCaliMode)
                                                                          : kCardsDiffer);
    return true;
}

// Works on digests of the cards, so a refresh after a port's cards changed
// does not copy every stored record.
void CRcvStatusRefresh::FullRefresh(const std::vector<SRcvCardDigest>& list, CaliRule rule)
{
    std::map<uint32_t, const SRcvCardDigest*> last;
    std::map<uint32_t, SPColorGamutInfo> first;
    int32_t mode = m_vrax.GetCalibrationType();
    for (size_t i = 0; i < list.size(); ++i) {
        const SRcvCardDigest& card = list[i];
        const uint32_t id = card.paramId;
        if (id == 0)
            continue;
        // Walked rule: every card with a type counts, also one whose gamut is invalid.
        if (i == 0)
            mode = card.caliMode;
        else if (mode != kCardsDiffer && card.caliMode != mode)
            mode = kCardsDiffer;
        if (!card.after.IsValid())
            continue;
        last[id] = &card;
        const auto seen = first.find(id);
        if (seen != first.end()) {
            if (seen->second != card.after)
                m_layout.SetCabinetTypeFlag(int32_t(id), true);
        } else {
            first.emplace(id, card.after);
            m_layout.SetCabinetTypeFlag(int32_t(id), false);
        }
    }
    if (rule == CaliRule::Walked)
        m_vrax.SetCalibrationType(mode);

    m_dynaGamut.ClearDynaGamutLuma();
    for (const auto& entry : last) {
        const SPColorGamutInfo gamut = entry.second->typeGamut;
        if (!gamut.IsValid())
            continue;
        m_layout.UpdateCabinetFromRcvStatus(int32_t(entry.first), gamut);
        m_library.SetCabinetTypeGamut(entry.first, gamut);
        m_dynaGamut.SetDynaGamutLumaPercent(entry.first, 0);
    }

    if (rule == CaliRule::ListOrder) {
        int32_t listMode = enCaliOff;
        if (!list.empty()) {
            listMode = list[0].caliMode;
            for (size_t i = 1; i < list.size(); ++i) {
                if (list[i].caliMode != list[0].caliMode) {
                    listMode = kCardsDiffer;
                    break;
                }
            }
        }
        m_vrax.SetCalibrationType(listMode);
    }
}

void CRcvStatusRefresh::RefreshFromStore(CaliRule rule)
{
    std::vector<SRcvCardDigest> all;
    m_cards.GetCardDigests(all);
    FullRefresh(all, rule);
}

bool CRcvStatusRefresh::UpdateRcvStatusList(const RcvStatusArray& list)
{
    if (!m_cards.UpdateRcvStatusList(list))
        return false;
    RefreshFromStore(CaliRule::Walked);
    return true;
}

bool CRcvStatusRefresh::RemoveRcvStatus(const SOutputMask& port, int32_t index)
{
    if (!m_cards.RemoveRcvStatus(port, index))
        return false;
    RefreshFromStore(CaliRule::ListOrder);
    return true;
}

bool CRcvStatusRefresh::RemoveRcvStatusList(const RcvCardKeyList& keys)
{
    if (!m_cards.RemoveRcvStatusList(keys))
        return false;
    RefreshFromStore(CaliRule::ListOrder);
    return true;
}

bool CRcvStatusRefresh::SetRcvStatusList(const RcvStatusArray& list)
{
    if (!m_cards.SetRcvStatusList(list))
        return false;
    std::vector<SRcvCardDigest> digests;
    digests.reserve(list.size());
    for (const SReceiverStatus& card : list)
        digests.push_back(DigestOf(card));
    FullRefresh(digests, CaliRule::ListOrder);
    return true;
}

bool CRcvStatusRefresh::SetPortRcvStatusMap(const SOutputMask& port, const RcvStatusPortMap& cards)
{
    if (!m_cards.SetPortRcvStatusMap(port, cards))
        return false;
    RefreshFromStore(CaliRule::Walked);
    return true;
}

int32_t CRcvStatusRefresh::ConvertRcvIndex(int32_t portIndex, int32_t index)
{
    return m_layout.ConvertRcvIndex(portIndex, index);
}

void CRcvStatusRefresh::RefreshCabinetGamuts() { RefreshFromStore(CaliRule::Untouched); }

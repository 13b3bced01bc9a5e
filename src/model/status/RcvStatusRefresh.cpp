#include "status/RcvStatusRefresh.h"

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
    const uint32_t id = status.GetParamID();
    bool hadCards = false;
    // The card's own old record takes part too.
    const bool otherGamut = m_cards.HasOtherGamutOfType(id, status.after, hadCards);
    const bool differs = m_layout.GetCabinetTypeFlag(int32_t(id)) || otherGamut;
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

// Every type that a card with a valid gamut carries gets its flag and gamut
// anew; the luma table holds exactly those types afterwards. Types that no
// such card carries keep their flag.
void CRcvStatusRefresh::Apply(const SRcvCardSummary& summary, CaliRule rule)
{
    for (const SRcvTypeSummary& type : summary.types)
        m_layout.SetCabinetTypeFlag(int32_t(type.paramId), type.gamutsDiffer);
    if (rule == CaliRule::Walked)
        m_vrax.SetCalibrationType(summary.WalkedCalibrationType(m_vrax.GetCalibrationType()));

    m_dynaGamut.ClearDynaGamutLuma();
    for (const SRcvTypeSummary& type : summary.types) {
        if (!type.typeGamut.IsValid())
            continue;
        m_layout.UpdateCabinetFromRcvStatus(int32_t(type.paramId), type.typeGamut);
        m_library.SetCabinetTypeGamut(type.paramId, type.typeGamut);
        m_dynaGamut.SetDynaGamutLumaPercent(type.paramId, 0);
    }

    if (rule == CaliRule::ListOrder)
        m_vrax.SetCalibrationType(summary.commonMode);
}

// The store keeps its summary as the cards change, so a refresh after one
// port's cards were stored costs what those cards changed.
void CRcvStatusRefresh::RefreshFromStore(CaliRule rule)
{
    SRcvCardSummary summary;
    m_cards.GetCardSummary(summary);
    Apply(summary, rule);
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
    // The given list in its own order, duplicates included.
    std::vector<SRcvCardDigest> digests;
    digests.reserve(list.size());
    for (const SReceiverStatus& card : list)
        digests.push_back(DigestOf(card));
    Apply(SummarizeCards(digests), CaliRule::ListOrder);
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

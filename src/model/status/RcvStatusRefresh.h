#pragma once
// The card-status operations a processor device answers itself: a change of
// its card list also changes what other features keep per cabinet type (the
// layout's gamut-differs flag and type gamut, the library's type gamut, the
// dynamic-gamut luma table, the calibration type of the cards). Each step
// takes only its own object's lock; no lock is held across steps.
#include <vector>

#include "VelmoraTQModel/IRcvStatusData.h"
#include "status/RcvStatusData.h"

class CCabinetLayout;
class CCabinetLibraryData;
class CDynaGamut;
class CVRAX;

class CRcvStatusRefresh {
public:
    // The objects belong to one device and outlive this helper.
    CRcvStatusRefresh(CRcvStatusData& cards, CCabinetLayout& layout, CCabinetLibraryData& library,
                      CDynaGamut& dynaGamut, CVRAX& vrax);

    // One card; refreshes what it touches incrementally.
    bool SetRcvStatus(const SOutputMask& port, const SReceiverStatus& status);
    // The list operations refresh the derived data of every type when the
    // store changed (from the summary the store keeps).
    bool UpdateRcvStatusList(const RcvStatusArray& list);
    bool RemoveRcvStatus(const SOutputMask& port, int32_t index);
    bool RemoveRcvStatusList(const RcvCardKeyList& keys);
    bool SetRcvStatusList(const RcvStatusArray& list);
    bool SetPortRcvStatusMap(const SOutputMask& port, const RcvStatusPortMap& cards);
    int32_t ConvertRcvIndex(int32_t portIndex, int32_t index);
    // Recomputes the gamuts from every stored card (after a project load).
    void RefreshCabinetGamuts();

private:
    enum class CaliRule { Untouched, ListOrder, Walked };
    void Apply(const SRcvCardSummary& summary, CaliRule rule);
    void RefreshFromStore(CaliRule rule);

    CRcvStatusData& m_cards;
    CCabinetLayout& m_layout;
    CCabinetLibraryData& m_library;
    CDynaGamut& m_dynaGamut;
    CVRAX& m_vrax;
};

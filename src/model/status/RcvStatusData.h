#pragma once
// The receiving-card status store of one processor: records filed by output
// port, then card index. Every operation holds the store's lock for its
// whole body; the device combines several of them with the data other
// features derive from the cards (see CRcvStatusRefresh).
#include "VelmoraTQModel/IOutputPort.h"
#include "VelmoraTQModel/IRcvStatusData.h"
#include "lock/RWLock.h"
#include "status/RcvCardTally.h"

class CRcvStatusData {
public:
    CRcvStatusData() = default;
    CRcvStatusData(const CRcvStatusData&) = delete;
    CRcvStatusData& operator=(const CRcvStatusData&) = delete;

    void ClearPortRcvStatus(int32_t globalPortIndex);
    void ClearRcvStatus();
    bool SetRcvStatus(const SOutputMask& port, const SReceiverStatus& status);
    bool UpdateRcvStatusList(const RcvStatusArray& list);
    bool RemoveRcvStatus(const SOutputMask& port, int32_t index);
    bool RemoveRcvStatusList(const RcvCardKeyList& keys);
    bool SetRcvStatusList(const RcvStatusArray& list);
    void GetRcvStatusArray(RcvStatusArray& out) const;
    // One digest per card, in the order of GetRcvStatusArray.
    void GetCardDigests(std::vector<SRcvCardDigest>& out) const;
    // The summary of every stored card, as SummarizeCards gives it over
    // GetCardDigests, kept as the cards change (it settles what the last
    // changes left open, so it takes the write lock).
    void GetCardSummary(SRcvCardSummary& out);
    // Whether any stored card was filed, and whether a card of the type
    // has a corrected gamut other than gamut.
    bool HasOtherGamutOfType(uint32_t paramId, const SPColorGamutInfo& gamut, bool& hadCards) const;
    void GetRcvStatusList(RcvStatusMap& out) const;
    bool SetPortRcvStatusMap(const SOutputMask& port, const RcvStatusPortMap& cards);
    void GetPortRcvStatusMap(const SOutputMask& port, RcvStatusPortMap& out) const;
    bool GetRcvStatusByIndex(int32_t globalPortIndex, int32_t index, SReceiverStatus& out) const;
    bool GetRcvStatus(const SOutputMask& port, int32_t index, SReceiverStatus& out) const;
    bool SetBeaconEnable(const SOutputMask& port, int32_t index, bool on);
    bool SetRcvTestMode(const SOutputMask& port, int32_t index, ERcvTestMode mode, float frameRate);
    bool SetRcvCaliMode(const SOutputMask& port, int32_t index, ERcvCaliMode mode);
    bool SetAllRcvCaliMode(ERcvCaliMode mode);
    bool SetOSDEnable(const SOutputMask& port, int32_t index, bool on);
    bool SetLargeFont(const SOutputMask& port, int32_t index, bool on);
    bool SetRcvColorGamut(const SOutputMask& port, int32_t index, const SPColorGamutInfo& origin,
                          const SPColorGamutInfo& after);
    bool ClearCableError(const SOutputMask& port);
    bool SetRcvUpgradeStatus(const SOutputMask& port, int32_t index, const SRcvUpgradeStatus& status);
    bool SetRcvUpgradeCurStatus(const SOutputMask& port, int32_t index, int32_t curStatus);
    bool ResetAllRcvUpgradeStatus();
    bool SetCurBrightness(const SOutputMask& port, int32_t index, float brightness);
    bool SetModuleInfo(const SOutputMask& port, int32_t index, int32_t moduleKey, const SPModuleInfo& module);
    bool SetModuleColorGamut(bool after, const SOutputMask& port, int32_t index, int32_t jxIndex, int32_t inIndex,
                             const SPColorGamutInfo& gamut);
    bool GetAdvSeamEnable() const;
    bool SetAllAdvSeamEnable(bool on);
    int32_t GetRcvStatusCount() const;
    int32_t GetPortRcvStatusCount(const SOutputMask& port) const;

    // Copies the module filed under moduleKey; false when port, card or key is absent.
    bool GetModuleInfo(const SOutputMask& port, int32_t index, int32_t moduleKey, SPModuleInfo& out);
    // Keeps the ports of the list (their cards stay), adds the missing ones
    // empty and drops the others with their cards.
    void SyncOutputPorts(const OutputPortList& ports);

private:
    SReceiverStatus* Find(const SOutputMask& port, int32_t index);
    bool StoreRecord(const SOutputMask& port, const SReceiverStatus& status);
    // A card was edited in place: its digest follows.
    void Retally(const SOutputMask& port, int32_t index, const SReceiverStatus& card);

    mutable CRWLock m_lock;
    RcvStatusMap m_cards;
    // Follows m_cards in every change, under the same lock.
    CRcvCardTally m_tally;
};

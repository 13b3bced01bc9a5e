#pragma once
// Receiving-card status of one processor: one SReceiverStatus per card,
// filed by output port and the card's place on that port. A port or card
// that is not stored gives false (or leaves the output untouched) and is not
// created, except where a line says so.
#include <cstdint>
#include <map>
#include <vector>

#include "tqcommon/DevicesDataDefine.h"

using RcvStatusPortMap = std::map<int32_t, SReceiverStatus>;     // card index -> record
using RcvStatusMap = std::map<SOutputMask, RcvStatusPortMap>;    // port -> cards
using RcvStatusArray = std::vector<SReceiverStatus>;
using RcvCardKeyList = std::vector<SRcvCardKey>;

class IRcvStatusData {
public:
    // Empties the first port (in port order) with that global index; the port stays.
    virtual void ClearPortRcvStatus(int32_t globalPortIndex) = 0;
    virtual void ClearRcvStatus() = 0;
    // Files one record under (port, status.index), creating the port.
    virtual bool SetRcvStatus(const SOutputMask& port, const SReceiverStatus& status) = 0;
    // Files each record under its own port and index.
    virtual bool UpdateRcvStatusList(RcvStatusArray list) = 0;
    virtual bool RemoveRcvStatus(const SOutputMask& port, int32_t index) = 0;  // the port stays
    // Ports left without cards are removed too.
    virtual bool RemoveRcvStatusList(const RcvCardKeyList& keys) = 0;
    virtual bool SetRcvStatusList(const RcvStatusArray& list) = 0;  // replaces the whole store
    virtual void GetRcvStatusArray(RcvStatusArray& out) = 0;
    virtual void GetRcvStatusList(RcvStatusMap& out) = 0;
    virtual bool SetPortRcvStatusMap(const SOutputMask& port, const RcvStatusPortMap& cards) = 0;
    virtual void GetPortRcvStatusMap(const SOutputMask& port, RcvStatusPortMap& out) = 0;
    virtual bool GetRcvStatusByIndex(int32_t globalPortIndex, int32_t index, SReceiverStatus& out) = 0;
    virtual bool GetRcvStatus(const SOutputMask& port, int32_t index, SReceiverStatus& out) = 0;
    // The card index counted from the other end of the port's chain while
    // the processor's fail-over role is 2; -1 for an index outside the chain.
    virtual int32_t ConvertRcvIndex(int32_t portIndex, int32_t index) = 0;
    virtual bool SetBeaconEnable(const SOutputMask& port, int32_t index, bool on) = 0;
    virtual bool SetRcvTestMode(const SOutputMask& port, int32_t index, ERcvTestMode mode, float frameRate) = 0;
    virtual bool SetRcvCaliMode(const SOutputMask& port, int32_t index, ERcvCaliMode mode) = 0;
    virtual bool SetAllRcvCaliMode(ERcvCaliMode mode) = 0;
    virtual bool SetOSDEnable(const SOutputMask& port, int32_t index, bool on) = 0;
    virtual bool SetLargeFont(const SOutputMask& port, int32_t index, bool on) = 0;
    virtual bool SetRcvColorGamut(const SOutputMask& port, int32_t index, const SPColorGamutInfo& origin,
                                  const SPColorGamutInfo& after) = 0;
    // A global port index of -1 clears the counters of every card.
    virtual bool ClearCableError(const SOutputMask& port) = 0;
    virtual bool SetRcvUpgradeStatus(const SOutputMask& port, int32_t index, const SRcvUpgradeStatus& status) = 0;
    virtual bool SetRcvUpgradeCurStatus(const SOutputMask& port, int32_t index, int32_t curStatus) = 0;
    virtual bool ResetAllRcvUpgradeStatus() = 0;
    virtual bool SetCurBrightness(const SOutputMask& port, int32_t index, float brightness) = 0;
    virtual bool SetModuleInfo(const SOutputMask& port, int32_t index, int32_t moduleKey, SPModuleInfo module) = 0;
    virtual bool SetModuleColorGamut(bool after, const SOutputMask& port, int32_t index, int32_t jxIndex,
                                     int32_t inIndex, const SPColorGamutInfo& gamut) = 0;
    virtual bool GetAdvSeamEnable() = 0;
    virtual bool SetAllAdvSeamEnable(bool on) = 0;
    // Cards stored on every port, and on one port (0 for a port not
    // stored), counted without copying a record.
    virtual int32_t GetRcvStatusCount() = 0;
    virtual int32_t GetPortRcvStatusCount(const SOutputMask& port) = 0;

protected:
    ~IRcvStatusData() = default;
};

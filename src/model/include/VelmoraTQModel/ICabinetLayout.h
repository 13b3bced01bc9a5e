#pragma once
// The screen layout of one processor: layers (tiers), cabinet groups,
// cabinets and one parameter entry per cabinet type in use.
//
// Setters answer true only when the item exists and the value changed
// (doubles beyond 1e-6) and store only then; getters of an absent id give
// the stated default and create nothing. Index-based getters follow id order.
// Sizes and positions travel packed: the first value (width, x) in the low
// 32 bits, the second (height, y) in the high 32 bits.
#include <cstdint>
#include <string>
#include <vector>

#include "VelmoraTQModel/CabinetRecords.h"
#include "tqcommon/DevicesDataDefine.h"

using LayerInfoList = std::vector<SLayerInfo>;
using GroupInfoList = std::vector<SGroupInfo>;
using CabinetInfoList = std::vector<SCabinetInfo>;
using CabinetParamList = std::vector<SCabinetParam>;
using RcvStatusList = std::vector<SReceiverStatus>;

class ICabinetLayout {
public:
    // Layers.
    virtual bool AddLayer(SLayerInfo layer) = 0;  // stores or replaces; true
    // Later layers (higher zOrder) move down by one.
    virtual bool DeleteLayer(SUUID id) = 0;
    virtual int32_t GetLayerCount() = 0;
    virtual SUUID GetLayerAt(int32_t index) = 0;
    virtual SLayerInfo GetLayer(SUUID id) = 0;
    // Appends in descending id order; the list is not cleared first.
    virtual bool GetLayerList(LayerInfoList& out) = 0;
    virtual bool SetLayerName(SUUID id, std::string name) = 0;
    virtual std::string GetLayerName(SUUID id) = 0;
    virtual bool SetLayerZOrder(SUUID id, int32_t zOrder) = 0;
    virtual int32_t GetLayerZOrder(SUUID id) = 0;
    virtual bool SetLayersShow(SUUID id, bool show) = 0;
    virtual bool GetLayersShow(SUUID id) = 0;  // true when absent

    // Groups.
    virtual bool AddGroup(SGroupInfo group) = 0;
    virtual bool DeleteGroup(SUUID id) = 0;  // cabinets keep naming it
    virtual bool ClearGroups() = 0;
    virtual int32_t GetGroupCount() = 0;
    virtual SUUID GetGroupAt(int32_t index) = 0;
    virtual SGroupInfo GetGroup(SUUID id) = 0;
    virtual void GetGroupList(GroupInfoList& out) = 0;
    virtual bool SetGroupMarked(SUUID id, bool marked) = 0;
    virtual bool GetGroupMarked(SUUID id) = 0;
    virtual bool SetGroupName(SUUID id, std::string name) = 0;
    virtual std::string GetGroupName(SUUID id) = 0;
    virtual bool SetGroupColor(SUUID id, SGroupColor color) = 0;
    virtual SGroupColor GetGroupColor(SUUID id) = 0;
    virtual bool SetGroupLock(SUUID id, bool locked) = 0;
    virtual bool GetGroupLock(SUUID id) = 0;  // true when absent
    virtual bool SetGroupPositon(SUUID id, uint64_t position) = 0;
    virtual uint64_t GetGroupPositon(SUUID id) = 0;
    // Compared without iMaxBrightness; on a change the whole record is stored.
    virtual bool SetGroupOverrideColor(SUUID id, SOverrideColor color) = 0;
    virtual SOverrideColor GetGroupOverrideColor(SUUID id) = 0;
    virtual bool SetGroupOverrideGain(SUUID id, SOverrideGain gain) = 0;
    virtual SOverrideGain GetGroupOverrideGain(SUUID id) = 0;

    // Receiving-card status behind cabinets.
    virtual bool GetCabinetRcvStatus(SUUID cabinetId, SReceiverStatus& out) = 0;
    virtual bool GetGroupRcvStatusList(SUUID groupId, RcvStatusList& out) = 0;
    virtual bool GetTypeRcvStatusList(int32_t typeId, RcvStatusList& out) = 0;

    // Cabinets.
    virtual bool AddCabinet(SCabinetInfo cabinet) = 0;  // stores and counts its type; true
    virtual bool DeleteCabinet(SUUID id) = 0;
    virtual bool ClearCabinets(bool keepParams) = 0;
    virtual int32_t GetCabinetCount() = 0;
    virtual SCabinetInfo GetCabinet(SUUID id) = 0;
    virtual void GetCabinetList(CabinetInfoList& out) = 0;
    // Cabinets on one port, or all of them for a negative port.
    virtual void GetCabinetListOfPort(int32_t port, CabinetInfoList& out) = 0;
    virtual bool GetCabinetListOfGroup(SUUID groupId, CabinetInfoList& out) = 0;
    virtual SCabinetsRect GetCabinetsRect(int32_t port) = 0;
    virtual int32_t GetCabinetPortIndex(SUUID id) = 0;
    virtual bool SetCabinetMarked(SUUID id, bool marked) = 0;
    virtual bool GetCabinetMarked(SUUID id) = 0;
    virtual bool SetCabinetZOrder(SUUID id, int32_t zOrder) = 0;
    virtual int32_t GetCabinetZOrder(SUUID id) = 0;
    virtual bool SetCabinetBelongLayer(SUUID id, SUUID layerId) = 0;
    virtual SUUID GetCabinetBelongLayer(SUUID id) = 0;
    virtual bool SetCabinetBelongGroup(SUUID id, SUUID groupId) = 0;
    virtual SUUID GetCabinetBelongGroup(SUUID id) = 0;
    // True whenever the cabinet exists, also for its present type.
    virtual bool SetCabinetParamType(SUUID id, int32_t typeId) = 0;
    virtual uint32_t GetCabinetParamType(SUUID id) = 0;
    virtual bool SetCabinetSize(SUUID id, uint64_t size) = 0;
    virtual uint64_t GetCabinetSize(SUUID id) = 0;
    virtual bool SetCabinetPosition(SUUID id, uint64_t position) = 0;
    virtual uint64_t GetCabinetPosition(SUUID id) = 0;
    virtual bool SetCabinetStringIndex(SUUID id, int32_t layoutIndex) = 0;
    virtual int32_t GetCabinetStringIndex(SUUID id) = 0;  // 0 when absent
    virtual bool SetCabinetLocked(SUUID id, bool locked) = 0;
    virtual bool GetCabinetLocked(SUUID id) = 0;
    virtual bool SetCabinetOverrideGain(SUUID id, SOverrideGain gain) = 0;
    virtual SOverrideGain GetCabinetOverrideGain(SUUID id) = 0;

    // Parameter entries (one per cabinet type in use).
    virtual void GetCabinetParamList(CabinetParamList& out) = 0;
    virtual SCabinetParam GetCabinetParam(int32_t typeId) = 0;
    // Replaces the entry's colour space; true whenever the entry exists.
    virtual bool SetUsedParamColorSpace(int32_t typeId, SCabinetColorSpace space) = 0;
    // Stores a measured gamut as the entry's achievable values when it differs.
    virtual bool UpdateCabinetFromRcvStatus(int32_t typeId, SPColorGamutInfo gamut) = 0;
    // Leaves out untouched when the type has no entry.
    virtual void GetUsedParamColorSpace(uint32_t typeId, SCabinetColorSpace& out) = 0;
    // Per-type flag: cards of this type report different gamuts.
    virtual bool GetCabinetTypeFlag(int32_t typeId) = 0;
    virtual bool SetCabinetTypeFlag(int32_t typeId, bool flag) = 0;  // creates the flag when absent
    // Number of cabinets using the type; 0 without an entry.
    virtual int32_t GetCabinetCountOfParam(int32_t typeId) = 0;

protected:
    ~ICabinetLayout() = default;
};

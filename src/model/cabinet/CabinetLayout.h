#pragma once
// The screen layout of one processor; see ICabinetLayout. It reads its
// device's cabinet library (type records), output ports and fail-over role
// (which cabinets a copy leaves out, how card indexes count) and
// receiving-card status (the card behind a cabinet). Those siblings live as
// long as the device; any of them may be null, which reads as empty.
#include <map>
#include <vector>

#include "VelmoraTQModel/ICabinetLayout.h"
#include "VelmoraTQModel/SDeviceCommand.h"
#include "cabinet/CabinetStore.h"
#include "lock/RWLock.h"

class CCabinetLibraryData;
class COutputPort;
class CFailover;
class CRcvStatusData;

// A cabinet type in use: how many cabinets use it, and its record.
struct SCabinetParamEntry {
    int32_t count = 0;
    SCabinetParam param;
};

class CCabinetLayout final : public ICabinetLayout {
public:
    CCabinetLayout(CCabinetLibraryData* library, COutputPort* outputPorts, CFailover* failover,
                   CRcvStatusData* rcvStatus);
    ~CCabinetLayout();
    CCabinetLayout(const CCabinetLayout&) = delete;
    CCabinetLayout& operator=(const CCabinetLayout&) = delete;

    bool AddLayer(SLayerInfo layer) override;
    bool DeleteLayer(SUUID id) override;
    int32_t GetLayerCount() override;
    SUUID GetLayerAt(int32_t index) override;
    SLayerInfo GetLayer(SUUID id) override;
    bool GetLayerList(LayerInfoList& out) override;
    bool SetLayerName(SUUID id, std::string name) override;
    std::string GetLayerName(SUUID id) override;
    bool SetLayerZOrder(SUUID id, int32_t zOrder) override;
    int32_t GetLayerZOrder(SUUID id) override;
    bool SetLayersShow(SUUID id, bool show) override;
    bool GetLayersShow(SUUID id) override;

    bool AddGroup(SGroupInfo group) override;
    bool DeleteGroup(SUUID id) override;
    bool ClearGroups() override;
    int32_t GetGroupCount() override;
    SUUID GetGroupAt(int32_t index) override;
    SGroupInfo GetGroup(SUUID id) override;
    void GetGroupList(GroupInfoList& out) override;
    bool SetGroupMarked(SUUID id, bool marked) override;
    bool GetGroupMarked(SUUID id) override;
    bool SetGroupName(SUUID id, std::string name) override;
    std::string GetGroupName(SUUID id) override;
    bool SetGroupColor(SUUID id, SGroupColor color) override;
    SGroupColor GetGroupColor(SUUID id) override;
    bool SetGroupLock(SUUID id, bool locked) override;
    bool GetGroupLock(SUUID id) override;
    bool SetGroupPositon(SUUID id, uint64_t position) override;
    uint64_t GetGroupPositon(SUUID id) override;
    bool SetGroupOverrideColor(SUUID id, SOverrideColor color) override;
    SOverrideColor GetGroupOverrideColor(SUUID id) override;
    bool SetGroupOverrideGain(SUUID id, SOverrideGain gain) override;
    SOverrideGain GetGroupOverrideGain(SUUID id) override;

    bool GetCabinetRcvStatus(SUUID cabinetId, SReceiverStatus& out) override;
    bool GetGroupRcvStatusList(SUUID groupId, RcvStatusList& out) override;
    bool GetTypeRcvStatusList(int32_t typeId, RcvStatusList& out) override;

    bool AddCabinet(SCabinetInfo cabinet) override;
    bool DeleteCabinet(SUUID id) override;
    bool ClearCabinets(bool keepParams) override;
    int32_t GetCabinetCount() override;
    SCabinetInfo GetCabinet(SUUID id) override;
    void GetCabinetList(CabinetInfoList& out) override;
    void GetCabinetListOfPort(int32_t port, CabinetInfoList& out) override;
    bool GetCabinetListOfGroup(SUUID groupId, CabinetInfoList& out) override;
    SCabinetsRect GetCabinetsRect(int32_t port) override;
    int32_t GetCabinetPortIndex(SUUID id) override;
    bool SetCabinetMarked(SUUID id, bool marked) override;
    bool GetCabinetMarked(SUUID id) override;
    bool SetCabinetZOrder(SUUID id, int32_t zOrder) override;
    int32_t GetCabinetZOrder(SUUID id) override;
    bool SetCabinetBelongLayer(SUUID id, SUUID layerId) override;
    SUUID GetCabinetBelongLayer(SUUID id) override;
    bool SetCabinetBelongGroup(SUUID id, SUUID groupId) override;
    SUUID GetCabinetBelongGroup(SUUID id) override;
    bool SetCabinetParamType(SUUID id, int32_t typeId) override;
    uint32_t GetCabinetParamType(SUUID id) override;
    bool SetCabinetSize(SUUID id, uint64_t size) override;
    uint64_t GetCabinetSize(SUUID id) override;
    bool SetCabinetPosition(SUUID id, uint64_t position) override;
    uint64_t GetCabinetPosition(SUUID id) override;
    bool SetCabinetStringIndex(SUUID id, int32_t layoutIndex) override;
    int32_t GetCabinetStringIndex(SUUID id) override;
    bool SetCabinetLocked(SUUID id, bool locked) override;
    bool GetCabinetLocked(SUUID id) override;
    bool SetCabinetOverrideGain(SUUID id, SOverrideGain gain) override;
    SOverrideGain GetCabinetOverrideGain(SUUID id) override;

    void GetCabinetParamList(CabinetParamList& out) override;
    SCabinetParam GetCabinetParam(int32_t typeId) override;
    bool SetUsedParamColorSpace(int32_t typeId, SCabinetColorSpace space) override;
    bool UpdateCabinetFromRcvStatus(int32_t typeId, SPColorGamutInfo gamut) override;
    void GetUsedParamColorSpace(uint32_t typeId, SCabinetColorSpace& out) override;
    bool GetCabinetTypeFlag(int32_t typeId) override;
    bool SetCabinetTypeFlag(int32_t typeId, bool flag) override;
    int32_t GetCabinetCountOfParam(int32_t typeId) override;

    // --- used inside the model ---
    // Empties everything, then holds one layer {id, name, 0, shown}.
    void Reset(SUUID layerId, const std::string& layerName);
    void Clear();
    bool ClearLayers();
    bool ClearCabinetParams();
    bool HasCabinetParam(uint32_t typeId);
    // Adds an entry with count 0 unless the type has one already; true.
    bool AddCabinetParam(const SCabinetParam& param);
    // The index of the card behind a cabinet at place index of a port's
    // chain: unchanged, or counted from the chain's other end while the
    // processor's fail-over role is 2. -1 (no card) for a negative index or,
    // counted from the other end, one outside the port's cabinets.
    int32_t ConvertRcvIndex(int32_t port, int32_t index);

    // Replaces target's content with this layout's, leaving out cabinets on
    // the target's backup ports while the target's fail-over role is 0.
    void CopyTo(CCabinetLayout* target) const;
    bool IsEqual(const CCabinetLayout* other) const;
    // The commands that turn this layout into other, carrying other's values.
    SDeviceCommandList GetDifferences(const CCabinetLayout* other) const;

    // The id of the layer every new layout starts with.
    static SUUID DefaultLayerId();

private:
    struct Snapshot;
    Snapshot TakeSnapshot() const;
    int32_t FailOverRole() const;
    int32_t CountOnPort(int32_t port) const;
    bool ReadCardOf(const SCabinetInfo& cabinet, bool mirrored, SReceiverStatus& out) const;
    void CountType(uint32_t typeId);
    void ReleaseType(uint32_t typeId);

    CCabinetLibraryData* const m_library;
    COutputPort* const m_outputPorts;
    CFailover* const m_failover;
    CRcvStatusData* const m_rcvStatus;

    mutable CRWLock m_lock;
    std::map<SUUID, SLayerInfo> m_layers;
    std::map<SUUID, SGroupInfo> m_groups;
    CCabinetStore m_cabinets;
    std::map<uint32_t, SCabinetParamEntry> m_params;
    std::map<uint32_t, bool> m_typeFlags;
};

#pragma once
// The cabinet control: the one door of the other controls to the current
// processor's cabinet layout. It keeps no layout of its own; its operations
// live in four files by area: creation and deletion, property edits, groups,
// and the queries and selection.
#include "VelmoraTQControl/ICabinetControl.h"
#include "VelmoraTQControl/ObserverPattern.h"
#include "base/InterfaceControl.h"
#include "tqcommon/Guid.h"

class ICabinetLayout;
class IPelorinOP;

class CCabinetControl final : public ICabinetControl, public CInterfaceControl, public CSubject {
public:
    CCabinetControl() = default;
    ~CCabinetControl() = default;

    void Attach(CObserver* observer) override { CSubject::Attach(observer); }
    void Detach(CObserver* observer) override { CSubject::Detach(observer); }

    // Creation and deletion.
    void AddCabinet(const SCabinetInfo& cabinet) override;
    void AddCabinets(const QList<SCabinetInfo>& cabinets) override;
    int32_t GetNextGroupNumber() override;
    void AddGroup(const SGroupInfo& group) override;
    void DeleteCabinet(const QUuid& id) override;
    void DeleteCabinets(const QList<QUuid>& ids, bool notify) override;
    void DeleteAndSetLayout(const QList<QUuid>& ids, const CabinetStringIndexMap& indexes, bool notify) override;
    void DeleteGroup(const QUuid& id, bool notify) override;
    void ClearLayout() override;
    void DeletePortCabinets(int32_t port, bool notify) override;

    // Queries.
    SCabinetInfo GetCabinet(const QUuid& id) override;
    SGroupInfo GetGroup(const QUuid& id) override;
    void GetAllCabinetIDs(CabinetInfoMap& out) override;
    void GetAllCabinetIDsOfDevice(const QUuid& prcId, CabinetInfoMap& out) override;
    void GetAllGroups(GroupInfoMap& out) override;
    int32_t GetCabinetCountOfPort(int32_t port) override;
    void GetCabinetIDsOfPort(int32_t port, CabinetInfoMap& out) override;
    void GetCabinetIDsOfPortEx(const QUuid& prcId, int32_t port, CabinetInfoMap& out) override;
    SCabinetInfo GetCabinetAtStringIndex(int32_t port, int32_t index) override;
    void GetCabinetsOfGroup(const QUuid& groupId, CabinetInfoMap& out) override;
    void GetSelectedCabinets(CabinetInfoMap& out, bool withGroups) override;
    int32_t GetSelectedCabinetCount(bool withGroups) override;
    void GetSelectedGroups(GroupInfoMap& out) override;
    QString GetGroupName(const QUuid& id) override;

    // Selection.
    void SetCabinetSelected(const QUuid& id, bool selected, bool notify) override;
    void SetCabinetsSelected(const QList<QUuid>& ids, bool selected) override;
    void ResetSelection(bool selected, bool notify) override;

    // Property edits.
    void SetCabinetPosition(const QUuid& id, const QPoint& position) override;
    void SetCabinetPositions(const QList<SCabinetPosition>& positions) override;
    void SetCabinetParamType(const QList<QUuid>& ids, uint32_t typeId) override;
    void SetCabinetBelongGroup(const QList<QUuid>& ids, const QUuid& groupId) override;
    void SetCabinetBelongLayer(const QUuid& id, const QUuid& layerId) override;
    void SetCabinetStringIndex(const QUuid& id, int32_t index) override;
    void SetCabinetStringIndexes(const CabinetStringIndexMap& indexes) override;
    void ClearCabinetStringIndexes(const QList<QUuid>& ids) override;
    void SetCabinetZOrder(const QUuid& id, int32_t zOrder) override;
    void SetCabinetLocked(const QUuid& id, bool locked) override;
    void SetCabinetOverrideGain(const QUuid& id, const SOverrideGain& gain) override;
    void SetCabinetsOverrideGain(const QList<QUuid>& ids, const SOverrideGain& gain) override;

    // Groups.
    void SetGroupSelected(const QUuid& id, bool selected) override;
    void SetGroupPosition(const QUuid& id, const QPoint& position) override;
    void SetGroupName(const QUuid& id, const QString& name) override;
    void SetGroupColor(const QUuid& id, const QColor& color) override;
    void SetGroupLock(const QUuid& id, bool locked) override;
    void SetGroupOverrideColor(const QUuid& id, const SOverrideColor& color) override;
    void SetGroupOverrideGain(const QUuid& id, const SOverrideGain& gain) override;

    // Cabinet types in use.
    void SetUsedParamColorSpace(uint32_t typeId, const SParamColorSpace& space) override;
    SParamColorSpace GetUsedParamColorSpace(uint32_t typeId) override;
    void GetSelectedCabinetParamList(CabinetParamQList& out) override;
    void GetCabinetParamList(CabinetParamQList& out) override;
    SCabinetParam GetCabinetParam(uint32_t typeId) override;
    int32_t GetCabinetCountOfParam(uint32_t typeId) override;
    int32_t GetSelectedMaxLuminance() override;
    int32_t GetSelectedGammaSupport() override;

private:
    // The common start of an edit: Refresh, then `send` (IPelorinOP&, the
    // current processor's id) gives the processor command's result. The
    // current layout once the command was accepted; null when Refresh
    // failed, the processor refused or the model has no layout. `prc`, when
    // given, receives the processor's id the command went to.
    template <class Send>
    ICabinetLayout* Accepted(Send send, SUUID* prc = nullptr);
    // An edit whose one model setter decides the event: `apply` (the layout)
    // answers whether the model changed; event `code` when it did.
    template <class Send, class Apply>
    void Edit(Send send, Apply apply, int code);
    // For the operations that read the layout before their command: Refresh,
    // then the current layout; null when either fails.
    ICabinetLayout* RefreshedLayout();
};

#pragma once
// The cabinet layout of the current processor: the cabinets on the canvas,
// each wired to an output port at a place along that port's string, the
// groups cabinets gather into, the selection of cabinets and groups, and the
// cabinet types in use.
//
// An edit goes to the processor first (cabinets, groups and layers named by
// their identity texts); only once the processor accepted it is the same
// edit made in the model's layout, and only when the model reports a change
// are the observers told (the list operations marked "always" tell them
// whenever the processor accepted). Selection and queries touch the model
// alone. An operation made while no processor is current does nothing.
//
// Event codes: 4 cabinets or the layout as a whole (also the cabinet
// selection), 5 a cabinet's override gains, 6 a group (also the group
// selection), 7 a group's override colour or gains, 45 the colour space of a
// cabinet type.
//
// The order of the operations is the contract with the other controls: do
// not reorder.
#include <cstdint>
#include <string>

#include <QColor>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QString>
#include <QUuid>

#include "VelmoraTQControl/VelmoraTQControlExport.h"
#include "VelmoraTQModel/CabinetRecords.h"

class CObserver;

using CabinetInfoMap = QMap<QUuid, SCabinetInfo>;
using GroupInfoMap = QMap<QUuid, SGroupInfo>;
using CabinetStringIndexMap = QMap<QUuid, int32_t>;
using CabinetParamQList = QList<SCabinetParam>;

// A cabinet's new place as the processor takes it: the cabinet's identity
// text (upper- or lower-case digits), x and y in canvas pixels.
struct SCabinetPosition {
    std::string cabinetId;
    int32_t x = 0;
    int32_t y = 0;
};

class VELMORATQCONTROL_EXPORT ICabinetControl {
public:
    static constexpr int kEventCabinetsChanged = 4;
    static constexpr int kEventCabinetGainChanged = 5;
    static constexpr int kEventGroupChanged = 6;
    static constexpr int kEventGroupCorrectionChanged = 7;
    static constexpr int kEventColorSpaceChanged = 45;
    // What a query of the luminance of the selected processors' cabinet
    // types answers when none has one.
    static constexpr int32_t kDefaultMaxLuminance = 4000;

    virtual void Attach(CObserver* observer) = 0;                                                // 0
    virtual void Detach(CObserver* observer) = 0;                                                // 1

    // --- creation and deletion ---
    // The whole record goes to the model (an id it holds is replaced); the
    // processor gets everything but the lock, the selection and the gains.
    virtual void AddCabinet(const SCabinetInfo& cabinet) = 0;                                    // 2
    // One command for the list (also an empty one); event 4 always.
    virtual void AddCabinets(const QList<SCabinetInfo>& cabinets) = 0;                           // 3
    // The run-time group counter: the number a new group is to take.
    virtual int32_t GetNextGroupNumber() = 0;                                                    // 4
    // Advances the group counter once accepted, also for an id already held.
    virtual void AddGroup(const SGroupInfo& group) = 0;                                          // 5
    virtual void DeleteCabinet(const QUuid& id) = 0;                                             // 6
    // One delete command with every id in list order (also an empty list);
    // once accepted each cabinet leaves the model, event 4 when any did and
    // notify is set.
    virtual void DeleteCabinets(const QList<QUuid>& ids, bool notify) = 0;                       // 7
    // Deletes and renumbers the strings left behind in one command; the
    // model takes the deletions, then the string indexes (key order).
    virtual void DeleteAndSetLayout(const QList<QUuid>& ids, const CabinetStringIndexMap& indexes,
                                    bool notify) = 0;                                            // 8
    // The group's cabinets keep naming it; the counter goes back to 1 when
    // no group is left.
    virtual void DeleteGroup(const QUuid& id, bool notify) = 0;                                  // 9
    // Every cabinet and group; the counter goes back to 1.
    virtual void ClearLayout() = 0;                                                              // 10
    // The cabinets of one port (every port when negative) and the groups
    // that lose all their cabinets. The model goes first and the processor's
    // answers are not waited for; the counter is kept.
    virtual void DeletePortCabinets(int32_t port, bool notify) = 0;                              // 11

    // --- queries (the model alone) ---
    // The default record for an id the model does not hold.
    virtual SCabinetInfo GetCabinet(const QUuid& id) = 0;                                        // 12
    virtual SGroupInfo GetGroup(const QUuid& id) = 0;                                            // 13
    // Inserts every cabinet of the current processor under its id.
    virtual void GetAllCabinetIDs(CabinetInfoMap& out) = 0;                                      // 14
    virtual void GetAllCabinetIDsOfDevice(const QUuid& prcId, CabinetInfoMap& out) = 0;          // 15
    virtual void GetAllGroups(GroupInfoMap& out) = 0;                                            // 16
    // Every cabinet for a negative port.
    virtual int32_t GetCabinetCountOfPort(int32_t port) = 0;                                     // 17
    // Inserts the cabinets wired to the port (every cabinet for a negative port).
    virtual void GetCabinetIDsOfPort(int32_t port, CabinetInfoMap& out) = 0;                     // 18
    virtual void GetCabinetIDsOfPortEx(const QUuid& prcId, int32_t port, CabinetInfoMap& out) = 0; // 19
    // The first cabinet of the port at that string index (-1: unwired), in
    // the model's order; the default record when none is.
    virtual SCabinetInfo GetCabinetAtStringIndex(int32_t port, int32_t index) = 0;               // 20
    // Inserts the group's cabinets; the null id gives the cabinets in no group.
    virtual void GetCabinetsOfGroup(const QUuid& groupId, CabinetInfoMap& out) = 0;              // 21
    // Replaces the whole map by the selected cabinets; with groups also
    // every cabinet of a selected group.
    virtual void GetSelectedCabinets(CabinetInfoMap& out, bool withGroups) = 0;                  // 22
    virtual int32_t GetSelectedCabinetCount(bool withGroups) = 0;                                // 23
    virtual void GetSelectedGroups(GroupInfoMap& out) = 0;                                       // 24
    virtual QString GetGroupName(const QUuid& id) = 0;                                           // 25

    // --- selection (the model alone) ---
    virtual void SetCabinetSelected(const QUuid& id, bool selected, bool notify) = 0;            // 26
    virtual void SetCabinetsSelected(const QList<QUuid>& ids, bool selected) = 0;                // 27
    // Stores the flag in every selected cabinet and group: false clears the
    // selection, true changes nothing.
    virtual void ResetSelection(bool selected, bool notify) = 0;                                 // 28

    // --- property edits ---
    virtual void SetCabinetPosition(const QUuid& id, const QPoint& position) = 0;                // 29
    // The list goes to the processor as it is; the model skips a text that
    // does not read as an id. Event 4 always.
    virtual void SetCabinetPositions(const QList<SCabinetPosition>& positions) = 0;              // 30
    // The type and its pixel size (the cabinet library's record, else the
    // layout's entry of the type, else 128 x 128). Event 4 always.
    virtual void SetCabinetParamType(const QList<QUuid>& ids, uint32_t typeId) = 0;             // 31
    // Moves cabinets into a group (out of every group with the null id) and
    // deletes the groups this empties.
    virtual void SetCabinetBelongGroup(const QList<QUuid>& ids, const QUuid& groupId) = 0;      // 32
    virtual void SetCabinetBelongLayer(const QUuid& id, const QUuid& layerId) = 0;              // 33
    virtual void SetCabinetStringIndex(const QUuid& id, int32_t index) = 0;                      // 34
    // Nothing for an empty map; else event 4 always.
    virtual void SetCabinetStringIndexes(const CabinetStringIndexMap& indexes) = 0;              // 35
    // Takes the cabinets off their strings (string index -1) on the processor
    // and, once accepted, in the model; event 4 whenever accepted.
    virtual void ClearCabinetStringIndexes(const QList<QUuid>& ids) = 0;                         // 36
    virtual void SetCabinetZOrder(const QUuid& id, int32_t zOrder) = 0;                          // 37
    virtual void SetCabinetLocked(const QUuid& id, bool locked) = 0;                             // 38
    virtual void SetCabinetOverrideGain(const QUuid& id, const SOverrideGain& gain) = 0;         // 39
    virtual void SetCabinetsOverrideGain(const QList<QUuid>& ids, const SOverrideGain& gain) = 0; // 40

    // --- groups ---
    virtual void SetGroupSelected(const QUuid& id, bool selected) = 0;                           // 41
    virtual void SetGroupPosition(const QUuid& id, const QPoint& position) = 0;                  // 42
    virtual void SetGroupName(const QUuid& id, const QString& name) = 0;                         // 43
    virtual void SetGroupColor(const QUuid& id, const QColor& color) = 0;                        // 44
    // Locks the group and its cabinets together; event 6 when the group's
    // lock changed.
    virtual void SetGroupLock(const QUuid& id, bool locked) = 0;                                 // 45
    virtual void SetGroupOverrideColor(const QUuid& id, const SOverrideColor& color) = 0;        // 46
    virtual void SetGroupOverrideGain(const QUuid& id, const SOverrideGain& gain) = 0;           // 47

    // --- cabinet types in use ---
    // Stored only when the layout holds the type.
    virtual void SetUsedParamColorSpace(uint32_t typeId, const SParamColorSpace& space) = 0;     // 48
    // The layout's settings of the type, else the defaults.
    virtual SParamColorSpace GetUsedParamColorSpace(uint32_t typeId) = 0;                        // 49
    // Clears the list, then every type of every selected processor (online,
    // with a current project), unmerged.
    virtual void GetSelectedCabinetParamList(CabinetParamQList& out) = 0;                        // 50
    // Clears the list, then every type of the current layout.
    virtual void GetCabinetParamList(CabinetParamQList& out) = 0;                                // 51
    virtual SCabinetParam GetCabinetParam(uint32_t typeId) = 0;                                  // 52
    virtual int32_t GetCabinetCountOfParam(uint32_t typeId) = 0;                                 // 53
    // The largest luminance of the selected processors' types, else 4000.
    virtual int32_t GetSelectedMaxLuminance() = 0;                                               // 54
    // The first non-zero gamma support of the selected processors' types, else 0.
    virtual int32_t GetSelectedGammaSupport() = 0;                                               // 55

protected:
    ~ICabinetControl() = default;
};

/*
 * Gives callers one abstract access point to a processor's live status and holds no data or logic
 * itself. Containers, the upgrade path and an upgrade item's state come back through reference
 * parameters, other results by value, so no call hands out a pointer or reference into stored
 * state. Projects are addressed by SUUID, upgrade items by the SPrcUpgradeInfo record itself.
 * Setters returning void give the caller no sign of whether anything was stored.
 */
#pragma once
// A processor's running status: name, temperatures, projects and the
// current one, network parameters, flags and limits, history log,
// transceivers, genlock source, real maximum brightness and the firmware
// upgrade state. The order of the operations is the contract with the
// control library. CreateProject, ResetAllFeatures and ResetFeatures are
// the device object's own; the rest forward to the status object.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "VelmoraTQModel/PrcDataDefine.h"
#include "VelmoraTQModel/ProjectRecords.h"

// Each virtual takes a table slot in declaration order, so inserting, removing or moving one makes
// a caller built against the old header run a different operation.
class IPrcStatusData {
public:
    virtual bool SetPrcName(const std::string& name) = 0;
    virtual std::string GetPrcName() = 0;
    virtual void SetTemperatures(const std::vector<SPrcTemperature>& list) = 0;
    virtual bool UpdateTemperature(const SPrcTemperature& reading) = 0;
    virtual void GetTemperatures(std::vector<SPrcTemperature>& list) = 0;
    virtual bool SetCurProjectId(const SUUID& id) = 0;
    virtual SUUID GetCurProjectId() = 0;
    virtual void SetProjectMap(const std::map<SUUID, SProjectInfo>& map) = 0;
    virtual void GetProjectMap(std::map<SUUID, SProjectInfo>& map) = 0;
    virtual bool AddProject(const SUUID& id, const SProjectInfo& info) = 0;
    virtual bool SetProjectInfo(const SUUID& id, const SProjectInfo& info) = 0;
    // The record comes back without a found flag; a caller unsure of the id can look it up in the
    // map from GetProjectMap first.
    virtual SProjectInfo GetProjectInfo(const SUUID& id) = 0;
    virtual bool CreateProject(const SNewProjectParam& param) = 0;
    virtual bool RemoveProject(const SUUID& id) = 0;
    virtual bool SetProjectName(const SUUID& id, const std::string& name) = 0;
    // Unlike SetProjectName, this returns nothing, so a caller cannot learn from it whether the id
    // matched a project.
    virtual void SetProjectModifyTime(const SUUID& id, const SDateTime& time) = 0;
    virtual void SetNetworkParam(const SPrcNetworkParam& param) = 0;
    virtual SPrcNetworkParam GetNetworkParam() = 0;
    virtual void SetCabinetRearLed(bool on) = 0;
    virtual bool IsCabinetRearLed() = 0;
    virtual void SetOnlyRearIndicator(bool on) = 0;
    virtual bool IsOnlyRearIndicator() = 0;
    virtual void SetLogLimits(uint64_t limits) = 0;
    virtual uint64_t GetLogLimits() = 0;
    virtual bool AppendHistoryLog(const std::string& line) = 0;
    virtual void SetHistoryLog(const std::vector<std::string>& log) = 0;
    virtual void GetHistoryLog(std::vector<std::string>& log) = 0;
    virtual bool SetTranscInfo(const std::vector<STranscInfo>& list) = 0;
    virtual void GetTranscInfo(std::vector<STranscInfo>& list) = 0;
    // Getter before setter here and for the genlock source, unlike the pairs above; regrouping
    // them for neatness would swap their slots.
    virtual bool IsOtherSoftwareConnected() = 0;
    virtual bool SetOtherSoftwareConnected(bool on) = 0;
    virtual SGenlockInfo GetCurGenlockSource() = 0;
    virtual bool SetCurGenlockSource(const SGenlockInfo& source) = 0;
    virtual bool GetCabinetMaxBrightMap(std::map<int32_t, int32_t>& map) = 0;
    virtual bool SetCabinetMaxBrightMap(const std::map<int32_t, int32_t>& map) = 0;
    virtual void ClearPrcStatus() = 0;
    virtual void ResetUpgradeProgress() = 0;
    virtual void SetExtraValue(int32_t value) = 0;
    virtual int32_t GetExtraValue() = 0;
    virtual bool SetUpgradeFilePath(const std::string& path) = 0;
    virtual void GetUpgradeFilePath(std::string& path) = 0;
    virtual bool SetUpgradeItems(const std::vector<SPrcUpgradeInfo>& items) = 0;
    virtual void SetAllUpgradeItemsSelected(bool selected) = 0;
    virtual void SetAllUpgradeItemsFlag(bool flag) = 0;
    virtual bool SetUpgradeItemState(const SPrcUpgradeInfo& item, const SUpgradeItemState& state) = 0;
    // No result tells whether the item was found, so pass in an initialised state.
    virtual void GetUpgradeItemState(const SPrcUpgradeInfo& item, SUpgradeItemState& state) = 0;
    // Keyed by the item record, so items that its ordering treats as equivalent share one entry,
    // and iteration follows that ordering.
    virtual void GetUpgradeItems(std::map<SPrcUpgradeInfo, SUpgradeItemState>& items) = 0;
    virtual bool IsUpgradeFinished() = 0;
    virtual void SetUpgradeState(const SUpgradeState& state) = 0;
    virtual SUpgradeState GetUpgradeState() = 0;
    virtual bool SetUpgrading(bool on) = 0;
    virtual bool IsUpgrading() = 0;
    virtual bool SetUpgradePercent(int32_t percent) = 0;
    virtual int32_t GetUpgradePercent() = 0;
    virtual bool SetUpgradeDone(bool done) = 0;
    virtual bool IsUpgradeDone() = 0;
    virtual bool SetTransferring(bool on) = 0;
    virtual bool IsTransferring() = 0;
    virtual bool TakeUpgradeChanged() = 0;
    virtual bool ResetAllFeatures() = 0;
    virtual bool ResetFeatures() = 0;

protected:
    // Protected and non-virtual: deleting through an IPrcStatusData pointer does not compile, so
    // the object's owner must destroy it by its concrete type, and the destructor takes no slot in
    // the table.
    ~IPrcStatusData() = default;
};

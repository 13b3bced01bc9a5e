#pragma once
// The feature object behind a device's IPrcStatusData: operations 1 to 59
// in the same order, each under the object's own lock. The device object
// builds CreateProject on CreateProjectEntry (the project entry and the
// current id) and carries out ResetAllFeatures and ResetFeatures itself.
#include "VelmoraTQModel/IPrcStatusData.h"
#include "lock/RWLock.h"

class CPrcStatusData {
public:
    CPrcStatusData() = default;
    CPrcStatusData(const CPrcStatusData&) = delete;
    CPrcStatusData& operator=(const CPrcStatusData&) = delete;

    bool SetPrcName(const std::string& name);
    std::string GetPrcName();
    void SetTemperatures(const std::vector<SPrcTemperature>& list);
    // Overwrites every stored reading of the same target; true when one of
    // them differed. A reading of an unknown target is not added.
    bool UpdateTemperature(const SPrcTemperature& reading);
    void GetTemperatures(std::vector<SPrcTemperature>& list);
    // The current project is null or a listed project.
    bool SetCurProjectId(const SUUID& id);
    SUUID GetCurProjectId();
    void SetProjectMap(const std::map<SUUID, SProjectInfo>& map);
    void GetProjectMap(std::map<SUUID, SProjectInfo>& map);
    bool AddProject(const SUUID& id, const SProjectInfo& info);
    bool SetProjectInfo(const SUUID& id, const SProjectInfo& info);
    // A copy of the entry, or a default record (local time of the call);
    // never inserts.
    SProjectInfo GetProjectInfo(const SUUID& id);
    // The project entry of a new project (unless one is listed) made current.
    bool CreateProjectEntry(const SNewProjectParam& param);
    bool RemoveProject(const SUUID& id);
    bool SetProjectName(const SUUID& id, const std::string& name);
    void SetProjectModifyTime(const SUUID& id, const SDateTime& time);
    void SetNetworkParam(const SPrcNetworkParam& param);
    SPrcNetworkParam GetNetworkParam();
    void SetCabinetRearLed(bool on);
    bool IsCabinetRearLed();
    void SetOnlyRearIndicator(bool on);
    bool IsOnlyRearIndicator();
    void SetLogLimits(uint64_t limits);
    uint64_t GetLogLimits();
    bool AppendHistoryLog(const std::string& line);
    void SetHistoryLog(const std::vector<std::string>& log);
    void GetHistoryLog(std::vector<std::string>& log);
    bool SetTranscInfo(const std::vector<STranscInfo>& list);
    void GetTranscInfo(std::vector<STranscInfo>& list);
    bool IsOtherSoftwareConnected();
    bool SetOtherSoftwareConnected(bool on);
    SGenlockInfo GetCurGenlockSource();
    bool SetCurGenlockSource(const SGenlockInfo& source);
    bool GetCabinetMaxBrightMap(std::map<int32_t, int32_t>& map);
    bool SetCabinetMaxBrightMap(const std::map<int32_t, int32_t>& map);
    void ClearPrcStatus();
    void ResetUpgradeProgress();
    void SetExtraValue(int32_t value);
    int32_t GetExtraValue();
    bool SetUpgradeFilePath(const std::string& path);
    void GetUpgradeFilePath(std::string& path);
    // Every target of the list starts afresh (the first of equal targets
    // wins); true when one of them was not known before.
    bool SetUpgradeItems(const std::vector<SPrcUpgradeInfo>& items);
    void SetAllUpgradeItemsSelected(bool selected);
    void SetAllUpgradeItemsFlag(bool flag);
    bool SetUpgradeItemState(const SPrcUpgradeInfo& item, const SUpgradeItemState& state);
    void GetUpgradeItemState(const SPrcUpgradeInfo& item, SUpgradeItemState& state);
    void GetUpgradeItems(std::map<SPrcUpgradeInfo, SUpgradeItemState>& items);
    bool IsUpgradeFinished();
    void SetUpgradeState(const SUpgradeState& state);
    SUpgradeState GetUpgradeState();
    bool SetUpgrading(bool on);
    bool IsUpgrading();
    bool SetUpgradePercent(int32_t percent);
    int32_t GetUpgradePercent();
    bool SetUpgradeDone(bool done);
    bool IsUpgradeDone();
    bool SetTransferring(bool on);
    bool IsTransferring();
    bool TakeUpgradeChanged();

private:
    template <class T>
    T Read(const T& field);
    template <class T>
    void Store(T& field, const T& value);
    template <class T>
    bool StoreIfChanged(T& field, const T& value);
    bool SetCurProjectIdLocked(const SUUID& id);

    CRWLock m_lock;
    std::string m_name = "Processor";
    SUUID m_curProjectId;
    std::vector<SPrcTemperature> m_temperatures;
    std::map<SUUID, SProjectInfo> m_projects;
    SPrcNetworkParam m_network;
    bool m_otherSoftwareConnected = false;
    bool m_cabinetRearLed = false;
    bool m_onlyRearIndicator = false;
    uint64_t m_logLimits = (uint64_t(30) << 32) | 2u;  // duration 2, saved size 30
    std::vector<std::string> m_historyLog;
    int32_t m_extraValue = 0;
    std::string m_upgradeFilePath;
    std::map<SPrcUpgradeInfo, SUpgradeItemState> m_upgradeItems;
    SGenlockInfo m_genlock;
    std::map<int32_t, int32_t> m_cabinetMaxBright;
    std::vector<STranscInfo> m_transceivers;
    SUpgradeState m_upgradeState;
    bool m_upgrading = false;
    int32_t m_upgradePercent = 0;
    bool m_upgradeDone = false;
    bool m_transferring = false;
    bool m_upgradeChanged = false;
};

/*
 * Holds the changing state of one processor: name, temperatures, project list, network and log
 * settings, and the course of an upgrade. Plain fields go through three small templates that lock,
 * then copy, store or compare and store. Operations that touch several fields or search a
 * container take the lock themselves and do all their work under it. Setters that return bool
 * mostly report whether something changed, so a caller can skip needless notifications. The
 * upgrade part links its fields: a percent of 100 raises the done flag, and state code 2 raises a
 * flag that TakeUpgradeChanged collects.
 */
#include "processor/PrcStatusData.h"

#include <cmath>

namespace {

// Two readings belong together when all five address fields agree; the measured value and its
// validity play no part.
bool SameTarget(const SPrcTemperature& a, const SPrcTemperature& b)
{
    return a.slot_number == b.slot_number && a.board_type == b.board_type &&
           a.same_board_index == b.same_board_index && a.chip_index == b.chip_index && a.chip_type == b.chip_type;
}

} // namespace

// The field comes in by reference so that the copy is made after the lock is taken; passed by
// value, it would be copied unprotected. The templates are defined here and not in the header, so
// they serve this source file only.
template <class T>
T CPrcStatusData::Read(const T& field)
{
    CReadLockGuard guard(&m_lock);
    return field;
}

template <class T>
void CPrcStatusData::Store(T& field, const T& value)
{
    CWriteLockGuard guard(&m_lock);
    field = value;
}

// Comparing and writing under one write lock means that of two threads setting the same new value
// only one gets true.
template <class T>
bool CPrcStatusData::StoreIfChanged(T& field, const T& value)
{
    CWriteLockGuard guard(&m_lock);
    if (field == value)
        return false;
    field = value;
    return true;
}

bool CPrcStatusData::SetPrcName(const std::string& name) { return StoreIfChanged(m_name, name); }
std::string CPrcStatusData::GetPrcName() { return Read(m_name); }
void CPrcStatusData::SetTemperatures(const std::vector<SPrcTemperature>& list) { Store(m_temperatures, list); }

bool CPrcStatusData::UpdateTemperature(const SPrcTemperature& reading)
{
    CWriteLockGuard guard(&m_lock);
    bool changed = false;
    for (SPrcTemperature& stored : m_temperatures) {
        if (!SameTarget(stored, reading))
            continue;
        if (stored.temp_valid != reading.temp_valid || std::fabs(stored.temperature - reading.temperature) > 1e-6)
            changed = true;
        // Stored even when nothing counted as changed, so that the remaining fields follow the
        // latest reading.
        stored = reading;
    }
    return changed;
}

void CPrcStatusData::GetTemperatures(std::vector<SPrcTemperature>& list) { list = Read(m_temperatures); }

// Takes no lock: the caller must already hold the write lock, as SetCurProjectId and
// CreateProjectEntry do. A null id is accepted without a lookup and deselects the project. False
// covers both an unlisted id and one that is already current.
bool CPrcStatusData::SetCurProjectIdLocked(const SUUID& id)
{
    if (!tq::IsNullGuid(id) && m_projects.find(id) == m_projects.end())
        return false;
    if (id == m_curProjectId)
        return false;
    m_curProjectId = id;
    return true;
}

bool CPrcStatusData::SetCurProjectId(const SUUID& id)
{
    CWriteLockGuard guard(&m_lock);
    return SetCurProjectIdLocked(id);
}

SUUID CPrcStatusData::GetCurProjectId() { return Read(m_curProjectId); }
void CPrcStatusData::SetProjectMap(const std::map<SUUID, SProjectInfo>& map) { Store(m_projects, map); }
void CPrcStatusData::GetProjectMap(std::map<SUUID, SProjectInfo>& map) { map = Read(m_projects); }

// Refuses a null id, an id that differs from the one inside the record, and an id already listed.
// An existing entry is never overwritten here; SetProjectInfo does that.
bool CPrcStatusData::AddProject(const SUUID& id, const SProjectInfo& info)
{
    CWriteLockGuard guard(&m_lock);
    if (id != info.projectId || tq::IsNullGuid(id) || m_projects.count(id))
        return false;
    m_projects.emplace(id, info);
    return true;
}

// Adds or replaces. The key has to equal info.projectId, so key and record cannot disagree; false
// also means that the stored record was already equal.
bool CPrcStatusData::SetProjectInfo(const SUUID& id, const SProjectInfo& info)
{
    CWriteLockGuard guard(&m_lock);
    if (id != info.projectId || tq::IsNullGuid(id))
        return false;
    auto it = m_projects.find(id);
    if (it == m_projects.end()) {
        m_projects.emplace(id, info);
        return true;
    }
    if (it->second == info)
        return false;
    it->second = info;
    return true;
}

SProjectInfo CPrcStatusData::GetProjectInfo(const SUUID& id)
{
    CReadLockGuard guard(&m_lock);
    const auto it = m_projects.find(id);
    return it == m_projects.end() ? SProjectInfo() : it->second;
}

bool CPrcStatusData::CreateProjectEntry(const SNewProjectParam& param)
{
    CWriteLockGuard guard(&m_lock);
    // A listed project keeps its entry untouched, even if the parameters differ; it is still made
    // current below.
    if (!m_projects.count(param.projectId)) {
        SProjectInfo info;
        info.projectId = param.projectId;
        info.projectName = param.projectName;
        info.versionMain = param.rkVersionMain;
        info.versionSub = param.rkVersionSub;
        info.year = param.year;
        info.month = param.month;
        info.day = param.day;
        info.hour = param.hour;
        info.minute = param.minute;
        info.second = param.second;
        info.fileSize = param.fileSize;
        m_projects.emplace(param.projectId, info);
    }
    // Has to follow the insertion, because the helper refuses an id that is not in the map. Its
    // result is dropped: a project that was already current is no failure.
    SetCurProjectIdLocked(param.projectId);
    return true;
}

bool CPrcStatusData::RemoveProject(const SUUID& id)
{
    CWriteLockGuard guard(&m_lock);
    return m_projects.erase(id) > 0;
}

// False means either that the project is not listed or that it already has this name.
bool CPrcStatusData::SetProjectName(const SUUID& id, const std::string& name)
{
    CWriteLockGuard guard(&m_lock);
    auto it = m_projects.find(id);
    if (it == m_projects.end() || it->second.projectName == name)
        return false;
    it->second.projectName = name;
    return true;
}

// Changes only the six date and time fields of a listed project; for an unlisted id nothing
// happens and nothing is reported.
void CPrcStatusData::SetProjectModifyTime(const SUUID& id, const SDateTime& time)
{
    CWriteLockGuard guard(&m_lock);
    auto it = m_projects.find(id);
    if (it == m_projects.end())
        return;
    SProjectInfo& p = it->second;
    p.year = time.year;
    p.month = time.month;
    p.day = time.day;
    p.hour = time.hour;
    p.minute = time.minute;
    p.second = time.second;
}

void CPrcStatusData::SetNetworkParam(const SPrcNetworkParam& param) { Store(m_network, param); }
SPrcNetworkParam CPrcStatusData::GetNetworkParam() { return Read(m_network); }
void CPrcStatusData::SetCabinetRearLed(bool on) { Store(m_cabinetRearLed, on); }
bool CPrcStatusData::IsCabinetRearLed() { return Read(m_cabinetRearLed); }
void CPrcStatusData::SetOnlyRearIndicator(bool on) { Store(m_onlyRearIndicator, on); }
bool CPrcStatusData::IsOnlyRearIndicator() { return Read(m_onlyRearIndicator); }
// Duration sits in the low 32 bits and saved size in the high ones, so both limits change in a
// single store.
void CPrcStatusData::SetLogLimits(uint64_t limits) { Store(m_logLimits, limits); }
uint64_t CPrcStatusData::GetLogLimits() { return Read(m_logLimits); }

bool CPrcStatusData::AppendHistoryLog(const std::string& line)
{
    CWriteLockGuard guard(&m_lock);
    m_historyLog.push_back(line);
    return true;
}

void CPrcStatusData::SetHistoryLog(const std::vector<std::string>& log) { Store(m_historyLog, log); }
void CPrcStatusData::GetHistoryLog(std::vector<std::string>& log) { log = Read(m_historyLog); }
// Vectors compare element by element, so the same entries in another order count as a change.
bool CPrcStatusData::SetTranscInfo(const std::vector<STranscInfo>& list) { return StoreIfChanged(m_transceivers, list); }
void CPrcStatusData::GetTranscInfo(std::vector<STranscInfo>& list) { list = Read(m_transceivers); }
bool CPrcStatusData::IsOtherSoftwareConnected() { return Read(m_otherSoftwareConnected); }
bool CPrcStatusData::SetOtherSoftwareConnected(bool on) { return StoreIfChanged(m_otherSoftwareConnected, on); }
SGenlockInfo CPrcStatusData::GetCurGenlockSource() { return Read(m_genlock); }
bool CPrcStatusData::SetCurGenlockSource(const SGenlockInfo& source) { return StoreIfChanged(m_genlock, source); }

// Always true; an empty map is a valid answer.
bool CPrcStatusData::GetCabinetMaxBrightMap(std::map<int32_t, int32_t>& map)
{
    map = Read(m_cabinetMaxBright);
    return true;
}

bool CPrcStatusData::SetCabinetMaxBrightMap(const std::map<int32_t, int32_t>& map)
{
    return StoreIfChanged(m_cabinetMaxBright, map);
}

// Resets just these three fields. Name, projects, percent and the upgrade flags keep their values.
void CPrcStatusData::ClearPrcStatus()
{
    CWriteLockGuard guard(&m_lock);
    m_extraValue = 0;
    m_upgradeFilePath.clear();
    m_upgradeItems.clear();
}

// Keeps the items with their selection and flag; only progress and status go back to 0.
void CPrcStatusData::ResetUpgradeProgress()
{
    CWriteLockGuard guard(&m_lock);
    for (auto& item : m_upgradeItems) {
        item.second.progress = 0;
        item.second.status = 0;
    }
}

void CPrcStatusData::SetExtraValue(int32_t value) { Store(m_extraValue, value); }
int32_t CPrcStatusData::GetExtraValue() { return Read(m_extraValue); }
bool CPrcStatusData::SetUpgradeFilePath(const std::string& path) { return StoreIfChanged(m_upgradeFilePath, path); }
void CPrcStatusData::GetUpgradeFilePath(std::string& path) { path = Read(m_upgradeFilePath); }

bool CPrcStatusData::SetUpgradeItems(const std::vector<SPrcUpgradeInfo>& items)
{
    CWriteLockGuard guard(&m_lock);
    // Built apart from m_upgradeItems because the test for new targets needs the old map. With A
    // and B stored, the list B, C, C leaves B and C in default state and returns true because of
    // C; the list A alone returns false although B is gone.
    std::map<SPrcUpgradeInfo, SUpgradeItemState> fresh;
    bool added = false;
    for (const SPrcUpgradeInfo& item : items) {
        if (fresh.count(item))
            continue;  // the first of equal targets wins
        fresh.emplace(item, SUpgradeItemState());
        if (!m_upgradeItems.count(item))
            added = true;
    }
    m_upgradeItems = std::move(fresh);
    return added;
}

void CPrcStatusData::SetAllUpgradeItemsSelected(bool selected)
{
    CWriteLockGuard guard(&m_lock);
    for (auto& item : m_upgradeItems) {
        // Items already in the wanted state keep their progress and status; only those that switch
        // start again from 0.
        if (item.second.bSelected == selected)
            continue;
        item.second.bSelected = selected;
        item.second.progress = 0;
        item.second.status = 0;
    }
}

void CPrcStatusData::SetAllUpgradeItemsFlag(bool flag)
{
    CWriteLockGuard guard(&m_lock);
    for (auto& item : m_upgradeItems)
        item.second.bFlag = flag;
}

// An unknown item is added with the given state, which counts as a change.
bool CPrcStatusData::SetUpgradeItemState(const SPrcUpgradeInfo& item, const SUpgradeItemState& state)
{
    CWriteLockGuard guard(&m_lock);
    auto it = m_upgradeItems.find(item);
    if (it == m_upgradeItems.end()) {
        m_upgradeItems.emplace(item, state);
        return true;
    }
    if (it->second == state)
        return false;
    it->second = state;
    return true;
}

// For an unknown item the caller's state is left as it was, so it should be preset before the
// call.
void CPrcStatusData::GetUpgradeItemState(const SPrcUpgradeInfo& item, SUpgradeItemState& state)
{
    CReadLockGuard guard(&m_lock);
    const auto it = m_upgradeItems.find(item);
    if (it != m_upgradeItems.end())
        state = it->second;
}

void CPrcStatusData::GetUpgradeItems(std::map<SPrcUpgradeInfo, SUpgradeItemState>& items)
{
    items = Read(m_upgradeItems);
}

// Any item with status 2 makes this false; with no items at all the answer is true.
bool CPrcStatusData::IsUpgradeFinished()
{
    CReadLockGuard guard(&m_lock);
    for (const auto& item : m_upgradeItems) {
        if (item.second.status == 2)
            return false;
    }
    return true;
}

void CPrcStatusData::SetUpgradeState(const SUpgradeState& state)
{
    CWriteLockGuard guard(&m_lock);
    m_upgradeState = state;
    // The flag is only raised here. A later state with another code does not lower it, so a reader
    // that polls seldom still learns of it.
    if (state.code == 2)
        m_upgradeChanged = true;
}

SUpgradeState CPrcStatusData::GetUpgradeState() { return Read(m_upgradeState); }
bool CPrcStatusData::SetUpgrading(bool on) { return StoreIfChanged(m_upgrading, on); }
bool CPrcStatusData::IsUpgrading() { return Read(m_upgrading); }

bool CPrcStatusData::SetUpgradePercent(int32_t percent)
{
    CWriteLockGuard guard(&m_lock);
    if (m_upgradePercent == percent)
        return false;
    m_upgradePercent = percent;
    // Reached only when the percent changes to 100. A later, lower percent does not take the done
    // flag back; SetUpgradeDone(false) does.
    if (percent == 100)
        m_upgradeDone = true;
    return true;
}

int32_t CPrcStatusData::GetUpgradePercent() { return Read(m_upgradePercent); }
bool CPrcStatusData::SetUpgradeDone(bool done) { return StoreIfChanged(m_upgradeDone, done); }
bool CPrcStatusData::IsUpgradeDone() { return Read(m_upgradeDone); }
bool CPrcStatusData::SetTransferring(bool on) { return StoreIfChanged(m_transferring, on); }
bool CPrcStatusData::IsTransferring() { return Read(m_transferring); }

// Reads and clears in one step under the write lock, so each raised flag is handed to a single
// caller.
bool CPrcStatusData::TakeUpgradeChanged()
{
    CWriteLockGuard guard(&m_lock);
    const bool changed = m_upgradeChanged;
    m_upgradeChanged = false;
    return changed;
}

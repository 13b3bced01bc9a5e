// The board-by-board firmware upgrade of a processor: the file goes to the
// processor, the packs it holds are matched with the processor's boards,
// the operator's selection is started, and the progress the processor
// reports is followed until no board is left upgrading ("Update done").
// The per-board state lives in the processor's status feature; the control
// keeps only the name of the file last imported per processor.
#include "prcbasic/ProcessorBasicControl.h"

#include <climits>
#include <functional>
#include <memory>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QReadLocker>
#include <QTemporaryDir>
#include <QWriteLocker>

#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IPelorinOP.h"
#include "TQHVNDevice/IR7Lock.h"
#include "TQHVNDevice/PelorinSettingsArgs.h"
#include "TQHVNDevice/ResultCodes.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IConfigData.h"
#include "VelmoraTQModel/IPrcBasicData.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IPrcRuntimeData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "base/ManagerEntry.h"
#include "base/ModelAccess.h"
#include "protocol/ProtocalControl.h"

namespace {

using tqctl::CurFeature;
using tqctl::DeviceFeature;

// Run-time view of a processor whose boards are upgrading: view values 4
// and 5 with the upgrade panel on top.
constexpr int32_t kUpgradeViewFirst = 4;
constexpr int32_t kUpgradeViewSecond = 5;
constexpr int32_t kUpgradePanel = 35;

IPrcStatusData* CurStatus() { return CurFeature<IPrcStatusData>(tqiid::IPrcStatusData); }
IPrcStatusData* StatusOf(const QUuid& id) { return DeviceFeature<IPrcStatusData>(ToGuid(id), tqiid::IPrcStatusData); }
IPrcBasicData* BasicOf(const QUuid& id) { return DeviceFeature<IPrcBasicData>(ToGuid(id), tqiid::IPrcBasicData); }

QString Utf8(const std::string& text) { return QString::fromUtf8(text.c_str(), static_cast<int>(text.size())); }

QUuid CurId() { return ToQUuid(tqctl::CurPrcId()); }

// The five values that name a firmware entry; texts empty.
SPrcUpgradeInfo KeyOf(int32_t slot, int32_t boardType, int32_t boardIndex, int32_t chipType, int32_t chipIndex)
{
    SPrcUpgradeInfo key;
    key.slot_number = slot;
    key.board_type = boardType;
    key.same_board_index = boardIndex;
    key.chip_type = chipType;
    key.chip_index = chipIndex;
    return key;
}

bool SameEntries(const std::map<SPrcUpgradeInfo, SUpgradeItemState>& a,
                 const std::map<SPrcUpgradeInfo, SUpgradeItemState>& b)
{
    if (a.size() != b.size())
        return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        const SPrcUpgradeInfo& x = ia->first;
        const SPrcUpgradeInfo& y = ib->first;
        if (x < y || y < x || x.text1 != y.text1 || x.text2 != y.text2)
            return false;
    }
    return true;
}

// Reads the whole file; false when it cannot be opened, is larger than a
// request can carry, or fewer bytes than its size arrive.
bool ReadWhole(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size < 0 || size > INT32_MAX)
        return false;
    bytes = file.read(size);
    return bytes.size() == size;
}

} // namespace

QString CProcessorBasicControl::VersionText(int32_t major, int32_t minor, int32_t svn)
{
    QString text = QStringLiteral("%1.%2").arg(major).arg(minor, 2, 10, QLatin1Char('0'));
    if (svn != 0)
        text += QStringLiteral("(SVN %1)").arg(svn);
    return text;
}

int32_t CProcessorBasicControl::UpgradeFileType(const QString& suffix)
{
    static const char* const kSuffixes[] = {"fw", "bin", "bmp", "zip"};
    for (int32_t type = 0; type < 4; ++type) {
        if (suffix == QLatin1String(kSuffixes[type]))
            return type;
    }
    return -1;
}

// Boards in the order the upgrade lists them: ARM chips, RK chips, the back
// board's FPGA, the chips of type 4 on board type 0, input boards, output
// boards. A board that fits two groups is listed twice.
void CProcessorBasicControl::GetUpgradeBoardList(std::vector<SPrcFirmwareInfo>& list)
{
    list.clear();
    auto* basic = CurFeature<IPrcBasicData>(tqiid::IPrcBasicData);
    if (!basic)
        return;
    std::vector<SPrcFirmwareInfo> boards;
    basic->GetFirmwareList(boards);
    const std::function<bool(const SPrcFirmwareInfo&)> passes[] = {
        [](const SPrcFirmwareInfo& b) { return b.chip_type == 5; },
        [](const SPrcFirmwareInfo& b) { return b.chip_type == 2; },
        [](const SPrcFirmwareInfo& b) { return b.chip_type == 1 && b.board_type == 241; },
        [](const SPrcFirmwareInfo& b) { return b.chip_type == 4 && b.board_type == 0; },
        [](const SPrcFirmwareInfo& b) { return b.board_type >= 16 && b.board_type <= 96; },
        [](const SPrcFirmwareInfo& b) { return b.board_type >= 128 && b.board_type <= 162; },
    };
    for (const auto& pass : passes) {
        for (const SPrcFirmwareInfo& b : boards) {
            if (pass(b))
                list.push_back(b);
        }
    }
}

void CProcessorBasicControl::ClearUpgradeInfo()
{
    if (IPrcStatusData* status = CurStatus())
        status->ClearPrcStatus();
}

void CProcessorBasicControl::StoreUpgradeState(const QUuid& id, int32_t code)
{
    IPrcStatusData* status = StatusOf(id);
    if (!status)
        return;
    SUpgradeState state;
    state.code = code;
    status->SetUpgradeState(state);
    Notify(kEventUpgradeRecord);
}

// The file is copied into a working folder of its own (two processors may
// import at once), read whole from there and sent; the copy goes with the
// folder on every path. A suffix the processor has no type code for is
// refused before anything is copied or sent.
void CProcessorBasicControl::ImportPrcUpgradeFile(const QString& path)
{
    const QUuid id = CurId();
    if (!CurFeature<IPrcBasicData>(tqiid::IPrcBasicData) || !CurStatus())
        return;
    if (!Refresh()) {
        StoreUpgradeState(id, kUpgradeNoDevice);
        return;
    }
    const QFileInfo source(path);
    const int32_t fileType = UpgradeFileType(source.suffix());
    if (fileType < 0) {
        StoreUpgradeState(id, kUpgradeReadFailed);
        return;
    }

    const std::string appFolder = g_pConfigData ? g_pConfigData->GetAppFolder(std::string()) : std::string();
    std::unique_ptr<QTemporaryDir> work;
    QString copy;
    bool copied = false;
    if (!appFolder.empty()) {
        work = std::make_unique<QTemporaryDir>(QString::fromStdString(appFolder) +
                                               QStringLiteral("tempUpgrade-XXXXXX"));
        if (work->isValid()) {
            copy = work->filePath(QStringLiteral("tempUpgradeFile.") + source.suffix());
            copied = QFile::copy(path, copy);
        }
    }
    if (!copied) {
        StoreUpgradeState(id, kUpgradeCopyFailed);
        return;
    }

    R7AutoLock lock(m_pDeviceManager);
    QByteArray bytes;
    if (!ReadWhole(copy, bytes)) {
        StoreUpgradeState(id, kUpgradeReadFailed);
        return;
    }

    const QString name = source.fileName();
    if (auto* protocol = static_cast<CProtocalControl*>(g_pProtocalControl))
        protocol->SetLastUpgradeFileName(name);
    {
        QWriteLocker locker(&m_mapLock);
        m_upgradeFiles[id] = name;
    }

    SPrcUpgradeFile request;
    request.fileType = fileType;
    request.length = static_cast<int32_t>(bytes.size());
    request.data = reinterpret_cast<const uint8_t*>(bytes.constData());
    const int32_t result = m_pPelorinOP->ImportPrcUpgradeFile(ToGuid(id), request);
    bytes.clear();
    QFile::remove(copy);
    if (result < 0)
        return;
    if (request.status == -2)
        StoreUpgradeState(id, kUpgradeFileRefused);
    else if (request.status == 0)
        StoreUpgradeState(id, kUpgradeFileAccepted);
}

// Every pack of the imported file that fits a board (board type, chip type
// and chip index equal, the pack's name empty or the chip's name) becomes a
// firmware entry of that board with its current and its new version.
void CProcessorBasicControl::RefreshUpgradePacks(const QUuid& id)
{
    IPrcBasicData* basic = BasicOf(id);
    IPrcStatusData* status = StatusOf(id);
    if (!basic || !status || !Refresh())
        return;
    std::vector<SPrcUpgradeProgram> packs;
    if (m_pPelorinOP->AskForUpgradePack(ToGuid(id), packs) < 0)
        return;
    if (packs.empty()) {
        StoreUpgradeState(id, kUpgradeNoPack);
        return;
    }

    std::vector<SPrcFirmwareInfo> boards;
    basic->GetFirmwareList(boards);
    std::vector<SPrcUpgradeInfo> entries;
    for (const SPrcFirmwareInfo& board : boards) {
        for (const SPrcUpgradeProgram& pack : packs) {
            if (pack.boardType != board.board_type || pack.programType != board.chip_type ||
                pack.programIndex != board.chip_index)
                continue;
            if (!pack.pcbVersion.empty() && pack.pcbVersion != board.pcb_version)
                continue;
            SPrcUpgradeInfo entry = KeyOf(board.slot_number, board.board_type, board.same_board_index,
                                          pack.programType, pack.programIndex);
            entry.text1 = VersionText(board.version_main, board.version_sub, board.version_svn).toStdString();
            entry.text2 = VersionText(pack.mainVersion, pack.subVersion, pack.svnVersion).toStdString();
            entries.push_back(std::move(entry));
        }
    }

    QWriteLocker locker(&m_mapLock);
    const QString name = m_upgradeFiles[id];
    std::map<SPrcUpgradeInfo, SUpgradeItemState> before;
    status->GetUpgradeItems(before);
    const bool nameChanged = status->SetUpgradeFilePath(name.toUtf8().toStdString());
    status->SetUpgradeItems(entries);
    if (!g_pConfigData || !g_pConfigData->GetAdvancedMode()) {
        SUpgradeItemState all;
        all.bSelected = true;
        all.bFlag = true;
        for (const SPrcUpgradeInfo& entry : entries)
            status->SetUpgradeItemState(entry, all);
    }
    std::map<SPrcUpgradeInfo, SUpgradeItemState> after;
    status->GetUpgradeItems(after);
    if (nameChanged || !SameEntries(before, after))
        Notify(kEventFirmwareList);
}

// Runs beside a running import, which holds the manager's lock, so it
// neither takes the lock nor touches the interfaces the import cached.
int32_t CProcessorBasicControl::CancelPrcUpgradeImport()
{
    IDeviceManager* manager = tqctl::DeviceManager();
    IPelorinOP* pelorin = manager ? manager->GetPelorinOP() : nullptr;
    if (!pelorin)
        return E_FAIL;
    return pelorin->CancelPrcUpgradeFileImport(tqctl::CurPrcId());
}

void CProcessorBasicControl::SetUpgradeFileName(const QString& name)
{
    if (IPrcStatusData* status = CurStatus())
        status->SetUpgradeFilePath(name.toUtf8().toStdString());
}

QString CProcessorBasicControl::GetUpgradeFileName()
{
    IPrcStatusData* status = CurStatus();
    if (!status)
        return QString();
    std::string name;
    status->GetUpgradeFilePath(name);
    return Utf8(name);
}

void CProcessorBasicControl::GetFirmwareInfo(std::map<SPrcUpgradeInfo, SUpgradeItemState>& out)
{
    out.clear();
    if (IPrcStatusData* status = CurStatus())
        status->GetUpgradeItems(out);
}

void CProcessorBasicControl::SetAllFirmwareSelected(bool selected)
{
    IPrcStatusData* status = CurStatus();
    if (!status)
        return;
    status->SetAllUpgradeItemsSelected(selected);
    Notify(kEventFirmwareList);
}

void CProcessorBasicControl::SetAllFirmwareEnabled(bool enabled)
{
    IPrcStatusData* status = CurStatus();
    if (!status)
        return;
    status->SetAllUpgradeItemsFlag(enabled);
    Notify(kEventFirmwareList);
}

void CProcessorBasicControl::SetFirmwareEntryState(const SPrcUpgradeInfo& entry, const SUpgradeItemState& state)
{
    IPrcStatusData* status = CurStatus();
    if (!status)
        return;
    status->SetUpgradeItemState(entry, state);
    Notify(status->IsUpgradeFinished() ? kEventUpgradeFinished : kEventFirmwareList);
}

// A firmware file ("fw") upgrades only the boards the operator selected;
// any other file upgrades every board it has a pack for.
bool CProcessorBasicControl::StartPrcUpgrade()
{
    if (!Refresh())
        return false;
    IPrcStatusData* status = CurStatus();
    if (!status)
        return false;
    std::map<SPrcUpgradeInfo, SUpgradeItemState> entries;
    status->GetUpgradeItems(entries);
    const bool onlySelected = QFileInfo(GetUpgradeFileName()).suffix() == QLatin1String("fw");
    std::vector<SPrcUpgradeChip> chips;
    for (const auto& entry : entries) {
        if (onlySelected && !entry.second.bSelected)
            continue;
        const SPrcUpgradeInfo& key = entry.first;
        chips.push_back({key.slot_number, key.board_type, key.same_board_index, key.chip_type, key.chip_index});
    }
    if (chips.empty())
        return false;
    Notify(kEventUpgradeStarted);
    Notify(kEventUpgradeViews);
    return m_pPelorinOP->SetPrcUpgradeSelect(tqctl::CurPrcId(), chips) >= 0;
}

void CProcessorBasicControl::OnPrcUpgradeProgress(const QUuid& id, const SPrcUpgradeInfo& entry, int32_t progress,
                                                  int32_t status)
{
    IPrcStatusData* prc = StatusOf(id);
    if (!prc)
        return;
    SUpgradeItemState state;
    state.bSelected = false;
    state.bFlag = true;
    prc->GetUpgradeItemState(entry, state);
    state.progress = progress;
    state.status = status;
    const bool changed = prc->SetUpgradeItemState(entry, state);

    if (changed && prc->IsUpgradeFinished()) {
        if (g_pRuntimeControl)
            g_pRuntimeControl->SetPrcStatusTextOf(id, QCoreApplication::translate("CProcessorBasicControl",
                                                                                  "Update done"));
        Notify(kEventUpgradeFinished);
        Notify(kEventUpgradeViews);
        return;
    }

    // While boards upgrade, the processor's view shows the upgrade panel.
    IPrcRuntimeData* runtime = g_pRuntimeData ? g_pRuntimeData->GetPrcRuntime(ToGuid(id)) : nullptr;
    if (runtime) {
        bool moved = false;
        if (runtime->GetViewIndex() != kUpgradeViewFirst || runtime->GetSubViewIndex() != kUpgradeViewSecond) {
            runtime->SetViewIndex(kUpgradeViewFirst);
            runtime->SetSubViewIndex(kUpgradeViewSecond);
            moved = true;
        }
        if (runtime->GetCurrentViewId() != kUpgradePanel) {
            runtime->PushViewId(kUpgradePanel);
            moved = true;
        }
        if (moved) {
            Notify(kEventRuntimeView);
            Notify(kEventUpgradeViews);
        }
    }
    if (id == CurId())
        Notify(kEventFirmwareList);
}

bool CProcessorBasicControl::IsCurPrcUpgradePending()
{
    IPrcStatusData* status = CurStatus();
    return status && !status->IsUpgradeFinished();
}

bool CProcessorBasicControl::IsPrcUpgradePending(const QUuid& id)
{
    IPrcStatusData* status = StatusOf(id);
    return status && !status->IsUpgradeFinished();
}

bool CProcessorBasicControl::IsAnyOnlinePrcUpgradePending()
{
    if (!g_pPrcListData)
        return false;
    std::vector<QUuid> ids;
    g_pPrcListData->GetAllProcessorIds(ids);
    for (const QUuid& id : ids) {
        if (IsPrcUpgradePending(id) && g_pPrcListData->IsProcessorOnline(id))
            return true;
    }
    return false;
}

bool CProcessorBasicControl::IsAnyOnlinePrcUpgrading()
{
    if (!g_pPrcListData)
        return false;
    std::vector<QUuid> ids;
    g_pPrcListData->GetAllProcessorIds(ids);
    for (const QUuid& id : ids) {
        if (IsPrcUpgrading(id) && g_pPrcListData->IsProcessorOnline(id))
            return true;
    }
    return false;
}

// A processor that does not answer leaves its upgrade information as it
// was: only an answer without any target means nothing is upgrading.
void CProcessorBasicControl::QueryPrcUpgradeProgress(const QUuid& id)
{
    if (!Refresh())
        return;
    std::vector<SPrcUpgradeTarget> targets;
    {
        R7AutoLock lock(m_pDeviceManager);
        if (m_pPelorinOP->AskForUpgradeProcess(ToGuid(id), targets) < 0)
            return;
    }
    if (IPrcStatusData* status = StatusOf(id)) {
        if (targets.empty()) {
            status->ClearPrcStatus();
            return;
        }
        status->ResetUpgradeProgress();
    }
    for (const SPrcUpgradeTarget& t : targets) {
        OnPrcUpgradeProgress(id, KeyOf(t.slotNumber, t.boardType, t.boardIndex, t.programType, t.programIndex),
                             t.curProgress, t.curStatus);
    }
}

void CProcessorBasicControl::BeginPrcUpgrade(bool on)
{
    if (IPrcStatusData* status = CurStatus()) {
        if (on) {
            SUpgradeState begun;
            begun.code = kUpgradeBegun;
            status->SetUpgradeState(begun);
            status->SetUpgradePercent(0);
            status->SetUpgradeDone(false);
            status->SetTransferring(true);
        }
        status->SetUpgrading(on);
    }
    Notify(kEventUpgrade);
    Notify(kEventUpgradeViews);
}

void CProcessorBasicControl::SetPrcUpgradeState(const QUuid& id, const SUpgradeState& state)
{
    IPrcStatusData* status = StatusOf(id);
    if (!status)
        return;
    status->SetUpgradeDone(true);
    status->SetUpgradeState(state);
    Notify(kEventUpgradeRecord);
}

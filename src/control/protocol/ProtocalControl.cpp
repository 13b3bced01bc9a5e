// The protocol control's life, its helpers and the progress watchdog.
#include "protocol/ProtocalControl.h"

#include <QTimer>

#include "TQHVNDevice/IDeviceManager.h"
#include "VelmoraTQControl/IProcessorListControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "base/ManagerEntry.h"
#include "base/ModelAccess.h"
#include "protocol/ProtocolHelpers.h"

CProtocalControl::CProtocalControl()
{
    qRegisterMetaType<SUUID>("SUUID");
    qRegisterMetaType<SCabinetParam>("SCabinetParam");
    qRegisterMetaType<SProgressInfo>("SProgressInfo");
    m_lock = std::make_unique<QReadWriteLock>(QReadWriteLock::Recursive);
    m_statusFlag.store(true);
    connect(this, &CProtocalControl::ProgressChange, this, &CProtocalControl::ProgressTimeOut);
    // Registered last: reports may start as soon as the sink is set.
    tqctl::DeviceManager()->SetHostCallBack(this);
}

// Unregistering waits for reports still running on other threads, so it
// comes first, while every member is alive. No lock is held meanwhile (not
// the device manager's either): a report may take locks of its own, and
// holding one here could leave both sides waiting for each other.
CProtocalControl::~CProtocalControl()
{
    tqctl::DeviceManager()->SetHostCallBack(nullptr);
}

void CProtocalControl::SetStatusFlag(bool flag) { m_statusFlag.store(flag, std::memory_order_seq_cst); }

bool CProtocalControl::GetStatusFlag() { return m_statusFlag.load(); }

void CProtocalControl::SetLastUpgradeFileName(const QString& name)
{
    QWriteLocker locker(m_lock.get());
    m_upgradeFileName = name;
}

void CProtocalControl::NotifyIfCurrent(const SUUID& id, int eventCode)
{
    if (tqctl::CurPrcId() == id)
        Notify(eventCode);
}

void CProtocalControl::NotifyIfCurrentWithFlag(const SUUID& id, int eventCode)
{
    if (tqctl::CurPrcId() == id && m_statusFlag.load())
        Notify(eventCode);
}

// Progress of a long processor task: stored for the processor, and handed
// to the GUI thread, where a watchdog marks the task failed when it stays
// silent too long.
void CProtocalControl::OnTaskProgress(const std::string& id, const STaskProgress& progress)
{
    if (progress.taskType == 1) {
        OnPrcTransferProgress(id, progress.progress);
        return;
    }
    const SUUID key = tqctl::IdOf(id);
    const SProgressInfo info{progress.taskType, progress.status, progress.progress};
    if (g_pRuntimeControl)
        g_pRuntimeControl->SetPrcProgressInfo(ToQUuid(key), info);
    emit ProgressChange(QVariant::fromValue(key), QVariant::fromValue(info));
}

void CProtocalControl::ProgressTimeOut(QVariant prcID, QVariant info)
{
    QWriteLocker locker(m_lock.get());
    const SUUID id = prcID.canConvert<SUUID>() ? prcID.value<SUUID>() : SUUID();
    const SProgressInfo record = info.canConvert<SProgressInfo>() ? info.value<SProgressInfo>() : SProgressInfo{};
    auto found = m_progressTimers.find(id);
    if (record.state != 0) {
        if (found != m_progressTimers.end()) {
            found.value()->stop();
            found.value()->deleteLater();
            m_progressTimers.erase(found);
        }
        return;
    }
    if (found == m_progressTimers.end()) {
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        const SProgressInfo captured{record.type, 0, record.value};
        connect(timer, &QTimer::timeout, this,
                [this, timer, id, captured]() { OnProgressTimeout(timer, id, captured); });
        m_progressTimers.insert(id, timer);
        timer->start(m_progressTimeoutMs);
    } else if (found.value()->isActive()) {
        found.value()->start(m_progressTimeoutMs);
    }
}

void CProtocalControl::OnProgressTimeout(QTimer* timer, const SUUID& id, const SProgressInfo& info)
{
    QWriteLocker locker(m_lock.get());
    auto found = m_progressTimers.find(id);
    if (found != m_progressTimers.end() && found.value() == timer)
        m_progressTimers.erase(found);
    // The timer is still emitting; it goes once control is back in the loop.
    timer->deleteLater();
    const bool online = g_pPrcListControl ? g_pPrcListControl->IsProcessorOnline(ToQUuid(id))
                                          : g_pPrcListData && g_pPrcListData->IsProcessorOnline(ToQUuid(id));
    if (online && g_pRuntimeControl)
        g_pRuntimeControl->SetPrcProgressInfo(ToQUuid(id), SProgressInfo{info.type, 2, info.value});
}

bool CProtocalControl::HasProgressTimer(const SUUID& id)
{
    QReadLocker locker(m_lock.get());
    return m_progressTimers.contains(id);
}

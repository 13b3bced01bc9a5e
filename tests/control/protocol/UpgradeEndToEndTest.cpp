// Protects the firmware upgrade against the real simulator program on
// 127.0.0.1: a firmware file is imported, the packs it holds are matched
// with the processor's boards, the start sends every board, the boards
// report status 2 with their progress while they upgrade, the processor
// shows "Update done" when the last is through, and a new detection finds
// the new versions.
#include <arpa/inet.h>
#include <csignal>
#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IPelorinOP.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IConfigData.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IPrcBasicData.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IPrcRuntimeData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "base/ModelAccess.h"
#include "prcbasic/ProcessorBasicControl.h"
#include "prclist/ProcessorListControl.h"
#include "protocol/ProtocalControl.h"
#include "runtime/RuntimeControl.h"
#include "support/control/RecordingObserver.h"
#include "SimulatorProcess.h"
#include "support/RepeatUntil.h"
#include <gtest/gtest.h>

namespace {

using tqtest::WaitFor;

// Keeps, at every event of the control, how the boards stand.
class CBoardWatcher final : public CObserver {
public:
    explicit CBoardWatcher(IPrcStatusData* status) : m_status(status) {}
    void Update(int) override
    {
        std::map<SPrcUpgradeInfo, SUpgradeItemState> entries;
        m_status->GetUpgradeItems(entries);
        std::lock_guard<std::mutex> guard(m_mutex);
        for (const auto& e : entries) {
            if (e.second.status == 2) {
                m_upgradingSeen.insert({e.first.slot_number, e.first.same_board_index, e.first.chip_type});
                if (e.second.progress == 50)
                    m_halfwaySeen = true;
            }
        }
    }
    size_t BoardsSeenUpgrading() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_upgradingSeen.size();
    }
    bool HalfwaySeen() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_halfwaySeen;
    }

private:
    IPrcStatusData* m_status;
    mutable std::mutex m_mutex;
    std::set<std::tuple<int32_t, int32_t, int32_t>> m_upgradingSeen;
    bool m_halfwaySeen = false;
};

TEST(UpgradeEndToEnd, FirmwareUpgradeRunsToUpdateDone)
{
    const std::string folder = QDir::homePath().toStdString() + "/sims-upg-" + std::to_string(::getpid()) + "/";
    QDir().mkpath(QString::fromStdString(folder));
    const uint16_t port = tqtest::FreeUdpPort();
    tqtest::CSimulatorProcess sim;
    ASSERT_TRUE(sim.Start(port, folder));

    CRuntimeControl runtime;
    CProcessorListControl list;
    CProcessorBasicControl basic;
    g_pRuntimeControl = &runtime;
    g_pPrcListControl = &list;
    g_pPrcBasicControl = &basic;
    g_pConfigData->SetAdvancedMode(false);
    IDeviceManager* manager = GetHwDeviceManager();
    ASSERT_EQ(manager->DisconnectAllDevice(), 0);
    auto control = std::make_unique<CProtocalControl>();
    g_pProtocalControl = control.get();
    tqtest::CRecordingObserver protocolEvents;
    control->Attach(&protocolEvents);

    const int32_t ports[1] = {port};
    const uint32_t loop = htonl(INADDR_LOOPBACK);
    const uint32_t addresses[1] = {loop};
    ASSERT_EQ(manager->AddLocalPorts(ports, 1), 0);
    // The search may be made again (at most three times) when the simulator
    // missed its reply window on a loaded machine.
    tqtest::RepeatUntil([&] { ASSERT_EQ(manager->SearchDevicesByAddress(addresses, ports, 1), 0); },
                        [&] { return manager->GetTcpPortByUdpPort(port) == sim.TcpPort(); });
    IPelorinOP* op = manager->GetPelorinOP();
    ASSERT_NE(op, nullptr);
    GUID id;
    ASSERT_EQ(op->DetectPrcBasicInfoByLink(loop, sim.TcpPort(), port, id), 0);
    ASSERT_EQ(op->DetectPrcBasicInfo(id), 0);
    ASSERT_EQ(op->DetectPrcStatusInfo(id), 0);
    g_pRuntimeData->SetSelectedNodes({id});
    auto* status = tqctl::DeviceFeature<IPrcStatusData>(id, tqiid::IPrcStatusData);
    auto* boards = tqctl::DeviceFeature<IPrcBasicData>(id, tqiid::IPrcBasicData);
    ASSERT_NE(status, nullptr);
    ASSERT_NE(boards, nullptr);
    CBoardWatcher watcher(status);
    basic.Attach(&watcher);

    // The file goes to the processor, which reports the import done.
    QTemporaryDir source;
    const QString file = source.filePath(QStringLiteral("board.fw"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, '\x5A'));
    }
    basic.ImportPrcUpgradeFile(file);
    // Accepted (8); the processor's report of the finished import (3) may
    // be handled on the link's thread before or after that.
    const int32_t state = status->GetUpgradeState().code;
    EXPECT_TRUE(state == CProcessorBasicControl::kUpgradeFileAccepted || state == 3) << state;
    ASSERT_TRUE(WaitFor(
        [&] {
            const std::vector<int> codes = protocolEvents.Codes();
            return std::find(codes.begin(), codes.end(), 46) != codes.end();
        },
        3000));

    // Every board has a pack: six entries with current and new versions.
    basic.RefreshUpgradePacks(ToQUuid(id));
    EXPECT_EQ(basic.GetUpgradeFileName(), QStringLiteral("board.fw"));
    std::map<SPrcUpgradeInfo, SUpgradeItemState> entries;
    basic.GetFirmwareInfo(entries);
    ASSERT_EQ(entries.size(), 6u);
    const auto main = entries.begin();
    EXPECT_EQ(main->first.board_type, 240);
    EXPECT_EQ(main->first.text1, "1.05(SVN 1234)");
    EXPECT_EQ(main->first.text2, "1.06");
    for (const auto& e : entries)
        EXPECT_TRUE(e.second.bSelected);

    // Started: the boards upgrade one after the other to "Update done".
    ASSERT_TRUE(basic.StartPrcUpgrade());
    IPrcRuntimeData* rt = g_pRuntimeData->GetPrcRuntime(id);
    ASSERT_NE(rt, nullptr);
    ASSERT_TRUE(WaitFor([&] { return rt->GetStatusText() == "Update done"; }, 5000));
    EXPECT_EQ(watcher.BoardsSeenUpgrading(), 6u);
    EXPECT_TRUE(watcher.HalfwaySeen());
    EXPECT_FALSE(basic.IsCurPrcUpgradePending());
    basic.GetFirmwareInfo(entries);
    for (const auto& e : entries)
        EXPECT_EQ(e.second.progress, 100);

    // Nothing is left upgrading on the processor, and it reports the new versions.
    basic.QueryPrcUpgradeProgress(ToQUuid(id));
    basic.GetFirmwareInfo(entries);
    EXPECT_TRUE(entries.empty());
    ASSERT_EQ(op->DetectPrcBasicInfo(id), 0);
    std::vector<SPrcFirmwareInfo> firmware;
    boards->GetFirmwareList(firmware);
    ASSERT_FALSE(firmware.empty());
    EXPECT_EQ(firmware.front().version_sub, 6);
    EXPECT_EQ(firmware.front().version_svn, 0);

    basic.Detach(&watcher);
    control->Detach(&protocolEvents);
    g_pProtocalControl = nullptr;
    // Links first: a report still in flight on a link thread must not reach
    // a protocol control that is being destroyed.
    manager->DisconnectAllDevice();
    control.reset();
    manager->RemoveLocalPort(port);
    g_pRuntimeData->RemoveSelectedNode(id);
    g_pPrcListData->RemoveNode(ToQUuid(id));
    g_pDevicesData->RemoveDevice(id);
    g_pRuntimeData->RemovePrcRuntime(id);
    g_pPrcBasicControl = nullptr;
    g_pPrcListControl = nullptr;
    g_pRuntimeControl = nullptr;
    sim.Stop(SIGTERM);
    QDir(QString::fromStdString(folder)).removeRecursively();
}

} // namespace

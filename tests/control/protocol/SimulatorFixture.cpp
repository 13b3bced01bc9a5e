/*
 * Starts a real simulator process for each test and links the model and the device manager to it,
 * so that tests can send commands and compare what comes back. SetUp publishes the controls,
 * creates the protocol control, and then runs the search, link and first queries in TakeIn;
 * AddSimulator puts further processes through the same steps. The id found by the link is the key
 * to feature lookups, the state file and the clean-up. TearDown cuts the links before it takes
 * away anything their reports could reach.
 */
#include "SimulatorFixture.h"

#include <arpa/inet.h>
#include <csignal>
#include <unistd.h>

#include <algorithm>

#include <QDir>

#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IDeviceOP.h"
#include "TQHVNDevice/IDeviceSet.h"
#include "TQHVNDevice/IPelorinOP.h"
#include "TQHVNDevice/PelorinProjectArgs.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/ICabinetLayout.h"
#include "VelmoraTQModel/IDeviceBase.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IOutputPort.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "base/ModelAccess.h"
#include "project/ExportAnswer.h"
#include "protocol/ProtocalControl.h"
#include "support/RepeatUntil.h"

namespace tqtest {

CSimulatorFixture::CSimulatorFixture() = default;
CSimulatorFixture::~CSimulatorFixture() = default;

void CSimulatorFixture::SetUp()
{
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The test name and process id keep parallel runs apart; the final slash matters because
    // callers append file names directly, as in folder + "saved.capf".
    folder = QDir::homePath().toStdString() + "/sims-" + test + "-" + std::to_string(::getpid()) + "/";
    QDir().mkpath(QString::fromStdString(folder));
    port = FreeUdpPort();
    ASSERT_TRUE(sim.Start(port, folder));

    g_pRuntimeControl = &runtime;
    g_pPrcListControl = &list;
    g_pCabinetControl = &cabinets;
    manager = GetHwDeviceManager();
    ASSERT_EQ(manager->DisconnectAllDevice(), 0);
    protocol = std::make_unique<CProtocalControl>();

    ASSERT_TRUE(TakeIn(sim, port, id));
    status = tqctl::DeviceFeature<IPrcStatusData>(id, tqiid::IPrcStatusData);
    ASSERT_NE(status, nullptr);
    g_pRuntimeData->SetSelectedNodes({id});
}

// Failures are reported with ADD_FAILURE, since a function that returns a value can't use the
// fatal assertions. The link fills in processor, which the queries after it need.
bool CSimulatorFixture::TakeIn(const CSimulatorProcess& process, uint16_t udpPort, GUID& processor)
{
    const int32_t ports[1] = {udpPort};
    const uint32_t loop = htonl(INADDR_LOOPBACK);
    const uint32_t addresses[1] = {loop};
    bool ok = true;
    // ok latches: after the first failure, later calls report nothing and return false, so one
    // cause gives one message. The step argument is evaluated before the call, which is why later
    // queries put "ok &&" in front: that skips the request itself.
    auto check = [&](bool step, const char* what) {
        if (!step && ok) {
            ADD_FAILURE() << what << " failed for the simulator on port " << udpPort;
            ok = false;
        }
        return ok;
    };
    if (!check(manager->AddLocalPorts(ports, 1) == 0, "adding its local port"))
        return false;
    // The search may be made again (at most three times) when the simulator
    // missed its reply window on a loaded machine.
    RepeatUntil([&] { check(manager->SearchDevicesByAddress(addresses, ports, 1) == 0, "the search"); },
                [&] { return manager->GetTcpPortByUdpPort(udpPort) == process.TcpPort(); });
    // The Pelorin operations object of the device set that holds the link
    // (the current set's unless the processor is of another kind).
    IPelorinOP* holder = nullptr;
    for (IPelorinOP* candidate : PelorinOPs()) {
        if (candidate->DetectPrcBasicInfoByLink(loop, process.TcpPort(), udpPort, processor) == 0) {
            holder = candidate;
            break;
        }
    }
    // check returns the latched ok, so a search call that failed earlier also ends here, even if a
    // link was made.
    if (!check(holder != nullptr, "the link"))
        return false;
    if (!op)
        op = holder;
    check(holder->DetectPrcBasicInfo(processor) == 0, "the basic information");
    check(ok && holder->DetectPrcStatusInfo(processor) == 0, "the status");
    // Cabinets of a layout are kept only on ports the processor has.
    check(ok && holder->DetectPrcOutputPort(processor) == 0, "the output ports");
    check(ok && holder->DetectPrcCurrentProject(processor) == 0, "the current project");
    return ok;
}

std::vector<IPelorinOP*> CSimulatorFixture::PelorinOPs() const
{
    std::vector<IPelorinOP*> ops;
    if (!manager)
        return ops;
    if (IPelorinOP* current = manager->GetPelorinOP())
        ops.push_back(current);
    // Asked twice: with a null array for the count, then with an array of that size to fill. A
    // count of -1 gives an empty one.
    const int32_t n = manager->GetAllDeviceIp(nullptr);
    std::vector<SDeviceBrief> sets(size_t(n > 0 ? n : 0));
    manager->GetAllDeviceIp(sets.data());
    for (const SDeviceBrief& b : sets) {
        IDeviceSet* set = manager->GetDeviceSetById(&b.id);
        IPelorinOP* p = set && set->GetDeviceOP() ? set->GetDeviceOP()->GetPelorinOP() : nullptr;
        if (p && std::find(ops.begin(), ops.end(), p) == ops.end())
            ops.push_back(p);
    }
    return ops;
}

GUID CSimulatorFixture::AddSimulator(const std::vector<std::string>& switches)
{
    SFurther further;
    further.port = FreeUdpPort();
    further.process = std::make_unique<CSimulatorProcess>();
    if (!further.process->Start(further.port, folder, switches)) {
        ADD_FAILURE() << "the further simulator did not start";
        return GUID{};
    }
    const bool taken = TakeIn(*further.process, further.port, further.id);
    // Kept even when the take-in failed, so that TearDown still stops the process. The entry is
    // moved from here, hence the id is read back from the list.
    m_further.push_back(std::move(further));
    return taken ? m_further.back().id : GUID{};
}

std::string CSimulatorFixture::StateFile(const GUID& processor) const
{
    return folder + tq::GuidToText(processor) + "/state.json";
}

// The model's lists are reached through global pointers, not held by the fixture, so whatever
// TakeIn brought in has to be removed by id.
void CSimulatorFixture::TakeOut(const GUID& processor, uint16_t udpPort)
{
    if (manager)
        manager->RemoveLocalPort(udpPort);
    g_pRuntimeData->RemoveSelectedNode(processor);
    g_pPrcListData->RemoveNode(ToQUuid(processor));
    g_pDevicesData->RemoveDevice(processor);
    g_pRuntimeData->RemovePrcRuntime(processor);
}

// GoogleTest also runs this after SetUp has failed, so manager may still be null and the steps
// must cope with a half-built fixture.
void CSimulatorFixture::TearDown()
{
    for (IDeviceBase* reader : m_readers)
        reader->Release();
    m_readers.clear();
    // Links first: a report still in flight on a link thread must not reach
    // a protocol control that is being destroyed.
    if (manager) {
        manager->DisconnectAllDevice();
        protocol.reset();
    }
    TakeOut(id, port);
    for (SFurther& further : m_further) {
        TakeOut(further.id, further.port);
        further.process->Stop(SIGTERM);
    }
    m_further.clear();
    g_pCabinetControl = nullptr;
    g_pPrcListControl = nullptr;
    g_pRuntimeControl = nullptr;
    sim.Stop(SIGTERM);
    // Last, because the simulators have their state files in it until they are stopped.
    QDir(QString::fromStdString(folder)).removeRecursively();
}

ICabinetLayout* CSimulatorFixture::Layout() { return tqctl::DeviceFeature<ICabinetLayout>(id, tqiid::ICabinetLayout); }

// Loads the export into a separate model device, so the caller compares the archive and not the
// layout already in memory. The fixture owns the device and releases it in TearDown; callers must
// not. A null result comes with a test failure.
IDeviceBase* CSimulatorFixture::LoadExport(const GUID& projectId)
{
    SPrcExport exported;
    exported.id = tq::GuidToText(projectId);
    if (op->ExportProject(id, exported) != 0) {
        ADD_FAILURE() << "the processor did not export the project";
        return nullptr;
    }
    std::vector<uint8_t> archive;
    if (!tqctl::ProjectFileOfExportAnswer(exported.data.data(), exported.data.size(), archive)) {
        ADD_FAILURE() << "the export answer carries no archive";
        return nullptr;
    }
    IDeviceBase* reader = g_pDevicesData->CreateDevice(tq::NewGuid(), 12, 0);
    if (!reader) {
        ADD_FAILURE() << "no model device";
        return nullptr;
    }
    m_readers.push_back(reader);
    void* found = nullptr;
    SNewProjectParam blank;
    blank.projectId = tq::NewGuid();
    if (reader->QueryInterface(tqiid::IPrcStatusData, &found))
        static_cast<IPrcStatusData*>(found)->CreateProject(blank);
    // Cabinets are kept only on ports the device has, so the reader gets the linked processor's
    // ports before the load; otherwise the archive's cabinets would be lost.
    OutputPortMap portMap;
    tqctl::DeviceFeature<IOutputPort>(id, tqiid::IOutputPort)->GetOutputPortMap(portMap);
    OutputPortList portList;
    for (const auto& entry : portMap)
        portList.push_back(entry.second);
    found = nullptr;
    if (reader->QueryInterface(tqiid::IOutputPort, &found))
        static_cast<IOutputPort*>(found)->SetOutputPortList(portList);
    reader->LoadProjectFromBuffer(archive.data(), int32_t(archive.size()));
    return reader;
}

// A null device and a device without a layout both give null, which FactsOf turns into zero layers
// and no cabinets.
ICabinetLayout* CSimulatorFixture::LayoutOf(IDeviceBase* device)
{
    void* found = nullptr;
    return device && device->QueryInterface(tqiid::ICabinetLayout, &found) ? static_cast<ICabinetLayout*>(found)
                                                                           : nullptr;
}

} // namespace tqtest

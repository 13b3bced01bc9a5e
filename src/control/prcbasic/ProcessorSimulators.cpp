// Local processor simulators: starting the simulator program once per free
// UDP port on 127.0.0.1, registering and detecting what started, placing it
// in the processor list, and stopping it again; adding and removing
// processors by address share the registration and placement steps.
#include "prcbasic/ProcessorBasicControl.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IDeviceSet.h"
#include "TQHVNDevice/IHostCallBack.h"
#include "TQHVNDevice/IPelorinOP.h"
#include "TQHVNDevice/IR7Lock.h"
#include "VelmoraTQControl/IConfigControl.h"
#include "VelmoraTQControl/IProtocalControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "base/ManagerEntry.h"
#include "prcbasic/DetectionSupport.h"
#include "prcbasic/PortOwner.h"
#include "tqcommon/Clock.h"
#include "tqcommon/Guid.h"
#include "tqcommon/UserDirs.h"

namespace {

constexpr int32_t kFirstSimulatorPort = 9099;
constexpr int32_t kLastPort = 65535;
constexpr int32_t kPelorinTcpPort = 9999;
constexpr int32_t kPelorinUdpPort = 9099;
constexpr int kMarkerPolls = 500;
constexpr int kMarkerPollMs = 10;
constexpr int kMarkerGraceMs = 1000;
// A program that dies before it is ready this many times in a row is not
// started again in the same call.
constexpr int kMaxEarlyExits = 3;
constexpr int kEventListChanged = 1;
constexpr int kGroupNode = 2;
constexpr const char* kSimulatorProgram = "Simulator/velmora_sim";

uint32_t LoopbackNetworkOrder() { return htonl(INADDR_LOOPBACK); }

QString SimulatorFolder()
{
    if (g_pConfigControl)
        return g_pConfigControl->GetSimulatorFolder();
    const std::string folder = tq::DocumentsDirectory() + "/Halvane/Velmora/Simulators/Processor/";
    tq::MakeDirectories(folder);
    return QString::fromStdString(folder);
}

// The simulator program beside this program; never the working folder.
std::string SimulatorProgram() { return tq::ExecutableDirectory() + kSimulatorProgram; }

// True when nobody holds the UDP port on 127.0.0.1 (the test bind is
// exclusive, so a simulator's socket is always seen).
bool UdpPortFree(int32_t port)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

void EmptySimulatorFolder(const QString& folder)
{
    QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QString& name : files)
        dir.remove(name);
}

// Waits for the program's ready marker and takes it. False when the
// program ended before it was ready.
bool WaitForMarker(const QString& folder, int32_t port, CSimulatorProcess& process)
{
    const QString marker = QDir(folder).filePath(QString::number(port));
    for (int i = 0; i < kMarkerPolls; ++i) {
        if (QFileInfo::exists(marker)) {
            QFile::remove(marker);
            return true;
        }
        if (!process.IsRunning())
            return false;
        tq::SleepMs(kMarkerPollMs);
    }
    tq::SleepMs(kMarkerGraceMs);
    return process.IsRunning();
}

QList<QUuid> SelectedNodes()
{
    QList<QUuid> selected;
    if (g_pRuntimeControl) {
        g_pRuntimeControl->GetSelectedNodes(selected);
    } else if (g_pRuntimeData) {
        std::vector<SUUID> ids;
        g_pRuntimeData->GetSelectedNodes(ids);
        for (const SUUID& id : ids)
            selected.push_back(ToQUuid(id));
    }
    return selected;
}

void SelectOnly(const QUuid& id)
{
    if (g_pRuntimeData)
        g_pRuntimeData->SetSelectedNodes({ToGuid(id)});
}

// The one selected group, or the null id.
QUuid SelectedGroup(const QList<QUuid>& selected)
{
    if (selected.size() != 1 || !g_pPrcListData)
        return QUuid();
    return g_pPrcListData->GetNodeKind(selected.front()) == kGroupNode ? selected.front() : QUuid();
}

// Moves the processor into the selected group; true when it went there.
bool PlaceInGroup(const QUuid& processor, const QUuid& group)
{
    if (group.isNull() || !g_pPrcListData)
        return false;
    g_pPrcListData->MoveProcessorToGroup(processor, group);
    g_pPrcListData->SetNodeExpand(group, true);
    return true;
}

IHostCallBack* HostSink() { return g_pProtocalControl ? dynamic_cast<IHostCallBack*>(g_pProtocalControl) : nullptr; }

// A processor that did not answer its detection still shows in the list.
QUuid MakePlaceholder(bool simulator, uint32_t ipNetworkOrder, int32_t tcpPort, int32_t udpPort)
{
    const QUuid id = QUuid::createUuid();
    if (IHostCallBack* sink = HostSink())
        sink->OnPrcDetected(tq::GuidToText(ToGuid(id)), 12, simulator, 0, ipNetworkOrder, tcpPort, udpPort);
    return id;
}

// The detection requests that fill the models of a processor whose link
// answered, then the run-time steps that follow a detection.
void DetectEverything(IPelorinOP* pelorin, const GUID& id)
{
    pelorin->DetectPrcBasicInfo(id);
    pelorin->DetectPrcStatusInfo(id);
    pelorin->DetectPrcInputSignal(id);
    pelorin->DetectPrcOutputPort(id);
    pelorin->DetectPrcCurrentProject(id);
    pelorin->DetectPrcRcvParamPacks(id);
    pelorin->DetectPrcRcvStatus(id);
    pelorin->DetectPrcLogInfo(id);
    if (g_pRuntimeControl) {
        g_pRuntimeControl->OnPrcRefreshed(ToQUuid(id), true);
        g_pRuntimeControl->InitPrcHistory(ToQUuid(id));
    }
}

} // namespace

CProcessorBasicControl::~CProcessorBasicControl()
{
    QWriteLocker guard(&m_simulatorLock);
    for (auto& entry : m_simulators)
        entry.second->Close();
    m_simulators.clear();
}

bool CProcessorBasicControl::StartSimulators(int32_t count)
{
    if (count < 0) {
        qWarning("StartSimulators: a negative count (%d) starts nothing", count);
        return false;
    }
    const QString folder = SimulatorFolder();
    EmptySimulatorFolder(folder);

    const std::string program = SimulatorProgram();
    bool complete = true;
    std::vector<int32_t> started;
    int earlyExits = 0;
    int32_t port = kFirstSimulatorPort;
    while (static_cast<int32_t>(started.size()) < count) {
        if (port > kLastPort) {
            qWarning("StartSimulators: no free UDP port left up to %d; %d of %d simulators started", kLastPort,
                     static_cast<int>(started.size()), count);
            complete = false;
            break;
        }
        if (!UdpPortFree(port)) {
            ++port;
            continue;
        }
        auto process = std::make_unique<CSimulatorProcess>();
        if (!process->Start(program, {std::to_string(port) + "[port]"})) {
            qWarning("StartSimulators: cannot run the simulator program %s", program.c_str());
            complete = false;
            break;
        }
        CSimulatorProcess* running = process.get();
        {
            QWriteLocker guard(&m_simulatorLock);
            std::unique_ptr<CSimulatorProcess>& slot = m_simulators[port];
            if (slot)
                slot->Close();  // a simulator of this port that has ended
            slot = std::move(process);
        }
        if (!WaitForMarker(folder, port, *running)) {
            // Ended before it was ready (another program took the port
            // meanwhile, or it cannot run here): not a simulator of ours.
            QWriteLocker guard(&m_simulatorLock);
            m_simulators.erase(port);
            if (++earlyExits >= kMaxEarlyExits) {
                qWarning("StartSimulators: the simulator program %s keeps ending before it is ready", program.c_str());
                complete = false;
                break;
            }
            ++port;
            continue;
        }
        earlyExits = 0;
        started.push_back(port);
        ++port;
    }
    if (started.size() > tqctl::kMaxLinkAddresses)
        qWarning("StartSimulators: only the first %d simulators are registered at once",
                 static_cast<int>(tqctl::kMaxLinkAddresses));

    const QList<QUuid> selected = SelectedNodes();
    const QUuid group = SelectedGroup(selected);
    const uint32_t loopback = LoopbackNetworkOrder();

    IDeviceManager* manager = tqctl::DeviceManager();
    IPelorinOP* pelorin = nullptr;
    if (manager) {
        R7AutoLock lock(manager);
        std::vector<uint32_t> ips;
        std::vector<int32_t> ports;
        for (int32_t p : started) {
            if (ports.size() >= tqctl::kMaxLinkAddresses)
                break;
            ips.push_back(loopback);
            ports.push_back(p);
        }
        manager->AddLocalPorts(ports.data(), static_cast<int32_t>(ports.size()));
        manager->SearchDevicesByAddress(ips.data(), ports.data(), static_cast<int32_t>(ports.size()));
        pelorin = manager->GetPelorinOP();
        if (pelorin) {
            for (size_t i = 0; i < started.size(); ++i) {
                const int32_t udp = started[i];
                const int32_t tcp = manager->GetTcpPortByUdpPort(udp);
                // The simulator's own device set answers for its link.
                IPelorinOP* link = pelorin;
                if (tqctl::MakeSetOfLinkCurrent(manager, tqctl::SLinkAddress{loopback, udp}) && manager->GetPelorinOP())
                    link = manager->GetPelorinOP();
                GUID found{};
                QUuid id;
                if (link->DetectPrcBasicInfoByLink(loopback, static_cast<uint32_t>(tcp), static_cast<uint32_t>(udp),
                                                   found) >= 0) {
                    id = ToQUuid(found);
                    DetectEverything(link, found);
                } else {
                    id = MakePlaceholder(true, loopback, udp, udp);
                }
                PlaceInGroup(id, group);
                if (i + 1 == started.size())
                    SelectOnly(id);
            }
        }
    }
    if (!pelorin) {
        for (size_t i = 0; i < started.size(); ++i) {
            const QUuid id = MakePlaceholder(true, loopback, started[i], started[i]);
            if (PlaceInGroup(id, group) || i + 1 == started.size())
                SelectOnly(id);
        }
    }
    Notify(kEventListChanged);
    return complete;
}

bool CProcessorBasicControl::StopSimulator(const QUuid& id)
{
    IDeviceManager* manager = tqctl::DeviceManager();
    if (!manager)
        return false;
    R7AutoLock lock(manager);
    IPelorinOP* pelorin = manager->GetPelorinOP();
    if (!pelorin)
        return false;
    const std::string text = tq::GuidToText(ToGuid(id));
    const int32_t tcp = pelorin->GetDevicePort(text);
    const int32_t udp = pelorin->GetDeviceLinkKind(text);
    if (udp > 0)
        manager->RemoveLocalPort(udp);
    {
        QWriteLocker guard(&m_simulatorLock);
        const auto found = m_simulators.find(udp);
        if (found != m_simulators.end()) {
            found->second->Close();
            m_simulators.erase(found);
            return true;
        }
    }
    // A simulator of an earlier run: its TCP port's owner is ended only when
    // it is the simulator program and runs as this user.
    if (tcp <= 0)
        return true;
    const int64_t owner = tqctl::FindPortOwnerProcess(0, tcp);
    std::string running;
    uint32_t uid = 0;
    if (owner > 0 && tqctl::ProcessProgram(owner, running, uid) && uid == ::getuid()) {
        const QString ours = QFileInfo(QString::fromStdString(SimulatorProgram())).canonicalFilePath();
        if (!ours.isEmpty() && QFileInfo(QString::fromStdString(running)).canonicalFilePath() == ours)
            tqctl::TerminateProcessById(owner);
    }
    return true;
}

bool CProcessorBasicControl::StopAllSimulators()
{
    // The manager's lock before the map lock, as StopSimulator takes them.
    IDeviceManager* manager = tqctl::DeviceManager();
    if (!manager)
        return false;
    R7AutoLock lock(manager);
    QWriteLocker guard(&m_simulatorLock);
    if (!Refresh())
        return false;
    for (auto& entry : m_simulators) {
        m_pDeviceManager->RemoveLocalPort(entry.first);
        entry.second->Close();
    }
    m_simulators.clear();
    return true;
}

bool CProcessorBasicControl::AddProcessorByAddress(uint32_t address)
{
    const uint32_t ipNetworkOrder = htonl(address);
    SPrcAddress wanted;
    wanted.ip = static_cast<int32_t>(address);
    wanted.port = kPelorinTcpPort;
    wanted.udpPort = kPelorinUdpPort;
    SProcessorNode existing;
    if (g_pPrcListData && !g_pPrcListData->FindProcessorByAddress(wanted, existing)) {
        const QUuid id = MakePlaceholder(false, ipNetworkOrder, kPelorinTcpPort, kPelorinUdpPort);
        if (PlaceInGroup(id, SelectedGroup(SelectedNodes())))
            SelectOnly(id);
    }

    if (IDeviceManager* manager = tqctl::DeviceManager()) {
        R7AutoLock lock(manager);
        std::vector<uint32_t> searchList;
        manager->GetSearchIpList(searchList);
        searchList.push_back(ipNetworkOrder);
        manager->SetSearchIpListEx(searchList);
        const int32_t port = kPelorinUdpPort;
        manager->SearchDevicesByAddress(&ipNetworkOrder, &port, 1);
        const tqctl::SLinkAddress link{ipNetworkOrder, kPelorinUdpPort};
        tqctl::MakeSetOfLinkCurrent(manager, link);
        IDeviceSet* set = manager->GetCurDeviceSet();
        IPelorinOP* pelorin = manager->GetPelorinOP();
        if (set && pelorin && tqctl::Contains(tqctl::ChainAddressesOf(set), link)) {
            GUID found{};
            if (pelorin->DetectPrcBasicInfoByLink(ipNetworkOrder, kPelorinTcpPort, kPelorinUdpPort, found) >= 0)
                DetectEverything(pelorin, found);
            else
                found = GUID{};
            SelectOnly(ToQUuid(found));
        }
    }
    Notify(kEventListChanged);
    return true;
}

bool CProcessorBasicControl::RemoveDetectAddress(const QUuid& id)
{
    SPrcAddress address;
    if (!g_pPrcListData || !g_pPrcListData->GetProcessorAddress(id, address))
        return false;
    IDeviceManager* manager = tqctl::DeviceManager();
    if (!manager)
        return false;
    R7AutoLock lock(manager);
    const uint32_t ip = htonl(static_cast<uint32_t>(address.ip));
    std::vector<uint32_t> searchList;
    manager->GetSearchIpList(searchList);
    const auto first = std::find(searchList.begin(), searchList.end(), ip);
    if (first != searchList.end())
        searchList.erase(first);
    manager->SetSearchIpListEx(searchList);
    manager->RemoveDeviceByAddress(ip);
    return true;
}

// Protects the local simulators and the address operations: real simulator
// programs start on the free ports from 9099 (a held port is skipped) with
// the port argument, are registered with the manager, detected or shown as
// placeholders, placed in the selected group, and stopped again; a
// simulator of an earlier run is ended through its port, any other port
// owner never; processors are added and removed by address in the byte
// orders the manager and the list expect; the port-owner look-up reads the
// kernel's socket tables.
#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "prcbasic/PortOwner.h"
#include "tqcommon/UserDirs.h"
#include "DetectionFixture.h"

namespace tqtest {
namespace {

using Clock = std::chrono::steady_clock;

// Polls every 5 ms until the condition holds or the time is up. The condition is tried before the
// clock is read, so it runs at least once even with 0 ms, and one that comes true during the last
// sleep still counts as met.
template <class Condition>
bool WaitFor(Condition condition, int milliseconds)
{
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A socket of this process bound to a loopback port.
class HeldPort {
public:
    // Binds and, for TCP, also listens: a TCP socket that is merely bound has no row in the
    // kernel's table, so a look-up by port would not find it. Port 0 lets the kernel pick a free
    // one. Failure does not throw, so callers check Bound() before relying on the port.
    HeldPort(int type, uint16_t port)
    {
        m_fd = ::socket(AF_INET, type, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        m_bound = ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                  (type != SOCK_STREAM || ::listen(m_fd, 1) == 0);
        // Read back from the socket because the caller may have asked for port 0; Port() then
        // gives the number the kernel chose, in host order.
        socklen_t len = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
    }
    ~HeldPort() { ::close(m_fd); }
    bool Bound() const { return m_bound; }
    uint16_t Port() const { return m_port; }

private:
    int m_fd = -1;
    bool m_bound = false;
    uint16_t m_port = 0;
};

// The kernel separates the arguments in cmdline with NUL bytes. Turned into blanks, they give one
// searchable text, such as "velmora_sim 9099[port] " at its end. A process that is gone or cannot
// be read gives an empty string.
std::string CommandLine(int64_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::replace(text.begin(), text.end(), '\0', ' ');
    return text;
}

// Ends in a slash, so callers append a bare file name to it.
QString SimulatorFolder()
{
    return QString::fromStdString(tq::DocumentsDirectory() + "/Halvane/Velmora/Simulators/Processor/");
}

// Runs real programs on fixed port numbers, so each test needs a network where no one else holds
// them. The device side stays faked: the tests set what detection answers and read back the calls
// the manager and the Pelorin object recorded.
class ProcessorSimulators : public FakeDeviceFixture {
protected:
    void SetUp() override
    {
        if (!OwnNetworkNamespace())
            GTEST_SKIP() << "needs a network namespace of its own for the fixed simulator ports (run as root)";
        QDir().mkpath(SimulatorFolder());
    }
    // GoogleTest runs this after a skipped SetUp and after a failed ASSERT too, hence the null
    // check. Without the stop, a test that breaks off early would leave its simulators holding the
    // ports the next test needs.
    void TearDown() override
    {
        if (basic)
            basic->StopAllSimulators();
    }
};

TEST_F(ProcessorSimulators, StartSkipsAHeldPortAndPlacesPlaceholdersInTheSelectedGroup)
{
    // A marker and a file left by an earlier run go before anything starts.
    for (const char* name : {"9099", "stale"}) {
        QFile f(SimulatorFolder() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    g_pRuntimeData->SetNetworkMode(true);
    SProcessorGroupNode group;
    group.id = QUuid::createUuid();
    g_pPrcListData->AddPrcGroup(group);
    // The selected group is where the new processors are expected to land; the checks on inGroup
    // below depend on this selection.
    g_pRuntimeData->SetSelectedNodes({ToGuid(group.id)});
    // Taken before the start, so that of the ports from 9099 on the second one is occupied: two
    // simulators must then get 9099 and 9101. The socket is UDP, the kind the loop below looks up.
    HeldPort held(SOCK_DGRAM, 9100);
    ASSERT_TRUE(held.Bound());
    device.pelorin.SetResult("DetectPrcBasicInfoByLink", -1);  // nothing answers: placeholders

    ASSERT_TRUE(basic->StartSimulators(2));

    EXPECT_FALSE(QFile::exists(SimulatorFolder() + "stale"));
    for (int port : {9099, 9101}) {
        // Kind 1 is the UDP table, kind 0 the TCP one. The result is a process id, 0 when nobody
        // holds the port.
        const int64_t owner = tqctl::FindPortOwnerProcess(1, port);
        ASSERT_GT(owner, 0) << port;
        EXPECT_NE(owner, ::getpid());
        EXPECT_NE(CommandLine(owner).find("velmora_sim " + std::to_string(port) + "[port]"), std::string::npos)
            << CommandLine(owner);
    }
    const std::vector<int32_t> local = device.manager.LocalPorts();
    EXPECT_NE(std::find(local.begin(), local.end(), 9101), local.end());
    const auto searches = device.manager.AddressSearches();
    ASSERT_EQ(searches.size(), 1u);
    const uint32_t loop = htonl(INADDR_LOOPBACK);
    // One search has to carry both simulators. The manager takes the IP in network byte order but
    // the port as a plain number; the list, checked further down, keeps the same IP in host order.
    EXPECT_EQ(searches[0], (std::vector<std::pair<uint32_t, int32_t>>{{loop, 9099}, {loop, 9101}}));

    std::vector<SProcessorNode> inGroup;
    g_pPrcListData->GetProcessorsOfGroup(group.id, inGroup);
    ASSERT_EQ(inGroup.size(), 2u);
    // Sorted by UDP port so that the indexes below name a known simulator, whatever order the
    // group returns them in.
    std::sort(inGroup.begin(), inGroup.end(),
              [](const SProcessorNode& a, const SProcessorNode& b) { return a.address.udpPort < b.address.udpPort; });
    EXPECT_EQ(inGroup[0].address.udpPort, 9099);
    EXPECT_EQ(inGroup[1].address.udpPort, 9101);
    EXPECT_EQ(inGroup[1].address.port, 9101);
    EXPECT_EQ(static_cast<uint32_t>(inGroup[1].address.ip), INADDR_LOOPBACK);
    // Of several simulators started together, the last one ends up selected, here the one on 9101.
    EXPECT_EQ(Selection(), std::vector<SUUID>{ToGuid(inGroup[1].id)});
    SProcessorAllNode tree;
    g_pPrcListData->GetNetworkPrcTree(tree);
    ASSERT_EQ(tree.groups.size(), 1);
    EXPECT_TRUE(tree.groups.front().bExpand);
    EXPECT_EQ(observer.Codes(), std::vector<int>{1});

    // Stopped: nobody holds the ports any more, the manager forgot them.
    ASSERT_TRUE(basic->StopAllSimulators());
    EXPECT_EQ(tqctl::FindPortOwnerProcess(1, 9099), 0);
    EXPECT_EQ(tqctl::FindPortOwnerProcess(1, 9101), 0);
    const std::vector<int32_t> after = device.manager.LocalPorts();
    EXPECT_EQ(std::find(after.begin(), after.end(), 9101), after.end());
}

TEST_F(ProcessorSimulators, AnsweringSimulatorIsDetectedFullyAndSelected)
{
    const GUID id = tq::NewGuid();
    // Gives the fake an identity to answer with on UDP port 9099, so detection goes past the link
    // step instead of ending in a placeholder.
    device.pelorin.SetLinkIdentity(9099, id);
    device.manager.SetTcpPortFor(9099, 9099);

    ASSERT_TRUE(basic->StartSimulators(1));

    std::vector<std::string> names = device.pelorin.CallNames();
    const auto first = std::find(names.begin(), names.end(), "DetectPrcBasicInfoByLink");
    ASSERT_NE(first, names.end());
    // Calls made before the first detection step are cut off; from there to the end the sequence
    // must match exactly, so an added, missing or reordered step fails the test.
    const std::vector<std::string> detections(first, names.end());
    EXPECT_EQ(detections, (std::vector<std::string>{"DetectPrcBasicInfoByLink", "DetectPrcBasicInfo",
                                                    "DetectPrcStatusInfo", "DetectPrcInputSignal",
                                                    "DetectPrcOutputPort", "DetectPrcCurrentProject",
                                                    "DetectPrcRcvParamPacks", "DetectPrcRcvStatus",
                                                    "DetectPrcLogInfo"}));
    const auto calls = device.pelorin.Calls();
    // The iterator can be dereferenced without a check because the assertion above has already
    // found this call by name. The arguments are the IP in network order, the TCP port, the UDP
    // port and an id.
    const auto* link = std::find_if(calls.begin(), calls.end(), [](const SRecordedCall& c) {
                           return c.name == "DetectPrcBasicInfoByLink";
                       })->Args<uint32_t, uint32_t, uint32_t, GUID>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(std::get<0>(*link), htonl(INADDR_LOOPBACK));
    EXPECT_EQ(std::get<1>(*link), 9099u);
    EXPECT_EQ(std::get<2>(*link), 9099u);
    EXPECT_EQ(Selection(), std::vector<SUUID>{id});
}

TEST_F(ProcessorSimulators, NoneOrANegativeCount)
{
    struct SCase {
        int count;
        bool result;
        size_t searches;
        std::vector<int> events;
    };
    // Zero is a valid request: it succeeds, still sends one search, with an empty address list,
    // and raises event 1. A negative count is refused before any search or event.
    const SCase cases[] = {{0, true, 1, {1}}, {-1, false, 0, {}}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.count);
        observer.Clear();
        // The recorded searches pile up over the cases, so each case is judged by the difference
        // from this count.
        const size_t before = device.manager.AddressSearches().size();
        EXPECT_EQ(basic->StartSimulators(c.count), c.result);
        const auto searches = device.manager.AddressSearches();
        ASSERT_EQ(searches.size() - before, c.searches);
        if (c.searches) {
            EXPECT_TRUE(searches.back().empty());
        }
        EXPECT_EQ(observer.Codes(), c.events);
        EXPECT_EQ(tqctl::FindPortOwnerProcess(1, 9099), 0);
    }
}

// A simulator this run did not start (started by hand here) is ended
// through the owner of its TCP port; a port held by another program is
// left alone.
TEST_F(ProcessorSimulators, StopEndsAnEarlierRunsSimulatorButNoOtherPortOwner)
{
    const std::string program = tq::ExecutableDirectory() + "Simulator/velmora_sim";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(program.c_str(), program.c_str(), "9099[port]", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    // The forked program needs time to open its port. If it could not be executed, the child exits
    // with 127, the port stays free and this wait fails after 5 s.
    ASSERT_TRUE(WaitFor([] { return tqctl::FindPortOwnerProcess(0, 9099) > 0; }, 5000));
    const QUuid simulator = QUuid::createUuid();
    device.pelorin.SetResult("GetDevicePort", 9099);
    device.pelorin.SetResult("GetDeviceLinkKind", 9099);
    EXPECT_TRUE(basic->StopSimulator(simulator));
    int status = -1;
    // The simulator is a child of this test, so it stays a zombie until waitpid collects it.
    // WNOHANG returns 0 while it still runs, which lets the wait time out instead of blocking.
    EXPECT_TRUE(WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 5000));
    // Exit code 0 shows that the simulator ended by itself in an orderly way; one killed by a
    // signal would fail WIFEXITED.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // This test program holds the port now: it must survive the stop.
    HeldPort mine(SOCK_STREAM, 9120);
    ASSERT_TRUE(mine.Bound());
    // Makes sure the look-up really names this process; otherwise the stop below would pass
    // without having met a foreign owner. The stop still returns true, and the test running on is
    // the proof that it was spared.
    ASSERT_EQ(tqctl::FindPortOwnerProcess(0, 9120), ::getpid());
    device.pelorin.SetResult("GetDevicePort", 9120);
    device.pelorin.SetResult("GetDeviceLinkKind", 9120);
    EXPECT_TRUE(basic->StopSimulator(simulator));

    // Without a Pelorin object nothing is stopped.
    device.manager.SetCurrentSet(nullptr);
    EXPECT_FALSE(basic->StopSimulator(simulator));
}

// Removing a processor from the list: in network mode its simulator is
// stopped, otherwise its address leaves the search list.
TEST_F(ProcessorSimulators, RemovingFromTheListStopsTheSimulatorOrDropsTheAddress)
{
    const QUuid listed = Listed(0xC0A8000A, false);
    device.manager.SetSearchIpListEx({htonl(0xC0A8000A)});
    list.RemoveProcessor(listed);
    EXPECT_TRUE(device.manager.SearchList().empty());
    EXPECT_EQ(device.manager.RemovedAddresses(), std::vector<uint32_t>{htonl(0xC0A8000A)});

    g_pRuntimeData->SetNetworkMode(true);
    device.pelorin.SetResult("DetectPrcBasicInfoByLink", -1);
    ASSERT_TRUE(basic->StartSimulators(1));
    ASSERT_GT(tqctl::FindPortOwnerProcess(1, 9099), 0);
    const std::vector<SUUID> selected = Selection();
    ASSERT_EQ(selected.size(), 1u);
    device.pelorin.SetResult("GetDevicePort", 9099);
    device.pelorin.SetResult("GetDeviceLinkKind", 9099);
    list.RemoveProcessor(ToQUuid(selected.front()));
    EXPECT_EQ(tqctl::FindPortOwnerProcess(1, 9099), 0);
    // Still the one address from the first half: in network mode the removal stopped the simulator
    // and left the search list alone.
    EXPECT_EQ(device.manager.RemovedAddresses().size(), 1u);
    SProcessorNode node;
    EXPECT_FALSE(g_pPrcListData->GetProcessor(ToQUuid(selected.front()), node));
}

TEST(PortOwner, LooksUpKindsAndTableRows)
{
    // Kinds other than 0 and 1 give -1, which keeps an invalid question apart from 0, a port
    // without an owner.
    EXPECT_EQ(tqctl::FindPortOwnerProcess(2, 9099), -1);
    EXPECT_EQ(tqctl::FindPortOwnerProcess(-1, 9099), -1);
    HeldPort tcp(SOCK_STREAM, 0);
    HeldPort udp(SOCK_DGRAM, 0);
    ASSERT_TRUE(tcp.Bound() && udp.Bound());
    EXPECT_EQ(tqctl::FindPortOwnerProcess(0, tcp.Port()), ::getpid());
    EXPECT_EQ(tqctl::FindPortOwnerProcess(1, udp.Port()), ::getpid());
    const uint16_t unused = udp.Port();
    // The UDP socket's number is looked up among the TCP sockets, where it has no owner. The
    // kernel may have given both sockets the same number, since the two kinds are numbered apart;
    // the next number is asked for then.
    EXPECT_EQ(tqctl::FindPortOwnerProcess(0, unused == tcp.Port() ? unused + 1 : unused), 0);

    // A fixed table: the first row with the port and an inode wins; a
    // closing connection (inode 0) and malformed rows are passed over.
    const std::string table =
        "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
        "   0: 0100007F:2383 00000000:0000 06 00000000:00000000 03:00000F2A 00000000     0        0 0 3 0\n"
        "   1: garbage\n"
        "   2: 0100007F:2383 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 48213 1 0\n"
        "   3: 0100007F:2383 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 99999 1 0\n";
    // The table writes ports in hexadecimal: 2383 is 9091. Row 0 has the port but inode 0, row 1
    // does not parse, so row 2 answers with 48213 and row 3 is not reached.
    EXPECT_EQ(tqctl::SocketInodeOfPort(table, 0x2383), 48213u);
    EXPECT_EQ(tqctl::SocketInodeOfPort(table, 9100), 0u);
    EXPECT_EQ(tqctl::SocketInodeOfPort("", 9099), 0u);
}

using AddressOperations = FakeDeviceFixture;

TEST_F(AddressOperations, AddByAddressReachesTheManagerInNetworkOrderAndTheListInHostOrder)
{
    constexpr uint32_t kHost = 0xC0A8000A;  // 192.168.0.10
    const GUID detected = tq::NewGuid();
    device.pelorin.SetLinkIdentity(9099, detected);
    device.set.SetChainAddresses({{htonl(kHost), 9099}});

    ASSERT_TRUE(basic->AddProcessorByAddress(kHost));

    // Only the IP is filled in, in host order as the list keeps it.
    SPrcAddress wanted;
    wanted.ip = static_cast<int32_t>(kHost);
    SProcessorNode node;
    ASSERT_TRUE(g_pPrcListData->FindProcessorByAddress(wanted, node));
    // The two ports differ here, 9999 for TCP and 9099 for UDP, so a mix-up of them would show in
    // the node and in the link call's arguments below.
    EXPECT_EQ(node.address.port, 9999);
    EXPECT_EQ(node.address.udpPort, 9099);
    EXPECT_EQ(Tree(false).size(), 1u);
    EXPECT_EQ(device.manager.SearchList(), std::vector<uint32_t>{htonl(kHost)});
    const auto searches = device.manager.AddressSearches();
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(searches[0], (std::vector<std::pair<uint32_t, int32_t>>{{htonl(kHost), 9099}}));
    const auto calls = device.pelorin.Calls();
    const auto link = std::find_if(calls.begin(), calls.end(),
                                   [](const SRecordedCall& c) { return c.name == "DetectPrcBasicInfoByLink"; });
    ASSERT_NE(link, calls.end());
    const auto* args = link->Args<uint32_t, uint32_t, uint32_t, GUID>();
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(std::get<0>(*args), htonl(kHost));
    EXPECT_EQ(std::get<1>(*args), 9999u);
    EXPECT_EQ(std::get<2>(*args), 9099u);
    EXPECT_EQ(device.pelorin.CountOf("DetectPrcLogInfo"), 1u);
    EXPECT_EQ(Selection(), std::vector<SUUID>{detected});
    EXPECT_EQ(observer.Codes(), std::vector<int>{1});

    // Added again: the listed node stays the only one.
    ASSERT_TRUE(basic->AddProcessorByAddress(kHost));
    EXPECT_EQ(Tree(false).size(), 1u);
}

TEST_F(AddressOperations, RemoveDropsTheFirstSearchEntryAndTheDevice)
{
    const QUuid listed = Listed(0xC0A8000A, false);
    const uint32_t a = htonl(0xC0A8000A);
    const uint32_t b = htonl(0xC0A8000B);
    // The same address stands in the list twice, so the result {b, a} shows that one removal takes
    // out the first match and keeps the later one.
    device.manager.SetSearchIpListEx({a, b, a});

    ASSERT_TRUE(basic->RemoveDetectAddress(listed));
    EXPECT_EQ(device.manager.SearchList(), (std::vector<uint32_t>{b, a}));
    EXPECT_EQ(device.manager.RemovedAddresses(), std::vector<uint32_t>{a});

    // An id that is not in the list is refused, and the manager is not asked to remove anything.
    EXPECT_FALSE(basic->RemoveDetectAddress(QUuid::createUuid()));
    EXPECT_EQ(device.manager.RemovedAddresses().size(), 1u);
}

} // namespace
} // namespace tqtest

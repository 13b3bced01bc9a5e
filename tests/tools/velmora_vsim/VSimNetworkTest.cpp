// Protects the road from the device library to the cards behind a V
// processor, end to end on a test network: the simulated V processor runs
// in the second of two namespaces joined by a veth pair (192.0.2.2), the
// device library in the first (192.0.2.1). A full search keeps one set (a
// V-family link over UDP: sub-type 0, class 34, code 12, at 192.0.2.2);
// detection mode 4 gives its name and ports, only the port with cards
// online; card frames laid by hand on the set's command path reach the
// cards of the port they name (and only existing ones), the quick detection
// brings every card's bytes, a register write is read back. Each failure
// switch shows, and a restart without it serves again with the cards as
// their state files keep them. The simulator refuses a namespace with an
// address outside the documentation blocks and ignores (and counts) senders
// from outside them. Skipped when not root.
#include "VSimFrames.h"

#include "SimCard.h"
#include "TQHVNDevice/IDeviceInfo.h"
#include "TQHVNDevice/IProcessorVInfo.h"
#include "TQHVNDevice/IProcessorVOP.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ModuleDataParams.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ProcessorDetectParam.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "TQHVNDevice/ResultCodes.h"
#include "link/DeviceChainIO.h"
#include "core/DeviceLink.h"
#include "assembly/DeviceManager.h"
#include "manager/DeviceSet.h"
#include "manager/DeviceSetIO.h"
#include "core/OperationTable.h"
#include "rcvpacket/QuickDetectMan.h"
#include "support/NamespacePair.h"
#include "support/TempHome.h"
#include "support/VSimChild.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <thread>
#include <cstdlib>

namespace {

using namespace vsimtest;
using tqtest::CNamespacePair;

constexpr int32_t kCardQueryMs = 500;
constexpr int32_t kBoardQueryMs = 50;

cardsim::SSimCard StateOf(const std::string& home, int port, int card)
{
    std::ifstream in(tqtest::VSimCardFile(home, "velmora-v", port, card), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    cardsim::SSimCard state;
    EXPECT_TRUE(cardsim::LoadCard(bytes, state)) << port << ":" << card;
    return state;
}

class VSimNetwork : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pair = std::make_unique<CNamespacePair>();
        if (!m_pair->SkipReason().empty())
            GTEST_SKIP() << m_pair->SkipReason();
    }

    void TearDown() override
    {
        m_manager.reset();
        m_enter.reset();
        m_sim.Stop();
    }

    bool StartSim(const std::vector<std::string>& extra)
    {
        std::vector<std::string> args = {"--chain=1:3"};
        args.insert(args.end(), extra.begin(), extra.end());
        const bool started = m_sim.Start(m_pair->SecondPath(), m_home.Path(), args);
        EXPECT_TRUE(started) << m_sim.Log();
        return started;
    }

    // A UDP socket in the first namespace and the processor's command port
    // `to`; -1 when it cannot be opened.
    int CommandSocket(sockaddr_in& to)
    {
        m_enter = std::make_unique<tqtest::CScopedNetns>(m_pair->FirstPath());
        EXPECT_TRUE(m_enter->Entered());
        to = sockaddr_in{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = inet_addr(CNamespacePair::kSecondAddress);
        to.sin_port = htons(9100);
        return m_enter->Entered() ? ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0) : -1;
    }

    // The device library in the first namespace finds the processor: the
    // one device set, current.
    CDeviceSet* Search()
    {
        m_enter = std::make_unique<tqtest::CScopedNetns>(m_pair->FirstPath());
        EXPECT_TRUE(m_enter->Entered());
        m_manager = std::make_unique<CDeviceManager>(&m_table);
        EXPECT_EQ(m_manager->SearchAllDevice(false, nullptr), 0);
        if (m_manager->DeviceSetList().size() != 1)
            return nullptr;
        return m_manager->DeviceSetList().front();
    }

    // A card query of card `card` on `port` by the set's path; the record
    // (empty on failure).
    std::vector<uint8_t> CardRecord(CDeviceSetIO& io, uint16_t port, uint16_t card, int32_t* result = nullptr)
    {
        const Bytes pack = CardQueryPack(card);
        std::vector<uint8_t> reply(2048, 0);
        int32_t length = int32_t(reply.size());
        const int32_t r = io.QueryCmd(m_key, 0xFF08, 0, port, 0, pack.data(), int32_t(pack.size()), kCardQueryMs,
                                      reply.data(), &length);
        if (result)
            *result = r;
        if (r < 0 || length < int32_t(13 + RCV_DETECT_DATA_SIZE))
            return {};
        return std::vector<uint8_t>(reply.begin() + 13, reply.begin() + 13 + long(RCV_DETECT_DATA_SIZE));
    }

    // The quick detection of every card of `port` for the fields of
    // detection type 13: the reply's 64-byte records and the addresses asked.
    int32_t Quick(CDeviceSet& set, uint16_t port, std::vector<uint8_t>& reply, std::vector<uint16_t>& addresses)
    {
        // The fields the control layer's detection (type 13) asks for.
        const int32_t ids[] = {0, 1, 8, 33, 23, 47, 48, 34, 11, 51, 13, 10, 52, 59, 60, 64, 35};
        const int32_t count = int32_t(std::size(ids));
        uint8_t request[CQuickDetectManBase::kRequestBufferSize] = {};
        int32_t length = 0;
        CQuickDetectMan builder(set.GetDeviceInfo());
        EXPECT_TRUE(builder.BuildDetectPack(request, &length, ids, count));
        request[5] = uint8_t(port);
        addresses.clear();
        for (int i = 0; i < request[7]; ++i)
            addresses.push_back(Le16(request + 8 + 2 * i));
        reply.assign(65536, 0);
        int32_t replyLength = int32_t(reply.size());
        const int32_t r = set.GetSetIO()->QueryCmd(m_key, 0x8081, 0, port, 2, request, length, 600, reply.data(),
                                                   &replyLength);
        reply.resize(size_t(std::max(0, replyLength)));
        return r;
    }

    std::unique_ptr<CNamespacePair> m_pair;
    tqtest::TempHome m_home;
    tqtest::VSimChild m_sim;
    std::unique_ptr<tqtest::CScopedNetns> m_enter;
    COperationTable m_table;
    std::unique_ptr<CDeviceManager> m_manager;
    int32_t m_key = 0;
};

TEST_F(VSimNetwork, TheProcessorIsFoundAndItsCardsAreReached)
{
    ASSERT_TRUE(StartSim({}));
    CDeviceSet* set = Search();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetProcessorType(), kProcessorV);
    EXPECT_EQ(set->GetSubType(), 0);
    EXPECT_EQ(set->GetDeviceClass(), kClassNetUdpAlt);
    EXPECT_EQ(set->GetTypeCode(), 12);
    std::vector<CDeviceChainIO*> chains;
    ASSERT_TRUE(set->GetSetIO()->GetChains(chains));
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(chains[0]->GetIp(), inet_addr(CNamespacePair::kSecondAddress));
    EXPECT_EQ(chains[0]->GetPort(), 9100);

    // Detection as the control layer runs it.
    IProcessorVOP* op = m_manager->GetProcessorVOP();
    IProcessorVInfo* info = m_manager->GetProcessorVInfo();
    ASSERT_NE(op, nullptr);
    ASSERT_NE(info, nullptr);
    SDetectParam request{};
    request.mode = 4;
    EXPECT_EQ(op->DetectAll(&request), 0);
    ASSERT_EQ(info->GetCount(), 1);
    m_key = info->GetIdByIndex(0);
    EXPECT_EQ(uint32_t(m_key), inet_addr(CNamespacePair::kSecondAddress));
    const SVBasicInfo* basic = info->GetProcessorBasicInfo(uint32_t(m_key));
    ASSERT_NE(basic, nullptr);
    EXPECT_STREQ(basic->name, "velmora-v");
    EXPECT_EQ(basic->modelCode, 0x2000Cu);
    for (int32_t j = 0; j < 4; ++j) {
        const SNetPortRecord* port = info->GetNetPortInfoByAbsPortIndex(uint32_t(m_key), j);
        ASSERT_NE(port, nullptr) << j;
        EXPECT_EQ(port->online, j == 1 ? 1 : 0) << j;
        EXPECT_EQ(port->flag2, j == 1 ? 1 : 0) << j;
    }
    EXPECT_EQ(info->GetNetPortInfoByAbsPortIndex(uint32_t(m_key), 4), nullptr);

    // Card queries by hand: cards 0-2 of port 1 give their records, card 3
    // and the port without cards stay silent.
    CDeviceSetIO& io = *set->GetSetIO();
    std::vector<std::vector<uint8_t>> records;
    for (uint16_t card = 0; card < 3; ++card) {
        records.push_back(CardRecord(io, 1, card));
        ASSERT_EQ(records.back().size(), RCV_DETECT_DATA_SIZE) << card;
        const cardsim::SSimCard state = StateOf(m_home.Path(), 1, card);
        EXPECT_EQ(0, std::memcmp(records.back().data() + rcvdetect::kSerialNumber,
                                 state.detect.bytes + rcvdetect::kSerialNumber, rcvdetect::kSerialNumberSize));
        EXPECT_EQ(records.back()[rcvdetect::kTypeCode], state.detect.bytes[rcvdetect::kTypeCode]);
    }
    int32_t missing = 0;
    EXPECT_TRUE(CardRecord(io, 1, 3, &missing).empty());
    EXPECT_LT(missing, 0);
    EXPECT_TRUE(CardRecord(io, 0, 0, &missing).empty());
    EXPECT_LT(missing, 0);

    // The quick detection: three records carrying the cards' bytes.
    std::vector<uint8_t> reply;
    std::vector<uint16_t> addresses;
    ASSERT_GE(Quick(*set, 1, reply, addresses), 0);
    ASSERT_EQ(reply.size(), 3u * 64u);
    for (size_t k = 0; k < 3; ++k) {
        const uint8_t* r = reply.data() + 64 * k;
        ASSERT_EQ(r[8], addresses.size());
        for (size_t i = 0; i < addresses.size(); ++i)
            EXPECT_EQ(r[9 + i], records[k][addresses[i]]) << k << " " << addresses[i];
    }

    // The card operations as the control layer calls them, with the
    // processor's key as the sending card: the quick detection of port 1
    // and the card-by-card search of the port both find its three cards.
    IReceiverOP* cards = m_manager->GetReceiverOP();
    ASSERT_NE(cards, nullptr);
    auto quick = std::make_unique<SQuickDetectRcvsParam>();
    quick->detectType = 13;
    quick->count = RCV_DETECT_RESULT_ENTRIES;
    EXPECT_GE(cards->DetectAll(m_key, 1, *quick), 0);
    EXPECT_EQ(quick->count, 3);
    auto search = std::make_unique<SDetectPortRcvParam>();
    EXPECT_EQ(cards->DetectPortReceivers(m_key, 1, *search), 0);
    ASSERT_EQ(search->count, 3);
    for (int32_t k = 0; k < 3; ++k)
        EXPECT_EQ(rcvcard::RcvIndex(*search->results[k]), k);

    // A register written without an answer reads back.
    const Bytes value = {0x5A, 0x01, 0xC3, 0x7E};
    const Bytes write = RegisterWritePack(2, 512, value);
    EXPECT_GE(io.SendCmd(m_key, 0x8082, 0, 1, 0, write.data(), int32_t(write.size())), 0);
    const Bytes read = RegisterReadPack(2, 512, 4);
    std::vector<uint8_t> back(2048, 0);
    int32_t length = int32_t(back.size());
    ASSERT_GE(io.QueryCmd(m_key, 0xFF09, 0, 1, 0, read.data(), int32_t(read.size()), kCardQueryMs, back.data(), &length),
              0);
    ASSERT_GE(length, 19);
    EXPECT_EQ(Bytes(back.begin() + 15, back.begin() + 19), value);

    // Stopped, the card keeps the register in its state file.
    EXPECT_EQ(m_sim.Stop(), 0);
    const cardsim::SSimCard kept = StateOf(m_home.Path(), 1, 2);
    EXPECT_EQ(Bytes(kept.registers.begin() + 512, kept.registers.begin() + 516), value);
}

TEST_F(VSimNetwork, EachSwitchShowsAndARestartWithoutItServesAgain)
{
    ASSERT_TRUE(StartSim({}));
    CDeviceSet* set = Search();
    ASSERT_NE(set, nullptr);
    IProcessorVOP* op = m_manager->GetProcessorVOP();
    IProcessorVInfo* info = m_manager->GetProcessorVInfo();
    ASSERT_NE(op, nullptr);
    SDetectParam request{};
    request.mode = 4;
    ASSERT_EQ(op->DetectAll(&request), 0);
    m_key = info->GetIdByIndex(0);
    CDeviceSetIO& io = *set->GetSetIO();
    const std::vector<uint8_t> card1 = CardRecord(io, 1, 1);
    ASSERT_FALSE(card1.empty());

    // The output board's net ports, asked for as a board query (50 ms).
    auto boardQuery = [&]() {
        Bytes block(112, 0);
        block[6] = 0xA1;
        block[18] = 1;
        block[22] = 2;   // slot 2
        block[24] = block[25] = 0xFF;
        std::vector<uint8_t> reply(4096, 0);
        int32_t length = int32_t(reply.size());
        return io.QueryCmd(m_key, 0x8099, 0, 0, 0, block.data(), int32_t(block.size()), kBoardQueryMs, reply.data(),
                           &length) >= 0 ? length : -1;
    };
    auto cardsFound = [&]() {
        int found = 0;
        for (uint16_t card = 0; card < 3 && !CardRecord(io, 1, card).empty(); ++card)
            ++found;
        return found;
    };
    auto basicName = [&]() {
        SDetectParam basicOnly{};
        const int32_t result = op->DetectAll(&basicOnly);
        const SVBasicInfo* basic = info->GetProcessorBasicInfo(uint32_t(m_key));
        return result == 0 && basic ? std::string(basic->name) : std::string();
    };

    struct SRow {
        const char* sw;
        std::function<void()> with;
    };
    const SRow rows[] = {
        {"--late=200",
         [&]() {
             // The card query waits long enough, the board query does not.
             EXPECT_EQ(CardRecord(io, 1, 1), card1);
             EXPECT_EQ(boardQuery(), -1);
             // The late answer lands before the restart.
             std::this_thread::sleep_for(std::chrono::milliseconds(300));
         }},
        {"--drop=0xFF08", [&]() { EXPECT_EQ(cardsFound(), 0); }},
        {"--corrupt=0x60", [&]() { EXPECT_EQ(basicName(), ""); }},
        {"--silent-from=2", [&]() { EXPECT_EQ(cardsFound(), 2); }},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.sw);
        ASSERT_EQ(m_sim.Stop(), 0);
        ASSERT_TRUE(StartSim({row.sw}));
        row.with();
        ASSERT_EQ(m_sim.Stop(), 0);
        ASSERT_TRUE(StartSim({}));
        EXPECT_EQ(cardsFound(), 3);
        EXPECT_GT(boardQuery(), 0);
        EXPECT_EQ(basicName(), "velmora-v");
        // The cards are as they were.
        EXPECT_EQ(CardRecord(io, 1, 1), card1);
    }
}

// A namespace with an address outside the documentation blocks: the
// simulator refuses to start there and names the address.
TEST_F(VSimNetwork, RefusesANamespaceWithOtherAddresses)
{
    ASSERT_EQ(std::system(("ip -n " + m_pair->Second() + " addr add 10.231.8.2/32 dev lo").c_str()), 0);
    EXPECT_FALSE(m_sim.Start(m_pair->SecondPath(), m_home.Path(), {}));
    EXPECT_NE(m_sim.Log().find("10.231.8.2"), std::string::npos) << m_sim.Log();
    std::ifstream ready(tqtest::VSimFolder(m_home.Path(), "velmora-v") + "ready");
    EXPECT_FALSE(ready.good());
}

// A sender from another network gets no answer and is counted.
TEST_F(VSimNetwork, SendersFromOtherNetworksAreIgnored)
{
    ASSERT_EQ(std::system(("ip -n " + m_pair->First() + " addr add 10.231.8.1/32 dev lo").c_str()), 0);
    ASSERT_TRUE(StartSim({}));
    m_enter = std::make_unique<tqtest::CScopedNetns>(m_pair->FirstPath());
    ASSERT_TRUE(m_enter->Entered());
    auto askFrom = [](const char* source) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = inet_addr(source);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = inet_addr(CNamespacePair::kSecondAddress);
        to.sin_port = htons(9100);
        timeval wait{0, 300000};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        const Bytes query = Query(0x60);
        uint8_t reply[512];
        const bool answered = ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0
                              && ::sendto(fd, query.data(), query.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                                          sizeof to) == ssize_t(query.size())
                              && ::recv(fd, reply, sizeof reply, 0) > 0;
        ::close(fd);
        return answered;
    };
    EXPECT_TRUE(askFrom(CNamespacePair::kFirstAddress));
    EXPECT_FALSE(askFrom("10.231.8.1"));
    EXPECT_EQ(m_sim.Stop(), 0);
    EXPECT_NE(m_sim.Log().find("(1 ignored, 1 of them from other networks)"), std::string::npos) << m_sim.Log();
}

// Card frames late on their way are reordered as a network reorders
// datagrams: twelve writes of one register sent back to back, seed 30
// drawing the delays 57 96 83 39 71 24 76 82 75 61 150 22 ms, leave the
// eleventh's value. The stop takes what is still held; the faults file and
// the last line of standard error tell what struck.
TEST_F(VSimNetwork, LateCardFramesAreReordered)
{
    ASSERT_TRUE(StartSim({"--request-late=20-150", "--fault-seed=30"}));
    sockaddr_in to{};
    const int fd = CommandSocket(to);
    ASSERT_GE(fd, 0);
    for (uint8_t v = 1; v <= 12; ++v) {
        const Bytes frame = CardFrame(RegisterWritePack(0, 64, {v}), 1, false);
        EXPECT_EQ(ssize_t(frame.size()),
                  ::sendto(fd, frame.data(), frame.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to));
    }
    ::close(fd);
    // The counts are written once the wire has been quiet a while: then every
    // frame has come in (at most 3 s).
    const std::string faultsFile = tqtest::VSimFolder(m_home.Path(), "velmora-v") + "faults";
    auto counted = [&faultsFile]() {
        std::ifstream faults(faultsFile);
        const std::string text((std::istreambuf_iterator<char>(faults)), std::istreambuf_iterator<char>());
        return text.find("requests-late=12\n") != std::string::npos;
    };
    for (int wait = 0; wait < 300 && !counted(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(counted());
    ASSERT_EQ(m_sim.Stop(), 0);
    // The state file by its layout: "VCRD", the version, the 372-byte
    // record, then the registers.
    std::ifstream in(tqtest::VSimCardFile(m_home.Path(), "velmora-v", 1, 0), std::ios::binary);
    const std::vector<uint8_t> state((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(state.size(), 8u + 372u + 64u);
    EXPECT_EQ(11, state[8 + 372 + 64]);
    std::ifstream faults(faultsFile);
    const std::string text((std::istreambuf_iterator<char>(faults)), std::istreambuf_iterator<char>());
    EXPECT_EQ("requests-lost=0\nrequests-garbled=0\nrequests-doubled=0\nrequests-late=12\nanswers-lost=0\n"
              "answers-garbled=0\nanswers-doubled=0\nanswers-late=0\nfault-card-requests=0\n"
              "fault-card-answers=0\nsilent-frames=0\n",
              text);
    EXPECT_NE(m_sim.Log().find("velmora_vsim: faults struck: requests-lost=0 requests-garbled=0 requests-doubled=0 "
                               "requests-late=12 answers-lost=0 answers-garbled=0 answers-doubled=0 answers-late=0 "
                               "fault-card-requests=0 fault-card-answers=0 silent-frames=0\n"),
              std::string::npos)
        << m_sim.Log();
}

// The faults wait for their pack behind the V processor too: with
// --late=500 --faults-from=35 a card query's answer before an upgrade-mode
// pack comes at once, the one after it late; the faults file ends in the
// card frame that began them.
TEST_F(VSimNetwork, FaultsBeginWithTheirPack)
{
    ASSERT_TRUE(StartSim({"--late=500", "--faults-from=35"}));
    sockaddr_in to{};
    const int fd = CommandSocket(to);
    ASSERT_GE(fd, 0);
    auto send = [&](const Bytes& frame) {
        EXPECT_EQ(ssize_t(frame.size()),
                  ::sendto(fd, frame.data(), frame.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to));
    };
    // The datagrams that come before the socket has been quiet for `quietMs`.
    auto received = [fd](int quietMs) {
        size_t n = 0;
        uint8_t buffer[4096];
        for (pollfd p{fd, POLLIN, 0}; n < 16 && ::poll(&p, 1, quietMs) > 0; p.revents = 0) {
            if (::recv(fd, buffer, sizeof buffer, 0) > 0)
                ++n;
        }
        return n;
    };
    send(CardFrame(CardQueryPack(1), 1));
    EXPECT_EQ(1u, received(300)) << "the answer before the pack, at once";
    send(CardFrame(UpgradeModePack(0xFFFF, true), 0xFFFF, false));
    send(CardFrame(CardQueryPack(1), 1));
    EXPECT_EQ(0u, received(300));
    EXPECT_EQ(1u, received(700)) << "the one after it, late";
    ::close(fd);
    ASSERT_EQ(m_sim.Stop(), 0);
    std::ifstream faults(tqtest::VSimFolder(m_home.Path(), "velmora-v") + "faults");
    const std::string text((std::istreambuf_iterator<char>(faults)), std::istreambuf_iterator<char>());
    EXPECT_EQ("requests-lost=0\nrequests-garbled=0\nrequests-doubled=0\nrequests-late=0\nanswers-lost=0\n"
              "answers-garbled=0\nanswers-doubled=0\nanswers-late=1\nfault-card-requests=0\n"
              "fault-card-answers=0\nsilent-frames=0\nfaults-from-frame=2\n",
              text);
    EXPECT_NE(m_sim.Log().find(" silent-frames=0 faults-from-frame=2\n"), std::string::npos) << m_sim.Log();
}

} // namespace

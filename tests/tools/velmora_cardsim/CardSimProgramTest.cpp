// The card simulator program behind the virtual adapter, driven through the
// raw-Ethernet library and the raw-Ethernet chain as the device library
// drives real cards.
#include "CardPeer.h"
#include "CardSimTestSupport.h"

#include "CardChain.h"
#include "CardFlashAreas.h"
#include "TQHVNDevice/CardFlashBlocks.h"
#include "TQHVNDevice/ModuleStateData.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "hvnnic/HvnNic.h"
#include "hvnnic/NicCardSimLink.h"
#include "hvnnic/NicFrame.h"
#include "link/NetAdapterList.h"
#include "support/CardSimChild.h"
#include "support/CardSimCommand.h"
#include "support/CardSimState.h"
#include "support/TempHome.h"
#include "manager/DeviceSet.h"
#include "manager/DeviceSetIO.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"
#include "tqcommon/ResultCodes.h"
#include "tqcommon/UserDirs.h"

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <future>
#include <thread>

using namespace cardsimtest;
using tqtest::AdapterListed;
using tqtest::CardSimChild;
using tqtest::Exchange;
using tqtest::RunCommand;

namespace {

const std::string kAdapterPath = "\\Device\\NPF_velmora-cards-";

// Every test gets its own Documents folder and stops the sender it started.
class CardSim : public ::testing::Test {
protected:
    void TearDown() override { Nic_SenderStop(); }
    bool StartSender(const std::string& name)
    {
        return Nic_SenderStart((kAdapterPath + name).c_str()) == 0;
    }
    tqtest::TempHome home;
};

// The shape of a chain started with --cards=N --type=33.
cardsim::SChainShape Shape(int cards)
{
    cardsim::SChainShape s;
    s.cards = cards;
    s.type = 33;
    return s;
}

Bytes Page(uint8_t seed)
{
    Bytes p(cardflash::kPageSize);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = uint8_t(seed + i * 3);
    return p;
}

// Drops CAP_NET_RAW from the effective set for a scope (root keeps it in
// the permitted set and gets it back at the end).
class WithoutRawCapability {
public:
    WithoutRawCapability()
    {
        header.version = _LINUX_CAPABILITY_VERSION_3;
        if (::syscall(SYS_capget, &header, saved) != 0)
            return;
        __user_cap_data_struct lowered[2];
        std::memcpy(lowered, saved, sizeof lowered);
        lowered[CAP_NET_RAW / 32].effective &= ~(1u << (CAP_NET_RAW % 32));
        dropped = ::syscall(SYS_capset, &header, lowered) == 0;
    }
    ~WithoutRawCapability()
    {
        if (dropped)
            ::syscall(SYS_capset, &header, saved);
    }
    bool dropped = false;

private:
    __user_cap_header_struct header{};
    __user_cap_data_struct saved[2]{};
};

} // namespace

// The virtual adapter is listed exactly while its simulator runs, after the
// real adapters, connected at 1000 Mbit/s.
TEST_F(CardSim, AdapterListedWhileSimulatorRuns)
{
    EXPECT_FALSE(AdapterListed("hall"));
    {
        CardSimChild sim;
        ASSERT_TRUE(sim.Start("hall"));
        int32_t count = 0;
        ASSERT_EQ(0, Nic_GetNetAdapterCount(&count, 1));
        ASSERT_GE(count, 1);
        char name[NIC_ADAPTER_TEXT_SIZE] = {};
        char description[NIC_ADAPTER_TEXT_SIZE] = {};
        uint16_t state = 0;
        ASSERT_GE(Nic_GetNetAdapterInfo(count - 1, name, sizeof name, description, sizeof description, &state), 0);
        EXPECT_STREQ("velmora-cards-hall", name);
        EXPECT_STREQ("Simulated receiving cards", description);
        EXPECT_EQ(1000, state);

        std::vector<SNetAdapter> list;
        hvnlink::BuildNetAdapterList(list);
        bool found = false;
        for (const SNetAdapter& a : list) {
            if (a.path == kAdapterPath + "hall") {
                found = true;
                EXPECT_EQ("Simulated receiving cards(1000M)", a.text);
                EXPECT_EQ(1000, a.status);
            }
        }
        EXPECT_TRUE(found);
        EXPECT_EQ(0, sim.Stop());
    }
    EXPECT_FALSE(AdapterListed("hall"));
    EXPECT_NE(0, Nic_SenderStart((kAdapterPath + "hall").c_str()));
}

// Opening the virtual adapter and exchanging frames needs no capture right.
TEST_F(CardSim, OpensWithoutRawCapability)
{
    CardSimChild sim;
    ASSERT_TRUE(sim.Start("norights"));
    WithoutRawCapability lowered;
    ASSERT_TRUE(lowered.dropped);
    // The capture library itself is out of reach now.
    const int sock = ::socket(AF_PACKET, SOCK_RAW, 0);
    EXPECT_LT(sock, 0);
    if (sock >= 0)
        ::close(sock);
    ASSERT_TRUE(StartSender("norights"));
    EXPECT_EQ(0, Nic_IsSenderRunning());
    EXPECT_EQ(0, RunCommand(cardpack::kCmdCardQuery, CardQueryPack(0)).result);
}

// Card queries 0 to 3 give each card's 372-byte record with the simulator's
// serial number, type, temperature and frame counts; card 4 (past the end
// of the chain) stays silent and the query ends at its 500 ms time-out.
TEST_F(CardSim, CardQueriesUntilTheChainEnds)
{
    CardSimChild sim;
    ASSERT_TRUE(sim.Start("chain", {"--cards=4", "--type=33"}));
    ASSERT_TRUE(StartSender("chain"));
    const cardsim::CCardChain expected("chain", Shape(4));
    for (uint16_t k = 0; k < 4; ++k) {
        const Exchange e = RunCommand(cardpack::kCmdCardQuery, CardQueryPack(k));
        ASSERT_EQ(0, e.result) << k;
        ASSERT_EQ(1u, e.replies.size());
        const Bytes& reply = e.replies[0];
        ASSERT_EQ(cardpack::kReplyDetectData + RCV_DETECT_DATA_SIZE, reply.size());
        EXPECT_EQ(0x08, reply[cardpack::kReplyType]);
        const uint8_t* r = reply.data() + cardpack::kReplyDetectData;
        EXPECT_EQ(0, std::memcmp(expected.DetectRecord(k).bytes, r, RCV_DETECT_DATA_SIZE)) << k;
        EXPECT_EQ(cardsim::DefaultSerialNumber("chain", k),
                  std::string(reinterpret_cast<const char*>(r + rcvdetect::kSerialNumber), 16));
        EXPECT_EQ(33, r[rcvdetect::kTypeCode]);
        EXPECT_EQ(38 + k, r[rcvdetect::kTemperature]);
        EXPECT_EQ(0x10000u + 0x100u * k, tq::LoadU32BE(r + rcvdetect::kFramesReceivedBE));
        EXPECT_EQ(uint32_t(k), tq::LoadU32BE(r + rcvdetect::kFrameErrorsBE));
        // The whole record is valid: flag bit 2 and the length 372.
        EXPECT_TRUE(r[rcvdetect::kFlags] & rcvdetect::kFlagHasLength);
        EXPECT_EQ(372, tq::LoadU16BE(r + rcvdetect::kValidLengthBE));
    }
    const Exchange silent = RunCommand(cardpack::kCmdCardQuery, CardQueryPack(4));
    EXPECT_EQ(E_FAIL, silent.result);
    EXPECT_TRUE(silent.replies.empty());
    EXPECT_GE(silent.elapsedMs, 450);
    EXPECT_LE(silent.elapsedMs, 1500);
}

// A register switch written with 0x8082 shows in the next read of that
// card only; a test mode written with 0x8082 shows in the next card query.
TEST_F(CardSim, WritesShowInTheNextQuery)
{
    CardSimChild sim;
    ASSERT_TRUE(sim.Start("writes"));
    ASSERT_TRUE(StartSender("writes"));
    EXPECT_EQ(0, RunCommand(cardpack::kCmdNoReply, RegisterWritePack(1, 64, {119})).result);
    const Exchange on = RunCommand(cardpack::kCmdMemoryRead, RegisterReadPack(1, 64, 1));
    ASSERT_EQ(0, on.result);
    ASSERT_EQ(1u, on.replies.size());
    ASSERT_EQ(cardpack::kReplyReadData + 1, on.replies[0].size());
    EXPECT_EQ(119, on.replies[0][cardpack::kReplyReadData]);
    const Exchange other = RunCommand(cardpack::kCmdMemoryRead, RegisterReadPack(0, 64, 1));
    ASSERT_EQ(0, other.result);
    EXPECT_EQ(0, other.replies[0][cardpack::kReplyReadData]);
    const Exchange name = RunCommand(cardpack::kCmdMemoryRead, RegisterReadPack(2, 90, 20));
    ASSERT_EQ(0, name.result);
    EXPECT_EQ("Card 2", std::string(reinterpret_cast<const char*>(name.replies[0].data() + 15)));

    // Test mode "identify" with the period of 60 Hz, to every card.
    EXPECT_EQ(0, RunCommand(cardpack::kCmdNoReply, TestModePack(cardpack::kAllCards, 3, 2083333)).result);
    for (uint16_t k : {0, 3}) {
        const Exchange q = RunCommand(cardpack::kCmdCardQuery, CardQueryPack(k));
        ASSERT_EQ(0, q.result);
        const uint8_t* r = q.replies[0].data() + cardpack::kReplyDetectData;
        EXPECT_EQ(rcvdetect::kTestModeIdentify, r[rcvdetect::kTestMode]);
        EXPECT_EQ(0x1F, r[rcvdetect::kTestPeriodBE]);
        EXPECT_EQ(0xCA, r[rcvdetect::kTestPeriodBE + 1]);
        EXPECT_EQ(0x05, r[rcvdetect::kTestPeriodBE + 2]);
    }
}

// The module-state query gives one 1024-byte frame per card with the
// module-state record; the module table in card memory names the modules.
TEST_F(CardSim, ModuleStateAndModuleTable)
{
    CardSimChild sim;
    ASSERT_TRUE(sim.Start("modules", {"--cards=3", "--modules=4", "--width=128"}));
    ASSERT_TRUE(StartSender("modules"));
    const Exchange e = RunCommand(cardpack::kCmdModuleState, ModuleStateQueryPack(), 200, 3 * 1024);
    ASSERT_EQ(0, e.result);
    ASSERT_EQ(3u, e.replies.size());
    for (const Bytes& f : e.replies) {
        ASSERT_EQ(cardpack::kModuleStateFrameSize, f.size());
        EXPECT_EQ(0x08, f[cardpack::kReplyType]);
        const uint8_t* record = f.data() + modulestate::kFrameRecord;
        EXPECT_TRUE(record[modulestate::kStatus] & modulestate::kStatusValid);
        // Positions 0 to 3 of group 0: bits 0, 8, 16 and 24.
        for (int position = 0; position < 32; ++position) {
            const int bit = 8 * position;
            const bool present = record[modulestate::kPresenceMap + bit / 8] & (1 << (bit % 8));
            EXPECT_EQ(position < 4, present) << position;
        }
    }
    const Exchange table = RunCommand(cardpack::kCmdMemoryRead,
                               ParamPack(1, cardpack::kParamRead, cardflash::kModuleTableBlock,
                                         cardflash::kModuleTablePage, {}, 1));
    ASSERT_EQ(0, table.result);
    ASSERT_EQ(cardpack::kReplyReadData + cardpack::kReadChunk, table.replies[0].size());
    const uint8_t* t = table.replies[0].data() + cardpack::kReplyReadData;
    ASSERT_EQ(4, t[modulestate::kTableCount]);
    for (int m = 0; m < 4; ++m) {
        const uint8_t* entry = t + modulestate::kTableEntries + 10 * m;
        EXPECT_EQ(modulestate::ModuleAtPosition(m), entry[0]);
        EXPECT_EQ(0, entry[1]);
        EXPECT_EQ(32 * m, tq::LoadU16BE(entry + 2));
        EXPECT_EQ(32, tq::LoadU16BE(entry + 6));
        EXPECT_EQ(128, tq::LoadU16BE(entry + 8));
    }
}

// A flash sector erased, written page by page and read back in 1024-byte
// reads gives the pages written; erased again it reads as 0xFF.
TEST_F(CardSim, FlashEraseWriteReadBack)
{
    CardSimChild sim;
    ASSERT_TRUE(sim.Start("flash"));
    ASSERT_TRUE(StartSender("flash"));
    const uint8_t block = cardflash::kGamutBlock;
    EXPECT_EQ(0, RunCommand(cardpack::kCmdNoReply, ParamPack(2, cardpack::kParamErasePage, block, 0)).result);
    for (uint8_t p = 0; p < 8; ++p)
        EXPECT_EQ(0, RunCommand(cardpack::kCmdNoReply, ParamPack(2, cardpack::kParamWrite, block, p, Page(p))).result);
    for (uint8_t first : {0, 4}) {
        const Exchange e = RunCommand(cardpack::kCmdMemoryRead, ParamPack(2, cardpack::kParamRead, block, first, {}, 1));
        ASSERT_EQ(0, e.result);
        ASSERT_EQ(1u, e.replies.size());
        for (uint8_t p = 0; p < 4; ++p) {
            const Bytes got(e.replies[0].begin() + long(15 + 256 * p), e.replies[0].begin() + long(15 + 256 * (p + 1)));
            EXPECT_EQ(Page(uint8_t(first + p)), got) << int(first + p);
        }
    }
    EXPECT_EQ(0, RunCommand(cardpack::kCmdNoReply, ParamPack(2, cardpack::kParamErasePage, block, 3)).result);
    const Exchange erased = RunCommand(cardpack::kCmdMemoryRead, ParamPack(2, cardpack::kParamRead, block, 0, {}, 1));
    ASSERT_EQ(0, erased.result);
    EXPECT_EQ(Bytes(1024, 0xFF), Bytes(erased.replies[0].begin() + 15, erased.replies[0].end()));
}

// What a chain keeps survives a restart under the same name; a second
// chain is a second adapter with cards of its own.
TEST_F(CardSim, StateSurvivesRestartAndChainsAreIndependent)
{
    {
        CardSimChild sim;
        ASSERT_TRUE(sim.Start("east", {"--cards=2"}));
        ASSERT_TRUE(StartSender("east"));
        EXPECT_EQ(0, RunCommand(cardpack::kCmdNoReply, RegisterWritePack(1, 76, {2})).result);
        EXPECT_EQ(0, RunCommand(cardpack::kCmdNoReply, ParamPack(1, cardpack::kParamWrite, 0x93, 16, Page(7))).result);
        EXPECT_EQ(0, sim.Stop());
    }
    CardSimChild east;
    CardSimChild west;
    ASSERT_TRUE(east.Start("east", {"--cards=2"}));
    ASSERT_TRUE(west.Start("west", {"--cards=3"}));
    EXPECT_TRUE(AdapterListed("east"));
    EXPECT_TRUE(AdapterListed("west"));

    ASSERT_TRUE(StartSender("east"));
    const Exchange reg = RunCommand(cardpack::kCmdMemoryRead, RegisterReadPack(1, 76, 1));
    ASSERT_EQ(0, reg.result);
    EXPECT_EQ(2, reg.replies[0][15]);
    const Exchange page = RunCommand(cardpack::kCmdMemoryRead, ParamPack(1, cardpack::kParamRead, 0x93, 16, {}, 1));
    ASSERT_EQ(0, page.result);
    EXPECT_EQ(Page(7), Bytes(page.replies[0].begin() + 15, page.replies[0].begin() + 15 + 256));
    EXPECT_EQ(E_FAIL, RunCommand(cardpack::kCmdCardQuery, CardQueryPack(2), 100).result);

    ASSERT_TRUE(StartSender("west"));
    EXPECT_EQ(0, RunCommand(cardpack::kCmdCardQuery, CardQueryPack(2)).result);
    const Exchange westReg = RunCommand(cardpack::kCmdMemoryRead, RegisterReadPack(1, 76, 1));
    ASSERT_EQ(0, westReg.result);
    EXPECT_EQ(0, westReg.replies[0][15]);
}

// 4096 page writes sent back to back under a virtual clock (their pacing
// sleeps cost nothing, so the frames leave as one burst) all land, in the
// order sent: the journal holds each frame as sent, the card's state file
// each page, once the simulator stopped.
TEST_F(CardSim, PageBurstOnVirtualClockLandsInJournalOrder)
{
    constexpr int kPages = 4096;
    CardSimChild sim;
    ASSERT_TRUE(sim.Start("burst", {"--cards=1", "--journal"}));
    tqtest::CCardSimSet set;
    ASSERT_TRUE(set.Open("burst"));
    std::vector<Bytes> sent;
    {
        tq::VirtualClock clock;
        tq::ScopedClock scoped(&clock);
        CDeviceSetIO* io = set.Set()->GetSetIO();
        for (int i = 0; i < kPages; ++i) {
            Bytes data = Page(uint8_t(i * 5));
            tq::StoreU16LE(data.data(), uint16_t(i));
            const Bytes pack = ParamPack(0, cardpack::kParamWrite, uint8_t(0x40 + i / 256), uint8_t(i % 256), data);
            ASSERT_EQ(0, io->SendCmd(0, cardpack::kCmdNoReply, 0, 0, 0, pack.data(), int32_t(pack.size())));
            Bytes frame(12);
            hvnnic::WriteCardAddresses(frame.data());
            frame.insert(frame.end(), pack.begin(), pack.end());
            sent.push_back(frame);
            tq::SleepMs(15);
        }
        EXPECT_EQ(int64_t(kPages) * 15000, clock.TotalSleptUs());
    }
    set.Close();
    ASSERT_EQ(0, sim.Stop());

    std::vector<Bytes> journal;
    ASSERT_TRUE(tqtest::ReadCardJournal("burst", journal));
    ASSERT_EQ(sent.size(), journal.size());
    for (size_t i = 0; i < sent.size(); ++i)
        ASSERT_EQ(sent[i], journal[i]) << "frame " << i;
    cardsim::SSimCard card;
    ASSERT_TRUE(tqtest::LoadCardState("burst", 0, card));
    for (int i = 0; i < kPages; ++i) {
        const cardsim::Page page = card.ReadPage(uint16_t((0x40 + i / 256) << 8 | (i % 256)));
        ASSERT_EQ(uint16_t(i), tq::LoadU16LE(page.data())) << "page " << i;
    }
}

// Without --journal no journal is written; a new run starts a new journal.
TEST_F(CardSim, JournalOnlyWhenAskedAndNewEachRun)
{
    {
        CardSimChild sim;
        ASSERT_TRUE(sim.Start("quiet", {"--cards=1"}));
        ASSERT_TRUE(StartSender("quiet"));
        EXPECT_EQ(0, RunCommand(cardpack::kCmdCardQuery, CardQueryPack(0)).result);
        ASSERT_EQ(0, sim.Stop());
    }
    std::vector<Bytes> frames;
    EXPECT_FALSE(tqtest::ReadCardJournal("quiet", frames));
    for (int run = 0; run < 2; ++run) {
        CardSimChild sim;
        ASSERT_TRUE(sim.Start("quiet", {"--cards=1", "--journal"}));
        ASSERT_TRUE(StartSender("quiet"));
        EXPECT_EQ(0, RunCommand(cardpack::kCmdCardQuery, CardQueryPack(0)).result);
        ASSERT_EQ(0, sim.Stop());
        ASSERT_TRUE(tqtest::ReadCardJournal("quiet", frames));
        ASSERT_EQ(1u, frames.size()) << run;
        EXPECT_EQ(CardQueryPack(0), Bytes(frames[0].begin() + 12, frames[0].end()));
    }
}

// Each failure switch ends the exchange in the chain's documented error, and
// the chain answers normally afterwards.
TEST_F(CardSim, FailureSwitchesEndInChainErrors)
{
    struct Case {
        const char* name;
        std::vector<std::string> switches;
        uint32_t command;
        Bytes pack;
        int32_t timeoutMs;
    } cases[] = {
        {"late", {"--late=300"}, cardpack::kCmdCardQuery, CardQueryPack(0), 100},
        {"drop", {"--drop=7"}, cardpack::kCmdCardQuery, CardQueryPack(0), 100},
        {"corrupt", {"--corrupt=7"}, cardpack::kCmdCardQuery, CardQueryPack(0), 300},
        {"silent", {"--silent-from=1"}, cardpack::kCmdCardQuery, CardQueryPack(1), 100},
        {"stateless", {"--drop=7"}, cardpack::kCmdModuleState, ModuleStateQueryPack(), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardSimChild sim;
        ASSERT_TRUE(sim.Start(std::string("fail-") + c.name, c.switches));
        ASSERT_TRUE(StartSender(std::string("fail-") + c.name));
        const Exchange failed = RunCommand(c.command, c.pack, c.timeoutMs, 4 * 1024);
        EXPECT_EQ(E_FAIL, failed.result);
        EXPECT_TRUE(failed.replies.empty());
        EXPECT_LT(failed.elapsedMs, c.timeoutMs + 1000);
        // The chain is usable afterwards: a late answer has arrived and is
        // cleared, other kinds and other cards answer.
        std::this_thread::sleep_for(std::chrono::milliseconds(350));
        const Exchange after = RunCommand(cardpack::kCmdMemoryRead, RegisterReadPack(0, 64, 1), 1000);
        EXPECT_EQ(0, after.result);
        EXPECT_EQ(1u, after.replies.size());
        Nic_SenderStop();
    }
}

// The rates strike answers one by one: lost, garbled (a wrong frame type) or
// sent twice; the same seed strikes the same answers on every run.
TEST_F(CardSim, RatesStrikeAnswersOneByOne)
{
    constexpr int kQueries = 200;
    struct Case {
        const char* name;
        std::vector<std::string> switches;
        int lowest, highest;     // answers that come back of kQueries
        int garbledLowest, garbledHighest;
    } cases[] = {
        {"lost", {"--drop-rate=40", "--fault-seed=5"}, 90, 150, 0, 0},
        {"all-lost", {"--drop-rate=100"}, 0, 0, 0, 0},
        {"garbled", {"--corrupt-rate=30"}, kQueries, kQueries, 35, 85},
        {"doubled", {"--double"}, 2 * kQueries, 2 * kQueries, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<Bytes>> runs;
        for (int run = 0; run < 2; ++run) {
            CardSimChild sim;
            ASSERT_TRUE(sim.Start(std::string("rate-") + c.name, c.switches));
            CardPeer peer(std::string("rate-") + c.name);
            ASSERT_TRUE(peer.Connected());
            for (int q = 0; q < kQueries; ++q)
                peer.Send(CardQueryPack(uint16_t(q % 4)));
            runs.push_back(peer.Answers());
        }
        const std::vector<Bytes>& answers = runs.front();
        EXPECT_EQ(runs[1], answers) << "the same seed strikes the same answers";
        EXPECT_GE(int(answers.size()), c.lowest);
        EXPECT_LE(int(answers.size()), c.highest);
        int garbled = 0;
        for (const Bytes& a : answers)
            garbled += a[cardpack::kReplyType] == 0x08 ? 0 : 1;
        EXPECT_GE(garbled, c.garbledLowest);
        EXPECT_LE(garbled, c.garbledHighest);
    }
}

// A card that falls silent part way: it answers until the first pack of the
// kind named reaches it, takes that pack and every later frame, and answers
// nothing more; the other cards answer on.
TEST_F(CardSim, ACardFallsSilentAtThePackNamed)
{
    CardSimChild sim;
    ASSERT_TRUE(sim.Start("falls-silent", {"--cards=3", "--silent-after=1:25"}));
    ASSERT_TRUE(StartSender("falls-silent"));
    EXPECT_EQ(0, RunCommand(cardpack::kCmdCardQuery, CardQueryPack(1)).result);
    const Exchange read = RunCommand(cardpack::kCmdMemoryRead, RegisterReadPack(1, 64, 1), 300);
    EXPECT_EQ(E_FAIL, read.result) << "the register read is the pack it falls silent at";
    EXPECT_EQ(E_FAIL, RunCommand(cardpack::kCmdCardQuery, CardQueryPack(1), 300).result);
    EXPECT_EQ(0, RunCommand(cardpack::kCmdCardQuery, CardQueryPack(0)).result);
    EXPECT_EQ(0, RunCommand(cardpack::kCmdCardQuery, CardQueryPack(2)).result);
}

// The simulator vanishing in the middle of an exchange ends it in a
// time-out; the adapter leaves the list, and a simulator of the same name
// started again is reached without starting the sender again.
TEST_F(CardSim, SimulatorVanishesMidExchange)
{
    CardSimChild sim;
    ASSERT_TRUE(sim.Start("gone", {"--drop=7"}));
    ASSERT_TRUE(StartSender("gone"));
    auto pending = std::async(std::launch::async, [] { return RunCommand(cardpack::kCmdCardQuery, CardQueryPack(0), 600); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    sim.Kill();
    const Exchange e = pending.get();
    EXPECT_EQ(E_FAIL, e.result);
    EXPECT_GE(e.elapsedMs, 500);
    EXPECT_FALSE(AdapterListed("gone"));
    EXPECT_EQ(E_FAIL, RunCommand(cardpack::kCmdCardQuery, CardQueryPack(0), 100).result);

    CardSimChild again;
    ASSERT_TRUE(again.Start("gone"));
    EXPECT_EQ(0, RunCommand(cardpack::kCmdCardQuery, CardQueryPack(0)).result);
}

// Packets larger than an Ethernet frame never cross the virtual wire: the
// sender refuses to write one, the simulator ignores one, and the sender
// drops one a peer sends.
TEST_F(CardSim, OversizedPacketsDropped)
{
    CardSimChild sim;
    ASSERT_TRUE(sim.Start("big"));
    ASSERT_TRUE(StartSender("big"));
    Bytes huge(hvnnic::kCardSimMaxFrame + 1, 0);
    hvnnic::WriteCardAddresses(huge.data());
    EXPECT_LT(Nic_Write(huge.data(), int(huge.size())), 0);

    const int fd = hvnnic::ConnectCardSim(hvnnic::CardSimRootFolder() + "big/");
    ASSERT_GE(fd, 0);
    Bytes query(12);
    hvnnic::WriteCardAddresses(query.data());
    const Bytes pack = CardQueryPack(0);
    query.insert(query.end(), pack.begin(), pack.end());
    Bytes padded = query;
    padded.resize(4000);   // a valid query, but far beyond a frame
    ASSERT_EQ(ssize_t(padded.size()), ::send(fd, padded.data(), padded.size(), 0));
    ASSERT_EQ(ssize_t(query.size()), ::send(fd, query.data(), query.size(), 0));
    uint8_t answer[4096];
    const ssize_t n = ::recv(fd, answer, sizeof answer, 0);
    EXPECT_EQ(ssize_t(cardpack::kReplyDetectData + RCV_DETECT_DATA_SIZE), n);
    ::close(fd);
    EXPECT_EQ(0, RunCommand(cardpack::kCmdCardQuery, CardQueryPack(0)).result);
}

// The sender drops what a peer sends beyond an Ethernet frame and what does
// not carry the card addresses, and takes the next card frame.
TEST_F(CardSim, SenderFiltersWhatThePeerSends)
{
    // This test is the peer: a socket of its own named in a folder.
    const std::string folder = hvnnic::CardSimRootFolder() + "peer/";
    ASSERT_TRUE(tq::MakeDirectories(folder));
    const std::string socketName = "velmora-cardsim-test-" + std::to_string(::getpid());
    const int listener = hvnnic::ListenCardSim(socketName);
    ASSERT_GE(listener, 0);
    std::ofstream(folder + hvnnic::kCardSimSocketFile) << socketName << "\n";
    ASSERT_TRUE(StartSender("peer"));
    const int peer = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(peer, 0);

    Bytes frame(100, 0x5A);
    hvnnic::WriteCardAddresses(frame.data());
    Bytes oversized(3000, 0x5A);
    hvnnic::WriteCardAddresses(oversized.data());
    Bytes stranger = frame;
    stranger[0] = 0x02;
    for (const Bytes* b : {&oversized, &stranger, &frame})
        ASSERT_EQ(ssize_t(b->size()), ::send(peer, b->data(), b->size(), 0));
    Nic_SetBlockFlags(1);
    uint8_t buffer[NIC_MAX_FRAME] = {};
    int32_t length = 0;
    EXPECT_EQ(0, Nic_Read(buffer, &length, 500, 0, 0));
    EXPECT_EQ(frame, Bytes(buffer, buffer + length));
    EXPECT_LT(Nic_Read(buffer, &length, 50, 0, 0), 0);
    Nic_SetBlockFlags(0);
    ::close(peer);
    ::close(listener);
}

// A flash area the program's card closed is in its state file and stays
// there across a restart; one left open when the program stops is lost.
TEST_F(CardSim, FlashAreasKeptOnlyWhenClosed)
{
    const Bytes table = {0x12, 0x34, 0x56, 0x78, 0x9A};
    {
        CardSimChild sim;
        ASSERT_TRUE(sim.Start("areas", {"--cards=2"}));
        ASSERT_TRUE(StartSender("areas"));
        for (const Bytes& pack : {FlashAreaPack(0, cardpack::kFlashOpen, 15, 0, 5), FlashDataPack(0, 0x400000, table),
                                  FlashAreaPack(0, cardpack::kFlashClose, 15, 0, 5),
                                  FlashAreaPack(1, cardpack::kFlashOpen, 7, 1, 3), FlashDataPack(1, 0x800000, {1, 2, 3})})
            EXPECT_EQ(0, RunCommand(cardpack::kCmdNoReply, pack).result);
        EXPECT_EQ(0, sim.Stop());
    }
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        if (run == 1) {
            CardSimChild again;
            ASSERT_TRUE(again.Start("areas", {"--cards=2"}));
            ASSERT_TRUE(StartSender("areas"));
            EXPECT_EQ(0, RunCommand(cardpack::kCmdNoReply, RegisterWritePack(0, 76, {1})).result);
            EXPECT_EQ(0, again.Stop());
        }
        cardsim::SSimCard card0, card1;
        ASSERT_TRUE(tqtest::LoadCardState("areas", 0, card0));
        const cardsim::FlashAreas kept = cardsim::LoadFlashAreas(card0);
        ASSERT_EQ(1u, kept.size());
        EXPECT_EQ(table, kept.at(cardsim::FlashAreaKey(15, 0, 0)));
        if (tqtest::LoadCardState("areas", 1, card1)) {
            EXPECT_TRUE(cardsim::LoadFlashAreas(card1).empty());
        }
    }
}

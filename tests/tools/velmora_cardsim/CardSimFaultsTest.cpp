// The card simulator's seeded faults on their frames: requests lost (the
// cards keep nothing of them), doubled (taken twice: the frame counter),
// garbled (the damaged byte is what a card keeps) and late (overtaken by
// later requests); answers garbled in their data only; one faulty card
// among healthy ones; the same seed striking the same frames; the counts of
// what struck in the data folder's file "faults"; the options refused with
// a clear message. The state files are decoded here by their layout, the
// faults file by its text.
#include "CardPeer.h"
#include "CardSimTestSupport.h"

#include "CardChain.h"
#include "CardSimOptions.h"
#include "support/CardSimChild.h"
#include "support/CardSimState.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace cardsimtest;
using tqtest::CardSimChild;

namespace {

// A card's state file: "VCRD", a 32-bit version, the 372-byte record, the
// 1024 registers, the 256 registers of area B, then the frame counters
// (32-bit little-endian: frames taken, frames refused).
constexpr size_t kStateRegisters = 8 + 372;
constexpr size_t kStateFrames = kStateRegisters + 1024 + 256;

// Card query answers carry the 372-byte record from frame byte 13, register
// reads their bytes from 15 (the card addresses 0-11, the type at 12).
constexpr size_t kAnswerType = 12;
constexpr size_t kQueryRecordAt = 13;
constexpr size_t kQueryRecordBytes = 372;
constexpr size_t kReadDataAt = 15;

Bytes StateFile(const std::string& chain, int card)
{
    std::ifstream in(tqtest::CardSimFolder(chain) + "card-" + std::to_string(card) + ".state", std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint32_t FramesTaken(const Bytes& state)
{
    if (state.size() < kStateFrames + 4)
        return 0;
    return uint32_t(state[kStateFrames]) | uint32_t(state[kStateFrames + 1]) << 8
           | uint32_t(state[kStateFrames + 2]) << 16 | uint32_t(state[kStateFrames + 3]) << 24;
}

Bytes Registers(const Bytes& state, size_t at, size_t n)
{
    if (state.size() < kStateRegisters + at + n)
        return {};
    return Bytes(state.begin() + long(kStateRegisters + at), state.begin() + long(kStateRegisters + at + n));
}

// The faults file of a chain: NAME=COUNT lines.
std::map<std::string, uint64_t> FaultCounts(const std::string& chain)
{
    std::map<std::string, uint64_t> counts;
    std::ifstream in(tqtest::CardSimFolder(chain) + "faults");
    std::string line;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos)
            counts[line.substr(0, eq)] = std::stoull(line.substr(eq + 1));
    }
    return counts;
}

// Every count the file must hold, those not named 0.
std::map<std::string, uint64_t> Expected(const std::map<std::string, uint64_t>& named)
{
    std::map<std::string, uint64_t> all = {
        {"requests-lost", 0},      {"requests-garbled", 0},    {"requests-doubled", 0},
        {"requests-late", 0},      {"answers-lost", 0},        {"answers-garbled", 0},
        {"answers-doubled", 0},    {"answers-late", 0},        {"fault-card-requests", 0},
        {"fault-card-answers", 0}, {"silent-frames", 0},
    };
    for (const auto& [name, count] : named)
        all[name] = count;
    return all;
}

// Starts `sim` on the chain of three cards `chain` with `switches`; the
// cards' state files as they start.
bool StartThreeCards(CardSimChild& sim, const std::string& chain, const std::vector<std::string>& switches,
                     Bytes (&before)[3])
{
    std::vector<std::string> args = {"--cards=3"};
    args.insert(args.end(), switches.begin(), switches.end());
    if (!sim.Start(chain, args))
        return false;
    for (int k = 0; k < 3; ++k)
        before[k] = StateFile(chain, k);
    return true;
}

class CardSimFaults : public ::testing::Test {
protected:
    tqtest::TempHome home;
};

} // namespace

TEST(CardSimFaultOptions, RefusedWithAClearMessage)
{
    struct SCase {
        std::vector<std::string> args;
        const char* message;   // a part of the error; nullptr: taken
    };
    const SCase cases[] = {
        {{"--request-drop-rate=40", "--request-corrupt-rate=100", "--request-double-rate=0", "--fault-seed=3"}, nullptr},
        {{"--request-late=20-150", "--request-late-rate=30", "--corrupt-where=payload"}, nullptr},
        {{"--request-late=0-5", "--fault-card=3", "--cards=4"}, nullptr},
        {{"--corrupt-where=head", "--drop-rate=5", "--fault-card=0"}, nullptr},
        {{"--request-drop-rate=101"}, "bad value in --request-drop-rate=101 (a percentage 0..100)"},
        {{"--request-corrupt-rate"}, "bad value in --request-corrupt-rate (a percentage 0..100)"},
        {{"--request-double-rate=x"}, "bad value in --request-double-rate=x"},
        {{"--request-late=150-20"}, "(MIN[-MAX] milliseconds, MIN <= MAX <= 60000, MAX above 0)"},
        {{"--request-late=0"}, "bad value in --request-late=0"},
        {{"--request-late=60001"}, "bad value in --request-late=60001"},
        {{"--request-late=5-"}, "bad value in --request-late=5-"},
        {{"--request-late-rate=50"}, "--request-late-rate needs --request-late=MIN[-MAX]"},
        {{"--corrupt-where=data"}, "bad value in --corrupt-where=data (head or payload)"},
        {{"--fault-card=1"}, "--fault-card names the card the rates strike"},
        {{"--fault-card=1", "--late=100"}, "--fault-card names the card the rates strike"},
        {{"--fault-card=4", "--drop-rate=5"}, "--fault-card names card 4 of a chain of 4"},
        {{"--fault-card=1@2", "--drop-rate=5"}, "bad value in --fault-card=1@2"},
        {{"--fault-card=-1", "--drop-rate=5"}, "bad value in --fault-card=-1"},
        {{"--double=1"}, "bad value in --double=1 (no value)"},
        {{"--faults-from=35", "--request-drop-rate=20"}, nullptr},
        {{"--faults-from=0x1A:40", "--late=100"}, nullptr},
        {{"--faults-from=255:1000000000", "--drop=7"}, nullptr},
        {{"--faults-from=7", "--silent-after=1:7"}, nullptr},
        {{"--faults-from=26", "--silent-from=2"}, nullptr},
        {{"--faults-from=26", "--corrupt=7"}, nullptr},
        {{"--faults-from=35"}, "--faults-from holds the faults back until its pack: give a fault switch with it"},
        {{"--faults-from=35", "--corrupt-where=payload", "--fault-seed=4", "--bad-crc=0:1", "--save-busy=never",
          "--corrupt-rows=2", "--short-reply=1", "--late=0"},
         "--faults-from holds the faults back"},
        {{"--faults-from=256", "--double"},
         "bad value in --faults-from=256 (KIND[:N], a pack kind 0..255 and its N-th pack, N 1..1000000000)"},
        {{"--faults-from=35:0", "--double"}, "bad value in --faults-from=35:0 (KIND[:N]"},
        {{"--faults-from=35:", "--double"}, "bad value in --faults-from=35: (KIND[:N]"},
        {{"--faults-from=:2", "--double"}, "bad value in --faults-from=:2 (KIND[:N]"},
        {{"--faults-from=35:2:3", "--double"}, "bad value in --faults-from=35:2:3 (KIND[:N]"},
        {{"--faults-from=35:1000000001", "--double"}, "bad value in --faults-from=35:1000000001"},
        {{"--faults-from", "--double"}, "bad value in --faults-from (KIND[:N]"},
        {{"--faults-from=-1", "--double"}, "bad value in --faults-from=-1"},
        {{"--request-drop=114:2", "--fault-card=1"}, nullptr},
        {{"--faults-from=35", "--request-drop=0x72"}, nullptr},
        {{"--request-drop=256"}, "bad value in --request-drop=256 (KIND[:N], a pack kind 0..255 and its N-th pack"},
        {{"--request-drop=114:0"}, "bad value in --request-drop=114:0 (KIND[:N]"},
        {{"--request-drop"}, "bad value in --request-drop (KIND[:N]"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.args.front());
        cardsim::SCardSimOptions o;
        std::string error;
        EXPECT_EQ(cardsim::ParseCardSimOptions(c.args, o, error), c.message == nullptr) << error;
        if (c.message) {
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
        }
    }
    cardsim::SCardSimOptions o;
    std::string error;
    ASSERT_TRUE(cardsim::ParseCardSimOptions({"--request-late=20-150", "--request-late-rate=30", "--fault-card=2",
                                              "--request-drop-rate=7", "--corrupt-where=payload"},
                                             o, error));
    const cardsim::SFaultRates& r = o.switches.rates;
    EXPECT_EQ(20, r.requestLateMinMs);
    EXPECT_EQ(150, r.requestLateMaxMs);
    EXPECT_EQ(30, r.requestLatePercent);
    EXPECT_EQ(7, r.requestDropPercent);
    EXPECT_EQ(2, r.faultCard);
    EXPECT_EQ(cardsim::ECorruptWhere::Payload, r.corruptWhere);
    ASSERT_TRUE(cardsim::ParseCardSimOptions({"--faults-from=26:40", "--double"}, o, error));
    EXPECT_EQ(26, o.switches.faultsFrom.kind);
    EXPECT_EQ(40, o.switches.faultsFrom.nth);
    ASSERT_TRUE(cardsim::ParseCardSimOptions({"--faults-from=35", "--double"}, o, error));
    EXPECT_EQ(35, o.switches.faultsFrom.kind);
    EXPECT_EQ(1, o.switches.faultsFrom.nth);
    ASSERT_TRUE(cardsim::ParseCardSimOptions({"--request-drop=114:3"}, o, error));
    EXPECT_EQ(114, o.switches.rates.requestDrop.kind);
    EXPECT_EQ(3, o.switches.rates.requestDrop.nth);
    EXPECT_TRUE(o.switches.rates.AnyRequestFault());
    cardsim::SCardSimOptions defaults;
    EXPECT_FALSE(defaults.switches.faultsFrom.Given());
    EXPECT_EQ(cardsim::ECorruptWhere::Head, defaults.switches.rates.corruptWhere);
    EXPECT_FALSE(defaults.switches.rates.AnyFault());
}

// The data of a request, which a garble may damage: the bytes the card keeps
// or uses, never its head (a frame offset counts the 12 address bytes).
TEST(CardChainRequestData, TheBytesTheCardsKeep)
{
    const Bytes value = {1, 2, 3, 4, 5};
    Bytes flash = FlashDataPack(0, 0x1000, Bytes(300, 7));
    struct SCase {
        const char* what;
        Bytes pack;
        bool data;
        size_t at, bytes;
    };
    const SCase cases[] = {
        {"register write", RegisterWritePack(0, 64, value), true, 12 + 14, 5},
        {"page write", ParamPack(0, 0x85, 3, 4, Bytes(256, 9)), true, 12 + 10, 256},
        {"flash data", flash, true, 12 + 14, 300},
        {"test mode", TestModePack(0, 1, 1000), true, 12 + 6, 6},
        {"card query", CardQueryPack(0), false, 0, 0},
        {"register read", RegisterReadPack(0, 64, 4), false, 0, 0},
        {"page read", ParamPack(0, 0x44, 3, 4), false, 0, 0},
        {"block erase", ParamPack(0, 0x23, 3, 0), false, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes frame(12, 0);
        frame.insert(frame.end(), c.pack.begin(), c.pack.end());
        size_t at = 0;
        size_t bytes = 0;
        ASSERT_EQ(cardsim::CCardChain::RequestData(frame.data(), frame.size(), at, bytes), c.data);
        if (c.data) {
            EXPECT_EQ(c.at, at);
            EXPECT_EQ(c.bytes, bytes);
        }
    }
    // A count past the frame is cut to it.
    Bytes frame(12, 0);
    const Bytes pack = RegisterWritePack(0, 64, value);
    frame.insert(frame.end(), pack.begin(), pack.end());
    frame[12 + 10] = 0x7F;
    size_t at = 0;
    size_t bytes = 0;
    ASSERT_TRUE(cardsim::CCardChain::RequestData(frame.data(), frame.size(), at, bytes));
    EXPECT_EQ(frame.size(), at + bytes);
}

// One run a case on three cards: a 16-byte register write to every card,
// then a card query of card 0 and of card 1. What each card keeps and what
// answers come back show the fault; the faults file counts it.
TEST_F(CardSimFaults, RequestFaultsShowInWhatTheCardsKeep)
{
    enum EKept { Kept, Untouched, Garbled };
    struct SCase {
        const char* name;
        std::vector<std::string> switches;
        size_t answers;
        EKept kept[3];
        uint32_t frames[3];   // frames each card took
        std::map<std::string, uint64_t> counts;
    };
    const SCase cases[] = {
        {"clean", {}, 2, {Kept, Kept, Kept}, {2, 2, 1}, {}},
        {"lost", {"--request-drop-rate=100"}, 0, {Untouched, Untouched, Untouched}, {0, 0, 0}, {{"requests-lost", 3}}},
        {"doubled", {"--request-double-rate=100"}, 4, {Kept, Kept, Kept}, {4, 4, 2}, {{"requests-doubled", 3}}},
        {"garbled", {"--request-corrupt-rate=100"}, 2, {Garbled, Garbled, Garbled}, {2, 2, 1}, {{"requests-garbled", 1}}},
        {"one lost", {"--fault-card=1", "--request-drop-rate=100"}, 1, {Kept, Untouched, Kept}, {2, 0, 1},
         {{"requests-lost", 2}, {"fault-card-requests", 2}}},
        {"one garbled", {"--fault-card=1", "--request-corrupt-rate=100"}, 2, {Kept, Garbled, Kept}, {2, 2, 1},
         {{"requests-garbled", 1}, {"fault-card-requests", 2}, {"fault-card-answers", 1}}},
        {"one doubled", {"--fault-card=1", "--request-double-rate=100"}, 3, {Kept, Kept, Kept}, {2, 4, 1},
         {{"requests-doubled", 2}, {"fault-card-requests", 2}, {"fault-card-answers", 2}}},
        {"one's answers lost", {"--fault-card=1", "--drop-rate=100"}, 1, {Kept, Kept, Kept}, {2, 2, 1},
         {{"answers-lost", 1}, {"fault-card-requests", 2}, {"fault-card-answers", 1}}},
        {"the second query lost", {"--request-drop=7:2"}, 1, {Kept, Kept, Kept}, {2, 1, 1}, {{"requests-lost", 1}}},
        {"the write lost", {"--request-drop=25"}, 2, {Untouched, Untouched, Untouched}, {0, 0, 0},
         {{"requests-lost", 1}}},
    };
    const Bytes value = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                         0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F};
    constexpr size_t kAt = 100;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string chain = "req-" + std::to_string(&c - cases);
        CardSimChild sim;
        Bytes before[3];
        ASSERT_TRUE(StartThreeCards(sim, chain, c.switches, before));
        CardPeer peer(chain);
        ASSERT_TRUE(peer.Connected());
        peer.Send(RegisterWritePack(0xFFFF, kAt, value));
        peer.Send(CardQueryPack(0));
        peer.Send(CardQueryPack(1));
        EXPECT_EQ(c.answers, peer.Answers(150).size());
        ASSERT_EQ(0, sim.Stop());
        std::vector<size_t> garbledAt;
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE("card " + std::to_string(k));
            const Bytes after = StateFile(chain, k);
            EXPECT_EQ(FramesTaken(before[k]) + c.frames[k], FramesTaken(after));
            switch (c.kept[k]) {
            case Untouched:
                EXPECT_EQ(before[k], after) << "a lost request changes nothing a card keeps";
                break;
            case Kept:
                EXPECT_EQ(value, Registers(after, kAt, value.size()));
                break;
            case Garbled: {
                const std::vector<size_t> wrong = Differences(value, Registers(after, kAt, value.size()));
                ASSERT_EQ(1u, wrong.size()) << "one byte of the data damaged, and kept";
                garbledAt.push_back(wrong.front());
                // Nothing else of the registers changed.
                EXPECT_EQ(Registers(before[k], 0, kAt), Registers(after, 0, kAt));
                EXPECT_EQ(Registers(before[k], kAt + value.size(), 1024 - kAt - value.size()),
                          Registers(after, kAt + value.size(), 1024 - kAt - value.size()));
                break;
            }
            }
        }
        if (garbledAt.size() == 3) {
            EXPECT_TRUE(garbledAt[0] == garbledAt[1] && garbledAt[1] == garbledAt[2]) << "one frame, one damage";
        }
        EXPECT_EQ(Expected(c.counts), FaultCounts(chain));
    }
}

// A garbled answer of --corrupt-where=payload differs from the clean one in
// one byte of its data: the card record of a card query, the bytes of a
// register read; its head and length are as sent. The faulty card's
// answers alone are garbled.
TEST_F(CardSimFaults, PayloadGarbledAnswersDifferInTheirDataOnly)
{
    // One chain, run three times: the cards' serial numbers come from its name.
    uint64_t garbledCount = 0;
    auto answers = [&garbledCount](const std::vector<std::string>& switches) {
        std::vector<std::string> args = {"--cards=2"};
        args.insert(args.end(), switches.begin(), switches.end());
        CardSimChild sim;
        EXPECT_TRUE(sim.Start("payload", args));
        CardPeer peer("payload");
        peer.Send(RegisterWritePack(0xFFFF, 200, {0xC1, 0xC2, 0xC3, 0xC4}));
        for (uint16_t card = 0; card < 2; ++card) {
            peer.Send(CardQueryPack(card));
            peer.Send(RegisterReadPack(card, 200, 4));
        }
        const std::vector<Bytes> got = peer.Answers(150);
        EXPECT_EQ(0, sim.Stop());
        garbledCount = FaultCounts("payload")["answers-garbled"];
        return got;
    };
    const std::vector<Bytes> clean = answers({});
    const std::vector<Bytes> garbled = answers({"--corrupt-rate=100", "--corrupt-where=payload"});
    EXPECT_EQ(4u, garbledCount);
    const std::vector<Bytes> one = answers({"--corrupt-rate=100", "--corrupt-where=payload", "--fault-card=1"});
    EXPECT_EQ(2u, garbledCount);
    ASSERT_EQ(4u, clean.size());
    ASSERT_EQ(4u, garbled.size());
    ASSERT_EQ(4u, one.size());
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const bool query = i % 2 == 0;
        ASSERT_EQ(clean[i].size(), garbled[i].size());
        const std::vector<size_t> wrong = Differences(clean[i], garbled[i]);
        ASSERT_EQ(1u, wrong.size());
        if (query) {
            EXPECT_GE(wrong.front(), kQueryRecordAt);
            EXPECT_LT(wrong.front(), kQueryRecordAt + kQueryRecordBytes);
        } else {
            EXPECT_GE(wrong.front(), kReadDataAt);
            EXPECT_LT(wrong.front(), kReadDataAt + 4);
        }
        EXPECT_EQ(clean[i][kAnswerType], garbled[i][kAnswerType]);
        // Card 0's answers come first and are clean with the fault on card 1.
        EXPECT_EQ(i < 2 ? 0u : 1u, Differences(clean[i], one[i]).size());
    }
}

// A late request is overtaken by a later one: the faulty card's read,
// sent first, is answered after the healthy card's; under a delay range the
// write held longest lands last, whatever came after it.
TEST_F(CardSimFaults, LateRequestsAreOvertaken)
{
    {
        CardSimChild sim;
        ASSERT_TRUE(sim.Start("late-one", {"--cards=2", "--fault-card=1", "--request-late=300"}));
        CardPeer peer("late-one");
        peer.Send(RegisterWritePack(0, 64, {0xA1}));
        peer.Send(RegisterWritePack(1, 64, {0xB2}));
        peer.Send(RegisterReadPack(1, 64, 1));
        peer.Send(RegisterReadPack(0, 64, 1));
        const std::vector<Bytes> got = peer.Answers(600);
        ASSERT_EQ(2u, got.size());
        EXPECT_EQ(0xA1, got[0][kReadDataAt]) << "card 0's read, sent last, answered first";
        EXPECT_EQ(0xB2, got[1][kReadDataAt]);
        ASSERT_EQ(0, sim.Stop());
        EXPECT_EQ(Expected({{"requests-late", 2}, {"fault-card-requests", 2}, {"fault-card-answers", 1}}),
                  FaultCounts("late-one"));
    }
    // Seed 30 draws the twelve delays 57 96 83 39 71 24 76 82 75 61 150 22
    // ms: the eleventh write is taken last.
    CardSimChild sim;
    ASSERT_TRUE(sim.Start("late-range", {"--cards=1", "--request-late=20-150", "--fault-seed=30"}));
    const Bytes before = StateFile("late-range", 0);
    CardPeer peer("late-range");
    for (uint8_t v = 1; v <= 12; ++v)
        peer.Send(RegisterWritePack(0, 64, {v}));
    // Stopping takes every request still held: wait until the last is due.
    peer.Answers(300);
    ASSERT_EQ(0, sim.Stop());
    EXPECT_EQ(Bytes{11}, Registers(StateFile("late-range", 0), 64, 1));
    EXPECT_EQ(FramesTaken(before) + 12, FramesTaken(StateFile("late-range", 0)));
    EXPECT_EQ(Expected({{"requests-late", 12}}), FaultCounts("late-range"));
}

// The same seed strikes the same requests on every run; another seed
// others. Forty one-byte writes, a register each, half of them lost.
TEST_F(CardSimFaults, TheSameSeedStrikesTheSameRequests)
{
    auto written = [](const std::string& chain, const std::string& seed, uint64_t& lost) {
        CardSimChild sim;
        EXPECT_TRUE(sim.Start(chain, {"--cards=1", "--request-drop-rate=50", "--fault-seed=" + seed}));
        CardPeer peer(chain);
        for (uint8_t r = 0; r < 40; ++r)
            peer.Send(RegisterWritePack(0, 300 + r, {uint8_t(r + 1)}));
        peer.Send(RegisterReadPack(0, 300, 40));
        peer.Answers(100);
        EXPECT_EQ(0, sim.Stop());
        lost = FaultCounts(chain)["requests-lost"];
        return Registers(StateFile(chain, 0), 300, 40);
    };
    uint64_t lost[3] = {};
    const Bytes first = written("seed-a", "9", lost[0]);
    const Bytes again = written("seed-b", "9", lost[1]);
    const Bytes other = written("seed-c", "10", lost[2]);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    EXPECT_EQ(lost[0], lost[1]);
    size_t taken = 0;
    for (size_t r = 0; r < first.size(); ++r) {
        EXPECT_TRUE(first[r] == 0 || first[r] == r + 1) << r;
        taken += first[r] != 0 ? 1 : 0;
    }
    EXPECT_GT(taken, 8u);
    EXPECT_LT(taken, 32u);
    // The read at the end is a request too.
    EXPECT_GE(lost[0], 40 - taken);
    EXPECT_LE(lost[0], 41 - taken);
}

// --faults-from holds every fault back until its pack comes: the frames
// before it are taken and answered exactly as on a clean chain, and the
// faults strike from that pack on. One run a case on three cards (the chain
// folder new each time, so the cards are the same): a write to every card,
// a query and a read of card 1, a query of card 2; upgrade mode on (kind
// 35, frame 5); a second write; upgrade mode off (kind 35, frame 7); a third
// write, the query, the read and the query again.
TEST_F(CardSimFaults, FaultsHeldBackUntilTheirPack)
{
    enum EKept { Kept, Untouched, Garbled };
    struct SAfter {
        size_t clean;   // the clean run's answer it is (3..5)
        bool garbled;   // differing from it in one byte of its data
    };
    struct SCase {
        const char* name;
        std::vector<std::string> switches;
        std::vector<SAfter> after;   // the answers after the pack
        EKept second[3], third[3];   // the second and third writes on each card
        uint32_t frames[3];          // frames each card took
        std::map<std::string, uint64_t> counts;
    };
    const std::vector<SAfter> asClean = {{3, false}, {4, false}, {5, false}};
    const SCase cases[] = {
        {"clean", {}, asClean, {Kept, Kept, Kept}, {Kept, Kept, Kept}, {5, 9, 7}, {}},
        {"requests lost from the first pack",
         {"--request-drop-rate=100", "--faults-from=35"},
         {},
         {Untouched, Untouched, Untouched},
         {Untouched, Untouched, Untouched},
         {1, 3, 2},
         {{"requests-lost", 7}, {"faults-from-frame", 5}}},
        {"requests lost from the second pack",
         {"--request-drop-rate=100", "--faults-from=35:2"},
         {},
         {Kept, Kept, Kept},
         {Untouched, Untouched, Untouched},
         {3, 5, 4},
         {{"requests-lost", 5}, {"faults-from-frame", 7}}},
        {"a third pack never comes",
         {"--request-drop-rate=100", "--drop-rate=100", "--late=5000", "--faults-from=35:3"},
         asClean,
         {Kept, Kept, Kept},
         {Kept, Kept, Kept},
         {5, 9, 7},
         {{"faults-from-frame", 0}}},
        {"answers doubled and garbled",
         {"--double", "--corrupt-rate=100", "--corrupt-where=payload", "--faults-from=35"},
         {{3, true}, {3, true}, {4, true}, {4, true}, {5, true}, {5, true}},
         {Kept, Kept, Kept},
         {Kept, Kept, Kept},
         {5, 9, 7},
         {{"answers-garbled", 3}, {"answers-doubled", 3}, {"faults-from-frame", 5}}},
        {"a kind dropped, card 2 on silent",
         {"--drop=25", "--silent-from=2", "--faults-from=35"},
         {{3, false}},
         {Kept, Kept, Kept},
         {Kept, Kept, Kept},
         {5, 9, 7},
         {{"answers-lost", 1}, {"silent-frames", 5}, {"faults-from-frame", 5}}},
        {"card 1 silent at its first query after the pack",
         {"--silent-after=1:7", "--faults-from=35"},
         {{5, false}},
         {Kept, Kept, Kept},
         {Kept, Kept, Kept},
         {5, 9, 7},
         {{"silent-frames", 2}, {"faults-from-frame", 5}}},
        {"the first write after the pack lost, not the one before it",
         {"--request-drop=25", "--faults-from=35"},
         asClean,
         {Untouched, Untouched, Untouched},
         {Kept, Kept, Kept},
         {4, 8, 6},
         {{"requests-lost", 1}, {"faults-from-frame", 5}}},
        {"card 1 takes garbled writes",
         {"--fault-card=1", "--request-corrupt-rate=100", "--faults-from=35"},
         {{3, false}, {4, true}, {5, false}},
         {Kept, Garbled, Kept},
         {Kept, Garbled, Kept},
         {5, 9, 7},
         {{"requests-garbled", 4},
          {"fault-card-requests", 6},
          {"fault-card-answers", 2},
          {"faults-from-frame", 5}}},
    };
    const Bytes first = {0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47,
                         0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F};
    Bytes second = first;
    Bytes third = first;
    for (size_t i = 0; i < first.size(); ++i) {
        second[i] = uint8_t(0x50 + i);
        third[i] = uint8_t(0x60 + i);
    }
    const std::string chain = "from";
    std::vector<Bytes> clean;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(tqtest::CardSimFolder(chain));
        CardSimChild sim;
        Bytes before[3];
        ASSERT_TRUE(StartThreeCards(sim, chain, c.switches, before));
        CardPeer peer(chain);
        ASSERT_TRUE(peer.Connected());
        peer.Send(RegisterWritePack(0xFFFF, 100, first));
        peer.Send(CardQueryPack(1));
        peer.Send(RegisterReadPack(1, 100, 16));
        peer.Send(CardQueryPack(2));
        peer.Send(UpgradeModePack(0xFFFF, true));
        peer.Send(RegisterWritePack(0xFFFF, 200, second));
        peer.Send(UpgradeModePack(0xFFFF, false));
        peer.Send(RegisterWritePack(0xFFFF, 300, third));
        peer.Send(CardQueryPack(1));
        peer.Send(RegisterReadPack(1, 300, 16));
        peer.Send(CardQueryPack(2));
        const std::vector<Bytes> got = peer.Answers(150);
        ASSERT_EQ(0, sim.Stop());
        if (clean.empty()) {
            clean = got;
            ASSERT_EQ(6u, clean.size());
            EXPECT_EQ(first, Bytes(clean[1].begin() + kReadDataAt, clean[1].begin() + kReadDataAt + 16));
            EXPECT_EQ(third, Bytes(clean[4].begin() + kReadDataAt, clean[4].begin() + kReadDataAt + 16));
        }
        ASSERT_EQ(3 + c.after.size(), got.size());
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(clean[i], got[i]) << "answer " << i << " before the pack, as on a clean chain";
        for (size_t i = 0; i < c.after.size(); ++i) {
            SCOPED_TRACE("answer " + std::to_string(3 + i));
            const Bytes& was = clean[c.after[i].clean];
            ASSERT_EQ(was.size(), got[3 + i].size());
            const std::vector<size_t> wrong = Differences(was, got[3 + i]);
            if (!c.after[i].garbled) {
                EXPECT_TRUE(wrong.empty());
                continue;
            }
            ASSERT_EQ(1u, wrong.size());
            EXPECT_GE(wrong.front(), kReadDataAt) << "in its data";
        }
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE("card " + std::to_string(k));
            const Bytes after = StateFile(chain, k);
            EXPECT_EQ(first, Registers(after, 100, 16)) << "the write before the pack, as sent";
            EXPECT_EQ(FramesTaken(before[k]) + c.frames[k], FramesTaken(after));
            const std::pair<size_t, const Bytes*> writes[] = {{200, &second}, {300, &third}};
            for (const auto& [at, value] : writes) {
                const Bytes now = Registers(after, at, 16);
                switch ((at == 200 ? c.second : c.third)[k]) {
                case Kept:
                    EXPECT_EQ(*value, now) << at;
                    break;
                case Untouched:
                    EXPECT_EQ(Registers(before[k], at, 16), now) << at;
                    break;
                case Garbled:
                    EXPECT_EQ(1u, Differences(*value, now).size()) << at;
                    break;
                }
            }
        }
        EXPECT_EQ(Expected(c.counts), FaultCounts(chain));
    }
}

// --late waits for the pack as well: the answer to a query before it comes
// at once, the one after it 500 ms late. The rates draw nothing before the
// pack: the writes after it meet the same losses as a run whose faults
// strike from its start.
TEST_F(CardSimFaults, LateAnswersAndTheDrawsBeginWithThePack)
{
    {
        CardSimChild sim;
        ASSERT_TRUE(sim.Start("from-late", {"--cards=2", "--late=500", "--faults-from=35"}));
        CardPeer peer("from-late");
        peer.Send(CardQueryPack(1));
        peer.Send(UpgradeModePack(0xFFFF, true));
        peer.Send(CardQueryPack(1));
        EXPECT_EQ(1u, peer.Answers(300).size()) << "the answer before the pack, at once";
        EXPECT_EQ(1u, peer.Answers(700).size()) << "the one after it, late";
        ASSERT_EQ(0, sim.Stop());
        EXPECT_EQ(Expected({{"answers-late", 1}, {"faults-from-frame", 2}}), FaultCounts("from-late"));
    }
    auto written = [](const std::string& chain, const std::vector<std::string>& switches, size_t writesBefore) {
        std::vector<std::string> args = {"--cards=1", "--request-drop-rate=50", "--fault-seed=9"};
        args.insert(args.end(), switches.begin(), switches.end());
        CardSimChild sim;
        EXPECT_TRUE(sim.Start(chain, args));
        CardPeer peer(chain);
        for (size_t r = 0; r < writesBefore; ++r)
            peer.Send(RegisterWritePack(0, 500 + r, {0xEE}));
        peer.Send(UpgradeModePack(0, true));
        for (uint8_t r = 0; r < 30; ++r)
            peer.Send(RegisterWritePack(0, 300 + r, {uint8_t(r + 1)}));
        peer.Send(RegisterReadPack(0, 300, 1));
        peer.Answers(100);
        EXPECT_EQ(0, sim.Stop());
        return std::make_pair(Registers(StateFile(chain, 0), 300, 30), Registers(StateFile(chain, 0), 500, 10));
    };
    const auto fromStart = written("draws-a", {}, 0);
    const auto fromPack = written("draws-b", {"--faults-from=35"}, 10);
    Bytes everyWrite(30);
    for (size_t r = 0; r < everyWrite.size(); ++r)
        everyWrite[r] = uint8_t(r + 1);
    EXPECT_EQ(fromStart.first, fromPack.first);
    EXPECT_NE(Bytes(30, 0), fromStart.first);
    EXPECT_NE(everyWrite, fromStart.first) << "some writes lost";
    EXPECT_EQ(Bytes(10, 0xEE), fromPack.second) << "every write before the pack taken";
}

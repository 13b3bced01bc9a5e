// The simulated V processor's seeded faults on the card frames it relays,
// in-process: a card frame lost (the cards keep nothing of it), doubled
// (taken twice), garbled (the damaged byte is what the card keeps) or late
// (held for the server with a delay from its range, taken when handed
// back); one faulty card of one port among healthy ones, also in the quick
// detection; answers garbled in their data only (a relayed card answer, a
// reply block's elements, a quick-detection record); the counts; the
// options refused with a clear message.
#include "VSimFrames.h"
#include "VSimOptions.h"
#include "VSimProcessor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vsimtest;
using vsim::CVSimProcessor;
using vsim::Datagram;
using vsim::SVSimOptions;

Bytes Registers(CVSimProcessor& p, int port, int card, size_t at, size_t n)
{
    const auto& r = p.Chain(port)->Card(card).registers;
    return Bytes(r.begin() + long(at), r.begin() + long(at + n));
}

// Relayed card answers: the 9-byte head (0xEE), then the card's frame, the
// record of a card query from its byte 13. Query replies: an 8-byte header,
// the reply block with its info code at 4 and its elements from 32.
constexpr size_t kRelayHead = 9;
constexpr size_t kRecordAt = kRelayHead + 13;
constexpr size_t kRecordBytes = 372;
constexpr size_t kBlockAt = 8;

} // namespace

TEST(VSimFaultOptions, RefusedWithAClearMessage)
{
    struct SCase {
        std::vector<std::string> args;
        const char* message;   // a part of the error; nullptr: taken
    };
    const SCase cases[] = {
        {{"--chain=1:3", "--fault-card=2@1", "--request-drop-rate=50"}, nullptr},
        {{"--chain=0:1", "--chain=1:3", "--fault-card=2", "--request-late=20-150"}, nullptr},
        {{"--request-corrupt-rate=5", "--request-double-rate=5", "--corrupt-where=payload"}, nullptr},
        {{"--chain=0:2", "--fault-card=2@0", "--drop-rate=5"}, "--fault-card names card 2 of no chain on port 0"},
        {{"--chain=0:2", "--fault-card=1@3", "--drop-rate=5"}, "of no chain on port 3"},
        {{"--fault-card=2", "--drop-rate=5"}, "--fault-card names card 2 of no chain"},
        {{"--fault-card=1@64", "--drop-rate=5"}, "bad value in --fault-card=1@64"},
        {{"--fault-card=1@", "--drop-rate=5"}, "bad value in --fault-card=1@"},
        {{"--fault-card=1"}, "--fault-card names the card the rates strike"},
        {{"--request-late=30-10"}, "(MIN[-MAX] milliseconds"},
        {{"--request-late-rate=5"}, "--request-late-rate needs --request-late"},
        {{"--corrupt-where"}, "bad value in --corrupt-where (head or payload)"},
        {{"--faults-from=35", "--request-late=20"}, nullptr},
        {{"--faults-from=26:3", "--corrupt=0x60"}, nullptr},
        {{"--faults-from=7", "--silent-after=1:7@1"}, nullptr},
        {{"--faults-from=35", "--late=100"}, nullptr},
        {{"--faults-from=35", "--corrupt-where=payload", "--fault-seed=2"},
         "--faults-from holds the faults back until its pack: give a fault switch with it"},
        {{"--faults-from=0x100", "--double"}, "bad value in --faults-from=0x100 (KIND[:N], a pack kind 0..255"},
        {{"--faults-from=35:0", "--double"}, "bad value in --faults-from=35:0 (KIND[:N]"},
        {{"--faults-from=35@1", "--double"}, "bad value in --faults-from=35@1 (KIND[:N]"},
        {{"--request-drop=114:4", "--fault-card=1@1"}, nullptr},
        {{"--request-drop=114@1"}, "bad value in --request-drop=114@1 (KIND[:N]"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.args.back());
        SVSimOptions o;
        std::string error;
        EXPECT_EQ(vsim::ParseVSimOptions(c.args, o, error), c.message == nullptr) << error;
        if (c.message) {
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
        }
    }
    const SVSimOptions o = Options({"--chain=1:3", "--fault-card=2@1", "--request-drop-rate=50"});
    EXPECT_EQ(2, o.switches.rates.faultCard);
    EXPECT_EQ(1, o.switches.rates.faultPort);
    EXPECT_EQ(-1, Options({"--fault-card=1", "--double"}).switches.rates.faultPort);
    const SVSimOptions from = Options({"--faults-from=26:3", "--double"});
    EXPECT_EQ(26, from.switches.faultsFrom.kind);
    EXPECT_EQ(3, from.switches.faultsFrom.nth);
    EXPECT_FALSE(SVSimOptions().switches.faultsFrom.Given());
}

// One processor a case, three cards on port 1 and two on port 0: a 16-byte
// register write to every card of every port (no answer awaited), then a
// card query of card 1 of each port.
TEST(VSimFaults, CardFramesLostDoubledGarbledOnTheirWay)
{
    enum EKept { Kept, Untouched, Garbled };
    struct SCase {
        const char* what;
        std::vector<std::string> args;
        size_t answers;
        EKept port1[3];
        EKept port0Card1;
        uint32_t frames1;   // frames card 1 of port 1 took
        uint64_t lost, garbled, doubled, faultyRequests, faultyAnswers;
    };
    const SCase cases[] = {
        {"clean", {}, 2, {Kept, Kept, Kept}, Kept, 2, 0, 0, 0, 0, 0},
        {"lost", {"--request-drop-rate=100"}, 0, {Untouched, Untouched, Untouched}, Untouched, 0, 3, 0, 0, 0, 0},
        {"doubled", {"--request-double-rate=100"}, 4, {Kept, Kept, Kept}, Kept, 4, 0, 0, 3, 0, 0},
        {"garbled", {"--request-corrupt-rate=100"}, 2, {Garbled, Garbled, Garbled}, Garbled, 2, 0, 1, 0, 0, 0},
        {"card 1 of port 1 lost", {"--fault-card=1@1", "--request-drop-rate=100"}, 1, {Kept, Untouched, Kept}, Kept,
         0, 2, 0, 0, 2, 0},
        {"card 1 of every port garbled", {"--fault-card=1", "--request-corrupt-rate=100"}, 2, {Kept, Garbled, Kept},
         Garbled, 2, 0, 1, 0, 3, 2},
        {"card 1 of port 1 doubled", {"--fault-card=1@1", "--request-double-rate=100"}, 3, {Kept, Kept, Kept}, Kept,
         4, 0, 0, 2, 2, 2},
    };
    const Bytes value = {0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37,
                         0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
    constexpr size_t kAt = 120;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"--chain=0:2", "--chain=1:3"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        CVSimProcessor p(Options(args));
        const uint32_t framesBefore = p.Chain(1)->Card(1).framesReceived;
        const Bytes untouched = Registers(p, 1, 0, kAt, value.size());
        EXPECT_TRUE(Send(p, CardFrame(RegisterWritePack(0xFFFF, kAt, value), 0xFFFF, false)).empty());
        size_t answers = Send(p, CardFrame(CardQueryPack(1), 1)).size();
        answers += Send(p, CardFrame(CardQueryPack(1), 0)).size();
        EXPECT_EQ(c.answers, answers);
        EXPECT_EQ(framesBefore + c.frames1, p.Chain(1)->Card(1).framesReceived);
        auto check = [&](int port, int card, EKept kept) {
            SCOPED_TRACE("card " + std::to_string(card) + " of port " + std::to_string(port));
            const Bytes now = Registers(p, port, card, kAt, value.size());
            if (kept == Kept)
                EXPECT_EQ(value, now);
            else if (kept == Untouched)
                EXPECT_EQ(untouched, now);
            else
                EXPECT_EQ(1u, Differences(value, now).size()) << "one byte of the data damaged, and kept";
        };
        for (int k = 0; k < 3; ++k)
            check(1, k, c.port1[k]);
        check(0, 1, c.port0Card1);
        const cardsim::SFaultCounts counts = p.Counts();
        EXPECT_EQ(c.lost, counts.requestsLost);
        EXPECT_EQ(c.garbled, counts.requestsGarbled);
        EXPECT_EQ(c.doubled, counts.requestsDoubled);
        EXPECT_EQ(c.faultyRequests, counts.faultCardRequests);
        EXPECT_EQ(c.faultyAnswers, counts.faultCardAnswers);
        EXPECT_EQ(0u, counts.requestsLate);
    }
}

// A late card frame is held: the processor hands it to the server with a
// delay from the range (seeded: the same delays every run) and the cards
// take it only when it is handed back; frames after it are taken at once.
// With the faulty card named, only its part is held.
TEST(VSimFaults, LateCardFramesAreHeldForTheServer)
{
    const std::vector<std::string> args = {"--chain=1:3", "--request-late=20-150", "--request-late-rate=50",
                                           "--fault-seed=4"};
    CVSimProcessor p(Options(args));
    CVSimProcessor again(Options(args));
    std::vector<int> delays;
    std::vector<CVSimProcessor::SLateRequest> held;
    for (uint8_t v = 1; v <= 30; ++v) {
        const Bytes frame = CardFrame(RegisterWritePack(0, 64, {v}), 1, false);
        Send(p, frame);
        Send(again, frame);
        const std::vector<CVSimProcessor::SLateRequest> late = p.TakeLateRequests();
        const std::vector<CVSimProcessor::SLateRequest> lateAgain = again.TakeLateRequests();
        ASSERT_EQ(late.size(), lateAgain.size());
        if (late.empty()) {
            EXPECT_EQ(v, p.Chain(1)->Card(0).registers[64]) << "taken at once";
            continue;
        }
        ASSERT_EQ(1u, late.size());
        EXPECT_EQ(late[0].delayMs, lateAgain[0].delayMs);
        EXPECT_GE(late[0].delayMs, 20);
        EXPECT_LE(late[0].delayMs, 150);
        EXPECT_NE(v, p.Chain(1)->Card(0).registers[64]) << "not taken yet";
        delays.push_back(late[0].delayMs);
        held.push_back(late[0]);
    }
    EXPECT_GT(delays.size(), 5u);
    EXPECT_LT(delays.size(), 25u);
    EXPECT_EQ(uint64_t(delays.size()), p.Counts().requestsLate);
    EXPECT_NE(*std::min_element(delays.begin(), delays.end()), *std::max_element(delays.begin(), delays.end()));
    // Handed back, a held write lands over a later one.
    EXPECT_TRUE(p.HandleLateRequest(held.front()).empty());
    EXPECT_EQ(held.front().bytes[22 + 14], p.Chain(1)->Card(0).registers[64]);

    // One card: the others take the frame at once, its part is held, and the
    // answer comes when it is handed back.
    CVSimProcessor one(Options({"--chain=1:3", "--fault-card=2", "--request-late=40"}));
    const Bytes value = {0x5A};
    Send(one, CardFrame(RegisterWritePack(0xFFFF, 64, value), 1, false));
    EXPECT_EQ(0x5A, one.Chain(1)->Card(1).registers[64]);
    EXPECT_NE(0x5A, one.Chain(1)->Card(2).registers[64]);
    EXPECT_TRUE(Send(one, CardFrame(RegisterReadPack(2, 64, 1), 1)).empty());
    std::vector<CVSimProcessor::SLateRequest> late = one.TakeLateRequests();
    ASSERT_EQ(2u, late.size());
    EXPECT_EQ(40, late[0].delayMs);
    EXPECT_TRUE(one.HandleLateRequest(late[0]).empty());
    EXPECT_EQ(0x5A, one.Chain(1)->Card(2).registers[64]);
    const std::vector<Datagram> read = one.HandleLateRequest(late[1]);
    ASSERT_EQ(1u, read.size());
    EXPECT_EQ(0x5A, read[0][kRelayHead + 15]);
}

// A garbled answer of --corrupt-where=payload differs from the clean one
// in one byte of its data, and only the faulty card's answers are garbled:
// a relayed card record, a reply block's elements (--corrupt=CODE), a quick
// detection's records (the end record, without data, at its head).
TEST(VSimFaults, PayloadGarbledAnswersDifferInTheirDataOnly)
{
    CVSimProcessor clean(Options({"--chain=1:3"}));
    CVSimProcessor garbled(Options({"--chain=1:3", "--corrupt-rate=100", "--corrupt-where=payload",
                                    "--corrupt=0x60,0x8081", "--fault-card=1@1"}));
    for (uint16_t card = 0; card < 3; ++card) {
        SCOPED_TRACE(card);
        const Bytes query = CardFrame(CardQueryPack(card), 1);
        const std::vector<Datagram> a = Send(clean, query);
        const std::vector<Datagram> b = Send(garbled, query);
        ASSERT_EQ(1u, a.size());
        ASSERT_EQ(1u, b.size());
        ASSERT_EQ(a[0].size(), b[0].size());
        const std::vector<size_t> wrong = Differences(a[0], b[0]);
        if (card != 1) {
            EXPECT_TRUE(wrong.empty()) << "a healthy card's answer";
            continue;
        }
        ASSERT_EQ(1u, wrong.size());
        EXPECT_GE(wrong[0], kRecordAt);
        EXPECT_LT(wrong[0], kRecordAt + kRecordBytes);
        EXPECT_EQ(0xEE, b[0][0]);
    }
    const std::vector<Datagram> basic = Send(clean, Query(0x60));
    const std::vector<Datagram> basicGarbled = Send(garbled, Query(0x60));
    ASSERT_EQ(1u, basicGarbled.size());
    ASSERT_EQ(basic[0].size(), basicGarbled[0].size());
    const std::vector<size_t> wrong = Differences(basic[0], basicGarbled[0]);
    ASSERT_EQ(1u, wrong.size());
    EXPECT_GE(wrong[0], kBlockAt + 32) << "among the elements";
    EXPECT_EQ(0x60, basicGarbled[0][kBlockAt + 4]);

    const Bytes quick = CardFrame(QuickPack({0xBD, 0xBE, 0xBF, 0x01}, -1, 1), 1);
    const std::vector<Datagram> records = Send(clean, quick);
    const std::vector<Datagram> garbledRecords = Send(garbled, quick);
    ASSERT_EQ(4u, garbledRecords.size());
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const std::vector<size_t> at = Differences(records[k], garbledRecords[k]);
        ASSERT_EQ(1u, at.size()) << "--corrupt of the quick detection strikes every record";
        EXPECT_GE(at[0], 9u);
        EXPECT_LT(at[0], 9u + 4u);
    }
    EXPECT_EQ(0x6E, garbledRecords[3][0]) << "the end record, at its head";
    const cardsim::SFaultCounts counts = garbled.Counts();
    EXPECT_EQ(1u + 1u + 4u, counts.answersGarbled);
    EXPECT_EQ(2u, counts.faultCardAnswers);
    EXPECT_EQ(0u, clean.Counts().answersGarbled);
}

// A quick detection with the faulty card's request lost lists the others
// only; its answers lost, the same.
TEST(VSimFaults, QuickDetectionWithOneFaultyCard)
{
    const Bytes quick = CardFrame(QuickPack({0xBD}, -1, 1), 1);
    for (const char* fault : {"--request-drop-rate=100", "--drop-rate=100"}) {
        SCOPED_TRACE(fault);
        CVSimProcessor p(Options({"--chain=1:3", "--fault-card=1", fault}));
        CVSimProcessor clean(Options({"--chain=1:3"}));
        const std::vector<Datagram> all = Send(clean, quick);
        const std::vector<Datagram> a = Send(p, quick);
        ASSERT_EQ(3u, a.size());
        EXPECT_EQ(all[0], a[0]);
        EXPECT_EQ(all[2], a[1]) << "card 2's record follows card 0's";
        EXPECT_EQ(2, a[2][7]);
    }
}

// --faults-from holds every fault back until its pack comes to the cards:
// the datagrams before it are answered exactly as by a clean processor and
// the cards keep what was sent; from that pack on the faults strike, the
// processor's own replies too. Two cards on port 0, three on port 1: a
// write to every card (card frame 1), a card query of card 1 of port 1 (2),
// a quick detection of port 1 (3), a processor query (no card frame); upgrade
// mode on (kind 35, card frame 4), a second write (5), upgrade mode off
// (kind 35, 6), a third write (7), the card query (8), the quick detection
// (9) and the processor query again.
TEST(VSimFaults, FaultsHeldBackUntilTheirPack)
{
    enum EKept { Kept, Untouched, Garbled };
    struct SAfter {
        size_t answers;
        bool asClean;   // each answer as the clean processor's
    };
    struct SCase {
        const char* what;
        std::vector<std::string> args;
        SAfter query, quick, reply;   // the datagrams' answers after the pack
        EKept second, third;          // the second and third writes on every card but card 1 of port 1
        EKept secondOne, thirdOne;    // on that card
        size_t late;                  // card frames held late
        cardsim::SFaultCounts counts;
    };
    auto counts = [](std::vector<std::pair<uint64_t cardsim::SFaultCounts::*, uint64_t>> named, int64_t from) {
        cardsim::SFaultCounts c;
        for (const auto& [field, value] : named)
            c.*field = value;
        c.faultsFromFrame = from;
        return c;
    };
    using C = cardsim::SFaultCounts;
    const SCase cases[] = {
        {"card frames lost from the first pack",
         {"--request-drop-rate=100", "--faults-from=35"},
         {0, true}, {0, true}, {1, true},
         Untouched, Untouched, Untouched, Untouched, 0,
         counts({{&C::requestsLost, 6}}, 4)},
        {"card frames lost from the second pack",
         {"--request-drop-rate=100", "--faults-from=35:2"},
         {0, true}, {0, true}, {1, true},
         Kept, Untouched, Kept, Untouched, 0,
         counts({{&C::requestsLost, 4}}, 6)},
        {"a third pack never comes",
         {"--request-drop-rate=100", "--corrupt", "--silent-from=0", "--faults-from=35:3"},
         {1, true}, {4, true}, {1, true},
         Kept, Kept, Kept, Kept, 0,
         counts({}, 0)},
        {"every answer garbled, the card query's dropped",
         {"--corrupt", "--drop=0xFF08", "--faults-from=35"},
         {0, true}, {4, false}, {1, false},
         Kept, Kept, Kept, Kept, 0,
         counts({{&C::answersLost, 1}, {&C::answersGarbled, 5}}, 4)},
        {"cards 1 and on silent",
         {"--silent-from=1", "--faults-from=35"},
         {0, true}, {2, false}, {1, true},
         Kept, Kept, Kept, Kept, 0,
         counts({{&C::silentFrames, 15}}, 4)},
        {"card 1 of port 1 takes garbled writes, its answers garbled twice",
         {"--fault-card=1@1", "--request-corrupt-rate=100", "--double", "--corrupt-rate=100",
          "--corrupt-where=payload", "--faults-from=35"},
         {2, false}, {5, false}, {1, true},
         Kept, Kept, Garbled, Garbled, 0,
         counts({{&C::requestsGarbled, 4}, {&C::answersGarbled, 2}, {&C::answersDoubled, 2},
                 {&C::faultCardRequests, 6}, {&C::faultCardAnswers, 2}},
                4)},
        {"the first write after the pack lost",
         {"--request-drop=25", "--faults-from=35"},
         {1, true}, {4, true}, {1, true},
         Untouched, Kept, Untouched, Kept, 0,
         counts({{&C::requestsLost, 1}}, 4)},
        {"the last write lost to card 1 of port 1 alone",
         {"--request-drop=25:2", "--fault-card=1@1", "--faults-from=35"},
         {1, true}, {4, true}, {1, true},
         Kept, Kept, Kept, Untouched, 0,
         counts({{&C::requestsLost, 1}, {&C::faultCardRequests, 6}, {&C::faultCardAnswers, 2}}, 4)},
        {"card frames late",
         {"--request-late=50", "--faults-from=35"},
         {0, true}, {0, true}, {1, true},
         Untouched, Untouched, Untouched, Untouched, 6,
         counts({{&C::requestsLate, 6}}, 4)},
    };
    const Bytes first(16, 0x71);
    const Bytes second(16, 0x72);
    const Bytes third(16, 0x73);
    const std::vector<Bytes> frames = {
        CardFrame(RegisterWritePack(0xFFFF, 120, first), 0xFFFF, false),
        CardFrame(CardQueryPack(1), 1),
        CardFrame(QuickPack({0xBD, 0xBE}, -1, 1), 1),
        Query(0x60),
        CardFrame(UpgradeModePack(0xFFFF, true), 0xFFFF, false),
        CardFrame(RegisterWritePack(0xFFFF, 140, second), 0xFFFF, false),
        CardFrame(UpgradeModePack(0xFFFF, false), 0xFFFF, false),
        CardFrame(RegisterWritePack(0xFFFF, 160, third), 0xFFFF, false),
        CardFrame(CardQueryPack(1), 1),
        CardFrame(QuickPack({0xBD, 0xBE}, -1, 1), 1),
        Query(0x60),
    };
    CVSimProcessor clean(Options({"--chain=0:2", "--chain=1:3"}));
    CVSimProcessor untouched(Options({"--chain=0:2", "--chain=1:3"}));
    std::vector<std::vector<Datagram>> cleanAnswers;
    for (const Bytes& f : frames)
        cleanAnswers.push_back(Send(clean, f));
    ASSERT_EQ(1u, cleanAnswers[1].size());
    ASSERT_EQ(4u, cleanAnswers[2].size());
    ASSERT_EQ(1u, cleanAnswers[3].size());
    EXPECT_EQ(cleanAnswers[1], cleanAnswers[8]);
    EXPECT_EQ(cleanAnswers[3], cleanAnswers[10]);
    EXPECT_EQ(-1, clean.Counts().faultsFromFrame);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"--chain=0:2", "--chain=1:3"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        CVSimProcessor p(Options(args));
        size_t late = 0;
        for (size_t i = 0; i < frames.size(); ++i) {
            SCOPED_TRACE("datagram " + std::to_string(i));
            const std::vector<Datagram> got = Send(p, frames[i]);
            late += p.TakeLateRequests().size();
            EXPECT_EQ((i >= 4 && c.counts.faultsFromFrame == 4) || (i >= 6 && c.counts.faultsFromFrame == 6),
                      p.Striking());
            if (i < 4) {
                EXPECT_EQ(cleanAnswers[i], got) << "before the pack, as from a clean processor";
                EXPECT_EQ(0u, late);
                continue;
            }
            const SAfter* after = i == 8 ? &c.query : i == 9 ? &c.quick : i == 10 ? &c.reply : nullptr;
            if (after == nullptr) {
                EXPECT_TRUE(got.empty());
                continue;
            }
            EXPECT_EQ(after->answers, got.size());
            if (after->asClean && after->answers > 0) {
                EXPECT_EQ(cleanAnswers[i], got);
            } else if (!after->asClean) {
                EXPECT_NE(cleanAnswers[i], got);
            }
        }
        EXPECT_EQ(c.late, late);
        for (int port : {0, 1}) {
            for (int card = 0; card < (port == 0 ? 2 : 3); ++card) {
                SCOPED_TRACE("card " + std::to_string(card) + " of port " + std::to_string(port));
                EXPECT_EQ(first, Registers(p, port, card, 120, 16)) << "the write before the pack, as sent";
                const bool one = port == 1 && card == 1;
                const std::pair<size_t, EKept> writes[] = {{140, one ? c.secondOne : c.second},
                                                           {160, one ? c.thirdOne : c.third}};
                for (const auto& [at, kept] : writes) {
                    const Bytes& value = at == 140 ? second : third;
                    const Bytes now = Registers(p, port, card, at, 16);
                    if (kept == Kept)
                        EXPECT_EQ(value, now) << at;
                    else if (kept == Untouched)
                        EXPECT_EQ(Registers(untouched, port, card, at, 16), now) << at;
                    else
                        EXPECT_EQ(1u, Differences(value, now).size()) << at;
                }
            }
        }
        const cardsim::SFaultCounts got = p.Counts();
        EXPECT_EQ(c.counts, got) << cardsim::FaultCountsLine(got);
    }
}

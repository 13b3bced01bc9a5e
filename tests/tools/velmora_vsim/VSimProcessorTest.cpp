// Protects the simulated V processor's frame handling, byte by byte: its
// command line; the search reply naming the UDP command port; the query
// replies of processor 0 only (basic record with the model byte, port count
// and last-processor mark; net ports online with the order flag only where
// cards hang); card frames relayed to the chain of the port named at 16-17
// and answered behind the 9-byte head (0xEE, length at 3-4) only when an
// answer is awaited; the processor's own quick detection (a 64-byte record
// per card, then the end record); the failure switches; and bad datagrams
// ignored and counted without an answer.
#include "VSimFrames.h"
#include "VSimOptions.h"
#include "VSimProcessor.h"

#include "TQHVNDevice/RcvDetectData.h"
#include "wire/SearchFrames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace vsimtest;
using vsim::CVSimProcessor;
using vsim::Datagram;
using vsim::SVSimOptions;

// The reply block of a query answer (behind its 8-byte header).
Bytes BlockOf(const Datagram& d)
{
    EXPECT_GE(d.size(), 8u);
    EXPECT_EQ(d[0], 0xF1);
    EXPECT_EQ(Le16(d.data() + 3), d.size());
    return Bytes(d.begin() + 8, d.end());
}

TEST(VSimOptions, Table)
{
    struct SCase {
        std::vector<std::string> args;
        bool ok;
    };
    const SCase cases[] = {
        {{}, true},
        {{"--name=wall-2", "--model=22", "--ports=64", "--port=5000", "--chain=63:256"}, true},
        {{"--chain=1:3", "--chain=2:1", "--type=35", "--width=64", "--late=200", "--drop=0x60,0xFF08"}, true},
        {{"--corrupt"}, true},
        {{"--corrupt=0x60", "--silent-from=2"}, true},
        {{"--drop-rate=0", "--corrupt-rate=100", "--double", "--fault-seed=7", "--silent-after=2:7@1"}, true},
        {{"--silent-after=0:0x26"}, true},
        {{"--drop-rate=101"}, false},
        {{"--corrupt-rate"}, false},
        {{"--double=1"}, false},
        {{"--fault-seed=0"}, false},
        {{"--silent-after=2"}, false},
        {{"--silent-after=2:7@64"}, false},
        {{"--model=13"}, false},
        {{"--ports=0"}, false},
        {{"--ports=65"}, false},
        {{"--port=9099"}, false},          // the search port
        {{"--chain=4:1"}, false},          // the default 4 ports are 0..3
        {{"--chain=1:0"}, false},
        {{"--chain=1:3", "--chain=1:2"}, false},
        {{"--chain=0:256", "--width=4096"}, false},   // wider than 65535 pixels
        {{"--name=a b"}, false},
        {{"--drop=0x10000"}, false},
        {{"--late"}, false},
        {{"--what"}, false},
    };
    for (const SCase& c : cases) {
        std::string joined;
        for (const std::string& a : c.args)
            joined += a + " ";
        SVSimOptions o;
        std::string error;
        EXPECT_EQ(vsim::ParseVSimOptions(c.args, o, error), c.ok) << joined << error;
    }
    const SVSimOptions d = Options({});
    EXPECT_EQ(d.name, "velmora-v");
    EXPECT_EQ(d.model, 12);
    EXPECT_EQ(d.ports, 4);
    EXPECT_EQ(d.chains, (std::map<int, int>{{0, 2}, {1, 2}}));
    EXPECT_EQ(Options({"--chain=1:3"}).chains, (std::map<int, int>{{1, 3}}));
}

TEST(VSimProcessor, SearchReplyNamesTheUdpCommandPort)
{
    CVSimProcessor p(Options({"--port=5000"}));
    const std::vector<uint8_t> request = BuildSearchRequest();
    const Datagram reply = p.AnswerSearch(request.data(), request.size());
    SSearchReply parsed;
    ASSERT_TRUE(ParseSearchReply(reply.data(), reply.size(), parsed));
    EXPECT_EQ(parsed.tcpPort, 5000);
    EXPECT_NE(parsed.link, 1);   // UDP
    EXPECT_EQ(parsed.category, 2);
    EXPECT_EQ(p.Ignored(), 0u);
    const Bytes other(256, 0xEB);
    EXPECT_TRUE(p.AnswerSearch(other.data(), other.size()).empty());
    EXPECT_EQ(p.Ignored(), 1u);
}

TEST(VSimProcessor, QueriesOfProcessorZero)
{
    CVSimProcessor p(Options({"--name=wall", "--model=22", "--ports=3", "--chain=1:2"}));
    std::vector<Datagram> a = Send(p, Query(0x60));
    ASSERT_EQ(a.size(), 1u);
    const Bytes basic = BlockOf(a[0]);
    ASSERT_GE(basic.size(), 170u);
    EXPECT_EQ(basic[4], 0x60);
    EXPECT_EQ(basic[16], 22);                  // model byte
    EXPECT_EQ(basic[19] & 0x10, 0x10);         // the last processor
    EXPECT_EQ(Le16(basic.data() + 36), 3);     // ports
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(basic.data() + 106)), "wall");

    // Other processor indexes stay silent, without counting as bad input.
    EXPECT_TRUE(Send(p, Query(0x60, 1)).empty());
    EXPECT_EQ(p.Ignored(), 0u);

    // The output board (slot 2): port 1 alone online with the order flag.
    a = Send(p, Query(0xA1, 0, {1, 0, 0, 0, 2, 0, 0xFF, 0xFF}));
    ASSERT_EQ(a.size(), 1u);
    const Bytes ports = BlockOf(a[0]);
    ASSERT_EQ(Le16(ports.data() + 12), 3);
    for (uint16_t k = 0; k < 3; ++k) {
        const uint8_t* r = ports.data() + 32 + 12 * k;
        EXPECT_EQ(Le16(r), 2);
        EXPECT_EQ(Le16(r + 5), k);
        EXPECT_EQ(r[10], k == 1 ? 0x05 : 0x00) << k;
    }
}

TEST(VSimProcessor, CardFramesReachTheChainOfTheirPort)
{
    CVSimProcessor p(Options({"--chain=1:3"}));
    cardsim::CCardChain& chain = *p.Chain(1);
    for (uint16_t card = 0; card < 3; ++card) {
        const std::vector<Datagram> a = Send(p, CardFrame(CardQueryPack(card), 1));
        ASSERT_EQ(a.size(), 1u) << card;
        const Datagram& d = a[0];
        ASSERT_EQ(d.size(), 9u + 13u + RCV_DETECT_DATA_SIZE);
        EXPECT_EQ(d[0], 0xEE);
        EXPECT_EQ(Le16(d.data() + 3), d.size());
        EXPECT_EQ(d[9 + 12], 0x08);   // the card's answer type, byte 21 of the relay
        const SRcvDetectData expected = chain.DetectRecord(card);
        EXPECT_EQ(0, std::memcmp(d.data() + 9 + 13, expected.bytes, RCV_DETECT_DATA_SIZE)) << card;
    }
    // No card 3, no cards on port 0, no sending card 1: silence.
    EXPECT_TRUE(Send(p, CardFrame(CardQueryPack(3), 1)).empty());
    EXPECT_TRUE(Send(p, CardFrame(CardQueryPack(0), 0)).empty());
    EXPECT_TRUE(Send(p, CardFrame(CardQueryPack(0), 1, true, 1)).empty());
    EXPECT_EQ(p.Ignored(), 0u);

    // A write awaits no answer; it is kept, and a read brings it back.
    const Bytes value = {'w', 'a', 'l', 'l'};
    EXPECT_TRUE(Send(p, CardFrame(RegisterWritePack(2, 300, value), 1, false)).empty());
    EXPECT_EQ(p.TakeChanged(), (std::map<int, std::set<int>>{{1, {2}}}));
    const std::vector<Datagram> read = Send(p, CardFrame(RegisterReadPack(2, 300, 4), 1));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0][9 + 12], 0x09);
    EXPECT_EQ(Bytes(read[0].begin() + 9 + 15, read[0].begin() + 9 + 19), value);
}

TEST(VSimProcessor, QuickDetectionGivesARecordPerCardThenTheEnd)
{
    CVSimProcessor p(Options({"--chain=1:3"}));
    cardsim::CCardChain& chain = *p.Chain(1);
    const std::vector<uint16_t> serial = {0xBD, 0xBE, 0xBF, 0x01, 0x54, 0x55, 400};
    std::vector<Datagram> a = Send(p, CardFrame(QuickPack(serial, -1, 1), 1));
    ASSERT_EQ(a.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        const Datagram& r = a[k];
        ASSERT_EQ(r.size(), 64u);
        EXPECT_EQ(r[0], 0xEE);
        EXPECT_EQ(r[1], 0x00);
        EXPECT_EQ(Le16(r.data() + 3), 64);
        EXPECT_EQ(r[7], k < 3 ? 3 : 2);
        if (k == 3)
            break;
        EXPECT_EQ(r[8], serial.size());
        const SRcvDetectData card = chain.DetectRecord(int(k));
        for (size_t i = 0; i < serial.size(); ++i)
            EXPECT_EQ(r[9 + i], serial[i] < RCV_DETECT_DATA_SIZE ? card.bytes[serial[i]] : 0) << k << " " << i;
    }

    // Sub-code 10: the 40-byte module-state record; sub-code 9 the update
    // information, here the default program area 0x400000, 0x20000 at its
    // bytes 21-24; another sub-code is no quick detection the cards know.
    a = Send(p, CardFrame(QuickPack({0, 8}, 10, 1), 1));
    ASSERT_EQ(a.size(), 4u);
    const std::vector<uint8_t> state = chain.ModuleStateRecord(0);
    EXPECT_EQ(a[0][9], state[0]);
    EXPECT_EQ(a[0][10], state[8]);
    a = Send(p, CardFrame(QuickPack({21, 22, 23, 24}, 9, 1), 1));
    ASSERT_EQ(a.size(), 4u);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(a[k][8], 4);
        EXPECT_EQ(Bytes(a[k].begin() + 9, a[k].begin() + 13), (Bytes{0x40, 0x00, 0x02, 0x00})) << k;
    }
    EXPECT_TRUE(Send(p, CardFrame(QuickPack({0, 8}, 0x33, 1), 1)).empty());
}

TEST(VSimProcessor, SwitchesDropAndCorruptByCode)
{
    struct SCase {
        const char* what;
        std::vector<std::string> args;
        bool basic, basicCorrupt, card, cardCorrupt, read, quick, quickCorrupt;
        size_t quickRecords;
    };
    const SCase cases[] = {
        {"none", {}, true, false, true, false, true, true, false, 3},
        {"drop the basic query", {"--drop=0x60"}, false, false, true, false, true, true, false, 3},
        {"drop card queries", {"--drop=0xFF08"}, true, false, false, false, true, true, false, 3},
        {"drop quick detection", {"--drop=0x8081"}, true, false, true, false, true, false, false, 0},
        {"corrupt the basic query", {"--corrupt=0x60"}, true, true, true, false, true, true, false, 3},
        {"corrupt card queries", {"--corrupt=0xFF08"}, true, false, true, true, true, true, false, 3},
        {"corrupt everything", {"--corrupt"}, true, true, true, true, true, true, true, 3},
        {"cards 2 on silent", {"--silent-from=2"}, true, false, true, false, true, true, false, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"--chain=1:3"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        CVSimProcessor p(Options(args));
        const std::vector<Datagram> basic = Send(p, Query(0x60));
        ASSERT_EQ(basic.size(), c.basic ? 1u : 0u);
        if (c.basic) {
            EXPECT_EQ(BlockOf(basic[0])[4] == 0x60, !c.basicCorrupt);
        }
        const std::vector<Datagram> card = Send(p, CardFrame(CardQueryPack(1), 1));
        ASSERT_EQ(card.size(), c.card ? 1u : 0u);
        if (c.card) {
            EXPECT_EQ(card[0][0] == 0xEE, !c.cardCorrupt);
        }
        EXPECT_EQ(Send(p, CardFrame(RegisterReadPack(1, 0, 4), 1)).size(), c.read ? 1u : 0u);
        const std::vector<Datagram> quick = Send(p, CardFrame(QuickPack({1}, -1, 1), 1));
        ASSERT_EQ(quick.size(), c.quick ? c.quickRecords + 1 : 0u);
        for (const Datagram& r : quick)
            EXPECT_EQ(r[0] == 0xEE, !c.quickCorrupt);
    }
    CVSimProcessor silent(Options({"--chain=1:3", "--silent-from=2"}));
    EXPECT_TRUE(Send(silent, CardFrame(CardQueryPack(2), 1)).empty());
}

// The rates strike the cards' answers one by one, the same answers for the
// same seed, never the processor's own replies: a card answer lost, garbled
// (no 0xEE head) or sent twice, the records of a quick detection alike (its
// end record is the processor's and always goes out).
TEST(VSimProcessor, RatesStrikeCardAnswersOneByOne)
{
    constexpr int kQueries = 400;
    struct SCase {
        const char* what;
        std::vector<std::string> args;
        int lowest, highest;       // card answers (copies) that come back of kQueries
        int garbledLowest, garbledHighest;
    };
    const SCase cases[] = {
        {"none", {}, kQueries, kQueries, 0, 0},
        {"40 % lost", {"--drop-rate=40"}, 200, 280, 0, 0},
        {"every answer lost", {"--drop-rate=100"}, 0, 0, 0, 0},
        {"30 % garbled", {"--corrupt-rate=30"}, kQueries, kQueries, 80, 160},
        {"doubled", {"--double"}, 2 * kQueries, 2 * kQueries, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"--chain=1:3"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        CVSimProcessor p(Options(args));
        CVSimProcessor again(Options(args));
        int answers = 0;
        int garbled = 0;
        for (int q = 0; q < kQueries; ++q) {
            const std::vector<Datagram> a = Send(p, CardFrame(CardQueryPack(uint16_t(q % 3)), 1));
            EXPECT_EQ(Send(again, CardFrame(CardQueryPack(uint16_t(q % 3)), 1)), a) << "query " << q;
            answers += int(a.size());
            for (const Datagram& d : a)
                garbled += d[0] == 0xEE ? 0 : 1;
            ASSERT_EQ(Send(p, Query(0x60)).size(), 1u) << "the processor's own reply, query " << q;
            Send(again, Query(0x60));
        }
        EXPECT_GE(answers, c.lowest);
        EXPECT_LE(answers, c.highest);
        EXPECT_GE(garbled, c.garbledLowest);
        EXPECT_LE(garbled, c.garbledHighest);
    }
    CVSimProcessor doubled(Options({"--chain=1:3", "--double"}));
    const std::vector<Datagram> quick = Send(doubled, CardFrame(QuickPack({1}, -1, 1), 1));
    ASSERT_EQ(quick.size(), 7u);
    EXPECT_EQ(quick[0], quick[1]);
    EXPECT_EQ(quick[6][7], 2);
    CVSimProcessor lost(Options({"--chain=1:3", "--drop-rate=100"}));
    const std::vector<Datagram> end = Send(lost, CardFrame(QuickPack({1}, -1, 1), 1));
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0][7], 2);
}

// A card that falls silent part way: it answers until the first pack of the
// kind named reaches it, takes that pack and what follows, and answers
// nothing more; the other cards, and that card of another port when a port
// is named, answer on.
TEST(VSimProcessor, ACardFallsSilentAtThePackNamed)
{
    CVSimProcessor p(Options({"--chain=0:2", "--chain=1:3", "--silent-after=1:25@1"}));
    ASSERT_EQ(Send(p, CardFrame(CardQueryPack(1), 1)).size(), 1u);
    // A register write (kind 25) to every card of port 1, unanswered by design.
    const Bytes value = {0x5A};
    Send(p, CardFrame(RegisterWritePack(0xFFFF, 64, value), 1, false));
    EXPECT_TRUE(Send(p, CardFrame(CardQueryPack(1), 1)).empty());
    EXPECT_TRUE(Send(p, CardFrame(RegisterReadPack(1, 64, 1), 1)).empty());
    EXPECT_EQ(p.Chain(1)->Card(1).registers[64], 0x5A) << "the pack it fell silent at is taken";
    EXPECT_EQ(Send(p, CardFrame(CardQueryPack(0), 1)).size(), 1u);
    EXPECT_EQ(Send(p, CardFrame(CardQueryPack(2), 1)).size(), 1u);
    Send(p, CardFrame(RegisterWritePack(0xFFFF, 64, value), 0, false));
    EXPECT_EQ(Send(p, CardFrame(CardQueryPack(1), 0)).size(), 1u) << "card 1 of port 0 answers on";
    const std::vector<Datagram> quick = Send(p, CardFrame(QuickPack({1}, -1, 1), 1));
    EXPECT_EQ(quick.size(), 3u) << "two records and the end";
}

TEST(VSimProcessor, BadDatagramsAreIgnoredAndCounted)
{
    auto withLength = [](Bytes f, uint16_t length) {
        f[3] = uint8_t(length);
        f[4] = uint8_t(length >> 8);
        return f;
    };
    const Bytes query = Query(0x60);
    const Bytes card = CardFrame(CardQueryPack(0), 1);
    Bytes packPastEnd = card;
    packPastEnd[20] = 0xFF;
    Bytes noPack = card;
    noPack[20] = noPack[21] = 0;
    Bytes unknown = query;
    unknown[0] = 0x42;
    Bytes maskedShort = withLength(Bytes(query.begin(), query.begin() + 100), 100);
    maskedShort[9] = 1;
    struct SCase {
        const char* what;
        Bytes bytes;
    };
    const SCase cases[] = {
        {"empty", {}},
        {"shorter than a header", Bytes(query.begin(), query.begin() + 15)},
        {"length past the end", Bytes(query.begin(), query.end() - 1)},
        {"length below the header", withLength(query, 12)},
        {"query without its whole block", withLength(Bytes(query.begin(), query.begin() + 100), 100)},
        {"masked query without its block", maskedShort},
        {"unknown frame command", unknown},
        {"card frame shorter than its header", withLength(Bytes(card.begin(), card.begin() + 20), 20)},
        {"card pack past the frame", packPastEnd},
        {"card frame without a pack", noPack},
    };
    CVSimProcessor p(Options({"--chain=1:3"}));
    uint64_t counted = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(p.HandleCommand(c.bytes.data(), c.bytes.size()).empty());
        EXPECT_EQ(p.Ignored(), ++counted);
    }
    // A datagram longer than its frame is taken by its length field.
    Bytes longer = query;
    longer.resize(query.size() + 40, 0xAA);
    EXPECT_EQ(Send(p, longer).size(), 1u);
    EXPECT_EQ(p.Ignored(), counted);
}

} // namespace

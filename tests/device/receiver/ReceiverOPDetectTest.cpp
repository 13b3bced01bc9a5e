// Detection of receiving cards on a scripted command path: one card's record
// made from its query reply, the field lists of the quick detection, and the
// detection of every card by device class (one quick query per port, one
// multi-target query per port, card by card), with what each leaves in the
// card store and the block and the progress it reports.
#include "receiver/ReceiverOP.h"

#include "support/ReceiverOPFixture.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/ModuleDataParams.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ResultCodes.h"
#include "core/DeviceLink.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using tqtest::CardQueryReply;
using tqtest::CardRecord;
using tqtest::QuickCardRecord;
using tqtest::CReceiverOPFixture;
using tqtest::SPathAnswer;
using tqtest::SPathCommand;
using Bytes = std::vector<uint8_t>;

namespace {

constexpr int32_t kDetectKind = CReceiverOP::kOpDetectAll;

// A record whose every byte is 0x52 but for the fields a row sets, so
// clearing shows.
SRcvDetectData Patterned(uint8_t type)
{
    SRcvDetectData d;
    std::memset(d.bytes, 0x52, sizeof d.bytes);
    d.bytes[rcvdetect::kFlags] = rcvdetect::kFlagHasLength;
    d.bytes[rcvdetect::kTypeCode] = type;
    tq::StoreU16BE(d.bytes + rcvdetect::kValidLengthBE, uint16_t(RCV_DETECT_DATA_SIZE));
    d.bytes[rcvdetect::kFirmwareMajor] = 3;
    d.bytes[rcvdetect::kFirmwareMinor] = 0;
    d.bytes[rcvdetect::kLoadBits] = 0;
    return d;
}

// The first byte from which the record is zero to its end (372: none).
int32_t ZeroFrom(const SRcvDetectData& d)
{
    int32_t from = int32_t(RCV_DETECT_DATA_SIZE);
    while (from > 0 && d.bytes[from - 1] == 0)
        --from;
    return from;
}

SQuickDetectRcvsParam DetectBlock(int32_t detectType, int32_t entries, SProgressRange* range = nullptr)
{
    SQuickDetectRcvsParam b;
    b.detectType = detectType;
    b.count = entries;
    b.progress = range;
    return b;
}

SRcvCardRecord* Stored(CReceiverOPFixture& f, int32_t sc, int32_t port, int32_t card)
{
    return f.store.FindReceiver(sc, port, card);
}

SRcvCardRecord* NewStoreRecord(int32_t sc, int32_t port, int32_t card)
{
    auto* r = new SRcvCardRecord();
    std::memset(r->bytes, 0, sizeof r->bytes);
    rcvcard::SetKeys(*r, sc, port, card);
    return r;
}

bool Near(float a, float b) { return std::abs(a - b) < 1e-4f; }

void ExpectProgress(const std::vector<float>& expected, const std::vector<float>& got)
{
    ASSERT_EQ(expected.size(), got.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(Near(expected[i], got[i])) << "report " << i << ": " << got[i] << " expected " << expected[i];
}

} // namespace

// --- one card ----------------------------------------------------------------------

// A card's record as the query reply gives it, made into the stored form: the
// type decided by type details and firmware, bytes beyond the valid length
// cleared, the oldest cards' versions taken from byte 0 or from behind the
// record.
TEST(ReceiverOPDetectOne, NormalisedRecords)
{
    struct SRow {
        const char* name;
        std::function<void(SRcvDetectData&, Bytes& reply)> setup;
        uint8_t type;
        int32_t rcvIndex;
        int32_t expectedType;
        int32_t fpgaMajor; // -1: as sent (0x52)
        int32_t fpgaMinor;
        int32_t zeroFrom;  // first cleared byte, 372 for none
    };
    auto none = [](SRcvDetectData&, Bytes&) {};
    auto firmware = [](uint8_t major, uint8_t minor) {
        return [major, minor](SRcvDetectData& d, Bytes&) {
            d.bytes[rcvdetect::kFirmwareMajor] = major;
            d.bytes[rcvdetect::kFirmwareMinor] = minor;
        };
    };
    auto validLength = [](uint16_t length) {
        return [length](SRcvDetectData& d, Bytes&) { tq::StoreU16BE(d.bytes + rcvdetect::kValidLengthBE, length); };
    };
    auto versionBehind = [](uint8_t oldType) {
        return [oldType](SRcvDetectData& d, Bytes& reply) {
            d.bytes[rcvdetect::kFlags] = 0xFF;
            reply.resize(2048, 0);
            reply[1048] = oldType;
            reply[1050] = 7;
            reply[1051] = 3;
        };
    };
    const SRow rows[] = {
        {"type 4 with bit 3 of 0x85", [](SRcvDetectData& d, Bytes&) { d.bytes[0x85] = 0x08; }, 4, 0, 7, -1, -1, 372},
        {"type 8 at firmware 2.95", firmware(2, 95), 8, 0, 33, -1, -1, 372},
        {"type 8 at firmware 2.94", firmware(2, 94), 8, 0, 8, -1, -1, 372},
        {"type 136 at 3.0", none, 136, 0, 8, -1, -1, 372},
        {"type 136 at 3.0, bit 0 of 0x7D", [](SRcvDetectData& d, Bytes&) { d.bytes[0x7D] = 0x01; }, 136, 0, 136, -1,
         -1, 372},
        {"type 4 with FPGA 13.19",
         [](SRcvDetectData& d, Bytes&) {
             d.bytes[2] = 13;
             d.bytes[3] = 19;
         },
         4, 0, 4, 13, 19, 134},
        {"type 4 with FPGA 9.50", [](SRcvDetectData& d, Bytes&) { d.bytes[2] = 9; d.bytes[3] = 50; }, 4, 0, 8, 9, 50,
         372},
        {"type 4 without length", [](SRcvDetectData& d, Bytes&) { d.bytes[0] = 0; }, 4, 0, 4, -1, -1, 102},
        {"type 9 without length", [](SRcvDetectData& d, Bytes&) { d.bytes[0] = 0; }, 9, 0, 9, -1, -1, 130},
        {"type 16 without length", [](SRcvDetectData& d, Bytes&) { d.bytes[0] = 0; }, 16, 0, 16, -1, -1, 102},
        {"old type 2 as card 0, byte 0 0x25",
         [](SRcvDetectData& d, Bytes&) { d.bytes[0] = 0x25; }, 2, 0, 1, 2, 5, 372},
        {"old type 2 as card 1", [](SRcvDetectData& d, Bytes&) { d.bytes[0] = 0x25; }, 2, 1, 2, -1, -1, 372},
        {"byte 0 0xFF as card 0", versionBehind(2), 33, 0, 2, 7, 3, 372},
        {"byte 0 0xFF as card 0, type 9 behind", versionBehind(9), 33, 0, 0, 7, 3, 372},
        {"old type 3, byte 0 0xFF as card 0", versionBehind(3), 3, 0, 3, 7, 3, 372},
        {"byte 0 0xFF as card 3", versionBehind(2), 33, 3, 33, -1, -1, 372},
        {"valid length 200", validLength(200), 33, 0, 33, -1, -1, 200},
        {"valid length 371", validLength(371), 33, 0, 33, -1, -1, 371},
        {"valid length 372", validLength(372), 33, 0, 33, -1, -1, 372},
        {"valid length 5000", validLength(5000), 33, 0, 33, -1, -1, 372},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        SRcvDetectData sent = Patterned(row.type);
        Bytes reply;
        row.setup(sent, reply);
        const Bytes frame = CardQueryReply(sent);
        if (reply.size() < frame.size())
            reply.resize(frame.size());
        std::copy(frame.begin(), frame.end(), reply.begin());

        SRcvDetectData got;
        ASSERT_EQ(0, CReceiverOP::NormaliseCardReply(reply.data(), int32_t(reply.size()), row.rcvIndex, got));
        EXPECT_EQ(row.expectedType, got.bytes[rcvdetect::kTypeCode]);
        EXPECT_EQ(row.fpgaMajor < 0 ? sent.bytes[2] : row.fpgaMajor, got.bytes[rcvdetect::kFpgaMajor]);
        EXPECT_EQ(row.fpgaMinor < 0 ? sent.bytes[3] : row.fpgaMinor, got.bytes[rcvdetect::kFpgaMinor]);
        EXPECT_EQ(row.zeroFrom, ZeroFrom(got));
    }
}

// The oldest cards queried as card 0 lose their model bytes 0x1E-0x25; other
// cards keep theirs.
TEST(ReceiverOPDetectOne, OldestCardsLoseTheirModelBytes)
{
    SRcvDetectData sent = Patterned(2);
    sent.bytes[0] = 0x25;
    const Bytes reply = CardQueryReply(sent);
    SRcvDetectData card0, card1;
    ASSERT_EQ(0, CReceiverOP::NormaliseCardReply(reply.data(), int32_t(reply.size()), 0, card0));
    ASSERT_EQ(0, CReceiverOP::NormaliseCardReply(reply.data(), int32_t(reply.size()), 1, card1));
    for (size_t b = 0x1E; b <= 0x25; ++b) {
        EXPECT_EQ(0, card0.bytes[b]) << b;
        EXPECT_EQ(0x52, card1.bytes[b]) << b;
    }
    EXPECT_EQ(0x52, card0.bytes[0x1D]);
    EXPECT_EQ(0x52, card0.bytes[0x26]);
}

// A reply too short for the record, or for the version an old card gives
// behind it, makes nothing.
TEST(ReceiverOPDetectOne, ShortRepliesRefused)
{
    SRcvDetectData sent = Patterned(33);
    SRcvDetectData out = Patterned(7);
    const Bytes whole = CardQueryReply(sent);
    EXPECT_EQ(hvn::E_REPLY_INCOMPLETE, CReceiverOP::NormaliseCardReply(whole.data(), 384, 0, out));
    EXPECT_EQ(hvn::E_REPLY_INCOMPLETE, CReceiverOP::NormaliseCardReply(nullptr, 2048, 0, out));
    sent.bytes[0] = 0xFF;
    const Bytes old = CardQueryReply(sent, 1051);
    EXPECT_EQ(hvn::E_REPLY_INCOMPLETE, CReceiverOP::NormaliseCardReply(old.data(), int32_t(old.size()), 0, out));
    EXPECT_EQ(7, out.bytes[rcvdetect::kTypeCode]);
    EXPECT_EQ(0, CReceiverOP::NormaliseCardReply(old.data(), int32_t(old.size()), 2, out));
}

// DetectOne sends one card query and stores the card under its keys; a failed
// query, a short reply or a broken precondition stores nothing and leaves the
// caller's pointer alone.
TEST(ReceiverOPDetectOne, QueriesAndStores)
{
    CReceiverOPFixture f(51, 16);
    SRcvDetectData card = CardRecord(8, 2);
    card.bytes[rcvdetect::kFirmwareMajor] = 2;
    card.bytes[rcvdetect::kFirmwareMinor] = 95;
    f.path.Script({0, CardQueryReply(card)});
    SRcvCardRecord* record = nullptr;
    ASSERT_EQ(0, f.op->DetectOne(3, 1, 2, &record));
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(record, Stored(f, 3, 1, 2));
    EXPECT_EQ(33, rcvcard::TypeCode(*record));
    EXPECT_EQ(0, std::memcmp(record->bytes + rcvcard::kSerialNumber, card.bytes + rcvdetect::kSerialNumber, 16));

    const std::vector<SPathCommand> sent = f.path.Commands();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("QueryCmd", sent[0].op);
    EXPECT_EQ(3, sent[0].target);
    EXPECT_EQ(0xFF08u, sent[0].cmd);
    EXPECT_EQ(0, sent[0].option);
    EXPECT_EQ(1, sent[0].param1);
    EXPECT_EQ(0, sent[0].param2);
    EXPECT_EQ(500, sent[0].timeoutMs);
    EXPECT_EQ(2048, sent[0].capacity);
    ASSERT_EQ(272u, sent[0].data.size());
    EXPECT_EQ(7, sent[0].data[0]);
    EXPECT_EQ(2, tq::LoadU16BE(sent[0].data.data() + 3));

    SRcvCardRecord* untouched = reinterpret_cast<SRcvCardRecord*>(0x1);
    f.path.Script({E_FAIL, CardQueryReply(card)});
    EXPECT_EQ(E_FAIL, f.op->DetectOne(3, 1, 3, &untouched));
    f.path.Script({0, Bytes(10, 0x08)});
    EXPECT_EQ(hvn::E_REPLY_INCOMPLETE, f.op->DetectOne(3, 1, 3, &untouched));
    f.path.Script({0, {}});
    EXPECT_EQ(hvn::E_REPLY_INCOMPLETE, f.op->DetectOne(3, 1, 3, &untouched));
    EXPECT_EQ(reinterpret_cast<SRcvCardRecord*>(0x1), untouched);
    EXPECT_EQ(1, f.store.GetCount());

    // One card is meant: wildcards and values beyond the wire's fields are refused unsent.
    f.path.ClearCommands();
    struct SArgs {
        int32_t sc, port, card;
        int32_t expected;
    };
    for (const SArgs& a : {SArgs{-1, 0, 0, hvn::E_BAD_ARG}, SArgs{0, 255, 0, hvn::E_BAD_ARG},
                           SArgs{0, -1, 0, hvn::E_BAD_ARG}, SArgs{0, 0, -1, hvn::E_BAD_ARG},
                           SArgs{0, 0, 0xFFFF, hvn::E_BAD_ARG}, SArgs{0, 256, 0, hvn::E_VALUE_TOO_WIDE},
                           SArgs{0, 0, 0x10000, hvn::E_VALUE_TOO_WIDE}}) {
        EXPECT_EQ(a.expected, f.op->DetectOne(a.sc, a.port, a.card, &untouched))
            << a.sc << " " << a.port << " " << a.card;
    }
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->DetectOne(0, 0, 0, nullptr));
    EXPECT_TRUE(f.path.Commands().empty());
}

// A card query's answer names its card's own index: an answer of another
// card (a late answer to an earlier query taken by this one) lists no card
// at the place asked, and is counted late. Records that do not keep the
// index (the oldest cards, no valid length) are taken as they come.
TEST(ReceiverOPDetectOne, AnAnswerOfAnotherCardListsNoCard)
{
    struct SCase {
        const char* what;
        SRcvDetectData record;
        bool stored;
    };
    SRcvDetectData oldest = CardRecord(1, 1);
    const SCase cases[] = {
        {"the card asked", CardRecord(33, 2), true},
        {"card 1's answer", CardRecord(33, 1), false},
        {"card 0's answer", CardRecord(8, 0), false},
        {"no valid length: the index is not kept", QuickCardRecord(33, 1), true},
        {"an oldest card keeps no index", oldest, true},
    };
    for (const SCase& c : cases) {
        CReceiverOPFixture f(51, 16);
        f.path.Script({0, CardQueryReply(c.record)});
        SRcvCardRecord* record = nullptr;
        const int32_t result = f.op->DetectOne(3, 0, 2, &record);
        uint64_t late = 0;
        uint64_t garbled = 0;
        f.op->GetAnswerFaultCounts(late, garbled);
        EXPECT_EQ(c.stored ? 0 : hvn::E_REPLY_MISMATCH, result) << c.what;
        EXPECT_EQ(c.stored, record != nullptr) << c.what;
        EXPECT_EQ(c.stored, Stored(f, 3, 0, 2) != nullptr) << c.what;
        EXPECT_EQ(c.stored ? 0u : 1u, late) << c.what;
        EXPECT_EQ(0u, garbled) << c.what;
    }

    // The card-by-card walk takes such an answer for no end of the cable:
    // card 1 answers twice, card 2's query is answered by card 1 first.
    CReceiverOPFixture f(51, 16);
    f.processorInfo.ports = {1};
    for (int k : {0, 1, 1, 2})
        f.path.Script({0, CardQueryReply(CardRecord(33, k))});
    f.path.Script({E_FAIL, {}});
    SQuickDetectRcvsParam block = DetectBlock(5, 16);
    EXPECT_EQ(0, f.op->DetectAll(0, 0, block));
    EXPECT_EQ(3, block.count);
    for (int k = 0; k < 3; ++k) {
        const SRcvCardRecord* r = Stored(f, f.processorInfo.GetIdByIndex(0), 0, k);
        ASSERT_NE(nullptr, r) << k;
        char serial[rcvdetect::kSerialNumberSize + 1] = {};
        std::snprintf(serial, sizeof serial, "SN%014d", k);
        EXPECT_EQ(0, std::memcmp(r->bytes + rcvcard::kSerialNumber, serial, rcvdetect::kSerialNumberSize)) << k;
    }
}

// A card query asked again waits as long as the set's card queries have
// taken to be answered (four times the longest of the last 16, at least
// 60 ms, at most DetectOne's 500 ms); before any was answered, 500 ms.
// Answers of another card and queries left unanswered say nothing of the
// pace. Each answer here takes its time on a virtual clock.
TEST(ReceiverOPDetectOne, AQueryAskedAgainWaitsAsLongAsTheAnswersTake)
{
    CReceiverOPFixture f(51, 16);
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    struct SStep {
        const char* what;
        int64_t tookMs;      // the answer's time (-1: no answer)
        int32_t card;        // the card whose record answers
        int32_t againMs;     // DetectOneAgain's wait after it
    };
    const SStep steps[] = {
        {"nothing answered yet", -1, 2, 500},
        {"an answer in 5 ms", 5, 2, 60},
        {"another card's answer after 300 ms", 300, 1, 60},
        {"an answer in 40 ms", 40, 2, 160},
        {"an answer in 200 ms", 200, 2, 500},
    };
    int64_t took = 0;
    int32_t answering = 2;
    f.path.SetResponder([&](const SPathCommand&) {
        clock.AdvanceUs(took * 1000);
        return took < 0 ? SPathAnswer{E_FAIL, {}} : SPathAnswer{0, CardQueryReply(CardRecord(33, answering))};
    });
    SRcvCardRecord* record = nullptr;
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.what);
        took = step.tookMs;
        answering = step.card;
        f.op->DetectOne(0, 0, 2, &record);
        f.path.ClearCommands();
        took = -1;
        EXPECT_EQ(E_FAIL, f.op->DetectOneAgain(0, 0, 2, &record));
        const std::vector<SPathCommand> sent = f.path.Commands();
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(0xFF08u, sent[0].cmd);
        EXPECT_EQ(step.againMs, sent[0].timeoutMs);
    }
    // Sixteen quick answers later the slow one is forgotten; the answer
    // to a query asked again counts as any.
    took = 5;
    answering = 2;
    for (int i = 0; i < 15; ++i)
        ASSERT_EQ(0, f.op->DetectOne(0, 0, 2, &record));
    ASSERT_EQ(0, f.op->DetectOneAgain(0, 0, 2, &record));
    EXPECT_NE(nullptr, Stored(f, 0, 0, 2));
    f.path.ClearCommands();
    f.op->DetectOneAgain(0, 0, 2, &record);
    ASSERT_EQ(1u, f.path.Commands().size());
    EXPECT_EQ(60, f.path.Commands()[0].timeoutMs);
}

// --- field lists -------------------------------------------------------------------

// The list of each detection type, and the room it needs.
TEST(ReceiverOPFieldIds, ListsAndRoom)
{
    CReceiverOPFixture f;
    struct SRow {
        int32_t type;
        int32_t room;
        int32_t expected;
        std::vector<int32_t> ids; // expected list when 0
    };
    const SRow rows[] = {
        {26, 64, 0, {85}},
        {27, 1, 0, {86}},
        {24, 2, 0, {23, 1}},
        {1, 32, 0, {0, 1, 8, 33, 2, 6, 22, 23, 37, 44, 38, 45, 47, 48, 34, 11, 51, 13, 14, 15, 10, 52, 59, 60}},
        {1, 31, hvn::E_BAD_ARG, {}},
        {12, 31, hvn::E_BAD_ARG, {}}, // 13 fields, yet the type asks for room of 32
        {22, 14, 0, {0, 23, 1, 8, 33, 6, 2, 3, 11, 25, 42, 55, 56, 57}},
        {22, 13, hvn::E_BAD_ARG, {}}, // a room below the list would be overrun
        {26, 0, hvn::E_BAD_ARG, {}},
        {3, 64, 1, {}},
        {0, 64, 1, {}},
        {28, 64, 1, {}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.type);
        std::vector<int32_t> out(size_t(row.room) + 1, -7); // one guard entry
        int32_t count = row.room;
        EXPECT_EQ(row.expected, f.op->GetQuickDetectFieldIds(row.type, out.data(), &count));
        if (row.expected == 0) {
            ASSERT_EQ(int32_t(row.ids.size()), count);
            EXPECT_EQ(row.ids, std::vector<int32_t>(out.begin(), out.begin() + count));
        } else {
            EXPECT_EQ(row.room, count);
        }
        EXPECT_EQ(-7, out.back());
    }
    int32_t count = 64;
    int32_t ids[64];
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->GetQuickDetectFieldIds(26, nullptr, &count));
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->GetQuickDetectFieldIds(26, ids, nullptr));
}

// --- every card: quick query per port (classes 0, 17, 33) -------------------------

// Each linked port of the selection is cleared and asked once; its cards are
// stored under (sending card, port, k) and handed out; progress steps over
// the linked ports within the caller's window.
TEST(ReceiverOPDetectAll, QuickQueryPerPort)
{
    CReceiverOPFixture f(17);
    f.processorInfo.ports = {2};
    f.store.AddReceiver(NewStoreRecord(0, 1, 7)); // gone after the port's detection
    f.path.Script({0, f.QuickReply(13, {QuickCardRecord(33, 0), QuickCardRecord(33, 1)})});
    f.path.Script({0, f.QuickReply(13, {QuickCardRecord(56, 0)})});
    SProgressRange window;
    window.startPercent = 20;
    window.endPercent = 60;
    SQuickDetectRcvsParam block = DetectBlock(13, 16, &window);
    EXPECT_EQ(0, f.op->DetectAll(-1, -1, block));

    EXPECT_EQ(3, block.count);
    EXPECT_EQ(3, f.store.GetCount());
    EXPECT_EQ(nullptr, Stored(f, 0, 1, 7));
    ASSERT_NE(nullptr, Stored(f, 0, 1, 0));
    EXPECT_EQ(56, rcvcard::TypeCode(*Stored(f, 0, 1, 0)));
    EXPECT_EQ(Stored(f, 0, 0, 0), block.results[0]);
    EXPECT_EQ(Stored(f, 0, 0, 1), block.results[1]);
    EXPECT_EQ(Stored(f, 0, 1, 0), block.results[2]);
    EXPECT_EQ(nullptr, block.results[3]);
    ExpectProgress({0.4f, 0.6f}, f.progress.Of(kDetectKind));

    const std::vector<SPathCommand> sent = f.path.Commands();
    ASSERT_EQ(2u, sent.size());
    for (int32_t j = 0; j < 2; ++j) {
        const SPathCommand& c = sent[size_t(j)];
        EXPECT_EQ("QueryCmd", c.op);
        EXPECT_EQ(0, c.target);
        EXPECT_EQ(0x8081u, c.cmd);
        EXPECT_EQ(j, c.param1);
        EXPECT_EQ(2, c.param2);
        EXPECT_EQ(600, c.timeoutMs);
        EXPECT_EQ(65536, c.capacity);
        ASSERT_GT(c.data.size(), 8u);
        EXPECT_EQ(j, c.data[cardpack::kCommand]);
    }
    EXPECT_TRUE(f.table.IsIdle(kDetectKind));
    EXPECT_EQ(0, f.table.GetResult(kDetectKind));
}

// Each record of a quick detection lands at the place its own index names,
// whatever the order the records came in (datagrams reordered on the way)
// and whatever was lost before it; a copy doubled on the way is one card,
// and a record naming no place of a port is dropped. Records that keep no
// index (all 0) stay as they came, each at its place in the order. Each
// card here has a type of its own, so a record at another's place shows.
TEST(ReceiverOPDetectAll, QuickRecordsArePlacedByTheirOwnIndexes)
{
    const SRcvDetectData zero = QuickCardRecord(33, 0);
    const SRcvDetectData one = QuickCardRecord(34, 1);
    const SRcvDetectData two = QuickCardRecord(56, 2);
    const SRcvDetectData three = QuickCardRecord(57, 3);
    const SRcvDetectData beyond = QuickCardRecord(58, CReceiverOP::kMaxCardsPerPort);
    SRcvDetectData noIndexA = QuickCardRecord(33, 0);
    SRcvDetectData noIndexB = QuickCardRecord(57, 0);
    struct SCase {
        const char* what;
        std::vector<SRcvDetectData> records;
        std::vector<int32_t> types;   // of the stored cards at places 0, 1, ...
    };
    const SCase cases[] = {
        {"a middle record doubled", {zero, one, one, two}, {33, 34, 56}},
        {"the last record doubled", {zero, one, two, two}, {33, 34, 56}},
        {"a record doubled, one lost before it", {zero, two, two}, {33, -1, 56}},
        {"records out of order", {two, zero, three, one}, {33, 34, 56, 57}},
        {"out of order, one lost", {three, zero, two}, {33, -1, 56, 57}},
        {"a copy come apart from its record", {one, zero, one}, {33, 34}},
        {"a record naming no place of the port", {zero, beyond, one}, {33, 34}},
        {"no index kept, a record doubled", {noIndexB, noIndexA, noIndexA}, {57, 33, 33}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CReceiverOPFixture f(17);
        f.processorInfo.ports = {1};
        f.path.Script({0, f.QuickReply(13, c.records)});
        SQuickDetectRcvsParam block = DetectBlock(13, 16, nullptr);
        EXPECT_EQ(0, f.op->DetectAll(-1, -1, block));
        int32_t stored = 0;
        for (size_t k = 0; k < c.types.size(); ++k) {
            const SRcvCardRecord* card = Stored(f, 0, 0, int32_t(k));
            if (c.types[k] < 0) {
                EXPECT_EQ(nullptr, card) << "place " << k;
                continue;
            }
            ++stored;
            ASSERT_NE(nullptr, card) << "place " << k;
            EXPECT_EQ(c.types[k], rcvcard::TypeCode(*card)) << "place " << k;
        }
        EXPECT_EQ(stored, block.count);
        EXPECT_EQ(stored, f.store.GetCount());
        // The block hands them out in the order of their places.
        for (int32_t i = 1; i < std::min(block.count, 16); ++i) {
            ASSERT_NE(nullptr, block.results[i]);
            EXPECT_LT(rcvcard::RcvIndex(*block.results[i - 1]), rcvcard::RcvIndex(*block.results[i]));
        }
    }
}

// A port without a link is cleared but not asked and does not weigh the
// progress; one port of the selection is asked alone; the last query's
// result is the operation's, and a failed port stores nothing.
TEST(ReceiverOPDetectAll, QuickQuerySelectionAndFailures)
{
    CReceiverOPFixture f(33);
    f.processorInfo.ports = {3, 3};
    f.processorInfo.unlinked = {{0, 1}};
    f.store.AddReceiver(NewStoreRecord(0, 1, 0));
    f.store.AddReceiver(NewStoreRecord(1, 2, 0));
    f.path.SetDefaultAnswer({0, f.QuickReply(13, {QuickCardRecord(33, 0)})});
    f.path.Script({hvn::E_REPLY_TIMEOUT, {}});
    SQuickDetectRcvsParam all = DetectBlock(13, 16);
    EXPECT_EQ(0, f.op->DetectAll(0, 255, all));
    EXPECT_EQ(1, all.count);              // port 0 failed, port 1 has no link, port 2 answered
    EXPECT_EQ(nullptr, Stored(f, 0, 1, 0));
    EXPECT_NE(nullptr, Stored(f, 1, 2, 0)); // another sending card: untouched
    ExpectProgress({0.5f, 1.0f}, f.progress.Of(kDetectKind));
    EXPECT_EQ(2u, f.path.Commands().size());

    f.path.ClearCommands();
    f.path.Script({hvn::E_REPLY_TIMEOUT, {}});
    SQuickDetectRcvsParam one = DetectBlock(13, 16);
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, f.op->DetectAll(1, 2, one));
    EXPECT_EQ(0, one.count);
    EXPECT_EQ(nullptr, Stored(f, 1, 2, 0));
    ASSERT_EQ(1u, f.path.Commands().size());
    EXPECT_EQ(1, f.path.Commands()[0].target);
    EXPECT_EQ(2, f.path.Commands()[0].param1);

    // Nothing selected: 1.
    SQuickDetectRcvsParam none = DetectBlock(13, 16);
    EXPECT_EQ(1, f.op->DetectAll(5, -1, none));
    EXPECT_EQ(0, none.count);
}

// A detection type without a field list skips its ports with that result,
// after clearing them.
TEST(ReceiverOPDetectAll, FailingFieldListSkipsItsPort)
{
    CReceiverOPFixture f(17);
    f.processorInfo.ports = {2};
    f.store.AddReceiver(NewStoreRecord(0, 0, 0));
    SQuickDetectRcvsParam block = DetectBlock(3, 16);
    EXPECT_EQ(1, f.op->DetectAll(-1, -1, block));
    EXPECT_EQ(0, block.count);
    EXPECT_EQ(0, f.store.GetCount());
    EXPECT_TRUE(f.path.Commands().empty());
    EXPECT_EQ(1, f.table.GetResult(kDetectKind));
}

// The media player counts its ports from its detect record.
TEST(ReceiverOPDetectAll, MediaPlayerCountsDetectPorts)
{
    CReceiverOPFixture f(17, 1, 1);
    f.processorInfo.ports = {1};
    f.processorInfo.detectPorts = 3;
    f.path.SetDefaultAnswer({0, f.QuickReply(13, {QuickCardRecord(33, 0)})});
    SQuickDetectRcvsParam block = DetectBlock(13, 16);
    EXPECT_EQ(0, f.op->DetectAll(-1, -1, block));
    EXPECT_EQ(3u, f.path.Commands().size());
    EXPECT_EQ(3, block.count);
}

// Result entries never pass the 1024 of the block, nor the count offered;
// every card is still stored and counted.
TEST(ReceiverOPDetectAll, ResultEntriesBounded)
{
    CReceiverOPFixture f(17);
    f.processorInfo.ports = {2};
    const std::vector<SRcvDetectData> cards(600, QuickCardRecord(33, 0));
    f.path.SetDefaultAnswer({0, f.QuickReply(26, cards)});
    SQuickDetectRcvsParam block = DetectBlock(26, 5000);
    EXPECT_EQ(0, f.op->DetectAll(-1, -1, block));
    EXPECT_EQ(1200, block.count);
    EXPECT_EQ(1200, f.store.GetCount());
    EXPECT_EQ(Stored(f, 0, 1, 423), block.results[1023]);
    EXPECT_EQ(0, block.async);
    EXPECT_EQ(nullptr, block.progress);

    SQuickDetectRcvsParam two = DetectBlock(26, 2);
    EXPECT_EQ(0, f.op->DetectAll(-1, -1, two));
    EXPECT_EQ(1200, two.count);
    EXPECT_EQ(Stored(f, 0, 0, 1), two.results[1]);
    EXPECT_EQ(nullptr, two.results[2]);

    SQuickDetectRcvsParam negative = DetectBlock(26, -3);
    EXPECT_EQ(0, f.op->DetectAll(-1, -1, negative));
    EXPECT_EQ(nullptr, negative.results[0]);
}

// Replies that hold no card, or nothing but a broken record, store nothing
// and keep the query's result.
TEST(ReceiverOPDetectAll, EmptyAndBrokenRepliesStoreNothing)
{
    CReceiverOPFixture f(17);
    f.processorInfo.ports = {3};
    Bytes broken = f.QuickReply(13, {QuickCardRecord(33, 0)});
    broken[0] = 0x00; // head spoiled
    f.path.Script({0, {}});
    f.path.Script({0, Bytes(9, 0xEE)});
    f.path.Script({0, broken});
    SQuickDetectRcvsParam block = DetectBlock(13, 16);
    EXPECT_EQ(0, f.op->DetectAll(-1, -1, block));
    EXPECT_EQ(0, block.count);
    EXPECT_EQ(0, f.store.GetCount());
}

// --- every card: one query per port to several sending cards (classes 18, 34) --

// All sending cards: every record goes first; per port one multi-target
// query (60 ms) to the sending cards whose port has a link; each reply's
// cards are stored under the sending card that answered.
TEST(ReceiverOPDetectAll, MultiTargetQueryPerPort)
{
    CReceiverOPFixture f(18, 2);
    f.processorInfo.ports = {2, 2, 2};
    f.processorInfo.idBase = 100;
    f.processorInfo.unlinked = {{1, 0}};
    f.store.AddReceiver(NewStoreRecord(101, 1, 9));
    // Port 0: 100 and 102 answer; port 1: 100 fails, 101 and 102 answer.
    f.path.Script({0, f.QuickReply(13, {QuickCardRecord(33, 0), QuickCardRecord(33, 1)})});
    f.path.Script({0, f.QuickReply(13, {QuickCardRecord(40, 0)})});
    f.path.Script({E_FAIL, f.QuickReply(13, {QuickCardRecord(33, 0)})});
    f.path.Script({0, f.QuickReply(13, {QuickCardRecord(41, 0)})});
    f.path.Script({0, {}});
    SProgressRange window;
    window.startPercent = 0;
    window.endPercent = 100;
    SQuickDetectRcvsParam block = DetectBlock(13, 16, &window);
    EXPECT_EQ(0, f.op->DetectAll(-1, -1, block));

    const std::vector<SPathCommand> sent = f.path.Commands();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ("QueryCmdMulti", sent[0].op);
    EXPECT_EQ((std::vector<int32_t>{100, 102}), sent[0].targets);
    EXPECT_EQ((std::vector<int32_t>{100, 101, 102}), sent[1].targets);
    for (int32_t j = 0; j < 2; ++j) {
        EXPECT_EQ(0x8081u, sent[size_t(j)].cmd);
        EXPECT_EQ(j, sent[size_t(j)].param1);
        EXPECT_EQ(2, sent[size_t(j)].param2);
        EXPECT_EQ(60, sent[size_t(j)].timeoutMs);
        EXPECT_EQ(0xFF, sent[size_t(j)].data[cardpack::kCommand]); // the port byte stays unset
    }
    EXPECT_EQ(4, block.count);
    EXPECT_EQ(4, f.store.GetCount());
    EXPECT_NE(nullptr, Stored(f, 100, 0, 1));
    ASSERT_NE(nullptr, Stored(f, 102, 0, 0));
    EXPECT_EQ(40, rcvcard::TypeCode(*Stored(f, 102, 0, 0)));
    EXPECT_EQ(nullptr, Stored(f, 100, 1, 0));
    ASSERT_NE(nullptr, Stored(f, 101, 1, 0));
    EXPECT_EQ(41, rcvcard::TypeCode(*Stored(f, 101, 1, 0)));
    EXPECT_EQ(nullptr, Stored(f, 101, 1, 9));
    ExpectProgress({0.5f, 1.0f}, f.progress.Of(kDetectKind));
}

// One sending card with every port: its records on every port go first, so a
// card that no longer answers leaves nothing; other sending cards keep theirs.
TEST(ReceiverOPDetectAll, MultiTargetClassOneSendingCard)
{
    CReceiverOPFixture f(34, 2);
    f.processorInfo.ports = {2, 2};
    f.processorInfo.idBase = 100;
    f.store.AddReceiver(NewStoreRecord(101, 0, 0));
    f.store.AddReceiver(NewStoreRecord(101, 1, 5));
    f.store.AddReceiver(NewStoreRecord(100, 0, 0));
    f.path.Script({0, f.QuickReply(13, {QuickCardRecord(33, 0)})});
    f.path.Script({0, {}});
    SQuickDetectRcvsParam block = DetectBlock(13, 16);
    EXPECT_EQ(0, f.op->DetectAll(101, 255, block));
    EXPECT_EQ(1, block.count);
    EXPECT_NE(nullptr, Stored(f, 101, 0, 0));
    EXPECT_EQ(nullptr, Stored(f, 101, 1, 5));
    EXPECT_NE(nullptr, Stored(f, 100, 0, 0));
    const std::vector<SPathCommand> sent = f.path.Commands();
    ASSERT_EQ(2u, sent.size());
    for (const SPathCommand& c : sent) {
        EXPECT_EQ("QueryCmd", c.op);
        EXPECT_EQ(101, c.target);
        EXPECT_EQ(600, c.timeoutMs);
    }
    EXPECT_TRUE(f.progress.Of(kDetectKind).empty()); // no window: no progress on this path
}

// --- every card, card by card (class 51) ---------------------------------------------

// Each port is walked card by card up to the first silent card, under the
// sending card's identifier; progress weighs each port equally.
TEST(ReceiverOPDetectAll, CardByCard)
{
    CReceiverOPFixture f(51, 16);
    f.processorInfo.ports = {2, 2};
    f.processorInfo.idBase = 10;
    // Sending card 0: port 0 has three cards, port 1 none; sending card 1: one card on port 0, none on 1.
    for (int k = 0; k < 3; ++k)
        f.path.Script({0, CardQueryReply(CardRecord(33, k))});
    f.path.Script({E_FAIL, {}});
    f.path.Script({E_FAIL, {}});
    f.path.Script({0, CardQueryReply(CardRecord(33, 0))});
    f.path.Script({E_FAIL, {}});
    f.path.Script({E_FAIL, {}});
    SQuickDetectRcvsParam block = DetectBlock(5, 16);
    EXPECT_EQ(0, f.op->DetectAll(-1, -1, block));
    EXPECT_EQ(4, block.count);
    EXPECT_NE(nullptr, Stored(f, 10, 0, 2));
    EXPECT_NE(nullptr, Stored(f, 11, 0, 0));
    const std::vector<SPathCommand> sent = f.path.Commands();
    ASSERT_EQ(8u, sent.size());
    EXPECT_EQ(10, sent[0].target);
    EXPECT_EQ(3, tq::LoadU16BE(sent[3].data.data() + 3));
    EXPECT_EQ(11, sent[5].target);
    const float w = 0.25f;
    ExpectProgress({w * 0.06f, w * 0.12f, w * 0.18f, w * 0.18f, w * 1, w * 1, w * 2, w * (2 + 0.06f),
                    w * (2 + 0.06f), w * 3, w * 3, w * 4},
                   f.progress.Of(kDetectKind));

    // A sending card or port outside the device: 0xE0830000 with count 0.
    f.path.ClearCommands();
    SQuickDetectRcvsParam bad = DetectBlock(5, 16);
    bad.count = 9;
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->DetectAll(2, -1, bad));
    EXPECT_EQ(0, bad.count);
    bad.count = 9;
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->DetectAll(0, 2, bad));
    EXPECT_EQ(0, bad.count);
    EXPECT_TRUE(f.path.Commands().empty());
    EXPECT_EQ(hvn::E_BAD_ARG, f.table.GetResult(kDetectKind));

    // No card anywhere: 1.
    f.path.SetDefaultAnswer({E_FAIL, {}});
    SQuickDetectRcvsParam empty = DetectBlock(5, 16);
    EXPECT_EQ(1, f.op->DetectAll(1, 1, empty));
    EXPECT_EQ(0, empty.count);
}

// --- the waits of a walk ------------------------------------------------------------------

// Both walks of a port in chain order (the card-by-card detection and the
// port search) ask a card query's own 500 ms up to the places the set held
// cards at before the walk (the quick detection's or the last detection's
// records) and while none is held; past them, the end of the cable most
// often, they ask as long as the cards' answers take (60 ms here, where
// the path answers at once); once an answer of another card was counted
// late in the walk, 500 ms again. A chain of three cards; the card-by-card
// walk asks a card again after an answer of another card, the port search
// ends there.
TEST(ReceiverOPWalks, PastThePlacesHeldTheWalksWaitAsLongAsTheAnswersTake)
{
    struct SCase {
        const char* what;
        int32_t held;             // records held at places 0..held-1 before the walk
        int32_t otherAt;          // the card whose first answer is another card's (-1: none)
        std::vector<int32_t> cardByCard;   // the waits asked, in order
        std::vector<int32_t> portSearch;
    };
    const SCase cases[] = {
        {"nothing held", 0, -1, {500, 500, 500, 500}, {500, 500, 500, 500}},
        {"the three cards held", 3, -1, {500, 500, 500, 60}, {500, 500, 500, 60}},
        {"one card held", 1, -1, {500, 60, 60, 60}, {500, 60, 60, 60}},
        {"two held, the third card's first answer another card's", 2, 2, {500, 500, 60, 500, 500}, {500, 500, 60}},
    };
    for (const bool portSearch : {false, true}) {
        for (const SCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (portSearch ? ", the port search" : ", card by card"));
            CReceiverOPFixture f(51, 16);
            for (int32_t k = 0; k < c.held; ++k)
                f.store.AddReceiver(NewStoreRecord(0, 0, k));
            std::vector<int> asked(4, 0);
            f.path.SetResponder([&](const SPathCommand& command) {
                const int32_t card = tq::LoadU16BE(command.data.data() + 3);
                if (card < 0 || card >= 3)
                    return SPathAnswer{E_FAIL, {}};
                const bool other = card == c.otherAt && asked[size_t(card)]++ == 0;
                return SPathAnswer{0, CardQueryReply(CardRecord(33, other ? 0 : card))};
            });
            if (portSearch) {
                auto block = std::make_unique<SDetectPortRcvParam>();
                f.op->DetectPortReceivers(0, 0, *block);
            } else {
                SQuickDetectRcvsParam block = DetectBlock(5, 16);
                f.op->DetectAll(0, 0, block);
            }
            std::vector<int32_t> waits;
            for (const SPathCommand& command : f.path.Commands())
                waits.push_back(command.timeoutMs);
            EXPECT_EQ(waits, portSearch ? c.portSearch : c.cardByCard);
        }
    }
}

// --- other classes ---------------------------------------------------------------------

// Information-only devices detect nothing; a device without sending cards
// loses its records.
TEST(ReceiverOPDetectAll, OtherClassesAndNoSendingCards)
{
    CReceiverOPFixture f(68);
    f.store.AddReceiver(NewStoreRecord(0, 0, 0));
    SQuickDetectRcvsParam block = DetectBlock(13, 16);
    EXPECT_EQ(1, f.op->DetectAll(-1, -1, block));
    EXPECT_EQ(1, f.store.GetCount());
    EXPECT_TRUE(f.path.Commands().empty());

    f.processorInfo.ports.clear();
    EXPECT_EQ(1, f.op->DetectAll(-1, -1, block));
    EXPECT_EQ(0, f.store.GetCount());
}

#include "hvnnic/HvnNic.h"
#include "hvnnic/NicLoop.h"
#include "link/DeviceChainIOPcap.h"
#include "link/LinkWait.h"
#include "core/OperationTable.h"
#include "core/Transaction.h"
#include "tqcommon/Clock.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <vector>

using hvnnic::CNicLoop;
using Frame = CNicLoop::Frame;

namespace {

constexpr uint8_t kSerial = 0x3C;

Frame CardFrame(uint8_t type, uint8_t serial, size_t total, uint8_t seed = 0)
{
    Frame f = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x22, 0x22, 0x33, 0x44, 0x55, 0x66, type, serial};
    for (size_t i = f.size(); i < total; ++i)
        f.push_back(static_cast<uint8_t>(seed + i));
    f.resize(total);
    return f;
}

std::vector<uint8_t> Reply(STransaction& t, int index)
{
    std::vector<uint8_t> out;
    EXPECT_TRUE(t.GetReply(index, out));
    return out;
}

class RawChainTest : public ::testing::Test {
protected:
    RawChainTest() : m_scopeClock(&m_clock), m_scopeNic(&m_loop)
    {
        m_loop.SetAdapters({{"veth0", "test", 1000}});
        EXPECT_EQ(0, Nic_SenderStart("veth0"));
    }

    // A request of the given command, waiting for replies that carry the reply
    // type 0x80 | low byte of the command at byte 12 and the serial at byte 13.
    void Prepare(uint32_t command, int32_t count, int32_t size, int32_t timeoutMs = 200)
    {
        const Frame request = CardFrame(static_cast<uint8_t>(command), kSerial, 60);
        m_t.SetRequest(request.data(), static_cast<uint32_t>(request.size()));
        m_t.SetCommand(command);
        m_t.SetProtocolType(16);
        m_t.SetWaitReply(true);
        m_t.SetTimeout(timeoutMs);
        if (count > 0)
            m_t.SetExpectedReplies(count, size);
        const uint16_t c1 = MakeMatchCondition(12, ReplyType(command));
        const uint16_t c2 = MakeMatchCondition(13, kSerial);
        m_t.AddMatchCondition(&c1);
        m_t.AddMatchCondition(&c2);
    }

    static uint8_t ReplyType(uint32_t command) { return static_cast<uint8_t>(0x80 | (command & 0x7F)); }

    // The responder answers the next written frame with these frames.
    void AnswerWith(std::vector<Frame> frames)
    {
        m_loop.SetResponder([frames](const Frame&, CNicLoop& loop) {
            for (const Frame& f : frames)
                loop.PushFrame(f);
        });
    }

    tq::VirtualClock m_clock;
    tq::ScopedClock m_scopeClock;
    CNicLoop m_loop;
    hvnnic::ScopedNicBackend m_scopeNic;
    CDeviceChainIOPcap m_chain;
    STransaction m_t;
};

class RecordingSink : public IProgressSink {
public:
    void OnStarted(uint32_t, uint32_t) override {}
    void OnProgress(uint32_t, uint32_t, float, int32_t) override {}
    void OnNotify(uint32_t, uint32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void OnFinished(uint32_t, uint32_t, int32_t, int32_t, int32_t) override {}
};

} // namespace

// An empty request succeeds without touching the wire or the block flag.
TEST_F(RawChainTest, EmptyRequestSucceedsWithoutWire)
{
    m_t.SetWaitReply(true);
    EXPECT_FALSE(m_chain.Execute(&m_t));
    EXPECT_EQ(0, m_t.GetResult());
    EXPECT_TRUE(m_loop.WrittenFrames().empty());
    EXPECT_TRUE(m_loop.BlockFlagCalls().empty());
    EXPECT_FALSE(m_chain.Execute(nullptr));
}

// The chain is connected exactly while the sender runs; without it nothing is sent.
TEST_F(RawChainTest, SenderNotRunning)
{
    EXPECT_TRUE(m_chain.IsConnected());
    Nic_SenderStop();
    EXPECT_FALSE(m_chain.IsConnected());
    Prepare(0x8085, 1, 64);
    EXPECT_FALSE(m_chain.Execute(&m_t));
    EXPECT_EQ(hvn::E_SENDER_NOT_RUNNING, m_t.GetResult());
    EXPECT_TRUE(m_loop.WrittenFrames().empty());
    EXPECT_TRUE(m_loop.BlockFlagCalls().empty());
    EXPECT_EQ(0u, m_chain.GetIp());
    EXPECT_EQ(0, m_chain.GetPort());
    EXPECT_EQ(0, m_chain.GetChannelId());
}

// A failed cache clear or write is the result, and the block flag is off afterwards.
TEST_F(RawChainTest, FailedClearOrWriteLeavesBlockFlagOff)
{
    Prepare(0x8085, 1, 64);
    m_loop.SetClearReadCacheResult(-77);
    EXPECT_FALSE(m_chain.Execute(&m_t));
    EXPECT_EQ(-77, m_t.GetResult());
    EXPECT_TRUE(m_loop.WrittenFrames().empty());
    EXPECT_EQ((std::vector<int>{1, 0}), m_loop.BlockFlagCalls());
    EXPECT_EQ(0, m_loop.BlockFlag());

    m_loop.SetClearReadCacheResult(0);
    m_loop.SetWriteResult(hvn::E_NOT_WRITTEN);
    EXPECT_FALSE(m_chain.Execute(&m_t));
    EXPECT_EQ(hvn::E_NOT_WRITTEN, m_t.GetResult());
    EXPECT_EQ((std::vector<int>{1, 0, 1, 0}), m_loop.BlockFlagCalls());
}

// The request goes out byte for byte; without a wanted reply the send is the end.
TEST_F(RawChainTest, SendOnlyWritesRequestUnchanged)
{
    Prepare(0x8082, 0, 0);
    m_t.SetWaitReply(false);
    AnswerWith({CardFrame(0x82, kSerial, 60)});
    EXPECT_FALSE(m_chain.Execute(&m_t));
    EXPECT_EQ(0, m_t.GetResult());
    ASSERT_EQ(1u, m_loop.WrittenFrames().size());
    EXPECT_EQ(CardFrame(0x82, kSerial, 60), m_loop.WrittenFrames()[0]);
    EXPECT_TRUE(m_loop.ReadTimeouts().empty());
    EXPECT_EQ(0, m_t.GetReplyCount());
}

// A burst of sends clears nothing: the frames that came meanwhile are
// cleared before the next exchange that reads, which then takes only its
// own reply (a stale frame of the same type would otherwise be taken).
TEST_F(RawChainTest, ReadCacheClearedOnlyBeforeReads)
{
    Prepare(0x8082, 0, 0);
    m_t.SetWaitReply(false);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(m_loop.PushFrame(CardFrame(ReplyType(0xFF08), kSerial, 60)));
        EXPECT_FALSE(m_chain.Execute(&m_t));
        EXPECT_EQ(0, m_t.GetResult());
    }
    EXPECT_EQ(0, m_loop.ClearReadCacheCalls());
    EXPECT_EQ(3u, m_loop.QueuedFrames());

    STransaction query;
    const Frame request = CardFrame(0x08, kSerial, 60);
    query.SetRequest(request.data(), static_cast<uint32_t>(request.size()));
    query.SetCommand(0xFF08);
    query.SetProtocolType(16);
    query.SetWaitReply(true);
    query.SetTimeout(200);
    const uint16_t type = MakeMatchCondition(12, ReplyType(0xFF08));
    query.AddMatchCondition(&type);
    Frame own = CardFrame(ReplyType(0xFF08), kSerial, 60);
    own[20] = 0x5A;
    AnswerWith({own});
    EXPECT_FALSE(m_chain.Execute(&query));
    EXPECT_EQ(0, query.GetResult());
    EXPECT_EQ(1, m_loop.ClearReadCacheCalls());
    ASSERT_EQ(1, query.GetReplyCount());
    std::vector<uint8_t> reply;
    ASSERT_TRUE(query.GetReply(0, reply));
    EXPECT_EQ(own, reply);
}

// A counted read skips frames that do not match and ends with the fourth that does;
// frames received before the exchange are discarded.
TEST_F(RawChainTest, CountedReadSkipsStrayFrames)
{
    Prepare(0x8085, 4, 64);
    m_loop.PushFrame(CardFrame(0x85, kSerial, 64, 0xF0));   // stale, before the request
    const Frame stray = CardFrame(0x85, kSerial + 1, 64);
    const Frame other = CardFrame(0x01, kSerial, 64);
    std::vector<Frame> matching;
    for (uint8_t i = 0; i < 5; ++i)
        matching.push_back(CardFrame(0x85, kSerial, 60, static_cast<uint8_t>(i * 16)));
    AnswerWith({stray, matching[0], other, matching[1], matching[2], stray, matching[3], matching[4]});

    EXPECT_FALSE(m_chain.Execute(&m_t));
    EXPECT_EQ(0, m_t.GetResult());
    ASSERT_EQ(4, m_t.GetReplyCount());
    for (int i = 0; i < 4; ++i) {
        Frame expected = matching[static_cast<size_t>(i)];
        expected.resize(64, 0);   // reply length is the expected size, zero-filled
        EXPECT_EQ(expected, Reply(m_t, i)) << i;
    }
    EXPECT_EQ(1u, m_loop.QueuedFrames());   // the fifth matching frame is not read
    EXPECT_EQ((std::vector<int>{1, 0}), m_loop.BlockFlagCalls());
    EXPECT_EQ(std::vector<int>(7, 200), m_loop.ReadTimeouts());
}

// A gathering read collects matching frames until the line is quiet for one
// time-out; with nothing gathered it fails.
TEST_F(RawChainTest, GatherReadUntilQuiet)
{
    struct Case {
        const char* label;
        std::vector<Frame> frames;
        int32_t result;
        int replies;
    } cases[] = {
        {"three with a stray", {CardFrame(0x86, kSerial, 60, 1), CardFrame(0x86, 0, 60), CardFrame(0x86, kSerial, 200, 2),
                                CardFrame(0x86, kSerial, 14)}, 0, 3},
        {"silence", {}, E_FAIL, 0},
        {"only strays", {CardFrame(0x86, 0, 60), CardFrame(0x11, kSerial, 60)}, E_FAIL, 0},
    };
    for (const Case& c : cases) {
        m_t.Reset();
        Prepare(0x8086, 0, 100, 300);
        m_t.SetExpectedReplies(0, 100);
        AnswerWith(c.frames);
        const int64_t before = tq::NowMs();
        EXPECT_FALSE(m_chain.Execute(&m_t));
        EXPECT_EQ(c.result, m_t.GetResult()) << c.label;
        EXPECT_EQ(c.replies, m_t.GetReplyCount()) << c.label;
        EXPECT_EQ(300, tq::NowMs() - before) << c.label;   // exactly one quiet time-out
    }
    // Replies of the first case: 100 bytes each, the short frame zero-filled.
    m_t.Reset();
    Prepare(0x8086, 0, 100, 300);
    m_t.SetExpectedReplies(0, 100);
    const Frame shortFrame = CardFrame(0x86, kSerial, 60, 1);
    const Frame longFrame = CardFrame(0x86, kSerial, 200, 2);
    AnswerWith({shortFrame, longFrame});
    m_chain.Execute(&m_t);
    Frame expectedShort = shortFrame;
    expectedShort.resize(100, 0);
    EXPECT_EQ(expectedShort, Reply(m_t, 0));
    EXPECT_EQ(Frame(longFrame.begin(), longFrame.begin() + 100), Reply(m_t, 1));
}

// A block read stores the data behind byte 15 of every frame without a match
// test, completes with the count-th frame and reports progress.
TEST_F(RawChainTest, BlockReadCompletesWithCount)
{
    COperationTable::Global().ResetAll();
    RecordingSink sink;
    SProgressRange range;
    range.pSink = &sink;
    m_chain.SetProgressRange(&range);

    Prepare(0x8083, 3, 1024);
    std::vector<Frame> frames;
    for (uint8_t i = 0; i < 4; ++i)
        frames.push_back(CardFrame(i == 1 ? 0x00 : 0x83, kSerial, 15 + 1024, static_cast<uint8_t>(i * 3)));
    AnswerWith(frames);
    EXPECT_FALSE(m_chain.Execute(&m_t));
    EXPECT_EQ(0, m_t.GetResult());
    ASSERT_EQ(3, m_t.GetReplyCount());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Frame(frames[i].begin() + 15, frames[i].end()), Reply(m_t, i)) << i;
    EXPECT_EQ(1u, m_loop.QueuedFrames());
    EXPECT_FLOAT_EQ(1.0f, COperationTable::Global().GetProgress(kOpReadCaliCoef));
    m_chain.SetProgressRange(nullptr);
    COperationTable::Global().ResetAll();
}

// A block read watched for surplus: a frame of its answer more after it is
// whole is counted (and read off the line); a frame of another type after
// it, one too short for a card's head, or any frame after a read not
// watched, is not.
TEST_F(RawChainTest, BlockReadWatchedCountsMoreOfItsAnswerAfterIt)
{
    struct SCase {
        const char* name;
        bool watched;
        uint8_t trailingType;
        size_t trailingBytes;
        uint64_t counted;
        size_t queued;
    };
    const SCase cases[] = {
        {"a copy follows, watched", true, 0x83, 15 + 1024, 1, 0},
        {"another frame follows, watched", true, 0x00, 15 + 1024, 0, 0},
        {"a frame of 12 bytes follows, watched", true, 0x83, 12, 0, 0},
        {"a copy follows, not watched", false, 0x83, 15 + 1024, 0, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_t.Reset();
        Prepare(0x8083, 2, 1024);
        const Frame first = CardFrame(0x83, kSerial, 15 + 1024, 1);
        const Frame second = CardFrame(0x83, kSerial, 15 + 1024, 2);
        AnswerWith({first, first, CardFrame(c.trailingType, kSerial, c.trailingBytes, 2)});
        const uint64_t before = m_chain.GetSurplusCount();
        m_chain.WatchSurplus(c.watched);
        EXPECT_FALSE(m_chain.Execute(&m_t));
        m_chain.WatchSurplus(false);
        EXPECT_EQ(0, m_t.GetResult());
        ASSERT_EQ(2, m_t.GetReplyCount());
        // The doubled first frame stands in the second one's place.
        EXPECT_EQ(Reply(m_t, 0), Reply(m_t, 1));
        EXPECT_NE(Frame(second.begin() + 15, second.end()), Reply(m_t, 1));
        EXPECT_EQ(c.counted, m_chain.GetSurplusCount() - before);
        EXPECT_EQ(c.queued, m_loop.QueuedFrames());
    }
}

// A block frame too short for a whole reply ends the read as incomplete; the
// short reply is zero-filled and the replies before it are kept.
TEST_F(RawChainTest, BlockReadShortFrameIsIncomplete)
{
    Prepare(0x8083, 3, 1024);
    const Frame whole = CardFrame(0x83, kSerial, 15 + 1024, 7);
    const Frame cut = CardFrame(0x83, kSerial, 15 + 500, 9);
    AnswerWith({whole, cut, whole});
    EXPECT_FALSE(m_chain.Execute(&m_t));
    EXPECT_EQ(hvn::E_REPLY_INCOMPLETE, m_t.GetResult());
    ASSERT_EQ(2, m_t.GetReplyCount());
    EXPECT_EQ(Frame(whole.begin() + 15, whole.end()), Reply(m_t, 0));
    Frame expected(cut.begin() + 15, cut.end());
    expected.resize(1024, 0);
    EXPECT_EQ(expected, Reply(m_t, 1));
    EXPECT_EQ(1u, m_loop.QueuedFrames());

    // Shorter than the block header itself.
    m_t.Reset();
    Prepare(0x8083, 1, 16);
    AnswerWith({CardFrame(0x83, kSerial, 14)});
    m_chain.Execute(&m_t);
    EXPECT_EQ(hvn::E_REPLY_INCOMPLETE, m_t.GetResult());
    ASSERT_EQ(1, m_t.GetReplyCount());
    EXPECT_EQ(Frame(16, 0), Reply(m_t, 0));
}

// Other commands: the first card frame decides; frames shorter than the card
// header are not card frames; 0x8081 and 0x808C end with any frame.
TEST_F(RawChainTest, FirstFrameDecides)
{
    const Frame good = CardFrame(0xA0, kSerial, 77);
    const Frame bad = CardFrame(0xA0, kSerial + 1, 77);
    const Frame runt = CardFrame(0xA0, kSerial, 13);
    struct Case {
        const char* label;
        uint32_t command;
        std::vector<Frame> frames;
        int32_t result;
        std::vector<Frame> replies;
    } cases[] = {
        {"match", 0x8020, {good, bad}, 0, {good}},
        {"mismatch", 0x8020, {bad, good}, E_FAIL, {}},
        {"silence", 0x8020, {}, E_FAIL, {}},
        {"runt then match", 0x8020, {runt, good}, 0, {good}},
        {"status read", 0x8081, {bad}, 0, {}},
        {"firmware step", 0x808C, {bad}, 0, {}},
        {"status read, silence", 0x8081, {}, E_FAIL, {}},
    };
    for (const Case& c : cases) {
        m_t.Reset();
        m_t.SetRequest(good.data(), static_cast<uint32_t>(good.size()));
        m_t.SetCommand(c.command);
        m_t.SetWaitReply(true);
        const uint16_t cond = MakeMatchCondition(13, kSerial);
        m_t.AddMatchCondition(&cond);
        AnswerWith(c.frames);
        EXPECT_FALSE(m_chain.Execute(&m_t));
        EXPECT_EQ(c.result, m_t.GetResult()) << c.label;
        ASSERT_EQ(static_cast<int>(c.replies.size()), m_t.GetReplyCount()) << c.label;
        for (size_t i = 0; i < c.replies.size(); ++i)
            EXPECT_EQ(c.replies[i], Reply(m_t, static_cast<int>(i))) << c.label;
    }
}

// A condition on a byte beyond the received frame does not hold.
TEST_F(RawChainTest, ConditionBeyondFrameDoesNotMatch)
{
    Prepare(0x8020, 0, 0);
    const uint16_t beyond = MakeMatchCondition(100, 0x00);
    m_t.AddMatchCondition(&beyond);
    AnswerWith({CardFrame(0xA0, kSerial, 60)});
    m_chain.Execute(&m_t);
    EXPECT_EQ(E_FAIL, m_t.GetResult());
    EXPECT_EQ(0, m_t.GetReplyCount());
}

// A peer that never stops sending stray frames cannot hold an exchange forever.
TEST_F(RawChainTest, EndlessStrayFramesAreBounded)
{
    Prepare(0x8085, 2, 64);
    std::vector<Frame> flood(CDeviceChainIOPcap::kMaxFramesPerExchange + 10, CardFrame(0x85, 0, 60));
    AnswerWith(flood);
    EXPECT_FALSE(m_chain.Execute(&m_t));
    EXPECT_EQ(hvn::E_REPLY_INCOMPLETE, m_t.GetResult());
    EXPECT_EQ(static_cast<size_t>(CDeviceChainIOPcap::kMaxFramesPerExchange), m_loop.ReadTimeouts().size());
    EXPECT_EQ(0, m_loop.BlockFlag());
}

namespace {

constexpr size_t kQueryPack = 272;
constexpr size_t kRecordAt = 13;      // a card query's answer: the record after the type
constexpr size_t kOwnIndexBE = 0x54;  // the card's own index in its record
constexpr size_t kRecordBytes = 372;

// A card-query frame as the card operations send it: waited for 500 ms,
// its answer the card-query reply type.
void PrepareQueryFrame(STransaction& t, const Frame& request)
{
    t.Reset();
    t.SetRequest(request.data(), static_cast<uint32_t>(request.size()));
    t.SetCommand(0xFF08);
    t.SetProtocolType(16);
    t.SetWaitReply(true);
    t.SetTimeout(500);
    const uint16_t type = MakeMatchCondition(12, 0x08);
    t.AddMatchCondition(&type);
}

// A card query for one card, as the card search sends it: the query pack's
// head with the card's index, the rest zero.
void PrepareCardQuery(STransaction& t, uint16_t card)
{
    Frame request = CardFrame(0x07, 0, 12 + kQueryPack);
    std::fill(request.begin() + 13, request.end(), 0);
    request[12 + 3] = uint8_t(card >> 8);
    request[12 + 4] = uint8_t(card);
    PrepareQueryFrame(t, request);
}

// A card's answer to a card query: its record, holding its own index, the
// other bytes telling the cards apart.
Frame CardAnswer(uint16_t card, uint8_t type = 0x08)
{
    Frame f = CardFrame(type, 0, kRecordAt + kRecordBytes, uint8_t(0x40 + card));
    f[kRecordAt] = 0x04;
    f[kRecordAt + kOwnIndexBE] = uint8_t(card >> 8);
    f[kRecordAt + kOwnIndexBE + 1] = uint8_t(card);
    return f;
}

} // namespace

// A card query takes the answer of the card it asks; answers of other cards
// (a copy of the last one, a late one) are read past, and a late answer, a
// copy and a garbled answer are each counted as what they are.
TEST_F(RawChainTest, CardQueryTakesTheAnswerOfItsCard)
{
    struct Case {
        const char* label;
        std::vector<Frame> before;   // frames of earlier exchanges still on the line
        std::vector<Frame> answers;  // what comes after the query
        int32_t result;
        bool answered;               // the reply is card 3's answer
        uint64_t late;
        uint64_t garbled;
    } cases[] = {
        {"own answer", {}, {CardAnswer(3)}, 0, true, 0, 0},
        {"a copy of the answer taken first", {}, {CardAnswer(1), CardAnswer(3)}, 0, true, 0, 0},
        {"only the copy of the answer taken", {}, {CardAnswer(1)}, E_FAIL, false, 0, 0},
        {"the late answer of the card given up", {CardAnswer(9)}, {CardAnswer(3)}, 0, true, 1, 0},
        {"a copy of the answer just taken", {CardAnswer(1)}, {CardAnswer(3)}, 0, true, 0, 0},
        {"garbled", {}, {CardAnswer(3, 0x88)}, E_FAIL, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CDeviceChainIOPcap chain;
        // Card 9 gives no answer in time (it is owed); card 1 answers.
        STransaction earlier;
        PrepareCardQuery(earlier, 9);
        AnswerWith({});
        chain.Execute(&earlier);
        ASSERT_EQ(E_FAIL, earlier.GetResult());
        PrepareCardQuery(earlier, 1);
        AnswerWith({CardAnswer(1)});
        chain.Execute(&earlier);
        ASSERT_EQ(0, earlier.GetResult());
        for (const Frame& f : c.before)
            ASSERT_TRUE(m_loop.PushFrame(f));

        STransaction query;
        PrepareCardQuery(query, 3);
        AnswerWith(c.answers);
        EXPECT_FALSE(chain.Execute(&query));
        EXPECT_EQ(c.result, query.GetResult());
        ASSERT_EQ(c.answered ? 1 : 0, query.GetReplyCount());
        if (c.answered) {
            EXPECT_EQ(CardAnswer(3), Reply(query, 0));
        }
        EXPECT_EQ(c.late, chain.GetLateCount());
        EXPECT_EQ(c.garbled, chain.GetGarbledCount());
    }
}

namespace {

// A virtual clock on which the line brings one frame while the link sleeps:
// an answer that comes late, while the link waits for the line.
class LateFrameClock : public tq::IClock {
public:
    explicit LateFrameClock(CNicLoop& loop) : m_loop(loop) {}
    int64_t NowUs() override { return m_clock.NowUs(); }
    void SleepUs(int64_t us) override
    {
        m_clock.SleepUs(us);
        if (!m_late.empty()) {
            m_loop.PushFrame(m_late);
            m_late.clear();
        }
    }
    void BringOnNextSleep(Frame late) { m_late = std::move(late); }
    // The frame still to come, if the link has not slept yet (then gone).
    Frame TakeLate()
    {
        Frame late;
        std::swap(late, m_late);
        return late;
    }

private:
    CNicLoop& m_loop;
    tq::VirtualClock m_clock;
    Frame m_late;
};

// A module read as the card's reads send it: a card query with a read
// pack behind the head (so no search for a card), `item` naming the block.
void PrepareModuleRead(STransaction& t, uint8_t item)
{
    Frame request = CardFrame(0x07, 0, 12 + kQueryPack);
    std::fill(request.begin() + 13, request.end(), 0);
    request[12 + 3] = 0x00;
    request[12 + 4] = 0x01;
    request[12 + 5] = 0x30;
    request[12 + 8] = item;
    PrepareQueryFrame(t, request);
}

// The answer to the module read of `item`: its bytes tell the items apart.
Frame ModuleAnswer(uint8_t item)
{
    Frame f = CardFrame(0x08, 0, 300, uint8_t(item * 7));
    f[kRecordAt] = item;
    return f;
}

} // namespace

// A read given up is owed its answer: when that answer comes late, while the
// next read of the same kind is about to go out, it is read off and counted,
// and the next read takes its own answer. A card query keeps its pace: it
// waits for no owed answer (the card after the last never answers).
TEST_F(RawChainTest, LateAnswerOfAReadGivenUpIsNotTakenByTheNext)
{
    struct Case {
        const char* label;
        bool lateComes;     // the answer of the read given up comes at all
        bool nextIsCardQuery;
        int64_t waitedMs;   // the time between the two reads' sends
    } cases[] = {
        {"late answer comes while the next read waits", true, false, 50},
        {"no late answer: the next read waits the grace", false, false, owed::COwedAnswers::kGraceMs},
        {"a card query does not wait for it", false, true, 0},
        {"a card query reads past the late answer", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LateFrameClock clock(m_loop);
        tq::ScopedClock scope(&clock);
        CDeviceChainIOPcap chain;
        m_loop.SetResponder(nullptr);
        m_loop.ClearReadCache();

        STransaction first;
        PrepareModuleRead(first, 5);
        AnswerWith({});
        chain.Execute(&first);
        ASSERT_EQ(E_FAIL, first.GetResult());
        const int64_t gaveUp = tq::NowMs();

        // The answer to item 5 comes on the line while the link sleeps, or,
        // when the next request goes out at once, ahead of that request's
        // own answer.
        if (c.lateComes)
            clock.BringOnNextSleep(ModuleAnswer(5));
        STransaction next;
        int64_t sentAt = -1;
        if (c.nextIsCardQuery)
            PrepareCardQuery(next, 3);
        else
            PrepareModuleRead(next, 7);
        const Frame own = c.nextIsCardQuery ? CardAnswer(3) : ModuleAnswer(7);
        m_loop.SetResponder([&](const Frame&, CNicLoop& loop) {
            sentAt = tq::NowMs();
            const Frame late = clock.TakeLate();
            if (!late.empty())
                loop.PushFrame(late);
            loop.PushFrame(own);
        });
        EXPECT_FALSE(chain.Execute(&next));
        EXPECT_EQ(0, next.GetResult());
        ASSERT_EQ(1, next.GetReplyCount());
        EXPECT_EQ(own, Reply(next, 0));
        EXPECT_EQ(c.waitedMs, sentAt - gaveUp);
        EXPECT_EQ(c.lateComes ? 1u : 0u, chain.GetLateCount());
        m_loop.SetResponder(nullptr);
    }
}

// A read given up whose answer comes 450 ms after its send raises the
// link's wait for the asking again of a read given up: such an asking waits
// the late answer's time, a quarter more and the margin (the time-out it
// gives the line says so); a read asked the first time keeps its own wait,
// and so does a link never answered late.
TEST_F(RawChainTest, ALateAnswerRaisesTheWaitOfAReadAskedAgain)
{
    LateFrameClock clock(m_loop);
    tq::ScopedClock scope(&clock);
    CDeviceChainIOPcap chain;
    EXPECT_EQ(400, chain.FitWait(400));
    m_loop.SetResponder(nullptr);
    auto read = [&](uint8_t item, bool answered) {
        STransaction t;
        PrepareModuleRead(t, item);
        t.SetTimeout(400);
        if (answered)
            AnswerWith({ModuleAnswer(item)});
        else
            m_loop.SetResponder(nullptr);
        chain.Execute(&t);
        EXPECT_EQ(answered ? 0 : E_FAIL, t.GetResult()) << int(item);
        return m_loop.ReadTimeouts().back();
    };

    const int64_t sent = tq::NowMs();
    EXPECT_EQ(400, read(5, false));
    // Its answer comes at the link's first sleep before the next read, a
    // read of its own: read off as late, the next read keeps its own wait.
    clock.BringOnNextSleep(ModuleAnswer(5));
    int64_t nextSent = -1;
    m_loop.SetResponder([&](const Frame&, CNicLoop& loop) {
        nextSent = tq::NowMs();
        loop.PushFrame(ModuleAnswer(7));
    });
    STransaction next;
    PrepareModuleRead(next, 7);
    next.SetTimeout(400);
    chain.Execute(&next);
    ASSERT_EQ(0, next.GetResult());
    EXPECT_EQ(400, m_loop.ReadTimeouts().back());
    EXPECT_EQ(1u, chain.GetLateCount());
    const int64_t took = 400 + 50;
    EXPECT_EQ(sent + took, nextSent);

    // A read given up, then asked again: the asking again waits past it.
    const int32_t fitted = int32_t(took + took / 4 + linkwait::CLinkWait::kMarginMs);
    EXPECT_EQ(400, read(9, false));
    EXPECT_EQ(fitted, read(9, true));
    EXPECT_EQ(fitted, chain.FitWait(400));
    EXPECT_EQ(1000, chain.FitWait(1000));
    EXPECT_EQ(400, read(11, true));
    m_loop.SetResponder(nullptr);
}

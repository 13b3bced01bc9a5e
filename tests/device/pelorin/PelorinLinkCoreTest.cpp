// The Pelorin link core over a scripted command path: identity maps, the
// three ways of sending (pieces, answers, refusals, cancel), and the link
// events reported to the host.
#include "pelorin/PelorinOP.h"

#include "core/CmdParam.h"
#include "core/Transaction.h"
#include "pelorin/CmdAnalysisProtocolPelorin.h"

#include "pelorin/PelorinCommandTable.h"
#include "wire/PelorinFrame.h"
#include "pelorin/proto/PrcStatuSet.pb.h"
#include "pelorin/proto/ResponseFrame.pb.h"
#include "support/FakePelorinProcessor.h"
#include "support/RecordingHost.h"
#include "support/ScriptedChain.h"
#include "support/ScriptedCommandPath.h"
#include "tqcommon/Clock.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

using tqtest::CRecordingHost;
using tqtest::CScriptedCommandPath;
using tqtest::SPathAnswer;
using tqtest::SPathCommand;

namespace {

const char* const kIdText = "12345678-9ABC-DEF0-0102030405060708";

GUID ExampleId()
{
    GUID id;
    id.Data1 = 0x12345678;
    id.Data2 = 0x9ABC;
    id.Data3 = 0xDEF0;
    for (int i = 0; i < 8; ++i)
        id.Data4[i] = uint8_t(i + 1);
    return id;
}

SChainKey Key(uint32_t address, int32_t port, int32_t channel)
{
    SChainKey k;
    k.address = address;
    k.port = port;
    k.channel = channel;
    return k;
}

SPathAnswer Ack(uint32_t commandId, int32_t opResult = 0)
{
    return {0, tqtest::FakePelorinProcessor::SyncAnswer(commandId, opResult)};
}

struct LinkCore : ::testing::Test {
    CScriptedCommandPath path;
    CRecordingHost host;
    CHostCallBackGuard hostGuard{&host};  // Set(nullptr) unregisters the host
    CPelorinOP op{&path, [this] { return hostGuard.Lease(); }, [] { return 8; }};
    SChainKey key = Key(0x0100007F, 9999, 9099);

    void SetUp() override { ASSERT_TRUE(op.Links().Record(key, kIdText)); }
    // Every synchronous piece acknowledged for the command it carries.
    void AckEverything()
    {
        path.SetResponder([](const SPathCommand& c) { return Ack(c.cmd); });
    }
};

} // namespace

// The identity text form and its round trip.
TEST(PelorinIdentity, TextFormAndRoundTrip)
{
    EXPECT_EQ(tq::GuidToText(ExampleId()), kIdText);
    GUID back;
    ASSERT_TRUE(tq::GuidFromText(kIdText, back));
    EXPECT_EQ(back, ExampleId());
}

// Identity texts key the maps in one canonical form; texts that are not
// identities are refused; a processor or link recorded again is moved.
TEST(PelorinIdentity, LinkTableCanonicalisesAndRefuses)
{
    CPelorinLinkTable t;
    const SChainKey a = Key(0x0100007F, 9999, 1), b = Key(0x0100007F, 10000, 2);
    EXPECT_TRUE(t.Record(a, "12345678-9abc-def0-0102030405060708"));
    SChainKey found;
    ASSERT_TRUE(t.FindKey(kIdText, found));
    EXPECT_TRUE(SameChainKey(found, a));
    ASSERT_TRUE(t.FindKey(ExampleId(), found));
    std::string text;
    ASSERT_TRUE(t.FindIdentity(a, text));
    EXPECT_EQ(text, kIdText);

    for (const char* bad : {"", "not an id", "12345678-9ABC-DEF0-01020304050607", "12345678-9ABC-DEF0-010203040506070Z",
                            "{12345678-9ABC-DEF0-0102-030405060708}"})
        EXPECT_FALSE(t.Record(b, bad)) << bad;
    EXPECT_EQ(t.Count(), 1u);
    EXPECT_FALSE(t.FindKey("garbage", found));

    // The same processor on another link: the old link no longer names it.
    EXPECT_TRUE(t.Record(b, kIdText));
    EXPECT_FALSE(t.FindIdentity(a, text));
    ASSERT_TRUE(t.FindKey(kIdText, found));
    EXPECT_TRUE(SameChainKey(found, b));
    EXPECT_EQ(t.Count(), 1u);

    t.Clear();
    EXPECT_EQ(t.Count(), 0u);
    EXPECT_FALSE(t.IsTransferAllowed(a));
    t.SetTransferAllowed(a, true);
    EXPECT_TRUE(t.IsTransferAllowed(a));
}

// Lookups by identity and by port; -1 and empty for what is not known.
TEST_F(LinkCore, LookupsAndNotSupported)
{
    EXPECT_EQ(op.GetDeviceIp(kIdText), 0x0100007Fu);
    EXPECT_EQ(op.GetDevicePort("12345678-9abc-def0-0102030405060708"), 9999);
    EXPECT_EQ(op.GetDeviceLinkKind(kIdText), 9099);
    EXPECT_EQ(op.GetDeviceIp("00000000-0000-0000-0000000000000000"), 0xFFFFFFFFu);
    EXPECT_EQ(op.GetDevicePort("nonsense"), -1);
    EXPECT_EQ(op.GetDeviceLinkKind(""), -1);

    // Key order: address, then port; the first link with the port wins.
    op.Links().Record(Key(0x0200007F, 9999, 0), "AAAAAAAA-0000-0000-0000000000000000");
    op.Links().Record(Key(0x0000007F, 9999, 0), "BBBBBBBB-0000-0000-0000000000000000");
    EXPECT_EQ(op.GetGuidByIndex(9999), "BBBBBBBB-0000-0000-0000000000000000");
    EXPECT_EQ(op.GetGuidByIndex(1), "");
    EXPECT_EQ(op.NotSupported(), E_FAIL);
    // The object registered itself as the connections' event sink.
    EXPECT_EQ(path.NotifySink(), static_cast<IPelorinAsyncRecallBack*>(&op));
}

// A message is sent as length / 16000 + 1 synchronous pieces, each with the
// piece count and index; the last of a multiple of 16000 is empty.
TEST_F(LinkCore, SyncPiecesOfEveryLength)
{
    AckEverything();
    struct Case {
        int32_t length;
        int32_t pieces;
    };
    for (const Case c : {Case{0, 1}, Case{15999, 1}, Case{16000, 2}, Case{16001, 2}, Case{32000, 3}}) {
        path.ClearCommands();
        std::vector<uint8_t> data(size_t(c.length), 0x5A);
        EXPECT_EQ(op.SendSync(key, 0x020100, data.data(), c.length, 500), 0) << c.length;
        const auto cmds = path.Commands();
        ASSERT_EQ(int32_t(cmds.size()), c.pieces) << c.length;
        size_t total = 0;
        for (int32_t i = 0; i < c.pieces; ++i) {
            const SPathCommand& cmd = cmds[size_t(i)];
            EXPECT_EQ(cmd.op, "QueryCmdToChain");
            EXPECT_EQ(cmd.option, pelorin::kModeAwaitAnswer);
            EXPECT_EQ(cmd.param1, c.pieces);
            EXPECT_EQ(cmd.param2, i);
            EXPECT_EQ(cmd.timeoutMs, 500);
            EXPECT_EQ(cmd.capacity, CPelorinOP::kAnswerBufferBytes);
            EXPECT_TRUE(SameChainKey(cmd.keys.at(0), key));
            EXPECT_LE(cmd.data.size(), pelorin::kPieceBytes);
            total += cmd.data.size();
        }
        EXPECT_EQ(total, size_t(c.length));
        EXPECT_EQ(cmds.back().data.size(), size_t(c.length % 16000));
    }
}

// Answers that do not acknowledge this command are failures, whatever the transport said.
TEST_F(LinkCore, SyncAnswerChecks)
{
    const uint8_t data[] = {1};
    struct Case {
        SPathAnswer answer;
        int32_t expected;
        const char* what;
    };
    const Case cases[] = {
        {Ack(0x020100), 0, "acknowledged"},
        {Ack(0x020200), E_FAIL, "answer for another command"},
        {SPathAnswer{0, {}}, E_FAIL, "empty answer"},
        {SPathAnswer{0, {0x08, 0x02, 0x20, 0xFF, 0xFF}}, hvn::E_MALFORMED, "answer does not decode"},
        {SPathAnswer{hvn::E_REPLY_TIMEOUT, {}}, hvn::E_REPLY_TIMEOUT, "transport time-out"},
        {Ack(0x020100, 3), hvn::E_REPLY_REJECTED, "processor refused"},
    };
    for (const Case& c : cases) {
        path.Script(c.answer);
        EXPECT_EQ(op.SendSync(key, 0x020100, data, 1, 500), c.expected) << c.what;
    }
    // The refusal keeps the processor's own value.
    path.Script(Ack(0x020100, -7));
    int32_t raw = 0;
    EXPECT_EQ(op.SendSync(key, 0x020100, data, 1, 500, &raw), hvn::E_REPLY_REJECTED);
    EXPECT_EQ(raw, -7);
    path.Script(Ack(0x020100, 0));
    EXPECT_EQ(op.SendSync(key, 0x020100, data, 1, 500, &raw), 0);
    EXPECT_EQ(raw, 0);
}

// A failing piece stops the send: the remaining pieces go nowhere.
TEST_F(LinkCore, SyncStopsAtTheFirstFailingPiece)
{
    path.Script(Ack(0x030100));
    path.Script({hvn::E_REPLY_TIMEOUT, {}});
    std::vector<uint8_t> data(40000, 1);
    EXPECT_EQ(op.SendSync(key, 0x030100, data.data(), int32_t(data.size()), 500), hvn::E_REPLY_TIMEOUT);
    EXPECT_EQ(path.Commands().size(), 2u);
}

// Asynchronous pieces are posted with exchange mode 2 and spaced by 1000 us.
TEST_F(LinkCore, AsyncPiecesArePostedAndSpaced)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    std::vector<uint8_t> data(32000, 2);
    EXPECT_EQ(op.SendAsync(key, 0x020700, data.data(), int32_t(data.size())), 0);
    const auto cmds = path.Commands();
    ASSERT_EQ(cmds.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(cmds[i].op, "PostCmdToChain");
        EXPECT_EQ(cmds[i].option, pelorin::kModeNoAnswer);
        EXPECT_EQ(cmds[i].param1, 3);
        EXPECT_EQ(cmds[i].param2, int32_t(i));
    }
    EXPECT_EQ(clock.TotalSleptUs(), 3000);

    path.ClearCommands();
    path.Script({hvn::E_LINK_DOWN, {}});
    EXPECT_EQ(op.SendAsync(key, 0x020700, data.data(), int32_t(data.size())), hvn::E_LINK_DOWN);
    EXPECT_EQ(path.Commands().size(), 1u);
}

// An upload below one piece: state 1 and 0, then only the final synchronous piece.
TEST_F(LinkCore, ChunkedUploadOfOnePiece)
{
    AckEverything();
    op.Links().SetTransferAllowed(key, true);
    std::vector<uint8_t> data(100, 3);
    uint8_t answer[256];
    int32_t answerLength = sizeof answer;
    EXPECT_EQ(op.SendFileChunked(key, 0x020900, data.data(), 100, answer, &answerLength), 0);
    const auto cmds = path.Commands();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].op, "QueryCmdToChain");
    EXPECT_EQ(cmds[0].timeoutMs, CPelorinOP::kUploadFinalTimeoutMs);
    EXPECT_EQ(cmds[0].param1, 1);
    EXPECT_EQ(cmds[0].param2, 0);
    EXPECT_EQ(answerLength, int32_t(Ack(0x020900).reply.size()));

    const auto states = host.EventsNamed("OnPrcTransferState");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].id, kIdText);
    EXPECT_EQ(states[0].values.at(0), 1);
    EXPECT_EQ(states[1].values.at(0), 0);
    EXPECT_TRUE(host.EventsNamed("OnPrcTransferProgress").empty());
}

// Without the transfer flag nothing is sent and the upload reports that it was cancelled.
TEST_F(LinkCore, ChunkedUploadNeverAllowedIsCancelled)
{
    AckEverything();
    std::vector<uint8_t> data(50000, 4);
    int32_t answerLength = 256;
    uint8_t answer[256];
    EXPECT_EQ(op.SendFileChunked(key, 0x020900, data.data(), int32_t(data.size()), answer, &answerLength),
              hvn::E_CANCELLED);
    EXPECT_TRUE(path.Commands().empty());
    const auto states = host.EventsNamed("OnPrcTransferState");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].values.at(0), 1);
    EXPECT_EQ(states[1].values.at(0), 0);
}

// A full upload: the 16000-byte pieces are posted with progress (i + 1) * 80 / count,
// then the rest waits for the processor's answer.
TEST_F(LinkCore, ChunkedUploadProgressAndFinalPiece)
{
    AckEverything();
    op.Links().SetTransferAllowed(key, true);
    std::vector<uint8_t> data(3 * 16000 + 5, 6);
    uint8_t answer[256];
    int32_t answerLength = sizeof answer;
    EXPECT_EQ(op.SendFileChunked(key, 0x020900, data.data(), int32_t(data.size()), answer, &answerLength), 0);
    const auto cmds = path.Commands();
    ASSERT_EQ(cmds.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cmds[size_t(i)].op, "PostCmdToChain");
        EXPECT_EQ(cmds[size_t(i)].param1, 4);
        EXPECT_EQ(cmds[size_t(i)].param2, i);
        EXPECT_EQ(cmds[size_t(i)].data.size(), 16000u);
    }
    EXPECT_EQ(cmds[3].op, "QueryCmdToChain");
    EXPECT_EQ(cmds[3].param2, 3);
    EXPECT_EQ(cmds[3].data.size(), 5u);
    const auto progress = host.EventsNamed("OnPrcTransferProgress");
    ASSERT_EQ(progress.size(), 3u);
    EXPECT_EQ(progress[0].values.at(0), 1 * 80 / 4);
    EXPECT_EQ(progress[1].values.at(0), 2 * 80 / 4);
    EXPECT_EQ(progress[2].values.at(0), 3 * 80 / 4);
}

// A cancel during an upload of 10 full pieces stops after the piece in flight;
// no final piece goes out and the result says cancelled.
TEST_F(LinkCore, ChunkedUploadCancelStopsAfterThePieceInFlight)
{
    op.Links().SetTransferAllowed(key, true);
    path.SetResponder([this](const SPathCommand& c) {
        if (c.op == "PostCmdToChain" && c.param2 == 3)
            op.Links().SetTransferAllowed(key, false);  // the user cancels while piece 3 is written
        return Ack(c.cmd);
    });
    std::vector<uint8_t> data(10 * 16000, 7);
    uint8_t answer[256];
    int32_t answerLength = sizeof answer;
    EXPECT_EQ(op.SendFileChunked(key, 0x020900, data.data(), int32_t(data.size()), answer, &answerLength),
              hvn::E_CANCELLED);
    const auto cmds = path.Commands();
    ASSERT_EQ(cmds.size(), 4u);
    for (const auto& c : cmds)
        EXPECT_EQ(c.op, "PostCmdToChain");
    EXPECT_EQ(host.EventsNamed("OnPrcTransferProgress").size(), 4u);
    EXPECT_EQ(host.EventsNamed("OnPrcTransferProgress").back().values.at(0), 4 * 80 / 11);
    EXPECT_EQ(answerLength, 256);  // untouched: no answer came
}

// A failed piece of an upload ends it with that result.
TEST_F(LinkCore, ChunkedUploadFailedPiece)
{
    op.Links().SetTransferAllowed(key, true);
    path.Script({0, {}});
    path.Script({hvn::E_PARTIAL_WRITE, {}});
    std::vector<uint8_t> data(5 * 16000, 8);
    EXPECT_EQ(op.SendFileChunked(key, 0x020900, data.data(), int32_t(data.size()), nullptr, nullptr),
              hvn::E_PARTIAL_WRITE);
    EXPECT_EQ(path.Commands().size(), 2u);
}

// Link events reach the host with the identity text, only for known links,
// and only when a host is registered.
TEST_F(LinkCore, LinkEventsForKnownLinksOnly)
{
    op.OnLinkTimeout(key.address, uint32_t(key.port), uint32_t(key.channel));
    op.OnAsyncProgress(key.address, uint32_t(key.port), uint32_t(key.channel), 42);
    op.OnAsyncTransferState(key.address, uint32_t(key.port), uint32_t(key.channel), 1);
    auto events = host.Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].op, "OnPrcDisconnected");
    EXPECT_EQ(events[0].id, kIdText);
    EXPECT_EQ(events[1].op, "OnPrcTransferProgress");
    EXPECT_EQ(events[1].values.at(0), 42);
    EXPECT_EQ(events[2].op, "OnPrcTransferState");

    host.Clear();
    const uint8_t payload[] = {0x08, 0x01};
    for (uint32_t port : {9998u, 10000u}) {
        op.OnLinkTimeout(key.address, port, uint32_t(key.channel));
        op.OnAsyncProgress(key.address, port, uint32_t(key.channel), 1);
        op.OnAsyncTransferState(key.address, port, uint32_t(key.channel), 1);
        op.OnAsyncNotify(key.address, port, uint32_t(key.channel), 0x010301, payload, 2);
    }
    op.OnLinkTimeout(key.address + 1, uint32_t(key.port), uint32_t(key.channel));
    op.OnLinkTimeout(key.address, uint32_t(key.port), uint32_t(key.channel) + 1);
    EXPECT_TRUE(host.Events().empty());

    hostGuard.Set(nullptr);
    op.OnLinkTimeout(key.address, uint32_t(key.port), uint32_t(key.channel));
    EXPECT_TRUE(host.Events().empty());
}

// The command shape: an unknown processor gets E_FAIL without anything sent;
// an all-default message goes out as the single byte 0.
TEST_F(LinkCore, CommandShape)
{
    AckEverything();
    PrcStatuSet::CPrcBlackout off;
    GUID other = ExampleId();
    other.Data1 = 1;
    EXPECT_EQ(op.SendCommandSync(other, 0x020700, off, 500), E_FAIL);
    EXPECT_EQ(op.SendCommandAsync(other, 0x020700, off), E_FAIL);
    ResponseFrame::CSyncResponse answer;
    EXPECT_EQ(op.QueryCommand(other, 0x020700, off, 500, answer), E_FAIL);
    EXPECT_EQ(op.SendLinkHello(other), E_FAIL);
    EXPECT_TRUE(path.Commands().empty());

    EXPECT_EQ(op.SendCommandSync(ExampleId(), 0x020700, off, 500), 0);
    ASSERT_EQ(path.Commands().size(), 1u);
    EXPECT_EQ(path.Commands()[0].data, std::vector<uint8_t>{0});

    PrcStatuSet::CPrcName name;
    name.set_name("Hall A");
    path.ClearCommands();
    EXPECT_EQ(op.SendCommandAsync(ExampleId(), 0x020100, name), 0);
    ASSERT_EQ(path.Commands().size(), 1u);
    EXPECT_EQ(path.Commands()[0].data.size(), size_t(name.ByteSizeLong()));

    // A query decodes its answer; one that does not decode is refused and leaves nothing behind.
    path.Script(Ack(0x010100, 5));
    EXPECT_EQ(op.QueryCommand(ExampleId(), 0x010100, off, 500, answer), 0);
    EXPECT_EQ(answer.op_result(), 5);
    path.Script({0, {0x0A, 0x20, 0x01}});
    EXPECT_EQ(op.QueryCommand(ExampleId(), 0x010100, off, 500, answer), hvn::E_MALFORMED);
    EXPECT_EQ(answer.op_result(), 0);
}

// Sends that cannot be carried are refused before anything goes out: a
// negative length, no bytes for a non-empty message, more pieces than the
// 16-bit count holds (E_BAD_ARG), a query longer than one frame (E_BAD_ARG);
// without a command path every send gives E_NULL_ARG.
TEST_F(LinkCore, UncarriableSendsAreRefusedBeforeSending)
{
    AckEverything();
    const uint8_t one[] = {1};
    struct Case {
        const uint8_t* data;
        int32_t length;
        const char* what;
    };
    const Case cases[] = {
        {one, -1, "negative length"},
        {nullptr, 5, "no bytes for a non-empty message"},
        // Checked before a byte is read, so the short buffer is never touched.
        {one, int32_t(pelorin::kMaxMessageBytes + 1), "one piece more than the count holds"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(op.SendSync(key, 0x020100, c.data, c.length, 500), hvn::E_BAD_ARG) << c.what;
        EXPECT_EQ(op.SendAsync(key, 0x020100, c.data, c.length), hvn::E_BAD_ARG) << c.what;
        uint8_t answer[16] = {};
        int32_t answerLength = int32_t(sizeof answer);
        EXPECT_EQ(op.SendFileChunked(key, 0x020900, c.data, c.length, answer, &answerLength), hvn::E_BAD_ARG)
            << c.what;
    }

    PrcStatuSet::CPrcName longName;
    longName.set_name(std::string(pelorin::kPieceBytes, 'N'));
    ResponseFrame::CSyncResponse decoded;
    EXPECT_EQ(op.QueryCommand(ExampleId(), 0x010100, longName, 500, decoded), hvn::E_BAD_ARG);
    std::vector<uint8_t> raw = {7};
    EXPECT_EQ(op.QueryCommandRaw(ExampleId(), pelorin::cmd::ExportProject, longName, raw), hvn::E_BAD_ARG);
    EXPECT_EQ(raw, std::vector<uint8_t>{7});  // left untouched
    EXPECT_TRUE(path.Commands().empty());

    CPelorinOP noPath(nullptr, nullptr, nullptr);
    ASSERT_TRUE(noPath.Links().Record(key, kIdText));
    EXPECT_EQ(noPath.SendSync(key, 0x020100, one, 1, 500), hvn::E_NULL_ARG);
    EXPECT_EQ(noPath.SendAsync(key, 0x020100, one, 1), hvn::E_NULL_ARG);
    EXPECT_EQ(noPath.SendFileChunked(key, 0x020900, one, 1, nullptr, nullptr), hvn::E_NULL_ARG);
    PrcStatuSet::CPrcBlackout off;
    EXPECT_EQ(noPath.QueryCommand(ExampleId(), 0x010100, off, 500, decoded), hvn::E_NULL_ARG);
    EXPECT_EQ(noPath.QueryCommandRaw(ExampleId(), pelorin::cmd::ExportProject, off, raw), hvn::E_NULL_ARG);
    EXPECT_EQ(noPath.SendCommand(pelorin::cmd::SetPrcName, ExampleId(), off), hvn::E_NULL_ARG);
}

// The link hello goes out on the processor's own connection, unawaited, with the host type.
TEST_F(LinkCore, LinkHelloOnTheProcessorsConnection)
{
    EXPECT_EQ(op.SendLinkHello(ExampleId()), hvn::E_NULL_ARG);  // the set holds no connection for the link
    tqtest::CScriptedChain other(key.address, key.port + 1, uint16_t(key.channel));
    tqtest::CScriptedChain mine(key.address, key.port, uint16_t(key.channel));
    path.AddChain(&other);
    path.AddChain(&mine);
    EXPECT_EQ(op.SendLinkHello(ExampleId()), 0);
    EXPECT_TRUE(other.Requests().empty());
    const auto sent = mine.Requests();
    ASSERT_EQ(sent.size(), 1u);
    std::vector<uint8_t> hello(17, 0);
    hello[0] = 0x82;
    hello[3] = 17;
    hello[16] = 8;
    EXPECT_EQ(sent[0], hello);
    EXPECT_EQ(mine.WaitFlags().at(0), false);
    path.ClearChains();
}

// The analyser turns the command path's parameters into one request frame
// and the answer's match conditions; each request has its own tag.
TEST(PelorinAnalysis, BuildRequestFillsFrameAndConditions)
{
    CCmdAnalysisProtocolPelorin analysis(2);
    const uint8_t payload[] = {0x08, 0x01};
    SCmdParam p;
    p.cmd = 0x020700;
    p.param3 = pelorin::kModeAwaitAnswer;
    p.param4 = 3;
    p.param5 = 1;
    p.pData = payload;
    p.dataLen = 2;
    STransaction t;
    ASSERT_TRUE(analysis.BuildRequest(p, &t));
    EXPECT_EQ(t.GetProtocolType(), 4);
    EXPECT_EQ(t.GetMatchMode(), 2);
    EXPECT_EQ(t.GetCommand(), 0x020700u);
    ASSERT_EQ(t.GetRequestLength(), 35u);
    std::vector<uint8_t> frame(t.GetRequest(), t.GetRequest() + 35);
    pelorin::SPelorinRequestView view;
    size_t used = 0;
    ASSERT_EQ(pelorin::ParseRequestFrame(frame.data(), frame.size(), view, used), pelorin::EFrameParse::Ok);
    EXPECT_EQ(view.head.commandId, 0x020700u);
    EXPECT_EQ(view.head.mode, 1);
    EXPECT_EQ(view.head.pieceCount, 3);
    EXPECT_EQ(view.head.pieceIndex, 1);
    const uint16_t tag = view.head.tag;
    const std::vector<uint16_t> expected = {
        MakeMatchCondition(8, 1),   MakeMatchCondition(9, 0x02),          MakeMatchCondition(10, 0x07),
        MakeMatchCondition(11, 0),  MakeMatchCondition(12, uint8_t(tag)), MakeMatchCondition(13, uint8_t(tag >> 8)),
    };
    EXPECT_EQ(t.GetMatchConditionList(), expected);
    EXPECT_EQ(t.GetMatchKey(), pelorin::AnswerKey(0x020700, tag));
    EXPECT_TRUE(analysis.AnalyzeReply(&t));

    // A second request of the same command gets another tag, hence another key.
    STransaction t2;
    analysis.BuildRequest(p, &t2);
    EXPECT_NE(t2.GetMatchKey(), t.GetMatchKey());

    // Outside 0x010100 .. 0x070502: bytes 16-31 zero and no conditions.
    p.cmd = 0x070503;
    analysis.BuildRequest(p, &t);
    EXPECT_TRUE(t.GetMatchConditionList().empty());
    for (uint32_t i = 16; i < 32; ++i)
        EXPECT_EQ(t.GetRequest()[i], 0) << i;
}

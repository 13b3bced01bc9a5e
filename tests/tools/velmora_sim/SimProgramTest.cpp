#include "SimTestSupport.h"

#include "wire/DetectFrames.h"
#include "wire/SearchFrames.h"
#include "pelorin/proto/DetectAnswer.pb.h"
#include "pelorin/proto/PrcStatuSet.pb.h"
#include "pelorin/proto/ResponseFrame.pb.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

using namespace simtest;

namespace {

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

Bytes Ser(const google::protobuf::MessageLite& m)
{
    const std::string s = m.SerializeAsString();
    return Bytes(s.begin(), s.end());
}

int32_t ProgramOpResult(const Bytes& answer)
{
    ResponseFrame::CSyncResponse a;
    if (!a.ParseFromArray(answer.data(), int(answer.size())))
        return 999;
    return a.op_result();
}

class SimProgram : public ::testing::Test {
protected:
    tqtest::TempDir dir;
    std::string Folder() const { return dir.Path() + "/"; }
};

} // namespace

// The program listens before it writes its marker, answers the search on loopback with its TCP port,
// and speaks the link: keep-alive echo, V detection reply, basic-info answer with its identity.
TEST_F(SimProgram, SearchLinkAndDetection)
{
    const uint16_t port = FreeUdpPort();
    SimChild sim;
    ASSERT_TRUE(sim.Start(port, Folder(), {"--model=22"}));
    EXPECT_TRUE(Exists(Folder() + std::to_string(port)));

    const Bytes reply = Search(port);
    SSearchReply parsed;
    ASSERT_TRUE(ParseSearchReply(reply.data(), reply.size(), parsed));
    EXPECT_EQ(parsed.tcpPort, sim.TcpPort());
    EXPECT_EQ(parsed.link, 1);
    EXPECT_EQ(parsed.category, kCategoryV);

    LinkClient link(sim.TcpPort());
    ASSERT_TRUE(link.Connected());
    Bytes hello(17, 0);
    hello[0] = 0x82;
    hello[3] = 17;
    ASSERT_TRUE(link.SendRaw(hello));
    const Bytes keepAlive = {0x99, 0x99, 0x00, 0x08, 0, 0, 0, 0};
    ASSERT_TRUE(link.SendRaw(keepAlive));
    EXPECT_EQ(link.ReadRaw(8), keepAlive);

    ASSERT_TRUE(link.SendRaw(BuildVDetectRequest()));
    const Bytes v = link.ReadRaw(kVDetectReplyBuiltSize);
    int32_t typeCode = 0;
    bool plain = false;
    ASSERT_TRUE(ParseVDetectReply(v.data(), v.size(), typeCode, plain));
    EXPECT_EQ(typeCode, 22);

    ASSERT_TRUE(link.SendRequest(0x010100, kQuery, 1, 0xBEEF));
    Frame f;
    ASSERT_TRUE(link.Next(f));
    EXPECT_EQ(f.kind, 1);
    EXPECT_EQ(f.commandId, 0x010100u);
    EXPECT_EQ(f.tag, 0xBEEF);  // the request's tag comes back
    DetectAnswer::AnswerDetectBasicInfo basic;
    ASSERT_TRUE(basic.ParseFromArray(f.payload.data(), int(f.payload.size())));
    EXPECT_EQ(basic.processor_type(), 22);
    EXPECT_TRUE(Exists(Folder() + basic.processor_id() + "/state.json"));

    EXPECT_EQ(sim.Signal(SIGTERM), 0);
    EXPECT_FALSE(Exists(Folder() + std::to_string(port)));  // the marker goes with the program
}

// A rename is answered on its own link and its notification reaches every open link;
// messages in pieces are joined and each awaited piece acknowledged; answers come in fragments.
TEST_F(SimProgram, RenameNotifiesEveryLinkAndPiecesJoin)
{
    const uint16_t port = FreeUdpPort();
    SimChild sim;
    ASSERT_TRUE(sim.Start(port, Folder(), {"--fragment=40"}));
    LinkClient a(sim.TcpPort()), b(sim.TcpPort());
    ASSERT_TRUE(a.Connected() && b.Connected());
    // Make sure both links are accepted before the notification goes out.
    ASSERT_TRUE(b.SendRequest(0x010800, kQuery));
    Bytes answer;
    ASSERT_TRUE(b.Answer(0x010800, answer));

    PrcStatuSet::CPrcName name;
    name.set_name(std::string(30, 'N'));
    const Bytes message = Ser(name);
    ASSERT_TRUE(a.SendRequest(0x020100, message, 1, 0x1111, 10));  // four pieces of 10 bytes at most
    for (size_t i = 0; i + 1 < message.size() / 10 + 1; ++i) {
        ASSERT_TRUE(a.Answer(0x020100, answer));
        EXPECT_EQ(ProgramOpResult(answer), 0);
    }
    ASSERT_TRUE(a.Answer(0x020100, answer));
    EXPECT_EQ(ProgramOpResult(answer), 0);

    for (LinkClient* link : {&a, &b}) {
        Bytes note;
        ASSERT_TRUE(link->Notification(0x010201, note));
        ResponseFrame::CPrcNameChange change;
        ASSERT_TRUE(change.ParseFromArray(note.data(), int(note.size())));
        EXPECT_EQ(change.processor_name(), name.name());
    }

    // The status answer (longer than 40 bytes) arrives in fragments and carries the new name.
    ASSERT_TRUE(a.SendRequest(0x010200, kQuery));
    Frame first;
    ASSERT_TRUE(a.Next(first));
    while (first.kind != 1)
        ASSERT_TRUE(a.Next(first));
    EXPECT_GT(first.count, 1);
    Bytes status = first.payload;
    Bytes rest;
    ASSERT_TRUE(a.Answer(0x010200, rest));
    status.insert(status.end(), rest.begin(), rest.end());
    DetectAnswer::AnswerDetectStatusInfo info;
    ASSERT_TRUE(info.ParseFromArray(status.data(), int(status.size())));
    EXPECT_EQ(info.processor_name(), name.name());
}

// Bad input never stops the simulator: garbage and oversize frames close only that link, frames with a
// bad checksum are dropped, unknown ids get the error answer; other links and new links are served.
TEST_F(SimProgram, BadInputKeepsServing)
{
    const uint16_t port = FreeUdpPort();
    SimChild sim;
    ASSERT_TRUE(sim.Start(port, Folder()));
    Bytes answer;

    LinkClient good(sim.TcpPort());
    ASSERT_TRUE(good.SendRequest(0x020C00, kQuery));  // in the headered range, in no command table
    ASSERT_TRUE(good.Answer(0x020C00, answer));
    EXPECT_EQ(ProgramOpResult(answer), -1);

    Bytes badSum = pelorin::BuildRequestFrame({0x010100, 1, 7, 1, 0}, kQuery.data(), kQuery.size());
    badSum.back() ^= 0xFF;
    ASSERT_TRUE(good.SendRaw(badSum));
    ASSERT_TRUE(good.SendRequest(0x010800, kQuery));
    ASSERT_TRUE(good.Answer(0x010800, answer));  // the bad frame got nothing; the next one its answer

    Bytes oversize(40, 0);
    oversize[0] = 2;
    oversize[3] = 0xFF;
    oversize[4] = 0xFF;  // announces a 65535-byte piece, beyond one piece
    LinkClient big(sim.TcpPort());
    ASSERT_TRUE(big.SendRaw(oversize));
    EXPECT_TRUE(big.ClosedByPeer());

    LinkClient garbage(sim.TcpPort());
    ASSERT_TRUE(garbage.SendRaw(Bytes(64, 0x55)));
    EXPECT_TRUE(garbage.ClosedByPeer());

    ASSERT_TRUE(good.SendRequest(0x010100, kQuery));
    ASSERT_TRUE(good.Answer(0x010100, answer));
    EXPECT_FALSE(Search(port).empty());
    EXPECT_EQ(sim.CloseStdin(), 0);  // closing standard input ends it cleanly
}

// Failure switches: a dropped reply never comes, a refused command is answered as refused, a late answer
// comes late, a cut fragment does not parse, and the links are closed after the given request.
TEST_F(SimProgram, FailureSwitches)
{
    const uint16_t port = FreeUdpPort();
    SimChild sim;
    ASSERT_TRUE(sim.Start(port, Folder(),
                          {"--drop=0x010300", "--refuse=0x020700", "--cut=0x010400", "--late=150",
                           "--disconnect-after=6"}));
    LinkClient link(sim.TcpPort());
    Bytes answer;

    ASSERT_TRUE(link.SendRequest(0x010300, kQuery));
    Frame f;
    EXPECT_FALSE(link.Next(f, 300));  // 1: dropped

    PrcStatuSet::CPrcBlackout black;
    black.set_is_turn_on(true);
    ASSERT_TRUE(link.SendRequest(0x020700, Ser(black)));  // 2: refused
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(link.Answer(0x020700, answer));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));  // late
    EXPECT_EQ(ProgramOpResult(answer), -3);

    ASSERT_TRUE(link.SendRequest(0x010400, kQuery));  // 3: cut short
    EXPECT_FALSE(link.Next(f, 450));

    LinkClient other(sim.TcpPort());
    for (uint32_t id : {0x010500u, 0x010600u}) {  // 4, 5
        ASSERT_TRUE(other.SendRequest(id, kQuery));
        ASSERT_TRUE(other.Answer(id, answer));
    }
    ASSERT_TRUE(other.SendRequest(0x010700, kQuery));  // 6: answered, then every link closes
    ASSERT_TRUE(other.Answer(0x010700, answer));
    EXPECT_TRUE(other.ClosedByPeer());
    LinkClient again(sim.TcpPort());  // still listening
    ASSERT_TRUE(again.SendRequest(0x010100, kQuery));
    EXPECT_TRUE(again.Answer(0x010100, answer));
}

// A restarted simulator on the same port answers with the same identity and the name it was given.
TEST_F(SimProgram, RestartKeepsIdentity)
{
    const uint16_t port = FreeUdpPort();
    std::string id;
    {
        SimChild sim;
        ASSERT_TRUE(sim.Start(port, Folder()));
        LinkClient link(sim.TcpPort());
        Bytes answer;
        ASSERT_TRUE(link.SendRequest(0x010100, kQuery));
        ASSERT_TRUE(link.Answer(0x010100, answer));
        DetectAnswer::AnswerDetectBasicInfo basic;
        ASSERT_TRUE(basic.ParseFromArray(answer.data(), int(answer.size())));
        id = basic.processor_id();
        PrcStatuSet::CPrcName name;
        name.set_name("After restart");
        ASSERT_TRUE(link.SendRequest(0x020100, Ser(name)));
        ASSERT_TRUE(link.Answer(0x020100, answer));
        EXPECT_EQ(sim.Signal(SIGINT), 0);
    }
    SimChild sim;
    ASSERT_TRUE(sim.Start(port, Folder()));
    LinkClient link(sim.TcpPort());
    Bytes answer;
    ASSERT_TRUE(link.SendRequest(0x010100, kQuery));
    ASSERT_TRUE(link.Answer(0x010100, answer));
    DetectAnswer::AnswerDetectBasicInfo basic;
    ASSERT_TRUE(basic.ParseFromArray(answer.data(), int(answer.size())));
    EXPECT_EQ(basic.processor_id(), id);
    ASSERT_TRUE(link.SendRequest(0x010200, kQuery));
    ASSERT_TRUE(link.Answer(0x010200, answer));
    DetectAnswer::AnswerDetectStatusInfo status;
    ASSERT_TRUE(status.ParseFromArray(answer.data(), int(answer.size())));
    EXPECT_EQ(status.processor_name(), "After restart");
}

// A port that is taken cannot be served: the program reports it and writes no marker.
TEST_F(SimProgram, TakenPortFailsWithoutMarker)
{
    const uint16_t port = FreeUdpPort();
    SimChild first;
    ASSERT_TRUE(first.Start(port, Folder()));
    ::unlink((Folder() + std::to_string(port)).c_str());
    SimChild second;
    EXPECT_FALSE(second.Start(port, Folder()));
    EXPECT_FALSE(Exists(Folder() + std::to_string(port)));
}

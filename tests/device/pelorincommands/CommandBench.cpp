/*
 * Runs tables of command cases through CPelorinOP, once on a scripted path that records each call
 * and once over a device chain to a fake processor. Both benches first record a link between a
 * device key and the known processor id, without which a call fails. The scripted run checks how
 * the path was called and that an unknown id sends nothing; the fake run checks the request that
 * arrived.
 */
#include "CommandBench.h"

#include "pelorin/CmdAnalysisProtocolPelorin.h"
#include "wire/PelorinFrame.h"
#include "tqcommon/ResultCodes.h"

namespace pctest {

// Text form of ProcessorId(): the link is recorded with this text while calls pass the GUID, so
// both must change together.
const char* const kIdText = "12345678-9ABC-DEF0-0102030405060708";

GUID ProcessorId()
{
    GUID id{};
    id.Data1 = 0x12345678;
    id.Data2 = 0x9ABC;
    id.Data3 = 0xDEF0;
    for (int i = 0; i < 8; ++i)
        id.Data4[i] = uint8_t(i + 1);
    return id;
}

GUID UnknownId()
{
    GUID id = ProcessorId();
    id.Data1 = 0x0BADF00D;
    return id;
}

ScriptedBench::ScriptedBench()
{
    key.address = 0x0100007F;
    key.port = 9999;
    key.channel = 9099;
    op.Links().Record(key, kIdText);
    path.SetResponder([](const tqtest::SPathCommand& c) {
        return tqtest::SPathAnswer{0, tqtest::FakePelorinProcessor::SyncAnswer(c.cmd)};
    });
}

FakeBench::FakeBench()
    : path(std::make_unique<CCmdAnalysisProtocolPelorin>(2), tqtest::FakePelorinProcessor::AddressNetworkOrder(),
           false)
{
    const uint32_t address = tqtest::FakePelorinProcessor::AddressNetworkOrder();
    chain = std::make_unique<CDeviceChainIOTCP>(4, address, fake.Port(), uint16_t(9099), [] { return 8; });
    path.AddChain(chain.get());
    // The lambda captures this and the op keeps a pointer to path, so a bench must stay where it
    // was built.
    op = std::make_unique<CPelorinOP>(&path, [this] { return hostGuard.Lease(); }, [] { return 8; });
    key.address = address;
    key.port = fake.Port();
    key.channel = 9099;
    op->Links().Record(key, kIdText);
}

// The path lets go of its raw chain pointer before the chain is destroyed.
FakeBench::~FakeBench()
{
    path.ClearChains();
    chain.reset();
    op.reset();
}

// before is the request count taken ahead of the call, and also the new request's index: after 4
// requests it waits for a fifth and reads entry 4.
bool FakeBench::NextRequest(size_t before, tqtest::FakePelorinProcessor::Request& out)
{
    if (!fake.WaitForRequests(before + 1, 3000))
        return false;
    out = fake.Requests().at(before);
    return true;
}

namespace {

const char* ExpectedPathOp(EMode mode)
{
    switch (mode) {
    case EMode::Sync:
    case EMode::Upload:
        return "QueryCmdToChain";
    case EMode::Async:
        return "PostCmdToChain";
    case EMode::Query:
        return "QueryCmdToChainEx";
    }
    return "";
}

} // namespace

void RunOnScriptedPath(const std::vector<SCommandCase>& cases)
{
    for (const SCommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedBench b;
        if (!c.answer.empty())
            b.path.Script({0, c.answer});
        EXPECT_EQ(c.call(b.op, ProcessorId()), 0);
        const auto cmds = b.path.Commands();
        // Stops before cmds[0] is read from an empty list; being an ASSERT, it also ends the run
        // for the remaining cases.
        ASSERT_EQ(cmds.size(), 1u);
        EXPECT_EQ(cmds[0].op, ExpectedPathOp(c.mode));
        EXPECT_EQ(cmds[0].cmd, c.id);
        EXPECT_EQ(cmds[0].option, c.mode == EMode::Async ? pelorin::kModeNoAnswer : pelorin::kModeAwaitAnswer);
        if (c.mode != EMode::Async) {
            EXPECT_EQ(cmds[0].timeoutMs, c.timeoutMs);
        }
        EXPECT_EQ(cmds[0].param1, 1);  // one piece
        EXPECT_EQ(cmds[0].param2, 0);
        EXPECT_EQ(cmds[0].data, c.request);

        // Cleared so that the checks below see only what the unknown id causes.
        b.path.ClearCommands();
        b.host.Clear();
        EXPECT_EQ(c.call(b.op, UnknownId()), E_FAIL);
        EXPECT_TRUE(b.path.Commands().empty());
        EXPECT_TRUE(b.host.Events().empty());
    }
}

void RunOnFakeProcessor(const std::vector<SCommandCase>& cases)
{
    FakeBench b;
    for (const SCommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.answer.empty()) {
            const std::vector<uint8_t> answer = c.answer;
            b.fake.SetHandler(c.id, [answer](const tqtest::FakePelorinProcessor::Request&) {
                tqtest::FakePelorinProcessor::Reply r;
                r.payload = answer;
                return r;
            });
        }
        // Read before the call, as the bench is shared by all cases and the request may arrive
        // before the call returns.
        const size_t before = b.fake.RequestCount();
        EXPECT_EQ(c.call(*b.op, ProcessorId()), 0);
        tqtest::FakePelorinProcessor::Request got;
        ASSERT_TRUE(b.NextRequest(before, got));
        EXPECT_EQ(got.commandId, c.id);
        EXPECT_EQ(got.mode, c.mode == EMode::Async ? pelorin::kModeNoAnswer : pelorin::kModeAwaitAnswer);
        EXPECT_EQ(got.pieceCount, 1);
        EXPECT_EQ(got.message, c.request);
    }
    EXPECT_TRUE(b.fake.ProtocolErrors().empty());
}

} // namespace pctest

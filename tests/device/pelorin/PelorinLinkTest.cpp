// The Pelorin link end to end on 127.0.0.1: the link object sends through a
// device set's network command path and a real TCP chain to the fake
// processor, which answers in fragmented link frames and pushes notifications.
#include "pelorin/PelorinOP.h"

#include "link/DeviceChainIOTCP.h"
#include "manager/DeviceSetIONet.h"
#include "pelorin/CmdAnalysisProtocolPelorin.h"
#include "wire/PelorinFrame.h"
#include "pelorin/proto/PrcStatuSet.pb.h"
#include "pelorin/proto/ResponseFrame.pb.h"
#include "support/FakePelorinProcessor.h"
#include "support/RecordingHost.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

using tqtest::CRecordingHost;
using tqtest::FakePelorinProcessor;

namespace {

const char* const kLinkIdText = "0A0B0C0D-1111-2222-3344556677889900";
constexpr uint16_t kLinkChannel = 9099;

GUID Id()
{
    GUID id;
    tq::GuidFromText(kLinkIdText, id);
    return id;
}

// Records the notifications the link object hands on for known processors.
class CNotifyRecordingOP : public CPelorinOP {
public:
    using CPelorinOP::CPelorinOP;
    struct SNotify {
        std::string identity;
        int32_t commandId;
        std::vector<uint8_t> payload;
    };
    std::vector<SNotify> Notifications()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_notifications;
    }
    bool WaitForNotifications(size_t n, int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [&] { return m_notifications.size() >= n; });
    }

protected:
    void DispatchNotify(const std::string& identity, int32_t commandId, const uint8_t* payload,
                        int32_t payloadLength) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_notifications.push_back({identity, commandId, std::vector<uint8_t>(payload, payload + payloadLength)});
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<SNotify> m_notifications;
};

// A recording host that can hold the uploading thread inside a progress
// report until the test opens the gate, so a cancel from another thread
// lands between pieces however the machine schedules the two threads.
class CGatedHost : public CRecordingHost {
public:
    void HoldAtProgress(int32_t count) { m_holdAt.store(count); }
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_cv.notify_all();
    }
    void OnPrcTransferProgress(const std::string& id, int32_t percent) override
    {
        CRecordingHost::OnPrcTransferProgress(id, percent);
        if (++m_calls != m_holdAt.load())
            return;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait_for(lock, std::chrono::seconds(5), [this] { return m_open; });
    }

private:
    std::atomic<int32_t> m_holdAt{0};
    std::atomic<int32_t> m_calls{0};
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_open = false;
};

struct PelorinLink : ::testing::Test {
    FakePelorinProcessor fake;
    CGatedHost host;
    CDeviceSetIONet path{std::make_unique<CCmdAnalysisProtocolPelorin>(2), FakePelorinProcessor::AddressNetworkOrder(),
                         false};
    CHostCallBackGuard hostGuard{&host};
    CNotifyRecordingOP op{&path, [this] { return hostGuard.Lease(); }, [] { return 8; }};
    std::unique_ptr<CDeviceChainIOTCP> chain;  // destroyed first: its threads end before the link object goes
    SChainKey key;

    void SetUp() override
    {
        chain = std::make_unique<CDeviceChainIOTCP>(4, FakePelorinProcessor::AddressNetworkOrder(), fake.Port(),
                                                    kLinkChannel, [] { return 8; });
        ASSERT_TRUE(chain->IsConnected());
        ASSERT_TRUE(fake.WaitForLinks(1, 2000));
        ASSERT_TRUE(path.AddChain(chain.get()));
        key.address = FakePelorinProcessor::AddressNetworkOrder();
        key.port = fake.Port();
        key.channel = kLinkChannel;
        ASSERT_TRUE(op.Links().Record(key, kLinkIdText));
    }
    void TearDown() override
    {
        path.ClearChains();
        chain.reset();
    }
    void SetFailures(const std::function<void(FakePelorinProcessor::Failures&)>& change)
    {
        auto f = fake.GetFailures();
        change(f);
        fake.SetFailures(f);
    }
};

} // namespace

// A synchronous command gets its answer, joined from small fragments; the
// processor receives exactly the serialised message.
TEST_F(PelorinLink, SynchronousCommandGetsItsAnswer)
{
    SetFailures([](auto& f) { f.fragmentBytes = 2; });
    PrcStatuSet::CPrcName name;
    name.set_name("Stage left");
    EXPECT_EQ(op.SendCommandSync(Id(), 0x020100, name, 2000), 0);
    const auto reqs = fake.Requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].commandId, 0x020100u);
    EXPECT_EQ(reqs[0].mode, pelorin::kModeAwaitAnswer);
    PrcStatuSet::CPrcName got;
    ASSERT_TRUE(got.ParseFromArray(reqs[0].message.data(), int(reqs[0].message.size())));
    EXPECT_EQ(got.name(), "Stage left");
    EXPECT_TRUE(fake.ProtocolErrors().empty());
}

// A message of several pieces: every piece is acknowledged, the processor joins them.
TEST_F(PelorinLink, SynchronousMessageOfThreePieces)
{
    std::vector<uint8_t> data(32000 + 17);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 7);
    EXPECT_EQ(op.SendSync(key, 0x030400, data.data(), int32_t(data.size()), 2000), 0);
    const auto reqs = fake.Requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].pieceCount, 3);
    EXPECT_EQ(reqs[0].message, data);
}

// An answer that echoes another request's tag is not taken: the request times out.
TEST_F(PelorinLink, AnswerForAnotherRequestIsNotTaken)
{
    SetFailures([](auto& f) { f.wrongTag = true; });
    const uint8_t data[] = {0x08, 0x01};
    EXPECT_EQ(op.SendSync(key, 0x020300, data, 2, 150), hvn::E_REPLY_TIMEOUT);
}

// An answer naming another command is refused even though the transport delivered it.
TEST_F(PelorinLink, AnswerNamingAnotherCommandFails)
{
    fake.SetHandler(0x020200, [](const FakePelorinProcessor::Request&) {
        FakePelorinProcessor::Reply r;
        r.payload = FakePelorinProcessor::SyncAnswer(0x020100);
        return r;
    });
    const uint8_t data[] = {0x08, 0x01};
    EXPECT_EQ(op.SendSync(key, 0x020200, data, 2, 2000), E_FAIL);
}

// The processor's refusal (op_result not 0) is a failure, with its value kept.
TEST_F(PelorinLink, ProcessorRefusalIsAFailure)
{
    SetFailures([](auto& f) { f.opResult = -2; });
    const uint8_t data[] = {0x08, 0x01};
    int32_t raw = 0;
    EXPECT_EQ(op.SendSync(key, 0x020A00, data, 2, 2000, &raw), hvn::E_REPLY_REJECTED);
    EXPECT_EQ(raw, -2);
}

// An acknowledgement whose bytes do not decode is dropped and reported, never taken as valid.
TEST_F(PelorinLink, UndecodableAnswerIsRefused)
{
    SetFailures([](auto& f) { f.undecodableAnswer = true; });
    const uint8_t data[] = {0x08, 0x01};
    EXPECT_EQ(op.SendSync(key, 0x020A00, data, 2, 2000), hvn::E_MALFORMED);
}

// Damaged answers (wrong checksum, a fragment cut short, fragments out of
// order) never complete a request.
TEST_F(PelorinLink, DamagedAnswersAreDropped)
{
    const uint8_t data[] = {0x08, 0x01};
    SetFailures([](auto& f) { f.corruptChecksum = true; });
    EXPECT_EQ(op.SendSync(key, 0x020300, data, 2, 150), hvn::E_REPLY_TIMEOUT);
    SetFailures([](auto& f) {
        f.corruptChecksum = false;
        f.truncateFragment = true;
    });
    EXPECT_EQ(op.SendSync(key, 0x020300, data, 2, 150), hvn::E_REPLY_TIMEOUT);
    // Fragments out of order: the answer is never joined wrongly.
    SetFailures([](auto& f) {
        f.truncateFragment = false;
        f.swapFragments = true;
        f.fragmentBytes = 2;
    });
    EXPECT_LT(op.SendSync(key, 0x020300, data, 2, 150), 0);
    // The link still works afterwards.
    SetFailures([](auto& f) { f.swapFragments = false; });
    EXPECT_EQ(op.SendSync(key, 0x020300, data, 2, 2000), 0);
}

// An answer that arrives after its request timed out does not complete the
// next request of the same command from the same thread.
TEST_F(PelorinLink, LateAnswerDoesNotCompleteTheNextRequest)
{
    std::atomic<int> seen{0};
    fake.SetHandler(0x020800, [&seen](const FakePelorinProcessor::Request& req) {
        FakePelorinProcessor::Reply r;
        const int n = seen.fetch_add(1);
        // The first answer comes late and would refuse; the second is on time and accepts.
        r.payload = FakePelorinProcessor::SyncAnswer(req.commandId, n == 0 ? 7 : 0);
        r.delayMs = n == 0 ? 250 : 400;
        return r;
    });
    const uint8_t data[] = {0x08, 0x01};
    EXPECT_EQ(op.SendSync(key, 0x020800, data, 2, 100), hvn::E_REPLY_TIMEOUT);
    int32_t raw = 99;
    EXPECT_EQ(op.SendSync(key, 0x020800, data, 2, 3000, &raw), 0);
    EXPECT_EQ(raw, 0);
    EXPECT_EQ(fake.RequestCount(), 2u);
}

// Asynchronous pieces reach the processor and nothing waits for an answer.
TEST_F(PelorinLink, AsynchronousCommand)
{
    PrcStatuSet::CPrcBlackout on;
    on.set_is_turn_on(true);
    EXPECT_EQ(op.SendCommandAsync(Id(), 0x020700, on), 0);
    ASSERT_TRUE(fake.WaitForRequests(1, 2000));
    const auto reqs = fake.Requests();
    EXPECT_EQ(reqs[0].mode, pelorin::kModeNoAnswer);
    EXPECT_EQ(reqs[0].message, (std::vector<uint8_t>{0x08, 0x01}));
}

// A chunked upload over the wire: progress (i + 1) * 80 / count, the final
// piece answered, the processor holding the whole file.
TEST_F(PelorinLink, ChunkedUploadOverTheLink)
{
    op.Links().SetTransferAllowed(key, true);
    std::vector<uint8_t> file(4 * 16000 + 100);
    for (size_t i = 0; i < file.size(); ++i)
        file[i] = uint8_t(i ^ (i >> 8));
    uint8_t answer[256];
    int32_t answerLength = sizeof answer;
    EXPECT_EQ(op.SendFileChunked(key, 0x020900, file.data(), int32_t(file.size()), answer, &answerLength), 0);
    ResponseFrame::CSyncResponse ack;
    ASSERT_TRUE(ack.ParseFromArray(answer, answerLength));
    EXPECT_EQ(ack.original_op_subframe(), 9);
    const auto reqs = fake.Requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].pieceCount, 5);
    EXPECT_EQ(reqs[0].message, file);
    const auto progress = host.EventsNamed("OnPrcTransferProgress");
    ASSERT_EQ(progress.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(progress[i].values.at(0), int64_t((i + 1) * 80 / 5));
    EXPECT_EQ(host.EventsNamed("OnPrcTransferState").size(), 2u);
}

// A cancel from another thread stops the upload after the piece in flight.
TEST_F(PelorinLink, ChunkedUploadCancelledFromAnotherThread)
{
    op.Links().SetTransferAllowed(key, true);
    std::vector<uint8_t> file(400 * 16000, 0x33);
    host.HoldAtProgress(3);
    std::thread canceller([&] {
        host.WaitFor("OnPrcTransferProgress", 3, 5000);
        op.Links().SetTransferAllowed(key, false);
        host.Open();
    });
    const int32_t r = op.SendFileChunked(key, 0x020900, file.data(), int32_t(file.size()), nullptr, nullptr);
    canceller.join();
    EXPECT_EQ(r, hvn::E_CANCELLED);
    const size_t reported = host.EventsNamed("OnPrcTransferProgress").size();
    EXPECT_EQ(reported, 3u);  // the cancel came while the third piece was reported
    // No final piece: the processor never saw a complete message.
    EXPECT_EQ(fake.RequestCount(), 0u);
}

// A notification pushed in fragments arrives once, joined, for the known processor.
TEST_F(PelorinLink, NotificationReachesTheLinkObjectJoined)
{
    const std::vector<uint8_t> payload = {0x0A, 0x05, 'H', 'a', 'l', 'l', 'B'};
    fake.PushNotification(0x010302, payload, 3);
    ASSERT_TRUE(op.WaitForNotifications(1, 2000));
    const auto n = op.Notifications();
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].identity, kLinkIdText);
    EXPECT_EQ(n[0].commandId, 0x010302);
    EXPECT_EQ(n[0].payload, payload);
}

// Events of a link that no known processor uses call nothing.
TEST_F(PelorinLink, EventsOfAnUnknownLinkCallNothing)
{
    op.Links().Clear();
    fake.PushNotification(0x010302, {0x08, 0x01});
    // An exchange after the push proves the push was read (frames arrive in order).
    const uint8_t data[] = {0x08, 0x01};
    EXPECT_EQ(op.SendSync(key, 0x020300, data, 2, 2000), 0);
    EXPECT_TRUE(op.Notifications().empty());
    EXPECT_TRUE(host.Events().empty());
}

// A link the processor dropped and that cannot be renewed reaches the host as a disconnect.
TEST_F(PelorinLink, LinkTimeoutReachesTheHost)
{
    fake.DropLinks(true);
    // The chain notices the closed link; the next command cannot reconnect.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (chain->IsConnected() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_FALSE(chain->IsConnected());
    // A command now finds no link it can renew; the chain reports the loss.
    // (Bounded retries: the loss is reported by whichever attempt fails to reconnect.)
    const uint8_t data[] = {0x08, 0x01};
    std::string results;
    bool reported = false;
    for (int attempt = 0; attempt < 5 && !reported; ++attempt) {
        const int32_t r = op.SendSync(key, 0x020300, data, 2, 200);
        results += std::to_string(r) + (chain->IsConnected() ? "(connected) " : " ");
        EXPECT_LT(r, 0);
        reported = host.WaitFor("OnPrcDisconnected", 1, 500);
    }
    ASSERT_TRUE(reported) << "results: " << results << " fake links: " << fake.LinkCount();
    EXPECT_EQ(host.EventsNamed("OnPrcDisconnected")[0].id, kLinkIdText);
}

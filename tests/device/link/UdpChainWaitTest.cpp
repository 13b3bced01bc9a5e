// The UDP link's wait fitted to the link, against a fake device on loopback
// that answers every request a known time after it came: a read given up
// before its answer came is asked again, its late answers raise the wait of
// such askings, and each later read is asked twice at most, the asking
// again answered within its wait; the wait comes back to the requests' own
// once the link answers at once again. A quick detection
// whose records overtake its end on the way keeps them on a link whose
// quick detections have been seen to spread. Each read is asked as a
// card's reads ask: again while unanswered, a bounded number of times.
#include "link/DeviceChainIOUDP.h"
#include "link/LinkWait.h"
#include "support/FakeUdpPeer.h"
#include "ChainTestUtil.h"

#include "TQHVNDevice/ResultCodes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>

using namespace chaintest;
using tqtest::FakeUdpPeer;

namespace udpwait {

using Clock = std::chrono::steady_clock;

int64_t MsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Answers sent a while after their request came, without holding the
// device's thread: each is sent when due, in the order due.
class CLateAnswers {
public:
    explicit CLateAnswers(FakeUdpPeer& peer) : m_peer(peer), m_thread([this] { Run(); }) {}
    ~CLateAnswers()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    void Send(const FakeUdpPeer::Datagram& request, const Bytes& answer, int delayMs)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_due.emplace(Clock::now() + std::chrono::milliseconds(delayMs),
                      SAnswer{request.fromAddress, request.fromPort, answer});
        m_wake.notify_all();
    }

private:
    struct SAnswer {
        uint32_t address;
        uint16_t port;
        Bytes bytes;
    };
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stop) {
            if (m_due.empty()) {
                m_wake.wait(lock);
                continue;
            }
            const auto next = m_due.begin();
            if (m_wake.wait_until(lock, next->first) == std::cv_status::no_timeout)
                continue;
            const SAnswer answer = next->second;
            m_due.erase(next);
            lock.unlock();
            m_peer.SendTo(answer.address, answer.port, answer.bytes);
            lock.lock();
        }
    }

    FakeUdpPeer& m_peer;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::multimap<Clock::time_point, SAnswer> m_due;
    bool m_stop = false;
    std::thread m_thread;
};

// A card read through the processor (page at byte 20) and the card's
// answer (type at byte 21, the page it answers at byte 22).
constexpr uint32_t kCardReadCommand = 0xFF37;
constexpr uint8_t kCardReadType = 0x37;

Bytes CardRead(uint8_t page)
{
    Bytes request(24, 0);
    request[0] = 0xCD;
    request[20] = page;
    return request;
}

Bytes CardAnswer(uint8_t page)
{
    Bytes answer(28, 0);
    answer[0] = 0xEE;
    answer[3] = 28;
    answer[21] = kCardReadType;
    answer[22] = page;
    return answer;
}

uint8_t PageOf(const Bytes& bytes) { return bytes.size() > 20 ? bytes[20] : 0; }

// One read asked until it is answered, at most `askings` times; the
// answer, empty when none came.
Bytes AskUntilAnswered(CDeviceChainIOUDP& chain, uint8_t page, int32_t timeoutMs, int askings)
{
    for (int asked = 0; asked < askings; ++asked) {
        Exchange x;
        x.Request(CardRead(page), true, timeoutMs, 4, kCardReadCommand);
        if (!x.Start(chain) || !x.Wait(timeoutMs + linkwait::CLinkWait::kMaxExtraMs + 2000))
            return {};
        if (x.Result() == 0 && x.t.GetReplyCount() == 1)
            return x.Replies().front();
    }
    return {};
}

} // namespace udpwait

using namespace udpwait;

// Answers 420 ms after their request, reads that wait 200 ms: the first
// read is given up twice before its answer comes (at its third asking),
// the late answers it leaves raise the wait of an asking again past what
// the answers take, and each later read is given up once and answered at
// its second asking, with its own page. Without the fitted wait every read
// would be asked three times. Once the device answers at once again, the
// wait is the requests' own after two windows of answers.
TEST(UdpChainWait, ALateAnswerRaisesTheWaitOfTheAskingAgain)
{
    constexpr int kLateMs = 420;
    constexpr int32_t kOwnWaitMs = 200;
    constexpr int kReads = 5;
    constexpr int kAskings = 6;
    FakeUdpPeer peer;
    CLateAnswers late(peer);
    std::atomic<int> delayMs{kLateMs};
    std::map<uint8_t, int> asked;
    std::mutex askedMutex;
    peer.SetHandler([&](FakeUdpPeer&, const FakeUdpPeer::Datagram& request) {
        {
            std::lock_guard<std::mutex> lock(askedMutex);
            ++asked[PageOf(request.bytes)];
        }
        late.Send(request, CardAnswer(PageOf(request.bytes)), delayMs.load());
    });
    CDeviceChainIOUDP chain(peer.Address(), peer.Port());
    ASSERT_TRUE(chain.IsConnected());
    EXPECT_EQ(chain.FitWait(kOwnWaitMs), kOwnWaitMs) << "a link never seen late waits what a request names";

    const auto start = Clock::now();
    for (uint8_t page = 1; page <= kReads; ++page) {
        SCOPED_TRACE(int(page));
        EXPECT_EQ(AskUntilAnswered(chain, page, kOwnWaitMs, kAskings), CardAnswer(page));
    }
    const int64_t tookMs = MsSince(start);
    int total = 0;
    {
        std::lock_guard<std::mutex> lock(askedMutex);
        for (const auto& entry : asked)
            total += entry.second;
        EXPECT_EQ(asked[1], 3) << "the first read is given up twice before its answer comes";
        for (uint8_t page = 2; page <= kReads; ++page)
            EXPECT_EQ(asked[page], 2) << "read " << int(page) << " is answered at its asking again";
    }
    EXPECT_EQ(total, 2 * kReads + 1);
    EXPECT_GE(chain.GetLateCount(), 1u);
    // At most half again the request's own: past the 220 ms the asking
    // again waits for the answer of the first.
    EXPECT_EQ(chain.FitWait(kOwnWaitMs), kOwnWaitMs + kOwnWaitMs / 2);
    // Each read a round trip or so and the owed answers' due time: well
    // within twice that.
    EXPECT_LT(tookMs, 2 * (kReads * (kLateMs + 400) + 1000));

    // Answered at once again: the wait follows the longest round trip of a
    // window of answers, the late reads' in the first, and after the
    // second it is the requests' own.
    delayMs = 0;
    for (int i = 0; i < 2 * linkwait::CLinkWait::kWindow; ++i)
        ASSERT_EQ(AskUntilAnswered(chain, uint8_t(0x40 + i % 64), kOwnWaitMs, 2), CardAnswer(uint8_t(0x40 + i % 64)));
    EXPECT_EQ(chain.FitWait(kOwnWaitMs), kOwnWaitMs);
    peer.Stop(); // its handler uses locals declared after it
}

// The wait fitted to what the link was seen to need: a table of answers
// in time and late, and the wait a request of its own time-out then gets.
TEST(UdpChainWait, TheFittedWaitFollowsTheLateAnswersWithinItsBound)
{
    using linkwait::CLinkWait;
    struct SCase {
        const char* what;
        std::vector<int64_t> late;   // times late answers took, in order
        int answeredInTime;          // answers in time after them (round trip 5 ms)
        int32_t requested;
        int32_t fitted;
    };
    constexpr int32_t kRaised = 400 + 100 + CLinkWait::kMarginMs;
    const SCase cases[] = {
        {"never late", {}, 100, 400, 400},
        {"one late answer", {400}, 0, 400, kRaised},
        {"a request of a longer wait of its own", {400}, 0, 800, 800},
        {"a request its sender asks again by design", {400}, 0, CLinkWait::kFitFromMs - 1,
         CLinkWait::kFitFromMs - 1},
        {"the longest late answer counts", {400, 120}, 0, 400, kRaised},
        {"at most half again the request's own", {9000}, 0, 200, 300},
        {"and at most the extra beyond it", {9000}, 0, 6000, 6000 + CLinkWait::kMaxExtraMs},
        {"a window in time short of full keeps the bound", {400}, CLinkWait::kWindow - 1, 400, kRaised},
        {"a full window in time: the request's own again", {400}, CLinkWait::kWindow, 400, 400},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CLinkWait wait;
        for (int64_t ms : c.late)
            wait.Late(ms);
        for (int i = 0; i < c.answeredInTime; ++i)
            wait.Answered(5);
        EXPECT_EQ(wait.Fit(c.requested), c.fitted);
    }
}

// A V quick detection (0x8081) answered with its end first and its two
// records 40 ms after it, as an uneven delay on the way reorders them: on
// a link whose quick detections have kept their time the exchange ends at
// the end and the records are lost to it (no linger costs a clean link);
// once quick detections have been seen to spread by some 60 ms, the link
// reads on past the end and keeps both records.
TEST(UdpChainWait, QuickRecordsThatOvertakeTheirEndAreKeptOnALinkSeenToSpread)
{
    Bytes record(16, 0);
    record[0] = 0xEE;
    record[3] = 16;
    record[7] = 3;
    Bytes end = record;
    end[7] = 2;
    FakeUdpPeer peer;
    CLateAnswers late(peer);
    std::atomic<int> delayMs{0};
    std::atomic<bool> reorder{true};
    peer.SetHandler([&](FakeUdpPeer&, const FakeUdpPeer::Datagram& request) {
        const int at = delayMs.load();
        if (reorder) {
            late.Send(request, end, at);
            late.Send(request, record, at + 40);
            late.Send(request, record, at + 41);
        } else {
            late.Send(request, record, at);
            late.Send(request, record, at);
            late.Send(request, end, at);
        }
    });
    auto quick = [&](CDeviceChainIOUDP& chain, Exchange& x) {
        Bytes request(24, 0);
        request[0] = 0xCD;
        x.Request(request, true, 600, 4, 0x8081);
        ASSERT_TRUE(x.Start(chain));
        ASSERT_TRUE(x.Wait());
    };
    {
        CDeviceChainIOUDP chain(peer.Address(), peer.Port());
        Exchange x;
        quick(chain, x);
        EXPECT_EQ(x.t.GetReplyCount(), 0) << "a link of no known spread ends at the end";
    }
    CDeviceChainIOUDP chain(peer.Address(), peer.Port());
    reorder = false;
    for (int at : {0, 60, 0, 60}) {
        delayMs = at;
        Exchange x;
        quick(chain, x);
        ASSERT_EQ(x.Result(), 0);
        ASSERT_EQ(x.t.GetReplyCount(), 2);
    }
    reorder = true;
    delayMs = 0;
    Exchange x;
    const auto start = Clock::now();
    quick(chain, x);
    EXPECT_EQ(x.Result(), 0);
    EXPECT_EQ(x.Replies(), (std::vector<Bytes>{record, record}));
    EXPECT_LT(MsSince(start), 600) << "it reads on no longer than the spread past the last record";
    peer.Stop(); // its handler uses locals declared after it
}

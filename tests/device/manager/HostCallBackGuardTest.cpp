// The host callback guard: unregistering a host sink returns only once no
// other thread still reports to it, a sink may unregister itself from inside
// a report, and reports racing a stream of new registrations never reach a
// sink that was replaced. End to end, a notification held inside the host on
// a link's receive thread holds up the device manager's SetHostCallBack.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link/DeviceChainIOTCP.h"
#include "assembly/DeviceManager.h"
#include "manager/DeviceSetIONet.h"
#include "core/FamilyFactories.h"
#include "core/HostCallBackGuard.h"
#include "pelorin/CmdAnalysisProtocolPelorin.h"
#include "pelorin/PelorinOP.h"
#include "pelorin/proto/ResponseFrame.pb.h"
#include "support/FakePelorinProcessor.h"
#include "support/NullHostCallBack.h"
#include "support/TaskGate.h"

namespace {

using namespace std::chrono_literals;

// How long a setter that must wait is watched before the gate opens, and the
// bound on anything that must finish.
constexpr auto kStillWaiting = 100ms;
constexpr auto kBound = 5s;

// A sink whose name report tells that it started, then waits at the gate,
// then marks that it returned.
class CBlockingSink : public tqtest::CNullHostCallBack {
public:
    void OnPrcName(const std::string&, const std::string&) override
    {
        entered.Open();
        gate.Pass(kBound);
        returned = true;
    }
    CBlockingSink()
    {
        entered.Close();
        gate.Close();
    }
    tqtest::CTaskGate entered;  // opened once the report started
    tqtest::CTaskGate gate;     // the report waits here (bounded)
    std::atomic<bool> returned{false};
};

// Runs `f` on a thread of its own; Done() waits for it within a bound.
class CRun {
public:
    template <class F>
    explicit CRun(F f) : m_future(std::async(std::launch::async, std::move(f)))
    {
    }
    bool Done(std::chrono::milliseconds within) { return m_future.wait_for(within) == std::future_status::ready; }

private:
    std::future<void> m_future;
};

// A report running on another thread holds up Set() until it returns, for a
// change to no sink and to another sink alike; reports that start meanwhile
// already get the new registration.
TEST(HostCallBackGuard, SetWaitsForAReportOnAnotherThread)
{
    tqtest::CNullHostCallBack other;
    for (IHostCallBack* replacement : {static_cast<IHostCallBack*>(nullptr), static_cast<IHostCallBack*>(&other)}) {
        SCOPED_TRACE(replacement ? "another sink" : "no sink");
        CBlockingSink sink;
        CHostCallBackGuard guard(&sink);
        CRun report([&] {
            if (auto host = guard.Lease())
                host->OnPrcName("id", "name");
        });
        ASSERT_TRUE(sink.entered.Pass(kBound));

        std::atomic<bool> returnedBeforeSet{false};
        CRun setter([&] {
            guard.Set(replacement);
            returnedBeforeSet = sink.returned.load();
        });
        EXPECT_FALSE(setter.Done(kStillWaiting));
        EXPECT_EQ(guard.Current(), replacement);
        EXPECT_EQ(guard.Lease().Get(), replacement);  // a report now no longer holds it up

        sink.gate.Open();
        ASSERT_TRUE(setter.Done(kBound));
        EXPECT_TRUE(returnedBeforeSet);
        ASSERT_TRUE(report.Done(kBound));
    }
}

// A sink that unregisters itself from inside its own report does not wait
// for that report; nor do two reports on two threads that unregister at the
// same moment wait for each other. Registering the sink that is already
// registered waits for nothing.
TEST(HostCallBackGuard, SetFromInsideAReportReturns)
{
    struct SelfRemoving : tqtest::CNullHostCallBack {
        CHostCallBackGuard* guard = nullptr;
        void OnPrcDisconnected(const std::string&) override { guard->Set(nullptr); }
    } self;
    CHostCallBackGuard guard(&self);
    self.guard = &guard;
    CRun alone([&] {
        if (auto host = guard.Lease())
            host->OnPrcDisconnected("id");
    });
    ASSERT_TRUE(alone.Done(kBound));
    EXPECT_EQ(guard.Current(), nullptr);

    // Both reports are inside the sink before either changes the registration.
    tqtest::CNullHostCallBack next;
    struct Meeting : tqtest::CNullHostCallBack {
        CHostCallBackGuard* guard = nullptr;
        IHostCallBack* next = nullptr;
        std::mutex mutex;
        std::condition_variable cv;
        int inside = 0;
        void OnPrcName(const std::string& id, const std::string&) override
        {
            {
                std::unique_lock<std::mutex> lock(mutex);
                ++inside;
                cv.notify_all();
                cv.wait_for(lock, kBound, [this] { return inside == 2; });
            }
            guard->Set(id == "first" ? nullptr : next);
        }
    } meeting;
    meeting.guard = &guard;
    meeting.next = &next;
    guard.Set(&meeting);
    auto report = [&](const char* id) {
        return [&guard, id] {
            if (auto host = guard.Lease())
                host->OnPrcName(id, "");
        };
    };
    CRun first(report("first"));
    CRun second(report("second"));
    ASSERT_TRUE(first.Done(kBound));
    ASSERT_TRUE(second.Done(kBound));

    CBlockingSink blocking;
    guard.Set(&blocking);
    CRun held([&] {
        if (auto host = guard.Lease())
            host->OnPrcName("id", "name");
    });
    ASSERT_TRUE(blocking.entered.Pass(kBound));
    CRun same([&] { guard.Set(&blocking); });
    EXPECT_TRUE(same.Done(kBound));
    blocking.gate.Open();
    ASSERT_TRUE(held.Done(kBound));
}

// Reports on several threads race a setter that keeps registering fresh
// sinks: once Set() returns, the replaced sink is never called again, and
// what its reports wrote is visible to the setter (a missing wait shows as
// a data race under the thread sanitizer, and as a late call here).
TEST(HostCallBackGuard, ReportsRacingRegistrationsNeverReachAReplacedSink)
{
    constexpr int kThreads = 4;
    constexpr int kSinks = 300;
    constexpr int kMaxReportsPerThread = 50000000;

    struct Counting : tqtest::CNullHostCallBack {
        int calls[kThreads] = {};  // each slot written only by its own thread
        std::atomic<bool> replaced{false};
        std::atomic<int>* late = nullptr;
        void OnPrcMaxLoad(const std::string&, uint64_t thread) override
        {
            if (replaced.load())
                ++*late;
            ++calls[thread];
        }
    };
    std::atomic<int> late{0};
    std::vector<std::unique_ptr<Counting>> sinks;
    for (int i = 0; i < kSinks; ++i) {
        sinks.push_back(std::make_unique<Counting>());
        sinks.back()->late = &late;
    }

    CHostCallBackGuard guard(sinks[0].get());
    // Reports go on until the setter is done, within one overall bound.
    const auto until = std::chrono::steady_clock::now() + kBound;
    std::atomic<bool> stop{false};
    std::atomic<int> started{0};
    std::atomic<int> reports{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ++started;
            for (int i = 0; i < kMaxReportsPerThread && !stop.load(); ++i) {
                if (i % 1024 == 0 && std::chrono::steady_clock::now() >= until)
                    break;
                if (auto host = guard.Lease()) {
                    host->OnPrcMaxLoad("id", uint64_t(t));
                    ++reports;
                }
            }
        });
    }
    // Every registration change meets running reports: each waits until the
    // threads are up and have reported since the change before.
    const auto reportsAfter = [&](int count) {
        while ((started.load() < kThreads || reports.load() <= count) && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
    };
    long counted = 0;
    for (int i = 1; i < kSinks; ++i) {
        reportsAfter(reports.load());
        guard.Set(sinks[size_t(i)].get());
        Counting& old = *sinks[size_t(i) - 1];
        old.replaced = true;
        for (int c : old.calls)
            counted += c;
    }
    guard.Set(nullptr);
    sinks.back()->replaced = true;
    for (int c : sinks.back()->calls)
        counted += c;
    stop = true;
    for (auto& th : threads)
        th.join();

    EXPECT_EQ(late.load(), 0);
    EXPECT_EQ(counted, reports.load());
    EXPECT_GT(reports.load(), 0);
}

// End to end: a processor's notification is held inside the host on the
// link's receive thread; the device manager's SetHostCallBack(nullptr) does
// not return before that report has, so the sink may go right after it.
TEST(HostCallBackGuard, ManagerWaitsForANotificationOnTheLinkThread)
{
    using tqtest::FakePelorinProcessor;
    FakePelorinProcessor fake;
    CDeviceSetIONet path(std::make_unique<CCmdAnalysisProtocolPelorin>(2), FakePelorinProcessor::AddressNetworkOrder(),
                         false);
    SFamilyObject<IPelorinOP> family = CreatePelorinOP(&path);
    auto* op = static_cast<CPelorinOP*>(family.iface);
    constexpr uint16_t kChannel = 9099;
    auto chain = std::make_unique<CDeviceChainIOTCP>(4, FakePelorinProcessor::AddressNetworkOrder(), fake.Port(),
                                                     kChannel, [] { return 8; });
    ASSERT_TRUE(chain->IsConnected());
    ASSERT_TRUE(fake.WaitForLinks(1, 2000));
    ASSERT_TRUE(path.AddChain(chain.get()));
    SChainKey key;
    key.address = FakePelorinProcessor::AddressNetworkOrder();
    key.port = fake.Port();
    key.channel = kChannel;
    ASSERT_TRUE(op->Links().Record(key, "0A0B0C0D-1111-2222-3344556677889900"));

    CDeviceManager* manager = CDeviceManager::GetInstance();
    auto sink = std::make_unique<CBlockingSink>();
    manager->SetHostCallBack(sink.get());
    struct Unregister {
        ~Unregister() { CDeviceManager::GetInstance()->SetHostCallBack(nullptr); }
    } unregisterOnFailure;
    ResponseFrame::CPrcNameChange change;
    change.set_processor_name("Stage left");
    const std::string bytes = change.SerializeAsString();
    fake.PushNotification(0x010201, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    const bool entered = sink->entered.Pass(kBound);
    if (!entered)
        sink->gate.Open();
    ASSERT_TRUE(entered);

    std::atomic<bool> returnedBeforeSet{false};
    CRun setter([&] {
        manager->SetHostCallBack(nullptr);
        returnedBeforeSet = sink->returned.load();
    });
    EXPECT_FALSE(setter.Done(kStillWaiting));
    sink->gate.Open();
    ASSERT_TRUE(setter.Done(kBound));
    EXPECT_TRUE(returnedBeforeSet);
    sink.reset();  // nothing may reach it any more

    fake.PushNotification(0x010201, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    const uint8_t data[] = {0x08, 0x01};
    EXPECT_EQ(op->SendSync(key, 0x020300, data, 2, 2000), 0);  // the push was read: frames arrive in order
    path.ClearChains();
    chain.reset();
}

} // namespace

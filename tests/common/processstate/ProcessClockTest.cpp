// One clock for the whole process: a virtual clock this program installs is
// the clock the shared device library waits on. The program links the
// shared library alone (no static copy of its code), so the library's wait
// can only cost no time when the clock it reads is the one installed here.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "TQHVNDevice/CaliBuf.h"
#include "TQHVNDevice/HVNFlatApi.h"
#include "TQHVNDevice/IDeviceManager.h"
#include "support/AssertCapture.h"
#include "tqcommon/Clock.h"

#include "CardSimProgram.h"

namespace {

using Steady = std::chrono::steady_clock;

// Waits (at most 5 s) until the manager lists the simulator's adapter, then
// starts the raw-Ethernet sender on it.
bool StartSenderOn(const std::string& adapter)
{
    IDeviceManager* manager = GetHwDeviceManager();
    const std::string path = "\\Device\\NPF_" + adapter;
    const auto end = Steady::now() + std::chrono::seconds(5);
    while (Steady::now() < end) {
        std::vector<SNetAdapter> adapters;
        manager->GetNetAdapters(adapters);
        for (const SNetAdapter& a : adapters) {
            if (a.path == path) {
                manager->StartSender(path);
                return manager->GetCurSenderName() == path;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

} // namespace

// The seam save's pause after a good save (8 s on the real clock) passes on
// the installed virtual clock: the clock advances by it, real time does not.
TEST(ProcessClock, DeviceLibraryWaitsOnTheInstalledVirtualClock)
{
    if (std::getenv("TQ_TEST_NO_NETNS"))
        GTEST_SKIP() << "no network namespace of its own: card frames stay off this machine's adapters";
    const std::string name = "process-clock";
    rcvop_e2e::CardSim sim;
    ASSERT_TRUE(sim.StartFresh(name, {"--cards=1"}));
    IDeviceManager* manager = GetHwDeviceManager();
    ASSERT_EQ(manager->SetSearchMode(3), 0);
    ASSERT_TRUE(StartSenderOn("velmora-cards-" + name));
    ASSERT_EQ(HVNSearchAllDevice(), 0);
    ASSERT_EQ(HVNGetDeviceCounts(), 1);

    // Started at the real time, so waits begun before it stay ordered.
    tq::VirtualClock clock(tq::NowUs());
    const Steady::time_point start = Steady::now();
    int result = -1;
    {
        tq::ScopedClock scoped(&clock);
        result = HVNReceiverSaveSeamCoef(0, 0, 0);
    }
    const auto real = std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - start);

    EXPECT_EQ(result, 0);
    EXPECT_GE(clock.TotalSleptUs(), 8000000);
    EXPECT_LT(real.count(), 4000) << "the library slept on a clock of its own";

    HVNDisconnectAllDevice();
    manager->StopSender();
    EXPECT_TRUE(sim.Stop());
}

// One check reporter for the whole process as well: a failed check inside
// the shared device library (a tile store of a record size it has no
// neutral record for) reaches the sink this program installed, under the
// device library's category.
TEST(ProcessChecks, DeviceLibraryChecksReachTheInstalledSink)
{
    tqtest::AssertCapture capture;
    CCaliBuf store(7);
    EXPECT_NE(store.SetSize(16, 16), 0);
    const std::vector<tq::AssertReport> reports = capture.Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].category, "tq.device.checks");
    EXPECT_EQ(reports[0].file, "CaliBuf");
}

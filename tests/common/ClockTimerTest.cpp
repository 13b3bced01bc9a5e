#include "tqcommon/Clock.h"
#include "tqcommon/MicrosecondTimer.h"

#include <gtest/gtest.h>

// Protects: the timer measures the clock seam's time, so injected time is what it reports.
TEST(MicrosecondTimer, MeasuresInjectedTime)
{
    tq::VirtualClock clock(1000000);
    tq::ScopedClock scope(&clock);
    CMicrosecondTimer timer;
    timer.Start();
    clock.AdvanceUs(1500);
    EXPECT_EQ(timer.GetElapsedUsNow(), 1500u);
    EXPECT_TRUE(timer.IsRunning());
    clock.AdvanceUs(500);
    EXPECT_EQ(timer.GetElapsedUs(), 2000u);
    EXPECT_FALSE(timer.IsRunning());
    clock.AdvanceUs(700);
    EXPECT_EQ(timer.GetElapsedUs(), 2000u); // stopped: the end stays
}

// Protects: sleeping on the virtual clock costs no real time and is counted.
TEST(Clock, VirtualSleepAdvances)
{
    tq::VirtualClock clock;
    tq::ScopedClock scope(&clock);
    tq::SleepMs(3000);
    EXPECT_EQ(tq::NowMs(), 3000);
    EXPECT_EQ(clock.TotalSleptUs(), 3000000);
}

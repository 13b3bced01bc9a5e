#include "tqcommon/Clock.h"
#include "tqcommon/MicrosecondTimer.h"

#include <gtest/gtest.h>

#include <chrono>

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

// Protects: the fast-forward clock skips a long sleep at once (the clock moves
// on by it) and really sleeps a short one, so send pacing keeps its pace.
TEST(Clock, FastForwardSkipsLongSleepsOnly)
{
    using Steady = std::chrono::steady_clock;
    tq::FastForwardClock clock(10000);  // sleeps of 10 ms and more pass at once
    tq::ScopedClock scope(&clock);
    const int64_t before = tq::NowUs();
    Steady::time_point start = Steady::now();
    tq::SleepMs(60000);
    EXPECT_LT(Steady::now() - start, std::chrono::seconds(5));
    EXPECT_GE(tq::NowUs() - before, 60000000);
    EXPECT_EQ(clock.TotalSkippedUs(), 60000000);

    start = Steady::now();
    tq::SleepUs(3000);
    EXPECT_GE(Steady::now() - start, std::chrono::microseconds(3000));
    EXPECT_EQ(clock.TotalSkippedUs(), 60000000);
}

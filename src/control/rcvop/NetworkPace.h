#pragma once
// A wait the network must see (a pack held back up to that long arrives
// before what is sent next, an answer still on its way comes before the
// next request): slept in short steps, as the pacing of sends.
#include <algorithm>
#include <cstdint>

#include "tqcommon/Clock.h"

namespace tqctl {

constexpr int32_t kPaceStepMs = 20;

inline void PaceMs(int32_t ms)
{
    for (int32_t left = ms; left > 0; left -= kPaceStepMs)
        tq::SleepMs(std::min(left, kPaceStepMs));
}

} // namespace tqctl

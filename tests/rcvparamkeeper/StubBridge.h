#pragma once
// A recording stand-in for the receiver-parameter tool's three adapter
// libraries, linked into the tool's tests in their place. Every call the
// tool makes is kept, in order, as "Name" or "Name <argument>"; the
// adapter's configuration run asks all 34 callbacks of the tool and keeps
// their answers.
#include "hwbridge/HwBridge.h"

#include <cstdint>
#include <string>
#include <vector>

namespace stubbridge {

struct SRun {
    bool ran = false;
    uint32_t processorMode = 0;
    uint32_t ipAddress = 0;
    int32_t networkMode = -1;
    // The callbacks' answers by place (1 to 34): the number or text they
    // gave, "-" for the places without one, "config" when place 4 gave the
    // tool's configuration object.
    std::vector<std::string> answers;
};

// Forgets every call and the run; the next CreateHwBridge makes an adapter
// unless `noAdapter`.
void Reset(bool noAdapter = false);
std::vector<std::string> Calls();
SRun LastRun();
// What LoadBaseParam answers.
constexpr int32_t kLoadedValue = 7;

} // namespace stubbridge

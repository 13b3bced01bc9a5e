#include "flatapi/FlatFrame.h"

#include <atomic>
#include <string>

#include "tqcommon/Assert.h"

namespace hvnflat {
namespace {

std::atomic<ManagerEntry> g_entry{&GetHwDeviceManager};

} // namespace

IDeviceManager* Manager() { return g_entry.load()(); }

ManagerEntry SetManagerEntry(ManagerEntry entry)
{
    return g_entry.exchange(entry ? entry : &GetHwDeviceManager);
}

void ReportEscaped(const char* function, const char* what) noexcept
{
    try {
        const std::string text = std::string(function) + ": an operation threw: " + (what ? what : "");
        tq::ReportAssert(text.c_str(), __FILE__, __LINE__);
    } catch (...) {
        // Nothing more can be said without memory.
    }
}

} // namespace hvnflat

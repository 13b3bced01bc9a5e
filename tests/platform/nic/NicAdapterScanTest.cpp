/*
 * Checks how an interface's folder of small text files becomes one 16-bit state, and what a scan
 * of the running machine returns. The first test builds a temporary folder per case, so its
 * results don't depend on the host. The second sees the host's real interfaces and asserts only
 * what must hold for whatever list comes back, even an empty one.
 */
#include "hvnnic/HvnNic.h"
#include "hvnnic/NicAdapterScan.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

struct SysfsCase {
    const char* label;
    const char* type;      // nullptr: file absent
    const char* flags;
    const char* operstate;
    const char* carrier;
    const char* speed;
    uint16_t expected;
};

void WriteFile(const fs::path& p, const char* text)
{
    // Return before opening: an output stream would create an empty file, which is not the same
    // case as an absent one.
    if (text == nullptr)
        return;
    std::ofstream(p) << text << "\n";
}

} // namespace

// The sysfs state of an interface maps to the library's 16-bit state codes.
TEST(NicAdapterScan, StateFromSysfs)
{
    // Flags 0x1002 and 0x1003 differ only in the lowest bit, which Linux sets while an interface
    // is administratively up. A speed of 100000 exceeds the 65535 that 16 bits hold, hence the
    // code NIC_STATE_MAX_SPEED.
    const SysfsCase cases[] = {
        {"no folder", nullptr, nullptr, nullptr, nullptr, nullptr, NIC_STATE_ERROR},
        {"not ethernet", "772", "0x9", "unknown", "1", nullptr, NIC_STATE_INVALID},
        {"admin down", "1", "0x1002", "down", nullptr, nullptr, NIC_STATE_ADMIN_DOWN},
        {"no carrier", "1", "0x1003", "down", "0", "-1", NIC_STATE_NO_CARRIER},
        {"unknown, carrier", "1", "0x1003", "unknown", "1", "1000", 1000},
        {"unknown, no carrier", "1", "0x1003", "unknown", "0", "1000", NIC_STATE_NO_CARRIER},
        {"up 100", "1", "0x1003", "up", "1", "100", 100},
        {"up, speed unknown", "1", "0x1003", "up", "1", "-1", 0},
        {"up, speed missing", "1", "0x1003", "up", "1", nullptr, 0},
        {"up 100G", "1", "0x1003", "up", "1", "100000", NIC_STATE_MAX_SPEED},
        {"garbage flags", "1", "zz", "up", "1", "100", NIC_STATE_ERROR},
    };
    const fs::path root = fs::temp_directory_path() / ("nicscan_" + std::to_string(getpid()));
    int i = 0;
    for (const SysfsCase& c : cases) {
        // Each case gets its own folder, so a file left by an earlier case can't stand in for one
        // that should be absent.
        const fs::path dir = root / ("if" + std::to_string(i++));
        if (c.type != nullptr) {
            fs::create_directories(dir);
            WriteFile(dir / "type", c.type);
            WriteFile(dir / "flags", c.flags);
            WriteFile(dir / "operstate", c.operstate);
            WriteFile(dir / "carrier", c.carrier);
            WriteFile(dir / "speed", c.speed);
        }
        EXPECT_EQ(c.expected, hvnnic::AdapterStateFromSysfs(dir.string())) << c.label;
    }
    fs::remove_all(root);
}

// The scan lists each interface once, never a loopback one.
TEST(NicAdapterScan, ListsEachNonLoopbackInterfaceOnce)
{
    const auto adapters = hvnnic::ScanAdapters();
    for (size_t i = 0; i < adapters.size(); ++i) {
        EXPECT_NE("lo", adapters[i].name);
        EXPECT_FALSE(adapters[i].description.empty());
        for (size_t j = i + 1; j < adapters.size(); ++j)
            EXPECT_NE(adapters[i].name, adapters[j].name);
    }
}

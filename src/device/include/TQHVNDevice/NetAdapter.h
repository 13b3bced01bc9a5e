#pragma once
// One entry of the network-adapter list the device manager hands out.
#include <cstdint>
#include <string>

struct SNetAdapter {
    std::string path;   // "\Device\NPF_" followed by the adapter name
    std::string text;   // description followed by its state: "(error)", "(invalid)", "(no connect)" or "(<speed>M)"
    int32_t status = 0; // 0xFFFF error, 0xFFFE invalid, 0xFFFD / 0xFFFC not connected, else link speed in Mbit/s
};

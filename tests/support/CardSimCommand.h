#pragma once
// One card command through the raw-Ethernet analyser and chain on the
// running sender (Nic_SenderStart on a card simulator's adapter), as the
// device library exchanges frames with real cards.
#include <cstdint>
#include <vector>

namespace tqtest {

struct Exchange {
    int32_t result = 0;
    std::vector<std::vector<uint8_t>> replies;
    int64_t elapsedMs = 0;
};

// Sends `pack` under the frame command word `command` (0x8082: no reply) and
// collects the replies: `capacity` is the caller's reply room (its count of
// 1024-byte blocks goes to the analyser as for a query); timeoutMs the
// transaction's.
Exchange RunCommand(uint32_t command, const std::vector<uint8_t>& pack, int32_t timeoutMs = 500,
                    int32_t capacity = 2048);

} // namespace tqtest

#pragma once
// The address of one connection: its GetIp, GetPort and GetChannelId (for TCP
// connections the channel is the device's UDP detection port, otherwise 0).
#include <cstdint>

struct SChainKey {
    uint32_t address = 0; // IPv4, network byte order
    int32_t port = 0;     // host order
    int32_t channel = 0;
};

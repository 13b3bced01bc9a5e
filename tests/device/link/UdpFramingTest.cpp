// UDP reply-length rules: which header field gives a frame's length for each protocol and command.
#include "link/UdpFraming.h"

#include <gtest/gtest.h>
#include <vector>

using udpframe::FrameLength;

// Each protocol reads its own length field; a protocol without one takes the datagram as the frame.
TEST(UdpFraming, FrameLengthTable)
{
    std::vector<uint8_t> detect = {0, 0, 0x34, 0x12, 0x13, 0x35, 0x57, 0x79, 0x14, 0x25, 0x36, 0x47};
    std::vector<uint8_t> plain = {0, 0, 0x34, 0x12, 0x00, 0x10, 0x00, 0, 0, 0, 0, 0};
    struct Case {
        const char* name;
        int32_t type;
        uint32_t command;
        std::vector<uint8_t> bytes;
        uint32_t datagram;
        uint32_t expected;
    } cases[] = {
        {"S detection with magic: LE at 2-3", 1, 0x8000, detect, 12, 0x1234},
        {"S 0x8000 without magic: the datagram", 1, 0x8000, plain, 12, 12},
        {"S 0x8081: BE at 2-3", 1, 0x8081, plain, 12, 0x3412},
        {"S other command: the datagram", 1, 0x8083, plain, 7, 7},
        {"Z: LE at 2-3", 2, 0x8083, plain, 12, 0x1234},
        {"V: LE at 3-4", 4, 0x8083, plain, 12, 0x0012},
        {"unknown type: the datagram", 16, 0x8000, plain, 9, 9},
        {"Z too short for the field", 2, 0x8000, {1, 2, 3}, 3, udpframe::kNeedMore},
        {"V too short for the field", 4, 0x8000, {1, 2, 3, 4}, 4, udpframe::kNeedMore},
        {"Z length below its header", 2, 0x8000, {1, 2, 3, 0}, 4, udpframe::kMalformed},
        {"V length 0", 4, 0x8000, {1, 2, 3, 0, 0}, 5, udpframe::kMalformed},
        {"S 0x8081 too short", 1, 0x8081, {1, 2, 3}, 3, udpframe::kNeedMore},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrameLength(c.type, c.command, c.bytes.data(), uint32_t(c.bytes.size()), c.datagram), c.expected)
            << c.name;
}

// An acknowledgement is recognised by its first byte only.
TEST(UdpFraming, Acknowledge)
{
    const uint8_t ack[2] = {0xEF, 0};
    const uint8_t data[2] = {0xEE, 0};
    EXPECT_TRUE(udpframe::IsAcknowledge(ack, 2));
    EXPECT_FALSE(udpframe::IsAcknowledge(data, 2));
    EXPECT_FALSE(udpframe::IsAcknowledge(ack, 0));
}

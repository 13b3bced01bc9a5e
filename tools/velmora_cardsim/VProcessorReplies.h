#pragma once
// What a V processor answers to a query: one processor described by its
// basic fields, boards, net ports, screen groups and preset scenes; every
// query block (the 112 bytes after the frame header) gets the reply block
// of its info code built from that description, and the device's 8-byte
// reply header goes around it. Shared by the simulated V processor program
// and the fake V devices of the tests.
//
// What the processor reports:
//   0x60 basic record; 0x62 its boards; 0x63 / 0x64 two inputs or outputs
//   (numbers 1 and 2; port type 160 on video output boards 0xA0 and 0xA1,
//   else 0x20) per input and output board type; 0xA0 / 0xA1 / 0xA2
//   `netPortsPerBoard` ports per output board, numbered across the
//   processor from 0, port k at (640 k, 0) sized 640 x 480 (0xA1's state
//   byte from `portStates`); 0xF0 one program entry per board; 0x4A its
//   groups (current: the first); 0x46 scenes 0 .. scenesPerGroup-1 per
//   group and their names (0x47); every other code an empty or one-element
//   block the parsers accept.
#include "VReplyBlocks.h"

#include <cstdint>
#include <vector>

namespace vblocks {

struct SProcessorModel {
    SBasic basic;
    std::vector<SBoard> boards;
    int32_t netPortsPerBoard = 2;
    std::vector<uint8_t> groups;
    uint16_t scenesPerGroup = 0;
    // Byte 10 of each 0xA1 record by absolute port (bit 0 online, bit 1
    // backup, bit 2 the order flag); ports past its end report 1 (online).
    std::vector<uint8_t> portStates;
};

// The reply block a processor gives to a query block of 112 bytes (empty:
// it gives none).
Bytes ReplyBlock(const SProcessorModel& processor, const uint8_t* queryBlock);

// The 8-byte reply header (F1 00, total length at 3-4) and the block.
Bytes WithReplyHeader(const Bytes& block);

} // namespace vblocks

#pragma once
// Ready-made command lists for programs that send to the receiving cards
// themselves: the timed entry (a control pack, the wait after it and a
// progress flag), the requests of the timed lists of the command manager and
// the caller's packet list. The records cross to programs outside the
// library, so their sizes are pinned (64-bit layout).
#include <cstddef>
#include <cstdint>

#include "TQHVNDevice/ReceiverRecords.h"

constexpr int32_t RCV_TIMED_COMMAND_PAYLOAD = 1536;

// One entry of a timed list: send payload[0, length) over the card link,
// then wait `wait` milliseconds. `target` is the caller's (the command
// manager leaves it; the upgrade lists store a port there). `progress` is 1
// on the entry that completes the list's planned waits, else 0.
struct SRcvTimedCommand {
    uint8_t payload[RCV_TIMED_COMMAND_PAYLOAD];
    int32_t length;
    int32_t wait;
    int32_t target;
    int32_t progress;
};
static_assert(sizeof(SRcvTimedCommand) == 1552, "SRcvTimedCommand is 1552 bytes");

// The caller's packet list: `count` slots, each a buffer of sizes[i] bytes.
// Out: sizes[i] is the length of the packet in slot i, count the packets.
struct SRcvCommandPackList {
    uint8_t** buffers;
    int32_t* sizes;
    int32_t count;
};

// Switches of calibration, gamma calibration, Gradix and seam correction.
// The last three read only card, on, entries and count.
struct SRcvSwitchCmdRequest {
    int32_t card;
    uint8_t on;
    uint8_t caliMode;
    uint8_t coefSource;
    uint8_t command102Flag;
    SRcvTimedCommand* entries;
    int32_t count;
};

// The save list: (targetA, targetB, card) choose the detected card whose
// data-remapping capacity is used; card goes into every pack.
struct SRcvSaveCmdRequest {
    int32_t targetA;
    int32_t targetB;
    int32_t card;
    uint8_t cabinet;
    SRcvTimedCommand* entries;
    int32_t count;
};

struct SRcvColorBlockRequest {
    int32_t card;
    uint16_t value;
    SColorBlockRecord record;
    SRcvTimedCommand* entries;
    int32_t count;
};

struct SRcvModuleColorBlockRequest {
    int32_t card;
    int32_t moduleA;
    int32_t moduleB;
    uint16_t value;
    SColorBlockRecord record;
    SRcvTimedCommand* entries;
    int32_t count;
};

// Sets the shutter-sync switch byte and builds its packet; `reserved` is not read.
struct SRcvShutterSyncSwitchRequest {
    int32_t reserved;
    uint8_t value;
    uint8_t** buffers;
    int32_t* sizes;
    int32_t count;
};

static_assert(sizeof(void*) != 8 || sizeof(SRcvCommandPackList) == 24, "SRcvCommandPackList layout");
static_assert(sizeof(void*) != 8 || sizeof(SRcvSwitchCmdRequest) == 24, "SRcvSwitchCmdRequest layout");
static_assert(sizeof(void*) != 8 || sizeof(SRcvSaveCmdRequest) == 32, "SRcvSaveCmdRequest layout");
static_assert(sizeof(void*) != 8 || sizeof(SRcvColorBlockRequest) == 40, "SRcvColorBlockRequest layout");
static_assert(sizeof(void*) != 8 || sizeof(SRcvModuleColorBlockRequest) == 48, "SRcvModuleColorBlockRequest layout");
static_assert(sizeof(void*) != 8 || sizeof(SRcvShutterSyncSwitchRequest) == 32, "SRcvShutterSyncSwitchRequest layout");
static_assert(offsetof(SRcvColorBlockRequest, record) == 6, "colour record follows the value");
static_assert(offsetof(SRcvModuleColorBlockRequest, record) == 14, "colour record follows the value");

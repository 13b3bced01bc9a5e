#pragma once
// Records of the receiving-card layout: card regions, show rectangles,
// sender and port entries, and the per-sender card counts and lists.
#include <cstdint>
#include <vector>

// Flag bits of SRcvRegionData::flags.
constexpr uint8_t RCV_REGION_INITED = 0x01;     // a card assigned to its sender and port
constexpr uint8_t RCV_REGION_SELECTED = 0x02;
constexpr uint8_t RCV_REGION_NOUSE = 0x04;      // a placeholder that is not a card
constexpr uint8_t RCV_REGION_OUTOFFSET = 0x08;  // outputOffset carries data
constexpr uint8_t RCV_REGION_MARKED = 0x10;

// Field mask bits of SRcvRegionEx::mask.
constexpr uint32_t RCV_MASK_X = 0x01;
constexpr uint32_t RCV_MASK_Y = 0x02;
constexpr uint32_t RCV_MASK_WIDTH = 0x04;
constexpr uint32_t RCV_MASK_HEIGHT = 0x08;
constexpr uint32_t RCV_MASK_INDEX = 0x10;
constexpr uint32_t RCV_MASK_INITED = 0x20;
constexpr uint32_t RCV_MASK_NOUSE = 0x40;
constexpr uint32_t RCV_MASK_MARKED = 0x80;

constexpr int RCV_MAX_PORTS = 80;          // output ports per sender
constexpr int RCV_MAX_SENDERS = 255;       // sender records a layout may hold
constexpr int RCV_MAX_REGIONS = 9999;      // regions of one layout
constexpr int RCV_MAX_GRID_SIDE = 2048;    // columns or rows of a simple grid

#pragma pack(push, 1)

// One card region. A new region is all zero except a size of 128 by 128.
// The first 15 bytes are the region record of the layout block.
struct SRcvRegionData {
    int16_t index = 0;          // position in the port chain, from 0
    uint8_t flags = 0;          // RCV_REGION_*
    uint16_t senderIndex = 0;
    uint16_t portIndex = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t width = 128;
    uint16_t height = 128;
    uint8_t outputOffset[64] = {};
    uint8_t reserved[16] = {};  // in memory only, never stored
};
static_assert(sizeof(SRcvRegionData) == 95, "SRcvRegionData is a 95-byte record");

// A region with the mask of the fields an edit applies (RCV_MASK_*).
struct SRcvRegionEx : SRcvRegionData {
    uint32_t mask = 0;
};
static_assert(sizeof(SRcvRegionEx) == 99, "SRcvRegionEx is a region and a 32-bit mask");

struct SRcvShowRect {
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;
};
static_assert(sizeof(SRcvShowRect) == 8, "SRcvShowRect is four 16-bit values");

// One output port of a sender: the area it covers and its backup relations.
struct SSenderPortInfo {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 512;
    int32_t height = 512;
    uint8_t backupSrcSender = 0xFF;   // sender this port (or sender) backs up; 0xFF none
    uint8_t backupSrcPort = 0xFF;     // port it backs up; 0xFF sender backup or none
    uint8_t multiCntShow = 1;         // per-port show count (255 automatic)
    uint8_t rcvBackupSrcPort = 0xFF;  // card-level backup source port; 0xFF none
    uint8_t reserved[8] = {};
};
static_assert(sizeof(SSenderPortInfo) == 28, "SSenderPortInfo is the 28-byte port entry");

struct SSenderInfo {
    uint16_t portCount = 0;           // ports in use, at most RCV_MAX_PORTS
    uint8_t senderData[30] = {};      // carried unchanged
    SSenderPortInfo ports[RCV_MAX_PORTS];
};

#pragma pack(pop)

// Left, top, right and bottom, where right = x + width and bottom = y + height.
struct SRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Card counts of one sender, one per port.
struct SenderPortRcvCount {
    int senderIndex = 0;
    int portRcvCount[RCV_MAX_PORTS] = {};
};

// Card lists of one sender: for each port, element k is the table position of
// card k of its chain, -1 where the chain has no card k.
struct SenderPortRcvList {
    int senderIndex = 0;
    std::vector<int> portRcvList[RCV_MAX_PORTS];
};

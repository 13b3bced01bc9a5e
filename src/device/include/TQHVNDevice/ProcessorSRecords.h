#pragma once
// Input records of the S family's settings and transfers. Records that other
// programs fill byte by byte through the flat interface keep their stated
// sizes; every payload is written from the fields, never from the record's
// memory image.
#include <cstdint>

struct SProgressRange;

struct SSRealtimeColor {
    float brightness = 0.0f; // 0.0 .. 1.0
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint16_t colourTemperature = 0;
    uint8_t gamma = 0;       // set: brightness and colours go out gamma-coded
};

struct SSRtcTime {
    uint16_t year = 2000;
    uint8_t month = 1;
    uint8_t day = 1;
    uint8_t dayOfWeek = 0;
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
};

struct SSTestMode {
    uint8_t mode = 0;
    uint16_t valueA = 0;
    uint16_t valueB = 0;
};

struct SSParam8052 {
    uint16_t value = 0;
    uint8_t byte = 0;
};

// Switch at byte 0; 16-bit values at bytes 2, 4, 8, 10, 12, 14.
struct SSSeamColor {
    uint8_t enable = 0;
    uint16_t value2 = 0;
    uint16_t value4 = 0;
    uint16_t value8 = 0;
    uint16_t value10 = 0;
    uint16_t value12 = 0;
    uint16_t value14 = 0;
};

// Switch at byte 0, a 16-bit value at 2, a byte at 4, five 16-bit values at 6-15.
struct SSSeamCrosshairs {
    uint8_t enable = 0;
    uint16_t value2 = 0;
    uint8_t byte4 = 0;
    uint16_t values[5] = {};
};

struct SSPortArea {
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;
};

struct SSPortAreas {
    SSPortArea ports[6];
};

// The period-brightness table: up to 96 bytes are sent and read.
struct SSPeriodBrightTable {
    uint8_t enabled = 0;     // read back; not sent
    uint8_t value = 0;
    uint32_t length = 0;     // bytes at pTable
    uint8_t* pTable = nullptr;
};

struct SSTable8067 {
    uint8_t byte0 = 0;
    uint8_t unused = 0;
    uint16_t entries[640] = {};
};

struct SSDmxParam {
    uint8_t switches[8] = {};
    uint8_t data[30] = {};
};

struct SSIpAddr {
    uint8_t mode = 0;
    uint32_t address = 0;
    uint32_t value8 = 0;
    uint32_t value12 = 0;
};

struct SSBrightness {
    uint8_t linear = 0;
    int32_t percent = 0;     // 0 .. 100
};

struct SSColorTemperature {
    uint8_t gamma = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t fourth = 0;
    uint16_t colourTemperature = 0;
};

struct SSPictureAdjust {
    uint8_t enable = 0;
    int32_t valueA = 0;
    float levelA = 0.0f;
    int32_t valueB = 0;
    float levelB = 0.0f;
};

struct SSEdidParam {
    uint8_t bytes[256] = {};
    int32_t length = 0;
};

struct SSSendingCardParam {
    uint8_t block[1024] = {};
    uint32_t length = 0;
};

struct SSUpgradeParam8091 {
    uint8_t byte0 = 0;
    uint32_t value4 = 0;
    uint16_t value8 = 0;
    uint16_t value10 = 0;
    uint16_t value12 = 0;
    uint16_t value14 = 0;
};

// Flash transfers: a base address (or block number) and the caller's data.
struct SSFlashParam {
    uint32_t base = 0;
    const uint8_t* pData = nullptr;
    uint32_t length = 0;
    uint8_t extended = 0;    // extended address form
    uint8_t variant = 0;     // second opcode variant
    uint8_t progress = 0;    // run on a worker thread and report progress
    SProgressRange* pProgress = nullptr;
};

// Size of one per-processor status entry of an image upgrade, and where its status sits.
constexpr int32_t kSStatusEntrySize = 9216;
constexpr int32_t kSStatusOffset = 506;

struct SSImageParam {
    uint8_t* pData = nullptr;       // the image, or the reply buffer of a read
    int32_t length = 0;
    uint8_t* pStatus = nullptr;     // processorCount entries of kSStatusEntrySize bytes
    uint32_t processorCount = 0;
    uint8_t progress = 0;
    SProgressRange* pProgress = nullptr;
};

struct SSCloseParam {
    uint32_t crc = 0;
    uint32_t address = 0;
    uint32_t length = 0;
};

#pragma once
// The S-family processor record: 508 bytes with a fixed layout that other
// programs read through the exported interface. Every byte not named below
// (the pad fields) is zero.
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct SRcvLayoutSenderRecord {
    int32_t id;                  // processor index on the link, set by detection
    uint32_t statusFlags;        // bit 1: last processor of the chain
    int32_t typeCode;
    uint8_t modelVariant;
    uint8_t pad13[3];
    int32_t versionMajor;
    int32_t versionMinor;
    int32_t armVersionMajor;
    int32_t armVersionMinor;
    int32_t portCount;
    int32_t portAreas[6][4];     // x, y, width, height per output port
    uint8_t depthByte;
    uint8_t pad133[3];
    int32_t depthKind;
    int32_t brightness;
    int32_t level2;
    uint8_t brightnessLinear;    // 0: the brightness byte is gamma-coded
    uint8_t pad149[3];
    int32_t value29;
    int32_t portTimingFlag;
    uint8_t bytes2B[4];
    uint8_t colourTemperature[2]; // high, low
    uint8_t pad166[2];
    int32_t value3B;
    int32_t value3C;
    int32_t value40;
    int32_t value42;
    uint16_t value44;
    uint16_t value46;
    uint8_t bytes76[8];
    uint8_t bytes7E[4];
    uint16_t value85;
    uint16_t value83;
    uint8_t byte48;
    uint8_t pad205;
    uint16_t timeA[8];           // year, month, day of week, day, hour, minute, second, ms
    uint16_t timeB[8];
    uint8_t byte64;
    uint8_t pad239;
    int32_t value67;
    int32_t constantOne;
    int32_t state75Low;
    uint8_t state75Bit4Clear;
    uint8_t state75TopNot01;
    uint8_t pad254[2];
    int32_t colourDepth;         // bits per colour
    uint8_t byte88;
    uint8_t pad261[3];
    int32_t flashBase;
    int32_t flashSizeA;
    uint16_t flashSizeB;
    uint8_t upgradeStageADone;
    uint8_t upgradeStageBDone;
    uint8_t byte38;
    uint8_t byte89;
    uint8_t bytes49[4];
    uint8_t bytesBA[8];
    uint8_t bytesAB[5];          // the last one is the device flag
    uint8_t bytesC2[2];
    uint8_t buildNumber[2];      // high, low
    uint8_t bytesC6[10];
    uint8_t bytesD0[12];
    uint8_t byte4E;
    uint8_t bytesB0[3];
    uint8_t pad325;
    uint8_t bytesDC[10];         // byte 1 of this area stays 0
    uint8_t bytesE5[8];
    uint8_t bytesED[14];
    uint8_t block100[64];
    uint8_t byte140;
    uint8_t block141[32];
    uint8_t bytes68[8];
    uint8_t bitBE3;
    uint8_t byte171;
    uint8_t pad465[3];
    float colourLevelA;
    float colourLevelB;
    uint8_t colourBytes[4];
    float colourLevelC;
    uint8_t byte182Set;
    uint8_t bytes183[15];
    uint8_t bytes192[4];
    uint8_t bitBF0;
    uint8_t pad505[3];
};
#pragma pack(pop)

static_assert(sizeof(SRcvLayoutSenderRecord) == 508, "S processor record is 508 bytes");
static_assert(offsetof(SRcvLayoutSenderRecord, portAreas) == 36, "record layout");
static_assert(offsetof(SRcvLayoutSenderRecord, timeA) == 206, "record layout");
static_assert(offsetof(SRcvLayoutSenderRecord, flashSizeB) == 272, "record layout");
static_assert(offsetof(SRcvLayoutSenderRecord, bytesDC) == 326, "record layout");
static_assert(offsetof(SRcvLayoutSenderRecord, block100) == 358, "record layout");
static_assert(offsetof(SRcvLayoutSenderRecord, bytes68) == 455, "record layout");
static_assert(offsetof(SRcvLayoutSenderRecord, colourLevelA) == 468, "record layout");
static_assert(offsetof(SRcvLayoutSenderRecord, byte182Set) == 484, "record layout");
static_assert(offsetof(SRcvLayoutSenderRecord, bitBF0) == 504, "record layout");

// A newly made record: zero except the defaults a processor is shown with
// before its first detection reply.
SRcvLayoutSenderRecord DefaultRcvLayoutSenderRecord();
// The one record a raw-Ethernet link presents: the default record with type
// code 0 and a single output port.
SRcvLayoutSenderRecord NicRcvLayoutSenderRecord();

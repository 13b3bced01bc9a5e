#pragma once
// The information record a receiving card reports about itself (372 bytes).
// Values wider than a byte are little-endian unless their offset name ends
// in BE. The record is carried as bytes: read and write its fields through
// the byte helpers of tqcommon at the offsets below, never by overlaying a
// struct with wider fields.
#include <cstddef>
#include <cstdint>

constexpr size_t RCV_DETECT_DATA_SIZE = 372;

struct SRcvDetectData {
    uint8_t bytes[RCV_DETECT_DATA_SIZE];
};
static_assert(sizeof(SRcvDetectData) == RCV_DETECT_DATA_SIZE, "SRcvDetectData is the 372-byte card record");

namespace rcvdetect {

constexpr size_t kFlags = 0x00;            // bit 2: the valid length stands at kValidLengthBE
constexpr uint8_t kFlagHasLength = 0x04;
constexpr size_t kTypeCode = 0x01;
constexpr size_t kFpgaMajor = 0x02;
constexpr size_t kFpgaMinor = 0x03;
constexpr size_t kTemperature = 0x04;      // whole degrees Celsius, signed
constexpr size_t kTemperatureSixteenths = 0x05;
constexpr size_t kHumidity = 0x06;         // whole percent
constexpr size_t kHumidityHundredths = 0x07;
constexpr size_t kAreaLeftBE = 0x11;       // card area in pixels, right and bottom exclusive
constexpr size_t kAreaTopBE = 0x13;
constexpr size_t kAreaRightBE = 0x15;
constexpr size_t kAreaBottomBE = 0x17;
constexpr size_t kModelFlags = 0x1D;
constexpr size_t kFramesReceivedBE = 0x26; // in units of 256 frames
constexpr size_t kFrameErrorsBE = 0x2A;
constexpr size_t kRunningTimeBE = 0x2E;
constexpr size_t kValidLengthBE = 0x3E;
constexpr size_t kCardIndexBE = 0x54;      // the card's own index on its port
constexpr size_t kVoltage1 = 0x57;         // whole volts, then 255ths
constexpr size_t kFirmwareMajor = 0x6D;
constexpr size_t kFirmwareMinor = 0x6E;
constexpr size_t kCapabilities = 0x70;
constexpr size_t kStatusFlags = 0x80;
constexpr size_t kFeatureFlags = 0x85;
constexpr size_t kSerialNumber = 0xBD;     // 16 characters, not terminated when full
constexpr size_t kSerialNumberSize = 16;
constexpr size_t kManufacturerId = 0xCD;   // four 16-bit identifiers
constexpr size_t kFamilyId = 0xCF;
constexpr size_t kMaxBrightness = 0xED;
constexpr size_t kCurrentBrightness = 0xF1; // fraction x 4096
constexpr size_t kTestMode = 0xF7;          // bits 0-1 mode (3 identify), bit 2 pattern, bits 3-7 pattern number
constexpr size_t kTestPeriodBE = 0xF8;      // 3 bytes, ticks of a 125 MHz clock
constexpr uint8_t kTestModeIdentify = 3;

} // namespace rcvdetect

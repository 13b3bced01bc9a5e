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

// Further fields, as the card store's conversion reads them (see
// ReceiverRecords.h for where each one is kept).
constexpr size_t kValue08BE = 0x08;
constexpr size_t kModelBytes = 0x1E;        // 8 bytes
constexpr size_t kBackupFlags = 0x40;       // bit 0: first extended parameter backup
constexpr size_t kBits41 = 0x41;            // bits 0-2 kept; bit 3: second extended parameter backup
constexpr size_t kBytes42 = 0x42;           // 4 bytes
constexpr size_t kShapeFlags = 0x46;        // bit 6: extended-layout start index of the shaped-module data
constexpr size_t kByte47 = 0x47;
constexpr size_t kCaliState = 0x48;         // 2 bytes of calibration state bits
constexpr size_t kRemapping = 0x50;         // bit 7 remapping sheet, bits 0-3 capacity code
constexpr size_t kCaliFlashRegion = 0x51;
constexpr size_t kValue52 = 0x52;
constexpr size_t kValue53 = 0x53;           // scaled to 0..28.75
constexpr size_t kVoltage2 = 0x59;          // same coding as kVoltage1
constexpr size_t kVoltage3 = 0x5B;
constexpr size_t kFlag5D = 0x5D;
constexpr size_t kByte5E = 0x5E;
constexpr size_t kVoltage4BE = 0x60;        // 12-bit converter reading, 3300 mV full scale, halved
constexpr size_t kValue62BE = 0x62;         // 4 bytes
constexpr size_t kYearBcd = 0x66;           // year - 2000
constexpr size_t kMonthBcd = 0x67;
constexpr size_t kDayBcd = 0x68;
constexpr size_t kDayOfWeek = 0x69;         // binary
constexpr size_t kHourBcd = 0x6A;
constexpr size_t kMinuteBcd = 0x6B;
constexpr size_t kSecondBcd = 0x6C;
constexpr size_t kByte6F = 0x6F;
constexpr size_t kFlag73 = 0x73;            // the value 1 sets the stored flag
constexpr size_t kValue74 = 0x74;
constexpr size_t kByte78 = 0x78;
constexpr size_t kLoadBits = 0x7D;          // bits 1-5
constexpr size_t kPowerByte = 0x7E;         // bits 2-6 kept apart as well
constexpr size_t kBytes81 = 0x81;           // 2 bytes
constexpr size_t kByte83 = 0x83;
constexpr size_t kByte84 = 0x84;
constexpr size_t kByte86 = 0x86;
constexpr size_t kControllerBlock = 0x9C;   // 14 bytes: chip type, load-code bits, extended flags, controller flags and versions
constexpr size_t kControllerBlockSize = 14;
constexpr size_t kExtFlags = 0xA1;
constexpr size_t kByteAA = 0xAA;
constexpr size_t kBytesAB = 0xAB;           // 2 bytes
constexpr size_t kByteAD = 0xAD;
constexpr size_t kValueAEBE = 0xAE;
constexpr size_t kValueB0BE = 0xB0;
constexpr size_t kFieldsB2 = 0xB2;          // 16-bit, three 5-bit fields
constexpr size_t kByteB4 = 0xB4;            // bits 0 and 1
constexpr size_t kValueB5BE = 0xB5;
constexpr size_t kValueB7BE = 0xB7;
constexpr size_t kIdentifiers = 0xCD;       // 8 bytes: the four 16-bit identifiers
constexpr size_t kIdentifiersSize = 8;
constexpr size_t kBytesD5 = 0xD5;           // 4 bytes
constexpr size_t kValueD9 = 0xD9;           // 2 bytes
constexpr size_t kCurrentBrightnessSize = 4;
constexpr size_t kValueF5 = 0xF5;           // 2 bytes
constexpr size_t kOriginGamut = 0x114;      // twelve floats: brightness, x, y of red, green, blue, white
constexpr size_t kAfterGamut = 0x144;
constexpr size_t kGamutSize = 48;

} // namespace rcvdetect

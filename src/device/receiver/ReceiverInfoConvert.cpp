// What the store makes of the bytes cards and modules report: the card's
// 372-byte record turned into the stored 412-byte record, and the check of a
// module's data block against the CRC the module keeps for it.
#include "receiver/ReceiverInfo.h"

#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

#include <cstring>

namespace {

namespace src = rcvdetect;
namespace dst = rcvcard;

// Each nibble is one decimal digit: 0x25 gives 2 * 10 + 5 = 25. Nibbles above 9 are not refused;
// 0xFF gives 165, which still fits the byte.
uint8_t Bcd(uint8_t v) { return uint8_t((v >> 4) * 10 + (v & 0x0F)); }

// Whole volts in the low byte, 255ths in the high byte.
float Voltage(const uint8_t* p) { return float(p[0]) + float(p[1]) / 255.0f; }

// Card area top: plain values keep their low 12 bits; values with bit 15 set
// use the extended coding.
int32_t AreaTop(uint16_t y0)
{
    // Bits 12 to 14 are dropped here, so 0x1234 gives 0x0234 = 564.
    if (y0 <= 0x7FFF)
        return y0 & 0x0FFF;
    const int32_t v = y0;
    // The division drops its remainder, so a whole multiple of 320 comes off together with 32768.
    // For 0x8000, 28672 / 320 gives 89, 89 * 320 is 28480, and the top becomes -28480.
    return v - (((v - 4096) / 320) * 320 + 32768);
}

// The mask ignores bit 7, so types 16 and 144 both match.
bool ClassA(int32_t type) { return (type & 0x7F) == 16; }
// Type 16 itself is not in this class, though 144 is, being above 16.
bool ClassB(int32_t type) { return type > 16 || type == 7 || type == 8 || type == 9 || type == 10 || type == 13; }
// A superset of ClassB; the types left outside are 0 to 3, 11, 12, 14 and 15.
bool ClassC(int32_t type) { return ClassB(type) || type == 4 || type == 5 || type == 6 || type == 16; }

// 0 when more than 0.1 error frames per million frames were counted.
uint8_t LinkGood(uint32_t framesIn256, uint32_t errors)
{
    // The card counts in units of 256 frames. The product can pass 32 bits, hence the double.
    const double frames = double(framesIn256) * 256.0;
    // frames is 0 or at least 256, so the first test only keeps the division from a zero. One
    // error in 39062 units (9,999,872 frames) is just over the limit; one in 39063 units is just
    // under it.
    if (frames > 0.5 && double(errors) * 1000000.0 / frames > 0.1)
        return 0;
    // Also the answer when no frames were counted, whatever the error count says.
    return 1;
}

uint32_t LoadValue(const uint8_t* c, int32_t type)
{
    // The default, used when the card's byte is 0.
    uint32_t value = 1u << 28;
    // Bits 1 to 5 of the byte land in bits 27 to 31; the mask drops bit 0, and bits 6 and 7 are
    // shifted out. A byte of 4 gives 0x10000000, the same as the default, and a byte of 1 gives 0.
    if (c[src::kLoadBits] != 0 && ClassB(type))
        value = (uint32_t(c[src::kLoadBits]) << 26) & 0xF8000000u;
    // ConvertDetectData stores this same condition as kLoadBitsFlag, so the two tests must change
    // together. Each type that passes it is above 16 and therefore in ClassB.
    const bool loadBitsFlag = type >= 128 || type == 38;
    return loadBitsFlag ? value : 0;
}

// Bytes go over unchanged, so a multi-byte field copied this way keeps the card's byte order,
// unlike those read through the Load functions. The caller must keep both ranges inside their
// records.
void Copy(SRcvCardRecord& r, size_t to, const uint8_t* c, size_t from, size_t n) { std::memcpy(r.bytes + to, c + from, n); }

} // namespace

// Each field is read from its fixed offset in the card's bytes and written to its own place in r.
// r is not cleared first, so bytes that no step writes keep what the caller had there.
void CReceiverInfo::ConvertDetectData(const SRcvDetectData& card, SRcvCardRecord& r)
{
    const uint8_t* c = card.bytes;
    const int32_t type = c[src::kTypeCode];

    dst::SetI32(r, dst::kTypeCode, type);
    dst::SetI32(r, dst::kFpgaMajor, c[src::kFpgaMajor]);
    dst::SetI32(r, dst::kFpgaMinor, c[src::kFpgaMinor]);
    dst::SetI32(r, dst::kFirmwareMajor, c[src::kFirmwareMajor]);
    dst::SetI32(r, dst::kFirmwareMinor, c[src::kFirmwareMinor]);
    dst::SetU8(r, dst::kModelFlags, c[src::kModelFlags]);
    Copy(r, dst::kModelBytes, c, src::kModelBytes, dst::kModelBytesSize);
    dst::SetU8(r, dst::kClassA, ClassA(type));
    dst::SetU8(r, dst::kClassB, ClassB(type));
    dst::SetU8(r, dst::kClassC, ClassC(type));
    dst::SetI32(r, dst::kValue74, c[src::kValue74]);
    // Only the exact value 1 counts as set; a 2 is stored as 0. kFlag5D below takes any nonzero
    // value instead.
    dst::SetU8(r, dst::kFlag73, c[src::kFlag73] == 1);

    // Card area: width and height from the raw values, before the top is decoded.
    const int32_t x0 = tq::LoadU16BE(c + src::kAreaLeftBE);
    const int32_t y0 = tq::LoadU16BE(c + src::kAreaTopBE);
    const int32_t x1 = tq::LoadU16BE(c + src::kAreaRightBE);
    const int32_t y1 = tq::LoadU16BE(c + src::kAreaBottomBE);
    dst::SetI32(r, dst::kX, x0);
    dst::SetI32(r, dst::kY, AreaTop(uint16_t(y0)));
    // Equal or reversed edges give 0, never a negative width.
    dst::SetI32(r, dst::kWidth, x1 > x0 ? x1 - x0 : 0);
    // With a raw top of 0x1010 and bottom of 0x1090 the height is 128, while the stored top is 16.
    // Subtracting the decoded top would give a wrong height.
    dst::SetI32(r, dst::kHeight, y1 > y0 ? y1 - y0 : 0);

    dst::SetU8(r, dst::kLoadBitsFlag, type >= 128 || type == 38);
    dst::SetI32(r, dst::kFixed131072, 131072);
    dst::SetI32(r, dst::kFixed2048, 2048);
    dst::SetU32(r, dst::kLoadValue, LoadValue(c, type));

    const uint8_t t0 = c[src::kTemperature], t1 = c[src::kTemperatureSixteenths];
    const uint8_t h0 = c[src::kHumidity], h1 = c[src::kHumidityHundredths];
    // The whole part is signed and the sixteenths are added to it: 0xF6 with 8 gives -10 + 0.5 =
    // -9.5.
    dst::SetF32(r, dst::kTemperature, float(int8_t(t0)) + float(t1) * 0.0625f);
    dst::SetF32(r, dst::kHumidity, float(h0) + float(h1) / 100.0f);
    // The marker is the pair of bytes, not one alone. The temperature is stored all the same (127
    // + 15.9375 = 142.9375), so readers must look at this flag first.
    dst::SetU8(r, dst::kTemperatureInvalid, t0 == 0x7F && t1 == 0xFF);
    dst::SetU8(r, dst::kHumidityInvalid, h0 == 0xFF && h1 == 0xFF);

    dst::SetU32(r, dst::kRunningTime, tq::LoadU32BE(c + src::kRunningTimeBE));
    dst::SetU32(r, dst::kValue62, tq::LoadU32BE(c + src::kValue62BE));
    dst::SetF32(r, dst::kVoltage1, Voltage(c + src::kVoltage1));
    dst::SetF32(r, dst::kVoltage2, Voltage(c + src::kVoltage2));
    dst::SetF32(r, dst::kVoltage3, Voltage(c + src::kVoltage3));
    const float raw4 = float(tq::LoadU16BE(c + src::kVoltage4BE));
    // The scaling is done in thousandths and divided at the end: a raw 2048 gives 1650, doubled
    // 3300, plus 5 is 3305, stored as 3.305.
    dst::SetF32(r, dst::kVoltage4, (raw4 * 3300.0f / 4096.0f * 2.0f + 5.0f) / 1000.0f);
    dst::SetU8(r, dst::kFlag5D, c[src::kFlag5D] != 0);
    dst::SetU8(r, dst::kByte5E, c[src::kByte5E]);

    const uint32_t frames = tq::LoadU32BE(c + src::kFramesReceivedBE);
    const uint32_t errors = tq::LoadU32BE(c + src::kFrameErrorsBE);
    // LinkGood takes the raw count and does the scaling by 256 itself; the stored kFramesReceived
    // stays in units of 256 frames.
    dst::SetU8(r, dst::kLinkGood, LinkGood(frames, errors));
    dst::SetU32(r, dst::kFramesReceived, frames);
    dst::SetU32(r, dst::kFrameErrors, errors);

    // Bits 2 to 6 only; the whole byte is stored next to it, so the other bits are not lost.
    dst::SetU8(r, dst::kPowerBits, (c[src::kPowerByte] >> 2) & 0x1F);
    dst::SetU8(r, dst::kPowerByte, c[src::kPowerByte]);
    const bool bytes42Zero = c[src::kBytes42] == 0 && c[src::kBytes42 + 1] == 0 && c[src::kBytes42 + 2] == 0 &&
                             c[src::kBytes42 + 3] == 0;
    dst::SetU8(r, dst::kBytes42Zero, bytes42Zero);
    Copy(r, dst::kBytes42, c, src::kBytes42, 4);
    dst::SetU8(r, dst::kByte6F, c[src::kByte6F]);
    dst::SetF32(r, dst::kScaled53, float(c[src::kValue53]) / 255.0f * 28.75f);
    dst::SetF32(r, dst::kValue52, float(c[src::kValue52]));

    // The eight words follow the order of the Windows SYSTEMTIME: year, month, day of week, day,
    // hour, minute, second, milliseconds. The day of week is taken as it is, not as BCD, and the
    // milliseconds are 0. A year byte of 0x24 gives 2024.
    const uint16_t dateTime[8] = {uint16_t(2000 + Bcd(c[src::kYearBcd])), Bcd(c[src::kMonthBcd]),
                                  c[src::kDayOfWeek],                     Bcd(c[src::kDayBcd]),
                                  Bcd(c[src::kHourBcd]),                  Bcd(c[src::kMinuteBcd]),
                                  Bcd(c[src::kSecondBcd]),                0};
    for (size_t i = 0; i < 8; ++i)
        dst::SetU16(r, dst::kDateTime + 2 * i, dateTime[i]);

    dst::SetI32(r, dst::kStatusFlags, c[src::kStatusFlags]);
    Copy(r, dst::kBytes81, c, src::kBytes81, 2);
    dst::SetI32(r, dst::kValue83, c[src::kByte83]);
    dst::SetI32(r, dst::kValue84, c[src::kByte84]);
    dst::SetU8(r, dst::kFeatureFlags, c[src::kFeatureFlags]);
    dst::SetU8(r, dst::kFeatureBit2, (c[src::kFeatureFlags] >> 2) & 1);
    dst::SetU8(r, dst::kByte86, c[src::kByte86]);
    // The low three bits of this byte; its bit 3 is stored separately as kParamBackupExTwo.
    dst::SetU8(r, dst::kBits41, c[src::kBits41] & 7);
    dst::SetU8(r, dst::kByte78, c[src::kByte78]);
    Copy(r, dst::kChipType, c, src::kControllerBlock, dst::kControllerBlockSize);
    dst::SetU8(r, dst::kByteAA, c[src::kByteAA]);
    Copy(r, dst::kBytesAB, c, src::kBytesAB, 2);
    dst::SetU8(r, dst::kByteAD, c[src::kByteAD]);
    dst::SetU16(r, dst::kValue08, tq::LoadU16BE(c + src::kValue08BE));
    dst::SetU16(r, dst::kValueAE, tq::LoadU16BE(c + src::kValueAEBE));
    dst::SetU16(r, dst::kValueB0, tq::LoadU16BE(c + src::kValueB0BE));
    dst::SetU8(r, dst::kB4Bit0, c[src::kByteB4] & 1);
    dst::SetU8(r, dst::kB4Bit1, (c[src::kByteB4] >> 1) & 1);
    dst::SetU16(r, dst::kValueB5, tq::LoadU16BE(c + src::kValueB5BE));
    dst::SetU16(r, dst::kValueB7, tq::LoadU16BE(c + src::kValueB7BE));

    dst::SetU8(r, dst::kCaliFlashRegion, c[src::kCaliFlashRegion]);
    dst::SetU8(r, dst::kParamBackupEx, c[src::kBackupFlags] & 1);
    dst::SetU8(r, dst::kParamBackupExTwo, (c[src::kBits41] >> 3) & 1);
    dst::SetU8(r, dst::kRemapping, c[src::kRemapping]);
    const uint8_t caps = c[src::kCapabilities];
    // The position in this list is the bit number, so reordering it would swap capabilities. Bits
    // 6 and 7 are not stored.
    const size_t capOffsets[6] = {dst::kCapBit0, dst::kCapBit1, dst::kCapBit2,
                                  dst::kCapBit3, dst::kCapBit4, dst::kCapBit5};
    for (int bit = 0; bit < 6; ++bit)
        dst::SetU8(r, capOffsets[bit], (caps >> bit) & 1);
    dst::SetU8(r, dst::kExtFlag5, (c[src::kExtFlags] >> 5) & 1);
    dst::SetU8(r, dst::kByte47, c[src::kByte47]);
    dst::SetU8(r, dst::kShapeFlags, c[src::kShapeFlags]);
    Copy(r, dst::kCaliState, c, src::kCaliState, 2);

    // This word is little-endian, unlike the other 16-bit values loaded here.
    const uint16_t fields = tq::LoadU16LE(c + src::kFieldsB2);
    dst::SetU8(r, dst::kFieldB2High, (fields >> 8) & 0x1F);
    // The field is split in the word: bits 5 to 7 are its low part and bits 13 and 14 its high
    // part. 0x2020 gives 1 | (1 << 3) = 9.
    dst::SetU8(r, dst::kFieldB2Mid, uint8_t(((fields >> 5) & 0x07) | (((fields >> 13) & 0x03) << 3)));
    dst::SetU8(r, dst::kFieldB2Low, fields & 0x1F);

    Copy(r, dst::kIdentifiers, c, src::kIdentifiers, src::kIdentifiersSize);
    Copy(r, dst::kBytesD5, c, src::kBytesD5, 4);
    Copy(r, dst::kValueD9, c, src::kValueD9, 2);
    Copy(r, dst::kMaxBrightness, c, src::kMaxBrightness, 2);
    Copy(r, dst::kSerialNumber, c, src::kSerialNumber, dst::kSerialNumberSize);

    // Three fields share the byte: 0x2E gives mode 2, pattern flag 1 and pattern number 5.
    const uint8_t test = c[src::kTestMode];
    dst::SetU8(r, dst::kTestMode, test & 0x03);
    dst::SetU8(r, dst::kTestPattern, (test >> 2) & 1);
    dst::SetU8(r, dst::kTestPatternNumber, test >> 3);
    // A 24-bit big-endian count: the bytes 1F CA 05 make 2083333, and 0.125e9 divided by that is
    // about 60 frames a second.
    const uint32_t period = (uint32_t(c[src::kTestPeriodBE]) << 16) | (uint32_t(c[src::kTestPeriodBE + 1]) << 8) |
                            c[src::kTestPeriodBE + 2];
    // A card that reports no period has no frame rate (0, not infinity).
    dst::SetF32(r, dst::kTestFrameRate, period == 0 ? 0.0f : float(0.125e9 / double(period)));

    Copy(r, dst::kBrightness, c, src::kCurrentBrightness, src::kCurrentBrightnessSize);
    Copy(r, dst::kValueF5, c, src::kValueF5, 2);
    Copy(r, dst::kOriginGamut, c, src::kOriginGamut, src::kGamutSize);
    Copy(r, dst::kAfterGamut, c, src::kAfterGamut, src::kGamutSize);
}

// The bytes of a block that take part in the CRC before the zero fill; at least as many as
// ModuleBlockContentSize hands on for the same kind.
size_t CReceiverInfo::ModuleBlockRecordSize(EModuleBlockItem kind) { return kind == EModuleBlockItem::Gamut ? 48 : 32; }

size_t CReceiverInfo::ModuleBlockContentSize(EModuleBlockItem kind)
{
    switch (kind) {
    case EModuleBlockItem::Cabinet:
        return 14;
    case EModuleBlockItem::MaxBright:
        return 2;
    case EModuleBlockItem::Uid:
        return 16;
    case EModuleBlockItem::Gamut:
        return 48;
    }
    // A value outside the enumeration has no content, so the copy in CheckModuleBlockCrc then
    // moves nothing.
    return 0;
}

// blockRecord must hold the full record size of its kind (32 or 48 bytes), even where fewer are
// handed on, and item needs room for the content from kItemContent.
void CReceiverInfo::CheckModuleBlockCrc(EModuleBlockItem kind, const uint8_t* blockRecord, uint32_t crc,
                                        uint8_t* item)
{
    // A module's block is 252 content bytes (its record, then zeros) and the CRC.
    constexpr size_t kContentBytes = 252;
    // The zeros matter: the CRC runs over all 252 bytes, so the tail after the record must be zero
    // to match.
    uint8_t block[kContentBytes] = {};
    const size_t recordSize = ModuleBlockRecordSize(kind);
    std::memcpy(block, blockRecord, recordSize);
    // A mismatch only clears the valid mark; the content is still copied, so readers must check
    // the mark.
    item[rcvmoduledata::kItemValid] = Crc32(block, kContentBytes) == crc ? 1 : 0;
    std::memcpy(item + rcvmoduledata::kItemContent, blockRecord, ModuleBlockContentSize(kind));
}

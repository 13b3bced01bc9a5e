/*
 * Converts serial texts, cabinet type keys, test patterns, gains and gamuts into the fixed-layout
 * records that card commands carry. The functions only compute: they send nothing and share
 * nothing but a constant pattern table. Serial texts and parameter ids are first laid out as plain
 * byte arrays and then copied into the record type, so the byte order is settled in one place for
 * each. A test pattern goes from list number to enum value, and from there through the table to
 * the card's code.
 */
#include "rcvop/CardWriteRecords.h"

#include <algorithm>
#include <cstring>

#include <QByteArray>

#include "tqcommon/ByteReader.h"

namespace tqctl {

namespace {

// UTF-8 bytes of the form 10xxxxxx, which follow the lead byte of a character and never start one.
bool IsContinuationByte(uint8_t b) { return (b & 0xC0) == 0x80; }

// Clamped before the cast, which would wrap: 70000 becomes 65535 instead of 4464, and a negative
// value becomes 0.
uint16_t Saturated16(int32_t v) { return uint16_t(std::clamp<int32_t>(v, 0, 0xFFFF)); }

// Pattern codes of the cards, by ERcvTestMode value (enTest_None and
// enTest_Identify have none).
struct SPatternEntry {
    ERcvTestMode mode;
    uint8_t code;
};
// Searched by mode, not indexed, so the codes need not follow the enum's values and the order of
// rows doesn't matter.
constexpr SPatternEntry kPatterns[] = {
    {enTest_Black, 0},
    {enTest_White, 1},
    {enTest_Red, 2},
    {enTest_Green, 3},
    {enTest_Blue, 4},
    {enTest_Scrolling_Lines_Hori, 5},
    {enTest_Scrolling_Lines_Vert, 6},
    {enTest_Scrolling_Lines_45, 7},
    {enTest_Scrolling_Lines_135, 8},
    {enTest_Scrolling_Checkboard, 9},
    {enTest_Greyscale_Ramp, 10},
    {enTest_Scrolling_Greyscale_Ramp, 11},
    {enTest_Red_Ramp, 12},
    {enTest_Green_Ramp, 13},
    {enTest_Blue_Ramp, 14},
    {enTest_Scrolling_Red_Ramp, 15},
    {enTest_Scrolling_Green_Ramp, 16},
    {enTest_Scrolling_Blue_Ramp, 17},
    {enTest_Checkboard, 18},
    {enTest_Cycle_patterns, 19},
    {enTest_LDM_Coloring, 20},
};

} // namespace

// A text of exactly 16 bytes fills the array and leaves no closing zero.
std::array<uint8_t, kSerialBytes> SerialBytes(const QString& text)
{
    std::array<uint8_t, kSerialBytes> out{};
    const QByteArray utf8 = text.toUtf8();
    size_t length = std::min(size_t(utf8.size()), kSerialBytes);
    // Cut inside a character: that character goes.
    if (length < size_t(utf8.size())) {
        // Tests the first byte left out: if it continues a character, the cut moves back to that
        // character's lead byte. With 15 ASCII letters and a two-byte character, length goes from
        // 16 to 15 and the last byte stays zero.
        while (length > 0 && IsContinuationByte(uint8_t(utf8[int(length)])))
            --length;
    }
    std::memcpy(out.data(), utf8.constData(), length);
    return out;
}

SCabinetSerialRecord CabinetSerialRecord(const QString& text)
{
    const auto bytes = SerialBytes(text);
    SCabinetSerialRecord record;
    std::memcpy(record.first, bytes.data(), sizeof record.first);
    // The second part carries on where the first ends, so both together must not be longer than
    // the 16 bytes.
    std::memcpy(record.second, bytes.data() + sizeof record.first, sizeof record.second);
    return record;
}

// The key 0x00120345 gives the bytes 12 00 03 00 45 00 and eight zeros; with `zazZero` the 45
// becomes 00 as well.
std::array<uint8_t, kParamIdBytes> ParamIdBytes(uint32_t typeKey, bool zazZero)
{
    std::array<uint8_t, kParamIdBytes> out{};
    tq::StoreU16LE(out.data(), uint16_t(typeKey >> 16));
    tq::StoreU16LE(out.data() + 2, uint16_t((typeKey >> 8) & 0xFF));
    tq::StoreU16LE(out.data() + 4, zazZero ? 0 : uint16_t(typeKey & 0xFF));
    return out;
}

SColorBlockRecord CardParamIdRecord(uint32_t typeKey, bool zazZero)
{
    // The bytes are copied over the whole record, so a change of its size has to stop the build.
    static_assert(sizeof(SColorBlockRecord) == kParamIdBytes, "the colour block record holds the parameter id");
    const auto bytes = ParamIdBytes(typeKey, zazZero);
    SColorBlockRecord record;
    std::memcpy(&record, bytes.data(), bytes.size());
    return record;
}

SModuleCabinetRecord ModuleParamIdRecord(uint32_t typeKey)
{
    static_assert(sizeof(SModuleCabinetRecord) == kParamIdBytes, "the module cabinet record holds the parameter id");
    const auto bytes = ParamIdBytes(typeKey, false);
    SModuleCabinetRecord record;
    std::memcpy(&record, bytes.data(), bytes.size());
    return record;
}

STestPatternCode TestPatternCode(ERcvTestMode mode)
{
    for (const SPatternEntry& p : kPatterns) {
        if (p.mode == mode)
            return STestPatternCode{true, p.code};
    }
    return STestPatternCode{};
}

// With the pattern off the record still carries the frame rate, which the read-back compares too.
SRcvTestModeParam TestModeRecord(ERcvTestMode mode, float frameRate)
{
    const STestPatternCode pattern = TestPatternCode(mode);
    SRcvTestModeParam record;
    record.mode = pattern.on ? 1 : 0;
    record.rate = frameRate;
    record.extra = pattern.code;
    return record;
}

// The list has no entry for enum value 14, so later numbers are shifted by one: 14 gives 15 and 21
// gives 22. The casts rely on the enum's numeric values, so renumbering it changes what the list
// picks.
ERcvTestMode TestModeOfListNumber(int32_t number)
{
    if (number >= 0 && number <= 13)
        return ERcvTestMode(number);
    if (number >= 14 && number <= 21)
        return ERcvTestMode(number + 1);
    if (number == 22)
        return enTest_Cycle_patterns;
    return enTest_None;
}

SModuleCurrentGain CurrentGainRecord(const SPModuleGain& gain)
{
    SModuleCurrentGain record;
    record.red = SModuleGainEntry{1, Saturated16(gain.rGain)};
    record.green = SModuleGainEntry{1, Saturated16(gain.gGain)};
    record.blue = SModuleGainEntry{1, Saturated16(gain.bGain)};
    record.global = SModuleGainEntry{1, Saturated16(gain.globalGain)};
    return record;
}

SModuleGamutRecord ModuleGamutRecord(const SPColorGamutInfo& g)
{
    SModuleGamutRecord record;
    // Copied by position, so this order is the record's layout, and `values` must have room for
    // twelve floats.
    const float values[12] = {g.rb, g.rx, g.ry, g.gb, g.gx, g.gy, g.bb, g.bx, g.by, g.wb, g.wx, g.wy};
    std::copy(std::begin(values), std::end(values), record.values);
    return record;
}

} // namespace tqctl

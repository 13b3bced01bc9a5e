// Driver-IC register fields of the basic pack: the line timing block of the
// chips that need it, and the scan count and grey depth written into each
// chip's own register bits.
#include "rcvparam/packs/PackBytes.h"
#include "rcvparam/packs/SendAndSaveRcvParam.h"

#include "TQHVNDevice/ChipCustom.h"
#include "TQHVNDevice/ParamPacks.h"
#include "tqcommon/ChipRegCode.h"

#include <algorithm>
#include <cmath>

using rcvpacket::CPackBytes;
using rcvpacket::IsOneOf;
namespace bp = parampack::basic;

namespace {

// The low byte of register word 1 (A), its high byte (Ah), the low byte of
// word 2 (B) and of word 3 (C), one per colour red, green, blue.
constexpr size_t kA[3] = {0x76, 0x78, 0x7A};
constexpr size_t kAh[3] = {0x77, 0x79, 0x7B};
constexpr size_t kB[3] = {0x7C, 0x7E, 0x80};
// The three offsets of word 3 are not evenly spaced, unlike the other tables, so code must go
// through the table and not add a step to the red offset.
constexpr size_t kC[3] = {0x82, 0xD4, 0xD6};

// Bits first..last of the three bytes take the low bits of value.
void SetBits3(uint8_t* pack, const size_t (&at)[3], uint8_t first, uint8_t last, int value)
{
    for (size_t offset : at)
        SetByteBits(pack[offset], first, uint8_t(last - first + 1), value);
}

void SetBit3(uint8_t* pack, const size_t (&at)[3], uint8_t bit, bool on)
{
    SetBits3(pack, at, bit, bit, on ? 1 : 0);
}

// The clock field: byte 0x75 the low byte, bits 0-6 of byte 0x74 bits 8-14
// of the value; bit 7 of byte 0x74 is kept unless cleared.
void SetClockField(uint8_t* pack, unsigned value, bool clearBit7)
{
    // A value of 0x1234 gives 0x34 in byte 0x75 and 0x12 in the low seven bits of byte 0x74. Bits
    // 15 and up of the value are dropped.
    pack[0x75] = uint8_t(value);
    SetByteBits(pack[0x74], 0, 7, int((value >> 8) & 0x7F));
    if (clearBit7)
        SetByteBits(pack[0x74], 7, 1, 0);
}

} // namespace

// Works out the line length and the scan count for the ICN chips. It returns false, with both
// outputs untouched, for a chip outside the group, and the caller uses that to try its other
// branches. A first result from the extension registers is replaced step by step by the more
// specific chip cases below, so their order decides which one wins.
bool CSendAndSaveRcvParam::CalLineDclkOfIcnChips(int& lineDclk, int& count)
{
    CHWParamRcvGeneral& p = *m_pParam;
    const int chip = p.GetChipType();
    if (!p.IsICN2055Series() && chip != 298 && chip != 300)
        return false;
    const SChipCustomPlus plus = p.GetChipCustomPlus();
    const uint8_t* ccp = plus.bytes;
    const int scan = p.GetScanMode();
    int n = SumChipRegTimes(ccp);
    // Scan count less one, cut to 16 bits: a register field of 3 with scan 16 gives (3 + 1) * 16 -
    // 1 = 63.
    count = uint16_t(((ccp[5] & 0x7F) + 1) * scan - 1);
    const int chipEx = p.GetChipTypeEx();
    if (chipEx == 292 || chipEx == 294)
        n = CalLineDclkCountEx(plus);
    if (chip == 298 || chip == 300) {
        const SChipCustom custom = p.GetChipCustom();
        uint8_t global[6];
        rcvpacket::GlobalConfigBytes(p.GetChipGrobalConfig(), global);
        // A multiplier or divider field of 0 counts as 1, which keeps the ratio below from being
        // zero or dividing by zero.
        const int mul = (custom.bytes[15] & 0x1F) ? (custom.bytes[15] & 0x1F) : 1;
        const int div = (custom.bytes[11] & 0x1F) ? (custom.bytes[11] & 0x1F) : 1;
        const unsigned preCode = (p.GetChipCustomEX().value >> 24) & 3u;
        // The two-bit code stands for a power of two, with 0 and 1 both giving 1, 2 giving 2 and 3
        // giving 4.
        const uint8_t pre = preCode ? uint8_t(std::pow(2.0, double(preCode) - 1.0)) : uint8_t(1);
        // With multiplier 8, divider 2 and pre-divider 2 the ratio is 8 / 4 = 2. The register
        // times below are divided by it, so a larger ratio shortens the line.
        float k = float(mul) / float(div * pre);
        if (std::fabs(k) <= 0.000001f)
            k = 1.0f;
        // Starting value of the maximum, and so the lower limit of the line: chip 298 never gets
        // less than 19 * 2 + 2 = 40, chip 300 never less than 33 + 1 = 34.
        int longest = chip == 298 ? 19 : 33;
        // Pass i takes one byte from each of four groups: global bytes 3-5 and extension bytes
        // 5-7, 9-11 and 13-15. The longest of the three sums sets the line for all.
        for (int i = 1; i <= 3; ++i) {
            const int g = global[2 + i];
            const int r = ccp[4 + i];
            const int t = ccp[8 + i];
            const int u = ccp[12 + i];
            float value;
            // Chip 298 adds bits 4-5 of u to the first term and weighs the low four bits by 4;
            // chip 300 adds a fixed 1 and weighs them by 2. For chip 298 with ratio 1, g = 4, t =
            // 3, u = 0x12 and r = 5 the sum is 17 + 6 + 8 + 10 + 2 = 43.
            if (chip == 298)
                value = float(g * 4 + ((u & 0x30) >> 4)) / k + float((t & 0x1F) * 2) / k + float((u & 0x0F) * 4) / k
                        + float((r & 0x1F) * 2) / k + 2.0f;
            else
                value = float(g * 4) / k + 1.0f + float((t & 0x1F) * 2) / k + float((u & 0x0F) * 2) / k
                        + float((r & 0x1F) * 2) / k + 2.0f;
            longest = std::max(longest, tqchip::RoundChip(value));
        }
        // A longest time of 43 becomes 88 for chip 298 and 44 for chip 300.
        n = chip == 298 ? longest * 2 + 2 : longest + 1;
        // Replaces the count worked out at the top: these two chips keep the multiplier in custom
        // byte 7 and not in extension byte 5.
        count = uint16_t(((custom.bytes[7] & 0x7F) + 1) * scan - 1);
    }
    // Comes last so that it overrides both results for this series. Its count is the plain product
    // of register byte and scan, without the minus one of the other chips.
    if (p.IsICN2076Series()) {
        n = CalLineDclkCount(plus);
        count = ccp[7] * scan;
    }
    lineDclk = n;
    return true;
}

// Writes the line timing into a basic pack of bp::kSize bytes; the parameter set must be present,
// as it is used unchecked. One of three branches fills the block by chip family, or none does. The
// two steps after them work on top of that result and must stay behind it.
void CSendAndSaveRcvParam::SetLineDclkBlock(unsigned char* pack)
{
    CHWParamRcvGeneral& p = *m_pParam;
    CPackBytes b(pack, bp::kSize);
    const int chip = p.GetChipType();
    const unsigned clock = p.GetSerialClockFrequency();
    int lineDclk = 0;
    int count = 0;
    if (CalLineDclkOfIcnChips(lineDclk, count)) {
        // The scan count goes to 0xAC and the same line length to three places, 0xAE, 0x9F and
        // 0xA1, which have to agree.
        b.PutBE16(0xAC, unsigned(count));
        b.PutBE16(0xAE, unsigned(lineDclk));
        b.PutBE16(0x9F, unsigned(lineDclk));
        b.PutBE16(0xA1, unsigned(lineDclk));
        SetClockField(pack, clock, false);
    } else if (p.IsICND3065Series()) {
        // The line length comes ready from the chip's own register data. Bytes 0xAC-0xAD carry the
        // chip number here, low byte first, where the branch above puts a scan count high byte
        // first.
        lineDclk = p.GetICND3065RegData().GetLineDclkCount();
        SetClockField(pack, clock, false);
        b.PutBE16(0x9F, unsigned(lineDclk));
        b.PutBE16(0xA1, unsigned(lineDclk));
        b.PutLE16(0xAC, p.GetChipNumber());
    } else if (IsOneOf(chip, {209, 142, 213, 192, 211, 67, 54, 82, 92, 91, 237, 93, 94, 231, 89, 120, 263, 123, 274,
                              269, 114, 289, 283, 299, 302})) {
        // These chips get only the chip number. Their clock and line length bytes are left as the
        // pack had them.
        b.PutLE16(0xAC, p.GetChipNumber());
    }

    // Chip 302 is also in the list above, so it gets its chip number there and its divided clock
    // here.
    if (chip == 302) {
        const SChipCustom custom = p.GetChipCustom();
        const unsigned a = custom.bytes[8];
        const unsigned bb = custom.bytes[9];
        // A five-bit number split over two bytes: bits 5-7 of byte 9 are the low three bits, bits
        // 0-1 of byte 8 the high two. Byte 9 = 0x44 with byte 8 = 0x01 gives 2 + 8 = 10. Zero is
        // raised to 1 because the clock is divided by a quotient of it.
        uint8_t chips = uint8_t((bb >> 5) + (a & 3) * 8);
        if (chips == 0)
            chips = 1;
        // Codes 1 and 2 both mean 2, so the factor cannot be had by shifting.
        static const int kT[4] = {1, 2, 2, 4};
        const int t = kT[(bb >> 2) & 3];
        const int pre = 1 << ((a & 0x0C) >> 2);
        const double inner = double(chips) / double(t * pre);
        // With 10 chips, factor 2 and pre-divider 1 the divisor is 10 / 2 = 5, and a clock of 1250
        // is stored as 250. Fractions are cut off, not rounded.
        const float v = std::trunc(float(clock) / float(inner));
        SetClockField(pack, unsigned(int(v)), true);
    }

    // Only the red byte is tested, yet all three colours are changed: a two-bit field of 3 in bits
    // 6-7 becomes 2. Other values stay.
    if (p.GetChipTypeEx() == 244 && (pack[0x77] & 0xC0) == 0xC0) {
        for (size_t at : kAh) {
            SetByteBits(pack[at], 7, 1, 1);
            SetByteBits(pack[at], 6, 1, 0);
        }
    }
}

// Puts scan and grey depth where each chip type expects them. The depth is read from byte 0x0C of
// the pack, so that byte must be filled before the call. Most cases change bits of the pack; some
// change the custom, extension or register data of the parameter set instead, which shows only in
// what is built from the set later. Types without a case leave everything as it is.
void CSendAndSaveRcvParam::AdjustChipRegsByScan(unsigned char* pack)
{
    CHWParamRcvGeneral& p = *m_pParam;
    const int S = p.GetScanMode();
    const int G = pack[0x0C];
    const int chipEx = p.GetChipTypeEx();
    const unsigned clock = p.GetSerialClockFrequency();
    // s(k): 0 without a scan, else the scan limited to k, minus one. The
    // plain "scan - 1" fields take all ones for a scan of 0.
    const auto s = [S](int k) { return S == 0 ? 0 : std::min(S, k) - 1; };
    const int s1 = S - 1;
    const uint8_t s1Byte = uint8_t(s1);

    // Works on a local copy of the extension block and hands it back, so without the final set
    // call the change would be lost. The pack itself is not touched.
    const auto writePlus = [&p](std::initializer_list<int> bytes, uint8_t count, int value) {
        SChipCustomPlus plus = p.GetChipCustomPlus();
        for (int n : bytes)
            SetByteBits(plus.bytes[n], 0, count, value);
        p.SetChipCustomPlus(plus);
    };
    // Splits scan minus one over the custom registers: the low two bits into bits 6-7 of bytes 3,
    // 5 and 7, the next four into bits 0-3 of bytes 2, 4 and 6. Scan 32 is 31, giving 3 and 7.
    const auto cfd555 = [&p, s1Byte]() {
        SChipCustom custom = p.GetChipCustom();
        for (int n : {3, 5, 7})
            SetByteBits(custom.bytes[n], 6, 2, s1Byte);
        for (int n : {2, 4, 6})
            SetByteBits(custom.bytes[n], 0, 4, s1Byte >> 2);
        p.SetChipCustom(custom);
    };

    switch (p.GetChipType()) {
    case 17:
        SetBits3(pack, kA, 0, 2, s(8));
        SetBit3(pack, kA, 4, G == 14);
        break;
    case 18:
    case 52:
        // The value is at most 7 for both types, but type 18 has a five-bit field, so its bits 3-4
        // are cleared as well.
        if (p.GetChipType() == 18)
            SetBits3(pack, kA, 0, 4, s(8));
        else
            SetBits3(pack, kA, 0, 2, s(8));
        SetBit3(pack, kAh, 7, G == 14);
        break;
    case 20: {
        // The scan code sits in bits 2-3: 0 for scans up to 1, 1 for 2, 2 for 4 and 3 for the
        // rest. Bits 0-1 of the red byte are copied to all colours, and bits 4-7 end up zero.
        const int w = S <= 1 ? 0 : S == 2 ? 4 : S == 4 ? 8 : 12;
        const uint8_t v = uint8_t((pack[0x76] & 0x03) | w);
        for (size_t at : kA)
            pack[at] = v;
        break;
    }
    case 21:
    case 23:
        SetByteBits(pack[0x76], 0, 3, s(8));
        SetByteBits(pack[0x76], 4, 1, G == 14);
        break;
    case 24:
        SetBits3(pack, kA, 2, 5, s(8));
        break;
    case 25:
        SetBit3(pack, kAh, 7, true);
        SetBits3(pack, kA, 2, 5, s(16));
        break;
    case 26: {
        // The product wraps at 256 before it is divided by 40 and rounded up, so the result is at
        // most 7. A wrapped product of 128 gives 167 / 40 = 4.
        const unsigned x = ((p.GetOneScanLen() & 0xFFu) + pack[0x24]) * pack[0x29] % 256u;
        pack[0x41] = uint8_t((x + 39) / 40);
        // This field takes the scan itself, not scan minus one: 13 puts 1 into the top of byte
        // 0x80 and 3 into the bottom of byte 0x7F.
        SetByteBits(pack[0x80], 6, 2, S & 3);
        SetByteBits(pack[0x7F], 0, 2, (S >> 2) & 3);
        break;
    }
    case 58:
        SetByteBits(pack[0x80], 6, 2, S & 3);
        SetByteBits(pack[0x7F], 0, 2, (S >> 2) & 3);
        break;
    case 27:
        SetBits3(pack, kA, 0, 4, s(16));
        SetBit3(pack, kAh, 7, G == 14);
        break;
    case 28:
        SetBits3(pack, kA, 0, 4, s(32));
        SetBit3(pack, kAh, 7, G == 14);
        break;
    case 30:
    case 130:
        for (int c = 0; c < 3; ++c) {
            uint8_t& first = pack[kA[c]];
            uint8_t& second = pack[kAh[c]];
            // Here the first byte is the high one, the reverse of the other cases, because the
            // scan field in bits 7-10 crosses the byte border. Scan 16 sets bit 7 of the second
            // byte and bits 0-2 of the first.
            unsigned word = unsigned(first) * 256u + second;
            word = (word & ~(0x0Fu << 7)) | ((unsigned(s(16)) & 0x0F) << 7);
            second = uint8_t(word);
            // Bits 5-7 take the number of grey bits below 16, no more than 6: depth 12 gives 4,
            // depth 8 gives 6.
            const unsigned depth = unsigned(std::min(16 - G, 6));
            first = uint8_t(((word >> 8) & 0x1F) | (depth << 5));
        }
        break;
    case 31:
        SetBit3(pack, kA, 7, G == 16);
        break;
    case 42:
        SetBits3(pack, kA, 0, 3, s(16));
        SetBit3(pack, kAh, 7, G == 14);
        break;
    case 43:
    case 45:
    case 242:
        SetBits3(pack, kAh, 6, 7, s1);
        for (size_t at : kA)
            pack[at] = uint8_t((pack[at] & 0x18) | ((s1Byte >> 2) & 7) | (unsigned((16 - G) & 7) << 5));
        break;
    case 44:
        SetBit3(pack, kA, 5, G == 12);
        break;
    case 47:
        SetBits3(pack, kA, 0, 4, s(32));
        // The same bit has opposite senses: extended type 258 sets it for depth 14, the others
        // clear it for 14, and type 138 keeps what the pack had.
        if (chipEx == 258)
            SetBit3(pack, kAh, 7, G == 14);
        else if (chipEx != 138)
            SetBit3(pack, kAh, 7, G != 14);
        break;
    case 48:
    case 49: {
        static const int kDepths[4] = {8, 12, 14, 16};
        // A depth outside the table leaves the registers alone. Type 48 uses the table position as
        // its code and type 49 counts down from 3, so depth 14 is 2 for the first and 1 for the
        // second.
        const int* found = std::find(kDepths, kDepths + 4, G);
        if (found == kDepths + 4)
            break;
        int code = int(found - kDepths);
        if (p.GetChipType() == 48) {
            // The red byte serves as the pattern for all three colours, so the other bits of green
            // and blue are overwritten too.
            uint8_t v = pack[0x76];
            SetByteBits(v, 0, 2, code);
            for (size_t at : kA)
                pack[at] = v;
        } else {
            code = 3 - code;
            uint8_t v = pack[0x77];
            SetByteBits(v, 3, 2, code);
            for (size_t at : kAh)
                pack[at] = v;
        }
        break;
    }
    case 54:
    case 64:
        SetBits3(pack, kB, 2, 5, s(16));
        break;
    case 55:
        SetBits3(pack, kAh, 6, 7, s1);
        for (size_t at : kA)
            pack[at] = uint8_t((pack[at] & 0x1C) | ((s1Byte >> 2) & 3) | (unsigned((16 - G) & 7) << 5));
        break;
    case 57:
        SetBits3(pack, kA, 2, 5, s(16));
        break;
    case 59:
        SetByteBits(pack[0x76], 4, 1, G == 14);
        break;
    case 65:
    case 206:
        SetBits3(pack, kA, 0, 4, s(32));
        break;
    case 71:
    case 187:
    case 229:
    case 272:
    case 293:
        writePlus({1, 2, 3}, 6, s1);
        SetClockField(pack, clock, false);
        break;
    case 86:
    case 221:
        // Scan minus one is split with its lowest bit in bit 7 of the high byte: scan 64 is 63,
        // giving 31 here and a set bit there.
        SetBits3(pack, kA, 0, 4, s1Byte >> 1);
        SetBit3(pack, kAh, 7, (s1Byte & 1) != 0);
        break;
    case 114:
    case 269: {
        CXM11202GRegData registers = p.GetXM11202GRegData();
        registers.SetScanNum(S);
        p.SetXM11202GRegData(registers);
        break;
    }
    case 117:
        SetClockField(pack, clock, true);
        break;
    case 119: {
        cfd555();
        uint8_t global[6];
        rcvpacket::GlobalConfigBytes(p.GetChipGrobalConfig(), global);
        // The clock is divided by a ratio from the global configuration: bytes 1 and 0 of 9 and 1
        // give 10 / 2 = 5, so a clock of 1000 is stored as 200, rounded to the nearest whole
        // number.
        const float q = float((global[1] & 0x3F) + 1) / float((global[0] & 3) + 1);
        SetClockField(pack, unsigned(std::lround(double(clock) / double(q))), false);
        break;
    }
    case 261:
        cfd555();
        if (p.GetChipCustom().bytes[9] & 0x08)
            SetClockField(pack, clock, true);
        break;
    case 129: {
        const int scan = (chipEx == 230 || chipEx == 265) ? std::min(S, 32) : S;
        const uint8_t v = uint8_t(scan - 1);
        SetBits3(pack, kAh, 6, 7, v);
        SetBits3(pack, kA, 0, 2, v >> 2);
        break;
    }
    case 131:
    case 197: {
        const int v = s(32);
        SetByteBits(pack[0xDD], 5, 3, v & 7);
        SetByteBits(pack[0xDC], 0, 2, v >> 3);
        SetByteBits(pack[0xDC], 4, 2, (16 - G) & 3);
        break;
    }
    case 132:
        SetBits3(pack, kAh, 6, 7, s1);
        SetBits3(pack, kA, 0, 2, s1Byte >> 2);
        break;
    case 133:
        SetBits3(pack, kA, 0, 4, s(32));
        SetByteBits(pack[0x77], 4, 2, 3);
        break;
    case 139:
        SetBits3(pack, kB, 2, 6, s1);
        break;
    case 171:
    case 172:
    case 178: {
        // This field holds the scan itself, from 1 to 32, and a scan of 0 counts as 1.
        SetBits3(pack, kB, 1, 6, S == 0 ? 1 : std::min(S, 32));
        SChipCustom custom;
        // The copy back into the parameter set follows the write above, so it takes the pack's
        // bytes as they stand after it.
        std::copy(pack + bp::kChipCustom, pack + bp::kChipCustom + 16, custom.bytes);
        p.SetChipCustom(custom);
        break;
    }
    case 184:
        if (chipEx == 186)
            SetBits3(pack, kC, 0, 5, S);
        else
            SetBits3(pack, kC, 0, 4, S);
        break;
    case 196:
        SetBits3(pack, kA, 0, 4, s(32));
        SetBit3(pack, kAh, 7, G != 14);
        break;
    case 198:
    case 228:
        SetBits3(pack, kA, 0, 4, s1);
        break;
    case 200:
        SetBits3(pack, kA, 0, 4, s1);
        SetBit3(pack, kAh, 7, G == 13);
        // Must follow the general writes: for this type the two-bit depth code replaces the single
        // flag just put in bit 7. Depth 13 gives 3, depth 14 gives 2.
        if (chipEx == 208) {
            SetBits3(pack, kA, 0, 2, std::min(S, 8) - 1);
            SetBits3(pack, kAh, 6, 7, 16 - G);
        }
        break;
    case 205:
        writePlus({0}, 5, s1);
        break;
    case 207:
        if (chipEx == 250 || chipEx == 252)
            SetBits3(pack, kA, 0, 5, s1);
        else
            SetBits3(pack, kA, 0, 5, S <= 32 ? 32 : S <= 64 ? S - 1 : 63);
        SetByteBits(pack[0x77], 4, 2, 3);
        break;
    case 218: {
        int v = s1;
        if (chipEx == 234 && S > 32)
            v = 31;
        if (chipEx == 233 && S > 16)
            v = 15;
        SetBits3(pack, kA, 0, 4, v);
        SetBit3(pack, kAh, 7, G == 13);
        break;
    }
    case 222:
        SetBits3(pack, kA, 0, 3, s1);
        break;
    case 224: {
        SetBits3(pack, kA, 0, 4, s1);
        // The grey bits below 16 are split over two words, the low bit in bit 7 of the high byte
        // of word 1 and the next in bit 6 of word 2. Depth 14 is 2 and sets only the second.
        const int t = 16 - G;
        SetBit3(pack, kAh, 7, (t & 1) != 0);
        SetBit3(pack, kB, 6, ((t >> 1) & 1) != 0);
        break;
    }
    case 226:
        if (chipEx == 266)
            SetBits3(pack, kA, 0, 5, s(64));
        else
            SetBits3(pack, kA, 0, 4, s(32));
        break;
    case 232: {
        SChipCustom custom = p.GetChipCustom();
        SetByteBits(custom.bytes[5], 0, 5, std::min(S, 32) - 1);
        p.SetChipCustom(custom);
        break;
    }
    case 253: {
        // Same split as for types 86 and 221, but the scan is first limited to 64.
        const int v = std::min(S, 64) - 1;
        SetBits3(pack, kA, 0, 4, v >> 1);
        SetBit3(pack, kAh, 7, (v & 1) != 0);
        break;
    }
    case 273:
        writePlus({4}, 5, s1);
        break;
    case 282:
        writePlus({3}, 6, s1);
        SetClockField(pack, clock, false);
        break;
    case 302:
        SetBits3(pack, kA, 0, 5, s1);
        break;
    default:
        break;
    }
}

// Parameter set: scan method, scan mode with the register images that
// encode it, and the scan lengths derived from it.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "RegisterImages.h"
#include "TQHVNDevice/ChipCustom.h"
#include "rcvlayout/shape/ShapeModuleData.h"
#include "tqcommon/WideMath.h"

#include <algorithm>
#include <initializer_list>

// Stores the scan count and brings everything that depends on it into line: the custom row order,
// the chip's register images and the lengths that follow from module size and scan count.
// SetScanMode drives the writing side; it stores the count, has SetChipRegScan encode it for the
// current chip type, and then passes it on to chips that take an extra option or a decoder
// setting. The length getters compute their result anew at each call and build on one another,
// from the line of one module up to the line of the whole card. The FromChip methods only forward
// to the ordinary accessors.
unsigned char CHWParamRcvGeneral::GetScanMethod_Low() const
{
    if (IsPWMChip())
        return 0;
    return uint8_t(scanMethod & 0x0F);
}

// The setter's success flag is turned into 1 for success and 0 for failure.
int CHWParamRcvGeneral::FromChipSetSckFrequency(unsigned short value)
{
    return SetSerialClockFrequency(value) ? 1 : 0;
}

unsigned short CHWParamRcvGeneral::FromChipGetSckFrequency()
{
    return GetSerialClockFrequency();
}

unsigned char CHWParamRcvGeneral::FromChipGetScanMode()
{
    return GetScanMode();
}

// --- scan mode and the register images that encode it ----------------------

void CHWParamRcvGeneral::SetScanMode(unsigned char scan)
{
    // The custom order is reset to plain rising order, row i at entry i. The count is stored as
    // given, while the loop stops after 32 entries.
    customScanTable.orderCount = scan;
    for (int i = 0; i < std::min<int>(scan, 32); ++i)
        customScanTable.order[i] = uint8_t(i);
    scanMode = scan;
    SetChipRegScan(scan);
    // Scans 1 to 16 map to options 0 to 15, while 17 to 32 are halved first: 20 gives 9 and 32
    // gives 15. Above 32 no option is written. The decoder types are tested only when this check
    // fails, so a chip gets at most one of the two writes.
    if (IsHasSL9739()) {
        if (scan >= 17 && scan <= 32)
            SetSL9739ExOption(scan / 2 - 1);
        else if (scan <= 16)
            SetSL9739ExOption(scan - 1);
    } else if (decodingChipType == 16 || decodingChipType == 25) {
        WriteDecoderScan(scan);
    }
}

namespace {

// min(n, limit) - 1, or 0 for a scan count of 0 when zeroAtZero.
int CountMinusOne(int n, int limit, bool zeroAtZero)
{
    // With limit 8, a count of 5 gives 4 and a count of 12 gives 7. Without the flag a count of 0
    // would give -1, whose low bits are all ones.
    if (n == 0 && zeroAtZero)
        return 0;
    return std::min(n, limit) - 1;
}

void SetEach(uint8_t* bytes, std::initializer_list<int> at, int start, int width, int value)
{
    for (int i : at)
        SetByteBits(bytes[i], uint8_t(start), uint8_t(width), value);
}

// Bits lo..lo+width-1 of the big-endian words bytes[i]:bytes[i+1].
void SetWordBits(uint8_t* bytes, std::initializer_list<int> at, int lo, int width, int value)
{
    // For lo = 7 and width = 4 the mask is 0x780, so the field spans both bytes: a value of 15
    // sets bit 7 of the second byte and bits 0 to 2 of the first. Masking the shifted value keeps
    // a too large or negative value from spilling into neighbouring bits.
    const unsigned mask = ((1u << width) - 1u) << lo;
    for (int i : at) {
        unsigned word = unsigned(bytes[i] << 8) | bytes[i + 1];
        word = (word & ~mask) | ((unsigned(value) << lo) & mask);
        bytes[i] = uint8_t(word >> 8);
        bytes[i + 1] = uint8_t(word);
    }
}

// The bit `bit` of value into bit `to` of each byte.
void SetEachBit(uint8_t* bytes, std::initializer_list<int> at, int to, int value, int bit)
{
    SetEach(bytes, at, to, 1, (value >> bit) & 1);
}

} // namespace

// Works on a local copy of the register images: the switch edits the fields of the current chip
// type, and the single call at the end stores the copy. A case must therefore leave with break; a
// return would drop its edits. Types 114, 269 and 309 change the count through register objects of
// their own, by get, SetScanNum and set. A type without a case leaves the images as they were
// read.
void CHWParamRcvGeneral::SetChipRegScan(unsigned char scan)
{
    SRegisterImages r = ReadRegisterImages(*this);

    const int n = scan;
    const int typeEx = GetChipTypeEx();
    uint8_t* C = r.C;
    uint8_t* P = r.P;
    switch (GetChipType()) {
    case 17: case 52:
        SetEach(C, {2, 4, 6}, 0, 3, CountMinusOne(n, 8, true));
        break;
    case 18: case 28:
        SetEach(C, {2, 4, 6}, 0, 5, CountMinusOne(n, 32, true));
        break;
    case 27:
        SetEach(C, {2, 4, 6}, 0, 5, CountMinusOne(n, 8, true));
        break;
    case 20: {
        // Counts 1, 2 and 4 have codes of their own and 0 shares the code of 1. Other counts, such
        // as 3 or 8, get 3.
        int code = 3;
        if (n == 0 || n == 1)
            code = 0;
        else if (n == 2)
            code = 1;
        else if (n == 4)
            code = 2;
        SetEach(C, {2}, 2, 2, code);
        break;
    }
    case 21: case 23:
        SetEach(C, {2}, 0, 3, CountMinusOne(n, 8, true));
        break;
    case 24:
        // The field is four bits wide, but the cap at 8 keeps its value within 0 to 7.
        SetEach(C, {2, 4, 6}, 2, 4, CountMinusOne(n, 8, true));
        break;
    case 25: case 57:
        SetEach(C, {2, 4, 6}, 2, 4, CountMinusOne(n, 16, true));
        break;
    case 54: case 64:
        SetEach(C, {8, 10, 12}, 2, 4, CountMinusOne(n, 16, true));
        break;
    case 26: case 53: case 58: case 59: {
        // The count itself is stored here, not the count minus one, modulo 16 and split over two
        // bytes. For 14, binary 1110, the low pair (2) goes to the top of byte 12 and the high
        // pair (3) to the bottom of byte 11. A count of 16 is stored as 0.
        const int v = n % 16;
        SetEach(C, {12}, 6, 2, v & 3);
        SetEach(C, {11}, 0, 2, (v >> 2) & 3);
        break;
    }
    case 30: case 130:
        SetWordBits(C, {2, 4, 6}, 7, 4, CountMinusOne(n, 16, true));
        break;
    case 42:
        SetEach(C, {2, 4, 6}, 0, 4, CountMinusOne(n, 16, true));
        break;
    case 43: case 45: case 132: case 242:
        SetWordBits(C, {2, 4, 6}, 6, 5, n - 1);
        break;
    case 129:
        SetWordBits(C, {2, 4, 6}, 6, 5, (typeEx == 230 || typeEx == 265) ? std::min(n, 32) - 1 : n - 1);
        break;
    case 55:
        SetWordBits(C, {2, 4, 6}, 6, 4, n - 1);
        break;
    case 119: case 261:
        SetWordBits(C, {2, 4, 6}, 6, 6, n - 1);
        break;
    case 86: case 221:
        SetWordBits(C, {2, 4, 6}, 7, 6, n - 1);
        break;
    case 253:
        SetWordBits(C, {2, 4, 6}, 7, 6, std::min(n, 64) - 1);
        break;
    case 47: case 65: case 133: case 196: case 206:
        SetEach(C, {2, 4, 6}, 0, 5, CountMinusOne(n, 32, true));
        break;
    case 226:
        if (typeEx == 266)
            SetEach(C, {2, 4, 6}, 0, 6, CountMinusOne(n, 64, true));
        else
            SetEach(C, {2, 4, 6}, 0, 5, CountMinusOne(n, 32, true));
        break;
    case 71: case 187: case 229: case 272: case 293:
        SetEach(P, {1, 2, 3}, 0, 6, n - 1);
        break;
    case 114: case 269: {
        CXM11202GRegData regs = GetXM11202GRegData();
        regs.SetScanNum(n);
        SetXM11202GRegData(regs);
        break;
    }
    case 309: {
        CICND3065ChipData regs = GetICND3065RegData();
        regs.SetScanNum(n);
        SetICND3065RegData(regs);
        break;
    }
    case 120:
        SetEach(P, {31, 33, 35}, 0, 6, n - 1);
        break;
    case 124:
        // A count outside 1 to 8 leaves the field as it was read.
        if (n >= 1 && n <= 8)
            SetWordBits(P, {0, 2, 4}, 6, 3, n - 1);
        break;
    case 131: case 197:
        SetWordBits(r.G, {0}, 5, 5, CountMinusOne(n, 32, true));
        break;
    case 139:
        SetEach(C, {8, 10, 12}, 2, 5, n - 1);
        break;
    case 171: case 172: case 178:
        // Stores the count itself, held within 1 to 32, so 0 is raised to 1.
        SetEach(C, {8, 10, 12}, 1, 6, n == 0 ? 1 : std::min(n, 32));
        break;
    case 184:
        if (typeEx == 186) {
            // The count itself is stored modulo the field size, so 64 is written as 0 here and 32
            // as 0 in the five-bit variant below.
            SetEach(C, {14}, 0, 6, n % 64);
            SetEach(r.E, {0, 2}, 0, 6, n % 64);
        } else {
            SetEach(C, {14}, 0, 5, n % 32);
            SetEach(r.E, {0, 2}, 0, 5, n % 32);
        }
        break;
    case 191:
        SetEach(C, {2}, 2, 5, std::min(n, 32) - 1);
        break;
    case 193: case 194:
        // The first form writes six bits of each byte; the second writes all eight, with the mask
        // forcing the top two to zero.
        if (typeEx == 292 || typeEx == 294)
            SetEach(P, {1, 2, 3}, 0, 6, n - 1);
        else
            SetEach(P, {1, 2, 3}, 0, 8, (n - 1) & 0x3F);
        break;
    case 198:
        SetEach(C, {2, 4, 6}, 0, 5, n - 1);
        break;
    case 199: case 205:
        SetEach(P, {0}, 0, 5, n - 1);
        break;
    case 200:
        if (typeEx == 208)
            SetEach(C, {2, 4, 6}, 0, 3, std::min(n, 8) - 1);
        else
            SetEach(C, {2, 4, 6}, 0, 5, n - 1);
        break;
    case 203:
        SetEach(C, {2}, 2, 5, n - 1);
        break;
    case 204:
        // The field gets 7 whatever the scan count is.
        SetEach(C, {8, 10, 12}, 3, 3, 7);
        break;
    case 207: {
        // Outside the FM6363 series the count is first forced into 33 to 64, so a count of 16 is
        // encoded as 32 and the encoded value always has bit 5 set.
        const int m = IsFM6363Series() ? n : std::clamp(n, 33, 64);
        SetEach(C, {2, 4, 6}, 0, 6, m - 1);
        break;
    }
    case 302:
        SetEach(C, {2, 4, 6}, 0, 6, n - 1);
        break;
    case 210:
        SetEach(P, {0}, 0, 5, std::min(n, 32) - 1);
        break;
    case 218:
        if (typeEx == 234) {
            SetEach(C, {2, 4, 6}, 0, 5, std::min(n, 32) - 1);
        } else if (typeEx == 233) {
            SetEach(C, {2, 4, 6}, 0, 5, std::min(n, 16) - 1);
        } else {
            SetEach(C, {2, 4, 6}, 0, 5, n - 1);
            // Bit 5 of the count minus one has its own place in another register. A count of 32
            // gives 31 and clears that bit; 40 gives 39 and sets it.
            SetEachBit(P, {13, 15, 17}, 2, n - 1, 5);
        }
        break;
    case 222:
        SetEach(C, {2, 4, 6}, 0, 4, n - 1);
        break;
    case 223:
        SetEach(P, {0}, 0, 6, n - 1);
        break;
    case 224:
        SetEach(C, {2, 4, 6}, 0, 5, n - 1);
        SetEachBit(P, {13, 15, 17}, 2, n - 1, 5);
        break;
    case 228:
        SetEach(C, {2, 4, 6}, 0, 5, n - 1);
        if (typeEx == 121) {
            SetEachBit(P, {13, 15, 17}, 2, n - 1, 5);
            SetEachBit(P, {18, 20, 22}, 6, n - 1, 6);
        } else {
            SetEachBit(P, {13, 15, 17}, 2, n, 5);
        }
        break;
    case 232:
        SetEach(C, {5}, 0, 5, std::min(n, 32) - 1);
        break;
    case 256:
        SetEach(C, {2, 4, 6}, 2, 6, n - 1);
        break;
    case 257:
        SetEach(C, {2, 4, 6}, 1, 7, n - 1);
        break;
    case 273:
        SetEach(P, {4}, 0, 5, n - 1);
        break;
    case 277:
        SetEach(C, {3}, 0, 4, n % 16);
        break;
    case 280:
        SetEach(P, {1, 3, 5}, 0, 6, n - 1);
        break;
    case 282:
        SetEach(P, {3}, 0, 6, n - 1);
        break;
    case 295:
        SetEach(C, {2, 4, 6}, 0, 7, n - 1);
        break;
    case 298: case 300:
        SetEach(C, {3, 4, 5}, 0, 7, n - 1);
        break;
    case 303:
        SetEach(P, {0, 2, 4}, 0, 4, n - 1);
        break;
    default:
        break;
    }

    WriteRegisterImages(*this, r);
}

// --- scan lengths -----------------------------------------------------------

unsigned short CHWParamRcvGeneral::GetOneScanLen() const
{
    // A scan count of 0 (stored unchanged) counts as one line.
    const int scan = std::max<int>(scanMode, 1);
    // Two 16-bit sides: the product is taken wide, a length past 16 bits
    // held at the largest.
    const uint16_t points = tq::SaturateTo<uint16_t>((long long)moduleWidth * moduleHeight / scan);
    // The division rounds down, so a module with fewer points than scan lines would give 0; the
    // result is held at 1 or more.
    return points == 0 ? 1 : points;
}

unsigned short CHWParamRcvGeneral::GetOneScanLenExtra() const
{
    return uint16_t(GetOneScanLen() + GetVoidPointCount());
}

unsigned short CHWParamRcvGeneral::GetCardScanLen()
{
    // For this cabinet kind the shape data supplies the length of the whole card, so no module
    // count is applied. Without shape data the length is 0.
    if (cabinetKind == 2)
        return shapeModuleData ? tq::SaturateTo<uint16_t>(shapeModuleData->GetCardScanLen()) : 0;
    return tq::SaturateTo<uint16_t>((long long)GetOneScanLen() * GetModuleCountInLineDir());
}

unsigned short CHWParamRcvGeneral::GetCardScanLenExtra()
{
    if (cabinetKind == 2)
        return shapeModuleData ? tq::SaturateTo<uint16_t>(shapeModuleData->GetCardScanLen()) : 0;
    // The total is capped at 65535 before it is divided by the split count: 60000 points over 2
    // segments give 30000. The shape branch above returns before this step, so neither void points
    // nor the split enter its result.
    const uint16_t total =
        tq::SaturateTo<uint16_t>((long long)(GetOneScanLen() + GetVoidPointCount()) * GetModuleCountInLineDir());
    return uint16_t(total / GetSplitSegment());
}

unsigned int CHWParamRcvGeneral::GetRcvCardScanLen()
{
    const unsigned int length = GetCardScanLen();
    // GetCardScanLen returns 16 bits, so the upper half is zero and the result is the length
    // divided by the split count, rounded down: 1000 over 3 gives 333.
    return (length & 0xFFFF0000u) | ((length & 0xFFFFu) / unsigned(GetSplitSegment()));
}

unsigned short CHWParamRcvGeneral::GetSmartMaxPsc() const
{
    const int type = GetChipType();
    const int scan = GetScanMode();
    // The order of the tests matters: a listed type at scan 1 gets 1024 even if it would also meet
    // the PWM condition below. What passes both tests depends on the scan count alone.
    if ((type == 39 || type == 275 || type == 48) && scan == 1)
        return 1024;
    if (IsPWMChip() && (!(serialType & 0x01) || (serialType >> 4) == 0))
        return 256;
    return scan <= 32 ? 512 : 256;
}

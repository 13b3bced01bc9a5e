#pragma once
// Parameter packs: the fixed-size byte records a receiving card is
// configured with, each the payload of one card frame (pack byte 0, the
// kind, is frame byte 12). Packs of one kind are built into one contiguous
// array, the pack size apart. The caller zero-fills every pack and writes
// its kind into byte 0; a builder never writes byte 0, and bytes 1 and 2
// stay 0. Byte 3 is, for most kinds, the pack's sequence number.
//
// Multi-byte numbers inside packs are big-endian unless a field says
// otherwise; register blocks keep their own byte order.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace parampack {

// One row of the catalogue: the record size and the kind byte.
struct SPackKind {
    size_t size;
    uint8_t kind;
};

// Catalogue of pack kinds.
constexpr SPackKind kBasic{260, 0x05};             // basic parameters, one pack
constexpr SPackKind kChipCustomPlus{260, 0x05};    // byte 3 = 1
constexpr SPackKind kDataSwapEx2{260, 0x05};       // byte 3 = 2
constexpr SPackKind kVoidPointInfo{1028, 0x10};
constexpr SPackKind kPixelSequence{772, 0x03};     // up to 64
constexpr SPackKind kVoidLineInfo{1036, 0x1F};     // 2 or 4
constexpr SPackKind kAntiVoidLineInfo{1036, 0x32}; // 4 or 8
constexpr SPackKind kScanTable{1028, 0x18};        // 1 or 2
constexpr SPackKind kModulePos{773, 0x17};
constexpr SPackKind kMultiModuleRoute{789, 0x37};
constexpr SPackKind kAntiPixelSequence{776, 0x83}; // up to 64
constexpr SPackKind kDataRemappingSheet{1054, 0x41};
constexpr SPackKind kGamma{1159, 0x76};            // 3, 8 or 48
constexpr SPackKind kGammaCalibration{1029, 0x7B}; // 6 or 24
constexpr SPackKind kGammaCaliNewDelta{1029, 0x7F}; // 6
constexpr SPackKind kGammaCali24bit{773, 0x87};    // 48
constexpr SPackKind kChipLibParam{1029, 0x1C};     // SC6660, SC6618, SC6618-multi
constexpr SPackKind kChipRegList{1028, 0x1C};      // XM11202G, ICND2260, ICND3065
constexpr SPackKind kCurrentExchange{268, 0x86};
constexpr SPackKind kEeprom{270, 0x1B};            // 16 or 17
constexpr SPackKind kCurrentEeprom{270, 0x2B};     // 2
constexpr SPackKind kShutterSync{79, 0x85};

constexpr size_t kSequence = 3;

// Zero-fills count packs of a kind and writes the kind into each byte 0.
inline void PreparePacks(uint8_t* packs, int count, const SPackKind& kind)
{
    if (!packs || count <= 0)
        return;
    std::memset(packs, 0, kind.size * size_t(count));
    for (int i = 0; i < count; ++i)
        packs[kind.size * size_t(i)] = kind.kind;
}

// Basic parameter pack (260 bytes): the body 0x04-0xFF and, low byte
// first, the CRC-32 of bytes 0x04-0xFF at 256-259. The chip code (0x1F,
// 0xEB-0xEC), bytes 0xFC-0xFD and a decoding chip's scan fields are written
// after the CRC is taken, so the CRC does not cover them.
namespace basic {
constexpr size_t kSize = 260;
constexpr size_t kCrcFirst = 0x04;
constexpr size_t kCrcEnd = 0x100;  // one past the last byte covered
constexpr size_t kCrc = 0x100;
constexpr size_t kModuleCount = 0x0A;
constexpr size_t kMarker = 0x1E;
constexpr size_t kChipCode = 0x1F;
constexpr size_t kChipCodeEx = 0xEB;
constexpr size_t kChipCustom = 0x74;       // 16 bytes
constexpr size_t kChipCustomEx = 0xD4;     // 4 bytes
constexpr size_t kChipGlobal = 0xDC;       // 6 bytes
constexpr size_t kChipControl = 0x95;      // 20 bytes
constexpr size_t kOutputMap0 = 0x64;       // entries 0-15
constexpr size_t kOutputMap16 = 0x54;      // entries 16-31
constexpr size_t kOutputMap32 = 0xB4;      // entries 32-63
constexpr size_t kOutputMapEntries = 64;
}

// A basic pack as every caller prepares it: cleared, kind 5, byte 0x0A = 1
// and byte 0x1E = 0x80.
inline void PrepareBasicPack(uint8_t* pack)
{
    PreparePacks(pack, 1, kBasic);
    if (!pack)
        return;
    pack[basic::kModuleCount] = 1;
    pack[basic::kMarker] = 0x80;
}

// Gamma pack (1159 bytes): byte 3 sequence, 4 depth code (2 for 10-bit, 4
// for 12-bit; left for the 8-bit split), 5 curve (0 standard, 2 HDR, 3 HLG),
// payload from byte 7: a byte range of the gamma table as it stands.
namespace gammapack {
constexpr size_t kDepth = 4;
constexpr size_t kCurve = 5;
constexpr size_t kPayload = 7;
constexpr size_t kPayloadMax = 1152;
constexpr uint8_t kDepth10 = 2;
constexpr uint8_t kDepth12 = 4;
constexpr uint8_t kCurveStandard = 0;
constexpr uint8_t kCurveHdr = 2;
constexpr uint8_t kCurveHlg = 3;
constexpr int kPacks8 = 3;
constexpr int kPacks10 = 8;
constexpr int kPacks12 = 48;
// Kind of the second and third 8-bit pack as they go out (the SCL8080
// series keeps the gamma kind on all three).
constexpr uint8_t kKindTail8 = 0x73;
constexpr size_t kTable8Bytes = 2304;
constexpr size_t kTable10Bytes = 9216;
constexpr size_t kTable12Bytes = 36864;
}

// Gamma calibration packs: byte 3 sequence, payload from byte 5 (1024
// bytes, 768 for the 24-bit kind).
namespace gammacali {
constexpr size_t kPayload = 5;
constexpr size_t kBlock = 1024;
constexpr size_t kBlock24 = 768;
constexpr int kPacks = 6;
constexpr int kExtendedPacks = 18;
constexpr int kPacks24 = 48;
}

} // namespace parampack

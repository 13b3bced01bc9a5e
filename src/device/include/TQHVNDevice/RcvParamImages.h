#pragma once
// The images a receiving card keeps in its SPI flash and its EEPROM, as the
// parameter set hands them out. A flash image is a data area (64 KiB, 16 KiB
// for the two SC6618 images) followed by a trailer of 16-bit fields, low
// byte first; the last field is always the number of 256-byte pages the
// writer puts into the flash, from page 0. Builders write the fields they
// own and leave the others as the caller had them (callers clear the whole
// record first).
#include <cstddef>
#include <cstdint>

namespace rcvimage {

constexpr size_t kFlashDataBytes = 65536;
constexpr size_t kSC6618DataBytes = 16384;
constexpr size_t kPageBytes = 256;

// Pages of 256 bytes that n bytes take (0 for 0).
constexpr unsigned Pages(size_t n) { return unsigned((n + kPageBytes - 1) / kPageBytes); }

} // namespace rcvimage

#pragma pack(push, 1)

template <size_t DataBytes, size_t FieldCount>
struct TRcvFlashImage {
    static constexpr size_t kDataBytes = DataBytes;
    static constexpr size_t kFieldCount = FieldCount;

    uint8_t data[DataBytes];
    uint8_t trailer[2 * FieldCount];

    // Trailer field i (the one at byte DataBytes + 2 i).
    uint16_t Field(size_t i) const
    {
        return i < FieldCount ? uint16_t(trailer[2 * i] | (trailer[2 * i + 1] << 8)) : 0;
    }
    void SetField(size_t i, unsigned value)
    {
        if (i >= FieldCount)
            return;
        trailer[2 * i] = uint8_t(value);
        trailer[2 * i + 1] = uint8_t(value >> 8);
    }
    uint16_t PageCount() const { return Field(FieldCount - 1); }
};

// The card's working parameters: the data area holds the packs a card
// needs at start-up and its parameter file; the trailer is a directory of
// 15 entries {offset, length} and the page count.
struct SRcvParamBufForSPIFlash : TRcvFlashImage<65536, 31> {
    static constexpr int kEntries = 15;
    uint16_t EntryOffset(int entry) const { return Field(size_t(2 * entry)); }
    uint16_t EntryLength(int entry) const { return Field(size_t(2 * entry + 1)); }
    void SetEntry(int entry, unsigned offset, unsigned length)
    {
        SetField(size_t(2 * entry), offset);
        SetField(size_t(2 * entry + 1), length);
    }
};

// The parts of the parameter file beyond the main image: 32-bit length and
// bytes from 4; trailer start, bytes used, pages.
struct SRcvParamBackupExBufForSPIFlash : TRcvFlashImage<65536, 3> {};

// Gamma tables: the standard image carries four (offset, length) pairs, the
// HDR/HLG image three; pages last.
struct SRcvGammaTableBufForSPIFlash : TRcvFlashImage<65536, 9> {};
struct SRcvHLGInterpolationBufForSPIFlash : TRcvFlashImage<65536, 3> {};
struct SRcvGammaCaliBufForSPIFlash : TRcvFlashImage<65536, 7> {};
struct SRcvGammaCaliNewDeltaBufForSPIFlash : TRcvFlashImage<65536, 3> {};

// Register sets of the list-configured and the library-configured chips.
struct SRcvXM11202GParamBufForSPIFlash : TRcvFlashImage<65536, 2> {};
struct SRcvICND2260ParamBufForSPIFlash : TRcvFlashImage<65536, 2> {};
struct SRcvICND3065ParamBufForSPIFlash : TRcvFlashImage<65536, 2> {};
struct SRcvSC6660ParamBufForSPIFlash : TRcvFlashImage<65536, 2> {};
struct SRcvSC6618ParamBufForSPIFlash : TRcvFlashImage<16384, 2> {};
struct SRcvSC6618MultiParamBufForSPIFlash : TRcvFlashImage<16384, 2> {};

// Geometry: the pixel sequence's inverse, the data-remapping sheet, the
// routes of a multi-module cabinet and the pixel sequence beyond its first
// 4096 pixels.
struct SRcvAntiPixelSequenceBufForSPIFlash : TRcvFlashImage<65536, 2> {};
struct SRcvDataRemappingSheetBufForSPIFlash : TRcvFlashImage<65536, 2> {};
struct SRcvMultiModuleParamBufForSPIFlash : TRcvFlashImage<65536, 3> {};
struct SRcvRouteTableExBufForSPIFlash : TRcvFlashImage<65536, 3> {};

// The shutter-sync values of a camera-synchronised wall.
struct SRcvShutterSyncBufForSPIFlash : TRcvFlashImage<65536, 3> {};

// The card's 128-byte EEPROM image.
struct SRcvParamBufForEeprom {
    uint8_t bytes[128];
};

#pragma pack(pop)

static_assert(sizeof(SRcvParamBufForSPIFlash) == 65598, "main parameter image");
static_assert(sizeof(SRcvParamBackupExBufForSPIFlash) == 65542, "backup parameter image");
static_assert(sizeof(SRcvParamBufForEeprom) == 128, "EEPROM image");
static_assert(sizeof(SRcvGammaTableBufForSPIFlash) == 65554, "gamma table image");
static_assert(sizeof(SRcvHLGInterpolationBufForSPIFlash) == 65542, "HLG interpolation image");
static_assert(sizeof(SRcvSC6660ParamBufForSPIFlash) == 65540, "SC6660 image");
static_assert(sizeof(SRcvXM11202GParamBufForSPIFlash) == 65540, "XM11202G image");
static_assert(sizeof(SRcvICND2260ParamBufForSPIFlash) == 65540, "ICND2260 image");
static_assert(sizeof(SRcvICND3065ParamBufForSPIFlash) == 65540, "ICND3065 image");
static_assert(sizeof(SRcvAntiPixelSequenceBufForSPIFlash) == 65540, "anti-pixel-sequence image");
static_assert(sizeof(SRcvDataRemappingSheetBufForSPIFlash) == 65540, "remapping-sheet image");
static_assert(sizeof(SRcvMultiModuleParamBufForSPIFlash) == 65542, "multi-module route image");
static_assert(sizeof(SRcvSC6618ParamBufForSPIFlash) == 16388, "SC6618 image");
static_assert(sizeof(SRcvSC6618MultiParamBufForSPIFlash) == 16388, "SC6618-multi image");
static_assert(sizeof(SRcvRouteTableExBufForSPIFlash) == 65542, "route-table extension image");
static_assert(sizeof(SRcvShutterSyncBufForSPIFlash) == 65542, "shutter-sync image");
static_assert(sizeof(SRcvGammaCaliNewDeltaBufForSPIFlash) == 65542, "gamma calibration delta image");
static_assert(sizeof(SRcvGammaCaliBufForSPIFlash) == 65550, "gamma calibration image");

#pragma once
// Records of the receiving-card store: the stored card record (412 bytes,
// converted from the card's own 372-byte SRcvDetectData), the per-card
// module-state records with their 1049-byte entries, the module-data records
// and the bounding rectangle of a selection of cards.
//
// The stored card record crosses to programs outside the library (the flat
// exports hand out pointers to it), so it is kept as bytes at fixed offsets:
// read and write its fields through the helpers below, never by overlaying a
// struct with wider fields. Multi-byte fields are little-endian in memory.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "TQHVNDevice/RcvLayoutTypes.h"
#include "tqcommon/ByteReader.h"

constexpr size_t RCV_CARD_RECORD_SIZE = 412;

struct SRcvCardRecord {
    uint8_t bytes[RCV_CARD_RECORD_SIZE];
};
static_assert(sizeof(SRcvCardRecord) == RCV_CARD_RECORD_SIZE, "SRcvCardRecord is the 412-byte stored card record");

namespace rcvcard {

// Keys, set by the detection.
constexpr size_t kScIndex = 0x04;           // int32
constexpr size_t kPortIndex = 0x08;         // int32
constexpr size_t kRcvIndex = 0x0C;          // int32
// Identity and versions (int32 each).
constexpr size_t kTypeCode = 0x10;
constexpr size_t kFpgaMajor = 0x14;
constexpr size_t kFpgaMinor = 0x18;
constexpr size_t kFirmwareMajor = 0x1C;     // shown as the ARM version
constexpr size_t kFirmwareMinor = 0x20;
constexpr size_t kModelFlags = 0x24;        // bit 0 model-name variant, bit 2 current exchange, bit 3 calibration transfer
constexpr uint8_t kModelFlagVariant = 0x01;
constexpr size_t kModelBytes = 0x25;        // 8 bytes kept as the card sends them
constexpr size_t kModelBytesSize = 8;
// Type-class flags (uint8 0/1), derived from the type code.
constexpr size_t kClassA = 0x2D;
constexpr size_t kClassB = 0x2E;
constexpr size_t kClassC = 0x2F;
constexpr size_t kValue74 = 0x30;           // int32
constexpr size_t kFlag73 = 0x34;            // uint8
// Card area (int32 each).
constexpr size_t kX = 0x38;
constexpr size_t kY = 0x3C;
constexpr size_t kWidth = 0x40;
constexpr size_t kHeight = 0x44;
constexpr size_t kLoadBitsFlag = 0x48;      // uint8
constexpr size_t kFixed131072 = 0x4C;       // int32
constexpr size_t kFixed2048 = 0x50;         // int32
constexpr size_t kLoadValue = 0x54;         // uint32
// Sensors (float).
constexpr size_t kTemperature = 0x5C;
constexpr size_t kHumidity = 0x64;
constexpr size_t kRunningTime = 0x68;       // uint32
constexpr size_t kValue62 = 0x6C;           // uint32
constexpr size_t kVoltage1 = 0x70;          // float, then voltages 2 to 4 every 4 bytes
constexpr size_t kVoltage2 = 0x74;
constexpr size_t kVoltage3 = 0x78;
constexpr size_t kVoltage4 = 0x7C;
constexpr size_t kFlag5D = 0x80;            // uint8
constexpr size_t kByte5E = 0x81;            // uint8
constexpr size_t kLinkGood = 0x82;          // uint8: 1 unless the cable's error rate is too high
constexpr size_t kPowerBits = 0x83;         // uint8: bits 2-6 of kPowerByte
constexpr size_t kBytes42Zero = 0x84;       // uint8
constexpr size_t kPowerByte = 0x85;         // uint8
constexpr size_t kBytes42 = 0x86;           // 4 bytes
constexpr size_t kByte6F = 0x96;            // uint8
constexpr size_t kFramesReceived = 0x98;    // uint32, in units of 256 frames
constexpr size_t kFrameErrors = 0x9C;       // uint32
constexpr size_t kScaled53 = 0xA0;          // float 0..28.75
constexpr size_t kValue52 = 0xA4;           // float
constexpr size_t kDateTime = 0xA8;          // 8 x uint16: year, month, day of week, day, hour, minute, second, ms
constexpr size_t kTemperatureInvalid = 0xB8; // uint8
constexpr size_t kHumidityInvalid = 0xB9;   // uint8
constexpr size_t kStatusFlags = 0xBC;       // int32
constexpr size_t kBytes81 = 0xC0;           // 2 bytes
constexpr size_t kValue83 = 0xC4;           // int32
constexpr size_t kValue84 = 0xC8;           // int32
constexpr size_t kFeatureFlags = 0xCC;      // uint8 (bits 3, 6, 7 read by the predicates)
constexpr size_t kFeatureBit2 = 0xCE;       // uint8
constexpr size_t kByte86 = 0xCF;            // uint8
constexpr size_t kBits41 = 0xD0;            // uint8
constexpr size_t kByte78 = 0xD1;            // uint8
// Controller block: 0x9C..0xA9 of the card record.
constexpr size_t kChipType = 0xD2;
constexpr size_t kLoadCodeBits = 0xD6;      // bits 1-2: high half of the load code
constexpr size_t kExtFlags = 0xD7;          // bits 1-2: low half of the load code; bits 4, 5, 6 read by the predicates
constexpr size_t kControllerFlags = 0xD8;   // bit 0 M3, bit 1 display controller, bit 2 ARM controller
constexpr size_t kM3Major = 0xD9;
constexpr size_t kM3Minor = 0xDA;
constexpr size_t kDisplayMajor = 0xDB;
constexpr size_t kDisplayMinor = 0xDC;
constexpr size_t kArmMajor = 0xDD;
constexpr size_t kArmMinor = 0xDE;
constexpr size_t kControllerBlockSize = 14; // 0xD2..0xDF
constexpr size_t kByteAA = 0xE0;
constexpr size_t kBytesAB = 0xE1;           // 2 bytes
constexpr size_t kByteAD = 0xE3;
constexpr size_t kValue08 = 0xE4;           // uint16
constexpr size_t kValueAE = 0xE6;           // uint16
constexpr size_t kValueB0 = 0xE8;           // uint16
constexpr size_t kB4Bit0 = 0xEA;            // uint8
constexpr size_t kB4Bit1 = 0xEB;            // uint8
constexpr size_t kValueB5 = 0xEC;           // uint16
constexpr size_t kValueB7 = 0xEE;           // uint16
// Capabilities (uint8 0/1 each unless noted).
constexpr size_t kCaliFlashRegion = 0xF8;   // uint8 code c: calibration data at c x 131072, 0: 0x200000
constexpr size_t kParamBackupEx = 0xF9;
constexpr size_t kParamBackupExTwo = 0xFA;  // read only when kParamBackupEx is set
constexpr size_t kRemapping = 0xFB;         // uint8: bit 7 remapping sheet, bits 0-3 capacity code
constexpr size_t kCapBit0 = 0xFC;           // multi-module route image
constexpr size_t kCapBit1 = 0xFD;
constexpr size_t kCapBit2 = 0xFE;
constexpr size_t kExtFlag5 = 0xFF;
constexpr size_t kCapBit3 = 0x100;
constexpr size_t kByte47 = 0x101;
constexpr size_t kCapBit4 = 0x102;          // virtual-pixel calibration
constexpr size_t kCapBit5 = 0x103;
constexpr size_t kShapeFlags = 0x104;       // uint8: bit 6 extended-layout start index
constexpr size_t kCaliState = 0x105;        // 2 bytes
constexpr size_t kFieldB2High = 0x107;      // uint8: bits 8-12 of the card's 16-bit value
constexpr size_t kFieldB2Mid = 0x108;       // uint8: bits 5-7 as 0-2, bits 13-14 as 3-4
constexpr size_t kFieldB2Low = 0x109;       // uint8: bits 0-4
constexpr size_t kIdentifiers = 0x10A;      // 8 bytes: manufacturer, family, third identifier (uint16 each), fourth value
constexpr size_t kManufacturerId = 0x10A;
constexpr size_t kProductFamily = 0x10C;
constexpr size_t kThirdId = 0x10E;
constexpr size_t kBytesD5 = 0x112;          // 4 bytes
constexpr size_t kValueD9 = 0x116;          // uint16
constexpr size_t kMaxBrightness = 0x118;    // uint16
constexpr size_t kSerialNumber = 0x11A;     // 16 characters, not terminated when full
constexpr size_t kSerialNumberSize = 16;
constexpr size_t kTestMode = 0x12A;         // uint8: 3 identify
constexpr size_t kTestPattern = 0x12B;      // uint8
constexpr size_t kTestPatternNumber = 0x12C; // uint8
constexpr size_t kTestFrameRate = 0x130;    // float, Hz
constexpr size_t kBrightness = 0x134;       // 4 bytes, first the uint16 brightness x 4096
constexpr size_t kValueF5 = 0x138;          // uint16
constexpr size_t kOriginGamut = 0x13C;      // 12 floats
constexpr size_t kAfterGamut = 0x16C;       // 12 floats
constexpr size_t kGamutSize = 48;

inline int32_t GetI32(const SRcvCardRecord& r, size_t off) { return int32_t(tq::LoadU32LE(r.bytes + off)); }
inline uint32_t GetU32(const SRcvCardRecord& r, size_t off) { return tq::LoadU32LE(r.bytes + off); }
inline uint16_t GetU16(const SRcvCardRecord& r, size_t off) { return tq::LoadU16LE(r.bytes + off); }
inline uint8_t GetU8(const SRcvCardRecord& r, size_t off) { return r.bytes[off]; }
inline float GetF32(const SRcvCardRecord& r, size_t off)
{
    const uint32_t bits = tq::LoadU32LE(r.bytes + off);
    float v;
    std::memcpy(&v, &bits, sizeof(v));
    return v;
}
inline void SetI32(SRcvCardRecord& r, size_t off, int32_t v) { tq::StoreU32LE(r.bytes + off, uint32_t(v)); }
inline void SetU32(SRcvCardRecord& r, size_t off, uint32_t v) { tq::StoreU32LE(r.bytes + off, v); }
inline void SetU16(SRcvCardRecord& r, size_t off, uint16_t v) { tq::StoreU16LE(r.bytes + off, v); }
inline void SetU8(SRcvCardRecord& r, size_t off, uint8_t v) { r.bytes[off] = v; }
inline void SetF32(SRcvCardRecord& r, size_t off, float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof(bits));
    tq::StoreU32LE(r.bytes + off, bits);
}

inline int32_t ScIndex(const SRcvCardRecord& r) { return GetI32(r, kScIndex); }
inline int32_t PortIndex(const SRcvCardRecord& r) { return GetI32(r, kPortIndex); }
inline int32_t RcvIndex(const SRcvCardRecord& r) { return GetI32(r, kRcvIndex); }
inline int32_t TypeCode(const SRcvCardRecord& r) { return GetI32(r, kTypeCode); }
inline void SetKeys(SRcvCardRecord& r, int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    SetI32(r, kScIndex, scIndex);
    SetI32(r, kPortIndex, portIndex);
    SetI32(r, kRcvIndex, rcvIndex);
}

} // namespace rcvcard

// One module of a card's module-state record: 1049 bytes, zero but for the
// fields below.
constexpr size_t RCV_MODULE_STATE_ENTRY_SIZE = 1049;

struct SRcvModuleStateEntry {
    uint8_t bytes[RCV_MODULE_STATE_ENTRY_SIZE];
};
static_assert(sizeof(SRcvModuleStateEntry) == RCV_MODULE_STATE_ENTRY_SIZE, "a module-state entry is 1049 bytes");

namespace rcvmodulestate {

constexpr size_t kModuleIndex = 0;  // module number 0-31 (module address A)
constexpr size_t kModuleGroup = 1;  // group 0-7 (module address B)
constexpr size_t kPresent = 2;      // 1 when the module's presence bit is set
constexpr size_t kStatus = 3;       // the card's module-data-valid bit
constexpr size_t kRefresh = 4;      // refresh flag
constexpr size_t kLeft = 5;         // int32 LE, card pixels
constexpr size_t kTop = 9;          // int32 LE
constexpr size_t kRight = 13;       // int32 LE, exclusive
constexpr size_t kBottom = 17;      // int32 LE, exclusive
// The module's labels: the first label block is a 32-bit length followed by
// 512 bytes; the second block follows it with its 512 bytes.
constexpr size_t kLabelLength = 21; // int32 LE
constexpr size_t kLabel1 = 25;
constexpr size_t kLabel2 = 537;
constexpr size_t kLabelSize = 512;
static_assert(kLabel2 + kLabelSize == RCV_MODULE_STATE_ENTRY_SIZE, "the second label ends the entry");

} // namespace rcvmodulestate

// The module states of one card: its keys, its rectangle and one entry per
// module found. Owned by the store once added.
struct SRcvModuleStateRecord {
    int32_t scIndex = 0;
    int32_t portIndex = 0;
    int32_t rcvIndex = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t right = 0;  // x + width
    int32_t bottom = 0; // y + height
    std::vector<SRcvModuleStateEntry> entries;
};

// Module data of one kind for one card: `count` items of the list's item size
// one after the other in `data`. Owned by the store once added.
struct SRcvModuleDataRecord {
    int32_t scIndex = 0;
    int32_t portIndex = 0;
    int32_t rcvIndex = 0;
    std::vector<uint8_t> data;
    int32_t count = 0;
};

namespace rcvmoduledata {

// Item sizes of the module-data lists. Every item but the monitor's starts
// with the block check (1 when the module block's CRC matched), the module
// index and the module group, then the block's content bytes.
constexpr size_t kMonitorItemSize = 39;
constexpr size_t kCabinetItemSize = 17;
constexpr size_t kMaxBrightItemSize = 5;
constexpr size_t kUidItemSize = 19;
constexpr size_t kGamutItemSize = 51;
constexpr size_t kItemValid = 0;
constexpr size_t kItemModuleIndex = 1;
constexpr size_t kItemModuleGroup = 2;
constexpr size_t kItemContent = 3;

} // namespace rcvmoduledata

// Bounding rectangle of a selection of cards; right and bottom exclusive.
struct SRcvBoundRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// ---------------------------------------------------------------------------
// Parameter records of the card operations (IReceiverOP, IReceiverUpgrade).
// Each belongs to the caller and is handed to the operation by reference or
// pointer; the records of long operations stay alive until their kind is idle.

struct SProgressRange;

// Result entries a detection block offers.
constexpr int32_t RCV_DETECT_RESULT_ENTRIES = 1024;

// The block of a detection of every card of the selected ports (8216 bytes;
// programs outside the library hand it over as bytes, so every offset is fixed).
struct SQuickDetectRcvsParam {
    int32_t detectType = 0;  // which fields the quick detection asks for (5, 13, 1 or 2 in use)
    // Entry k receives a borrowed pointer to the stored record of the k-th card found.
    SRcvCardRecord* results[RCV_DETECT_RESULT_ENTRIES] = {};
    int32_t count = 0;       // in: entries offered (at most 1024 are used); out: cards found
    uint8_t async = 0;       // non-zero asks for a worker thread
    SProgressRange* progress = nullptr;
};
static_assert(sizeof(void*) == 8, "the detection block is laid out for 64-bit pointers");
static_assert(offsetof(SQuickDetectRcvsParam, results) == 8, "SQuickDetectRcvsParam results at 8");
static_assert(offsetof(SQuickDetectRcvsParam, count) == 8200, "SQuickDetectRcvsParam count at 8200");
static_assert(offsetof(SQuickDetectRcvsParam, async) == 8204, "SQuickDetectRcvsParam async flag at 8204");
static_assert(offsetof(SQuickDetectRcvsParam, progress) == 8208, "SQuickDetectRcvsParam progress at 8208");
static_assert(sizeof(SQuickDetectRcvsParam) == 8216, "SQuickDetectRcvsParam is 8216 bytes");

// One card of the card lists of the upgrade and reload records (9216 bytes,
// read in array order). The operations read the first three fields and write
// the status; the rest of the record is the control layer's.
struct SRcvUpgradeItem {
    int16_t position = 0;     // the card's entry in the result list of the last detection
    uint8_t portIndex = 0;
    uint8_t reserved3 = 0;
    uint16_t rcvIndex = 0;
    int16_t status = 0;       // written by the loaders and the reload
    uint8_t reserved[9208] = {};
};
static_assert(offsetof(SRcvUpgradeItem, portIndex) == 2, "SRcvUpgradeItem port at 2");
static_assert(offsetof(SRcvUpgradeItem, rcvIndex) == 4, "SRcvUpgradeItem card at 4");
static_assert(offsetof(SRcvUpgradeItem, status) == 6, "SRcvUpgradeItem status at 6");
static_assert(sizeof(SRcvUpgradeItem) == 9216, "SRcvUpgradeItem is 9216 bytes");

// Parameter-set and layout classes the operations take, declared in their own headers.
class CHWParamRcvGeneral;
class CHWParamReceiver;
class CRcvLayout;

// Calibration coefficients. The first field of the three transfer records is
// the caller's progress window: null runs the operation on the caller's
// thread. Which option byte goes to which call of the calibration transfer
// is the card operations' business; the bytes mean what the transfer makes
// of them.
struct SSendOrSaveCaliCoefParam {
    SProgressRange* progress = nullptr;
    uint8_t option1 = 0;   // non-zero: the per-card path of the transfer by card
    uint8_t option2 = 0;   // 1 chroma, 0 brightness coefficients
    uint8_t option3 = 0;
    uint8_t option4 = 0;
    uint8_t option5 = 0;
    uint8_t option6 = 0;
    uint8_t option7 = 0;
};
// The read-backs of one card (ReadbackCaliCoef takes the Ex form) and of a
// card's list or modules (the other form); both have the same shape.
struct SReadCaliCoefParamEx {
    SProgressRange* progress = nullptr;
    uint8_t option1 = 0;
    uint8_t option2 = 0;
    uint8_t option3 = 0;
    uint8_t option4 = 0;
    uint8_t option5 = 0;
    uint8_t option6 = 0;
    void* target = nullptr;   // where the coefficients read back go
};
struct SReadCaliCoefParam {
    SProgressRange* progress = nullptr;
    uint8_t option1 = 0;
    uint8_t option2 = 0;
    uint8_t option3 = 0;
    uint8_t option4 = 0;
    uint8_t option5 = 0;
    uint8_t option6 = 0;
    void* target = nullptr;
};
// The parameter packs sent at once: the basic pack always, bit 0 of flags
// adds the chip custom-plus pack, bit 1 the data-swap pack.
struct SRcvParamPackSelect {
    uint8_t flags = 0;
    CHWParamRcvGeneral* param = nullptr;   // borrowed
};
// The restore of a card's factory calibration coefficients (long operation
// of kind 11): a non-null `async` asks for the worker thread; nothing else
// of the record is read.
struct SRestoreFactoryCalibrationCoef {
    void* reserved = nullptr;
    void* async = nullptr;
};
// The table of the table-block write: 393,216 bytes into card memory blocks
// 105 to 110, then the value of register 178.
struct SRcvTableBlockParam {
    const uint8_t* data = nullptr;
    int32_t needLen = 0;
    uint8_t registerValue = 0;
};

// Card flash blocks and card memory.
// The destination of the parameter-area and large-area reads.
struct SRcvAreaBuffer {
    uint8_t* buffer = nullptr;
    int32_t length = 0;
};
// The data of the parameter-area writes; copyFlag set writes the copy at
// page 32, clear the one at page 48.
struct SRcvParamAreaData {
    const uint8_t* data = nullptr;
    int32_t length = 0;
    uint8_t copyFlag = 0;
};
// The record behind the parameter-area header: the card keeps the 48 bytes
// after the first 8 (and gives back the first 36 of them).
struct SRcvParamHeader {
    uint8_t head[8] = {};
    uint8_t fields[48] = {};
};
static_assert(sizeof(SRcvParamHeader) == 56, "SRcvParamHeader is 56 bytes");
// A cabinet serial number: 16 characters in two halves, not terminated.
struct SCabinetSerialRecord {
    char first[8] = {};
    char second[8] = {};
};
// The FCCL data write (long operation of kind 12): a progress window asks
// for the worker thread.
struct SRcvFCCLParam {
    SProgressRange* progress = nullptr;
    const uint8_t* data = nullptr;
    int32_t length = 0;
};
// The colour record: 14 bytes copied unchanged to the start of the colour block.
#pragma pack(push, 1)
struct SColorBlockRecord {
    uint8_t colorData[8] = {};
    uint32_t value = 0;
    uint16_t value16 = 0;
};
#pragma pack(pop)
static_assert(sizeof(SColorBlockRecord) == 14, "SColorBlockRecord is 14 bytes");
// The caller's buffer of a stored-record read: at least 1024 bytes; *length
// is its capacity on entry and the record's length on return.
struct SStoredRecordBuffer {
    uint8_t* data = nullptr;
    int32_t* length = nullptr;
};

// Registers and control packs.
struct SRegister119Record {
    uint32_t value = 0;   // the register's first four bytes as the card keeps them
    uint8_t last = 0;
};
struct SRegister127Record {
    uint16_t a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0, h = 0, i = 0;
};
struct SRegister280Record {
    uint8_t a = 0;
    uint16_t b = 0;
    uint32_t c = 0;
    uint16_t d = 0, e = 0, f = 0, g = 0;
};
// Item lists: 64-bit items, each sent as its low then its high 32-bit word.
struct SItemListParam {
    uint8_t kind = 0;
    uint32_t value = 0;
    uint8_t flag = 0;    // non-zero: command 129 (and a 200 ms pause), else 130
    uint8_t mark = 0;    // sent with its lowest bit inverted
    uint8_t count = 0;
    const uint64_t* items = nullptr;
};
struct SItemListParam129 {
    uint8_t kind = 0;
    uint32_t value = 0;
    uint8_t flag = 0;    // the pack carries 0 when set, 1 when clear
    uint8_t count = 0;
    const uint64_t* items = nullptr;
};
struct SItemListParamEx {
    uint8_t kind = 0;
    uint8_t mark = 0;    // sent with its lowest bit inverted
    uint8_t count = 0;
    const uint64_t* items = nullptr;
    uint32_t value = 0;
};
// A command whose answer the card returns. `reply` is an array the operation
// allocates with new[] (freeing the one the field held before); the caller
// frees the last one with delete[].
struct SCommandExchange {
    uint8_t command = 0;
    uint16_t length = 0;           // at least 64
    const uint8_t* data = nullptr; // `length` bytes
    uint8_t status = 0;            // out
    int32_t replyLength = 0;       // out
    uint8_t* reply = nullptr;      // out
};
// The 256-byte card mask, one bit per card of the port.
struct SCardMaskParam {
    const uint8_t* mask = nullptr;
};
// Marks, test mode and single packs.
// The card's colour-gamut coefficients: nine values sent as x 65535.
struct SGamutCoefRecord {
    uint8_t flag = 0;
    float coef[9] = {};
};
// What the port-area write puts at card register 2.
struct SPortAreaRecord {
    uint16_t values[5] = {};   // x, y, width, height, 0; sent big-endian
    uint8_t data[32] = {};
};
// A port area and its data bytes: the first 32 go with the area to register
// 2, the rest (zero-filled to 32) to register 146.
struct SPortAreaParam {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    const uint8_t* data = nullptr;
    uint16_t count = 0;   // data bytes, at most 64
};
struct SKind47Record {
    uint8_t bytes[8] = {};
    uint16_t value = 0;
};
struct SKind133Record {
    uint8_t byte = 0;
    uint16_t value = 0;
    uint16_t values[8] = {};
};
// Test mode: the mode byte, the frame rate in Hz (above 0) and one more byte.
struct SRcvTestModeParam {
    uint8_t mode = 0;
    float rate = 60.0f;
    uint8_t extra = 0;
};
// The marked area: area -1 marks every area; position -1 every position.
struct SMarkAreaParam {
    uint8_t enable = 0;
    int32_t area = 0;
    int32_t position = 0;
};
// One flash read of 1024 bytes at (address << 8): the reply lands in
// `reply`, whose capacity `length` gives on entry and whose received bytes
// it tells on return.
struct SFlashChunkRead {
    uint8_t address = 0;
    uint8_t* reply = nullptr;
    int32_t length = 0;
};
// The FPGA reload and the wait for the cards to come back (long operation
// of kind 18). A progress window asks for the worker thread (it is not
// otherwise read). The entries' status becomes 16 for a card that is back
// and 15 for one that is not; 17 stays.
struct STransparentSendLoadRcvFpga {
    uint8_t command = 0;                // the load command the cards are sent
    SProgressRange* progress = nullptr;
    uint8_t flag = 0;                   // set: one load to the card named; clear: one per port of the entries
    int32_t count = 0;
    SRcvUpgradeItem* entries = nullptr;
};
// Send and save of a parameter set (long operation of kind 7): the worker
// thread when `async` is set and a watcher is given.
struct SSendSaveBasicParam {
    CHWParamRcvGeneral* param = nullptr;   // borrowed
    uint8_t async = 0;
    uint8_t extra = 0;                     // passed on, not read
    SProgressRange* watcher = nullptr;
};
// The immediate send of chosen parameter packs.
struct SBasicParamImmediate {
    CHWParamRcvGeneral* param = nullptr;   // borrowed
    int32_t selection = 0;                 // which packs go
};
// The 105-byte setting record the setting pack is made of.
constexpr size_t RCV_SETTING_PARAM_SIZE = 105;
struct SRcvSettingParam {
    uint8_t bytes[RCV_SETTING_PARAM_SIZE] = {};
};
// A record whose first field is the parameter set to send.
struct SRcvParamHolder {
    CHWParamReceiver* receiver = nullptr;   // borrowed
};
// Seams.
// A whole card's seam coefficients, one float a pixel row by row; a progress
// window asks for the worker thread (long operation of kind 8).
struct SSeamCoefFloatData {
    float* coef = nullptr;
    int32_t count = 0;
    SProgressRange* progress = nullptr;
};
static_assert(offsetof(SSeamCoefFloatData, progress) == 16, "SSeamCoefFloatData progress at 16");
// A rectangle of seam codes (right and bottom exclusive), one byte a pixel.
struct SSeamRegionData {
    SRect rtRect;
    uint8_t* data = nullptr;
};
// Module data and module access.
struct SDetectPortRcvParam;
struct SQuickDetectModuleMonitorParam;
struct SQuickDetectModuleCabinetParam;
struct SQuickDetectModuleMaxBrightParam;
struct SQuickDetectModuleUIDParam;
struct SQuickDetectModuleColorGamutParam;
struct SDetectModuleStateParam;
struct SModuleCabinetRecord;
struct SModuleGamutRecord;
struct SModuleCurrentGain;
struct SPixelDetectPoint;
// The pixel detection (long operation of kind 14): `count` is the room of
// `points` on entry and the points written on return; `item` travels in
// the detection pack and every point read; a progress window asks for the
// worker thread.
struct SPixelDetectInfoParam {
    SPixelDetectPoint* points = nullptr;
    int32_t count = 0;
    uint8_t item = 0;
    SProgressRange* progress = nullptr;
};
// The restore of the cards' factory parameters (long operation of kind 7):
// a non-null `async` asks for the worker thread.
struct SRestoreFactoryParam {
    void* reserved = nullptr;
    void* async = nullptr;
};
// One module of the label operations (532 bytes; the flat functions take
// arrays of it, so its layout is fixed). A -1 in scIndex, portIndex or
// rcvIndex ends a list.
struct SModuleLable {
    int32_t scIndex = 0;
    int32_t portIndex = 0;   // its low 16 bits go to the device set
    int32_t rcvIndex = 0;
    int32_t moduleA = 0;     // its low byte travels
    uint8_t moduleB = 0;
    uint8_t unused[3] = {};
    uint8_t label[512] = {};
};
static_assert(sizeof(SModuleLable) == 532, "SModuleLable is 532 bytes");
static_assert(offsetof(SModuleLable, label) == 20, "SModuleLable label at 20");
// The label and Korvish information operations: a progress window asks for
// the worker thread; a non-zero alternate area writes the labels to the
// module's alternate sector (240, no save and restore of the shared page).
struct SModuleLableOPParam {
    SProgressRange* progress = nullptr;
    uint8_t alternateArea = 0;
};
// One module of the Korvish information operations (532 bytes, the layout
// of SModuleLable): module index 0..31 and group 0..7, their low bytes travel.
struct SKorvishModuleInfo {
    int32_t scIndex = 0;
    int32_t portIndex = 0;
    int32_t rcvIndex = 0;
    int32_t moduleIndex = 0;
    int32_t moduleGroup = 0;
    uint8_t info[512] = {};
};
static_assert(sizeof(SKorvishModuleInfo) == 532, "SKorvishModuleInfo is 532 bytes");
static_assert(offsetof(SKorvishModuleInfo, info) == 20, "SKorvishModuleInfo information at 20");
// The data-group parameter pack of Korvish modules.
struct SKorvishDataGroup {
    uint8_t group = 0;
    uint16_t first = 0;
    uint16_t second = 0;
};
// Transfers, summary and parameters from files.
// The layout write (long operation of kind 6): the worker thread when
// `async` is set and a watcher is given.
struct SSetLayoutParam {
    CRcvLayout* layout = nullptr;          // borrowed
    SProgressRange* watcher = nullptr;
    uint8_t sendOnly = 0;
    int32_t senderCount = 0;
    uint8_t sendPortAreas = 0;
    uint8_t buildFrames = 0;
    uint8_t async = 0;
    // When given, the packs of the write that name a card go to these cards
    // of the layout alone, each by its index (none to the other cards of
    // the layout, none to every card at once): the layout still describes
    // the port's other cards, whose entries the port's area table carries.
    const int32_t* cards = nullptr;   // borrowed
    int32_t cardCount = 0;
};
// The picture operations (long operations of kind 16): a progress window
// asks for the worker thread; their progress is a plain fraction of the
// time planned.
struct SPictureSaveParamEx {
    int32_t width = 0;
    int32_t height = 0;
    SProgressRange* progress = nullptr;
};
struct SPictureSaveParam {
    uint8_t number = 0;                 // picture number on the card
    const uint8_t* data = nullptr;      // the picture image, `length` bytes
    int32_t length = 0;
    int32_t percent = 0;                // advanced by the transfer
    SProgressRange* progress = nullptr;
};
struct SPreviewPictureParam {
    uint8_t preview = 0;
    SProgressRange* progress = nullptr;
};
// One card of the cabinet summary.
struct SRcvCabinetSummary {
    uint8_t filled;
    uint8_t inStore;           // the card has a record in the store
    int32_t sender;
    int32_t port;
    int32_t card;
    uint8_t simpleStyle;
    int32_t row;               // y / height (0 when the height is 0)
    int32_t column;            // x / width (0 when the width is 0)
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    char model[30];            // model name and version
    char controllerVersion[30]; // zero-terminated
    int32_t moduleWidth;       // of the reference card's parameter set
    int32_t moduleHeight;
    char chipName[64];
    int32_t temperature;       // whole degrees, truncated
    int32_t cardByte;          // byte 0x85 of the card's stored record
};
struct SRcvBasicParamInfoEx;
// The gamma tables of a parameter set: a depth limit of 4 lets the 12-bit
// and 10-bit groups go, 2 the 10-bit group, any other value neither.
struct SGammaTablesParam {
    int32_t depthLimit = 0;
    CHWParamRcvGeneral* param = nullptr;   // borrowed
};
// Firmware upgrade and loaders (IReceiverUpgrade). The first field of every
// record of a long operation is the progress window; a non-null one asks for
// the worker thread.

// One card's update record (28 bytes), kept as bytes at fixed offsets,
// filled from the card's 27-byte update reply (the bytes of the reply
// named below; reply bytes 1 to 15 and 20 are not kept).
struct SRcvUpdateInfo {
    uint8_t bytes[28];
};
static_assert(sizeof(SRcvUpdateInfo) == 28, "SRcvUpdateInfo is 28 bytes");
namespace rcvupdate {
constexpr size_t kScIndex = 0;        // int32
constexpr size_t kPortIndex = 4;      // int32 (0 on the raw-Ethernet path)
constexpr size_t kCardPosition = 8;   // int32: the card's place in the reply, cable order
constexpr size_t kPresent = 12;       // bit 1 of reply byte 0
constexpr size_t kReplyByte16 = 13;   // reply byte 16
constexpr size_t kPackKind = 14;      // kind of the card's page packs (reply byte 17)
constexpr size_t kFlashPacks = 15;    // takes the flash-pack path (bit 0 of reply byte 18)
constexpr size_t kStartFirst = 16;    // takes the flash start before the data (bit 1)
constexpr size_t kListAddressing = 17; // bit 2
constexpr size_t kFlag3 = 18;         // bit 3
constexpr size_t kStartByte = 19;     // reply byte 19
constexpr size_t kStartAddress = 20;  // 2 bytes: bits 23-16, 15-8 (reply bytes 21-22)
constexpr size_t kImageLength = 22;   // 2 bytes: bits 23-16, 15-8 (reply bytes 23-24)
constexpr size_t kLengthLow = 24;     // 2 bytes: low byte = (b24 x 4 + b25) mod 256 (reply bytes 25-26)
// The card's update reply.
constexpr size_t kReplyBytes = 27;
constexpr size_t kReplyPresentByte = 0;
constexpr uint8_t kReplyPresentBit = 0x02;
constexpr size_t kReplyPackKind = 17;
constexpr size_t kReplyFlags = 18;
constexpr size_t kReplyStartByte = 19;
constexpr size_t kReplyStartAddress = 21;
constexpr size_t kReplyImageLength = 23;
constexpr size_t kReplyLengthLow = 25;
} // namespace rcvupdate

// The update read of one port: the request value travels as the request's
// two-byte body (low byte first); `count` is the array's room on input and
// the entries written on output.
struct SRcvUpdateQuery {
    uint16_t requestValue = 0;
    SRcvUpdateInfo* entries = nullptr;
    int32_t count = 0;
};

// The fast upgrade: the image in 1 KiB flash packs, then the wait until the
// listed cards report ready.
struct SQuickUpgradeRcvParam {
    SProgressRange* progress = nullptr;
    uint32_t flags = 0;            // bit 1: the second program area; bits 4 and 5 below
    const uint8_t* image = nullptr;
    uint32_t length = 0;
    uint8_t singleSend = 0;        // 1: once to (port, card); 0: once per port of the card list
    uint8_t startFirst = 0;        // 1: start pack, data, end; 0: data, start, end
    int32_t cardCount = 0;
    int32_t progressTotal = 0;     // units: 3 a data pack, 1 a millisecond of waiting
    SRcvUpgradeItem* cards = nullptr;
    // The pause between the phases of a pass (start pack, data packs, end
    // pack), 1 ms when below: a network that holds a pack back as long as
    // this still hands the cards one phase before the next.
    int32_t phaseHoldMs = 0;
};
// Flag of SQuickUpgradeRcvParam: every entry of the card list takes a pass
// of its own, addressed to its card alone (its port and rcvIndex; the
// single-send flag and the card argument are not used), and the readiness
// checks find each card by its rcvIndex.
constexpr uint32_t kQuickUpgradeEachCard = 0x10;
// Flag of SQuickUpgradeRcvParam: the data packs of a pass go where they
// would without it, but its start and end packs go to each entry of the
// card list on the pass's port (every entry where the pass is to every
// port), addressed to its card alone, so that a card the data packs reach
// unasked opens and keeps nothing; the readiness checks find each card by
// its rcvIndex.
constexpr uint32_t kQuickUpgradeCommandsEachCard = 0x20;

// The slow upgrade: 64 KiB sector erases, then 256-byte pages.
struct SSlowUpgradeRcvParam {
    SProgressRange* progress = nullptr;
    uint32_t flags = 0;            // bit 2: pack kind 38 with erase 100 and page 98
    uint8_t packKind = 0;          // else this kind with erase 35 and page 133
    uint32_t startAddress = 0;     // byte address; bits 16-23 the first sector
    const uint8_t* image = nullptr;
    uint32_t length = 0;
    uint8_t broadcast = 0;         // 1: each pack once to the card named (0xFFFF every card)
    int32_t cardCount = 0;
    int32_t progressTotal = 0;
    uint32_t perCardEstimate = 0;  // progress accounting of the card-by-card sends
    SRcvUpgradeItem* cards = nullptr;
};

// Read-back of a card's program through one flash request (whole KiB).
struct SQuickReadRcvUpgradeProgramParam {
    SProgressRange* progress = nullptr;
    uint8_t* buffer = nullptr;
    uint32_t length = 0;           // in: bytes wanted; out: bytes received
    uint32_t startAddress = 0;
};

// Read-back of a card's program in 1 KiB memory reads (inline; the window
// carries the sink told of the start, the progress and the end).
struct SReadRcvUpgradeProgramParam {
    SProgressRange* progress = nullptr;
    uint8_t* buffer = nullptr;
    int32_t length = 0;
    uint32_t startAddress = 0;
    uint8_t packKind = 0;
};

// The program of the LED modules behind a card.
struct SUpgradeModuleProgramParam {
    SProgressRange* progress = nullptr;
    const uint8_t* image = nullptr;
    uint32_t length = 0;
    uint32_t startAddress = 0;     // bits 16-23: the first sector
    uint8_t packKind = 0;
};

// A font for every card of a port.
struct SWriteFontToRcvParam {
    SProgressRange* progress = nullptr;
    const uint8_t* font = nullptr;
    int32_t length = 0;
    int32_t cardCount = 0;
    SRcvUpgradeItem* cards = nullptr;
};

// A font or a logo for the card's own display.
struct SWriteFontOrLogoToRcvLcdParam {
    SProgressRange* progress = nullptr;
    const uint8_t* image = nullptr;  // consecutive 64 KiB segments
    int32_t length = 0;
    int32_t cardCount = 0;
    uint8_t singleSegment = 0;     // 1: one segment of the image's whole pages from bank 2; 0: 64 KiB from bank 9
    SRcvUpgradeItem* cards = nullptr;
};

// The image of another firmware area of the card.
struct SOtherRcvFirmwareUpgradeParam {
    SProgressRange* progress = nullptr;
    const uint8_t* image = nullptr;
    int32_t length = 0;
    uint32_t startAddress = 0;     // bits 16-23: the area's sub-index
    uint32_t areaCode = 0;         // 93, 97 or 98 (others: erase only)
    uint8_t headerFlag = 0;        // 1: the first and last 4 bytes stay out of checksum and length
    uint32_t cardCount = 0;
    SRcvUpgradeItem* cards = nullptr;
};

// ---------------------------------------------------------------------------
// Module access through the card: pixel points, paged module lists and the
// kind-103 lists. Each belongs to the caller; the pointers in them name the
// caller's arrays.

// One detected pixel of a card, placed on the screen (10 bytes).
struct SPixelDetectPoint {
    uint8_t scIndex = 0;
    uint8_t portIndex = 0;
    uint16_t rcvIndex = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    uint8_t kind = 0;   // 0..3, as the card reported the pixel
};
static_assert(offsetof(SPixelDetectPoint, rcvIndex) == 2, "SPixelDetectPoint card at 2");
static_assert(offsetof(SPixelDetectPoint, x) == 4, "SPixelDetectPoint x at 4");
static_assert(offsetof(SPixelDetectPoint, y) == 6, "SPixelDetectPoint y at 6");
static_assert(offsetof(SPixelDetectPoint, kind) == 8, "SPixelDetectPoint kind at 8");
static_assert(sizeof(SPixelDetectPoint) == 10, "SPixelDetectPoint is 10 bytes");

// Points one card gives at most; the caller's array holds this many.
constexpr int32_t RCV_PIXEL_POINTS_MAX = 480;

// A paged read of a card's module list: `total` entries, `perPage` a page;
// `entries` holds `total` entries of 16 bytes, of which the read fills bytes
// 0-7; `count` tells how many it filled.
struct SModuleListQuery {
    uint16_t total = 0;
    uint16_t perPage = 0;
    uint8_t item = 0;
    uint16_t count = 0;
    uint8_t* entries = nullptr;
};
static_assert(offsetof(SModuleListQuery, count) == 6, "SModuleListQuery count at 6");
static_assert(offsetof(SModuleListQuery, entries) == 8, "SModuleListQuery entries at 8");

constexpr size_t RCV_MODULE_LIST_ENTRY_SIZE = 16;

// The kind-103 list: n + 1 entries of 8 bytes into `entries`.
struct SKind103Query {
    uint16_t n = 0;
    uint8_t byteX = 0;
    uint8_t byteY = 0;
    uint8_t* entries = nullptr;
};
static_assert(offsetof(SKind103Query, entries) == 8, "SKind103Query entries at 8");

// The extended kind-103 list: `count` entries of 16 bytes into `entries`
// (bytes 0-13 of each are filled).
struct SKind103QueryEx {
    uint16_t value = 0;
    int32_t count = 0;
    uint8_t byteX = 0;
    uint8_t byteY = 0;
    uint8_t* entries = nullptr;
};
static_assert(offsetof(SKind103QueryEx, count) == 4, "SKind103QueryEx count at 4");
static_assert(offsetof(SKind103QueryEx, byteX) == 8, "SKind103QueryEx byte X at 8");
static_assert(offsetof(SKind103QueryEx, entries) == 16, "SKind103QueryEx entries at 16");

constexpr size_t RCV_KIND103_ENTRY_SIZE = 8;
constexpr size_t RCV_KIND103_EX_ENTRY_SIZE = 16;

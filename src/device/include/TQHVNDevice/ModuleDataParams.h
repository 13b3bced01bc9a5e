#pragma once
// Records of the module data operations of the card operations
// (IReceiverOP): what one module keeps in its data blocks, and the parameter
// blocks of the long operations that read the modules of a selection of
// cards into the card store.
//
// The parameter blocks cross library boundaries as bytes at fixed offsets:
// they are packed, without gaps between fields, and checked here field by
// field. Each belongs to the caller, who keeps it alive and untouched until
// the operation's kind is idle again.
#include "TQHVNDevice/ReceiverRecords.h"

#include <cstddef>
#include <cstdint>

struct SProgressRange;

// Entries of a result list of the module operations.
constexpr int32_t RCV_MODULE_RESULT_ENTRIES = 1024;

#pragma pack(push, 1)

// A module's cabinet record: three fields of 8, 4 and 2 bytes, kept and
// handed back unchanged.
struct SModuleCabinetRecord {
    uint8_t field1[8] = {};
    uint8_t field2[4] = {};
    uint8_t field3[2] = {};
};
static_assert(sizeof(SModuleCabinetRecord) == 14, "SModuleCabinetRecord is 14 bytes");

// A module's colour-gamut record: twelve 32-bit values as the control layer
// fills them, kept and handed back unchanged.
struct SModuleGamutRecord {
    float values[12] = {};
};
static_assert(sizeof(SModuleGamutRecord) == 48, "SModuleGamutRecord is 48 bytes");

// A module's current gains for red, green, blue and the global gain. The
// valid flags are written by the read-back (1 when the entry's check held)
// and not read by the write.
struct SModuleGainEntry {
    uint8_t valid = 0;
    uint16_t gain = 0;
};
struct SModuleCurrentGain {
    SModuleGainEntry red;
    SModuleGainEntry green;
    SModuleGainEntry blue;
    SModuleGainEntry global;
};
static_assert(sizeof(SModuleCurrentGain) == 12, "SModuleCurrentGain is four entries of 3 bytes");

// The blocks of the module monitor, cabinet, maximum-brightness and UID
// operations (8205 bytes). A progress window asks for the worker thread.
struct SQuickDetectModuleDataParam {
    SRcvModuleDataRecord* results[RCV_MODULE_RESULT_ENTRIES] = {};
    int32_t count = 0;
    uint8_t spare = 0;
    SProgressRange* progress = nullptr;
};
static_assert(offsetof(SQuickDetectModuleDataParam, count) == 8192, "module data block: count at 8192");
static_assert(offsetof(SQuickDetectModuleDataParam, progress) == 8197, "module data block: progress at 8197");
static_assert(sizeof(SQuickDetectModuleDataParam) == 8205, "module data block is 8205 bytes");

struct SQuickDetectModuleMonitorParam : SQuickDetectModuleDataParam {};
struct SQuickDetectModuleCabinetParam : SQuickDetectModuleDataParam {};
struct SQuickDetectModuleMaxBrightParam : SQuickDetectModuleDataParam {};
struct SQuickDetectModuleUIDParam : SQuickDetectModuleDataParam {};
static_assert(sizeof(SQuickDetectModuleMonitorParam) == 8205, "SQuickDetectModuleMonitorParam is 8205 bytes");
static_assert(sizeof(SQuickDetectModuleCabinetParam) == 8205, "SQuickDetectModuleCabinetParam is 8205 bytes");
static_assert(sizeof(SQuickDetectModuleMaxBrightParam) == 8205, "SQuickDetectModuleMaxBrightParam is 8205 bytes");
static_assert(sizeof(SQuickDetectModuleUIDParam) == 8205, "SQuickDetectModuleUIDParam is 8205 bytes");

// The block of the colour-gamut operation (8209 bytes): kind 0 the origin
// gamut records, 1 the target ones.
struct SQuickDetectModuleColorGamutParam {
    SRcvModuleDataRecord* results[RCV_MODULE_RESULT_ENTRIES] = {};
    int32_t count = 0;
    uint8_t spare = 0;
    int32_t gamutKind = 0;
    SProgressRange* progress = nullptr;
};
static_assert(offsetof(SQuickDetectModuleColorGamutParam, count) == 8192, "gamut block: count at 8192");
static_assert(offsetof(SQuickDetectModuleColorGamutParam, gamutKind) == 8197, "gamut block: kind at 8197");
static_assert(offsetof(SQuickDetectModuleColorGamutParam, progress) == 8201, "gamut block: progress at 8201");
static_assert(sizeof(SQuickDetectModuleColorGamutParam) == 8209, "SQuickDetectModuleColorGamutParam is 8209 bytes");

// Modes of the module-state block.
constexpr uint8_t RCV_MODULE_STATE_BUILD = 1;
constexpr uint8_t RCV_MODULE_STATE_REFRESH = 2;
constexpr uint8_t RCV_MODULE_STATE_LABEL1 = 8;
constexpr uint8_t RCV_MODULE_STATE_LABEL2 = 16;

// The block of the module-state operations (8210 bytes). Modes 1 (build) and
// 2 (refresh) read the module states of the selected ports: the result list
// names the store's module-state records of the cards read. The label modes
// read one label block of the module (card, module index, group) into its
// entry of the card's module-state record, named in result 0. The threaded
// byte lets the operation run on the worker thread; the Korvish operation
// takes a non-null marker for that.
struct SDetectModuleStateParam {
    uint8_t mode = 0;
    uint8_t card = 0;
    uint8_t moduleIndex = 0;
    uint8_t moduleGroup = 0;
    SRcvModuleStateRecord* results[RCV_MODULE_RESULT_ENTRIES] = {};
    uint8_t flag = 0;
    int32_t count = 0;
    uint8_t threaded = 0;
    SProgressRange* marker = nullptr;
};
static_assert(offsetof(SDetectModuleStateParam, results) == 4, "module-state block: results at 4");
static_assert(offsetof(SDetectModuleStateParam, flag) == 8196, "module-state block: flag at 8196");
static_assert(offsetof(SDetectModuleStateParam, count) == 8197, "module-state block: count at 8197");
static_assert(offsetof(SDetectModuleStateParam, threaded) == 8201, "module-state block: threaded at 8201");
static_assert(offsetof(SDetectModuleStateParam, marker) == 8202, "module-state block: marker at 8202");
static_assert(sizeof(SDetectModuleStateParam) == 8210, "SDetectModuleStateParam is 8210 bytes");

// The block of the port-by-port card search (8197 bytes): the stored records
// of the cards found, in the order found.
struct SDetectPortRcvParam {
    SRcvCardRecord* results[RCV_MODULE_RESULT_ENTRIES] = {};
    int32_t count = 0;
    uint8_t threaded = 0;
};
static_assert(offsetof(SDetectPortRcvParam, count) == 8192, "port search block: count at 8192");
static_assert(offsetof(SDetectPortRcvParam, threaded) == 8196, "port search block: threaded at 8196");
static_assert(sizeof(SDetectPortRcvParam) == 8197, "SDetectPortRcvParam is 8197 bytes");

#pragma pack(pop)

// A module data block: 256 bytes, the kind's record from byte 0, zeros to
// byte 251, the CRC-32 of bytes 0-251 at 252 least significant byte first.
namespace moduleblock {

constexpr size_t kBlockSize = 256;
constexpr size_t kContentSize = 252;
constexpr uint8_t kOriginGamut = 0xF1;
constexpr uint8_t kMaxBright = 0xF2;
constexpr uint8_t kCabinet = 0xF3;
constexpr uint8_t kUid = 0xF4;
constexpr uint8_t kCurrentGain = 0xF5;
constexpr uint8_t kTargetGamut = 0xF6;
constexpr size_t kUidSize = 16;

// The current-gain block at the module parameter address: four entries of 8
// bytes (red, green, blue, global): presence (2 for a gain other than 0),
// zero, the gain big-endian, the CRC-32 of those four bytes least
// significant byte first.
constexpr size_t kGainBlockSize = 32;
constexpr size_t kGainEntrySize = 8;
constexpr uint8_t kGainPresent = 2;

// Half images of the module data reads (872 bytes a half; half 0 modules
// 0-15, half 1 modules 16-31): an 8-byte head, the presence map at 8-39
// (half 0's only: byte 2j module j, byte 2j + 1 module 16 + j, bit g group
// g), from 40 one record a module of the half (48 bytes for gamut, else 32),
// at 808 one CRC word a module.
constexpr size_t kImageSize = 872;
constexpr size_t kImagePresence = 8;
constexpr size_t kImagePresenceBytes = 32;
constexpr size_t kImageRecords = 40;
constexpr size_t kImageCrcWords = 808;
constexpr int kModulesPerHalf = 16;

} // namespace moduleblock

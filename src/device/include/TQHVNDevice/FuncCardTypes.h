#pragma once
// Records of the function cards: the detection record handed to programs
// outside the library (its layout is fixed) and the parameter records the
// callers pass. All are packed; fields wider than a byte are little-endian.
#include <cstdint>

struct SProgressRange;

#pragma pack(push, 1)

// One automatic relay control condition.
struct SRelayAutoCondition {
    uint8_t first;
    uint8_t second;
    uint16_t value;
};
static_assert(sizeof(SRelayAutoCondition) == 4, "relay condition is 4 bytes");

// Automatic relay control: two header bytes and seven conditions.
struct SRelayAutoCtrlCondition {
    uint8_t header[2];
    SRelayAutoCondition conditions[7];
};
static_assert(sizeof(SRelayAutoCtrlCondition) == 30, "SRelayAutoCtrlCondition is 30 bytes");

// One relay timing group: group mask, two group settings, ten timing entries.
struct SRelayTimingGroup {
    uint8_t groupMask;
    uint8_t settings[2];
    uint8_t entries[10][12];
};
static_assert(sizeof(SRelayTimingGroup) == 123, "SRelayTimingGroup is 123 bytes");

// The card clock: reserved, years since 2000, month 1..12, day, hour, minute,
// second, weekday 1..7 (Monday 1, Sunday 7).
struct SFuncCardTime {
    uint8_t reserved;
    uint8_t year;
    uint8_t month;
    uint8_t day;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    uint8_t weekday;
};
static_assert(sizeof(SFuncCardTime) == 8, "SFuncCardTime is 8 bytes");

constexpr int kFuncCardRelayNameSize = 448;
constexpr int kFuncCardBrightCurveSize = 1040;
constexpr int kFuncCardLuxmeterTableSize = 544;
constexpr int kFuncCardRelayCommandSize = 3;

// Detection record of one function card (1484 bytes). A new record is all
// zero; detection fills it from the card's reply frame in one of three formats.
struct SFuncCardInfo {
    uint8_t legacyStatus[292];        // 0: format B only
    uint32_t processorIndex;          // 292: the query target
    uint8_t port;                     // 296
    uint8_t reserved297[3];
    int32_t cardIndex;                // 300: position in the port's chain, 0..63
    uint16_t statusWord1;             // 304
    uint8_t reserved306[7];
    uint8_t statusByte1;              // 313
    uint8_t reserved314;
    uint8_t cascade;                  // 315: further cards may follow on this port
    uint8_t rawFrameFormat;           // 316
    uint8_t extendedFormat;           // 317
    uint16_t clockYear;               // 318
    uint8_t clockFields[4];           // 320
    uint8_t clockField5;              // 324
    uint8_t reserved325;
    uint16_t statusWord2;             // 326
    uint8_t statusByte2;              // 328
    uint8_t relayGroupPresent[4];     // 329
    uint8_t statusBit333;             // 333
    uint8_t statusTable[128];         // 334
    uint8_t statusBit462;             // 462
    uint8_t statusBit463;             // 463
    uint16_t modeWord;                // 464: its low byte selects the layout of modeFields
    uint8_t modeFields[11];           // 466
    uint8_t reserved477;
    uint16_t statusWord3;             // 478
    uint16_t statusWord4;             // 480
    uint8_t reserved482[16];
    uint8_t flagBits[7];              // 498
    uint8_t nibbleFullX;              // 505
    uint8_t bitsX[3];                 // 506
    uint8_t nibbleFull58;             // 509
    uint8_t bits58[2];                // 510
    uint8_t bit6Of102;                // 512
    uint8_t reserved513;
    SRelayAutoCtrlCondition autoCtrl; // 514
    SRelayTimingGroup timingGroups[4];// 544
    uint8_t relayNames[kFuncCardRelayNameSize]; // 1036
};
static_assert(sizeof(SFuncCardInfo) == 1484, "SFuncCardInfo is 1484 bytes");

#pragma pack(pop)

// A firmware image or read-back request of a function card.
struct SFuncCardUpgradeData {
    const uint8_t* pData = nullptr;
    int32_t length = 0;       // bytes
    uint8_t dataType = 0;
    int32_t startBlock = 0;   // 256-byte units
    int32_t tag = 0;          // its low byte is sent
};

// Argument of the factory reset: the caller's progress window, or null. With
// a window the reset may run on a worker thread; the caller keeps the window
// alive until operation kind 15 is idle again.
struct SResetFactoryParam {
    SProgressRange* pProgress = nullptr;
};

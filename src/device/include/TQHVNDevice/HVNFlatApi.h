#ifndef TQHVNDEVICE_HVNFLATAPI_H
#define TQHVNDEVICE_HVNFLATAPI_H
/*
 * The device library's flat C interface, for programs outside the system
 * (test stations, factory tools, other languages' scripts). Each function
 * drives one operation of the device the device manager currently holds as
 * its current device, and compiles as C11 and as C++17.
 *
 * Conventions
 * - Results are 32-bit result codes (0 success, failures 0xE083xxxx passed
 *   up unchanged) unless a function says otherwise.
 * - When the family object a function needs is absent (no current device,
 *   or a device of another processor family), an operation returns
 *   0xE0830040 and a getter its neutral value (0, 0.0 or NULL); out
 *   arguments are left as they are unless the function says otherwise.
 * - Arguments named "byte" are narrowed to their low 8 bits.
 * - Records passed by value are copied; the operation sees the copy.
 * - Records returned by address stay owned by the library: never free them
 *   and never keep them across a search, a detection of that family or
 *   HVNDisconnectAllDevice. In C their types are incomplete.
 * - IPv4 addresses are 32-bit values in network byte order (the first octet
 *   in the lowest-addressed byte); a device on a raw-Ethernet adapter has 0.
 * - No function takes a lock. A program that calls this interface from more
 *   than one thread, or beside another user of the same device manager,
 *   brackets its calls with the manager's lock itself (through
 *   GetHwDeviceManager). No exception leaves a function: one that escapes an
 *   operation is reported on standard error and the function returns E_FAIL
 *   (0x80004005), or its neutral value for a getter.
 * - Pointers the library does not write itself reach the operations as the
 *   caller gave them; the operations check what they check.
 */
#include <stddef.h>
#include <stdint.h>

#include "TQHVNDevice/TQHVNDeviceExport.h"

#define HVN_FLAT_API TQHVNDEVICE_EXPORT

#ifdef __cplusplus
#define HVN_FLAT_STATIC_ASSERT(cond, text) static_assert(cond, text)
#else
#define HVN_FLAT_STATIC_ASSERT(cond, text) _Static_assert(cond, text)
#endif

/* ---- records the library owns (incomplete in C) ---- */

#ifdef __cplusplus
class IDeviceManager;
struct SProgressRange;
#include "TQHVNDevice/FuncCardTypes.h"
#include "TQHVNDevice/ProcessorSRecords.h"
#include "TQHVNDevice/ProcessorZParams.h"
#include "TQHVNDevice/RcvLayoutSenderRecord.h"
#include "TQHVNDevice/ZProcessorRecord.h"
#else
typedef struct IDeviceManager IDeviceManager;
typedef struct SProgressRange SProgressRange;
typedef struct SFuncCardInfo SFuncCardInfo;                   /* detected function card */
typedef struct SRcvLayoutSenderRecord SRcvLayoutSenderRecord; /* detected S processor */
typedef struct SZProcessorRecord SZProcessorRecord;           /* detected Z processor */
#endif

/* ---- function-card records (the operation's own, C twins below) ---- */

#ifndef __cplusplus
#pragma pack(push, 1)
/* Automatic relay control: two header bytes, seven conditions (30 bytes). */
typedef struct SRelayAutoCondition {
    uint8_t first;
    uint8_t second;
    uint16_t value;
} SRelayAutoCondition;
typedef struct SRelayAutoCtrlCondition {
    uint8_t header[2];
    SRelayAutoCondition conditions[7];
} SRelayAutoCtrlCondition;
/* One relay timing group (123 bytes). */
typedef struct SRelayTimingGroup {
    uint8_t groupMask;
    uint8_t settings[2];
    uint8_t entries[10][12];
} SRelayTimingGroup;
/* Card clock: reserved (0), year - 2000, month, day, hour, minute, second,
 * day of week (Monday 1 .. Sunday 7). */
typedef struct SFuncCardTime {
    uint8_t reserved;
    uint8_t year;
    uint8_t month;
    uint8_t day;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    uint8_t weekday;
} SFuncCardTime;
#pragma pack(pop)
#endif

/* ---- S-family records taken by value (laid out as this interface fixes) ---- */

/* Real-time brightness and colour: brightness 0..1; `gamma` set sends the
 * brightness and the colour bytes through the 0.4 power curve. */
typedef struct SSSetRealtimeBrightColorTemp {
    float brightness;            /* byte 0 */
    uint8_t red;                 /* byte 4 */
    uint8_t green;               /* byte 5 */
    uint8_t blue;                /* byte 6 */
    uint8_t reserved7;
    uint16_t colourTemperature;  /* byte 8 */
    uint8_t reserved10[2];
    uint8_t gamma;               /* byte 12 */
    uint8_t reserved13[3];
} SSSetRealtimeBrightColorTemp;
HVN_FLAT_STATIC_ASSERT(sizeof(SSSetRealtimeBrightColorTemp) == 16, "16-byte record");

/* Network address: mode, then the address and two further values (host
 * order; they go out most significant byte first). */
typedef struct SSSetIPAddr {
    uint8_t mode;                /* byte 0 */
    uint8_t reserved1[3];
    uint32_t address;            /* byte 4 */
    uint32_t value8;             /* byte 8 */
    uint32_t value12;            /* byte 12 */
} SSSetIPAddr;
HVN_FLAT_STATIC_ASSERT(sizeof(SSSetIPAddr) == 16, "16-byte record");

/* Brightness in percent; `linear` set scales it linearly, clear through the
 * 0.4 power curve. */
typedef struct SSSetBrightness {
    uint8_t linear;              /* byte 0 */
    uint8_t reserved1[3];
    int32_t percent;             /* byte 4 */
} SSSetBrightness;
HVN_FLAT_STATIC_ASSERT(sizeof(SSSetBrightness) == 8, "8-byte record");

/* Colour temperature; `gamma` set sends the colour bytes through the 0.4
 * power curve. */
typedef struct SSSetColorTemperature {
    uint8_t gamma;               /* byte 0 */
    uint8_t red;                 /* byte 1 */
    uint8_t green;               /* byte 2 */
    uint8_t blue;                /* byte 3 */
    uint8_t fourth;              /* byte 4 */
    uint8_t reserved5;
    uint16_t colourTemperature;  /* byte 6 */
} SSSetColorTemperature;
HVN_FLAT_STATIC_ASSERT(sizeof(SSSetColorTemperature) == 8, "8-byte record");

/* Start time of the processor clock. */
typedef struct SSSetRTCBeginTime {
    uint16_t year;               /* byte 0 */
    uint8_t month;               /* byte 2 */
    uint8_t day;                 /* byte 3 */
    uint8_t dayOfWeek;           /* byte 4 */
    uint8_t hour;                /* byte 5 */
    uint8_t minute;              /* byte 6 */
    uint8_t second;              /* byte 7 */
} SSSetRTCBeginTime;
HVN_FLAT_STATIC_ASSERT(sizeof(SSSetRTCBeginTime) == 8, "8-byte record");

typedef struct SSSetTestMode {
    uint8_t mode;                /* byte 0 */
    uint8_t reserved1[3];
    uint16_t valueA;             /* byte 4 */
    uint16_t valueB;             /* byte 6 */
} SSSetTestMode;
HVN_FLAT_STATIC_ASSERT(sizeof(SSSetTestMode) == 8, "8-byte record");

typedef struct SSSetSeamColorEnable {
    uint8_t enable;              /* byte 0 */
    uint8_t reserved1;
    uint16_t value2;             /* byte 2 */
    uint16_t value4;             /* byte 4 */
    uint8_t reserved6[2];
    uint16_t value8;             /* byte 8 */
    uint16_t value10;            /* byte 10: its low byte is sent */
    uint16_t value12;            /* byte 12 */
    uint16_t value14;            /* byte 14: its low byte is sent */
} SSSetSeamColorEnable;
HVN_FLAT_STATIC_ASSERT(sizeof(SSSetSeamColorEnable) == 16, "16-byte record");

typedef struct SSSetSeamCrosshairsCoordinate {
    uint8_t enable;              /* byte 0 */
    uint8_t reserved1;
    uint16_t value2;             /* byte 2 */
    uint8_t byte4;               /* byte 4 */
    uint8_t reserved5;
    uint16_t values[5];          /* bytes 6 .. 15 */
} SSSetSeamCrosshairsCoordinate;
HVN_FLAT_STATIC_ASSERT(sizeof(SSSetSeamCrosshairsCoordinate) == 16, "16-byte record");

/* ---- S-family records taken by address (the operation's own) ---- */

#ifdef __cplusplus
using SSSetDMXParam = SSDmxParam;
using SSSetPictureAdjust = SSPictureAdjust;
using SSSetPrcPortArea = SSPortAreas;
using SSSetPeriodBrightTable = SSPeriodBrightTable;
using SSSendEDIDParam = SSEdidParam;
#else
/* Eight switch bytes, then 30 bytes sent as they are. */
typedef struct SSSetDMXParam {
    uint8_t switches[8];
    uint8_t data[30];
} SSSetDMXParam;
/* A switch, then the four values at bytes 4 .. 19, sent as they are. */
typedef struct SSSetPictureAdjust {
    uint8_t enable;
    int32_t valueA;
    float levelA;
    int32_t valueB;
    float levelB;
} SSSetPictureAdjust;
/* Six output-port areas. */
typedef struct SSSetPrcPortArea {
    struct {
        uint16_t x;
        uint16_t y;
        uint16_t width;
        uint16_t height;
    } ports[6];
} SSSetPrcPortArea;
/* The timed brightness table: at most 96 bytes at pTable are sent or read;
 * `enabled` is read back, not sent. */
typedef struct SSSetPeriodBrightTable {
    uint8_t enabled;
    uint8_t value;
    uint32_t length;
    uint8_t* pTable;
} SSSetPeriodBrightTable;
/* An EDID block; `length` must be at least 256. */
typedef struct SSSendEDIDParam {
    uint8_t bytes[256];
    int32_t length;
} SSSendEDIDParam;
#endif

/* ---- Z-family records (named after their functions; the operation's own) ---- */

#ifdef __cplusplus
// SZSaveSettings, SZSerialNumber, SZTime, SZArtnetParam, SZTestMode,
// SZCustomProductType, SZPortBrightInfo, SZOnePortArea, SZAllPortAreas,
// SZPortGroupInfo, SZComplexLayout, SZSplitLinePosition, SZCameraCorrect,
// SZColorCubeData, SZColorCubeSThreshold, SZPictureAdjust and
// SZVideoJointOffset are the operations' records of those names.
using SZName = SZProcessorName;
using SZIPAddr = SZIpAddr;
using SZPortOutputDisable = SZStoredBytes<8>;
using SZPortBackupFlags = SZStoredBytes<8>;
using SZSeamColorEnable = SZSeamColor;
using SZSeamCrosshairsCoordinate = SZSeamCrosshairs;
using SZ3DOutputOrder = SZByteDword;
using SZ3DInputPosition = SZByteDword;
using SZ3DRightInputSignal = SZStoredBytes<8>;
using SZCustomOutputColorSpace = SZStoredBytes<32>;
using SZRGBBrightness = SZStoredBytes<12>;
using SZAfterCaliScreenColorBright = SZCaliColorBright;
using SZBeforeCaliScreenColorBright = SZCaliColorBright;
using SZColorCubeGamma = SZDwordWord;
using SZEDIDParam = SZEdidParam;
using SZEDIDWithExData = SZEdidExData;
using SZLayerAlphaParam = SZLayerAlpha;
using SZLayerPostionSizeParam = SZLayerPositionSize;
using SZLayerZoomAndSize = SZDwordWord;
using SZLayerOriPostionSize = SZLayerOriPositionSize;
using SZVideoInputClipInfo = SZVideoInputClip;
using SZVerticalSyncFrequency = SZVerticalSync;
using SZPresetParamName = SZPresetName;
using SZPrcAudioParam = SZAudioParam;
#else
#pragma pack(push, 1)
/* An output-port area: x, y, width, height. */
typedef struct SZPortArea {
    uint16_t x;
    uint16_t y;
    uint16_t width;
    uint16_t height;
} SZPortArea;
#pragma pack(pop)

/* `mode` goes out with bit 1 also set when `keep` is non-zero. */
typedef struct SZSaveSettings { uint8_t mode; uint8_t keep; } SZSaveSettings;
typedef struct SZName { char text[64]; } SZName;
typedef struct SZSerialNumber { char text[32]; } SZSerialNumber;
typedef struct SZTime { uint32_t value; uint16_t word; uint8_t byte; } SZTime;
/* Addresses in host order; they go out most significant byte first. */
typedef struct SZIPAddr { uint8_t mode; uint32_t addresses[3]; } SZIPAddr;
typedef struct SZArtnetParam {
    uint16_t universe;
    uint8_t mode;
    uint8_t bytes[16];
    uint32_t value;
    uint16_t word;
} SZArtnetParam;
typedef struct SZTestMode { uint8_t mode; uint32_t value; uint16_t word; uint8_t byte; } SZTestMode;
typedef struct SZCustomProductType { char text[16]; } SZCustomProductType;
typedef struct SZPortOutputDisable { uint8_t bytes[8]; } SZPortOutputDisable;
typedef struct SZPortBackupFlags { uint8_t bytes[8]; } SZPortBackupFlags;
/* The leading bytes are not sent. */
typedef struct SZPortBrightInfo { uint8_t reserved[8]; float values[64]; } SZPortBrightInfo;
typedef struct SZOnePortArea { uint8_t port; SZPortArea area; } SZOnePortArea;
typedef struct SZAllPortAreas { SZPortArea areas[44]; } SZAllPortAreas;
/* Each entry goes out with its first 8 bytes moved behind the other 32. */
typedef struct SZPortGroupInfo { uint8_t first; uint8_t entries[16][40]; } SZPortGroupInfo;
/* Entry values go out most significant byte first. */
typedef struct SZComplexLayout {
    uint16_t first;
    uint8_t second;
    uint16_t third;
    uint16_t entries[128][5];
} SZComplexLayout;
typedef struct SZSplitLinePosition { uint16_t count; uint16_t values[32]; } SZSplitLinePosition;
typedef struct SZCameraCorrect { uint8_t first; uint16_t values[13]; uint8_t last; } SZCameraCorrect;
/* `unsent` is not sent; values[1] and values[3] go out as their low byte. */
typedef struct SZSeamColorEnable {
    uint8_t enable;
    uint32_t value;
    uint16_t unsent;
    uint16_t values[4];
} SZSeamColorEnable;
typedef struct SZSeamCrosshairsCoordinate {
    uint8_t enable;
    uint16_t position;
    uint8_t byte;
    uint8_t bytes[8];
    uint16_t word;
} SZSeamCrosshairsCoordinate;
typedef struct SZ3DOutputOrder { uint8_t byte; uint32_t value; } SZ3DOutputOrder;
typedef struct SZ3DInputPosition { uint8_t byte; uint32_t value; } SZ3DInputPosition;
typedef struct SZ3DRightInputSignal { uint8_t bytes[8]; } SZ3DRightInputSignal;
typedef struct SZCustomOutputColorSpace { uint8_t bytes[32]; } SZCustomOutputColorSpace;
typedef struct SZRGBBrightness { uint8_t bytes[12]; } SZRGBBrightness;
typedef struct SZAfterCaliScreenColorBright { uint8_t mode; uint32_t values[8]; float level; } SZAfterCaliScreenColorBright;
typedef struct SZBeforeCaliScreenColorBright { uint8_t mode; uint32_t values[8]; float level; } SZBeforeCaliScreenColorBright;
typedef struct SZColorCubeGamma { uint32_t value; uint16_t word; } SZColorCubeGamma;
typedef struct SZColorCubeData { uint32_t index; uint8_t bytes[84]; } SZColorCubeData;
typedef struct SZColorCubeSThreshold { uint32_t first; uint32_t second; } SZColorCubeSThreshold;
typedef struct SZPictureAdjust { uint8_t first; uint8_t bytes[8]; uint32_t value; float level; } SZPictureAdjust;
/* b[0] .. b[5] become bits 1 to 6 of one byte; b[6] is sent with bit 3 set
 * when b[7] is zero and bit 4 set when b[8] is non-zero. */
typedef struct SZEDIDParam { uint32_t value; uint16_t word; uint8_t b[9]; } SZEDIDParam;
/* An EDID of 128 or 256 bytes (the caller's) for an input port. */
typedef struct SZEDIDWithExData { uint8_t port; const uint8_t* edid; int32_t length; } SZEDIDWithExData;
typedef struct SZLayerAlphaParam { uint8_t layer; float alpha; } SZLayerAlphaParam;
typedef struct SZLayerPostionSizeParam { uint8_t bytes[8]; uint16_t value; } SZLayerPostionSizeParam;
typedef struct SZLayerZoomAndSize { uint32_t value; uint16_t word; } SZLayerZoomAndSize;
typedef struct SZLayerOriPostionSize { uint8_t layer; uint8_t bytes[8]; } SZLayerOriPostionSize;
typedef struct SZVideoInputClipInfo { uint8_t first; uint8_t second; uint8_t bytes[8]; } SZVideoInputClipInfo;
typedef struct SZJointOffsetEntry { uint8_t first; uint8_t second; uint16_t values[6]; } SZJointOffsetEntry;
typedef struct SZVideoJointOffset {
    uint8_t first;
    uint32_t value;
    uint8_t second;
    SZJointOffsetEntry entries[4];
} SZVideoJointOffset;
/* `second` goes out with bit 1 also set when `flag` is non-zero. */
typedef struct SZVerticalSyncFrequency { uint8_t first; uint8_t second; uint32_t flag; } SZVerticalSyncFrequency;
typedef struct SZPresetParamName { uint8_t index; char text[48]; } SZPresetParamName;
typedef struct SZPrcAudioParam { uint8_t first; uint8_t second; } SZPrcAudioParam;
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The process-wide device manager (built on first use; never freed by the
 * caller). Programs that need a search mode, the raw-Ethernet sender or an
 * address search use it. */
HVN_FLAT_API IDeviceManager* GetHwDeviceManager(void);

/* ---- device level ---- */

/* Searches every device (its own result is dropped), then detects the
 * processors of the current device: that detection's result. */
HVN_FLAT_API int HVNSearchAllDevice(void);
/* Number of processors held for the current device; 0 without one. */
HVN_FLAT_API int HVNGetDeviceCounts(void);
/* Processor family of the current device (1 S, 2 Z, 4 V, 16 processor on
 * the PC's raw-Ethernet adapter) into *family. A null `family` gives
 * 0xE0830001. */
HVN_FLAT_API int HVNGetDeviceClass(int* family);
/* 1 when the current device is reached over the network, else 0. */
HVN_FLAT_API unsigned char HVNGetDeviceIsNetConnected(void);
/* The current device's IPv4 address into *address; 0xE0831032 when none is known. */
HVN_FLAT_API int HVNGetCurDeviceIp(int* address);
/* The number of devices n; with a non-null `addresses` (room for n values)
 * each device's IPv4 address in the manager's order. */
HVN_FLAT_API int HVNGetAllDeviceIp(int* addresses);
HVN_FLAT_API int HVNDisconnectAllDevice(void);

/* ---- function cards ----
 * processor: -1 or 65535 every processor (detection); port: a byte, 255
 * every port; card: the position in the port's chain. */

HVN_FLAT_API int HVNFuncCardDetectAll(int processor, int port);
HVN_FLAT_API int HVNFuncCardDetectOne(int processor, int port, int card);
HVN_FLAT_API SFuncCardInfo* HVNFuncCardGetInfo(int index);
/* The first card matching all three (-1 matches any). */
HVN_FLAT_API SFuncCardInfo* HVNFuncCardGetInfoEx(int processor, int port, int card);
HVN_FLAT_API int HVNFuncCardGetCount(void);
HVN_FLAT_API int HVNFuncCardSaveFuncCardParam(int processor, int port, int card, int flag);
/* 1040 curve bytes, sent as they are. */
HVN_FLAT_API int HVNFuncCardSetBrightCurveParam(int processor, int port, int card, const void* curve);
/* 544 table bytes, sent as they are. */
HVN_FLAT_API int HVNFuncCardSetLuxmeterTable(int processor, int port, int card, const void* table);
HVN_FLAT_API int HVNFuncCardSetRelayAutoCtrlCondition(int processor, int port, int card,
                                                      const SRelayAutoCtrlCondition* condition);
/* Three relay state bytes. */
HVN_FLAT_API int HVNFuncCardSetRelayManually(int processor, int port, int card, const void* states);
HVN_FLAT_API int HVNFuncCardSetRelayTimingCtrlCmd(int processor, int port, int card, const SRelayTimingGroup* group);
/* The relay names (448 bytes). */
HVN_FLAT_API int HVNFuncCardSetRelayNameInfo(int processor, int port, int card, const void* names);
HVN_FLAT_API int HVNFuncCardSetFuncCardTime(int processor, int port, int card, SFuncCardTime time);
/* With a progress window (kept alive by the caller until the reset is over)
 * the reset may run on a worker of the library and this returns at once;
 * with NULL it completes before returning. */
HVN_FLAT_API int HVNFuncCardResetFactory(int processor, int port, int card, SProgressRange* progress);

/* ---- media players (what the detection reply of the current device said) ---- */

HVN_FLAT_API unsigned char HVNCastPodGetIsUSBConnected(void);
/* Output ports of the player's model; 0 for a model not known or another device. */
HVN_FLAT_API int HVNCastPodGetPortCount(void);
/* The version text with its dots removed, read as a decimal number. */
HVN_FLAT_API int HVNCastPodGetVersion(void);
/* Each copies its text with the terminator into `text` (`size` bytes): 0
 * when it fitted, else the bounded copy's error number (the buffer then holds
 * an empty text); 0xE0830040 without a current device. */
HVN_FLAT_API int HVNCastPodGetSerial(char* text, int size);
HVN_FLAT_API int HVNCastPodGetIPAddr(char* text, int size);
HVN_FLAT_API int HVNCastPodGetType(char* text, int size);
HVN_FLAT_API int HVNCastPodGetName(char* text, int size);
HVN_FLAT_API int HVNCastPodGetVersionString(char* text, int size);

/* ---- S-family processors ----
 * processor: an index in the device's chain (-1, 255 and 65535 every
 * processor); list: `count` such indices. A null record address gives
 * 0xE0830001. */

HVN_FLAT_API int HVNProcessorSDetectAll(void);
HVN_FLAT_API int HVNProcessorSDetectOne(int processor);
HVN_FLAT_API SRcvLayoutSenderRecord* HVNProcessorSGetInfo(int index);
/* The record's port count; 0 without a record at that index. */
HVN_FLAT_API int HVNProcessorSGetPortCount(int index);
HVN_FLAT_API double HVNProcessorSGetPortUsePercent(int index, int width, int height);
/* On entry *length is the size of `text`, on return the text's length;
 * without an S processor *length becomes 0 (a null `length` stays unwritten). */
HVN_FLAT_API void HVNProcessorSGetTypeNameAndVersion(int index, char* text, int* length);
HVN_FLAT_API int HVNProcessorSSetRealtimeBrightColorTemp(int processor, SSSetRealtimeBrightColorTemp value);
HVN_FLAT_API int HVNProcessorSSetScreenShowOnOrOff(int processor, int value);
HVN_FLAT_API int HVNProcessorSSetBanAllPortOutput(int processor, int value);
HVN_FLAT_API int HVNProcessorSSetScreenLocked(int processor, int value);
/* 21 name bytes. */
HVN_FLAT_API int HVNProcessorSSetName(int processor, const void* name);
HVN_FLAT_API int HVNProcessorSSetDMXParam(const int* list, int count, const SSSetDMXParam* value);
HVN_FLAT_API int HVNProcessorSSetIPAddr(const int* list, int count, SSSetIPAddr value);
HVN_FLAT_API int HVNProcessorSSetLayoutFromProcessor(int processor, int value);
HVN_FLAT_API int HVNProcessorSSetBrightness(const int* list, int count, SSSetBrightness value);
HVN_FLAT_API int HVNProcessorSSetColorTemperature(const int* list, int count, SSSetColorTemperature value);
HVN_FLAT_API int HVNProcessorSSetEnablePeriodBrightAdj(const int* list, int count, int value);
HVN_FLAT_API int HVNProcessorSSetPictureAdjust(const int* list, int count, const SSSetPictureAdjust* value);
HVN_FLAT_API int HVNProcessorSSaveSettings(const int* list, int count);
/* `unused` is not read. */
HVN_FLAT_API int HVNProcessorSResetFactory(int processor, void* unused);
HVN_FLAT_API int HVNProcessorSSetRTCBeginTime(int processor, SSSetRTCBeginTime value);
HVN_FLAT_API int HVNProcessorSSetTestMode(int processor, SSSetTestMode value);
/* 29 record bytes. */
HVN_FLAT_API int HVNProcessorSSetCameraCorrect(int processor, const void* record);
HVN_FLAT_API int HVNProcessorSSetSeamColorEnable(int processor, SSSetSeamColorEnable value);
HVN_FLAT_API int HVNProcessorSSetSeamCrosshairsCoordinate(int processor, SSSetSeamCrosshairsCoordinate value);
HVN_FLAT_API int HVNProcessorSSetPrcPortArea(int processor, const SSSetPrcPortArea* value);
/* Every processor (-1, 65535) is refused with 0xE0830003. */
HVN_FLAT_API int HVNProcessorSSetPeriodBrightTable(int processor, const SSSetPeriodBrightTable* value);
HVN_FLAT_API int HVNProcessorSGetPeriodBrightTable(int processor, SSSetPeriodBrightTable* value);
HVN_FLAT_API int HVNProcessorSSendEDIDParam(int processor, const SSSendEDIDParam* value);

/* ---- Z-family processors ----
 * processor: a processor number as its detection record gives it; index: a
 * position in the list of held Z processors. Every setter takes a list of
 * processor numbers and its count first (the one number 0xFFFFFFFF: every
 * processor of the chain) and sends one command to each. */

HVN_FLAT_API int HVNProcessorZDetectAll(void);
/* `option`: low byte set refreshes the held record from the reply. */
HVN_FLAT_API int HVNProcessorZDetectOne(unsigned int processor, unsigned short option);
/* Sends nothing; 0 while a Z processor is current. */
HVN_FLAT_API int HVNProcessorZDetectPrcRotateParam(unsigned int processor, int value, const void* param);
HVN_FLAT_API SZProcessorRecord* HVNProcessorZGetInfo(int index);
/* `noHalving` (a byte): 0 halves the count of the dual-link models. */
HVN_FLAT_API int HVNProcessorZGetPortCount(int index, int noHalving);
HVN_FLAT_API double HVNProcessorZGetPortUsePercent(unsigned int processor, int width, int height);
/* On entry *length is the size of `text`, on return the text's length;
 * without a Z processor *length becomes 0 (a null `length` stays unwritten). */
HVN_FLAT_API void HVNProcessorZGetTypeName(unsigned int processor, char* text, int* length);
HVN_FLAT_API void HVNProcessorZGetTypeNameAndVersion(unsigned int processor, char* text, int* length);

/* Processor-wide settings. */
HVN_FLAT_API int HVNProcessorZSaveSettings(const unsigned int* list, int count, SZSaveSettings value);
HVN_FLAT_API int HVNProcessorZResetFactory(const unsigned int* list, int count);
HVN_FLAT_API int HVNProcessorZSetName(const unsigned int* list, int count, SZName value);
HVN_FLAT_API int HVNProcessorZSetSerialNumber(const unsigned int* list, int count, SZSerialNumber value);
HVN_FLAT_API int HVNProcessorZSetTime(const unsigned int* list, int count, SZTime value);
HVN_FLAT_API int HVNProcessorZSetIPAddr(const unsigned int* list, int count, SZIPAddr value);
HVN_FLAT_API int HVNProcessorZSetArtnetParam(const unsigned int* list, int count, SZArtnetParam value);
HVN_FLAT_API int HVNProcessorZSetCmdBatchFinished(const unsigned int* list, int count);
HVN_FLAT_API int HVNProcessorZSetTestMode(const unsigned int* list, int count, SZTestMode value);
HVN_FLAT_API int HVNProcessorZSetTestModeFPS(const unsigned int* list, int count, unsigned char value);
HVN_FLAT_API int HVNProcessorZSetIsShowProductType(const unsigned int* list, int count, unsigned char value);
HVN_FLAT_API int HVNProcessorZSetCustomProductType(const unsigned int* list, int count, SZCustomProductType value);
HVN_FLAT_API int HVNProcessorZSetJT4RelayStatus(const unsigned int* list, int count, unsigned char value);

/* Screen, outputs and layout. */
HVN_FLAT_API int HVNProcessorZSetScreenShowOnOrOff(const unsigned int* list, int count, unsigned char value);
HVN_FLAT_API int HVNProcessorZSetScreenLocked(const unsigned int* list, int count, unsigned char value);
HVN_FLAT_API int HVNProcessorZSetZeroDelayEnable(const unsigned int* list, int count, unsigned char value);
HVN_FLAT_API int HVNProcessorZSetAllPortOutputEnable(const unsigned int* list, int count, unsigned char value);
HVN_FLAT_API int HVNProcessorZSetFiberOrPortOutput(const unsigned int* list, int count, unsigned char value);
HVN_FLAT_API int HVNProcessorZSetPortOutputColorDepth(const unsigned int* list, int count, unsigned char value);
HVN_FLAT_API int HVNProcessorZSetPortOutputDisable(const unsigned int* list, int count, SZPortOutputDisable value);
HVN_FLAT_API int HVNProcessorZSetPortBackupFlags(const unsigned int* list, int count, SZPortBackupFlags value);
HVN_FLAT_API int HVNProcessorZSetPortBrightInfo(const unsigned int* list, int count, SZPortBrightInfo value);
HVN_FLAT_API int HVNProcessorZSetOnePortArea(const unsigned int* list, int count, SZOnePortArea value);
HVN_FLAT_API int HVNProcessorZSetAllPortAreas(const unsigned int* list, int count, SZAllPortAreas value);
HVN_FLAT_API int HVNProcessorZSetPortGroupInfo(const unsigned int* list, int count, SZPortGroupInfo value);
HVN_FLAT_API int HVNProcessorZSetLayoutFromProcessor(const unsigned int* list, int count, unsigned char value);
HVN_FLAT_API int HVNProcessorZSetComplexLayout(const unsigned int* list, int count, SZComplexLayout value);
/* Four bytes sent as they are (the value's memory image). */
HVN_FLAT_API int HVNProcessorZSetBackgroundSizeParam(const unsigned int* list, int count, unsigned int value);
HVN_FLAT_API int HVNProcessorZSetSplitLineVisible(const unsigned int* list, int count, unsigned char value);
HVN_FLAT_API int HVNProcessorZSetSplitLinePosition(const unsigned int* list, int count, SZSplitLinePosition value);
HVN_FLAT_API int HVNProcessorZSetRotateEnable(const unsigned int* list, int count, unsigned char value);
HVN_FLAT_API int HVNProcessorZSetCameraCorrect(const unsigned int* list, int count, SZCameraCorrect value);
HVN_FLAT_API int HVNProcessorZSetSeamColorEnable(const unsigned int* list, int count, SZSeamColorEnable value);
HVN_FLAT_API int HVNProcessorZSetSeamCrosshairsCoordinate(const unsigned int* list, int count,
                                                          SZSeamCrosshairsCoordinate value);
HVN_FLAT_API int HVNProcessorZSet3DEnable(const unsigned int* list, int count, unsigned char value);
HVN_FLAT_API int HVNProcessorZSet3DOutputOrder(const unsigned int* list, int count, SZ3DOutputOrder value);
HVN_FLAT_API int HVNProcessorZSet3DInputPosition(const unsigned int* list, int count, SZ3DInputPosition value);
HVN_FLAT_API int HVNProcessorZSet3DRightInputSignal(const unsigned int* list, int count, SZ3DRightInputSignal value);
/* Sends nothing; 0 while a Z processor is current. */
HVN_FLAT_API int HVNProcessorZSetRotateParam(unsigned int processor, int value, const void* param);

/* Colour and picture. */
HVN_FLAT_API int HVNProcessorZSetBetterGrayEnable(const unsigned int* list, int count, unsigned char value);
HVN_FLAT_API int HVNProcessorZSetHDRStatusMode(const unsigned int* list, int count, unsigned char value);
HVN_FLAT_API int HVNProcessorZSetHDRDynamicCaliEnable(const unsigned int* list, int count, unsigned char value);
HVN_FLAT_API int HVNProcessorZSetColorSpaceMode(const unsigned int* list, int count, unsigned char value);
HVN_FLAT_API int HVNProcessorZSetCustomOutputColorSpace(const unsigned int* list, int count,
                                                        SZCustomOutputColorSpace value);
HVN_FLAT_API int HVNProcessorZSetScreenColorSpace(const unsigned int* list, int count, unsigned char value);
HVN_FLAT_API int HVNProcessorZSetScreenColorSpaceBright(const unsigned int* list, int count, unsigned short value);
HVN_FLAT_API int HVNProcessorZSetBrightness(const unsigned int* list, int count, float value);
HVN_FLAT_API int HVNProcessorZSetColorTemp(const unsigned int* list, int count, unsigned short value);
HVN_FLAT_API int HVNProcessorZSetColorTemperatureFlag(const unsigned int* list, int count, unsigned char value);
HVN_FLAT_API int HVNProcessorZSetRGBBrightness(const unsigned int* list, int count, SZRGBBrightness value);
HVN_FLAT_API int HVNProcessorZSetAfterCaliScreenColorBright(const unsigned int* list, int count,
                                                            SZAfterCaliScreenColorBright value);
HVN_FLAT_API int HVNProcessorZSetBeforeCaliScreenColorBright(const unsigned int* list, int count,
                                                             SZBeforeCaliScreenColorBright value);
HVN_FLAT_API int HVNProcessorZSetPreciseColorManagementEnable(const unsigned int* list, int count, unsigned char value);
HVN_FLAT_API int HVNProcessorZSetColorCubeEnable(const unsigned int* list, int count, unsigned char value);
HVN_FLAT_API int HVNProcessorZSetColorCubeGamma(const unsigned int* list, int count, SZColorCubeGamma value);
HVN_FLAT_API int HVNProcessorZSetColorCubeData(const unsigned int* list, int count, SZColorCubeData value);
HVN_FLAT_API int HVNProcessorZSetPictureAdjust(const unsigned int* list, int count, SZPictureAdjust value);
HVN_FLAT_API int HVNProcessorZSetPrcPictureEnable(const unsigned int* list, int count, unsigned char value);

/* Inputs, layers, synchronisation, presets and audio. */
HVN_FLAT_API int HVNProcessorZSetEDIDParam(const unsigned int* list, int count, SZEDIDParam value);
/* 0xE0830000 without sending when the EDID is absent or not 128 or 256 bytes. */
HVN_FLAT_API int HVNProcessorZSetEDIDWithExData(const unsigned int* list, int count, SZEDIDWithExData value);
HVN_FLAT_API int HVNProcessorZSetLayerInputSignal(const unsigned int* list, int count, unsigned short value);
HVN_FLAT_API int HVNProcessorZSetLayerAlphaParam(const unsigned int* list, int count, SZLayerAlphaParam value);
HVN_FLAT_API int HVNProcessorZSetLayerPostionSizeParam(const unsigned int* list, int count,
                                                       SZLayerPostionSizeParam value);
HVN_FLAT_API int HVNProcessorZSetLayerZoomAndSize(const unsigned int* list, int count, SZLayerZoomAndSize value);
HVN_FLAT_API int HVNProcessorZSetLayerOriPostionSize(const unsigned int* list, int count, SZLayerOriPostionSize value);
HVN_FLAT_API int HVNProcessorZSetVideoInputClipInfo(const unsigned int* list, int count, SZVideoInputClipInfo value);
HVN_FLAT_API int HVNProcessorZSetVideoBalanceSetting(const unsigned int* list, int count, unsigned int value);
HVN_FLAT_API int HVNProcessorZSetVideoGrayscaleRange(const unsigned int* list, int count, unsigned short value);
HVN_FLAT_API int HVNProcessorZSetVideoJointOffset(const unsigned int* list, int count, SZVideoJointOffset value);
/* The byte goes out with its lowest bit inverted. */
HVN_FLAT_API int HVNProcessorZSetInputAutoSwitch(const unsigned int* list, int count, unsigned char value);
HVN_FLAT_API int HVNProcessorZSetHDMIDPSwitch(const unsigned int* list, int count, unsigned char value);
HVN_FLAT_API int HVNProcessorZSetPresetVideoSource(const unsigned int* list, int count, unsigned short value);
HVN_FLAT_API int HVNProcessorZSetTakeVideoSourceSwitch(const unsigned int* list, int count);
HVN_FLAT_API int HVNProcessorZSetSyncSignalSource(const unsigned int* list, int count, unsigned char value);
HVN_FLAT_API int HVNProcessorZSetVerticalSyncFrequency(const unsigned int* list, int count,
                                                       SZVerticalSyncFrequency value);
HVN_FLAT_API int HVNProcessorZSetVerticalSyncTime(const unsigned int* list, int count, unsigned int value);
HVN_FLAT_API int HVNProcessorZSetInsideVsyncFreq(const unsigned int* list, int count, unsigned int value);
HVN_FLAT_API int HVNProcessorZSetFadingEnable(const unsigned int* list, int count, unsigned char value);
HVN_FLAT_API int HVNProcessorZSetFadingTime(const unsigned int* list, int count, unsigned short value);
HVN_FLAT_API int HVNProcessorZSetSavePresetParam(const unsigned int* list, int count, unsigned char value);
HVN_FLAT_API int HVNProcessorZSetLoadPresetParam(const unsigned int* list, int count, unsigned char value);
HVN_FLAT_API int HVNProcessorZSetPresetParamName(const unsigned int* list, int count, SZPresetParamName value);
HVN_FLAT_API int HVNProcessorZSetInputAudioSwitch(const unsigned int* list, int count, unsigned char value);
HVN_FLAT_API int HVNProcessorZSetPrcAudioParam(const unsigned int* list, int count, SZPrcAudioParam value);

#ifdef __cplusplus
} // extern "C"

// Exported under its C++ name, which encodes the parameter list: a C program
// reaches it with dlsym of "_Z35HVNProcessorZSetColorCubeSThresholdPji21SZColorCubeSThreshold".
HVN_FLAT_API int HVNProcessorZSetColorCubeSThreshold(unsigned int* list, int count, SZColorCubeSThreshold value);
#endif

#endif /* TQHVNDEVICE_HVNFLATAPI_H */

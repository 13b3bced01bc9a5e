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
 *
 * What the flat functions do not reach
 * - The search mode and the raw-Ethernet sender are the device manager's
 *   own (IDeviceManager::SetSearchMode with the values of
 *   TQHVNDevice/SearchModes.h, GetNetAdapters, StartSender), as are the
 *   alternative class codes (SetAltClassFlag) and searches of given
 *   addresses (SearchDevicesByAddress). HVNSearchAllDevice searches as the
 *   manager was set up: by default the network, so a pure C program finds
 *   no receiving card behind one of the PC's adapters. A program reaches
 *   these calls through a few lines of C++ of its own on GetHwDeviceManager()
 *   (the README, "Driving devices from another program", shows them).
 * - A card's serial number and firmware version have no functions: read
 *   them from the card record HVNReceiverGetInfo or HVNReceiverGetInfoEx
 *   returns, at the byte offsets HVN_RCV_RECORD_* below.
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
#include "TQHVNDevice/ProcessorVRecords.h"
#include "TQHVNDevice/ProcessorZParams.h"
#include "TQHVNDevice/RcvLayoutSenderRecord.h"
#include "TQHVNDevice/ZProcessorRecord.h"
#else
typedef struct IDeviceManager IDeviceManager;
typedef struct SProgressRange SProgressRange;
typedef struct SFuncCardInfo SFuncCardInfo;                   /* detected function card */
typedef struct SRcvLayoutSenderRecord SRcvLayoutSenderRecord; /* detected S processor */
typedef struct SZProcessorRecord SZProcessorRecord;           /* detected Z processor */
/* What the library holds about a V processor. */
typedef struct SVPortGroupRecord SVPortGroupRecord;
typedef struct SVBasicInfo SVBasicInfo;
typedef struct SVOtherInfo SVOtherInfo;
typedef struct SBoardDescriptor SBoardDescriptor;
typedef struct SNetPortRecord SNetPortRecord;
typedef struct SProgramVersionEntry SProgramVersionEntry;
typedef struct SScreenGroupColor SScreenGroupColor;
typedef struct SScreenState SScreenState;
typedef struct SScreenGroupOutputSplice SScreenGroupOutputSplice;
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

/* ---- V-family records taken by value ----
 * Each is named after its function (SV + the name after HVNProcessorV) and
 * has the fields, in order, of the record the operation reads; the library
 * copies it into that record. Input records begin with the board slot and
 * the input number, screen-group records with the group. Several functions
 * share a layout: the field lists below are written once. */

#define HVN_V_INPUT_BYTE_FIELDS      int32_t slot; int32_t input; uint8_t value;
#define HVN_V_INPUT_VALUE16_FIELDS   int32_t slot; int32_t input; uint16_t value;
#define HVN_V_INPUT_POSITION_FIELDS  int32_t slot; int32_t input; uint8_t position[4];
#define HVN_V_SCENE_FIELDS           int32_t group; uint16_t scene;
#define HVN_V_GROUP_BYTE_FIELDS      int32_t group; uint8_t value;
#define HVN_V_GROUP_VALUE16_FIELDS   int32_t group; uint16_t value;
#define HVN_V_GROUP_VALUE32_FIELDS   int32_t group; uint32_t value;
#define HVN_V_GROUP_MEASURED_FIELDS  int32_t group; uint8_t data[48];
/* A layer or an output of a group by its index, with a rectangle. */
#define HVN_V_GROUP_RECT_FIELDS      int32_t group; uint32_t index; int32_t x; int32_t y; int32_t width; int32_t height;
/* Port groups: a count of 1 to 16, then that many entries. */
#define HVN_V_PORT_GROUP_TEXT_FIELDS int32_t count; struct { int32_t number; char text[32]; } entries[16];

/* Processor-wide settings. Addresses in host order (192.168.0.10 is
 * 0xC0A8000A). */
typedef struct SVSetNetInfo {
    uint8_t enabled;
    uint32_t address;
    uint32_t mask;
    uint32_t gateway;
    uint16_t port;
} SVSetNetInfo;
typedef struct SVSetName { char name[64]; } SVSetName;
typedef struct SVSetUserInfo { char userName[32]; char password[16]; } SVSetUserInfo;
typedef struct SVSetDateTime { uint32_t value1; uint16_t value2; uint8_t value3; } SVSetDateTime;
/* An input by board slot and input number; -1 in either: no input. */
typedef struct SVSetVSyncInputSignal { int32_t slot; int32_t input; } SVSetVSyncInputSignal;
/* The interval; the second value is not read. */
typedef struct SVSetVSyncTimeInterval { uint32_t interval; uint32_t unused; } SVSetVSyncTimeInterval;
/* The flag; the first value is not read. */
typedef struct SVSetLayoutFromProcessor { uint32_t unused; uint8_t value; } SVSetLayoutFromProcessor;

/* Port groups and outputs. */
typedef struct SVSetPortGroupName { HVN_V_PORT_GROUP_TEXT_FIELDS } SVSetPortGroupName;
typedef struct SVSetPortGroupPortFlag { HVN_V_PORT_GROUP_TEXT_FIELDS } SVSetPortGroupPortFlag;
typedef struct SVSetPortGroupBright {
    int32_t count;
    struct { int32_t number; int32_t value; } entries[16];
} SVSetPortGroupBright;
typedef struct SVSetOutputVideoName { int32_t slot; int32_t output; char name[64]; } SVSetOutputVideoName;
typedef struct SVSetPortControlArea { int32_t port; int32_t values[4]; } SVSetPortControlArea;
typedef struct SVSetOutputPortBackUp { int32_t port; int32_t value; } SVSetOutputPortBackUp;
/* The first seven bytes of `frame` are filled from a, b and c; `length`
 * bytes of it (7 to 1293) are sent. */
typedef struct SVSetComplexLayout {
    uint32_t a;
    uint8_t b;
    uint16_t c;
    uint8_t unused[3];
    uint8_t frame[1293];
    uint16_t length;
} SVSetComplexLayout;

/* Inputs. */
typedef struct SVSetInputVideoName { int32_t slot; int32_t input; char name[64]; } SVSetInputVideoName;
typedef struct SVSetInputVideoClipSwitch { HVN_V_INPUT_BYTE_FIELDS } SVSetInputVideoClipSwitch;
typedef struct SVSetInputVideoClip { int32_t slot; int32_t input; uint8_t area[8]; } SVSetInputVideoClip;
/* Mode 1 and 2 set flag bits; mode 1 also sends c to g. */
typedef struct SVSetInputVideoEDID {
    int32_t slot;
    int32_t input;
    uint16_t a;
    uint8_t b[4];
    uint32_t bitDepth;
    uint8_t switches[4];
    uint32_t m;
    uint8_t switch5;
    uint32_t mode;
    uint32_t unused;
    uint8_t c[8];
    uint32_t d;
    uint32_t e;
    uint8_t f[8];
    uint32_t g;
} SVSetInputVideoEDID;
typedef struct SVSetInputVideoNoDelay { HVN_V_INPUT_BYTE_FIELDS } SVSetInputVideoNoDelay;
typedef struct SVSetInputVideoGrayExpand { HVN_V_INPUT_BYTE_FIELDS } SVSetInputVideoGrayExpand;
typedef struct SVSetInputVideoSubtitleParam {
    int32_t slot;
    int32_t input;
    uint8_t switches[3];
    char g[64];
    uint32_t h;
    uint16_t j;
    uint8_t switch4;
    char k[64];
} SVSetInputVideoSubtitleParam;
typedef struct SVSetInputVideoSubtitleCoordinate { HVN_V_INPUT_POSITION_FIELDS } SVSetInputVideoSubtitleCoordinate;
typedef struct SVSetInputVideoSubtitleSwitch { HVN_V_INPUT_BYTE_FIELDS } SVSetInputVideoSubtitleSwitch;
typedef struct SVSetInputVideoLogoCoordinate { HVN_V_INPUT_POSITION_FIELDS } SVSetInputVideoLogoCoordinate;
typedef struct SVSetInputVideoLogoSwitch { HVN_V_INPUT_BYTE_FIELDS } SVSetInputVideoLogoSwitch;
typedef struct SVSetInputVideoBright { HVN_V_INPUT_VALUE16_FIELDS } SVSetInputVideoBright;
/* Part of an exported C++ name: a record of its own. */
typedef struct SVSetInputVideoColorTemperatureSwitch { HVN_V_INPUT_BYTE_FIELDS } SVSetInputVideoColorTemperatureSwitch;
typedef struct SVSetInputVideoColorTemperature { HVN_V_INPUT_VALUE16_FIELDS } SVSetInputVideoColorTemperature;
typedef struct SVSetInputVideoHue { HVN_V_INPUT_VALUE16_FIELDS } SVSetInputVideoHue;
typedef struct SVSetInputVideoSaturation { HVN_V_INPUT_VALUE16_FIELDS } SVSetInputVideoSaturation;
typedef struct SVSetInputVideoLuminanceCompensation { HVN_V_INPUT_VALUE16_FIELDS } SVSetInputVideoLuminanceCompensation;
/* At most 65535. */
typedef struct SVSetInputVideoContrast { int32_t slot; int32_t input; uint32_t value; } SVSetInputVideoContrast;
/* One byte each on the wire. */
typedef struct SVSetInputVideoBalance { int32_t slot; int32_t input; uint32_t values[3]; } SVSetInputVideoBalance;

/* Preset scenes, screens and layers. Numbers that travel in one byte are
 * refused above 255. */
typedef struct SVSavePresetScene { HVN_V_SCENE_FIELDS } SVSavePresetScene;
typedef struct SVLoadingPresetScene { HVN_V_SCENE_FIELDS } SVLoadingPresetScene;
typedef struct SVSetPresetSceneName { int32_t group; uint16_t scene; char name[64]; } SVSetPresetSceneName;
typedef struct SVDeletePresetScene { HVN_V_SCENE_FIELDS } SVDeletePresetScene;
typedef struct SVSetPresetSceneColor { int32_t group; uint16_t scene; uint8_t color; } SVSetPresetSceneColor;
typedef struct SVSetScreenGroupCuttingLineSwitch { HVN_V_GROUP_BYTE_FIELDS } SVSetScreenGroupCuttingLineSwitch;
typedef struct SVSetScreenGroupCuttingLineCoordinate {
    int32_t group;
    uint32_t p;
    uint32_t q;
    uint8_t data[64];
} SVSetScreenGroupCuttingLineCoordinate;
typedef struct SVSetScreenOnOrOff { HVN_V_GROUP_BYTE_FIELDS } SVSetScreenOnOrOff;
typedef struct SVSetScreenLockScreen { HVN_V_GROUP_BYTE_FIELDS } SVSetScreenLockScreen;
typedef struct SVSetScreenTestMode { int32_t group; uint32_t mode; uint8_t value; } SVSetScreenTestMode;
/* The low 16 bits of each colour are sent. */
typedef struct SVSetScreenTestModeRGB { int32_t group; uint32_t red; uint32_t green; uint32_t blue; } SVSetScreenTestModeRGB;
typedef struct SVSetScreenGroupSeamsSwitch { int32_t group; uint32_t values[2]; } SVSetScreenGroupSeamsSwitch;
/* `unused` is not sent. */
typedef struct SVSetScreenGroupSeamsCrosshair {
    int32_t group;
    uint8_t value;
    uint8_t unused;
    uint16_t values[4];
    uint16_t value2;
} SVSetScreenGroupSeamsCrosshair;
typedef struct SVSetScreenGroupCameraCorrect { int32_t group; uint8_t data[24]; uint8_t value; } SVSetScreenGroupCameraCorrect;
/* The layer's source by board slot and input number; a negative slot: none. */
typedef struct SVSetInputLayerVideoSource { int32_t group; uint32_t layer; int32_t slot; int32_t input; } SVSetInputLayerVideoSource;
typedef struct SVSetInputLayerCoordinate {
    int32_t group;
    uint32_t layer;
    uint8_t switches[3];
    uint16_t z;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    uint16_t t;
} SVSetInputLayerCoordinate;
typedef struct SVSetInputLayerOriginalCoordinate { HVN_V_GROUP_RECT_FIELDS } SVSetInputLayerOriginalCoordinate;
typedef struct SVDeleteInputLayer { int32_t group; uint32_t layer; } SVDeleteInputLayer;
typedef struct SVChangeWindowOrder { int32_t group; uint32_t first; uint32_t second; } SVChangeWindowOrder;
typedef struct SVSetScreenGrounpSubtitleParam {
    int32_t group;
    uint32_t subtitle;
    uint8_t switches[3];
    char text[64];
    uint16_t a;
    uint8_t b;
    uint8_t switch4;
    uint16_t c;
    uint32_t d;
    uint8_t e;
    uint8_t switch5;
    uint8_t switch6;
    uint16_t f;
    uint32_t g;
    uint8_t data[1024];
} SVSetScreenGrounpSubtitleParam;
typedef struct SVSetScreenGroupSubtitleCoordinate {
    int32_t group;
    int32_t x;
    int32_t y;
    uint16_t value;
} SVSetScreenGroupSubtitleCoordinate;
typedef struct SVSetScreenGroupSubtitleSwitch { HVN_V_GROUP_BYTE_FIELDS } SVSetScreenGroupSubtitleSwitch;
typedef struct SVSetScreenGroupLogoCoordinate { HVN_V_GROUP_VALUE32_FIELDS } SVSetScreenGroupLogoCoordinate;
typedef struct SVSetScreenGroupLogoSwitch { HVN_V_GROUP_BYTE_FIELDS } SVSetScreenGroupLogoSwitch;

/* Screen-group picture, colour and outputs. */
typedef struct SVSetScreenGroupBright { HVN_V_GROUP_VALUE16_FIELDS } SVSetScreenGroupBright;
typedef struct SVSetScreenGroupColorTemperatureSwitch { HVN_V_GROUP_BYTE_FIELDS } SVSetScreenGroupColorTemperatureSwitch;
typedef struct SVSetScreenGroupColorTemperature { HVN_V_GROUP_VALUE16_FIELDS } SVSetScreenGroupColorTemperature;
typedef struct SVSetScreenGroupColorRed { HVN_V_GROUP_VALUE16_FIELDS } SVSetScreenGroupColorRed;
typedef struct SVSetScreenGroupColorGreen { HVN_V_GROUP_VALUE16_FIELDS } SVSetScreenGroupColorGreen;
typedef struct SVSetScreenGroupColorBlue { HVN_V_GROUP_VALUE16_FIELDS } SVSetScreenGroupColorBlue;
typedef struct SVSetScreenGroupTone { HVN_V_GROUP_VALUE16_FIELDS } SVSetScreenGroupTone;
typedef struct SVSetScreenGroupSaturation { HVN_V_GROUP_VALUE16_FIELDS } SVSetScreenGroupSaturation;
typedef struct SVSetScreenGroupBrightCompensation { HVN_V_GROUP_VALUE16_FIELDS } SVSetScreenGroupBrightCompensation;
typedef struct SVSetScreenGroupBrightContrast { HVN_V_GROUP_VALUE16_FIELDS } SVSetScreenGroupBrightContrast;
typedef struct SVSetScreenLowBright { HVN_V_GROUP_BYTE_FIELDS } SVSetScreenLowBright;
typedef struct SVSetExactColorEnable { HVN_V_GROUP_BYTE_FIELDS } SVSetExactColorEnable;
typedef struct SVSetExactColorOutSpaceMode { HVN_V_GROUP_VALUE32_FIELDS } SVSetExactColorOutSpaceMode;
typedef struct SVSetExactColorOutSpaceCustomColor { int32_t group; uint8_t data[32]; } SVSetExactColorOutSpaceCustomColor;
typedef struct SVSetExactColorLCPColorMode { HVN_V_GROUP_VALUE32_FIELDS } SVSetExactColorLCPColorMode;
typedef struct SVSetExactColorLCPMeasureColor { HVN_V_GROUP_MEASURED_FIELDS } SVSetExactColorLCPMeasureColor;
typedef struct SVSetExactColorLCBColorMode { HVN_V_GROUP_VALUE32_FIELDS } SVSetExactColorLCBColorMode;
typedef struct SVSetExactColorLCBStandColorSpace { HVN_V_GROUP_VALUE32_FIELDS } SVSetExactColorLCBStandColorSpace;
/* A luminance of 0x10000 or more is refused. */
typedef struct SVSetExactColorLCBLuminance { HVN_V_GROUP_VALUE32_FIELDS } SVSetExactColorLCBLuminance;
typedef struct SVSetExactColorLCBMeasureColor { HVN_V_GROUP_MEASURED_FIELDS } SVSetExactColorLCBMeasureColor;
typedef struct SVSetHdrMode { HVN_V_GROUP_VALUE32_FIELDS } SVSetHdrMode;
typedef struct SVSetHdrDynamicCalibra { HVN_V_GROUP_BYTE_FIELDS } SVSetHdrDynamicCalibra;
typedef struct SVSetScreenGroupName { int32_t group; char name[64]; } SVSetScreenGroupName;
/* Mode 1 and 2 set flag bits; mode 1 also sends c to g. */
typedef struct SVSetScreenGroupEDID {
    int32_t group;
    uint8_t b[4];
    uint16_t a;
    uint32_t bitDepth;
    uint32_t m;
    uint8_t enabled;
    uint32_t mode;
    uint8_t c[8];
    uint32_t d;
    uint32_t e;
    uint8_t f[8];
    uint32_t g;
} SVSetScreenGroupEDID;
typedef struct SVSetScreenGroupCanvas { int32_t group; int32_t width; int32_t height; } SVSetScreenGroupCanvas;
typedef struct SVSetScreenGroupOutputSplice {
    int32_t group;
    uint32_t output;
    uint8_t enabled;
    uint32_t value1;
    uint32_t value2;
} SVSetScreenGroupOutputSplice;
typedef struct SVSetScreenGroupOutputName { int32_t group; uint32_t output; char name[64]; } SVSetScreenGroupOutputName;
/* The output feeding a group output by board slot and number; a negative
 * slot: none. `unused` is not read. */
typedef struct SVSetScreenGroupOutputSignal {
    int32_t group;
    uint32_t output;
    int32_t slot;
    uint32_t unused[3];
    int32_t number;
} SVSetScreenGroupOutputSignal;
typedef struct SVSetScreenGroupOutputCoordinate { HVN_V_GROUP_RECT_FIELDS } SVSetScreenGroupOutputCoordinate;


/* ---- receiving-card and module records ----
 * C++ takes the library's own definitions; C gets twins laid out byte for
 * byte like them (a C test source checks each against its C++ record).
 * Records the library owns or fills for the operations stay incomplete in C. */

#ifdef __cplusplus
#include "TQHVNDevice/IRcvLayoutManager.h"
#include "TQHVNDevice/IRcvParamKeeper.h"
#include "TQHVNDevice/IRcvUpgradeCmdManager.h"
#include "TQHVNDevice/ModuleDataParams.h"
#include "TQHVNDevice/RcvTimedCommand.h"
#include "TQHVNDevice/ReceiverRecords.h"
#else
typedef struct SRcvCardRecord SRcvCardRecord;               /* detected receiving card */
typedef struct SRcvModuleStateRecord SRcvModuleStateRecord; /* module states of one card */
typedef struct SRcvModuleDataRecord SRcvModuleDataRecord;   /* module monitor data of one card */
typedef struct SQuickDetectModuleMonitorParam SQuickDetectModuleMonitorParam;
typedef struct SModuleLable SModuleLable;
typedef struct SModuleLableOPParam SModuleLableOPParam;
typedef struct SKorvishModuleInfo SKorvishModuleInfo;
typedef struct SKorvishDataGroup SKorvishDataGroup;
typedef struct SRcvBasicParamInfoEx SRcvBasicParamInfoEx;
typedef struct SSeamCoefFloatData SSeamCoefFloatData;
typedef struct SSeamRegionData SSeamRegionData;
typedef struct SRcvBasicParamInfo SRcvBasicParamInfo;
typedef struct SCabinetSettingParam SCabinetSettingParam;
typedef struct SShutterSyncDataParam SShutterSyncDataParam;
typedef struct SRcvCommandPackList SRcvCommandPackList;
typedef struct SRcvSaveCmdRequest SRcvSaveCmdRequest;
typedef struct SRcvSwitchCmdRequest SRcvSwitchCmdRequest;
typedef struct SRcvShutterSyncSwitchRequest SRcvShutterSyncSwitchRequest;
typedef struct SRcvUpgradeCmdRequest SRcvUpgradeCmdRequest;

/* A detection of every card of the selected ports (8216 bytes): the
 * detection mode, the records found (borrowed), the room offered (at most
 * 1024) and on return the cards found, the asynchronous flag and an
 * optional progress window. */
typedef struct SQuickDetectRcvsParam {
    int32_t detectType;
    SRcvCardRecord* results[1024];
    int32_t count;
    uint8_t async;
    SProgressRange* progress;
} SQuickDetectRcvsParam;

#pragma pack(push, 1)
/* A module-state request (8210 bytes, packed): the request kind (1 build,
 * 2 refresh, 8 and 16 read labels), the card, the module index and group,
 * the module-state records the operation names, a flag, their count, the
 * worker-thread byte and its progress window. */
typedef struct SDetectModuleStateParam {
    uint8_t mode;
    uint8_t card;
    uint8_t moduleIndex;
    uint8_t moduleGroup;
    SRcvModuleStateRecord* results[1024];
    uint8_t flag;
    int32_t count;
    uint8_t threaded;
    SProgressRange* marker;
} SDetectModuleStateParam;
#pragma pack(pop)

/* Calibration coefficient transfers: a progress window (NULL: on the
 * caller's thread), then option bytes; the read-backs end with the buffer
 * the coefficients go to. */
typedef struct SSendOrSaveCaliCoefParam {
    SProgressRange* progress;
    uint8_t option1;
    uint8_t option2;
    uint8_t option3;
    uint8_t option4;
    uint8_t option5;
    uint8_t option6;
    uint8_t option7;
} SSendOrSaveCaliCoefParam;
typedef struct SReadCaliCoefParamEx {
    SProgressRange* progress;
    uint8_t option1;
    uint8_t option2;
    uint8_t option3;
    uint8_t option4;
    uint8_t option5;
    uint8_t option6;
    void* target;
} SReadCaliCoefParamEx;
typedef struct SReadCaliCoefParam {
    SProgressRange* progress;
    uint8_t option1;
    uint8_t option2;
    uint8_t option3;
    uint8_t option4;
    uint8_t option5;
    uint8_t option6;
    void* target;
} SReadCaliCoefParam;

/* A parameter set chosen by frame rate from a shutter-sync folder (32
 * bytes, taken by value). */
typedef struct SShutterSyncInitParam {
    const char* folder;
    int32_t mode;
    float videoFrameRate;
    float shutterFrameRate;
    float shutterAngle;
    int32_t reserved;
    uint8_t useAngle;
} SShutterSyncInitParam;

/* The smart-setting data swap (8 bytes, taken by value). */
typedef struct SSmartSwapSetting {
    int32_t value;
    uint8_t enable;
} SSmartSwapSetting;

/* The layout manager's placed card and sender port. */
typedef struct SRcvLayoutInfo {
    int32_t sender;
    int32_t port;
    int32_t card;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
} SRcvLayoutInfo;
typedef struct SLayoutSenderEntry {
    int32_t sender;
    int32_t port;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
} SLayoutSenderEntry;
#endif

/* Where the operations read these records' fields (64-bit programs). */
HVN_FLAT_STATIC_ASSERT(sizeof(void*) != 8 || sizeof(SQuickDetectRcvsParam) == 8216, "SQuickDetectRcvsParam is 8216 bytes");
HVN_FLAT_STATIC_ASSERT(sizeof(void*) != 8 || (offsetof(SDetectModuleStateParam, results) == 4 &&
                                              sizeof(SDetectModuleStateParam) == 8210),
                       "SDetectModuleStateParam layout");
HVN_FLAT_STATIC_ASSERT(sizeof(void*) != 8 || (offsetof(SSendOrSaveCaliCoefParam, option1) == 8 &&
                                              offsetof(SSendOrSaveCaliCoefParam, option3) == 10),
                       "SSendOrSaveCaliCoefParam options at 8, 9 and 10");
HVN_FLAT_STATIC_ASSERT(sizeof(void*) != 8 || (offsetof(SReadCaliCoefParamEx, option2) == 9 &&
                                              offsetof(SReadCaliCoefParamEx, target) == 16),
                       "SReadCaliCoefParamEx options at 8 and 9, buffer at 16");
HVN_FLAT_STATIC_ASSERT(sizeof(void*) != 8 || (offsetof(SReadCaliCoefParam, option2) == 9 &&
                                              offsetof(SReadCaliCoefParam, target) == 16),
                       "SReadCaliCoefParam options at 8 and 9, buffer at 16");
HVN_FLAT_STATIC_ASSERT(sizeof(void*) != 8 || sizeof(SShutterSyncInitParam) == 32, "SShutterSyncInitParam is 32 bytes");
HVN_FLAT_STATIC_ASSERT(sizeof(SSmartSwapSetting) == 8, "SSmartSwapSetting is 8 bytes");

/* Both languages: the records only this interface has. */

/* A module's label read back by HVNModuleReadLabel: the card, the module
 * index and group (their low bytes are sent) and the 512 label bytes. */
typedef struct SModuleLabelRead {
    int32_t scIndex;
    int32_t portIndex;
    int32_t rcvIndex;
    int32_t moduleIndex;
    int32_t moduleGroup;
    uint8_t label[512];
} SModuleLabelRead;
HVN_FLAT_STATIC_ASSERT(sizeof(SModuleLabelRead) == 532, "SModuleLabelRead is 532 bytes");

/* A port area for HVNReceiverSavePortArea: x, y, width, height, a field
 * that is not read, and the 64 area data bytes. */
typedef struct SPortAreaData {
    uint16_t x;
    uint16_t y;
    uint16_t width;
    uint16_t height;
    uint16_t unused;
    uint8_t data[64];
} SPortAreaData;
HVN_FLAT_STATIC_ASSERT(sizeof(SPortAreaData) == 74, "SPortAreaData is 74 bytes");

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

/* ---- V-family processors ----
 * processor: the key under which the library holds the processor, the same
 * in every V function and in the receiving-card functions' scIndex behind
 * it. For the processors of a chain it is their position in the chain (0 to
 * 31). A lone processor that marks itself as the last one of its chain,
 * found on a link of the alternative class codes (the manager's default,
 * IDeviceManager::SetAltClassFlag), is held under its IPv4 address instead,
 * in the form HVNGetCurDeviceIp writes (first octet in the lowest byte:
 * 192.0.2.2 is 0x020200C0). HVNProcessorVGetProcessorBasicInfo(key) is not
 * NULL exactly for the keys held: after HVNSearchAllDevice a program tries
 * the device's address, then positions 0, 1, ... until one is not held.
 * A key that is not held answers as without a processor: 0xE0830040 from
 * the operations, NULL, 0 or 0.0 from the getters.
 * list: `count` such keys (the one key 0xFFFFFFFF: every processor of the
 * chain at once). Records returned by address are the library's; NULL
 * when it holds none. Without a V processor as the current device the
 * operations return 0xE0830040 and the getters NULL, 0 or 0.0. */

/* Detection. Detects every processor of the chain, boards and output ports
 * included, clearing the cards' data held before. */
HVN_FLAT_API int HVNProcessorVDetectAll(void);
/* `depth` (read): 0 or 1 basic data only, 4 boards and output ports too, any
 * other value everything. */
HVN_FLAT_API int HVNProcessorVDetectOne(unsigned int processor, const int* depth);
HVN_FLAT_API int HVNProcessorVDetectSimpleInfo(unsigned int processor);
HVN_FLAT_API int HVNProcessorVDetectBasicInfo(unsigned int processor);
HVN_FLAT_API int HVNProcessorVDetectNetInfo(unsigned int processor);
HVN_FLAT_API int HVNProcessorVDetectVSyncInfo(unsigned int processor);
HVN_FLAT_API int HVNProcessorVDetectPortGroupInfo(unsigned int processor);
HVN_FLAT_API int HVNProcessorVDetectOtherInfo(unsigned int processor);
HVN_FLAT_API int HVNProcessorVDetectBoardCountInfo(unsigned int processor);
HVN_FLAT_API int HVNProcessorVDetectAllInputVideoInfo(unsigned int processor);
HVN_FLAT_API int HVNProcessorVDetectAllOutputVideoInfo(unsigned int processor);
HVN_FLAT_API int HVNProcessorVDetectAllOutputPortInfo(unsigned int processor);
HVN_FLAT_API int HVNProcessorVDetectAllBoardVersionInfo(unsigned int processor);
HVN_FLAT_API int HVNProcessorVDetectAllBoardTemperatureInfo(unsigned int processor);
HVN_FLAT_API int HVNProcessorVDetectGroupVaildCountForBuildObject(unsigned int processor);
HVN_FLAT_API int HVNProcessorVDetectCurrentGroupTotalInfo(unsigned int processor);
HVN_FLAT_API int HVNProcessorVDetectAllGroupTotalInfo(unsigned int processor);
HVN_FLAT_API int HVNProcessorVDetectAllScreenGroupNameInfo(unsigned int processor);
/* kind 0 to 3; input 0: every input. */
HVN_FLAT_API int HVNProcessorVDetectInputVideoInfo(unsigned int processor, int kind, int mask, int input);
HVN_FLAT_API int HVNProcessorVDetectInputVideoNameInfo(unsigned int processor, int input);
HVN_FLAT_API int HVNProcessorVDetectInputVideoSignalInfo(unsigned int processor, int input);
HVN_FLAT_API int HVNProcessorVDetectInputVideoClipInfo(unsigned int processor, int input);
HVN_FLAT_API int HVNProcessorVDetectInputVideoSubtitleInfo(unsigned int processor, int input);
HVN_FLAT_API int HVNProcessorVDetectInputVideoLogoInfo(unsigned int processor, int input);
HVN_FLAT_API int HVNProcessorVDetectInputVideoEDIDInfo(unsigned int processor, int input);
HVN_FLAT_API int HVNProcessorVDetectInputVideoColorInfo(unsigned int processor, int input);
HVN_FLAT_API int HVNProcessorVDetectInputVideoBalancedInfo(unsigned int processor, int input);
HVN_FLAT_API int HVNProcessorVDetectOneInputVideoAllInfo(unsigned int processor, int input);
HVN_FLAT_API int HVNProcessorVDetectOutputVideoSignalInfo(unsigned int processor, int output);
HVN_FLAT_API int HVNProcessorVDetectOutputVideoNameInfo(unsigned int processor, int output);
HVN_FLAT_API int HVNProcessorVDetectVersionInfo(unsigned int processor, int slot);
HVN_FLAT_API int HVNProcessorVDetectOneGroupTotalInfo(unsigned int processor, int group);
HVN_FLAT_API int HVNProcessorVDetectScreenGroupNameInfo(unsigned int processor, int group);
HVN_FLAT_API int HVNProcessorVDetectScreenGroupEDIDInfo(unsigned int processor, int group);
HVN_FLAT_API int HVNProcessorVDetectScreenGroupSubtitleInfo(unsigned int processor, int group);
HVN_FLAT_API int HVNProcessorVDetectScreenGroupLogoInfo(unsigned int processor, int group);
HVN_FLAT_API int HVNProcessorVDetectScreenGroupColorInfo(unsigned int processor, int group);
HVN_FLAT_API int HVNProcessorVDetectScreenGroupExactColorInfo(unsigned int processor, int group);
HVN_FLAT_API int HVNProcessorVDetectScreenGroupHdrInfo(unsigned int processor, int group);
HVN_FLAT_API int HVNProcessorVDetectScreenGroupOutputSpliceInfo(unsigned int processor, int group);
HVN_FLAT_API int HVNProcessorVDetectScreenGroupCuttingLineInfo(unsigned int processor, int group);
HVN_FLAT_API int HVNProcessorVDetectScreenStateInfo(unsigned int processor, int group);
HVN_FLAT_API int HVNProcessorVDetectScreenGroupLayerInfo(unsigned int processor, int group);
HVN_FLAT_API int HVNProcessorVDetectScreenGroupSceneTotalInfo(unsigned int processor, int group);
HVN_FLAT_API int HVNProcessorVDetectScreenGroupPresetSceneName(unsigned int processor, int group);
HVN_FLAT_API int HVNProcessorVDetectScreenGroupPresetSceneContent(unsigned int processor, int group);
HVN_FLAT_API int HVNProcessorVDetectGroupSplicePortInfo(unsigned int processor, int group, int mask);

/* Held data. */
/* Output ports of the processor (halved for the models that count them
 * twice); 0 for a processor not held. */
HVN_FLAT_API int HVNProcessorVGetPortCount(unsigned int processor);
/* Load of one output port carrying width x height (1.0: fully used). */
HVN_FLAT_API double HVNProcessorVGetPortUsePercent(unsigned int processor, int width, int height);
HVN_FLAT_API const SVPortGroupRecord* HVNProcessorVGetPortGroupInfo(unsigned int processor);
/* The basic record as the processor reported it, its login name and
 * password included. */
HVN_FLAT_API const SVBasicInfo* HVNProcessorVGetProcessorBasicInfo(unsigned int processor);
HVN_FLAT_API const SVOtherInfo* HVNProcessorVGetProcessorOtherInfo(unsigned int processor);
HVN_FLAT_API const SBoardDescriptor* HVNProcessorVGetBoardMark(unsigned int processor, int slot);
/* `port` counts over every output board of the processor. */
HVN_FLAT_API const SNetPortRecord* HVNProcessorVGetNetPortInfoByAbsPortIndex(unsigned int processor, int port);
HVN_FLAT_API const SProgramVersionEntry* HVNProcessorVGetFPGAVersionInfo(unsigned int processor, int slot, int entry);
HVN_FLAT_API const SProgramVersionEntry* HVNProcessorVGetARMVersionInfo(unsigned int processor, int slot, int entry);
HVN_FLAT_API const SScreenGroupColor* HVNProcessorVGetScreenGroupColorInfo(unsigned int processor, int group);
HVN_FLAT_API const SScreenState* HVNProcessorVGetScreenStateInfo(unsigned int processor, int group);
HVN_FLAT_API const SScreenGroupOutputSplice* HVNProcessorVGetScreenGroupOutputSpliceInfo(unsigned int processor, int group);

/* Processor-wide settings (every one sends one command). */
HVN_FLAT_API int HVNProcessorVSetNetInfo(unsigned int processor, SVSetNetInfo value);
HVN_FLAT_API int HVNProcessorVSetName(unsigned int processor, SVSetName value);
HVN_FLAT_API int HVNProcessorVSetLoginFlag(unsigned int processor, unsigned char value);
HVN_FLAT_API int HVNProcessorVSetUserInfo(unsigned int processor, SVSetUserInfo value);
HVN_FLAT_API int HVNProcessorVSetDateTime(const unsigned int* list, int count, SVSetDateTime value);
/* A source above 255 is refused. */
HVN_FLAT_API int HVNProcessorVSetVSyncSource(unsigned int processor, unsigned int source);
HVN_FLAT_API int HVNProcessorVSetVSyncInputSignal(unsigned int processor, SVSetVSyncInputSignal value);
HVN_FLAT_API int HVNProcessorVSetVSyncTimeInterval(unsigned int processor, SVSetVSyncTimeInterval value);
HVN_FLAT_API int HVNProcessorVSaveSettings(const unsigned int* list, int count);
HVN_FLAT_API int HVNProcessorVSetRestoreFactorySet(const unsigned int* list, int count);
HVN_FLAT_API int HVNProcessorVSetBatchOperation(unsigned int processor);
HVN_FLAT_API int HVNProcessorVSetLayoutFromProcessor(const unsigned int* list, int count, SVSetLayoutFromProcessor value);
HVN_FLAT_API int HVNProcessorVSetVideoAbnormalCloseOut(const unsigned int* list, int count, unsigned char value);

/* Port groups and outputs. */
HVN_FLAT_API int HVNProcessorVSetPortGroupEnable(unsigned int processor, unsigned char value);
HVN_FLAT_API int HVNProcessorVSetPortGroupName(unsigned int processor, SVSetPortGroupName value);
HVN_FLAT_API int HVNProcessorVSetPortGroupPortFlag(unsigned int processor, SVSetPortGroupPortFlag value);
HVN_FLAT_API int HVNProcessorVSetPortGroupBright(unsigned int processor, SVSetPortGroupBright value);
HVN_FLAT_API int HVNProcessorVSetOutputVideoName(unsigned int processor, SVSetOutputVideoName value);
HVN_FLAT_API int HVNProcessorVSetPortControlArea(unsigned int processor, SVSetPortControlArea value);
HVN_FLAT_API int HVNProcessorVSetOutputPortBackUp(unsigned int processor, SVSetOutputPortBackUp value);
HVN_FLAT_API int HVNProcessorVSetComplexLayout(unsigned int processor, SVSetComplexLayout value);

/* Inputs (see also HVNProcessorVSetInputVideoColorTemperatureSwitch below). */
HVN_FLAT_API int HVNProcessorVSetInputVideoName(unsigned int processor, SVSetInputVideoName value);
HVN_FLAT_API int HVNProcessorVSetInputVideoClipSwitch(unsigned int processor, SVSetInputVideoClipSwitch value);
HVN_FLAT_API int HVNProcessorVSetInputVideoClip(unsigned int processor, SVSetInputVideoClip value);
HVN_FLAT_API int HVNProcessorVSetInputVideoEDID(unsigned int processor, SVSetInputVideoEDID value);
HVN_FLAT_API int HVNProcessorVSetInputVideoNoDelay(unsigned int processor, SVSetInputVideoNoDelay value);
HVN_FLAT_API int HVNProcessorVSetInputVideoGrayExpand(unsigned int processor, SVSetInputVideoGrayExpand value);
HVN_FLAT_API int HVNProcessorVSetInputVideoSubtitleParam(unsigned int processor, SVSetInputVideoSubtitleParam value);
HVN_FLAT_API int HVNProcessorVSetInputVideoSubtitleCoordinate(unsigned int processor, SVSetInputVideoSubtitleCoordinate value);
HVN_FLAT_API int HVNProcessorVSetInputVideoSubtitleSwitch(unsigned int processor, SVSetInputVideoSubtitleSwitch value);
HVN_FLAT_API int HVNProcessorVSetInputVideoLogoCoordinate(unsigned int processor, SVSetInputVideoLogoCoordinate value);
HVN_FLAT_API int HVNProcessorVSetInputVideoLogoSwitch(unsigned int processor, SVSetInputVideoLogoSwitch value);
HVN_FLAT_API int HVNProcessorVSetInputVideoBright(unsigned int processor, SVSetInputVideoBright value);
HVN_FLAT_API int HVNProcessorVSetInputVideoColorTemperature(unsigned int processor, SVSetInputVideoColorTemperature value);
HVN_FLAT_API int HVNProcessorVSetInputVideoHue(unsigned int processor, SVSetInputVideoHue value);
HVN_FLAT_API int HVNProcessorVSetInputVideoSaturation(unsigned int processor, SVSetInputVideoSaturation value);
HVN_FLAT_API int HVNProcessorVSetInputVideoLuminanceCompensation(unsigned int processor, SVSetInputVideoLuminanceCompensation value);
HVN_FLAT_API int HVNProcessorVSetInputVideoContrast(unsigned int processor, SVSetInputVideoContrast value);
HVN_FLAT_API int HVNProcessorVSetInputVideoBalance(unsigned int processor, SVSetInputVideoBalance value);

/* Preset scenes, screens and layers. */
HVN_FLAT_API int HVNProcessorVSavePresetScene(unsigned int processor, SVSavePresetScene value);
HVN_FLAT_API int HVNProcessorVLoadingPresetScene(unsigned int processor, SVLoadingPresetScene value);
HVN_FLAT_API int HVNProcessorVSetPresetSceneName(unsigned int processor, SVSetPresetSceneName value);
HVN_FLAT_API int HVNProcessorVDeletePresetScene(unsigned int processor, SVDeletePresetScene value);
HVN_FLAT_API int HVNProcessorVSetPresetSceneColor(unsigned int processor, SVSetPresetSceneColor value);
HVN_FLAT_API int HVNProcessorVSetScreenGroupCuttingLineSwitch(unsigned int processor, SVSetScreenGroupCuttingLineSwitch value);
HVN_FLAT_API int HVNProcessorVSetScreenGroupCuttingLineCoordinate(unsigned int processor, SVSetScreenGroupCuttingLineCoordinate value);
HVN_FLAT_API int HVNProcessorVSetScreenOnOrOff(unsigned int processor, SVSetScreenOnOrOff value);
HVN_FLAT_API int HVNProcessorVSetScreenLockScreen(unsigned int processor, SVSetScreenLockScreen value);
HVN_FLAT_API int HVNProcessorVSetScreenTestMode(unsigned int processor, SVSetScreenTestMode value);
HVN_FLAT_API int HVNProcessorVSetScreenTestModeRGB(unsigned int processor, SVSetScreenTestModeRGB value);
HVN_FLAT_API int HVNProcessorVSetScreenGroupSeamsSwitch(unsigned int processor, SVSetScreenGroupSeamsSwitch value);
HVN_FLAT_API int HVNProcessorVSetScreenGroupSeamsCrosshair(unsigned int processor, SVSetScreenGroupSeamsCrosshair value);
HVN_FLAT_API int HVNProcessorVSetScreenGroupCameraCorrect(unsigned int processor, SVSetScreenGroupCameraCorrect value);
HVN_FLAT_API int HVNProcessorVSetInputLayerVideoSource(unsigned int processor, SVSetInputLayerVideoSource value);
HVN_FLAT_API int HVNProcessorVSetInputLayerCoordinate(unsigned int processor, SVSetInputLayerCoordinate value);
HVN_FLAT_API int HVNProcessorVSetInputLayerOriginalCoordinate(unsigned int processor, SVSetInputLayerOriginalCoordinate value);
HVN_FLAT_API int HVNProcessorVDeleteInputLayer(unsigned int processor, SVDeleteInputLayer value);
HVN_FLAT_API int HVNProcessorVChangeWindowOrder(unsigned int processor, SVChangeWindowOrder value);
HVN_FLAT_API int HVNProcessorVSetScreenGrounpSubtitleParam(unsigned int processor, SVSetScreenGrounpSubtitleParam value);
HVN_FLAT_API int HVNProcessorVSetScreenGroupSubtitleCoordinate(unsigned int processor, SVSetScreenGroupSubtitleCoordinate value);
HVN_FLAT_API int HVNProcessorVSetScreenGroupSubtitleSwitch(unsigned int processor, SVSetScreenGroupSubtitleSwitch value);
HVN_FLAT_API int HVNProcessorVSetScreenGroupLogoCoordinate(unsigned int processor, SVSetScreenGroupLogoCoordinate value);
HVN_FLAT_API int HVNProcessorVSetScreenGroupLogoSwitch(unsigned int processor, SVSetScreenGroupLogoSwitch value);

/* Screen-group picture, colour and outputs. */
HVN_FLAT_API int HVNProcessorVSetScreenGroupBright(const unsigned int* list, int count, SVSetScreenGroupBright value);
HVN_FLAT_API int HVNProcessorVSetScreenGroupColorTemperatureSwitch(const unsigned int* list, int count, SVSetScreenGroupColorTemperatureSwitch value);
HVN_FLAT_API int HVNProcessorVSetScreenGroupColorTemperature(const unsigned int* list, int count, SVSetScreenGroupColorTemperature value);
HVN_FLAT_API int HVNProcessorVSetScreenGroupColorRed(unsigned int processor, SVSetScreenGroupColorRed value);
HVN_FLAT_API int HVNProcessorVSetScreenGroupColorGreen(unsigned int processor, SVSetScreenGroupColorGreen value);
HVN_FLAT_API int HVNProcessorVSetScreenGroupColorBlue(unsigned int processor, SVSetScreenGroupColorBlue value);
HVN_FLAT_API int HVNProcessorVSetScreenGroupTone(unsigned int processor, SVSetScreenGroupTone value);
HVN_FLAT_API int HVNProcessorVSetScreenGroupSaturation(unsigned int processor, SVSetScreenGroupSaturation value);
HVN_FLAT_API int HVNProcessorVSetScreenGroupBrightCompensation(unsigned int processor, SVSetScreenGroupBrightCompensation value);
HVN_FLAT_API int HVNProcessorVSetScreenGroupBrightContrast(unsigned int processor, SVSetScreenGroupBrightContrast value);
HVN_FLAT_API int HVNProcessorVSetScreenLowBright(unsigned int processor, SVSetScreenLowBright value);
HVN_FLAT_API int HVNProcessorVSetExactColorEnable(unsigned int processor, SVSetExactColorEnable value);
HVN_FLAT_API int HVNProcessorVSetExactColorOutSpaceMode(unsigned int processor, SVSetExactColorOutSpaceMode value);
HVN_FLAT_API int HVNProcessorVSetExactColorOutSpaceCustomColor(unsigned int processor, SVSetExactColorOutSpaceCustomColor value);
HVN_FLAT_API int HVNProcessorVSetExactColorLCPColorMode(unsigned int processor, SVSetExactColorLCPColorMode value);
HVN_FLAT_API int HVNProcessorVSetExactColorLCPMeasureColor(unsigned int processor, SVSetExactColorLCPMeasureColor value);
HVN_FLAT_API int HVNProcessorVSetExactColorLCBColorMode(unsigned int processor, SVSetExactColorLCBColorMode value);
HVN_FLAT_API int HVNProcessorVSetExactColorLCBStandColorSpace(unsigned int processor, SVSetExactColorLCBStandColorSpace value);
HVN_FLAT_API int HVNProcessorVSetExactColorLCBLuminance(unsigned int processor, SVSetExactColorLCBLuminance value);
HVN_FLAT_API int HVNProcessorVSetExactColorLCBMeasureColor(unsigned int processor, SVSetExactColorLCBMeasureColor value);
HVN_FLAT_API int HVNProcessorVSetHdrMode(unsigned int processor, SVSetHdrMode value);
HVN_FLAT_API int HVNProcessorVSetHdrDynamicCalibra(unsigned int processor, SVSetHdrDynamicCalibra value);
HVN_FLAT_API int HVNProcessorVSetScreenGroupName(unsigned int processor, SVSetScreenGroupName value);
HVN_FLAT_API int HVNProcessorVSetScreenGroupEDID(unsigned int processor, SVSetScreenGroupEDID value);
/* A group above 255 is refused. */
HVN_FLAT_API int HVNProcessorVSetScreenGroupSwitchover(unsigned int processor, int group);
HVN_FLAT_API int HVNProcessorVSetScreenGroupCanvas(unsigned int processor, SVSetScreenGroupCanvas value);
HVN_FLAT_API int HVNProcessorVSetScreenGroupOutputSplice(unsigned int processor, SVSetScreenGroupOutputSplice value);
HVN_FLAT_API int HVNProcessorVSetScreenGroupOutputName(unsigned int processor, SVSetScreenGroupOutputName value);
HVN_FLAT_API int HVNProcessorVSetScreenGroupOutputSignal(unsigned int processor, SVSetScreenGroupOutputSignal value);
HVN_FLAT_API int HVNProcessorVSetScreenGroupOutputCoordinate(unsigned int processor, SVSetScreenGroupOutputCoordinate value);


/* ---- LED modules behind the receiving cards ----
 * Cards by sending card, port and card index (-1 in a look-up matches any).
 * Operations give 0xE0830040 without card operations, getters 0 or NULL. */

HVN_FLAT_API int HVNModuleDetectStateInfo(int scIndex, int portIndex, SDetectModuleStateParam* param);
HVN_FLAT_API int HVNModuleDetectMonitorInfo(int scIndex, int portIndex, int rcvIndex,
                                            SQuickDetectModuleMonitorParam* param);
HVN_FLAT_API SRcvModuleStateRecord* HVNModuleGetStateInfo(int index);
HVN_FLAT_API SRcvModuleStateRecord* HVNModuleGetStateInfoEx(int scIndex, int portIndex, int rcvIndex);
HVN_FLAT_API SRcvModuleDataRecord* HVNModuleGetMonitorInfo(int index);
HVN_FLAT_API SRcvModuleDataRecord* HVNModuleGetMonitorInfoEx(int scIndex, int portIndex, int rcvIndex);
HVN_FLAT_API int HVNModuleGetCount(void);
HVN_FLAT_API int HVNModuleGetCountEx(int scIndex, int portIndex);
/* Run on the caller's thread (no progress window). */
HVN_FLAT_API int HVNModuleSendLabel(const SModuleLable* labels, int count);
HVN_FLAT_API int HVNModuleClearLabel(const SModuleLable* labels, int count);
/* Reads the labels of the card's module and copies the 512 bytes of the
 * module named into `read->label`; the detection's result. A module the
 * card does not report leaves the label as it was. */
HVN_FLAT_API int HVNModuleReadLabel(SModuleLabelRead* read);
/* Puts `coef` (width x height 3x3 float matrices) into the calibration
 * object at (x, y) (see HVNReceiverCaliInit for which objects a card is
 * read from), then (when that worked) sends it module by module to every
 * module of card `card` of port `port` (card 0xFFFF: every card of the
 * port); each module is read at its card's place plus its rectangle in the
 * card. optionB non-zero: chroma; optionC: the send's first option byte;
 * optionA is not read by this send. */
HVN_FLAT_API int HVNModuleSendOrSaveCaliCoef(int port, int card, int x, int y, int width, int height,
                                             const void* coef, int optionA, int optionB, int optionC);
/* Every module of card `card` of port `port` into `buffer`, matrices of the
 * card's own size (each module at its rectangle in the card): optionA
 * non-zero reads chroma, optionB the read's option byte. */
HVN_FLAT_API int HVNModuleReadbackCaliCoef(int port, int card, void* buffer, int optionA, int optionB);

/* ---- receiving cards ----
 * Operations give 0xE0830040 without card operations, getters 0 or NULL;
 * the parameter keeper's and the upgrade manager's functions 0xE0830001
 * without their object; the layout functions as each says. Setters of a
 * card switch wait 350 ms after a good write and then save it on the card
 * (their result is the save's). */

/* Detects every card of the selection (mode 5, room for 1024 records) and
 * returns when the detection is over. */
HVN_FLAT_API int HVNReceiverDefaultDetectAll(int scIndex, int portIndex);
HVN_FLAT_API int HVNReceiverDetectAll(int scIndex, int portIndex, SQuickDetectRcvsParam* param);
/* `unused` is not written: the record found is read with HVNReceiverGetInfoEx. */
HVN_FLAT_API int HVNReceiverDetectOne(int scIndex, int portIndex, int rcvIndex, SRcvCardRecord* unused);
HVN_FLAT_API int HVNReceiverGetCount(void);
HVN_FLAT_API int HVNReceiverGetCountEx(int scIndex, int portIndex);
/* A card's record is HVN_RCV_RECORD_SIZE bytes; a C program reads the
 * serial number and firmware version (the version shown as the card's ARM
 * version) through a byte pointer at these offsets. */
#define HVN_RCV_RECORD_SIZE 412
#define HVN_RCV_RECORD_SERIAL 0x11A       /* 16 characters, not terminated when all are used */
#define HVN_RCV_RECORD_SERIAL_SIZE 16
#define HVN_RCV_RECORD_FIRMWARE_MAJOR 0x1C /* int32, little-endian */
#define HVN_RCV_RECORD_FIRMWARE_MINOR 0x20 /* int32, little-endian */
HVN_FLAT_API SRcvCardRecord* HVNReceiverGetInfo(int index);
HVN_FLAT_API SRcvCardRecord* HVNReceiverGetInfoEx(int scIndex, int portIndex, int rcvIndex);
/* 0, or E_FAIL (0x80004005) when no card matches. */
HVN_FLAT_API int HVNReceiverGetTypeNameAndVersion(int scIndex, int portIndex, int rcvIndex, char* text, int length);
HVN_FLAT_API int HVNReceiverIsAllSupportVirtualCali(int scIndex, int portIndex);
HVN_FLAT_API int HVNReceiverDetectModuleStateInfos(int scIndex, int portIndex, SDetectModuleStateParam* param);
HVN_FLAT_API int HVNReceiverKorvishDetectModuleStateInfos(int scIndex, int portIndex, SDetectModuleStateParam* param);

/* Names, marks and colour gamut. A name is 20 bytes, without a terminator
 * when it fills them. */
/* Copies min(length, 20) name bytes after a good read; nothing for a length of 0 or below. */
HVN_FLAT_API int HVNReceiverGetName(int scIndex, int portIndex, int rcvIndex, char* text, int length);
/* Writes the first 20 bytes of `text` at most; 0xE0830000 (nothing sent)
 * for a NULL text. */
HVN_FLAT_API int HVNReceiverSetName(int scIndex, int portIndex, int rcvIndex, const char* text);
HVN_FLAT_API int HVNReceiverMarkPositionEnable(int scIndex, int portIndex, int rcvIndex, int flag);
HVN_FLAT_API int HVNReceiverMarkNumberEnable(int scIndex, int portIndex, int rcvIndex, int flag);
/* Nine floats, each 0 to 1 (the card keeps a 16-bit fraction of 1). The
 * setter refuses a NULL list and a value outside 0 to 1 or NaN with
 * 0xE0830000 before anything is sent: it never clips. */
HVN_FLAT_API int HVNReceiverGetColorGamutCoef(int scIndex, int portIndex, int rcvIndex, float* coef);
HVN_FLAT_API int HVNReceiverSetColorGamutCoef(int scIndex, int portIndex, int rcvIndex, const float* coef);

/* Card switches. */
/* 0 off, 1 on, 2 second mode; 0 also when the read fails or there is no card operations object. */
HVN_FLAT_API int HVNReceiverGetEnableCorrect(int scIndex, int portIndex, int rcvIndex);
HVN_FLAT_API int HVNReceiverSetEnableCorrect(int scIndex, int portIndex, int rcvIndex, int mode);
HVN_FLAT_API int HVNReceiverGetCaliCoefFrom(int scIndex, int portIndex, int rcvIndex, unsigned char* value);
HVN_FLAT_API int HVNReceiverSetCaliCoefFrom(int scIndex, int portIndex, int rcvIndex, int flag);
HVN_FLAT_API int HVNReceiverGetEnableSeamCorrect(int scIndex, int portIndex, int rcvIndex, unsigned char* value);
HVN_FLAT_API int HVNReceiverSetEnableSeamCorrect(int scIndex, int portIndex, int rcvIndex, int flag);
HVN_FLAT_API int HVNReceiverGetLowBrightCompensationCaliEnable(int scIndex, int portIndex, int rcvIndex,
                                                               unsigned char* value);
HVN_FLAT_API int HVNReceiverSetLowBrightCompensationCaliEnable(int scIndex, int portIndex, int rcvIndex, int flag);
HVN_FLAT_API int HVNReceiverGetChipLowBrightCaliEnable(int scIndex, int portIndex, int rcvIndex, unsigned char* value);
HVN_FLAT_API int HVNReceiverSetChipLowBrightCaliEnable(int scIndex, int portIndex, int rcvIndex, int flag);
/* A card value the interface does not know leaves both outputs as they were. */
HVN_FLAT_API int HVNReceiverGetDoubleCaliEnable(int scIndex, int portIndex, int rcvIndex, unsigned char* first,
                                                unsigned char* second);
HVN_FLAT_API int HVNReceiverSetDoubleCaliEnable(int scIndex, int portIndex, int rcvIndex, int first, int second);
/* A port of 255 or 65535 means every port. A failed write is returned at once, unsaved. */
HVN_FLAT_API int HVNReceiverVirtualCaliSetShowMode(int scIndex, int portIndex, int rcvIndex, int mode);
HVN_FLAT_API int HVNReceiverVirtualCaliGetShowMode(int scIndex, int portIndex, int rcvIndex, unsigned char* mode);

/* Calibration coefficients. One coefficient object at a time: CaliInit makes
 * it for a sending unit, the SendOrSave functions put a rectangle of 3x3
 * float matrices (row by row; brightness reads their diagonals) into it at
 * (x, y) and then send the object, on the caller's thread. Where a card is
 * read from the object, the same for every way the cards take:
 *  - an object of the card's own size holds that card's coefficients: one
 *    card-sized object per cabinet, sent to that card;
 *  - a larger object holds the screen: each card is read at its screen
 *    place (its place in its port plus the port's origin), so one
 *    screen-wide object serves every card of a port, or card by card;
 *  - an object smaller than a card it is sent to, or a card whose screen
 *    place is not wholly inside it, is refused with 0xE0831246 before
 *    anything is sent.
 * The read-backs fill a buffer of the card's own size (its width x height
 * matrices); a caller keeping a screen-wide object puts it at the card's
 * screen place. */
/* A new object of width x height pixels (16-bit each) for sending unit
 * `device`: `mode` non-zero for chroma (3x3 matrices), 0 for brightness. */
HVN_FLAT_API int HVNReceiverCaliInit(int device, int width, int height, int mode);
/* The same with virtual-pixel coefficients (12-word records). */
HVN_FLAT_API int HVNReceiverVirtualCaliInit(int device, int width, int height, int mode);
/* Card `card` of port `port` into `buffer`, card width x height matrices:
 * optionA non-zero reads chroma, optionB the byte form. */
HVN_FLAT_API int HVNReceiverReadbackCaliCoef(int port, int card, void* buffer, int optionA, int optionB);
/* The same into the card's width x height virtual-pixel records (optionA:
 * chroma). */
HVN_FLAT_API int HVNReceiverReadbackVirtualCaliCoef(int port, int card, void* buffer, int optionA);
/* Puts `coef` (width x height matrices) into the object at (x, y), then sends
 * the object to card `card` of port `port` (card 0xFFFF: every card of the
 * port): a card-sized object to its card, a screen-wide object to each card
 * at its screen place. optionB non-zero: chroma; optionC: the send's option
 * byte (the half-length word form on new-format cards); optionA is not read
 * by this send. */
HVN_FLAT_API int HVNReceiverSendOrSaveCaliCoef(int port, int card, int x, int y, int width, int height,
                                               const void* coef, int optionA, int optionB, int optionC);
/* The same with virtual-pixel records; the send's option byte is 0. */
HVN_FLAT_API int HVNReceiverSendOrSaveVirtualCaliCoef(int port, int card, int x, int y, int width,
                                                      int height, const void* coef, int optionA, int optionB);
HVN_FLAT_API int HVNReceiverCaliGetSizeFromCoefFile(const char* path, int* width, int* height, int kind);
HVN_FLAT_API int HVNReceiverCaliGetSizeFromVirtualCoefFile(const char* path, int kind, int* width, int* height);
HVN_FLAT_API int HVNReceiverCaliLoadCoefFromFile(const char* path, int width, int height, void* buffer, int kind);
HVN_FLAT_API int HVNReceiverCaliLoadVirtualChromaCoefFromFile(const char* path, int width, int height, void* buffer);
HVN_FLAT_API int HVNReceiverCaliLoadVirtualBrightCoefFromFile(const char* path, int width, int height, void* buffer);
HVN_FLAT_API int HVNReceiverCaliSaveCoefToFile(const char* path, int bufferWidth, int bufferHeight, int x, int y,
                                               int width, int height, const void* buffer, int kind);
HVN_FLAT_API int HVNReceiverCaliSaveVirtualChromaCoefToFile(const char* path, int bufferWidth, int bufferHeight,
                                                            int x, int y, int width, int height, const void* buffer);
HVN_FLAT_API int HVNReceiverCaliSaveVirtualBrightCoefToFile(const char* path, int bufferWidth, int bufferHeight,
                                                            int x, int y, int width, int height, const void* buffer);

/* Seam coefficients. */
HVN_FLAT_API int HVNReceiverReadbackSeamCoef(int scIndex, int portIndex, int rcvIndex, SSeamCoefFloatData* data);
HVN_FLAT_API int HVNReceiverSetSeamCoef(int scIndex, int portIndex, int rcvIndex, SSeamCoefFloatData* data);
HVN_FLAT_API int HVNReceiverReadbackRegionSeamCoef(int scIndex, int portIndex, int rcvIndex, SSeamRegionData* region);
HVN_FLAT_API int HVNReceiverSetRegionSeamCoef(int scIndex, int portIndex, int rcvIndex,
                                              const SSeamRegionData* region);
/* Waits 8 s after a good save. */
HVN_FLAT_API int HVNReceiverSaveSeamCoef(int scIndex, int portIndex, int rcvIndex);

/* Parameters, layout and areas written to cards. A NULL path or list gives
 * 0xE0830001 before anything else. */
HVN_FLAT_API int HVNReceiverSaveBasicParamFromFile(const char* path, int scIndex, int portIndex, const int* cards,
                                                   int count);
HVN_FLAT_API int HVNReceiverSaveRcvLayoutFromFile(const char* path, int save, int sendPortAreas);
HVN_FLAT_API int HVNReceiverReadbackRcvBasicParam(int scIndex, int portIndex, int rcvIndex, SRcvBasicParamInfoEx* info);
HVN_FLAT_API int HVNReceiverSavePortArea(int scIndex, int portIndex, int rcvIndex, const SPortAreaData* area);

/* Korvish modules. */
HVN_FLAT_API int HVNReceiverWriteKorVishParamToModule(int scIndex, int portIndex, int rcvIndex, const void* record);
HVN_FLAT_API int HVNReceiverWriteKorVishReadModuleParam(int scIndex, int portIndex, int rcvIndex, const void* flag);
HVN_FLAT_API int HVNReceiverWriteKorVishDataGroupParam(int scIndex, int portIndex, int rcvIndex,
                                                       const SKorvishDataGroup* group);
HVN_FLAT_API int HVNReceiverWriteKorVishParamFinish(int scIndex, int portIndex, int rcvIndex, const void* flag);
/* `index` travels in 16 bits. */
HVN_FLAT_API int HVNReceiverWriteKorVishAutoOrder(int scIndex, int portIndex, int index, const unsigned short* value);
HVN_FLAT_API int HVNReceiverSendKorvishModuleInfo(const SKorvishModuleInfo* entries, int count,
                                                  SModuleLableOPParam* param);
HVN_FLAT_API int HVNReceiverClearKorvishModuleInfo(const SKorvishModuleInfo* entries, int count,
                                                   SModuleLableOPParam* param);

/* The parameter keeper: one parameter set held for this interface. It holds
 * no set until one is loaded: from a file (HVNReceiverRcvParamInitFromFile,
 * HVNReceiverGetCommandFromFile, HVNReceiverInitParamFromShutterSyncFile)
 * or from a card (HVNReceiverSaveBasicParamToFile). A file that does not
 * load leaves the set as it was. While none is loaded, the functions that
 * build command lists from the set (HVNReceiverGet...CMDData) build them
 * from the keeper's default set, and HVNReceiverRcvParamSaveToDevice
 * refuses. */
HVN_FLAT_API int HVNReceiverRcvParamInitFromFile(const char* path);
/* Reads the set from one card (no -1 in the target), then (when that
 * worked) saves it to `path`. 0xE0830000 for a NULL path or a -1 in the
 * target, before the card is read; 0xE0830010 when the card holds no
 * parameter set (nothing is saved); 0xE0831221 when the card does not
 * answer its detection. */
HVN_FLAT_API int HVNReceiverSaveBasicParamToFile(const char* path, int scIndex, int portIndex, int rcvIndex);
HVN_FLAT_API int HVNReceiverInitParamFromShutterSyncFile(SShutterSyncInitParam param);
HVN_FLAT_API int HVNReceiverRcvParamSetResistance(int red, int green, int blue);
/* Sends the set to the cards, and saves it there unless sendOnly: every
 * card (scIndex -1), the cards of one port (cards NULL, count 0) or the
 * listed cards of one port. Needs a loaded set: 0xE0830000, and nothing
 * sent, while the keeper holds none (its default set would overwrite the
 * cards' parameters); also 0xE0830000 for a send-only to listed cards. */
HVN_FLAT_API int HVNReceiverRcvParamSaveToDevice(int scIndex, int portIndex, const int* cards, int count, int sendOnly);
HVN_FLAT_API int HVNReceiverGetRcvBasicParam(SRcvBasicParamInfo* info);
HVN_FLAT_API int HVNReceiverSetCabinetSettingParam(const SCabinetSettingParam* param);
HVN_FLAT_API int HVNReceiverEnableSmartSettingDataSwap(int scIndex, int portIndex, int rcvIndex,
                                                       SSmartSwapSetting setting);
HVN_FLAT_API int HVNReceiverGetCommandFromFile(const char* paramPath, const char* commandPath);
HVN_FLAT_API int HVNReceiverGetShutterSyncData(SShutterSyncDataParam* param);
HVN_FLAT_API int HVNReceiverGetSendCMDData(SRcvCommandPackList* list);
HVN_FLAT_API int HVNReceiverGetSaveCMDData(SRcvSaveCmdRequest* request);
HVN_FLAT_API int HVNReceiverGetCaliSwitchCMDData(SRcvSwitchCmdRequest* request);
HVN_FLAT_API int HVNReceiverGetGammaCaliCMDData(SRcvSwitchCmdRequest* request);
HVN_FLAT_API int HVNReceiverGetGradixSwitchCMDData(SRcvSwitchCmdRequest* request);
HVN_FLAT_API int HVNReceiverGetSeamSwitchCMDData(SRcvSwitchCmdRequest* request);
HVN_FLAT_API int HVNReceiverGetShutterSyncSwitchCMDData(SRcvShutterSyncSwitchRequest* request);
HVN_FLAT_API int HVNReceiverSetGammaSeperateFlag(int flag);

/* The layout manager: one layout held for this interface. It holds none
 * until HVNReceiverRcvLayoutInit makes one or HVNReceiverRcvLayoutInitFromFile
 * loads one; a file that does not load leaves none. The functions that
 * need a layout answer for none as each says. */
/* Reads the layout kept on card 0 of the port into the layout held: needs
 * one (call HVNReceiverRcvLayoutInit first), else 0xE0830001; 0xE0830041
 * without card operations, 0xE0830040 without the manager. */
HVN_FLAT_API int HVNReceiverRcvLayoutInitFromRcv(int scIndex, int portIndex);
/* 1 when the file loaded into a new layout, else 0 (and no layout). */
HVN_FLAT_API int HVNReceiverRcvLayoutInitFromFile(const char* path);
/* Placed cards; 0 without a layout. */
HVN_FLAT_API int HVNReceiverRcvLayoutGetRcvCount(void);
/* *count: the room on entry, the cards written on return. 1 when all were
 * written; 0, with *count set to 0, when nothing was written (no layout,
 * no manager, or the room smaller than HVNReceiverRcvLayoutGetRcvCount). */
HVN_FLAT_API int HVNReceiverRcvLayoutGetRcvInfo(SRcvLayoutInfo* cards, int* count);
/* A new, empty layout with that many ports per sender. */
HVN_FLAT_API void HVNReceiverRcvLayoutInit(int portCount);
/* Both need a layout (0 without one); 1 when every entry was taken. */
HVN_FLAT_API int HVNReceiverRcvLayoutSetSenderInfo(const SLayoutSenderEntry* entries, int count);
HVN_FLAT_API int HVNReceiverRcvLayoutSetRcvInfo(const SRcvLayoutInfo* cards, int count);
/* Both need a layout: 0xE0830001 without one, and without the manager. */
HVN_FLAT_API int HVNReceiverRcvLayoutSaveToDevice(int senderCount, int sendOnly, int sendPortAreas);
HVN_FLAT_API int HVNReceiverRcvLayoutSaveToFile(const char* path);

/* The upgrade command manager. */
HVN_FLAT_API int HVNReceiverGetUpgradeCmdData(SRcvUpgradeCmdRequest* request);

#ifdef __cplusplus
} // extern "C"

// Exported under its C++ name, which encodes the parameter list: a C program
// reaches it with dlsym of "_Z35HVNProcessorZSetColorCubeSThresholdPji21SZColorCubeSThreshold".
HVN_FLAT_API int HVNProcessorZSetColorCubeSThreshold(unsigned int* list, int count, SZColorCubeSThreshold value);

// V-family functions exported under their C++ names (a C program reaches
// each with dlsym of its mangled name, as HVNProcessorZSetColorCubeSThreshold).

// The processor's web-page parameters into `buffer`: `length` is its size on
// entry and the bytes received on return.
HVN_FLAT_API int HVNProcessorVDetectWebInfo(unsigned int processor, char* buffer, int& length);
// Model name and version into `text` (`length`: its size on entry, the
// text's length on return); without a V processor `length` becomes 0 and the
// text stays as it was.
HVN_FLAT_API void HVNProcessorVGetTypeNameAndVersion(unsigned int processor, char* text, int& length);
// Slot numbers of the present boards of `kind` (1 to 5; 7 every kind) into
// `slots` (room for 64), their number into `count`.
HVN_FLAT_API int HVNProcessorVGetBoardSlotNumIndex(unsigned int processor, int* slots, int* count, int kind);
// Video inputs or outputs of the board in `slot`; 0 without a V processor.
HVN_FLAT_API int HVNProcessorVGetBoardVideoCount(unsigned int processor, int slot);
HVN_FLAT_API const SInputVideoName* HVNProcessorVGetInputVideoName(unsigned int processor, int slot, int input);
HVN_FLAT_API const SInputVideoSignal* HVNProcessorVGetInputVideoSignalInfo(unsigned int processor, int slot, int input);
HVN_FLAT_API const SInputVideoClip* HVNProcessorVGetInputVideoClipInfo(unsigned int processor, int slot, int input);
HVN_FLAT_API const SInputVideoEdid* HVNProcessorVGetInputVideoEDIDInfo(unsigned int processor, int slot, int input);
HVN_FLAT_API const SInputVideoSubtitle* HVNProcessorVGetInputVideoSubtitleInfo(unsigned int processor, int slot,
                                                                               int input);
HVN_FLAT_API const SInputVideoLogo* HVNProcessorVGetInputVideoLogoInfo(unsigned int processor, int slot, int input);
HVN_FLAT_API const SInputVideoColor* HVNProcessorVGetInputVideoColorInfo(unsigned int processor, int slot, int input);
// Non-zero when the scene holds content.
HVN_FLAT_API int HVNProcessorVGetIsEffectiveScene(unsigned int processor, int group, int scene);
// The scene's 64-byte name (not necessarily terminated).
HVN_FLAT_API const char* HVNProcessorVGetScreenGroupSceneNameInfo(unsigned int processor, int group, int scene);
// Sends `length` bytes at `data` as the processor's web-page parameters.
HVN_FLAT_API int HVNProcessorVSetWebParam(unsigned int processor, char* data, int length);
HVN_FLAT_API int HVNProcessorVSetInputVideoColorTemperatureSwitch(unsigned int processor,
                                                                  SVSetInputVideoColorTemperatureSwitch value);
#endif

#endif /* TQHVNDEVICE_HVNFLATAPI_H */

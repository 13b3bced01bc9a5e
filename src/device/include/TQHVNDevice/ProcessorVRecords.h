#pragma once
// Records that the V-family information hands out by pointer (borrowed,
// valid until the next detection clears the processor). Their members,
// widths and order bind: the flat exported functions pass them on as they
// are. Natural alignment; every record starts zeroed.
#include <cstddef>
#include <cstdint>


// ---- processor-level information -----------------------------------------

// Model codes are 0x20000 plus the model byte of the reply. Addresses are
// in host order (first octet in the most significant byte).
struct SVSimpleInfo {
    uint32_t modelCode;
    uint16_t word;
    uint8_t bytes[8];
    uint32_t values[3];
    uint8_t flag;
    char userName[32];
    char password[16];
    char name[48];
    uint8_t flag2;
    uint32_t address;
    uint32_t mask;
    uint32_t gateway;
    uint8_t reserved[4];
};
static_assert(sizeof(SVSimpleInfo) == 144, "simple information record is 144 bytes");

// Basic information (info code 0x60). Of the nine values, the sixth is the
// port count and the seventh the port mode.
struct SVBasicInfo {
    uint32_t modelCode;
    uint8_t version1;
    uint8_t version2;
    uint8_t outputVideoMark;    // output boards carry video outputs, not net ports
    uint8_t lastProcessorMark;  // no further processor follows in the cascade
    // Bits 0 to 14 and 25 of the capability word, a zero byte, then bits
    // 17, 20, 22, 21, 23, 27 and 31.
    uint8_t features[24];
    uint8_t reserved1;
    uint8_t features2[4];       // bits 1, 3, 8 and 9 of the second word
    uint8_t reserved2[11];
    uint32_t values[9];
    uint8_t portSpeedCode;
    uint8_t loginEnabled;
    char userName[32];
    char password[16];
    char name[64];
    uint8_t bytes[8];
    uint32_t value;
    uint8_t byte1;
    uint8_t byte2;
    uint16_t word1;
    uint8_t reserved3[2];
    uint16_t word2;
    uint8_t bytes2[5];
    uint8_t reserved4[7];
};
static_assert(sizeof(SVBasicInfo) == 232, "basic information record is 232 bytes");
static_assert(offsetof(SVBasicInfo, values) == 48, "nine values at 48");
static_assert(offsetof(SVBasicInfo, portSpeedCode) == 84, "port speed code at 84");
static_assert(offsetof(SVBasicInfo, value) == 208, "value at 208");
static_assert(offsetof(SVBasicInfo, bytes2) == 220, "five bytes at 220");

struct SVNetInfo {
    uint8_t flag;
    uint32_t address;
    uint32_t mask;
    uint32_t gateway;
    uint16_t port;
    uint8_t flag2;
    uint32_t address2;
    uint32_t mask2;
    uint32_t gateway2;
};
static_assert(sizeof(SVNetInfo) == 32, "network record is 32 bytes");

struct SVSyncInfo {
    uint32_t source;
    uint32_t values1[2];
    uint8_t flag;
    uint32_t value2;
    uint32_t values3[4];
    uint32_t reserved1[2];
    uint32_t value4;
    uint32_t value5;
    uint32_t values6[4];
    uint32_t reserved2[2];
    float frequency1;
    uint8_t flag2;
    float frequency2;
};
static_assert(sizeof(SVSyncInfo) == 88, "frame-sync record is 88 bytes");

struct SVExtraEntry {
    uint8_t byte0;
    uint8_t byte1;
    uint16_t words[3];
    uint32_t values[2];
};

struct SVExtraInfo {
    uint8_t reserved1[5];
    uint8_t bytes[5];
    uint8_t reserved2[2];
    SVExtraEntry entries[10];
};
static_assert(sizeof(SVExtraInfo) == 172, "extra information record is 172 bytes");

struct SVPortGroup {
    uint16_t number;
    uint8_t data[64];
};

struct SVPortGroupRecord {
    uint8_t enabled;
    uint8_t reserved;
    SVPortGroup groups[16];
};
static_assert(sizeof(SVPortGroupRecord) == 1058, "port-group record is 1058 bytes");

struct SVRegularExtraInfo {
    uint32_t vsyncBoardId;
    uint32_t values[3];
    uint32_t vsyncInputIndex;
};

// Nothing fills it; a getter reads its second word.
struct SVRegularRecord {
    uint32_t words[44];
};
static_assert(sizeof(SVRegularRecord) == 176, "regular-information record is 176 bytes");

// The four processor-wide option bytes.
struct SVOtherInfo {
    uint8_t layoutFromProcessor;
    uint8_t videoAbnormalCloseOut;
    uint8_t spare;
    uint8_t bitDepth;  // 8, 10 or 12
};

// One board of a processor's board list, as the board object keeps it.
struct SBoardDescriptor {
    uint32_t boardClass;  // 1 to 5; 4 input board, 5 output board
    uint32_t boardType;
    uint32_t boardVariant;
    uint8_t present;      // 0 or 1
    uint32_t slot;
    uint32_t classIndex;
};
static_assert(sizeof(SBoardDescriptor) == 24, "board descriptor is 24 bytes");

// ---- inputs of an input board -------------------------------------------

// Identification that opens every input sub-record. The leading one of a
// record carries all seven fields; those of the sub-records the first five.
struct SInputVideoId {
    int32_t slot;
    int32_t boardType;
    int32_t boardVariant;
    int32_t portType;
    int32_t input;
    int32_t typeIndex;  // position among the inputs of the same port type
    int32_t reserved;
};
static_assert(sizeof(SInputVideoId) == 28, "input identification is 28 bytes");

struct SInputVideoName {
    SInputVideoId id;
    char name[64];  // zero-filled, not necessarily terminated
};

struct SInputVideoSignal {
    SInputVideoId id;
    uint8_t statusBit0;
    uint8_t numbered;     // takes part in the type-index numbering
    uint8_t formatBit5;
    uint8_t formatBit4;
    uint8_t noDelay;
    uint8_t greyExpand;
    int32_t maxRate;
    uint16_t width;
    uint16_t height;
    uint16_t frameRate;   // hundredths of a hertz
    int32_t bitDepth;     // 8, 10 or 12
    int32_t formatCode;   // 0 to 3
    uint8_t formatBit7;
    uint8_t extraBit0;
    uint8_t extraBit3;
};

struct SInputVideoClip {
    SInputVideoId id;
    uint8_t clipSwitch;
    uint16_t area[4];  // wire order
};

struct SInputVideoEdid {
    SInputVideoId id;
    uint16_t valueA;
    uint16_t valueB[2];
    uint32_t reserved;
    int32_t bitDepth;
    int32_t bit8Value;
    uint8_t bit11Switch;
    int32_t mode;        // 0, 1 or 2
    int32_t bit14Switch;
    uint8_t data[256];   // EDID bytes; in mode 1 the mode-1 values lead
};

struct SInputVideoSubtitle {
    SInputVideoId id;
    uint8_t subtitleSwitch;
    uint16_t x;
    uint16_t y;
    uint8_t switch1;
    uint8_t switch2;
    uint8_t switch3;
    char textG[64];
    uint16_t valueH[2];  // low half first
    uint16_t valueJ;
    uint8_t switch4;
    char textK[64];
};

struct SInputVideoLogo {
    SInputVideoId id;
    uint8_t logoSwitch;
    uint16_t x;
    uint16_t y;
};

struct SInputVideoColor {
    SInputVideoId id;
    uint16_t brightness;
    uint8_t colorTemperatureSwitch;
    uint16_t colorTemperature;
    uint32_t red;
    uint32_t green;
    uint32_t blue;
    uint16_t hue;
    uint32_t saturation;
    int32_t luminanceCompensation;
    uint32_t contrast;
};

struct SInputVideoBalance {
    SInputVideoId id;
    uint32_t values[3];
};

struct SInputVideoExtA {
    SInputVideoId id;
    uint8_t enabled;
    uint32_t value1;
    uint32_t value2;
    uint16_t values[6];
    uint16_t entries[12][3];
};

struct SInputVideoPointList {
    uint32_t count;  // 0 to 255
    uint16_t points[20][2];
};

struct SInputVideoExtB {
    SInputVideoId id;
    uint8_t enabled;
    uint8_t value;
    SInputVideoPointList lists[4];
};

struct SInputVideoExtC {
    SInputVideoId id;
    uint8_t value1;
    uint16_t value2;
    uint8_t value3;
    uint8_t area1[128];
    uint8_t area2[128];
};

// Everything known of one input.
struct SInputVideoRecord {
    SInputVideoId id;
    SInputVideoName name;
    SInputVideoSignal signal;
    SInputVideoClip clip;
    SInputVideoEdid edid;
    SInputVideoSubtitle subtitle;
    SInputVideoLogo logo;
    SInputVideoColor color;
    SInputVideoBalance balance;
    SInputVideoExtA extA;
    SInputVideoExtB extB;
    SInputVideoExtC extC;
};

// ---- outputs of an output board -----------------------------------------

struct SOutputVideoId {
    int32_t slot;
    int32_t boardType;
    int32_t boardVariant;
    int32_t portType;
    int32_t output;
    int32_t reserved[2];
};
static_assert(sizeof(SOutputVideoId) == 28, "output identification is 28 bytes");

struct SOutputVideoSignal {
    SOutputVideoId id;
    uint8_t outputSwitch;
    int32_t state;  // 0 or 1
};

struct SOutputVideoName {
    SOutputVideoId id;
    char name[64];
};

struct SOutputVideoRecord {
    SOutputVideoId id;
    SOutputVideoSignal signal;
    SOutputVideoName name;
};

// ---- output ports and net ports -----------------------------------------

struct SOutputPortRecord {
    uint32_t slot;
    uint32_t boardType;
    uint32_t boardVariant;
    uint32_t port;
    uint32_t value1;
    uint32_t value2;
    uint32_t value3;
    uint8_t flag;
};
static_assert(sizeof(SOutputPortRecord) == 32, "output-port record is 32 bytes");

// The first half comes from the net-port list, the second from the
// control areas; both are matched by position in the reported lists.
struct SNetPortRecord {
    uint32_t slot;
    uint32_t boardType;
    uint32_t boardVariant;
    uint32_t portType;
    uint32_t absPort;
    uint32_t value;
    uint8_t online;
    uint8_t flag1;
    uint8_t flag2;
    uint32_t areaSlot;
    uint32_t areaBoardType;
    uint32_t areaBoardVariant;
    uint32_t areaPortType;
    uint32_t areaAbsPort;
    int32_t x;
    int32_t y;
    int32_t width;
    uint32_t height;
};
static_assert(sizeof(SNetPortRecord) == 64, "net-port record is 64 bytes");
static_assert(offsetof(SNetPortRecord, online) == 24, "online byte at 24");
static_assert(offsetof(SNetPortRecord, x) == 48, "control area at 48");

// ---- board programs -----------------------------------------------------

// One FPGA or ARM program of a board. The four status bytes are read by
// the upgrade as status 0 to 3 in this order.
struct SProgramVersionEntry {
    int32_t kind;           // 1 FPGA, 2 ARM
    int32_t number;
    uint8_t eraseFinished;
    uint8_t checkFinished;
    uint8_t checkPassed;
    uint8_t writeFinished;
    int32_t valueA;
    int16_t valueB;
    int32_t valueC;
    int32_t valueD;
    int32_t valueE;
    int16_t valueF;
    int32_t valueG;
    int32_t valueH;
    int32_t valueI;
    int16_t valueJ;
};
static_assert(sizeof(SProgramVersionEntry) == 52, "program version entry is 52 bytes");
static_assert(offsetof(SProgramVersionEntry, eraseFinished) == 8, "status bytes at 8-11");
static_assert(offsetof(SProgramVersionEntry, writeFinished) == 11, "status bytes at 8-11");

// ---- screen groups --------------------------------------------------------

struct SScreenGroupName {
    int32_t group;
    char name[64];
};

struct SScreenGroupEDID {
    int32_t group;
    uint32_t valueB1;
    int16_t valueB2;
    int16_t valueA;
    int32_t bitDepth;  // 8, 10 or 12
    int32_t valueM;
    uint8_t enabled;
    int32_t mode;      // 0, 1 or 2
    uint32_t reserved;
    int16_t c[4];      // custom timing, mode 1 only
    int32_t d;
    int32_t e;
    int16_t f[4];
    int32_t g;
    uint8_t reserved2[228];
};
static_assert(sizeof(SScreenGroupEDID) == 288, "group EDID record is 288 bytes");

struct SScreenGroupLogo {
    int32_t group;
    uint8_t enabled;
    int16_t x;
    int16_t y;
};

struct SScreenGroupSubtitle {
    int32_t group;
    uint8_t enabled;
    uint8_t reserved;
    int16_t values1to4[4];
    int16_t reserved2[9];
    int16_t value5;
    uint8_t flags1to3[3];
    char fontName[64];
    int16_t values6to8[3];
    uint8_t flag4;
    char text[1024];
};

struct SScreenGroupColor {
    int32_t group;
    int16_t brightness;
    uint8_t colorTemperatureSwitch;
    uint8_t lowBrightnessSwitch;
    int16_t colorTemperature;
    int16_t red;
    int16_t green;
    int16_t blue;
    int16_t tone;
    int16_t brightnessCompensation;
    int16_t saturation;
    int16_t contrast;
};

struct SScreenGroupExactColor {
    uint8_t enabled;
    int32_t outSpaceMode;
    float outSpaceCustom[8];
    uint8_t lcpMode;
    float lcpMeasured[12];
    uint8_t lcbMode;
    uint8_t lcbStandardSpace;
    int16_t lcbLuminance;
    float lcbMeasured[12];
};

struct SScreenGroupHdr {
    int32_t mode;
    uint8_t dynamicCalibration;
};

// Colour, exact colour and HDR one after the other: what a preset scene stores.
struct SScreenGroupColorBlock {
    SScreenGroupColor color;
    SScreenGroupExactColor exact;
    SScreenGroupHdr hdr;
};
static_assert(sizeof(SScreenGroupColorBlock) == 176, "colour block is 176 bytes");
static_assert(offsetof(SScreenGroupColorBlock, exact) == 24, "exact colour follows the colour record");

struct SScreenGroupOutputSplice {
    int32_t group;
    int32_t canvasWidth;
    int32_t canvasHeight;
    int32_t outputCount;
    uint8_t enabled;
    int32_t valueA;
    int32_t valueB;
    uint8_t reserved[20];
};
static_assert(sizeof(SScreenGroupOutputSplice) == 48, "output-splice record is 48 bytes");

struct SScreenGroupCuttingLine {
    int32_t group;
    uint8_t enabled;
    int32_t count1;
    int32_t count2;
    int32_t positions1[16];
    int32_t positions2[16];
};
static_assert(sizeof(SScreenGroupCuttingLine) == 144, "cutting-line record is 144 bytes");

struct SScreenGroupExtraInfo1 {
    int32_t group;
    uint8_t enabled;
    int32_t value1;
    int32_t value2;
    int32_t table[32];
    uint8_t reserved[128];
};
static_assert(sizeof(SScreenGroupExtraInfo1) == 272, "extra-1 record is 272 bytes");

struct SScreenGroupSceneList {
    int32_t group;
    uint16_t count;
    uint16_t scenes[128];
};

struct SScreenGroupSceneOption {
    int32_t group;
    uint8_t flagA;
    uint8_t flagB;
    int32_t value1;
    int16_t value2;
    int32_t value3;
    int16_t table[128];
};

struct SScreenState {
    uint32_t reserved;
    uint8_t screenOn;
    uint8_t locked;
    int32_t testMode;
    int32_t testRed;
    int32_t testGreen;
    int32_t testBlue;
};

struct SScreenGroupExtraInfo2 {
    uint8_t data[256];
};

struct SScreenGroupExtraPart {
    uint8_t kind;  // 0 in part 0, 1 in part 1
    uint8_t value;
    int32_t mode;  // 0 to 3
    int32_t value2;
};

struct SScreenGroupExtraInfo3 {
    SScreenGroupExtraPart parts[2];
};

struct SScreenGroupOutputName {
    int32_t group;
    int32_t output;
    char name[64];
};

struct SScreenGroupOutputSignal {
    int32_t group;
    int32_t output;
    int32_t sourceBoardType;
    int32_t sourceBoardVariant;
    int32_t sourcePortType;
    int32_t sourceSlot;
    int32_t sourcePort;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// One splice port of a group: its name part, then its signal part.
struct SScreenGroupOutput {
    SScreenGroupOutputName name;
    SScreenGroupOutputSignal signal;
};

struct SScreenGroupLayer {
    int32_t group;
    int32_t layer;  // place in the stacking order, 0 at the bottom
    int32_t sourceBoardType;
    int32_t sourceBoardVariant;
    int32_t sourcePortType;
    int32_t sourceSlot;
    int32_t sourcePort;
    uint8_t switches[3];
    int16_t valueZ;
    uint8_t reserved[6];
    int16_t valueT;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t originalX;
    int32_t originalY;
    int32_t originalWidth;
    int32_t originalHeight;
};

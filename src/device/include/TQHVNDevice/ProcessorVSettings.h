#pragma once
// The caller's records of the V-family setting operations (IProcessorVOP).
// Natural alignment; the operations read them field by field and send the
// payloads their commands define, never the records' own bytes.
#include <cstddef>
#include <cstdint>

// ---- processor settings ---------------------------------------------------------

struct SVNetSetting {
    uint8_t enabled;
    uint32_t address; // first octet in the high byte (0xC0A8000A is 192.168.0.10)
    uint32_t mask;
    uint32_t gateway;
    uint16_t port;
};
static_assert(offsetof(SVNetSetting, address) == 4 && offsetof(SVNetSetting, port) == 16, "network record");

struct SVNameSetting {
    char name[64];
};

// The login record, sent as the protocol carries it.
struct SVUserSetting {
    char userName[32];
    char password[16];
};
static_assert(sizeof(SVUserSetting) == 48, "user record is 48 bytes");

struct SVDateTime {
    uint32_t value1;
    uint16_t value2;
    uint8_t value3;
};
static_assert(offsetof(SVDateTime, value2) == 4 && offsetof(SVDateTime, value3) == 6, "date-time record");

// An input by board slot and input number; -1 in either: every input.
struct SVInputRef {
    int32_t slot;
    int32_t input;
};

struct SVSystemParam7 {
    uint8_t value;
    uint8_t unused; // not sent
    uint16_t values[3];
};
static_assert(offsetof(SVSystemParam7, values) == 2, "system parameter 7 record");

struct SVSystemParam8 {
    uint8_t value;
    uint32_t values[2];
};
static_assert(offsetof(SVSystemParam8, values) == 4, "system parameter 8 record");

struct SVLayoutFromProcessor {
    uint32_t unused; // not sent
    uint8_t value;
};

constexpr int32_t kVMaxPortGroups = 16;

struct SVPortGroupText {
    int32_t number; // 0 to 65535
    char text[32];
};
struct SVPortGroupTextList {
    int32_t count; // 1 to 16
    SVPortGroupText entries[kVMaxPortGroups];
};
static_assert(sizeof(SVPortGroupText) == 36, "port-group text entry is 36 bytes");

struct SVPortGroupValue {
    int32_t number; // 0 to 65535
    int32_t value;  // 0 to 65535
};
struct SVPortGroupValueList {
    int32_t count; // 1 to 16
    SVPortGroupValue entries[kVMaxPortGroups];
};

struct SVWebParam {
    const uint8_t* data;
    int32_t length; // 0 to kVMaxWebParam
};
// The most bytes whose frame (16-byte header, 4 zero bytes, the data) fits 16 bits.
constexpr int32_t kVMaxWebParam = 65535 - 16 - 4;

// ---- input settings ------------------------------------------------------------------
// Every input record begins with the board slot and the input number.

struct SVInputName {
    int32_t slot;
    int32_t input;
    char name[64];
};

// A switch or a one-byte value.
struct SVInputByte {
    int32_t slot;
    int32_t input;
    uint8_t value;
};

struct SVInputClip {
    int32_t slot;
    int32_t input;
    uint8_t area[8];
};

struct SVInputEdid {
    int32_t slot;
    int32_t input;
    uint16_t a;
    uint8_t b[4];
    uint32_t bitDepth;
    uint8_t switches[4];
    uint32_t m;
    uint8_t switch5;
    uint32_t mode;     // 1 and 2 set flag bits; 1 also sends c to g
    uint32_t unused;   // not sent
    uint8_t c[8];
    uint32_t d;        // one byte on the wire
    uint32_t e;        // one byte on the wire
    uint8_t f[8];
    uint32_t g;
};

struct SVInputSubtitle {
    int32_t slot;
    int32_t input;
    uint8_t switches[3];
    char g[64];
    uint32_t h;
    uint16_t j;
    uint8_t switch4;
    char k[64];
};

// Four bytes of position.
struct SVInputPosition {
    int32_t slot;
    int32_t input;
    uint8_t position[4];
};

struct SVInputValue16 {
    int32_t slot;
    int32_t input;
    uint16_t value;
};

struct SVInputContrast {
    int32_t slot;
    int32_t input;
    uint32_t value; // at most 65535
};

struct SVInputBalance {
    int32_t slot;
    int32_t input;
    uint32_t values[3]; // one byte each on the wire
};

// Input option groups. `all` set: every input of the processor.
struct SVInputExtA1 {
    int32_t slot;
    int32_t input;
    uint8_t value;
    uint8_t all;
};

struct SVInputExtA3 {
    int32_t slot;
    int32_t input;
    uint8_t all;
    uint8_t unused;
    uint8_t p[8];
    uint8_t q[4];
    uint16_t entries[12][3];
};

struct SVInputExtB2 {
    int32_t slot;
    int32_t input;
    uint32_t unused;
    uint32_t value; // its low byte is sent
    uint32_t all;
};

// The records whose input number comes third, after a field not read.
struct SVInputExtB3 {
    int32_t slot;
    uint32_t unused;
    int32_t input;
    uint8_t value;
    uint32_t all;
};

struct SVInputExtB4 {
    int32_t slot;
    uint32_t unused;
    int32_t input;
    uint16_t value;
    uint8_t r[80];
    uint32_t all;
};

struct SVInputExtB5 {
    int32_t slot;
    uint32_t unused;
    int32_t input;
    uint8_t value;
    uint16_t value2;
    uint8_t s[1024];
    uint32_t all;
};

struct SVInputExtC2 {
    int32_t slot;
    int32_t input;
    uint32_t unused;
    uint8_t value;
};

struct SVInputExtC3 {
    int32_t slot;
    int32_t input;
    uint32_t unused;
    uint16_t value;
};

struct SVInputExtC5 {
    int32_t slot;
    int32_t input;
    uint32_t unused;
    uint8_t u[256];
};

struct SVInputExtC6 {
    int32_t slot;
    uint32_t unused;
    int32_t input;
    uint8_t p;
    uint8_t q;
    uint8_t r[918];
};

// ---- output and port settings ------------------------------------------------------

struct SVOutputName {
    int32_t slot;
    int32_t output;
    char name[64];
};

struct SVPortArea {
    int32_t port;
    int32_t values[4];
};
static_assert(sizeof(SVPortArea) == 20, "port area entry is 20 bytes");

// `count` entries follow the count; the record is as long as they need.
struct SVPortAreaList {
    int32_t count; // 0 to kVMaxPortAreas
    SVPortArea entries[1];
};
// The most entries whose payload length (6 + 18 a port) fits 16 bits.
constexpr int32_t kVMaxPortAreas = 3640;

struct SVPortBackup {
    int32_t port;
    int32_t value;
};

constexpr int32_t kVComplexLayoutFrame = 1293;

// The first seven bytes of the frame are filled from a, b and c.
struct SVComplexLayout {
    uint32_t a;
    uint8_t b;
    uint16_t c;
    uint8_t unused[3];
    uint8_t frame[kVComplexLayoutFrame];
    uint16_t length; // bytes of the frame sent, 7 to 1293
};

// ---- preset scenes ------------------------------------------------------------------

struct SVScene {
    int32_t group;
    uint16_t scene;
};

struct SVSceneName {
    int32_t group;
    uint16_t scene;
    char name[64];
};

struct SVSceneColor {
    int32_t group;
    uint16_t scene;
    uint8_t color;
};

struct SVSceneOption {
    int32_t group;
    uint8_t value;
};

struct SVSceneValue {
    int32_t group;
    uint32_t value;
};

constexpr int32_t kVMaxSceneTable = 128;

struct SVSceneTable {
    int32_t group;
    int32_t count; // 0 to 128
    uint16_t entries[kVMaxSceneTable];
};

struct SVSceneRecord {
    int32_t group;
    uint8_t value;
    alignas(8) uint8_t data[64];
};
static_assert(offsetof(SVSceneRecord, data) == 8, "scene record field aligned to 8 bytes");

struct SVSceneRecordValues {
    int32_t group;
    uint32_t value1; // at most 65535
    uint32_t value2; // at most 65535
};

// ---- screen groups ------------------------------------------------------------------
// Every screen-group record begins with the group index, sent as one byte
// (0 to 255) unless a setter says otherwise. Values that travel in one byte
// but are held in 32 bits are refused above 255 before anything is sent.

// Two 32-bit numbers each, sent as they stand.
struct SVPoint {
    int32_t x;
    int32_t y;
};
struct SVExtent {
    int32_t width;
    int32_t height;
};
static_assert(sizeof(SVPoint) == 8 && sizeof(SVExtent) == 8, "positions and sizes are 8 bytes");

struct SVGroupRef {
    int32_t group;
};

// A switch or a one-byte value of a group.
struct SVGroupByte {
    int32_t group;
    uint8_t value;
};

struct SVGroupValue16 {
    int32_t group;
    uint16_t value;
};

// A 32-bit value of a group; each setter says how much of it travels.
struct SVGroupValue32 {
    int32_t group;
    uint32_t value;
};

struct SVGroupCuttingLine {
    int32_t group;
    uint32_t p; // at most 255
    uint32_t q; // at most 255
    uint8_t data[64];
};

struct SVGroupTestMode {
    int32_t group;
    uint32_t mode; // at most 255
    uint8_t value;
};

struct SVGroupTestColor {
    int32_t group;
    uint32_t red; // each at most 65535
    uint32_t green;
    uint32_t blue;
};

// The seam and camera settings send the group index as a 32-bit value.
struct SVGroupSeams {
    int32_t group;
    uint32_t values[2];
};

struct SVGroupCrosshair {
    int32_t group;
    uint8_t value;
    uint8_t unused; // not sent
    uint16_t values[4];
    uint16_t value2;
};
static_assert(offsetof(SVGroupCrosshair, values) == 6, "crosshair record");

struct SVGroupCameraCorrect {
    int32_t group;
    uint8_t data[24];
    uint8_t value;
};

// An input layer (window) of a group: its source by board slot and input
// number; a negative slot: no source.
struct SVLayerSource {
    int32_t group;
    uint32_t layer; // at most 255
    int32_t slot;
    int32_t input;
};

struct SVLayerCoordinate {
    int32_t group;
    uint32_t layer; // at most 255
    uint8_t switches[3];
    uint16_t z; // at most 255
    SVPoint position;
    SVExtent size;
    uint16_t t;
};
static_assert(offsetof(SVLayerCoordinate, position) == 16, "layer coordinate record");

// A layer or an output of a group by its index (at most 255), with a rectangle.
struct SVGroupRect {
    int32_t group;
    uint32_t index;
    SVPoint position;
    SVExtent size;
};

struct SVLayerRef {
    int32_t group;
    uint32_t layer; // at most 255
};

struct SVWindowOrder {
    int32_t group;
    uint32_t first;  // at most 255
    uint32_t second; // at most 255
};

struct SVGroupSubtitle {
    int32_t group;
    uint32_t subtitle; // at most 255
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
};
static_assert(offsetof(SVGroupSubtitle, a) == 76 && offsetof(SVGroupSubtitle, data) == 100, "group subtitle record");

struct SVGroupSubtitlePosition {
    int32_t group;
    SVPoint position;
    uint16_t value;
};

struct SVGroupColorData {
    int32_t group;
    uint8_t data[32];
};

struct SVGroupMeasuredColor {
    int32_t group;
    uint8_t data[48];
};

struct SVGroupName {
    int32_t group;
    char name[64];
};

struct SVGroupEdid {
    int32_t group;
    uint8_t b[4];
    uint16_t a;
    uint32_t bitDepth;
    uint32_t m;
    uint8_t enabled;
    uint32_t mode;     // 1 and 2 set flag bits; 1 also sends c to g
    uint8_t c[8];
    uint32_t d;        // one byte on the wire
    uint32_t e;        // one byte on the wire
    uint8_t f[8];
    uint32_t g;
};
static_assert(offsetof(SVGroupEdid, mode) == 24 && offsetof(SVGroupEdid, g) == 52, "group EDID record");

struct SVGroupCanvas {
    int32_t group;
    SVExtent size;
};

struct SVGroupCanvasEx {
    int32_t group;
    uint8_t canvas[8];
    uint32_t u; // at most 65535
    uint32_t v; // at most 65535
};

struct SVGroupOutputSplice {
    int32_t group;
    uint32_t output; // at most 255
    uint8_t enabled;
    uint32_t value1; // at most 255
    uint32_t value2; // at most 255
};

struct SVGroupOutputName {
    int32_t group;
    uint32_t output; // at most 255
    char name[64];
};

// The output that feeds a group output, by board slot and output number; a
// negative slot or an output the processor does not have: no output.
struct SVGroupOutputSignal {
    int32_t group;
    uint32_t output; // at most 255
    int32_t slot;
    uint32_t unused[3]; // not read
    int32_t number;
};

#pragma once
// Parameter records of the Z family's setting commands. Each holds the
// fields its command sends, in payload order; the payload is always written
// field by field from them (little-endian unless a command says otherwise),
// never from the record's memory image. "Stored" byte groups are sent as
// they are. Where a command sends only the low byte (or low half) of a
// 32-bit field, a value above that width is refused before anything is sent.
#include <cstddef>
#include <cstdint>

#include "TQHVNDevice/ZProcessorRecord.h"

// ---- records of one or two plain values ----

struct SZByteParam {
    uint8_t value = 0;
};

struct SZWordParam {
    uint16_t value = 0;
};

struct SZDwordParam {
    uint32_t value = 0;
};

struct SZFloatParam {
    float value = 0.0f;
};

struct SZByteDword {
    uint8_t byte = 0;
    uint32_t value = 0;
};

struct SZDwordByte {
    uint32_t value = 0;
    uint8_t byte = 0;
};

struct SZDwordWord {
    uint32_t value = 0;
    uint16_t word = 0;
};

struct SZDwordPair {
    uint32_t first = 0;
    uint32_t second = 0;
};

struct SZDwordQuad {
    uint32_t values[4] = {};
};

// A group of bytes sent as stored.
template <size_t N>
struct SZStoredBytes {
    uint8_t bytes[N] = {};
};

// ---- records of single commands ----

// `mode` is sent with bit 1 also set when `keep` is non-zero.
struct SZSaveSettings {
    uint8_t mode = 0;
    uint8_t keep = 0;
};

// Screen colour and brightness after (or before) calibration.
struct SZCaliColorBright {
    uint8_t mode = 0;
    uint32_t values[8] = {};
    float level = 0.0f;
};

struct SZOnePortArea {
    uint8_t port = 0;
    SZPortArea area = {};
};

struct SZAllPortAreas {
    SZPortArea areas[kZPortCapacity] = {};
};

struct SZProcessorName {
    char text[64] = {};
};

struct SZSerialNumber {
    char text[32] = {};
};

struct SZCustomProductType {
    char text[16] = {};
};

// b1 to b6 become bits 1 to 6 of payload byte 6; b7 is byte 7, with bit 3
// set when b8 is zero and bit 4 set when b9 is non-zero.
struct SZEdidParam {
    uint32_t value = 0;
    uint16_t word = 0;
    uint8_t b[9] = {};
};

// An EDID of 128 or 256 bytes (caller-owned) for an input port.
struct SZEdidExData {
    uint8_t port = 0;
    const uint8_t* edid = nullptr;
    int32_t length = 0;
};

struct SZTime {
    uint32_t value = 0;
    uint16_t word = 0;
    uint8_t byte = 0;
};

struct SZTestMode {
    uint8_t mode = 0;
    uint32_t value = 0;
    uint16_t word = 0;
    uint8_t byte = 0;
};

struct SZLayerAlpha {
    uint8_t layer = 0;
    float alpha = 0.0f;
};

struct SZLayerPositionSize {
    uint8_t bytes[8] = {};
    uint16_t value = 0;
};

struct SZVideoInputClip {
    uint8_t first = 0;
    uint8_t second = 0;
    uint8_t bytes[8] = {};
};

struct SZLayerOriPositionSize {
    uint8_t layer = 0;
    uint8_t bytes[8] = {};
};

struct SZJointOffsetEntry {
    uint8_t first = 0;
    uint8_t second = 0;
    uint16_t values[6] = {};
};

struct SZVideoJointOffset {
    uint8_t first = 0;
    uint32_t value = 0;
    uint8_t second = 0;
    SZJointOffsetEntry entries[4] = {};
};

struct SZArtnetParam {
    uint16_t universe = 0;
    uint8_t mode = 0;
    uint8_t bytes[16] = {};
    uint32_t value = 0;
    uint16_t word = 0;
};

// Addresses in host order; they go out most significant byte first.
struct SZIpAddr {
    uint8_t mode = 0;
    uint32_t addresses[3] = {};
};

// `second` is sent with bit 1 also set when `flag` is non-zero.
struct SZVerticalSync {
    uint8_t first = 0;
    uint8_t second = 0;
    uint32_t flag = 0;
};

// `unsent` is not part of the payload; values[1] and values[3] go out as
// their low byte.
struct SZSeamColor {
    uint8_t enable = 0;
    uint32_t value = 0;
    uint16_t unsent = 0;
    uint16_t values[4] = {};
};

struct SZSeamCrosshairs {
    uint8_t enable = 0;
    uint16_t position = 0;
    uint8_t byte = 0;
    uint8_t bytes[8] = {};
    uint16_t word = 0;
};

constexpr size_t kZComplexLayoutEntries = 128;

// Entry values go out most significant byte first.
struct SZComplexLayout {
    uint16_t first = 0;
    uint8_t second = 0;
    uint16_t third = 0;
    uint16_t entries[kZComplexLayoutEntries][5] = {};
};

struct SZCameraCorrect {
    uint8_t first = 0;
    uint16_t values[13] = {};
    uint8_t last = 0;
};

struct SZPictureAdjust {
    uint8_t first = 0;
    uint8_t bytes[8] = {};
    uint32_t value = 0;
    float level = 0.0f;
};

// The leading bytes are not sent.
struct SZPortBrightInfo {
    uint8_t reserved[8] = {};
    float values[64] = {};
};

struct SZPresetName {
    uint8_t index = 0;
    char text[48] = {};
};

constexpr size_t kZPortGroupEntries = 16;
constexpr size_t kZPortGroupEntryBytes = 40;

// Each entry goes out with its first 8 bytes moved behind the other 32.
struct SZPortGroupInfo {
    uint8_t first = 0;
    uint8_t entries[kZPortGroupEntries][kZPortGroupEntryBytes] = {};
};

struct SZAudioParam {
    uint8_t first = 0;
    uint8_t second = 0;
};

struct SZSplitLinePosition {
    uint16_t count = 0;
    uint16_t values[32] = {};
};

struct SZColorCubeData {
    uint32_t index = 0;
    uint8_t bytes[84] = {};
};

// A record of its own (not an alias of SZDwordPair): its name is part of an
// exported C++ function's symbol.
struct SZColorCubeSThreshold {
    uint32_t first = 0;
    uint32_t second = 0;
};

constexpr size_t kZExtA3MaxEntries = 22;

struct SZExtA3 {
    uint32_t first = 0;
    uint32_t second = 0;
    uint32_t count = 0;               // at most kZExtA3MaxEntries
    SZDwordPair pairs[kZExtA3MaxEntries] = {}; // each value goes out as its low half
};

struct SZExtA4 {
    uint32_t fields[4] = {};
    uint8_t data[1024] = {};
};

// The first min(length, 256) data bytes are sent (none for a negative length).
struct SZExtB5 {
    uint32_t value = 0;
    uint8_t data[256] = {};
    int32_t length = 0;
};

constexpr size_t kZExtB6Entries = 153;

struct SZExtB6 {
    uint32_t first = 0;
    uint8_t second = 0;
    uint32_t third = 0;
    uint16_t entries[kZExtB6Entries][3] = {};
};

struct SZExtC8 {
    uint32_t value = 0;
    uint8_t bytes[8] = {};
};

// values go out as their low bytes.
struct SZExtD {
    uint32_t first = 0;
    uint16_t word = 0;
    uint32_t values[16] = {};
};

struct SZExtH {
    uint8_t first = 0;
    uint8_t bytes[49] = {};
};

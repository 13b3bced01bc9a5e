#pragma once
// The scan-table text file some vendor chips take their scan table from:
// "Field" lines of grey bit and OE duration, a "Switch" section with the
// group count and the groups' first and last steps, and a "Scan" section
// with the row order. The reader works on bytes, so the file function only
// opens and reads the file.
#include "TQHVNDevice/ChipRecords.h"

#include <cstddef>
#include <cstdint>

namespace scantext {

// Longest line the format knows; a longer one is read as its first
// kMaxLineChars characters and ends the file.
constexpr size_t kMaxLineChars = 29;
// Limits of the record: steps 0-230, groups 0-32, scan-order entries 0-31
// holding rows 0-63. Entries past them are counted but not stored.
constexpr int kMaxSteps = 231;
constexpr int kMaxGroups = 33;
constexpr int kClearedGroups = 32;
constexpr int kMaxOrderEntries = 32;
constexpr int kMaxRow = 63;
// A scan-table file is a few hundred bytes; reading stops here.
constexpr size_t kMaxFileBytes = 1u << 20;

// Byte positions in the 2048-byte record (big-endian values).
constexpr size_t kStepBytes = 4;
constexpr size_t kSwitchBitPos = 924;
constexpr size_t kReservedPos = 925;
constexpr size_t kScanCountPos = 926;
constexpr size_t kGroupCountPos = 927;
constexpr size_t kOrderPos = 928;
constexpr size_t kGroupsPos = 960;
constexpr size_t kSecondHalfPos = 1024;

// Reads the text in data[0..size) into table as the format says. The
// table's group count and scan-order entries not read keep their values.
void ReadScanTableText(const uint8_t* data, size_t size, SScanTable& table);

// Clears what every scan-table computation starts from: the steps, the
// switch bit, the reserved byte, the group count and groups 0-31.
void ClearScanTable(SScanTable& table);

constexpr uint32_t kMaxDuration = 0xFFFFFF;

// Writers of the record's fields that skip what lies past its limits; a
// duration past 24 bits is stored as the largest one.
void SetStep(SScanTable& table, int index, int bit, uint32_t duration);
void SetGroup(SScanTable& table, int index, int first, int last);
void SetOrder(SScanTable& table, int index, int row);

// Readers of the same fields (0 past the limits).
int StepBit(const SScanTable& table, int index);
uint32_t StepDuration(const SScanTable& table, int index);
int GroupFirst(const SScanTable& table, int index);
int GroupLast(const SScanTable& table, int index);

} // namespace scantext

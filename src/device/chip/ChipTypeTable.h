#pragma once
// The process-wide driver-IC table: every chip type id with its display
// name, in the fixed table order, plus the family codes and the table of
// compatible chips that are driven as another chip type.
#include "TQHVNDevice/ChipRecords.h"

#include <string>

namespace chiptable {

constexpr int kChipTypeCount = 275;
constexpr int kLargestChipId = 309;
constexpr int kNameUnits = 64;
// Longest name InitChipName accepts (in UTF-16 code units).
constexpr int kMaxNameUnits = 62;

// Record at a table index, or null outside 0..274.
SChipTypeItem* ItemAt(int index);
// Table index of the record with this id, or -1.
int FindById(int id);
// Table index of the first record whose name equals `name` exactly, or -1.
int FindByName(const std::u16string& name);
// Replaces a record's name; indexes outside 0..274 are ignored. A name longer
// than kMaxNameUnits leaves the record's name empty.
void SetName(int index, const std::u16string& name);
// Name of a record as UTF-16 / UTF-8; empty when it is missing.
std::u16string NameOfItem(const SChipTypeItem& item);
std::string NameUtf8ById(int id);

// Family code of an id (0..309), -1 for every other value.
int FamilyCode(int id);
// Base chip type id of a compatible chip, or -1 when `chipTypeEx` is not one.
int CompatibleBaseChip(int chipTypeEx);

} // namespace chiptable

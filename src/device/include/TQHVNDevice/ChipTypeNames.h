#pragma once
// The driver-IC table as the device library ships it: every chip type id
// with its display name, in the fixed table order (grouped by maker, not
// sorted by id). The records are constant: names a caller sets on the
// working table of the parameter model do not show here.
#include <cstddef>
#include <cstdint>

#include "TQHVNDevice/TQHVNDeviceExport.h"

struct SChipTypeEntry {
    uint16_t id;
    const char16_t* name;  // zero-terminated UTF-16
};

struct SChipTypeEntries {
    const SChipTypeEntry* items;
    size_t count;
};

TQHVNDEVICE_EXPORT SChipTypeEntries GetChipTypeEntries();

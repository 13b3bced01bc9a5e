#pragma once
// What a cabinet type of a package may hold in the fields the system drives
// receiving cards with: pixels across and down, the LED modules across and
// down and the maximum luminance. A package whose type holds a value
// outside is refused as a whole when it is read.
#include <cstdint>
#include <string>

#include "VelmoraTQModel/CabinetRecords.h"

namespace tqctl {

// The most pixels a receiving card drives along either side.
constexpr int32_t kMaxCabinetPixels = 4096;
// The most LED modules a receiving card addresses: 32 module indices in 8
// groups.
constexpr int32_t kMaxCabinetModules = 256;
// The cabinet luminance is written into the card as a 16-bit value.
constexpr int32_t kMaxCabinetLuminance = 0xFFFF;

// A field of a cabinet type outside what it may hold: the description's
// element name (two joined by " x " for the modules in all), the value and
// the range it must lie in.
struct SCabinetFieldFault {
    std::string field;
    int64_t value = 0;
    int32_t low = 0;
    int32_t high = 0;
};

// The first field of the type outside its range, in the order of the
// description's "PhysicalProperties"; false when every field lies inside.
// A module is at least one pixel, so the modules along a side are at most
// the pixels along it.
bool FindFieldOutOfRange(const SCabinetParam& type, SCabinetFieldFault& fault);

} // namespace tqctl

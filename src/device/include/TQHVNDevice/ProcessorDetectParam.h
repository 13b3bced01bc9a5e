#pragma once
// The parameter record of the S and Z families' detect-all operation.
#include <cstdint>

struct SPrcDetectFlag {
    // Set: clear the receiving-card, function-card and module data before
    // the processors are detected; clear: after.
    uint8_t clearFirst = 0;
};

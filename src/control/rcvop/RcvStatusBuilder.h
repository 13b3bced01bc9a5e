#pragma once
// A receiving card's status as the model keeps it, built from the device
// library's stored detection record of the card, and the card's modules
// from its module-state record. The same in all three detections.
#include <cstdint>

#include "TQHVNDevice/ReceiverRecords.h"
#include "tqcommon/DevicesDataDefine.h"

struct SDetectModuleStateParam;

namespace tqctl {

// The status of the card on `port`; its type name comes from the receiver
// control (empty without one).
SReceiverStatus StatusFromRecord(const SRcvCardRecord& record, const SOutputMask& port);

// A card's maximum brightness in nits from the luminance written into it:
// 1000 when none is written (0).
int32_t MaxBrightnessOfWritten(uint16_t luminance);

// The test pattern a card code stands for (codes above 20: none).
ERcvTestMode TestModeOfCode(uint8_t code);

// A 48-byte gamut record of a module or card: twelve floats, little-endian.
SPColorGamutInfo GamutFromBytes(const uint8_t* bytes);

// The card's modules from the first module-state record of the block that
// names its index (none: the status is left as it is). Module number j of
// the record's list becomes map entry j.
void AddModuleEntries(SReceiverStatus& status, const SDetectModuleStateParam& states);

// Whether the status holds a module whose valid flag is set.
bool HasValidModule(const SReceiverStatus& status);

} // namespace tqctl

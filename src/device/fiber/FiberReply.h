#pragma once
// Decoding a converter's information answer, and the two preparation patterns
// the converter firmware expects before an upgrade.
#include "TQHVNDevice/FiberTypes.h"

#include <cstddef>
#include <cstdint>

// Reply byte 28 of an information answer.
constexpr size_t kFiberInfoKindOffset = 28;
constexpr uint8_t kFiberInfoKind = 8;
// Reply bytes the information fields are taken from (0 .. 309).
constexpr size_t kFiberInfoReplyBytes = 310;

// Fills `info` from the reply (bytes past `size` read as 0).
void ParseFiberSRInfo(const uint8_t* reply, size_t size, SFiberSRInfo& info);

// The 256-byte preparation pattern of a pattern kind (10 the first, 11 the
// second: the bytes of the first in another order); null for other kinds.
const uint8_t* FiberPreparationPattern(uint8_t kind);

#pragma once
// Model names of the V-family type codes: model A for 0x20002, model B for
// 0x20003 (0x20004, a variant, shows model B where the processor's own
// record is named), "Unknow Type" for every other code.
#include <cstdint>
#include <string>

constexpr const char* kVUnknownTypeName = "Unknow Type";

// The type code in the basic-information record's form (0x20000 plus the
// model byte). Discovery keeps the bare model byte of the detect reply; a
// code that is already in the record's form is returned as it is.
uint32_t VModelCode(uint32_t typeCode);

// `typeCode` in either form (see VModelCode). `variantAsB`: whether 0x20004
// shows model B (else it is unknown).
std::string VModelName(uint32_t typeCode, bool variantAsB);
// " %d.%2d" of the two version bytes.
std::string VVersionText(uint8_t first, uint8_t second);

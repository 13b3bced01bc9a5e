#pragma once
// The colour-gamut file (".tqcgf"): a cabinet's measured gamut ("Origin")
// and the gamut it is corrected to ("After") as an XML document in UTF-8
// with those two top-level elements. Each holds "id" (0 and 1) and the
// twelve fields rb, rx, ry, gb, gx, gy, bb, bx, by, wb, wx, wy, written
// with "%.8g" and read like atof (the leading number, 0 for none), both
// with "." whatever the process locale.
#include <cstddef>
#include <string>

#include "tqcommon/DevicesDataDefine.h"

namespace tqctl {

// Largest gamut file read.
constexpr size_t kMaxGamutFileBytes = size_t(1) << 20;

// The document's bytes: the declaration, then "Origin" and "After", one
// element to a line, four spaces per level.
std::string GamutDocumentBytes(const SPColorGamutInfo& origin, const SPColorGamutInfo& after);

// Reads both gamuts. False, with both records untouched, for bytes that are
// no XML document or lack either top-level element (their order and any
// other element do not matter); a missing field reads as 0, "id" is not read.
bool ParseGamutDocument(const char* bytes, size_t size, SPColorGamutInfo& origin, SPColorGamutInfo& after);

} // namespace tqctl

#pragma once
// The colour-gamut file (".tqcgf"): a cabinet's measured gamut ("Origin")
// and the gamut it is corrected to ("After") as an XML document in UTF-8
// with those two top-level elements. Each holds "id" (0 and 1) and the
// twelve fields rb, rx, ry, gb, gx, gy, bb, bx, by, wb, wx, wy, written
// with "%.8g" and read like atof (the leading number, 0 for none), both
// with "." whatever the process locale. A strict read takes only files in
// which every field is there and holds one finite number, as in every file
// written here.
#include <cstddef>
#include <string>

#include "tqcommon/DevicesDataDefine.h"

namespace tqctl {

// Largest gamut file read.
constexpr size_t kMaxGamutFileBytes = size_t(1) << 20;

// The document's bytes: the declaration, then "Origin" and "After", one
// element to a line, four spaces per level.
std::string GamutDocumentBytes(const SPColorGamutInfo& origin, const SPColorGamutInfo& after);

enum class EGamutRead {
    Lenient,  // a missing field reads as 0, a text like atof
    Strict,   // a missing field, or a text that is not one finite number, refuses the file
};

// Why a document was refused.
enum class EGamutFault {
    None,
    NoGamut,     // no bytes, too many, no XML, or no "Origin" or "After"
    CutShort,    // begins as XML, but breaks off or is damaged before its end
    Missing,     // strict: a field is not there
    NotNumber,   // strict: a field holds no single finite number
};

// Reads both gamuts. False, with both records untouched, for bytes that are
// no XML document or lack either top-level element (their order and any
// other element do not matter), and in a strict read for a field as above;
// `fault`, when given, says which. "id" is not read.
bool ParseGamutDocument(const char* bytes, size_t size, SPColorGamutInfo& origin, SPColorGamutInfo& after,
                        EGamutRead read = EGamutRead::Lenient, EGamutFault* fault = nullptr);

} // namespace tqctl

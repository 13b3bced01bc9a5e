#pragma once
// Basic types and the two value comparisons every record rule of the model
// is built from.
#include "tqcommon/DevicesDataDefine.h"
#include "tqcommon/Guid.h"

// A processor, project, layer or group identity: 16 bytes, equal when all 16
// bytes are equal.
using SUUID = GUID;

namespace tqmodel {

// Exact comparison: integers, flags, enumerations, GUIDs and texts by value.
template <class T>
bool SameExact(const T& a, const T& b)
{
    return a == b;
}

// Doubles differ only by more than 1e-6; a NaN on either side counts as equal.
inline bool SameWithin(double a, double b) { return !tqrec::DiffersBeyond(a, b, 1e-6); }

} // namespace tqmodel

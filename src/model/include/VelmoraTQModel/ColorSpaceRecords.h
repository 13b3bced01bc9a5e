#pragma once
// The colour space of an input signal (SInputColorSpace, one definition in
// the shared records, which the link also carries), and the dynamic gamut's
// colour space, which holds the same fifteen members and follows the same rule.
#include "VelmoraTQModel/ModelTypes.h"

using SDynaColorSpace = SInputColorSpace;

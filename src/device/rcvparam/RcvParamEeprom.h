#pragma once
// The small EEPROM blocks the parameter set computes itself.
#include <cstdint>

namespace rcvparam {

// The brightness adjustment coefficient of three colour maxima:
// trunc(2^24 / (0.299 r + 0.587 g + 0.114 b)), its low 16 bits stored high
// byte first. Maxima whose weighted sum is not positive (all 0) have no
// coefficient and write 00 00; a quotient beyond the int range saturates.
void WriteBrightAdjCoef(int red, int green, int blue, uint8_t* out);

} // namespace rcvparam

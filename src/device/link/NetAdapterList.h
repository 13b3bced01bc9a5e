#pragma once
// The adapter list of the raw-Ethernet library, as the operator sees it.
#include "TQHVNDevice/NetAdapter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hvnlink {

// "(error)", "(invalid)", "(no connect)" or "(<speed>M)".
std::string NetAdapterStateText(uint16_t state);

// Empties out, then fills it from the library: error, invalid and
// not-connected adapters first, then the connected ones from the fastest to
// the slowest; adapters whose query fails are left out, exact repeats
// dropped. Stays empty when the library cannot count its adapters.
void BuildNetAdapterList(std::vector<SNetAdapter>& out);

} // namespace hvnlink

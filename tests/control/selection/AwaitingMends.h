#pragma once
// Cells of the selection table that fail for a fault being mended apart
// from the table: each is skipped with the fault named until its mend is
// in, and then taken off the list.
#include <string>

namespace selection {

// The fault a cell waits on; empty when the cell runs.
std::string AwaitedMend(const std::string& suite, const std::string& cell);

} // namespace selection

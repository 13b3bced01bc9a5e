#pragma once
// Cells of the card-fault table that meet a fault being mended apart from
// the table: each is skipped with the fault named (TQ_FAULTS_ALL=1 runs it
// too) until its mend is in, and then taken off the list.
#include <string>

namespace faults {

// The fault a cell waits on; empty when the cell runs.
std::string AwaitedFault(const std::string& suite, const std::string& cell);

} // namespace faults

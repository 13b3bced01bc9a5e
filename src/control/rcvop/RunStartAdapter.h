#pragma once
// The run's start adapter as the adapter refresh takes it.
#include <string>

namespace tqctl {

// The name set for this run, cleared by the reading: only the first refresh
// that lists adapters uses it. Empty when none is set.
std::string TakeRunStartAdapter();

} // namespace tqctl

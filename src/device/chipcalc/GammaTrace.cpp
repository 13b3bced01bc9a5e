/*
 * Holds one process-wide atomic flag, initially off, which threads can set and read concurrently.
 */
#include "chipcalc/GammaTrace.h"

#include <atomic>

namespace chipcalc {
namespace {
std::atomic<bool> g_gammaTrace{false};
}

void SetGammaDebugTrace(bool on) { g_gammaTrace.store(on); }

bool IsGammaDebugTrace() { return g_gammaTrace.load(); }

} // namespace chipcalc

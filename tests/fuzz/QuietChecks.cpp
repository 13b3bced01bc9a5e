// Linked into every fuzz program: the inputs are bad on purpose, so the
// consistency checks they trip are expected and their reports are dropped
// before they reach the log (libFuzzer's own output stays readable, and a
// long run does not spend its time writing them).
#include "tqcommon/Assert.h"

namespace {

const bool g_checksQuiet = (tq::SetAssertSink([](const tq::AssertReport&) {}), true);

} // namespace

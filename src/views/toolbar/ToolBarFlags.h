#pragma once
// The library's flags shared between the GUI thread and the detection tasks.
#include <atomic>

// While set, a finishing processor detection does not report back: the
// drop-down is being rebuilt, or the tool bar is gone.
extern std::atomic<bool> g_bBlockPrcFinished;
// A receiving-card detection task runs; claimed with one test-and-set.
extern std::atomic<bool> g_bRcvDetecting;

#pragma once
// Runs work on Qt's global thread pool. The work is handed to the pool
// thread through one queue under a lock of ours, so what the starting
// thread wrote before the start is seen by the work (the pool's own
// hand-over is invisible to the thread checker, Qt not being built with it).
#include "VelmoraTQControl/VelmoraTQControlExport.h"

#include <functional>

namespace tqctl {

VELMORATQCONTROL_EXPORT void StartPoolTask(std::function<void()> work);

} // namespace tqctl

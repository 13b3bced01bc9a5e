#pragma once
// Runs a task on Qt's global thread pool through the control library's one
// hand-over queue (VelmoraTQControl/PoolTask.h), which the thread checker
// sees; kept under this name for the widget library's callers.
#include "TQCustomControl/TQCustomControlExport.h"

#include <functional>

namespace tqpool {

// Queues the task and starts one pool run for it.
TQCUSTOMCONTROL_EXPORT void Start(std::function<void()> task);

} // namespace tqpool

#pragma once
// Runs a task on Qt's global thread pool. The task is handed over through
// a queue of our own under a mutex, so the hand-over is seen by the thread
// checker, which cannot look into the pool's own synchronisation.
#include "TQCustomControl/TQCustomControlExport.h"

#include <functional>

namespace tqpool {

// Queues the task and starts one pool run for it.
TQCUSTOMCONTROL_EXPORT void Start(std::function<void()> task);

} // namespace tqpool

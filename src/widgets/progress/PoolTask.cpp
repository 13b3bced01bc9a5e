/*
 * Passes a task to the control library's pool, moving it along.
 */
#include "TQCustomControl/PoolTask.h"

#include "VelmoraTQControl/PoolTask.h"

#include <utility>

namespace tqpool {

void Start(std::function<void()> task)
{
    tqctl::StartPoolTask(std::move(task));
}

} // namespace tqpool

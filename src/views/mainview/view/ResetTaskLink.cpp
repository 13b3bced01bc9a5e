#include "view/ResetTaskLink.h"

#include "VelmoraTQControl/PoolTask.h"

namespace {

// Never destroyed: a pool thread may still end the last task while the
// program's static objects are torn down at exit.
tqctl::CPoolTaskGroup& ResetTasks()
{
    static auto* tasks = new tqctl::CPoolTaskGroup;
    return *tasks;
}

} // namespace

void CResetTaskLink::Close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pHeader = nullptr;
}

bool CResetTaskLink::WithHeader(const std::function<void(CReceiverListHeader*)>& fn)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_pHeader)
        return false;
    fn(m_pHeader);
    return true;
}

void CResetTaskLink::Start(std::shared_ptr<CResetTaskLink> link, unsigned int (*task)(void*))
{
    ResetTasks().Start([link = std::move(link), task]() { task(link.get()); });
}

int CResetTaskLink::RunningCount()
{
    return ResetTasks().RunningCount();
}

void CResetTaskLink::WaitForAll()
{
    ResetTasks().WaitForAll();
}

/*
 * Guards two raw pointers with one mutex, so that Close waits for a callback or query in progress
 * on another thread, and later calls find both pointers null.
 */
#include "ToolBarTaskLink.h"

#include "TQViews/IInterfaceAsk.h"

CToolBarTaskLink::CToolBarTaskLink(CTQToolBar* toolBar)
    : m_pToolBar(toolBar)
{
}

void CToolBarTaskLink::SetAsk(IInterfaceAsk* ask)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pToolBar)
        m_pAsk = ask;
}

void CToolBarTaskLink::DropAsk(IInterfaceAsk* ask)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A panel that another one has already replaced leaves the newer one in place.
    if (m_pAsk == ask)
        m_pAsk = nullptr;
}

void CToolBarTaskLink::Close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pToolBar = nullptr;
    m_pAsk = nullptr;
}

bool CToolBarTaskLink::IsOpen()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pToolBar != nullptr;
}

bool CToolBarTaskLink::IsProgressRunning()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_pToolBar)
        return true;
    return m_pAsk && m_pAsk->IsProgressRunning();
}

bool CToolBarTaskLink::WithToolBar(const std::function<void(CTQToolBar*)>& fn)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_pToolBar)
        return false;
    // The mutex is not recursive: fn must not call this link again.
    fn(m_pToolBar);
    return true;
}

#include "core/LongOperationLauncher.h"

#include <exception>
#include <utility>

#include "TQHVNDevice/ResultCodes.h"
#include "core/OperationTable.h"
#include "tqcommon/Assert.h"

CLongOperationLauncher::CLongOperationLauncher(COperationTable* table)
    : m_table(table ? table : &COperationTable::Global())
{
}

CLongOperationLauncher::CLongOperationLauncher(COperationTable* table, ProgressObserver observer)
    : m_table(table ? table : &COperationTable::Global()), m_observer(std::move(observer))
{
}

CLongOperationLauncher::~CLongOperationLauncher()
{
    std::lock_guard<std::mutex> lock(m_slotMutex);
    if (!m_worker.joinable())
        return;
    if (m_worker.get_id() == std::this_thread::get_id())
        m_worker.detach(); // destroyed by its own worker, which ends right after
    else
        m_worker.join();
}

int32_t CLongOperationLauncher::RunBody(int32_t kind, const Body& body)
{
    int32_t result = E_FAIL;
    try {
        result = body ? body() : hvn::E_NULL_ARG;
    } catch (const std::exception&) {
        TQ_ASSERT_MSG(false, "long operation body threw");
        result = E_FAIL;
    } catch (...) {
        TQ_ASSERT_MSG(false, "long operation body threw");
        result = E_FAIL;
    }
    m_table->SetResult(kind, result);
    m_table->End(kind, true);
    return result;
}

int32_t CLongOperationLauncher::Launch(int32_t kind, bool async, Body body)
{
    bool othersIdle = false;
    const int32_t begun = m_table->TryBegin(kind, &othersIdle);
    if (begun != 0)
        return begun;
    if (async && othersIdle) {
        std::lock_guard<std::mutex> lock(m_slotMutex);
        if (m_worker.joinable()) {
            if (m_worker.get_id() == std::this_thread::get_id()) {
                // Called from our own worker: cannot join ourselves; run inline.
                return RunBody(kind, body);
            }
            m_worker.join();
        }
        m_worker = std::thread([this, kind, b = std::move(body)] { RunBody(kind, b); });
        return 0;
    }
    return RunBody(kind, body);
}

void CLongOperationLauncher::Join()
{
    std::lock_guard<std::mutex> lock(m_slotMutex);
    if (m_worker.joinable() && m_worker.get_id() != std::this_thread::get_id())
        m_worker.join();
}

bool CLongOperationLauncher::HasWorker()
{
    std::lock_guard<std::mutex> lock(m_slotMutex);
    return m_worker.joinable();
}

void CLongOperationLauncher::ReportProgress(int32_t kind, float fraction)
{
    if (fraction < 0.0f)
        fraction = 0.0f;
    if (fraction > 1.0f)
        fraction = 1.0f;
    m_table->SetProgress(kind, fraction);
    if (m_observer)
        m_observer(kind, fraction);
}

bool CLongOperationLauncher::IsCancelled(int32_t kind)
{
    return m_table->IsCancelled(kind);
}

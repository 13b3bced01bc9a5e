#include "core/OperationTable.h"

#include "TQHVNDevice/ResultCodes.h"

COperationTable& COperationTable::Global()
{
    static COperationTable table;
    return table;
}

int32_t COperationTable::Begin(int32_t kind)
{
    if (!IsValidKind(kind))
        return hvn::E_BAD_ARG;
    std::lock_guard<std::mutex> lock(m_opMutex);
    SOperationState& s = m_opStates[kind];
    s.cancel = false;
    s.idle = false;
    s.progress = 0.0f;
    s.result = 1;
    return 0;
}

int32_t COperationTable::TryBegin(int32_t kind, bool* othersIdle)
{
    if (!IsValidKind(kind))
        return hvn::E_BAD_ARG;
    std::lock_guard<std::mutex> lock(m_opMutex);
    if (!m_opStates[kind].idle)
        return hvn::E_OP_RUNNING;
    if (othersIdle) {
        bool all = true;
        for (const SOperationState& s : m_opStates)
            all = all && s.idle;
        *othersIdle = all;
    }
    SOperationState& s = m_opStates[kind];
    s.cancel = false;
    s.idle = false;
    s.progress = 0.0f;
    s.result = 1;
    return 0;
}

int32_t COperationTable::End(int32_t kind, bool idle)
{
    if (!IsValidKind(kind))
        return hvn::E_BAD_ARG;
    std::lock_guard<std::mutex> lock(m_opMutex);
    m_opStates[kind].idle = idle;
    m_opStates[kind].cancel = false;
    return 0;
}

float COperationTable::GetProgress(int32_t kind)
{
    return Get(kind).progress;
}

bool COperationTable::IsIdle(int32_t kind)
{
    if (!IsValidKind(kind))
        return false;
    return Get(kind).idle;
}

int32_t COperationTable::GetResult(int32_t kind)
{
    if (!IsValidKind(kind))
        return hvn::E_BAD_ARG;
    return Get(kind).result;
}

bool COperationTable::Cancel(int32_t kind)
{
    if (kind != kOpReadCaliCoef)
        return false;
    std::lock_guard<std::mutex> lock(m_opMutex);
    if (m_opStates[kind].cancel)
        return false;
    m_opStates[kind].cancel = true;
    return true;
}

bool COperationTable::IsCancelled(int32_t kind)
{
    return Get(kind).cancel;
}

bool COperationTable::IsAllIdle()
{
    std::lock_guard<std::mutex> lock(m_opMutex);
    for (const SOperationState& s : m_opStates)
        if (!s.idle)
            return false;
    return true;
}

void COperationTable::SetProgress(int32_t kind, float progress)
{
    if (!IsValidKind(kind))
        return;
    std::lock_guard<std::mutex> lock(m_opMutex);
    m_opStates[kind].progress = progress;
}

void COperationTable::SetResult(int32_t kind, int32_t result)
{
    if (!IsValidKind(kind))
        return;
    std::lock_guard<std::mutex> lock(m_opMutex);
    m_opStates[kind].result = result;
}

SOperationState COperationTable::Get(int32_t kind)
{
    if (!IsValidKind(kind))
        return SOperationState();
    std::lock_guard<std::mutex> lock(m_opMutex);
    return m_opStates[kind];
}

void COperationTable::ResetAll()
{
    std::lock_guard<std::mutex> lock(m_opMutex);
    for (SOperationState& s : m_opStates)
        s = SOperationState();
}

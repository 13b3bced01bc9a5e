#include "funccard/FuncCardInfo.h"

#include "tqcommon/OwnedPtrs.h"

#include <algorithm>

namespace {

bool IsAnyProcessor(int32_t v) { return v == -1 || v == 0xFFFF; }
bool IsAnyPortOrCard(int32_t v) { return v == -1 || v == 0xFF || v == 0xFFFF; }

} // namespace

CFuncCardInfo::~CFuncCardInfo() { ClearInfos(); }

SFuncCardInfo* CFuncCardInfo::GetInfo(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_infos.size())
        return nullptr;
    return m_infos[static_cast<size_t>(index)];
}

SFuncCardInfo* CFuncCardInfo::GetInfoEx(int32_t processor, int32_t port, int32_t card)
{
    for (SFuncCardInfo* info : m_infos) {
        if ((processor == -1 || int32_t(info->processorIndex) == processor) &&
            (port == -1 || int32_t(info->port) == port) && (card == -1 || info->cardIndex == card))
            return info;
    }
    return nullptr;
}

int32_t CFuncCardInfo::GetCount() { return static_cast<int32_t>(m_infos.size()); }

int32_t CFuncCardInfo::AddInfo(SFuncCardInfo* record)
{
    if (!record)
        return 0;
    auto same = [record](SFuncCardInfo* info) {
        return info != record && info->processorIndex == record->processorIndex &&
               info->port == record->port && info->cardIndex == record->cardIndex;
    };
    for (SFuncCardInfo*& info : m_infos) {
        if (same(info)) {
            delete info;
            info = nullptr;
        }
    }
    m_infos.erase(std::remove(m_infos.begin(), m_infos.end(), nullptr), m_infos.end());
    if (std::find(m_infos.begin(), m_infos.end(), record) == m_infos.end())
        m_infos.push_back(record);
    return 1;
}

int32_t CFuncCardInfo::RemoveInfos(int32_t processor, int32_t port, int32_t card)
{
    bool removed = false;
    for (SFuncCardInfo*& info : m_infos) {
        if ((IsAnyProcessor(processor) || int32_t(info->processorIndex) == processor) &&
            (IsAnyPortOrCard(port) || int32_t(info->port) == port) &&
            (IsAnyPortOrCard(card) || info->cardIndex == card)) {
            delete info;
            info = nullptr;
            removed = true;
        }
    }
    m_infos.erase(std::remove(m_infos.begin(), m_infos.end(), nullptr), m_infos.end());
    return removed ? 1 : 0;
}

int32_t CFuncCardInfo::ClearInfos()
{
    ClearOwnedPtrs(m_infos);
    return 1;
}

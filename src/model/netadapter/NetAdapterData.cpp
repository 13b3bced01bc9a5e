/*
 * Keeps the known network adapters and the one chosen among them, matched by name. A new list and
 * a query for the choice both copy description and status from the matching entry into the stored
 * choice, so its details follow the list.
 */
#include "netadapter/NetAdapterData.h"

bool CNetAdapterData::SetAdapterList(const std::vector<SNetAdapterInfo>& adapters)
{
    // Compared before the assignment below, after which the two lists would be equal.
    const bool changed = adapters != m_adapters;
    m_adapters = adapters;
    if (m_hasCurrent) {
        // The chosen adapter follows its entry's new state; the last entry of its name wins.
        for (const SNetAdapterInfo& a : m_adapters) {
            if (a.name == m_current.name) {
                m_current.description = a.description;
                m_current.status = a.status;
            }
        }
    }
    return changed;
}

std::vector<SNetAdapterInfo>& CNetAdapterData::GetAdapterList(std::vector<SNetAdapterInfo>& adapters)
{
    adapters = m_adapters;
    return adapters;
}

void CNetAdapterData::SetCurAdapter(const SNetAdapterInfo& adapter)
{
    m_current = adapter;
    m_hasCurrent = true;
}

bool CNetAdapterData::GetCurAdapter(SNetAdapterInfo& adapter)
{
    if (!m_hasCurrent)
        return false;
    bool found = false;
    for (const SNetAdapterInfo& a : m_adapters) {
        if (a.name == m_current.name) {
            m_current.description = a.description;
            m_current.status = a.status;
            found = true;
            break;
        }
    }
    adapter = m_current;
    // False here means the chosen name is not in the list; the caller still gets the last known
    // copy.
    return found;
}

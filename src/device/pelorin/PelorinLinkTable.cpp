/*
 * Keeps the link map and the identity map as exact inverses of each other under one lock. Record
 * cuts the old pairings before it writes a new one, so a lookup can read a single map and rely on
 * it. Texts are canonicalised before the lock is taken, as that touches no shared state. Results
 * leave as copies, so no caller holds a reference into a map once the lock is released.
 */
#include "pelorin/PelorinLinkTable.h"

bool CPelorinLinkTable::Record(const SChainKey& key, const std::string& identityText)
{
    const std::string text = tq::CanonicalGuidText(identityText);
    if (text.empty())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    // With A-X and B-Y recorded, Record(A, Y) first drops B from the link map, then X from the
    // identity map, and leaves only A-Y in both. Without either step a half pair would remain.
    const auto byText = m_identityMap.find(text);
    if (byText != m_identityMap.end())
        m_linkMap.erase(byText->second);
    const auto byKey = m_linkMap.find(key);
    if (byKey != m_linkMap.end())
        m_identityMap.erase(byKey->second);
    m_linkMap[key] = text;
    m_identityMap[text] = key;
    return true;
}

void CPelorinLinkTable::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_linkMap.clear();
    m_identityMap.clear();
}

bool CPelorinLinkTable::FindKey(const std::string& identityText, SChainKey& key) const
{
    const std::string text = tq::CanonicalGuidText(identityText);
    if (text.empty())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_identityMap.find(text);
    if (it == m_identityMap.end())
        return false;
    key = it->second;
    return true;
}

bool CPelorinLinkTable::FindKey(const GUID& id, SChainKey& key) const
{
    return FindKey(tq::GuidToText(id), key);
}

bool CPelorinLinkTable::FindIdentity(const SChainKey& key, std::string& identityText) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_linkMap.find(key);
    if (it == m_linkMap.end())
        return false;
    identityText = it->second;
    return true;
}

std::string CPelorinLinkTable::IdentityByPort(int32_t port) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A scan is needed because the map is ordered by address first.
    for (const auto& entry : m_linkMap)
        if (entry.first.port == port)
            return entry.second;
    return {};
}

size_t CPelorinLinkTable::Count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_linkMap.size();
}

std::vector<std::pair<SChainKey, std::string>> CPelorinLinkTable::Entries() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return {m_linkMap.begin(), m_linkMap.end()};
}

void CPelorinLinkTable::SetTransferAllowed(const SChainKey& key, bool allowed)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_transferAllowed[key] = allowed;
}

bool CPelorinLinkTable::IsTransferAllowed(const SChainKey& key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_transferAllowed.find(key);
    return it != m_transferAllowed.end() && it->second;
}

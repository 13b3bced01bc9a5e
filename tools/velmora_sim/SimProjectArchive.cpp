/*
 * Hands out a project's archive from the cache while its text is unchanged, builds it otherwise,
 * and falls back to the text's own bytes.
 */
#include "SimProjectArchive.h"

#include "SimProcessor.h"

namespace velmorasim {

std::vector<uint8_t> CSimProjectArchives::File(const SSimArchiveSource& source, const std::string& text)
{
    if (!m_builder || !source.project)
        return std::vector<uint8_t>(text.begin(), text.end());
    const std::string& id = source.project->id;
    auto it = m_cache.find(id);
    if (it != m_cache.end() && it->second.text == text)
        return it->second.bytes;
    std::vector<uint8_t> bytes;
    if (!m_builder->Build(source, bytes) || bytes.empty())
        return std::vector<uint8_t>(text.begin(), text.end());
    // Only a new id empties a full cache; a rebuilt archive replaces its entry.
    if (it == m_cache.end() && m_cache.size() >= kMaxCachedProjects)
        m_cache.clear();
    m_cache[id] = SCached{text, bytes};
    return bytes;
}

} // namespace velmorasim

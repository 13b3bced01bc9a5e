/*
 * Keeps project files in memory by project id and mirrors them on disk when a folder is set.
 * SetFolder empties the memory, so it comes before Load, which reads back the files of the given
 * ids. Put and Drop then change both sides, while Get reads memory alone.
 */
#include "SimProjectFiles.h"

#include "SimFileWrite.h"

#include "tqcommon/Guid.h"
#include "tqcommon/UserDirs.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace velmorasim {

namespace {

// Only a canonical identity text (hex digits and dashes) names a file.
bool IsFileId(const std::string& id)
{
    return !id.empty() && tq::CanonicalGuidText(id) == id;
}

} // namespace

void CSimProjectFiles::SetFolder(const std::string& dataFolder)
{
    m_files.clear();
    // An empty data folder leaves m_folder empty, which turns off the disk steps of the other
    // methods.
    m_folder = dataFolder.empty() ? std::string() : dataFolder + "projects/";
}

std::string CSimProjectFiles::PathOf(const std::string& projectId) const
{
    return m_folder + projectId + ".prj";
}

size_t CSimProjectFiles::Total() const
{
    size_t total = 0;
    for (const auto& f : m_files)
        total += f.second.size();
    return total;
}

void CSimProjectFiles::Load(const std::vector<std::string>& projectIds)
{
    if (m_folder.empty())
        return;
    for (const std::string& id : projectIds) {
        if (!IsFileId(id))
            continue;
        std::ifstream in(PathOf(id), std::ios::binary);
        if (!in)
            continue;
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        // tellg gives -1 on failure; a file beyond the limits is skipped before its content is
        // read.
        if (size < 0 || !Fits(id, size_t(size)))
            continue;
        in.seekg(0, std::ios::beg);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.size() == size_t(size))
            m_files[id] = std::move(bytes);
    }
}

bool CSimProjectFiles::Fits(const std::string& projectId, size_t bytes) const
{
    if (bytes > kMaxFileBytes)
        return false;
    auto it = m_files.find(projectId);
    // The file being replaced does not count: with 10 bytes held, 4 of them under this id, a new
    // 5-byte file makes 11.
    const size_t others = Total() - (it == m_files.end() ? 0 : it->second.size());
    return others + bytes <= kMaxTotalBytes;
}

bool CSimProjectFiles::Put(const std::string& projectId, std::vector<uint8_t> bytes)
{
    if (!IsFileId(projectId) || !Fits(projectId, bytes.size()))
        return false;
    if (!m_folder.empty()) {
        if (!tq::MakeDirectories(m_folder))
            return false;
        const std::string file = PathOf(projectId);
        if (!WriteFileWhole(file, file + ".new", bytes.data(), bytes.size()))
            return false;
    }
    // Memory changes only after the disk write succeeded, so a failed Put leaves the earlier entry
    // for Get.
    m_files[projectId] = std::move(bytes);
    return true;
}

const std::vector<uint8_t>* CSimProjectFiles::Get(const std::string& projectId) const
{
    auto it = m_files.find(projectId);
    return it == m_files.end() ? nullptr : &it->second;
}

void CSimProjectFiles::Drop(const std::string& projectId)
{
    m_files.erase(projectId);
    // The id becomes part of the path to delete, so it passes the same test as in Put.
    if (!m_folder.empty() && IsFileId(projectId))
        std::remove(PathOf(projectId).c_str());
}

void CSimProjectFiles::Clear()
{
    if (!m_folder.empty())
        for (const auto& f : m_files)
            std::remove(PathOf(f.first).c_str());
    m_files.clear();
}

} // namespace velmorasim

#pragma once
// The files of imported projects, kept so that an export gives back the very
// bytes that were imported.
//
// Each file lives in memory and, for a processor with a data folder, in
// "<data folder>projects/<project id>.prj". Only canonical identity texts
// name files; anything else is refused, so no text from the wire can reach
// another path. Sizes are capped per file and in total.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace velmorasim {

class CSimProjectFiles {
public:
    static constexpr size_t kMaxFileBytes = 32u << 20;
    static constexpr size_t kMaxTotalBytes = 128u << 20;

    // Where the files are kept: the data folder (with a trailing slash), or
    // empty for memory only. Forgets what is held; call Load() to read back.
    void SetFolder(const std::string& dataFolder);
    // Reads the files of these projects from the data folder; a missing,
    // unreadable or oversize file is skipped.
    void Load(const std::vector<std::string>& projectIds);

    // Whether `bytes` more would fit for this project (replacing its file).
    bool Fits(const std::string& projectId, size_t bytes) const;
    // Keeps the file of a project (replacing an earlier one). False when the
    // id is not a canonical identity text, the size does not fit or the file
    // cannot be written; then nothing changes.
    bool Put(const std::string& projectId, std::vector<uint8_t> bytes);
    // The file of a project, or null when it has none.
    const std::vector<uint8_t>* Get(const std::string& projectId) const;
    // Forgets a project's file and removes it from the data folder.
    void Drop(const std::string& projectId);
    // Forgets every file and removes them all from the data folder.
    void Clear();

private:
    std::string PathOf(const std::string& projectId) const;
    size_t Total() const;

    std::string m_folder;  // "<data folder>projects/", empty for memory only
    std::map<std::string, std::vector<uint8_t>> m_files;
};

} // namespace velmorasim

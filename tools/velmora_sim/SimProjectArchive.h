#pragma once
// The project files the simulated processor makes itself (projects it
// created, copies saved under a new name, and whatever project is open) as
// the application's own project archives. The archives are built by a
// builder the program installs (it links the application's model); without
// one, a project file is the simulator's plain text description. An archive
// is built again only when what it describes changed, so repeated queries
// hand out the same bytes.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tqcommon/Guid.h"

namespace velmorasim {

struct SSimProject;
struct SScreenState;

// What one archive describes.
struct SSimArchiveSource {
    GUID processorId;
    int32_t modelType = 0;
    const SSimProject* project = nullptr;
    // The working screen when the project is the open one; null otherwise
    // (the archive then holds an empty layout).
    const SScreenState* screen = nullptr;
};

class ISimArchiveBuilder {
public:
    virtual ~ISimArchiveBuilder() = default;
    // The archive's bytes; false when it could not be made.
    virtual bool Build(const SSimArchiveSource& source, std::vector<uint8_t>& out) = 0;
};

class CSimProjectArchives {
public:
    void SetBuilder(ISimArchiveBuilder* builder)
    {
        m_builder = builder;
        m_cache.clear();
    }
    bool HasBuilder() const { return m_builder != nullptr; }

    // The project's file: its archive, or `text` when no builder is
    // installed or the archive cannot be made. `text` is the plain
    // description; it also tells whether the archive must be made afresh.
    std::vector<uint8_t> File(const SSimArchiveSource& source, const std::string& text);
    // Forgets the archive of a project that went away.
    void Forget(const std::string& projectId) { m_cache.erase(projectId); }

private:
    struct SCached {
        std::string text;
        std::vector<uint8_t> bytes;
    };

    static constexpr size_t kMaxCachedProjects = 128;

    ISimArchiveBuilder* m_builder = nullptr;
    std::map<std::string, SCached> m_cache;  // by project id
};

} // namespace velmorasim

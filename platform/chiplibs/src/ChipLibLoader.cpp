// Vendor chip libraries by absolute path below the program folder.
#include "chiplibs/ChipLibLoader.h"

#include "tqcommon/UserDirs.h"

#include <dlfcn.h>
#include <mutex>

namespace chiplibs {

namespace {
std::mutex g_mutex;
std::string g_testFolder;
} // namespace

std::string BaseFolder()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_testFolder.empty())
            return g_testFolder;
    }
    return tq::ExecutableDirectory();
}

void SetBaseFolderForTest(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_testFolder = folder;
    if (!g_testFolder.empty() && g_testFolder.back() != '/')
        g_testFolder += '/';
}

void* OpenLibrary(const std::string& relativePath)
{
    const std::string base = BaseFolder();
    // Only an absolute path: a bare or relative name would make the loader
    // search its path list and could pick up a library from elsewhere.
    if (base.empty() || base.front() != '/' || relativePath.empty() || relativePath.front() == '/')
        return nullptr;
    return dlopen((base + relativePath).c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* FindEntry(void* handle, const char* name)
{
    if (!handle || !name)
        return nullptr;
    return dlsym(handle, name);
}

void CloseLibrary(void* handle)
{
    if (handle)
        dlclose(handle);
}

} // namespace chiplibs

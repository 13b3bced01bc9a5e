// Loading of the vendor chip libraries beside the program.
#include "chip/VendorChipLib.h"

#include "TQHVNDevice/ResultCodes.h"
#include "platform/UserFolders.h"

#include <dlfcn.h>
#include <utility>

CVendorChipLib::CVendorChipLib(std::string relativePath)
    : m_relativePath(std::move(relativePath))
{
    LoadLib();
}

CVendorChipLib::~CVendorChipLib()
{
    if (m_handle) {
        dlclose(m_handle);
        m_handle = nullptr;
    }
}

int CVendorChipLib::LoadLib()
{
    if (m_handle)
        return 0;
    const std::string path = GetModuleDirectory() + m_relativePath;
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    m_loaded = m_handle != nullptr;
    return m_loaded ? 0 : E_FAIL;
}

void* CVendorChipLib::Entry(const char* name) const
{
    if (!m_handle || !name)
        return nullptr;
    return dlsym(m_handle, name);
}

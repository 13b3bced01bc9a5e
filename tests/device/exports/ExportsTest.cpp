#include "platform/UserFolders.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

// Protects: programs that load the device library find its C entry points by their plain names.
TEST(DeviceLibraryExports, CEntryPointsHavePlainNames)
{
    const std::string path = GetModuleDirectory() + "libTQHVNDevice.so";
    void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    for (const char* name : {"GetHwDeviceManager", "g_SetCustomID", "g_GetCustomID"})
        EXPECT_NE(dlsym(lib, name), nullptr) << name;

    using SetFn = void (*)(int);
    using GetFn = int (*)();
    auto set = reinterpret_cast<SetFn>(dlsym(lib, "g_SetCustomID"));
    auto get = reinterpret_cast<GetFn>(dlsym(lib, "g_GetCustomID"));
    ASSERT_TRUE(set && get);
    set(7);
    EXPECT_EQ(get(), 7);
    set(0);
    // Internal helpers stay hidden.
    EXPECT_EQ(dlsym(lib, "_Z13Crc32NoInvertPKvm"), nullptr);
    dlclose(lib);
}

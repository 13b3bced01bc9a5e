#include "platform/UserFolders.h"

#include "tqcommon/Assert.h"
#include "tqcommon/UserDirs.h"

namespace {
std::string userFolder(const char* leaf)
{
    std::string base = GetModuleDirectory();
    const std::string docs = tq::DocumentsDirectory();
    if (!docs.empty())
        base = docs + "/Halvane/TANDREL/";
    const std::string result = base + leaf;
    // A failed creation (for instance a file in the way) goes unnoticed
    // here; the caller finds out when it opens a file in the folder.
    tq::MakeDirectories(result);
    return result;
}
} // namespace

std::string GetModuleDirectory()
{
    const std::string dir = tq::ExecutableDirectory();
    if (dir.empty())
        tq::ReportAssert("hModule", "CommonFunctionFileOp", 40);
    return dir;
}

std::string GetUserDataDirectory() { return userFolder("Data/"); }

std::string GetUserConfigDirectory() { return userFolder("WallSetup/"); }

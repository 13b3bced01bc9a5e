#include "platform/UserFolders.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

// Protects: the per-user folders hang below Documents and are created with their parents.
TEST(UserFolders, CreatedBelowDocuments)
{
    tqtest::TempHome home;
    const std::string data = GetUserDataDirectory();
    EXPECT_EQ(data, home.Path() + "/Documents/Halvane/TANDREL/Data/");
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_EQ(GetUserDataDirectory(), data); // second call finds it
    const std::string config = GetUserConfigDirectory();
    EXPECT_EQ(config, home.Path() + "/Documents/Halvane/TANDREL/WallSetup/");
    EXPECT_TRUE(fs::is_directory(config));
}

// Protects: an XDG Documents entry is honoured as Qt honours it.
TEST(UserFolders, FollowsXdgDocuments)
{
    tqtest::TempHome home;
    fs::create_directories(home.Path() + "/.config");
    std::ofstream(home.Path() + "/.config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    EXPECT_EQ(GetUserConfigDirectory(), home.Path() + "/Dokumente/Halvane/TANDREL/WallSetup/");
}

// Protects: a file in the way makes creation fail silently; the path is still returned.
TEST(UserFolders, FileInTheWay)
{
    tqtest::TempHome home;
    fs::create_directories(home.Path() + "/Documents/Halvane/TANDREL");
    std::ofstream(home.Path() + "/Documents/Halvane/TANDREL/Data") << "x";
    EXPECT_EQ(GetUserDataDirectory(), home.Path() + "/Documents/Halvane/TANDREL/Data/");
    EXPECT_FALSE(fs::is_directory(home.Path() + "/Documents/Halvane/TANDREL/Data"));
}

// Protects: the program folder is the executable's, not the working folder.
TEST(UserFolders, ModuleDirectoryIsExecutableFolder)
{
    const std::string dir = GetModuleDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_TRUE(fs::exists(dir + "test_device_platform"));
}

// Protects the configuration file the tool and its adapter share: the
// language survives a round trip as a fixed text, other settings in the
// file are kept, and a file it cannot take is neither read nor written
// over.
#include "hwbridge/R7Config.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteAll(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class R7ConfigFile : public ::testing::Test {
protected:
    std::string File() const { return dir.Path() + "/TANDREL.cfg"; }
    tqtest::TempDir dir;
};

TEST_F(R7ConfigFile, LanguageRoundTripsThroughTheFile)
{
    {
        CR7Config config;
        // No file yet: the user's own language until one is set.
        EXPECT_FALSE(config.Init(File()));
        EXPECT_EQ(config.GetLanguage(), "Auto");
        config.SetLanguage("Chinese");
        EXPECT_EQ(config.GetLanguage(), "Chinese");
    }
    EXPECT_EQ(ReadAll(File()), "Language=Chinese\n");
    CR7Config again;
    EXPECT_TRUE(again.Init(File()));
    EXPECT_EQ(again.GetLanguage(), "Chinese");
}

TEST_F(R7ConfigFile, OtherSettingsAndOddValuesAreKept)
{
    WriteAll(File(), "# made elsewhere\r\nTheme = dark\r\nLanguage=English\n\nbroken line\nPath=C:\\\\cfg\n");
    CR7Config config;
    ASSERT_TRUE(config.Init(File()));
    EXPECT_EQ(config.GetLanguage(), "English");
    // A value with a line break and a backslash reads back as it was set.
    config.SetLanguage("Chi\nnese\\");
    EXPECT_EQ(ReadAll(File()), "Theme= dark\nLanguage=Chi\\nnese\\\\\nPath=C:\\\\cfg\n");
    CR7Config again;
    ASSERT_TRUE(again.Init(File()));
    EXPECT_EQ(again.GetLanguage(), "Chi\nnese\\");
}

TEST_F(R7ConfigFile, FileItCannotTakeIsLeftAsItIs)
{
    // Too large: not read, and a later change does not write over it.
    const std::string large = "Language=French\n" + std::string(70 * 1024, '#') + "\n";
    WriteAll(File(), large);
    {
        CR7Config config;
        EXPECT_FALSE(config.Init(File()));
        EXPECT_EQ(config.GetLanguage(), "Auto");
        config.SetLanguage("Chinese");
        EXPECT_EQ(config.GetLanguage(), "Chinese");
    }
    EXPECT_EQ(ReadAll(File()), large);

    // A folder in the file's place.
    const std::string folder = dir.Path() + "/folder.cfg";
    std::filesystem::create_directories(folder);
    CR7Config config;
    EXPECT_FALSE(config.Init(folder));
    config.SetLanguage("English");
    EXPECT_TRUE(std::filesystem::is_directory(folder));

    // A file in a folder that is not there: the language is kept in
    // memory.
    CR7Config nowhere;
    EXPECT_FALSE(nowhere.Init(dir.Path() + "/missing/deeper/TANDREL.cfg"));
    nowhere.SetLanguage("Thai");
    EXPECT_EQ(nowhere.GetLanguage(), "Thai");
}

} // namespace

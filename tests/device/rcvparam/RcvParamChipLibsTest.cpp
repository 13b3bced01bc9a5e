// The parameter set's vendor chip-library objects: which configuration
// reaches each library, in which order the calls go, the generated chip
// parameter block, the AXS6018 record and the shutter-sync words.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "chip/AXS6018Lib.h"
#include "chip/SC6618Lib.h"
#include "chip/SC6618MultiLib.h"
#include "chip/SC6660Lib.h"
#include "rcvparam/ShutterClock.h"
#include "support/FakeChipLibFolder.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using Calls = std::vector<std::string>;

namespace {

// The calls of a record whose name starts with one of the given prefixes.
Calls Only(const Calls& calls, const std::vector<std::string>& prefixes)
{
    Calls out;
    for (const std::string& c : calls)
        for (const std::string& p : prefixes)
            if (c.compare(0, p.size(), p) == 0) {
                out.push_back(c);
                break;
            }
    return out;
}

std::string Hex4(int word)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X,", word & 0xFFFF);
    return text;
}

// Protects the SC6660 file choice: mode 2 always takes the v6 file, other
// modes follow the configuration version.
TEST(RcvParamChipLibs, SC6660ConfigurationFile)
{
    tqtest::TempHome home;
    tqtest::FakeChipLibFolder folder;
    folder.Install("fake_sc6660", CSC6660Lib::kLibraryPath);
    // One 32-bit word per line (9 characters), a different first word each.
    folder.WriteFile("ChipData/LS/pm_out.dat", "00000001,\n");
    folder.WriteFile("ChipData/LS/pm_6660_v5_4x16.dat", "00000005,\n");
    folder.WriteFile("ChipData/LS/pm_6660_v6_4x16.dat", "00000006,\n");
    const struct {
        int mode;
        uint32_t version;
        unsigned firstWord;
    } cases[] = {{2, 5, 6}, {2, 3, 6}, {1, 3, 1}, {1, 5, 5}, {0, 6, 6}, {1, 0, 1}};
    for (const auto& c : cases) {
        auto p = std::make_unique<CHWParamRcvGeneral>();
        p->sc6660Mode = c.version;
        folder.Reset(CSC6660Lib::kLibraryPath);
        EXPECT_EQ(p->CreateBasicSC6660Lib(c.mode), 1);
        ASSERT_NE(p->GetSC6660Lib(), nullptr);
        EXPECT_EQ(p->sc6660Flag, 1);
        const Calls calls = Only(folder.Calls(CSC6660Lib::kLibraryPath), {"iniDLL", "loadConfigBuffer"});
        EXPECT_EQ(calls, (Calls{"iniDLL(" + std::to_string(c.mode) + ")",
                                "loadConfigBuffer(2048," + std::to_string(c.firstWord) + ",0,0)"}))
            << c.mode << " " << c.version;
    }
}

// Protects the in-memory creators: a second SC6660 image is ignored, the
// SC6618 object is replaced and initialised with the chip's mode.
TEST(RcvParamChipLibs, ConfigurationImages)
{
    tqtest::TempHome home;
    tqtest::FakeChipLibFolder folder;
    folder.Install("fake_sc6660", CSC6660Lib::kLibraryPath);
    folder.Install("fake_sc6618", CSC6618Lib::kLibraryPath);
    auto p = std::make_unique<CHWParamRcvGeneral>();
    std::vector<uint8_t> first(2048, 0), second(2048, 0);
    first[0] = 0x11;
    second[0] = 0x22;
    EXPECT_EQ(p->CreateConfigSC6660Lib(first.data(), 2048, 2), 1);
    CSC6660Lib* kept = p->GetSC6660Lib();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(p->CreateConfigSC6660Lib(second.data(), 2048, 0), 1);
    EXPECT_EQ(p->GetSC6660Lib(), kept);
    EXPECT_EQ(Only(folder.Calls(CSC6660Lib::kLibraryPath), {"iniDLL", "loadConfigBuffer"}),
              (Calls{"iniDLL(2)", "loadConfigBuffer(2048,17,0,0)"}));

    std::vector<uint8_t> image(2048, 0);
    image[0] = 0x34;
    image[1] = 0x12;
    EXPECT_EQ(p->CreateConfigSC6618Lib(image.data(), 146, 2048), 1);
    EXPECT_EQ(p->CreateConfigSC6618Lib(image.data(), 17, 2048), 1);
    EXPECT_EQ(Only(folder.Calls(CSC6618Lib::kLibraryPath), {"iniDLL6618", "loadConfigBuffer6618"}),
              (Calls{"iniDLL6618(2)", "loadConfigBuffer6618(2048,4660,0,0)", "iniDLL6618(1)",
                     "loadConfigBuffer6618(2048,4660,0,0)"}));
}

// Protects the SC6618 file path and the refresh path, which reloads the
// library's own configuration instead of the file.
TEST(RcvParamChipLibs, SC6618BasicAndRefresh)
{
    tqtest::TempHome home;
    tqtest::FakeChipLibFolder folder;
    folder.Install("fake_sc6618", CSC6618Lib::kLibraryPath);
    folder.WriteFile("ChipData/LS/pm.dat", "ABCD,\n0001,\n");
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->scanMode = 16;
    const std::vector<std::string> names{"iniDLL6618", "loadConfigBuffer6618", "getConfigBuffer6618",
                                         "SetScanNum6618"};
    EXPECT_EQ(p->CreateBasicSC6618Lib(146, false), 1);
    EXPECT_EQ(Only(folder.Calls(CSC6618Lib::kLibraryPath), names),
              (Calls{"iniDLL6618(2)", "loadConfigBuffer6618(12288,43981,1,0)", "SetScanNum6618(16)"}));
    CSC6618Lib* object = p->GetSC6618Lib();
    folder.Reset(CSC6618Lib::kLibraryPath);
    p->scanMode = 32;
    EXPECT_EQ(p->CreateBasicSC6618Lib(146, false), 1);
    EXPECT_EQ(p->GetSC6618Lib(), object);
    // The fake's configuration holds the low byte of each index.
    EXPECT_EQ(Only(folder.Calls(CSC6618Lib::kLibraryPath), names),
              (Calls{"getConfigBuffer6618(2048)", "loadConfigBuffer6618(2048,256,770,65534)", "SetScanNum6618(32)"}));
}

// Protects the SC6618-multi file choice: the groups in their order per chip
// type, the second-IP-version files and the image size of LS9935-type sets.
TEST(RcvParamChipLibs, SC6618MultiConfigurationFile)
{
    tqtest::TempHome home;
    tqtest::FakeChipLibFolder folder;
    folder.Install("fake_sc6618multi", CSC6618MultiLib::kLibraryPath);
    const std::vector<std::string> files{
        "pm_9929_yin.dat",     "pm_9936_973x.dat",       "pm_9929_973x_v2.dat", "pm_9929_973x.dat",
        "pm_9929_9737yin_v2.dat", "pm_9929_9737yin.dat", "pm_9929.dat",         "pm_6618Multi.dat",
        "pm_9929c_9737yin.dat", "pm_9931.dat",           "pm_9931_973x.dat",    "pm_9936_yin.dat",
        "pm_9936.dat",         "pm_9901.dat",            "pm_9928_973x.dat"};
    for (size_t i = 0; i < files.size(); ++i)
        folder.WriteFile("ChipData/LS/" + files[i], Hex4(int(i) + 1) + "\n");
    const struct {
        uint16_t setChip;
        int chipType;
        std::vector<int> flags;
        int second;
        const char* file;
        int size;
    } cases[] = {
        {0, 150, {1, 2}, 0, "pm_9929_yin.dat", 2048},
        {0, 99, {1, 2}, 0, "pm_9936_973x.dat", 2048},
        {0, 150, {16}, 1, "pm_9929_973x_v2.dat", 2048},
        {0, 150, {3}, 0, "pm_9929_973x.dat", 2048},
        {0, 150, {7}, 1, "pm_9929_9737yin_v2.dat", 2048},
        {0, 150, {6}, 0, "pm_9929_9737yin.dat", 2048},
        {0, 150, {5, 6}, 0, "pm_9929.dat", 2048},
        {0, 101, {6}, 0, "pm_9929c_9737yin.dat", 2048},
        {0, 100, {6}, 0, "pm_9931.dat", 2048},
        {0, 100, {4}, 0, "pm_9931_973x.dat", 2048},
        {0, 99, {1}, 0, "pm_9936_yin.dat", 2048},
        {0, 99, {5}, 0, "pm_9936.dat", 2048},
        {0, 96, {2}, 0, "pm_9901.dat", 2048},
        {0, 159, {2}, 0, "pm_9928_973x.dat", 2048},
        {0, 147, {}, 0, "pm_6618Multi.dat", 2048},
        {99, 147, {}, 0, "pm_6618Multi.dat", 4096},
    };
    for (const auto& c : cases) {
        auto p = std::make_unique<CHWParamRcvGeneral>();
        p->chipType = c.setChip;
        for (int f : c.flags)
            p->sc6618MultiParam[f] = 1;
        folder.Reset(CSC6618MultiLib::kLibraryPath);
        folder.SetValue(CSC6618MultiLib::kLibraryPath, "SetIPVersion", c.second);
        EXPECT_EQ(p->CreateBasicSC6618MultiLib(c.chipType, true), 1);
        const int index = int(std::find(files.begin(), files.end(), c.file) - files.begin()) + 1;
        EXPECT_EQ(Only(folder.Calls(CSC6618MultiLib::kLibraryPath), {"loadConfigBuffer6619"}),
                  (Calls{"loadConfigBuffer6619(" + std::to_string(c.size) + "," + std::to_string(index) + ",0)"}))
            << c.chipType << " " << c.file;
    }
}

// Protects the order of the SC6618-multi creation and its refresh path.
TEST(RcvParamChipLibs, SC6618MultiCallOrder)
{
    tqtest::TempHome home;
    tqtest::FakeChipLibFolder folder;
    folder.Install("fake_sc6618multi", CSC6618MultiLib::kLibraryPath);
    folder.WriteFile("ChipData/LS/pm_9929.dat", "0102,\n");
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->chipType = 150;
    p->sc6618MultiWord = 0x102;
    const std::vector<std::string> names{"iniDLL6619",          "SetIPVersion",           "loadConfigBuffer6619",
                                         "getConfigBuffer6619", "SetControlCardID",       "GetDefaultPhase9929",
                                         "GetDefaultRowPhase9929", "GetDefaultDeltaK9929"};
    ASSERT_TRUE(p->IsSC6618MultiChip());
    EXPECT_EQ(p->CreateBasicSC6618MultiLib(150, true), 1);
    EXPECT_EQ(Only(folder.Calls(CSC6618MultiLib::kLibraryPath), names),
              (Calls{"iniDLL6619(4)", "SetIPVersion(18)", "loadConfigBuffer6619(2048,258,0)", "SetControlCardID(2)",
                     "GetDefaultPhase9929()", "GetDefaultRowPhase9929()", "GetDefaultDeltaK9929()"}));

    CSC6618MultiLib* object = p->GetSC6618MultiLib();
    folder.Reset(CSC6618MultiLib::kLibraryPath);
    EXPECT_EQ(p->CreateBasicSC6618MultiLib(150, false), 1);
    EXPECT_EQ(p->GetSC6618MultiLib(), object);
    EXPECT_EQ(Only(folder.Calls(CSC6618MultiLib::kLibraryPath), names),
              (Calls{"getConfigBuffer6619(2048)", "loadConfigBuffer6619(2048,256,65534)", "SetControlCardID(2)"}));
}

// Protects the generated block: the buffer is cleared, the summed section
// lengths are written, and sums past the buffer are cut to it.
TEST(RcvParamChipLibs, GeneratedParameterBlock)
{
    tqtest::TempHome home;
    tqtest::FakeChipLibFolder folder;
    folder.Install("fake_sc6660", CSC6660Lib::kLibraryPath);
    folder.Install("fake_sc6618", CSC6618Lib::kLibraryPath);
    folder.Install("fake_sc6618multi", CSC6618MultiLib::kLibraryPath);
    struct Lib {
        const char* path;
        std::string lenEntry;
        std::string genEntry;
        void (CHWParamRcvGeneral::*gen)();
    };
    const Lib libs[] = {
        {CSC6660Lib::kLibraryPath, "GetGenParamBufLen", "GetGenParamToBuf", &CHWParamRcvGeneral::GenSC6660ParamToBuf},
        {CSC6618Lib::kLibraryPath, "GetGenParamBufLen6618", "GetGenParamToBuf6618",
         &CHWParamRcvGeneral::GenSC6618ParamToBuf},
        {CSC6618MultiLib::kLibraryPath, "GetGenParamBufLen6619", "GetGenParamToBuf6619",
         &CHWParamRcvGeneral::GenSC6618MultiParamToBuf},
    };
    const struct {
        std::vector<int> lengths;
        int total;
    } sizes[] = {{{300, 200}, 500}, {{}, 0}, {{10000, 9000}, 16384}, {{-5, 40, 0}, 40}};
    for (const Lib& lib : libs) {
        auto p = std::make_unique<CHWParamRcvGeneral>();
        // Without an object nothing changes.
        std::fill(p->chipParamBuf.begin(), p->chipParamBuf.end(), uint8_t(0x11));
        (p.get()->*lib.gen)();
        EXPECT_EQ(std::count(p->chipParamBuf.begin(), p->chipParamBuf.end(), 0x11), 16384) << lib.path;
        p->sc6660Lib = new CSC6660Lib();
        p->sc6618Lib = new CSC6618Lib();
        p->sc6618MultiLib = new CSC6618MultiLib();
        for (const auto& s : sizes) {
            folder.Reset(lib.path);
            folder.SetValue(lib.path, (lib.lenEntry + ".count").c_str(), double(s.lengths.size()));
            for (size_t i = 0; i < s.lengths.size(); ++i)
                folder.SetValue(lib.path, (lib.lenEntry + ".len" + std::to_string(i)).c_str(), s.lengths[i]);
            std::fill(p->chipParamBuf.begin(), p->chipParamBuf.end(), uint8_t(0x11));
            (p.get()->*lib.gen)();
            ASSERT_EQ(p->chipParamBuf.size(), 16384u);
            EXPECT_EQ(std::count(p->chipParamBuf.begin(), p->chipParamBuf.begin() + s.total, 0xA5), s.total)
                << lib.path << " " << s.total;
            EXPECT_EQ(std::count(p->chipParamBuf.begin() + s.total, p->chipParamBuf.end(), 0), 16384 - s.total)
                << lib.path << " " << s.total;
            const Calls gen = Only(folder.Calls(lib.path), {lib.genEntry + "("});
            EXPECT_EQ(gen, (Calls{lib.genEntry + "(" + std::to_string(s.total) + ")"})) << lib.path;
        }
    }
}

// Protects the mode flag the SC6618-multi generation reads back, and the
// screen-shake setter that regenerates the block for its two chips.
TEST(RcvParamChipLibs, MultiModeFlagAndScreenShake)
{
    tqtest::TempHome home;
    tqtest::FakeChipLibFolder folder;
    folder.Install("fake_sc6618multi", CSC6618MultiLib::kLibraryPath);
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->sc6618MultiLib = new CSC6618MultiLib();
    folder.SetValue(CSC6618MultiLib::kLibraryPath, "GetJianMode", 2);
    p->GenSC6618MultiParamToBuf();
    EXPECT_EQ(p->multiLibFlagB, 1);
    folder.SetValue(CSC6618MultiLib::kLibraryPath, "GetJianMode", 0);
    p->GenSC6618MultiParamToBuf();
    EXPECT_EQ(p->multiLibFlagB, 0);

    p->chipType = 159;
    folder.Reset(CSC6618MultiLib::kLibraryPath);
    p->SetScreenShakeParam(1, 6);
    EXPECT_EQ(Only(folder.Calls(CSC6618MultiLib::kLibraryPath), {"SetGammaBits", "GetGenParamToBuf6619"}),
              (Calls{"SetGammaBits(22)", "GetGenParamToBuf6619(200)"}));
    p->chipType = 17;
    folder.Reset(CSC6618MultiLib::kLibraryPath);
    p->SetScreenShakeParam(1, 2);
    EXPECT_TRUE(folder.Calls(CSC6618MultiLib::kLibraryPath).empty());
}

// Protects the missing-library path: every creator answers 1, the objects
// exist and the generated block stays zero.
TEST(RcvParamChipLibs, WithoutLibraries)
{
    tqtest::TempHome home;
    tqtest::FakeChipLibFolder folder; // empty
    auto p = std::make_unique<CHWParamRcvGeneral>();
    unsigned char image[2048] = {1, 2, 3};
    p->chipType = 150;
    EXPECT_EQ(p->CreateBasicSC6660Lib(1), 1);
    EXPECT_EQ(p->CreateBasicSC6618Lib(145, true), 1);
    EXPECT_EQ(p->CreateBasicSC6618MultiLib(150, true), 1);
    EXPECT_EQ(p->CreateConfigSC6618Lib(image, 145, 2048), 1);
    EXPECT_EQ(p->CreateAXS6018Lib(), 1);
    EXPECT_NE(p->GetSC6660Lib(), nullptr);
    EXPECT_NE(p->GetSC6618Lib(), nullptr);
    EXPECT_NE(p->GetSC6618MultiLib(), nullptr);
    ASSERT_NE(p->GetAXS6018Lib(), nullptr);
    EXPECT_FALSE(p->GetAXS6018Lib()->IsLoaded());
    p->GenSC6660ParamToBuf();
    p->GenSC6618ParamToBuf();
    p->GenSC6618MultiParamToBuf();
    EXPECT_EQ(std::count(p->chipParamBuf.begin(), p->chipParamBuf.end(), 0), 16384);
}

// Protects the AXS6018 record: the odd serial clock, the register bytes and
// the 14 big-endian words.
TEST(RcvParamChipLibs, AXS6018Record)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    for (int i = 0; i < 256; ++i)
        p->chipCustomPlus.bytes[i] = uint8_t(i * 7 + 1);
    p->scanMode = 32;
    p->grayLevel = 14;
    const struct {
        uint16_t setting;
        int reported;
    } clocks[] = {{10, 9}, {9, 9}, {2, 1}, {1, 1}};
    for (const auto& c : clocks) {
        p->serialClockFrequency = c.setting;
        int32_t words[14] = {};
        structParamAxs6018 param{};
        param.padding = 77;
        param.words = words;
        p->GetAXS6018Param(&param);
        EXPECT_EQ(param.serialClock, c.reported) << c.setting;
        EXPECT_FLOAT_EQ(param.frameRate, 60.0f);
        EXPECT_EQ(param.clock, 125000000);
        EXPECT_EQ(param.scanMode, 32);
        EXPECT_EQ(param.grayLevel, 14);
        EXPECT_EQ(param.plusByte9, 9 * 7 + 1);
        EXPECT_EQ(param.plusByte8, 8 * 7 + 1);
        EXPECT_EQ(param.plusByte6, 6 * 7 + 1);
        EXPECT_EQ(param.plusByte1, 8);
        EXPECT_EQ(param.plusByte5Bit0, (5 * 7 + 1) & 1);
        EXPECT_EQ(param.plusByte3, 3 * 7 + 1);
        EXPECT_EQ(param.padding, 77);
        EXPECT_EQ(words[0], (92 << 8) | 99);  // bytes 13 and 14
        EXPECT_EQ(words[13], (18 << 8) | 25);    // bytes 39 and 40
    }
    // A record without its word array is filled all the same.
    structParamAxs6018 bare{};
    p->GetAXS6018Param(&bare);
    EXPECT_EQ(bare.scanMode, 32);
    p->GetAXS6018Param(nullptr);
}

// Protects the shutter clock factor limits.
TEST(RcvParamChipLibs, ShutterClockFactor)
{
    EXPECT_DOUBLE_EQ(ShutterClockFactor(5), 18.0);
    EXPECT_DOUBLE_EQ(ShutterClockFactor(7), 125.0 / 7);
    EXPECT_DOUBLE_EQ(ShutterClockFactor(125), 1.0);
    EXPECT_DOUBLE_EQ(ShutterClockFactor(200), 1.0);
    EXPECT_DOUBLE_EQ(ShutterClockFactor(0), 18.0);
}

// Protects the shutter-sync words: which record words each group hands the
// calculator, and where the 11-bit results land (bits 0-4 of the following
// byte kept).
TEST(RcvParamChipLibs, ShutterSyncWords)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    SChipCustomPlus r{};
    for (int i = 0; i < 256; ++i)
        r.bytes[i] = uint8_t(0xC0 + i);
    // Field X of each group is the word at base + 8, field Y at base + 12.
    r.bytes[8] = 0x12, r.bytes[9] = 0x3F;   // X 145
    r.bytes[12] = 0x40, r.bytes[13] = 0x1F; // Y 512
    r.bytes[56] = 0x00, r.bytes[57] = 0x20; // X 1
    r.bytes[60] = 0xFF, r.bytes[61] = 0xE5; // Y 2047
    p->chipCustomPlus = r;
    p->shutterFrameMode = 0;
    p->shutterFrameRate = 30.0f; // not a film rate: X steps on, Y stays
    p->UpdateSCTShutterChipDataByFrameRate();
    SChipCustomPlus expected = r;
    expected.bytes[8] = 146 >> 3, expected.bytes[9] = 0x1F | (2 << 5);
    expected.bytes[12] = 512 >> 3, expected.bytes[13] = 0x1F;
    expected.bytes[56] = 0, expected.bytes[57] = 2 << 5;
    expected.bytes[60] = 255, expected.bytes[61] = 0x05 | (7 << 5);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(p->chipCustomPlus.bytes[i], expected.bytes[i]) << i;

    // 60 Hz at 135 degrees: X 195 and Y 2047 in both groups.
    p->chipCustomPlus = r;
    p->shutterFrameRate = 60.0f;
    p->shutterAngle = 135.0f;
    p->UpdateSCTShutterChipDataByFrameRate();
    EXPECT_EQ(p->chipCustomPlus.bytes[8], 195 >> 3);
    EXPECT_EQ(p->chipCustomPlus.bytes[9], 0x1F | (3 << 5));
    EXPECT_EQ(p->chipCustomPlus.bytes[12], 255);
    EXPECT_EQ(p->chipCustomPlus.bytes[13], 0x1F | 0xE0);
    EXPECT_EQ(p->chipCustomPlus.bytes[56], 195 >> 3);
    EXPECT_EQ(p->chipCustomPlus.bytes[60], 255);

    // Mode 2 takes the reported frame rate and a full angle instead.
    int rate = 0, vsync = 0;
    p->shutterFrameMode = 2;
    p->GetFrameRateAndVsncTime(rate, vsync);
    ASSERT_EQ(rate, 60);
    p->chipCustomPlus = r;
    p->shutterFrameRate = 30.0f;
    p->UpdateSCTShutterChipDataByFrameRate();
    EXPECT_EQ(p->chipCustomPlus.bytes[8], 50 >> 3); // no 360-degree row: X 50
    EXPECT_EQ(p->chipCustomPlus.bytes[12], 512 >> 3);
}

// Protects CreateConfigSC6618MultiLib: a new object from the image, the
// calls in their order (configuration, gamma table with its parameter
// block, the scratch block, scan table, first line, fixed value written
// back), the gamma table written and the scratch block cut to 16384 bytes.
TEST(RcvParamChipLibs, SC6618MultiFromConfigurationImage)
{
    tqtest::TempHome home;
    tqtest::FakeChipLibFolder folder;
    const std::string lib = CSC6618MultiLib::kLibraryPath;
    folder.Install("fake_sc6618multi", lib);
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->chipType = 150;
    p->scanMode = 8;
    p->sc6618MultiWord = 0x102;
    p->chipControlFactor = 2.2f;
    p->sc6618MultiLib = new CSC6618MultiLib(); // replaced
    folder.Reset(lib);
    std::vector<double> curve(768);
    for (size_t i = 0; i < curve.size(); ++i)
        curve[i] = double(i);
    folder.SetCurve(lib, curve);
    folder.SetValue(lib, "GetJianMode", 1);
    folder.SetValue(lib, "GetFixValue", 7);
    folder.SetValue(lib, "GetGenParamBufLen6619.count", 3);
    for (const char* len : {"GetGenParamBufLen6619.len0", "GetGenParamBufLen6619.len1", "GetGenParamBufLen6619.len2"})
        folder.SetValue(lib, len, 9000);
    std::vector<uint8_t> image(2048, 0);
    image[0] = 0x34;
    image[1] = 0x12;

    EXPECT_EQ(p->CreateConfigSC6618MultiLib(image.data(), 150, 2048), 1);
    ASSERT_NE(p->GetSC6618MultiLib(), nullptr);
    EXPECT_EQ(p->multiLibFlagB, 1);
    const Calls order = Only(folder.Calls(lib),
                             {"iniDLL6619", "loadConfigBuffer6619", "SetControlCardID", "SetScanNum6619",
                              "GetRowPullVoltage", "CreateGammaTable6619", "SetIPVersion", "GetJianMode",
                              "GetGenParamBufLen6619", "GetGenParamToBuf6619", "GetFirstLine9929", "GetFixValue",
                              "SetFixValue"});
    const std::vector<std::string> block{"SetIPVersion(18)", "GetJianMode()", "GetGenParamBufLen6619(4)",
                                         "GetGenParamToBuf6619(16384)"};
    Calls expected{"iniDLL6619(" + std::to_string(CSC6618MultiLib::InitModeForChip(150)) + ")",
                   "loadConfigBuffer6619(2048,4660,0)", "SetControlCardID(2)", "SetScanNum6619(8)",
                   "GetRowPullVoltage()", "CreateGammaTable6619(2.2,10,20,4095,0)"};
    // The gamma table's parameter block, the scratch block and the scan
    // table's block.
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), block.begin(), block.end());
    expected.insert(expected.end(), {"GetFirstLine9929()", "GetFixValue()", "SetFixValue(7,0.25)"});
    EXPECT_EQ(order, expected);
    // Entry 255 of the 8-bit table comes from the library's curve.
    const std::vector<uint8_t>& t = p->gammaTable8;
    EXPECT_EQ((uint32_t(t[765]) << 16) | (uint32_t(t[766]) << 8) | t[767], 255u * 256u);
}

} // namespace

// The vendor chip-library wrappers: with no library every value takes its
// "not loaded" answer; with the fake libraries the calls and arguments that
// reach the library are the documented ones.
#include "chip/AXS6018Lib.h"
#include "chip/CNSGammaTableLib.h"
#include "chip/ICN2053Lib.h"
#include "chip/SC6618Lib.h"
#include "chip/SC6618MultiLib.h"
#include "chip/SC6660Lib.h"

#include "support/FakeChipLibFolder.h"
#include "TQHVNDevice/ResultCodes.h"
#include "support/TempHome.h"
#include "chiplibs/ChipLibLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Calls = std::vector<std::string>;

namespace {

// Reads the whole file in binary mode, so the bytes compare exactly. A file that cannot be opened
// gives an empty string, which then fails the content comparison instead of throwing.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Protects the missing-library path: every wrapper constructs, reports not
// loaded and answers -1, -2 or the AXS values without touching outputs.
TEST(VendorChipLibs, WithoutLibrariesEveryValueIsNotLoaded)
{
    tqtest::TempHome home;
    tqtest::FakeChipLibFolder folder; // empty: no library anywhere
    // The configuration file exists, so the -1 from both LoadConfigFile calls that name it below
    // comes from the library not being loaded, not from an absent file.
    folder.WriteFile("ChipData/LS/pm.dat", "1234,\n");

    CSC6618Lib sc6618;
    EXPECT_FALSE(sc6618.IsLoaded());
    int gammaMax = 0;
    EXPECT_EQ(sc6618.GetGammaMax6618(&gammaMax), -1);
    EXPECT_EQ(gammaMax, 0);
    // Starts at a value other than zero, so that a wrapper which clears its output before
    // answering -1 would be noticed.
    double mhz = 7.5;
    EXPECT_EQ(sc6618.GetShiftClock6618(&mhz), -1);
    EXPECT_EQ(mhz, 7.5);
    EXPECT_EQ(sc6618.GetVersion6618(&gammaMax), -1); // an entry forwarded as called
    EXPECT_EQ(sc6618.LoadConfigFile(folder.Folder() + "ChipData/LS/pm.dat"), -1);
    // InitDLL returns nothing, so its outcome can be read only through IsInitialised().
    sc6618.InitDLL(146);
    EXPECT_FALSE(sc6618.IsInitialised());
    EXPECT_EQ(sc6618.LoadLib(), E_FAIL);

    CSC6618MultiLib multi;
    EXPECT_FALSE(multi.IsLoaded());
    EXPECT_EQ(multi.SetIPVersion(0x102, &gammaMax), -1);
    EXPECT_EQ(multi.SetShiftClock6619(30.0), -1);
    EXPECT_EQ(multi.Get9739Mode(&gammaMax), -1);
    EXPECT_EQ(multi.LoadConfigFile(folder.Folder() + "ChipData/LS/pm.dat", 2048), -1);
    // With a library present, construction creates the Data folder and InitDLL fills WallSetup.
    // The folder check therefore comes after both steps.
    multi.InitDLL(157);
    // Neither the scan-table folder nor the configuration folder was made.
    EXPECT_FALSE(fs::exists(home.Path() + "/Documents/Halvane"));

    CSC6660Lib sc6660;
    EXPECT_FALSE(sc6660.IsLoaded());
    int rate = 0;
    EXPECT_EQ(sc6660.GetRefreshRate(&rate), -1);
    EXPECT_EQ(sc6660.SetTpMode(1), -1);
    EXPECT_EQ(sc6660.LoadConfigFile("pm.dat"), -1);

    CCNSGammaTableLib cns;
    EXPECT_FALSE(cns.IsLoaded());
    double curve[512] = {};
    EXPECT_EQ(cns.GeneratedGammaCurve(curve, 2.2, 3840, 100, 266, 0), -2);
    EXPECT_EQ(curve[0], 0.0);

    CICN2053Lib icn;
    EXPECT_FALSE(icn.IsLoaded());
    int out[256] = {};
    // -2 comes before any argument check.
    EXPECT_EQ(icn.GammaV2_Variable_BitWidth(out, 7, 128, 0, 0), -2);
    EXPECT_EQ(icn.NbitGamma(out, 10, 40, 100, 2.2), -2);
    EXPECT_EQ(icn.Gamma(out, 1023, 100, 0, 0), -2);
    EXPECT_EQ(out[255], 0);

    CAXS6018Lib axs;
    EXPECT_FALSE(axs.IsLoaded());
    EXPECT_EQ(axs.axs_GetDLLVersion(), 0);
    // Every pointer is null, so the fallback answer has to be reached without writing through any
    // of them. The fallbacks differ by entry: 0 here and for the version, -1.0f for the blank
    // time, -1 for the width.
    EXPECT_EQ(axs.axs6018_GetDefConf(1.0, 0, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(axs.axs6018_GetBlankTime(nullptr), -1.0f);
    structParamAxs6018 param{};
    EXPECT_EQ(axs.axs6018_GetMaxWidth(&param), -1);
    int refresh = 0;
    axs.axs6018_GetFreshFreq(&param, &refresh, nullptr);
    axs.axs6018_GetGamma(16, 2.2f, 0, 0, 0, out);
    EXPECT_EQ(refresh, 0);
    EXPECT_EQ(out[0], 0);
}

// Protects the loader's path rule: a library is opened only by an absolute
// path below the program folder.
TEST(VendorChipLibs, LoaderRefusesRelativeFolders)
{
    // A relative base makes the joined library path relative too, and that alone must be enough
    // for a null handle.
    chiplibs::SetBaseFolderForTest("relative/folder");
    EXPECT_EQ(chiplibs::OpenLibrary(CSC6618Lib::kLibraryPath), nullptr);
    // Ends the relative override before the next check, so that the refusal there is due to the
    // path passed in. It also keeps the setting from leaking into later tests.
    chiplibs::SetBaseFolderForTest({});
    // This path is absolute but lies outside the program folder, so being absolute is not
    // sufficient.
    EXPECT_EQ(chiplibs::OpenLibrary("/lib/x86_64-linux-gnu/libc.so.6"), nullptr);
    EXPECT_FALSE(chiplibs::BaseFolder().empty());
}

// Protects the SC6618 initialisation: mode by chip type, uninitialise
// before re-initialising, and no second initialise while the first could
// not be undone.
TEST(VendorChipLibs, SC6618InitialisesByChipType)
{
    tqtest::FakeChipLibFolder folder;
    const std::string lib = CSC6618Lib::kLibraryPath;
    // The fake has to be in place before the wrapper is constructed, because the wrapper loads its
    // library in the constructor.
    folder.Install("fake_sc6618", lib);
    {
        // The inner scope ends the wrapper's life before the last check, which makes the
        // destructor's own library call visible.
        CSC6618Lib sc6618;
        ASSERT_TRUE(sc6618.IsLoaded());
        sc6618.InitDLL(146);
        EXPECT_TRUE(sc6618.IsInitialised());
        sc6618.InitDLL(5);
        // Chip type 146 selects mode 2 and chip type 5 selects mode 1. The uninitialise call sits
        // between the two because the first mode must be undone before another is set; its
        // argument is 1 although the mode being left is 2.
        EXPECT_EQ(folder.Calls(lib), (Calls{"iniDLL6618(2)", "uniniDLL6618(1)", "iniDLL6618(1)"}));
        int max = 0;
        EXPECT_EQ(sc6618.GetGammaMax6618(&max), 0);
        EXPECT_EQ(max, 4095);
        // Forgets the calls made so far, so that what is recorded after the scope can only come
        // from the destructor.
        folder.Reset(lib);
    }
    EXPECT_EQ(folder.Calls(lib), (Calls{"uniniDLL6618(1)"}));

    folder.Reset(lib);
    {
        CSC6618Lib sc6618;
        sc6618.InitDLL(5);
        // From here on the fake answers 1 to the uninitialise, which the wrapper takes as a
        // failure. InitDLL(146) then stops before iniDLL6618(2), and the wrapper still counts as
        // initialised from the first call.
        folder.SetResult(lib, "uniniDLL6618", 1);
        sc6618.InitDLL(146);
        EXPECT_TRUE(sc6618.IsInitialised());
        EXPECT_EQ(folder.Calls(lib), (Calls{"iniDLL6618(1)", "uniniDLL6618(1)"}));
    }
    // The destructor tries the uninitialise once more.
    EXPECT_EQ(folder.Calls(lib), (Calls{"iniDLL6618(1)", "uniniDLL6618(1)", "uniniDLL6618(1)"}));
}

// Entries are bound one by one, so a library lacking the initialise entry still counts as loaded.
// As initialisation never happened, the destructor must not uninitialise either, although that
// entry is bound; hence the call list is read after the scope.
TEST(VendorChipLibs, SC6618WithoutInitEntryCallsNothing)
{
    tqtest::FakeChipLibFolder folder;
    const std::string lib = CSC6618Lib::kLibraryPath;
    folder.Install("fake_sc6618_noinit", lib);
    {
        CSC6618Lib sc6618;
        ASSERT_TRUE(sc6618.IsLoaded());
        EXPECT_FALSE(sc6618.IsEntryBound("iniDLL6618"));
        EXPECT_TRUE(sc6618.IsEntryBound("uniniDLL6618"));
        sc6618.InitDLL(146);
        EXPECT_FALSE(sc6618.IsInitialised());
    }
    EXPECT_TRUE(folder.Calls(lib).empty());
}

// Protects the SC6618-multi set-up: initialise modes, the scan-table path
// given at construction, the chip data files copied at every initialise.
TEST(VendorChipLibs, SC6618MultiInitialisesAndPreparesItsFolder)
{
    // Must precede the wrapper, whose constructor already creates a folder below the home
    // directory.
    tqtest::TempHome home;
    tqtest::FakeChipLibFolder folder;
    const std::string lib = CSC6618MultiLib::kLibraryPath;
    folder.Install("fake_sc6618multi", lib);
    for (const char* name : {"def.dat", "del.dat", "gray.dat", "preset.ini"})
        folder.WriteFile(std::string("ChipData/LS/") + name, std::string("first ") + name);

    const std::string data = home.Path() + "/Documents/Halvane/TANDREL/Data/";
    const std::string config = home.Path() + "/Documents/Halvane/TANDREL/WallSetup/";
    CSC6618MultiLib multi;
    ASSERT_TRUE(multi.IsLoaded());
    EXPECT_TRUE(fs::is_directory(data));
    // Construction hands over the scan-table path and does not initialise; that waits for InitDLL.
    EXPECT_EQ(folder.Calls(lib), (Calls{"SetScanTxtPath(" + data + "scantable_6618Multi.txt)"}));

    folder.Reset(lib);
    multi.InitDLL(157);
    EXPECT_EQ(readFile(config + "gray.dat"), "first gray.dat");
    // Changing the sources between the two initialisations shows that the second one overwrites
    // the copies already in WallSetup, rather than copying only when a file is absent.
    for (const char* name : {"def.dat", "del.dat", "gray.dat", "preset.ini"})
        folder.WriteFile(std::string("ChipData/LS/") + name, std::string("second ") + name);
    multi.InitDLL(147);
    for (const char* name : {"def.dat", "del.dat", "gray.dat", "preset.ini"})
        EXPECT_EQ(readFile(config + name), std::string("second ") + name);
    // Type 157 gives mode 8 and type 147 gives mode 1. The temporary-file path is sent again after
    // each initialise, whereas the scan-table path from construction is not repeated.
    EXPECT_EQ(folder.Calls(lib), (Calls{"iniDLL6619(8)", "SetTempFilePath(" + config + ")", "uniniDLL6619(1)",
                                        "iniDLL6619(1)", "SetTempFilePath(" + config + ")"}));
}

// The version's second byte moves down beside a low byte that fits in four bits: 0x102 becomes
// 0x12 (18), and 0x30205 becomes 0x30025 with its top part kept. In 0x110 the low byte is 0x10,
// too large for four bits, and the value passes unchanged as 272.
TEST(VendorChipLibs, SC6618MultiPacksVersionsAndSkipsTinyClockChanges)
{
    tqtest::TempHome home;
    tqtest::FakeChipLibFolder folder;
    const std::string lib = CSC6618MultiLib::kLibraryPath;
    folder.Install("fake_sc6618multi", lib);
    CSC6618MultiLib multi;
    folder.Reset(lib);
    int out = 0;
    multi.SetIPVersion(0x102, &out);
    multi.SetIPVersion(0x110, &out);
    multi.SetIPVersion(0x30205, &out);
    // Here -1 does not mean "not loaded". The wrapper first reads the present clock, finds 25.004
    // too close to it and sends no set call; 25.02 differs enough and is sent.
    EXPECT_EQ(multi.SetShiftClock6619(25.004), -1);
    multi.SetShiftClock6619(25.02);
    EXPECT_EQ(folder.Calls(lib),
              (Calls{"SetIPVersion(18)", "SetIPVersion(272)", "SetIPVersion(" + std::to_string(0x30025) + ")",
                     "GetShiftClock6619()", "GetShiftClock6619()", "SetShiftClock6619(25.02)"}));
    EXPECT_EQ(CSC6618MultiLib::InitModeForChip(284), 23);
    EXPECT_EQ(CSC6618MultiLib::InitModeForChip(96), 14);
}

TEST(VendorChipLibs, SC6660InitialisesWithTheCallersMode)
{
    tqtest::FakeChipLibFolder folder;
    const std::string lib = CSC6660Lib::kLibraryPath;
    folder.Install("fake_sc6660", lib);
    {
        CSC6660Lib sc6660;
        sc6660.InitDLL(2);
        // The caller's number reaches the library as it is, unlike in the SC6618 wrappers, which
        // derive the mode from a chip type.
        EXPECT_EQ(folder.Calls(lib), (Calls{"iniDLL(2)"}));
        sc6660.InitDLL(0);
        int rate = 0;
        sc6660.GetRefreshRate(&rate);
        EXPECT_EQ(rate, 3840);
        // Drops the initialise and refresh-rate calls, leaving the destructor's uninitialise as
        // the sole entry checked below.
        folder.Reset(lib);
    }
    EXPECT_EQ(folder.Calls(lib), (Calls{"uniniDLL(0)"}));
}

// Protects the ICN2053 argument rules: refused arguments never reach the
// library, counts are limited, and the data file is handed over at once.
TEST(VendorChipLibs, ICN2053ChecksAndLimitsArguments)
{
    tqtest::FakeChipLibFolder folder;
    const std::string lib = CICN2053Lib::kLibraryPath;
    folder.Install("fake_icn2053", lib);
    CICN2053Lib icn;
    ASSERT_TRUE(icn.IsLoaded());
    // The data file is passed during construction as a full path below the program folder, before
    // any gamma call is made.
    EXPECT_EQ(folder.Calls(lib),
              (Calls{"SetConfigFile(" + folder.Folder() + "ChipData/chipone/chipone_gamma.bin)"}));
    folder.Reset(lib);

    int out[256] = {};
    struct Refused {
        int bits, a, b;
    };
    // The rows try both counts at 0, then 256 and 128 just past the accepted 255 and 127, then
    // widths 7 and 17 on either side of the accepted 8 and 16.
    for (const Refused& r : {Refused{10, 0, 0}, Refused{10, 0, 256}, Refused{10, 128, 1}, Refused{7, 0, 1},
                             Refused{17, 0, 1}})
        EXPECT_EQ(icn.GammaV2_Variable_BitWidth(out, r.bits, r.a, r.b, 0), -1) << r.bits << " " << r.a << " " << r.b;
    // The exponent 5.0 is accepted further down, so 5.1 lies just past the upper limit, and zero
    // and negative values are refused too. NbitGamma has no such rule for zero: its 0.0 is passed
    // on.
    for (double gamma : {0.0, 5.1, -1.0})
        EXPECT_EQ(icn.GammaV3_Variable_BitWidth_Exponent(out, 10, 10, 10, 0, gamma), -1) << gamma;
    EXPECT_EQ(icn.NbitGamma(out, 10, 15, 100, 2.2), -1);
    EXPECT_EQ(icn.NbitGamma(out, 10, 32, 100, 2.2), -1);
    EXPECT_EQ(out[255], 0);
    EXPECT_TRUE(folder.Calls(lib).empty());

    // The largest accepted values go through unchanged, while the last argument, 0x1FF, arrives as
    // 255.
    EXPECT_EQ(icn.GammaV2_Variable_BitWidth(out, 16, 127, 255, 0x1FF), 0);
    EXPECT_EQ(out[255], 1);
    icn.GammaV3_Variable_BitWidth_Exponent(out, 8, 1, 1, 0, 5.0);
    // Too large a count is reduced rather than refused, and the limit depends on the entry: 40000
    // becomes 30720 here and 5000 becomes 3840 in the Icn2163 call, yet the Icn2112 call passes
    // 40000 untouched.
    icn.ExtendedGamma_Variable_BitWidth(out, 12, 4095, 40000, 2, 1, 0);
    icn.Gamma_Icn2163_Compatible_Series(out, 12, 4095, 5000, 1, 0, 0, 2.2);
    icn.Gamma_Icn2112_Compatible_Series(out, 12, 4095, 40000, 64, 0, 2.2);
    icn.NbitGamma(out, 12, 31, 100, 0.0);
    // -2 also answers for a single entry that a loaded library does not have, and nothing is added
    // to the call list.
    EXPECT_EQ(icn.Gamma(out, 1023, 100, 0, 0), -2); // not in this library
    EXPECT_EQ(folder.Calls(lib), (Calls{
                                     "GammaV2_Variable_BitWidth(16,127,255,255)",
                                     "GammaV3_Variable_BitWidth_Exponent(8,1,1,0,5)",
                                     "ExtendedGamma_Variable_BitWidth(12,4095,30720,2,1,0)",
                                     "Gamma_Icn2163_Compatible_Series(12,4095,3840,1,0,0,2.2)",
                                     "Gamma_Icn2112_Compatible_Series(12,4095,40000,64,0,2.2)",
                                     "NbitGamma(12,31,100,0)",
                                 }));
}

// Protects the CNS model numbers and that two wrappers of one library
// share the library's state.
TEST(VendorChipLibs, CNSModelNumbersAndSharedState)
{
    tqtest::FakeChipLibFolder folder;
    const std::string lib = CCNSGammaTableLib::kLibraryPath;
    folder.Install("fake_cns", lib);
    CCNSGammaTableLib first;
    CCNSGammaTableLib second;
    double curve[512] = {};
    // The fifth argument is a chip type that the wrapper replaces by a model number: 266 arrives
    // as 2, and 5 in the next call arrives as 0.
    first.GeneratedGammaCurve(curve, 2.2, 3840, 80, 266, 1);
    second.GeneratedGammaCurve(curve, 2.5, 1920, 100, 5, 0);
    EXPECT_EQ(curve[0], 2.5);
    // Calls made through both wrappers appear in one list, in order, which shows that they work on
    // the same loaded library.
    EXPECT_EQ(folder.Calls(lib), (Calls{"GeneratedGammaCurve(2.2,3840,80,2,1)", "GeneratedGammaCurve(2.5,1920,100,0,0)"}));
    EXPECT_EQ(CCNSGammaTableLib::ModelOfChip(302), 3);
    EXPECT_EQ(CCNSGammaTableLib::ModelOfChip(226), 1);
}

TEST(VendorChipLibs, AXS6018MissingEntryAnswersMinusOne)
{
    tqtest::FakeChipLibFolder folder;
    const std::string lib = CAXS6018Lib::kLibraryPath;
    folder.Install("fake_axs6018_nomaxwidth", lib);
    CAXS6018Lib axs;
    ASSERT_TRUE(axs.IsLoaded());
    structParamAxs6018 param{};
    param.frameRate = 60.0f;
    // The library is loaded but lacks this entry, so the call answers -1 and leaves no record,
    // while axs6018_GetFreshFreq below still works.
    EXPECT_EQ(axs.axs6018_GetMaxWidth(&param), -1);
    int refresh = 0;
    float utilisation = 0;
    axs.axs6018_GetFreshFreq(&param, &refresh, &utilisation);
    EXPECT_EQ(refresh, 1920);
    EXPECT_FLOAT_EQ(utilisation, 87.5f);
    EXPECT_EQ(folder.Calls(lib), (Calls{"axs6018_GetFreshFreq(60)"}));

    tqtest::FakeChipLibFolder full;
    full.Install("fake_axs6018", lib);
    CAXS6018Lib withWidth;
    // The structure carries a pointer to this array, so the array must outlive the call. The
    // recorded 77 shows that the library reached the caller's first word through it.
    int words[14] = {77};
    param.scanMode = 32;
    param.words = words;
    withWidth.axs6018_GetMaxWidth(&param);
    EXPECT_EQ(full.Calls(lib), (Calls{"axs6018_GetMaxWidth(32,77)"}));
}

} // namespace

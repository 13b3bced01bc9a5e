// The template copy and the two files of the export: line ends, marker
// matching, the refusals (-1, -2, -3) and a result written whole or not at
// all; the preparation of the parameters; the device manager's slot.
#include "EmulationTestSupport.h"
#include "TQHVNDevice/HWParamReceiver.h"
#include "emulation/EmulationExport.h"
#include "emulation/MarkerSubstitution.h"
#include "assembly/DeviceManager.h"
#include "core/OperationTable.h"
#include "rcvlayout/routes/MultiModuleData.h"
#include "rcvlayout/shape/ShapeModuleData.h"
#include "rcvlayout/smallcard/SmallCardData.h"
#include "support/FakeEmulationSource.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace emulation;
using emutest::FilesIn;
using emutest::ReadFile;
using emutest::Texts;
using emutest::WriteFile;
using tqtest::CFakeEmulationSource;
using tqtest::TempDir;

namespace {

// A small template: two frames' worth of markers around plain lines.
const char kTemplate[] = "-- head\n#-GAMA_Y_INDEX-#\n#-SWITCH_FRAME_PARAM-#\n-- tail\n";

struct SFolder {
    TempDir dir;
    std::string templ = dir.Path() + "/data_emu.txt";
    std::string result = dir.Path() + "/data_emu.vhd";
};

} // namespace

// Protects how template lines are read and written: LF and CR LF end a
// line, every line is written with one LF, text without markers is copied
// unchanged, lines of any length stay whole.
TEST(EmulationTemplate, LineEnds)
{
    CFakeEmulationSource source;
    const SEmulationTexts texts = Texts(source);
    const std::string gamma = texts[kGammaYIndex];
    const std::string longLine(3 << 20, 'v');
    const struct {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"plain", "plain\n"},
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb\n\r\n", "a\rb\n\n"},
        {"\n\n", "\n\n"},
        {"# not a marker #-\n-#\n", "# not a marker #-\n-#\n"},
        {"a\r\n#-GAMA_Y_INDEX-#\r\n", "a\n" + gamma + "\n"},
        {longLine + "\n#-GAMA_Y_INDEX-#", longLine + "\n" + gamma + "\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubstituteTemplate(c.in, texts), c.out) << c.in.substr(0, 40);
}

// Protects the marker rule: in the marker order, the first occurrence of
// each marker in the line as it stands after the markers before it.
TEST(EmulationTemplate, MarkersOfALine)
{
    CFakeEmulationSource source;
    const SEmulationTexts texts = Texts(source);
    const std::string g = texts[kGammaYIndex];
    const std::string left = texts[kLeftYIndex];
    const struct {
        std::string in, out;
    } cases[] = {
        {"x #-GAMA_Y_INDEX-# y #-GAMA_Y_INDEX-#", "x " + g + " y #-GAMA_Y_INDEX-#\n"},
        {"#-LEFT_Y_INDEX-##-GAMA_Y_INDEX-#", left + g + "\n"},
        // An empty text joins its neighbours into a later marker...
        {"#-GAMA#-BASICSCAN-#_Y_INDEX-#", g + "\n"},
        // ...but not into one already tried.
        {"#-CARD#-BASICSCAN-#AREA-#", "#-CARDAREA-#\n"},
        {"#-gama_y_index-#", "#-gama_y_index-#\n"},
        {"#-SWITCH_FRAME_PARAM-# and #-GAMA_Y_INDEX-#", texts[kSwitchFrameParam] + " and " + g + "\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubstituteTemplate(c.in, texts), c.out) << c.in;
}

// Protects the files: the result from the template, -2 without a template
// or for one over the cap (the old result kept), -3 when the result cannot
// be put in place, and a second export replacing the first.
TEST(EmulationFiles, Refusals)
{
    CFakeEmulationSource source;
    {
        SFolder f;
        WriteFile(f.templ, kTemplate);
        ASSERT_EQ(ExportEmulationFiles(source, 1, f.templ, f.result), 0);
        const std::string first = ReadFile(f.result);
        EXPECT_EQ(first, SubstituteTemplate(kTemplate, Texts(source, 1)));
        ASSERT_EQ(ExportEmulationFiles(source, 0, f.templ, f.result), 0);
        EXPECT_EQ(ReadFile(f.result), SubstituteTemplate(kTemplate, Texts(source, 0)));
        EXPECT_NE(ReadFile(f.result), first);
        EXPECT_EQ(FilesIn(f.dir.Path()), (std::vector<std::string>{"data_emu.txt", "data_emu.vhd"}));
    }
    {
        SFolder f;
        WriteFile(f.templ, "");
        ASSERT_EQ(ExportEmulationFiles(source, 0, f.templ, f.result), 0);
        EXPECT_EQ(ReadFile(f.result), "");
    }
    {
        SFolder f;  // no template
        ASSERT_EQ(ExportEmulationFiles(source, 0, f.templ, f.result), kExportNoTemplate);
        EXPECT_TRUE(FilesIn(f.dir.Path()).empty());
        WriteFile(f.result, "old result\n");
        ASSERT_EQ(ExportEmulationFiles(source, 0, f.templ, f.result), kExportNoTemplate);
        EXPECT_EQ(ReadFile(f.result), "old result\n");
        std::filesystem::create_directory(f.templ);  // a folder is no template either
        EXPECT_EQ(ExportEmulationFiles(source, 0, f.templ, f.result), kExportNoTemplate);
        EXPECT_EQ(ReadFile(f.result), "old result\n");
    }
    {
        SFolder f;  // a template one byte over the cap (sparse)
        WriteFile(f.templ, "");
        std::filesystem::resize_file(f.templ, kMaxTemplateBytes + 1);
        WriteFile(f.result, "old result\n");
        EXPECT_EQ(ExportEmulationFiles(source, 0, f.templ, f.result), kExportNoTemplate);
        EXPECT_EQ(ReadFile(f.result), "old result\n");
    }
    {
        SFolder f;  // the result's place taken by a folder
        WriteFile(f.templ, kTemplate);
        std::filesystem::create_directory(f.result);
        EXPECT_EQ(ExportEmulationFiles(source, 0, f.templ, f.result), kExportCannotWrite);
        EXPECT_TRUE(std::filesystem::is_directory(f.result));
        EXPECT_EQ(FilesIn(f.dir.Path()), (std::vector<std::string>{"data_emu.txt", "data_emu.vhd"}));
    }
    {
        SFolder f;  // no folder for the result
        WriteFile(f.templ, kTemplate);
        EXPECT_EQ(ExportEmulationFiles(source, 0, f.templ, f.dir.Path() + "/missing/data_emu.vhd"),
                  kExportCannotWrite);
    }
}

// Protects the previous result when the write is cut short: a file-size
// limit (it binds root too) makes the export fail with -3, the old file
// stays as it was and no temporary file is left.
TEST(EmulationFiles, WriteCutShortKeepsThePreviousResult)
{
    SFolder f;
    WriteFile(f.templ, "#-BASICROUTE-#\n#-EEPROM_PARAM-#\n");
    WriteFile(f.result, "old result\n");
    CFakeEmulationSource source;
    source.SetEverySectionAtItsCap();

    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    const int32_t result = ExportEmulationFiles(source, 0, f.templ, f.result);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, kExportCannotWrite);
    EXPECT_EQ(ReadFile(f.result), "old result\n");
    EXPECT_EQ(FilesIn(f.dir.Path()), (std::vector<std::string>{"data_emu.txt", "data_emu.vhd"}));
    // Without the limit the same export goes through.
    EXPECT_EQ(ExportEmulationFiles(source, 0, f.templ, f.result), 0);
    EXPECT_GT(ReadFile(f.result).size(), size_t(1) << 20);
}

// Protects the preparation of the parameters, done before the template is
// looked for and kept whatever the result: the multi-module conversion for
// normal cabinets, the shaped-module steps (the extended layout's start
// index back to 0, and for customer 31 the small-card conversion) for
// shaped ones; a null receiver touches nothing.
TEST(EmulationFiles, PreparationStaysWithTheParameters)
{
    SFolder f;  // no template: -2
    const struct {
        int kind;
        int customer;
    } cases[] = {{0, 0}, {2, 0}, {2, 31}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind * 100 + c.customer);
        g_SetCustomID(c.customer);
        CHWParamReceiver receiver;
        CHWParamRcvGeneral& p = receiver.rcvGeneral;
        p.cabinetKind = c.kind;
        p.multiModuleData->SetOutputCount(-1);
        p.shapeModuleData->SetMode(7);
        p.shapeModuleData->SetLayoutExIndex(1);
        p.smallCardData->SetScanMode(77);
        p.smallCardData->DoDataConversion();
        ASSERT_EQ(p.smallCardData->GetGroupTable()->scanCount, 77);
        ASSERT_NE(p.GetScanMode(), 77);
        EXPECT_EQ(ExportReceiverEmulation(&receiver, 0, nullptr, f.templ, f.result), kExportNoTemplate);
        if (c.kind == 0) {
            EXPECT_EQ(p.multiModuleData->GetOutputCount(), p.GetOutputCountEx());
            EXPECT_EQ(p.shapeModuleData->GetMode(), 7);
            EXPECT_EQ(p.shapeModuleData->GetLayoutExIndex(), 1);
        } else {
            EXPECT_EQ(p.multiModuleData->GetOutputCount(), -1);
            EXPECT_EQ(p.shapeModuleData->GetMode(), p.GetSerialType() != 0 ? 1 : 0);
            EXPECT_EQ(p.shapeModuleData->GetLayoutExIndex(), 0);
        }
        EXPECT_EQ(p.smallCardData->GetGroupTable()->scanCount, c.customer == 31 ? int(p.GetScanMode()) : 77);
    }
    g_SetCustomID(0);
    EXPECT_EQ(ExportReceiverEmulation(nullptr, 0, nullptr, f.templ, f.result), kExportNullParameters);
    EXPECT_TRUE(FilesIn(f.dir.Path()).empty());
}

// Protects the device manager's slot: a null receiver answers -1 before any
// folder is looked up (so none is created below Documents).
TEST(EmulationFiles, ManagerSlotRefusesANullReceiver)
{
    tqtest::TempHome home;
    COperationTable table;
    CDeviceManager manager(&table);
    EXPECT_EQ(manager.ExportEmulationData(nullptr, 1), -1);
    EXPECT_FALSE(std::filesystem::exists(home.Path() + "/Documents/Halvane"));
}

// Protects where the template is looked for: in the program's folder when
// it is there; otherwise beside the code that exports (this test program's
// folder, where the build puts the shipped template).
TEST(EmulationFiles, TemplateFoundInTheProgramFolderThenBesideTheLibrary)
{
    const std::string code = CodeFolder();
    ASSERT_FALSE(code.empty());
    ASSERT_EQ(code.back(), '/');
    TempDir program;
    const std::string folder = program.Path() + "/";
    ASSERT_TRUE(std::filesystem::exists(code + "data_emu.txt")) << code;
    EXPECT_EQ(FindTemplate(folder), code + "data_emu.txt");
    WriteFile(folder + "data_emu.txt", "-- the program's own\n");
    EXPECT_EQ(FindTemplate(folder), folder + "data_emu.txt");
}

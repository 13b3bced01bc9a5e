/*
 * Checks how a device saves, loads, formats and files its presets, and how a full reset clears
 * them. Each test sets values on the device, stores them as an XML document in a numbered slot,
 * changes the live values and loads the slot, so what comes back can only stem from the document.
 * The change mark is shared state on the device: tests clear it with TakeModified(true) before the
 * step whose effect on it they check. The file tests write slots to a folder and read them into a
 * second device; a complete load removes that folder, so it has to be made again before the next
 * one.
 */
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProjectFixture.h"
#include "support/TempHome.h"

using tqmodel::PackPair;
using tqtest::ProjectFixture;
using tqtest::ProjectId;

namespace {

// Builds the header for a save, valid and with the four section switches as given. The fixed
// default name matters: two calls with the same switches give equal headers, which the repeated
// save relies on.
SPresetInfo Masks(bool color, bool position, bool video, bool dyna, const std::string& name = "P")
{
    SPresetInfo info;
    info.Valid = true;
    info.bColorMask = color;
    info.bPositionMask = position;
    info.bVideoMask = video;
    info.bDynamicColorMask = dyna;
    info.sName = name;
    return info;
}

// The slot's document as text. A slot without a document has a null data pointer and gives an
// empty string, so callers can compare slots without checking first.
std::string Text(const SPresetInfo& info)
{
    return info.data ? std::string(info.data->begin(), info.data->end()) : std::string();
}

// Entry names in a folder, as a set because directory iteration has no defined order. Subfolders
// are listed too. With the error code, a folder that cannot be opened gives an empty set instead
// of an exception.
std::set<std::string> Files(const std::string& folder)
{
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        names.insert(entry.path().filename().string());
    return names;
}

// A loaded preset puts back exactly the sections its document enables.
TEST(Presets, LoadRestoresOnlyTheEnabledSections)
{
    ProjectFixture f;
    CDeviceBase& d = f.device;
    d.SetGlobalBrightness(1000);
    d.SetCabinetPosition(f.cabinet, PackPair(10, 20));
    SGlobalHDRInfo hdr;
    hdr.eHDRFormat = 3;
    d.SetGlobalHDRInfo(hdr);
    d.SetDynaOnOff(false);
    // Colour and video are on, position and dynamic colour off: the document carries brightness
    // 1000 and HDR format 3, but not the position (10, 20) or the dynamic-colour switch.
    ASSERT_TRUE(d.SavePreset(5, Masks(true, false, true, false, "Five")));
    EXPECT_TRUE(d.TakeModified(true));
    EXPECT_EQ(d.GetPresetInfo(5).length, d.GetPresetInfo(5).data->size());

    d.SetGlobalBrightness(2000);
    d.SetCabinetPosition(f.cabinet, PackPair(30, 40));
    hdr.eHDRFormat = 2;
    d.SetGlobalHDRInfo(hdr);
    d.SetDynaOnOff(true);
    // Clears the mark the setters above left, so the check after the load speaks of the load
    // alone: loading a preset must not mark the device as changed.
    d.TakeModified(true);
    const SPresetInfo before = d.GetPresetInfo(5);
    ASSERT_TRUE(d.LoadPreset(5));
    EXPECT_EQ(d.GetGlobalBrightness(), 1000);
    EXPECT_EQ(d.GetGlobalHDRInfo().eHDRFormat, 3);
    // Position and dynamic colour were not enabled in slot 5, so they stay as set after the save,
    // (30, 40) and on.
    EXPECT_EQ(d.GetCabinetPosition(f.cabinet), PackPair(30, 40));
    EXPECT_TRUE(d.GetDynaOnOff());
    EXPECT_FALSE(d.TakeModified(false));
    // Loading reads the slot only; its stored document must stay the same byte for byte.
    EXPECT_EQ(Text(d.GetPresetInfo(5)), Text(before));

    // The other two sections, from a second slot.
    ASSERT_TRUE(d.SavePreset(6, Masks(false, true, false, true)));
    // Slot 6 has just recorded (30, 40) and dynamic colour on. All three live values now move
    // away; the first two must come back, while brightness stays at 3000 because the colour
    // section is off.
    d.SetCabinetPosition(f.cabinet, PackPair(1, 2));
    d.SetDynaOnOff(false);
    d.SetGlobalBrightness(3000);
    ASSERT_TRUE(d.LoadPreset(6));
    EXPECT_EQ(d.GetCabinetPosition(f.cabinet), PackPair(30, 40));
    EXPECT_TRUE(d.GetDynaOnOff());
    EXPECT_EQ(d.GetGlobalBrightness(), 3000);
}

// What a save stores and reports.
TEST(Presets, SaveReportsAChangeOnly)
{
    ProjectFixture f;
    CDeviceBase& d = f.device;
    ASSERT_TRUE(d.SavePreset(0, Masks(true, true, true, true)));
    d.TakeModified(true);
    // The result says whether the slot changed, not whether the save worked: an identical save
    // returns false and leaves the mark clear.
    EXPECT_FALSE(d.SavePreset(0, Masks(true, true, true, true)));
    EXPECT_FALSE(d.TakeModified(false));
    // A new name alone counts as a change.
    EXPECT_TRUE(d.SavePreset(0, Masks(true, true, true, true, "renamed")));
    EXPECT_TRUE(d.TakeModified(true));
    // Same switches and name, but the colour section now holds another brightness, so the document
    // differs and the save reports it.
    d.SetGlobalBrightness(1234);
    EXPECT_TRUE(d.SavePreset(0, Masks(true, true, true, true, "renamed")));
    d.TakeModified(true);

    // 128 and -1 lie outside the slots. Both are refused, and the last check here shows that
    // refusals do not mark the device.
    EXPECT_FALSE(d.SavePreset(128, Masks(true, false, false, false)));
    EXPECT_FALSE(d.SavePreset(-1, Masks(true, false, false, false)));
    EXPECT_FALSE(d.LoadPreset(1));  // empty slot
    EXPECT_FALSE(d.LoadPreset(128));
    EXPECT_FALSE(d.TakeModified(false));
}

// The preset document of a preset with no section enabled, byte for byte
// (tinyxml2's printed form: a blank line between top-level elements).
TEST(Presets, FixedDocumentImage)
{
    ProjectFixture f;
    // The ampersand in the name makes the expected image cover escaping too.
    SPresetInfo info = Masks(false, false, false, false, "Stage & wall");
    const std::string expected =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<Name>Stage &amp; wall</Name>\r\n\r\n"
        "<Index>2</Index>\r\n\r\n"
        "<Valid>true</Valid>\r\n\r\n"
        "<ColorMask>\r\n    <Enable>false</Enable>\r\n</ColorMask>\r\n\r\n"
        "<PositionMask>\r\n    <Enable>false</Enable>\r\n</PositionMask>\r\n\r\n"
        "<VideoMask>\r\n    <Enable>false</Enable>\r\n</VideoMask>\r\n\r\n"
        "<DynaColorMask>\r\n    <Enable>false</Enable>\r\n</DynaColorMask>\r\n";
    EXPECT_EQ(f.device.FormatPresetDocument(2, info), expected);
    // The slot number passed to the save becomes the Index element, so slot 2 must hold the very
    // bytes formatted for 2 above.
    ASSERT_TRUE(f.device.SavePreset(2, info));
    EXPECT_EQ(Text(f.device.GetPresetInfo(2)), expected);
}

// Gains keep their fractions; a LUT without a file stays off; a missing
// global-colour group applies its defaults.
TEST(Presets, ReaderRules)
{
    ProjectFixture f;
    CDeviceBase& d = f.device;
    SOverrideGain gain;
    gain.GainEnable = true;
    // 99.5 and 97.25 are exact in binary, so the gains can be compared for equality after the trip
    // through text.
    gain.iIntensityGain = 99.5;
    gain.iRedGain = 97.25;
    d.SetGroupOverrideGain(f.group, gain);
    d.SetCabinetOverrideGain(f.cabinet2, gain);
    d.SetColorGain(SColorGain{95.5, 96.0, 97.0, 98.0});
    d.Set3DLUTEnable(true);
    ASSERT_TRUE(d.SavePreset(1, Masks(true, false, false, false)));
    // Defaults go in before the load, so the gains found afterwards must come from the document.
    d.SetGroupOverrideGain(f.group, SOverrideGain());
    d.SetCabinetOverrideGain(f.cabinet2, SOverrideGain());
    d.SetColorGain(SColorGain());
    ASSERT_TRUE(d.LoadPreset(1));
    EXPECT_EQ(d.GetGroupOverrideGain(f.group), gain);
    EXPECT_EQ(d.GetCabinetOverrideGain(f.cabinet2), gain);
    EXPECT_DOUBLE_EQ(d.GetColorGain().iIntensityGain, 95.5);
    EXPECT_FALSE(d.Get3DLUTEnable());  // no LUT file name

    // With a file name set, the switch survives the round trip. The name is enough: this test
    // creates no such file.
    d.Set3DLUTFileName("cube.cube");
    d.Set3DLUTEnable(true);
    ASSERT_TRUE(d.SavePreset(2, Masks(true, false, false, false)));
    d.Set3DLUTEnable(false);
    ASSERT_TRUE(d.LoadPreset(2));
    EXPECT_TRUE(d.Get3DLUTEnable());

    // Hand-made documents: older integer gains, a missing "GlobalColor".
    ASSERT_TRUE(d.ApplyPresetDocument(
        "<ColorMask><Enable>true</Enable><GroupColor><Group><id>00000701-0000-0000-0000000000000000</id>"
        "<GainEnable>true</GainEnable><iIntensityGain>90</iIntensityGain></Group></GroupColor></ColorMask>"));
    // Integer text is accepted for a fractional gain: 90 reads as 90.0.
    EXPECT_DOUBLE_EQ(d.GetGroupOverrideGain(f.group).iIntensityGain, 90.0);
    // An enabled colour section without its global group does not keep the current values.
    // Brightness drops to 0, the high half of the adjust type becomes 100 and colour temperature
    // is switched on.
    EXPECT_EQ(d.GetGlobalBrightness(), 0);
    EXPECT_EQ(tqmodel::HighHalf(d.GetBrightnessAdjustType()), 100);
    EXPECT_TRUE(d.GetColorTemperatureOnOff());
    EXPECT_FALSE(d.Get3DLUTEnable());  // "D3DLUT" missing: off
    // A layer is added first so that its removal shows: an enabled video section that lists no
    // layers empties the layer list instead of leaving it alone.
    SSignalLayer layer;
    layer.id = ProjectId(0x555);
    layer.sMask = f.source;
    d.AddSignalLayer(layer.id, layer);
    ASSERT_TRUE(d.ApplyPresetDocument("<VideoMask><Enable>true</Enable></VideoMask>"));
    SignalLayerList layers;
    d.GetSignalLayerList(layers);
    EXPECT_TRUE(layers.empty());
    EXPECT_EQ(d.GetGlobalHDRInfo().eHDRFormat, 1);
    // An element left open does not parse, and the apply reports failure.
    EXPECT_FALSE(d.ApplyPresetDocument("<VideoMask>"));
}

// The dynamic-colour section carries the input colour spaces and the
// cabinet type's colour space.
TEST(Presets, DynamicColourRoundTrip)
{
    ProjectFixture f;
    CDeviceBase& d = f.device;
    SInputColorSpace space;
    space.colorTemperature = 1800.0;
    space.redTargetX = 0.61;
    d.SetSignalColorspace(f.source2, space);
    SCabinetColorSpace cabinetSpace;
    // Starts from the type's current colour space, so only the three fields set below differ from
    // it.
    d.GetUsedParamColorSpace(ProjectFixture::kType, cabinetSpace);
    cabinetSpace.eColorSpaceSelected = 2;
    cabinetSpace.customRedX = 0.66;
    cabinetSpace.fullColor = 0.5;
    d.SetUsedParamColorSpace(ProjectFixture::kType, cabinetSpace);
    ASSERT_TRUE(d.SavePreset(9, Masks(false, false, false, true)));
    // A round trip alone would not show how the cabinet type is identified in the text, so the
    // element is looked up directly.
    EXPECT_NE(Text(d.GetPresetInfo(9)).find("<paramID>5</paramID>"), std::string::npos);

    d.SetSignalColorspace(f.source2, SInputColorSpace());
    d.SetUsedParamColorSpace(ProjectFixture::kType, SCabinetColorSpace());
    ASSERT_TRUE(d.LoadPreset(9));
    EXPECT_DOUBLE_EQ(d.GetSignalColorspace(f.source2).colorTemperature, 1800.0);
    EXPECT_DOUBLE_EQ(d.GetSignalColorspace(f.source2).redTargetX, 0.61);
    SCabinetColorSpace back;
    d.GetUsedParamColorSpace(ProjectFixture::kType, back);
    EXPECT_EQ(back.eColorSpaceSelected, 2);
    EXPECT_DOUBLE_EQ(back.customRedX, 0.66);
    EXPECT_DOUBLE_EQ(back.fullColor, 0.5);
}

// The per-preset files of an archive.
TEST(Presets, PresetFiles)
{
    tqtest::TempDir dir;
    ProjectFixture f;
    ASSERT_TRUE(f.device.SavePreset(3, Masks(true, false, false, false, "Three")));
    ASSERT_TRUE(f.device.SavePreset(10, Masks(false, true, false, false, "Ten")));
    // Neither level of this path exists yet; the save has to create both. The trailing slash is
    // needed because file names are appended to the string as it stands.
    const std::string folder = dir.Path() + "/work/Preset/";
    ASSERT_TRUE(f.device.SavePresetFiles(folder));
    // One file per filled slot, named by slot number; empty slots write none.
    EXPECT_EQ(Files(folder), (std::set<std::string>{"Preset3", "Preset10"}));
    const std::string three = Text(f.device.GetPresetInfo(3));
    // A folder that cannot be made (below a plain file): the failed write is reported.
    std::ofstream(dir.Path() + "/plain", std::ios::binary) << "x";
    EXPECT_FALSE(f.device.SavePresetFiles(dir.Path() + "/plain/Preset/"));

    // Only Preset3 comes back: every other slot is emptied, slot 3 keeps
    // the name it had here, and the folder goes.
    std::filesystem::remove(folder + "Preset10");
    ProjectFixture g;
    // Slot 3 differs from the file in name and switches, and slot 50 has no file, so replacing and
    // emptying can both be seen.
    ASSERT_TRUE(g.device.SavePreset(3, Masks(false, false, false, false, "Local name")));
    ASSERT_TRUE(g.device.SavePreset(50, Masks(false, false, false, false)));
    ASSERT_TRUE(g.device.LoadPresetFiles(folder));
    const SPresetInfo slot = g.device.GetPresetInfo(3);
    EXPECT_TRUE(slot.Valid);
    // The switches come from the file's document, not from the slot: colour was off here before
    // the load.
    EXPECT_TRUE(slot.bColorMask);
    EXPECT_FALSE(slot.bPositionMask);
    EXPECT_EQ(slot.sName, "Local name");
    // The document is stored unaltered, so it still carries the name "Three" while the slot itself
    // keeps "Local name".
    EXPECT_EQ(Text(slot), three);
    for (int32_t n = 0; n < kPresetCount; ++n) {
        if (n != 3) {
            EXPECT_FALSE(g.device.IsPresetValid(n)) << n;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder));

    // Only "LockOnOff" inside "Valid" makes a file invalid.
    std::filesystem::create_directories(folder);
    // Plain text in "Valid" is ignored, so slot 1 becomes valid despite reading "false"; slot 2
    // has the inner element and becomes invalid. Neither makes the load fail.
    std::ofstream(folder + "Preset1", std::ios::binary) << "<Valid>false</Valid>";
    std::ofstream(folder + "Preset2", std::ios::binary) << "<Valid><LockOnOff>false</LockOnOff></Valid>";
    ASSERT_TRUE(g.device.LoadPresetFiles(folder));
    EXPECT_TRUE(g.device.IsPresetValid(1));
    EXPECT_FALSE(g.device.IsPresetValid(2));

    // A file that does not parse stops the load there.
    ASSERT_TRUE(g.device.SavePreset(20, Masks(false, false, false, false)));
    // The load above removed the folder, so this one holds Preset5 alone. Slots are handled in
    // ascending order: slot 1 has no file and is emptied, 5 stops the load, and 20 is not reached.
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "Preset5", std::ios::binary) << "<Valid>";
    EXPECT_FALSE(g.device.LoadPresetFiles(folder));
    EXPECT_FALSE(g.device.IsPresetValid(1));  // before the bad file: replaced
    EXPECT_TRUE(g.device.IsPresetValid(20));  // after it: untouched
    EXPECT_TRUE(std::filesystem::exists(folder + "Preset5"));
}

// Preset files of ten slots, more than are read side by side: each slot
// gets its own file's document; at a file that cannot be read or parsed the
// slots before it are stored (a missing file empties its slot), that slot
// and the ones after it keep what they had, and their files stay.
TEST(Presets, PresetFilesStopAtTheBadOne)
{
    tqtest::TempDir dir;
    constexpr int32_t kSlots = 10;
    ProjectFixture source;
    for (int32_t n = 0; n < kSlots; ++n) {
        // Brightness and the switch pattern make the documents differ, so one stored in the wrong
        // slot would show. Slot 6, for example, enables colour and position only. Slots 1 and 7
        // enable nothing and differ by their Index alone.
        source.device.SetGlobalBrightness(1000 + n);
        ASSERT_TRUE(source.device.SavePreset(n, Masks(n % 2 == 0, n % 3 == 0, n % 4 == 0, n % 5 == 0, "New")));
    }
    struct Case {
        const char* what;
        // Also the number of slots handled before the load stops, as slots count from 0.
        int32_t bad;  // -1: none
        bool unreadable;  // a folder in the file's place instead of a file that does not parse
        std::set<int32_t> missing;
    };
    // The bad slot sits at the start, in the middle and at the end. Files are missing on both
    // sides of it: with 5 bad and 2 and 7 missing, slot 2 is emptied but slot 7 keeps its old
    // preset.
    const Case cases[] = {
        {"none bad", -1, false, {6}},
        {"first bad", 0, false, {}},
        {"fourth bad", 3, false, {1}},
        {"fifth bad", 4, false, {}},
        {"sixth bad", 5, false, {}},
        {"sixth unreadable", 5, true, {2, 7}},
        {"last bad", 9, false, {8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = dir.Path() + "/work/Preset/";
        // A failed load leaves files behind, so the previous case's folder has to go first.
        std::filesystem::remove_all(folder);
        ASSERT_TRUE(source.device.SavePresetFiles(folder));
        for (int32_t n : c.missing)
            std::filesystem::remove(folder + "Preset" + std::to_string(n));
        if (c.bad >= 0) {
            const std::string bad = folder + "Preset" + std::to_string(c.bad);
            // The good file must be gone before a folder can take its name.
            std::filesystem::remove(bad);
            if (c.unreadable)
                std::filesystem::create_directory(bad);
            else
                std::ofstream(bad, std::ios::binary) << "<Valid><LockOnOff>true</LockOnOff>";
        }
        ProjectFixture g;
        g.device.SetGlobalBrightness(50);
        // Old presets enable all four sections and use brightness 50, so they cannot be mistaken
        // for the new ones. Slot 20 lies beyond the files and shows whether the load ran to its
        // end.
        for (int32_t n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 20})
            ASSERT_TRUE(g.device.SavePreset(n, Masks(true, true, true, true, "Old " + std::to_string(n))));
        std::vector<SPresetInfo> old;
        for (int32_t n = 0; n < kSlots; ++n)
            old.push_back(g.device.GetPresetInfo(n));

        EXPECT_EQ(g.device.LoadPresetFiles(folder), c.bad < 0);
        // Slots below this number are replaced or emptied, the rest untouched: 5 when the sixth is
        // bad, all ten when none is.
        const int32_t stored = c.bad < 0 ? kSlots : c.bad;
        std::set<std::string> left;
        for (int32_t n = 0; n < kSlots; ++n) {
            SCOPED_TRACE(n);
            const SPresetInfo slot = g.device.GetPresetInfo(n);
            // From the bad slot on, the old document and switches remain. The files still present
            // are collected, the bad entry included; with 5 bad and 7 missing that is Preset5, 6,
            // 8 and 9.
            if (n >= stored) {
                EXPECT_EQ(Text(slot), Text(old[size_t(n)]));
                EXPECT_TRUE(slot.Valid);
                EXPECT_TRUE(slot.bColorMask && slot.bPositionMask && slot.bVideoMask && slot.bDynamicColorMask);
                if (!c.missing.count(n))
                    left.insert("Preset" + std::to_string(n));
            } else if (c.missing.count(n)) {
                EXPECT_FALSE(slot.Valid);
                EXPECT_FALSE(slot.data);
            } else {
                // A stored slot takes document, length and switches from the file but keeps its
                // own name.
                const SPresetInfo want = source.device.GetPresetInfo(n);
                EXPECT_EQ(Text(slot), Text(want));
                EXPECT_TRUE(slot.Valid);
                EXPECT_EQ(slot.bColorMask, want.bColorMask);
                EXPECT_EQ(slot.bPositionMask, want.bPositionMask);
                EXPECT_EQ(slot.bVideoMask, want.bVideoMask);
                EXPECT_EQ(slot.bDynamicColorMask, want.bDynamicColorMask);
                EXPECT_EQ(slot.length, want.length);
                EXPECT_EQ(slot.sName, "Old " + std::to_string(n));
            }
        }
        // A slot without a file beyond the ten: emptied only by a load that
        // gets that far.
        EXPECT_EQ(g.device.IsPresetValid(20), c.bad >= 0);
        if (c.bad < 0) {
            EXPECT_FALSE(std::filesystem::exists(folder));
        } else {
            // Files of slots already stored are gone even though the load failed; only those from
            // the bad one on remain.
            EXPECT_EQ(Files(folder), left);
        }
    }
}

// Resetting all data: every feature at its defaults, one null-id layer,
// no presets, the library renumbered, the device marked.
TEST(Presets, ResetAllDeviceData)
{
    ProjectFixture f;
    CDeviceBase& d = f.device;
    // A reference device that is reset without any changes made first. Comparing function
    // documents at the end shows whether an earlier setting outlived the reset.
    ProjectFixture fresh;
    fresh.device.ResetAllFeatures();
    d.SetFreeze(true);
    d.SetBlackout(true);
    d.SetGlobalBrightness(77);
    d.SetTestPatternEnable(true);
    d.SetFailOverRole(2);
    d.SetCanvasSelectItem(4);
    d.SetPSU(false);
    SSignalLayer layer;
    layer.id = ProjectId(0x777);
    layer.sMask = f.source;
    d.AddSignalLayer(layer.id, layer);
    ASSERT_TRUE(d.SavePreset(12, Masks(true, false, false, false)));
    SCabinetPackInfo imported;
    imported.PackId = ProjectId(0xA02);
    d.AddPackage(imported);
    // Clears the mark from the setup, so the one found after the reset is the reset's own.
    d.TakeModified(true);

    EXPECT_TRUE(d.ResetAllFeatures());
    EXPECT_TRUE(d.TakeModified(false));
    EXPECT_FALSE(d.GetFreeze());
    EXPECT_FALSE(d.GetBlackout());
    EXPECT_FALSE(d.GetTestPatternEnable());
    EXPECT_EQ(d.GetFailOverRole(), 0);
    EXPECT_FALSE(d.IsPresetValid(12));
    EXPECT_EQ(d.GetCabinetCount(), 0);
    // The layer added above is gone too; the one that remains has the null id and an empty name.
    ASSERT_EQ(d.GetLayerCount(), 1);
    EXPECT_EQ(d.GetLayerAt(0), SUUID());
    EXPECT_EQ(d.GetLayerName(SUUID()), "");
    EXPECT_EQ(d.GetPackageCount(), 0);  // nothing built in survives
    EXPECT_EQ(d.FormatFunctionsXml(), fresh.device.FormatFunctionsXml());
}

} // namespace

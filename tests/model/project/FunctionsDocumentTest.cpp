/*
 * Checks the text a device writes for its settings, and what a device takes from such text. The
 * main path runs from the setters through FormatFunctionsXml on one fixture into ApplyFunctionsXml
 * on a second, which then writes again so that the two texts can be compared byte for byte.
 * FillAll supplies a device full of set values for the round trip and the file test; the other
 * tests set one or two values, so defaults show as well. Tests share no state, since each builds
 * its own fixtures, and a second fixture stands for a device that has seen nothing but the
 * document.
 */
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "ProjectFixture.h"
#include "support/TempHome.h"

using tqmodel::PackFlag;
using tqmodel::PackPair;
using tqtest::ProjectFixture;
using tqtest::ProjectId;

namespace {

// Reads through stream-buffer iterators, which skip no white space. A file that cannot be opened
// gives an empty string, because its stream is at the end at once.
std::string ReadFile(const std::string& path)
{
    // Binary mode keeps CR LF pairs as they are on disk, which a byte comparison with
    // FormatFunctionsXml depends on.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the caller loads it. A file already there is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Non-default values in every one of the sixteen sections.
void FillAll(ProjectFixture& f)
{
    CDeviceBase& d = f.device;
    // 1 inputs, layers and the dynamic gamut's switch and colour space
    SGlobalHDRInfo hdr;
    // A fresh fixture writes 1 here, as FrameAndFixedSections shows, so a 3 in the second device
    // can only come from the document.
    hdr.eHDRFormat = 3;
    hdr.bPQMaxCLLOverrideOnOff = true;
    hdr.iPQMaxCLLOverrideValue = 812;
    hdr.dPQGain = 1.25;
    hdr.bPQAutoBrighten = true;
    hdr.bHLGHDRDynamicCalibration = true;
    d.SetGlobalHDRInfo(hdr);
    d.SetDynaOnOff(true);
    SDynaColorSpace dyna;
    dyna.enQuickSet = 2;
    dyna.redTargetX = 0.64;
    dyna.colorTemperature = 5600.5;
    dyna.bHDMInfoframe = false;
    d.SetDynaColorSpace(dyna);
    for (const SSignalMask& m : {f.source, f.source2}) {
        // Sets the inputs apart: for a sourceIndex of 1, k is 2, which gives a height of 2162 and
        // a hue of -14. With equal values, a reader that swapped the inputs would go unnoticed.
        const int32_t k = m.sourceIndex + 1;
        d.SetSignalEDID(m, SSignalEDID{3840, 2160 + k, 59.94, 4, 10});
        d.SetSignalFormat(m, SSignalFormat{2, 1});
        d.SetSignalColorAdjust(m, SColorAdjustInfo{90, 110, -7 * k, 120});
        d.SetSignalHightlight(m, SColorHighlight{95.5, 96.25, 97.0});
        d.SetSignalShadow(m, SColorShadow{80.5, 81.0, 82.75});
        // The last two values are 3 because that is what a read gives the parts of the balance
        // left out of the document.
        d.SetSignalBalance(m, SSignalBalance{5, 3, 3});
        d.SetSignalLowLatency(m, true);
        SInputColorSpace space;
        space.enRedColorSpace = 1;
        space.greenTargetX = 0.3;
        space.colorTemperature = 1500.0;  // an input keeps a low temperature
        d.SetSignalColorspace(m, space);
        d.SetViewportRect(m, SViewportRect{10, 20, 1280, 720});
        d.SetViewportType(m, 1);
        d.SetSignalCropSwitch(m, true);
    }
    d.SetSignalLayerLayoutType(2);
    SSignalLayer layer;
    layer.id = ProjectId(0x501);
    layer.sMask = f.source2;
    layer.zValue = 4;
    layer.sScalerRect = SScalerRect{5, 6, 640, 480};
    layer.eAspectRatio = 2;
    layer.bLock = true;
    d.AddSignalLayer(layer.id, layer);
    // The same variable is reused, so the second layer keeps the z value, rectangle and aspect
    // ratio of the first. The ids must differ for the round trip to find two layers.
    layer.id = ProjectId(0x502);
    layer.sMask = f.source;
    layer.bLock = false;
    d.AddSignalLayer(layer.id, layer);
    // 2 output ports and the fibre
    d.SetPortBackup(f.port2, true, f.port);
    d.SetNetworkPortColor(f.port, SPortColor{10, 20, 30, 40});
    // The fibre is tied to port2, which was itself made a backup of port just above, so the links
    // form a chain that has to be read back whole.
    d.SetFiberBackup(f.fiber, true, f.port2);
    // 3 to 9
    d.SetColorReplaceEnable(true);
    d.SetOriTargetColor(SOriTargetColor{1, 2, 3, 0, 4, 5, 6, 0});
    d.SetReplaceRule(SReplaceRule{11.5, 22.5, false, true, true});
    d.SetColorReplaceShow(SReplaceShow{3.5, 44.0, true, 2, true});
    d.SetPrismoraEnable(true);
    SPrismoraList list;
    // Each colour gets its own values, for example 1.5, -0.25 and 1.125 for i = 1, so a shifted
    // index or swapped component changes the text. The steps are exact in binary.
    for (int i = 0; i < kPrismoraColorCount; ++i)
        list.colors[i] = SPrismoraHSV{i * 1.5, -i * 0.25, i + 0.125};
    list.whiteBlack[1] = SPrismoraRGB{0.1, 0.2, 0.3};
    d.SetPrismoraList(list);
    d.SetColorCurvesEnable(true);
    d.SetCurCurvesType(2);
    d.SetCurCurvesLock(true);
    // 0.1 and 0.9 have no exact binary form, so the round trip also needs number text that stays
    // the same once it has been read into floats and written again.
    d.SetCurvePoints(1, CurvePointList{{0.0f, 0.1f}, {0.5f, 0.625f}, {1.0f, 0.9f}});
    d.SetReferencePosition(CurvePointList{{0.25f, 0.75f}});
    d.Set3DLUTEnable(true);
    d.Set3DLUTStrength(0.75);
    d.SetScalerEnable(true);
    d.SetViewportSize(SAreaRect{0, 0, 2560, 1440});
    d.SetZoomMode(3);
    d.SetAspectRatio(1);
    d.SetActiveAreaRect(SAreaRect{8, 9, 100, 200});
    d.SetTestpatternFormat(PackPair(4, 1));
    d.SetAdjustment(STestPatternAdjustment{70, 16, 3, });
    d.SetCustomColor(STestPatternColor{100, 200, 300, 255});
    d.SetBlackoutFadeTime(1.5);
    // 10 global colour
    d.SetGlobalBrightness(3000);
    d.SetBrightnessAdjustType(PackPair(1, 85));
    d.SetColorTemperatureOnOff(false);
    d.SetGlobalColorTemperature(5000);
    d.SetGamma(2.6);
    d.SetLightScience(0x0101);
    d.SetGrayscaleOptimization(true);
    d.SetColorGain(SColorGain{99.5, 98.25, 97.0, 96.5});
    d.SetThermalEffectRemoval(SThermalEffectRemoval{true, 2, 38.5});
    d.SetPeakBrightness(PackFlag(true, 1200));
    // 11 network, 12 fail-over, 13 dynamic gamut
    d.SetVideoNetworkBitDepth(12);
    d.SetAdditionalVideoDelay(3);
    d.SetLowLatency(true);
    SGenlockInfo genlock;
    genlock.source = 2;
    genlock.slotNum = 1;
    genlock.signalType = 1;
    genlock.frameRate = 50.0;
    d.SetGenlockSource(genlock);
    d.SetGenLockFrameMulti(2);
    d.SetPhaseOffset(SPhaseOffset{1, 12.5, 3.25, 7, 9});
    d.SetFramerateMulti(SFramerateMulti{3, 2, 4});
    // The whole array is fetched first and two entries replaced, so the other entries go back with
    // the values they had.
    FrameInfoArray frames = d.GetFrameMultiplexing();
    frames[0] = SFrameInfo{0, 1, 2, 3, 4, 5, 255};
    frames[9] = SFrameInfo{2, -1, -2, 30, 40, 50, 255};
    d.SetFrameMultiplexing(frames);
    d.SetShutterSync(SShutterSync{1, 2, false, 240.0, 90.0, false, 48.0, 1, 5});
    d.SetVirtualPixels(SVirtualPixels{1, 2, 3, 0});
    S3DInfo info;
    info.eType = 2;
    info.inputs = {S3DInput{1, 2, 0, 0, 1, 3}};
    info.bLeftPriority = false;
    info.iMsDelay = 8;
    info.RightEye1 = S3DEye{1, 2, 0, 1, 1};
    info.P0 = 3;
    info.iDoubleUsDelay = 900;
    d.Set3DInfo(info);
    d.SetFailOverRole(1);
    d.SetFailoverBehavior(2);
    d.SetForbiddenVSyncSwitch(true);
    d.SetDynaColorTempAdjust(true);
    // 14 view
    d.SetCanvasSelectItem(3);
    d.SetCanvasSize(PackPair(7680, 2160));
    SBackgroundInfo bg;
    bg.bShow = true;
    bg.bExistFile = true;
    bg.dZoomRatio = 1.5;
    bg.offsetX = -4;
    bg.offsetY = 12;
    d.SetBackgroundInfo(bg);
    d.SetGridInfo(SGridInfo{1, 2, 3, 128, 32});
    d.SetHDREnable(true);
    d.SetCanvasEditEnable(true);
    d.SetShowGroupName(true);
    d.SetViewScaling(0.625);
    // The negative half must come through the text too; a reader that dropped the sign would make
    // the second document differ.
    d.SetViewStartPos(PackPair(-100, 50));
    // 15 presets (names and masks only), 16 health
    SPresetInfo preset;
    preset.Valid = true;
    preset.bColorMask = true;
    preset.sName = "Show A";
    d.SavePreset(3, preset);
    d.SetAlwaysDisplay(true);
    d.SetVideoInputAlert(true);
    d.SetNetworkCableAlert(true);
    d.SetRcvTemperature(SRcvTemperatureAlert{true, 45.0});
    d.SetRcvHumidity(SRcvHumidityAlert{false, 70});
    // Only rails 1 and 2 are changed: the document does not carry rails 3 and 4, so values there
    // could not come back.
    SRcvVoltageAlert volts;
    volts.bVoltage1 = true;
    volts.dVoltage1Min = 4.5;
    volts.dVoltage2Max = 13.5;
    d.SetVoltage(volts);
    d.SetPSU(false);
    d.SetFan(true);
    d.SetEmailNotify(true);
    d.SetRecoveryNotify(true);
    // The password stays empty since it would not be written; MailPasswordStaysOutOfTheFile covers
    // it.
    d.SetSenderMail(SSenderMail{"alerts@example.org", "", "smtp.example.org", true, 465});
    SHealthInputAlert alert;
    alert.sMask = f.source;
    alert.bInputSelected = true;
    alert.iExpectWidth = 1920;
    alert.dExpectFramerate = 59.94;
    d.SetInputSignalInfo(alert);
    d.SetReceiverMails({SReceiverMail{"Ops", "ops@example.org"}, SReceiverMail{"Night", "night@example.org"}});
}

// A document written from a device and read into a device with the same
// inputs and ports gives back every written value: the second device then
// writes the same bytes. Not in the document, and so not compared: the
// test-pattern state, picture and alphas, the brightness overdrive, the
// frame-image data, the scaler origin, the balance de-emphasis and swing
// (read as 3), voltage rails 3 and 4 (read as off, 5.0, 12.0), the 3D LUT
// table, freeze, VRAX, the cabinet layout and library, the preset data.
TEST(FunctionsDocument, RoundTripGivesTheSameDocument)
{
    ProjectFixture a;
    FillAll(a);
    ProjectFixture b;
    const std::string written = a.device.FormatFunctionsXml();
    // Guards the comparison below: if FillAll had changed nothing, a reader that did nothing would
    // pass too.
    ASSERT_NE(written, b.device.FormatFunctionsXml());
    ASSERT_TRUE(b.device.ApplyFunctionsXml(written));
    // Equal bytes prove only what the writer puts out. A setting missing from the text would be
    // missing on both sides, which is why some getters are checked as well.
    EXPECT_EQ(written, b.device.FormatFunctionsXml());

    // A few values checked directly, beyond the bytes.
    EXPECT_EQ(b.device.GetSignalBalance(a.source).iBalance, 5);
    EXPECT_EQ(b.device.GetSignalColorAdjust(a.source2).dHue, -14);
    SignalLayerList layers;
    b.device.GetSignalLayerList(layers);
    EXPECT_EQ(layers.size(), 2u);
    EXPECT_TRUE(b.device.IsPortBackup(a.port2));
    EXPECT_EQ(b.device.GetPortPrimary(a.port2), a.port);
    EXPECT_TRUE(b.device.IsFiberBackup(a.fiber));
    EXPECT_EQ(b.device.GetPresetInfo(3).sName, "Show A");
    EXPECT_TRUE(b.device.GetPresetInfo(3).bColorMask);
    EXPECT_FALSE(b.device.GetPresetInfo(3).data);  // the data travels in its own file
    // The field holds a fraction in spite of its prefix; reading it as an integer would give 99.
    EXPECT_DOUBLE_EQ(b.device.GetColorGain().iIntensityGain, 99.5);
    SHealthSetting health;
    b.device.GetHealthSetting(health);
    EXPECT_EQ(health.lReceiverMails.size(), 2u);
    EXPECT_EQ(health.lInputSignals.size(), 1u);
    EXPECT_FALSE(health.bPSU);
}

// The document's frame: byte-order mark, declaration, sixteen sections in
// order without a root, CR LF line ends, four-space indentation.
TEST(FunctionsDocument, FrameAndFixedSections)
{
    ProjectFixture f;
    // Only this value and the fail-over role are set, so the remaining text checked here shows
    // defaults.
    f.device.SetBlackoutFadeTime(0.5);
    f.device.SetFailOverRole(1);
    const std::string doc = f.device.FormatFunctionsXml();
    const std::string head =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<InputSignal>\r\n"
        "    <GlobalHDRInfo>\r\n"
        "        <eHDRFormat>1</eHDRFormat>\r\n";
    EXPECT_EQ(doc.substr(0, head.size()), head);
    // The tags stand without indentation and enclose a single element, which pins the section to
    // the top level. The number is written as 0.5, without trailing zeros.
    EXPECT_NE(doc.find("<Blackout>\r\n    <FadeTime>0.5</FadeTime>\r\n</Blackout>\r\n"), std::string::npos);
    EXPECT_NE(doc.find("<Failover>\r\n"
                       "    <FailOverRole>1</FailOverRole>\r\n"
                       "    <FailoverBehavior>0</FailoverBehavior>\r\n"
                       "    <ForbiddenVSyncSwitch>false</ForbiddenVSyncSwitch>\r\n"
                       "</Failover>\r\n"),
              std::string::npos);
    // With no preset saved the section is still written, as one self-closed tag; the list of names
    // below spells it that way too.
    EXPECT_NE(doc.find("<PresetsParam/>\r\n"), std::string::npos);
    // No bare LF anywhere, and the sections in the table's order.
    for (size_t i = 0; i < doc.size(); ++i) {
        if (doc[i] == '\n') {
            // Stops at the first bare LF, so a document with wrong line ends gives one message and
            // not one for each line.
            ASSERT_EQ(doc[i - 1], '\r') << "at " << i;
        }
    }
    size_t last = 0;
    for (const char* name : {"<InputSignal>", "<OutputPort>", "<ColorReplace>", "<Prismora>", "<ColorCurves>",
                             "<D3DLUT>", "<Scaler>", "<TestPattern>", "<Blackout>", "<GlobalColor>", "<Network>",
                             "<Failover>", "<DynaColorGamut>", "<ViewParam>", "<PresetsParam/>", "<HealthSetting>"}) {
        // The line end in front limits the match to tags without indentation, so a nested element
        // of the same name is passed over. The first section also matches, because the
        // declaration's line precedes it, and its position is thus above the starting 0.
        const size_t at = doc.find(std::string("\r\n") + name);
        ASSERT_NE(at, std::string::npos) << name;
        EXPECT_GT(at, last) << name;
        last = at;
    }
}

// The mail password never reaches the file; one from an older file is
// loaded, and an empty element keeps the password held.
TEST(FunctionsDocument, MailPasswordStaysOutOfTheFile)
{
    ProjectFixture f;
    f.device.SetSenderMail(SSenderMail{"a@example.org", "S3cr3t-pw", "smtp.example.org", true, 587});
    const std::string doc = f.device.FormatFunctionsXml();
    EXPECT_EQ(doc.find("S3cr3t-pw"), std::string::npos);
    // The element itself stays in the text, empty, even though a password is set.
    EXPECT_NE(doc.find("<sSenderPassword></sSenderPassword>"), std::string::npos);

    ProjectFixture g;
    // A document with one section, and only some of its elements, is accepted.
    ASSERT_TRUE(g.device.ApplyFunctionsXml(
        "<HealthSetting><sSenderMail><sSenderAddress>x@example.org</sSenderAddress>"
        "<sSenderPassword>old-pw</sSenderPassword></sSenderMail></HealthSetting>"));
    SHealthSetting health;
    g.device.GetHealthSetting(health);
    EXPECT_EQ(health.sSenderMail.sSenderPassword, "old-pw");
    // A password that came from a document is held in memory but is not written out again either.
    EXPECT_EQ(g.device.FormatFunctionsXml().find("old-pw"), std::string::npos);
    // This document carries another address and an empty password: the address is replaced while
    // old-pw stays.
    ASSERT_TRUE(g.device.ApplyFunctionsXml(doc));
    g.device.GetHealthSetting(health);
    EXPECT_EQ(health.sSenderMail.sSenderAddress, "a@example.org");
    EXPECT_EQ(health.sSenderMail.sSenderPassword, "old-pw");
}

// The temperature limit is written as an integer and read as a number.
TEST(FunctionsDocument, TemperatureLimitIsWrittenTruncated)
{
    ProjectFixture f;
    // 45.9 tells truncation from rounding, which would write 46.
    f.device.SetRcvTemperature(SRcvTemperatureAlert{true, 45.9});
    const std::string doc = f.device.FormatFunctionsXml();
    EXPECT_NE(doc.find("<iRcvTemperature>45</iRcvTemperature>"), std::string::npos);
    ProjectFixture g;
    ASSERT_TRUE(g.device.ApplyFunctionsXml(doc));
    SHealthSetting health;
    g.device.GetHealthSetting(health);
    EXPECT_DOUBLE_EQ(health.sRcvTemperature.dRcvTemperature, 45.0);
    // The same element takes a fraction when read, so 45.5 arrives unchanged although the writer
    // would put out 45.
    ASSERT_TRUE(g.device.ApplyFunctionsXml(
        "<HealthSetting><sRcvTemperature><iRcvTemperature>45.5</iRcvTemperature></sRcvTemperature></HealthSetting>"));
    g.device.GetHealthSetting(health);
    EXPECT_DOUBLE_EQ(health.sRcvTemperature.dRcvTemperature, 45.5);
}

// Files: a failed write is reported; a load deletes the file it read; a
// file that is missing or not XML changes nothing.
TEST(FunctionsDocument, FileSaveAndLoad)
{
    tqtest::TempDir dir;
    ProjectFixture a;
    FillAll(a);
    // The parent folders do not exist and saving does not create them, so the call must return
    // false.
    EXPECT_FALSE(a.device.SaveFunctionsXml(dir.Path() + "/missing/folder/Functions"));
    const std::string path = dir.Path() + "/Functions";
    ASSERT_TRUE(a.device.SaveFunctionsXml(path));
    EXPECT_EQ(ReadFile(path), a.device.FormatFunctionsXml());

    ProjectFixture b;
    const std::string before = b.device.FormatFunctionsXml();
    EXPECT_FALSE(b.device.LoadFunctionsXml(dir.Path() + "/none"));
    // Both elements are left open, so parsing fails and the section that was begun must not be
    // applied.
    WriteFile(dir.Path() + "/bad", "<InputSignal><GlobalHDRInfo>");
    EXPECT_FALSE(b.device.LoadFunctionsXml(dir.Path() + "/bad"));
    WriteFile(dir.Path() + "/empty", "");
    EXPECT_FALSE(b.device.LoadFunctionsXml(dir.Path() + "/empty"));
    // One comparison after the three failed loads is enough, as a change made by an earlier one
    // would still show here.
    EXPECT_EQ(b.device.FormatFunctionsXml(), before);

    ASSERT_TRUE(b.device.LoadFunctionsXml(path));
    // Opening fails once the load has removed the file. The last check therefore compares with the
    // first device, which still holds the values.
    EXPECT_FALSE(std::ifstream(path).good());
    EXPECT_EQ(b.device.FormatFunctionsXml(), a.device.FormatFunctionsXml());
}

} // namespace

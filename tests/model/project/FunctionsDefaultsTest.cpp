/*
 * Pins down what a device takes from a functions document when values are missing, odd or out of
 * range. The main test is a table: for each entry a new fixture is optionally prepared, the
 * document is applied, and a check reads the device. Preparing matters because some rules reset
 * old values while others keep them, and only a value set beforehand tells the two apart. A second
 * test shows that text which does not parse leaves the device as it was.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "ProjectFixture.h"

using tqtest::ProjectFixture;
using tqtest::ProjectId;

namespace {

// One row of the table. The preparation puts the device into a state the document should change or
// keep; the check holds the expectations and must be set, since the loop calls it without a test.
struct DefaultCase {
    const char* what;
    std::function<void(ProjectFixture&)> before;  // may be null
    std::string doc;
    std::function<void(ProjectFixture&)> check;
};

// Wraps settings in the address of one input. The five fields have to match the fixture's source,
// because the checks read the result back through it.
std::string Input(const std::string& inner)
{
    return "<SignalMask><slotNum>1</slotNum><boardType>2</boardType><sameBoardIndex>0</sameBoardIndex>"
           "<sourceIndex>0</sourceIndex><eSignalType>1</eSignalType>" +
           inner + "</SignalMask>";
}

// A layer that refers to its input by address. With sourceIndex 0 it finds the fixture's input,
// with 7 it finds none and is dropped.
std::string Layer(const char* id, int sourceIndex)
{
    return "<SignalLayer><id>" + std::string(id) + "</id><slotNum>1</slotNum><boardType>2</boardType>"
           "<sourceIndex>" + std::to_string(sourceIndex) + "</sourceIndex><eSignalType>1</eSignalType></SignalLayer>";
}

// What the reader uses for missing or odd values, one document per case.
TEST(FunctionsDefaults, ReaderRules)
{
    const std::string layerA = "00000501-0000-0000-0000000000000000";
    const std::string layerB = "00000502-0000-0000-0000000000000000";
    // Some limits to read out of the entries: the dynamic colour temperature is replaced by 6500
    // below 2000, and 2000 itself is kept. Whole numbers are read as decimals and cut towards
    // zero, so 12.9 gives 12 and -3.7 gives -3, where rounding would give 13 and -4. An eHDRFormat
    // of 0 and a missing one both give 1, even if the device had 3 before.
    const std::vector<DefaultCase> cases = {
        {"eHDRFormat 0 reads 1", nullptr, "<InputSignal><GlobalHDRInfo><eHDRFormat>0</eHDRFormat></GlobalHDRInfo></InputSignal>",
         [](ProjectFixture& f) { EXPECT_EQ(f.device.GetGlobalHDRInfo().eHDRFormat, 1); }},
        {"missing eHDRFormat reads 1", [](ProjectFixture& f) { SGlobalHDRInfo h; h.eHDRFormat = 3; f.device.SetGlobalHDRInfo(h); },
         "<InputSignal/>", [](ProjectFixture& f) { EXPECT_EQ(f.device.GetGlobalHDRInfo().eHDRFormat, 1); }},
        {"dynamic colour temperature 1999.9 gives 6500", nullptr,
         "<InputSignal><DynaColorSpace><colorTemperature>1999.9</colorTemperature></DynaColorSpace></InputSignal>",
         [](ProjectFixture& f) { EXPECT_DOUBLE_EQ(f.device.GetDynaColorSpace().colorTemperature, 6500.0); }},
        {"missing dynamic colour temperature gives 6500", nullptr, "<InputSignal><DynaColorSpace/></InputSignal>",
         [](ProjectFixture& f) { EXPECT_DOUBLE_EQ(f.device.GetDynaColorSpace().colorTemperature, 6500.0); }},
        {"dynamic colour temperature 2000 stays", nullptr,
         "<InputSignal><DynaColorSpace><colorTemperature>2000</colorTemperature></DynaColorSpace></InputSignal>",
         [](ProjectFixture& f) { EXPECT_DOUBLE_EQ(f.device.GetDynaColorSpace().colorTemperature, 2000.0); }},
        {"input colour temperature 1999.9 stays, infoframe set", nullptr,
         "<InputSignal>" + Input("<InputColorSpace><colorTemperature>1999.9</colorTemperature>"
                                 "<bHDMInfoframe>false</bHDMInfoframe></InputColorSpace>") + "</InputSignal>",
         [](ProjectFixture& f) {
             // The lower limit of 2000 belongs to the dynamic colour space only; for an input the
             // same 1999.9 is kept.
             EXPECT_DOUBLE_EQ(f.device.GetSignalColorspace(f.source).colorTemperature, 1999.9);
             // The document says false, yet the switch reads as on: the stored value does not
             // decide it.
             EXPECT_TRUE(f.device.GetSignalColorspace(f.source).bHDMInfoframe);
         }},
        {"iBalance 5 gives 5, 3, 3", nullptr, "<InputSignal>" + Input("<Balance><iBalance>5</iBalance></Balance>") + "</InputSignal>",
         [](ProjectFixture& f) {
             const SSignalBalance b = f.device.GetSignalBalance(f.source);
             // Only iBalance is in the document; the other two fall back to 3 and do not follow
             // it.
             EXPECT_EQ(b.iBalance, 5);
             EXPECT_EQ(b.iDeEmphasis, 3);
             EXPECT_EQ(b.iOutputSwing, 3);
         }},
        {"dHue 12.9 reads 12", nullptr, "<InputSignal>" + Input("<ColorAdjust><dHue>12.9</dHue></ColorAdjust>") + "</InputSignal>",
         [](ProjectFixture& f) { EXPECT_EQ(f.device.GetSignalColorAdjust(f.source).dHue, 12); }},
        {"dHue -3.7 reads -3", nullptr, "<InputSignal>" + Input("<ColorAdjust><dHue>-3.7</dHue></ColorAdjust>") + "</InputSignal>",
         [](ProjectFixture& f) { EXPECT_EQ(f.device.GetSignalColorAdjust(f.source).dHue, -3); }},
        {"text that is no number reads 0, crop switch missing reads on", nullptr,
         "<InputSignal>" + Input("<ColorAdjust><dHue>abc</dHue></ColorAdjust>") + "</InputSignal>",
         [](ProjectFixture& f) {
             // Text without a number is not an error and does not stop the rest of the document
             // from being read. The crop switch defaults to on, unlike the number, which becomes
             // 0.
             EXPECT_EQ(f.device.GetSignalColorAdjust(f.source).dHue, 0);
             EXPECT_TRUE(f.device.GetSignalCropSwitch(f.source));
         }},
        {"only the first InputSignal counts; a layer on a missing input is dropped, the layout type stays", nullptr,
         "<InputSignal><SignalLayerLayout><eLayoutType>2</eLayoutType>" + Layer(layerA.c_str(), 0) +
             Layer(layerB.c_str(), 7) + "</SignalLayerLayout></InputSignal>"
             "<InputSignal><GlobalHDRInfo><eHDRFormat>4</eHDRFormat></GlobalHDRInfo></InputSignal>",
         [](ProjectFixture& f) {
             // The 4 stands in the second InputSignal. The first has no GlobalHDRInfo, so the
             // default 1 applies and the second is not used to fill the gap.
             EXPECT_EQ(f.device.GetGlobalHDRInfo().eHDRFormat, 1);
             SignalLayerList layers;
             f.device.GetSignalLayerList(layers);
             // An ASSERT, because the next line reads the first element.
             ASSERT_EQ(layers.size(), 1u);
             EXPECT_EQ(layers[0].id, ProjectId(0x501));
             // Dropping one of the layers does not reset the layout type read beside them.
             EXPECT_EQ(f.device.GetSignalLayerLayoutType(), 2);
         }},
        {"an InputSignal without layers removes them",
         [](ProjectFixture& f) { SSignalLayer l; l.id = ProjectId(0x509); l.sMask = f.source; f.device.AddSignalLayer(l.id, l); },
         "<InputSignal/>",
         [](ProjectFixture& f) {
             SignalLayerList layers;
             f.device.GetSignalLayerList(layers);
             // The layer added beforehand sits on an input that exists, so it is the document
             // without layers that removes it, not the rule about missing inputs.
             EXPECT_TRUE(layers.empty());
         }},
        {"PortColor without a is opaque; a port that is no backup has no primary",
         [](ProjectFixture& f) { f.device.SetPortBackup(f.port2, true, f.port); },
         "<OutputPort><PortMask><slotNum>1</slotNum><boardType>3</boardType><boardPortIndex>0</boardPortIndex>"
         "<globalPortIndex>1</globalPortIndex><PortBackup>false</PortBackup><primary_slotNum>1</primary_slotNum>"
         "<PortColor><r>1</r><g>2</g><b>3</b></PortColor></PortMask></OutputPort>",
         [](ProjectFixture& f) {
             // The port is found by its address with globalPortIndex 1, which is port2. The colour
             // has no a element and gets 255.
             EXPECT_EQ(f.device.GetNetworkPortColor(f.port2), (SPortColor{1, 2, 3, 255}));
             // PortBackup false decides: the old backup state goes, and the primary_slotNum in the
             // document does not bring it back.
             EXPECT_FALSE(f.device.IsPortBackup(f.port2));
         }},
        {"a curve group replaces only its curve",
         [](ProjectFixture& f) { f.device.SetCurvePoints(0, {{0.1f, 0.2f}}); f.device.SetCurCurvesLock(true); },
         "<ColorCurves><curve2><Point><x>0.5</x></Point></curve2></ColorCurves>",
         [](ProjectFixture& f) {
             // Curve 0 is not in the document and keeps its point, so curves are replaced one by
             // one.
             EXPECT_EQ(f.device.GetCurvesPoints(0).size(), 1u);
             ASSERT_EQ(f.device.GetCurvesPoints(2).size(), 1u);
             EXPECT_FLOAT_EQ(f.device.GetCurvesPoints(2)[0].x, 0.5f);
             // A point with only an x is still a point; its y reads 0.
             EXPECT_FLOAT_EQ(f.device.GetCurvesPoints(2)[0].y, 0.0f);
             // The lock is not treated like the curves: missing from the group, it is switched off
             // although it was on before.
             EXPECT_FALSE(f.device.GetCurCurvesLock());
         }},
        {"ViewportSize 1920 x 1080 gives 0, 0, 1920, 1080", nullptr,
         "<Scaler><ViewportSize><width>1920</width><height>1080</height></ViewportSize></Scaler>",
         [](ProjectFixture& f) {
             // The element has only a width and a height, so the rectangle starts at the origin.
             const SAreaRect r = f.device.GetViewportSize();
             EXPECT_EQ(r.left, 0);
             EXPECT_EQ(r.top, 0);
             EXPECT_EQ(r.width, 1920);
             EXPECT_EQ(r.height, 1080);
         }},
        {"OverridePercent missing gives 100, temperature switch on",
         [](ProjectFixture& f) { f.device.SetBrightnessAdjustType(tqmodel::PackPair(1, 50)); f.device.SetColorTemperatureOnOff(false); },
         "<GlobalColor><BrightnessAdjustType>2</BrightnessAdjustType></GlobalColor>",
         [](ProjectFixture& f) {
             // The packed value holds the type first and the percentage second. The old pair was 1
             // and 50; the missing percentage becomes 100 and does not stay at 50.
             EXPECT_EQ(f.device.GetBrightnessAdjustType(), tqmodel::PackPair(2, 100));
             EXPECT_TRUE(f.device.GetColorTemperatureOnOff());
         }},
        {"FrameMultiplexing with entry 0 only", nullptr,
         "<Network><FrameMultiplexing><FrameInfo0><bVideoOffset>true</bVideoOffset><iOffsetX>4</iOffsetX></FrameInfo0>"
         "</FrameMultiplexing></Network>",
         [](ProjectFixture& f) {
             const FrameInfoArray frames = f.device.GetFrameMultiplexing();
             // The entry has no eFrameType, so bVideoOffset true decides and gives type 0.
             EXPECT_EQ(frames[0].eFrameType, 0);
             EXPECT_EQ(frames[0].iOffsetX, 4);
             // Entries absent from a FrameMultiplexing element are set to defaults: type 1, zero
             // offsets and colour, 255 in reserved. This differs from a Network without the
             // element at all, which leaves the table alone.
             for (size_t n = 1; n < frames.size(); ++n) {
                 EXPECT_EQ(frames[n].eFrameType, 1) << n;
                 EXPECT_EQ(frames[n].iOffsetX, 0) << n;
                 EXPECT_EQ(frames[n].sColorR, 0) << n;
                 EXPECT_EQ(frames[n].reserved, 255) << n;
             }
         }},
        {"eFrameType wins over bVideoOffset", nullptr,
         "<Network><FrameMultiplexing><FrameInfo3><bVideoOffset>true</bVideoOffset><eFrameType>2</eFrameType></FrameInfo3>"
         "</FrameMultiplexing></Network>",
         [](ProjectFixture& f) { EXPECT_EQ(f.device.GetFrameMultiplexing()[3].eFrameType, 2); }},
        {"a Network without FrameMultiplexing keeps the table",
         [](ProjectFixture& f) { FrameInfoArray a = f.device.GetFrameMultiplexing(); a[5].iOffsetY = 77; f.device.SetFrameMultiplexing(a); },
         "<Network/>", [](ProjectFixture& f) { EXPECT_EQ(f.device.GetFrameMultiplexing()[5].iOffsetY, 77); }},
        {"FramerateMultiMode 4 without 3D gives 0", nullptr, "<Network><FramerateMultiMode>4</FramerateMultiMode></Network>",
         [](ProjectFixture& f) { EXPECT_EQ(f.device.GetFramerateMulti().FramerateMultiMode, 0); }},
        {"FramerateMultiMode 4 with 3D stays",
         [](ProjectFixture& f) { SPrcCapability c; c.support_3D = true; f.device.SetCapability(c); },
         "<Network><FramerateMultiMode>4</FramerateMultiMode></Network>",
         [](ProjectFixture& f) { EXPECT_EQ(f.device.GetFramerateMulti().FramerateMultiMode, 4); }},
        {"FramerateMultiMode 3 stays", nullptr, "<Network><FramerateMultiMode>3</FramerateMultiMode></Network>",
         [](ProjectFixture& f) { EXPECT_EQ(f.device.GetFramerateMulti().FramerateMultiMode, 3); }},
        {"s3DInfo without Double changes nothing",
         [](ProjectFixture& f) { S3DInfo i; i.eType = 5; f.device.Set3DInfo(i); },
         "<Network><s3DInfo><eType>1</eType><Single><iMsDelay>1</iMsDelay></Single></s3DInfo></Network>",
         [](ProjectFixture& f) { EXPECT_EQ(f.device.Get3DInfo().eType, 5); EXPECT_EQ(f.device.Get3DInfo().iMsDelay, 7); }},
        {"s3DInfo with Double only", [](ProjectFixture& f) { S3DInfo i; i.bLeftPriority = false; i.iMsDelay = 1; i.P0 = 9; f.device.Set3DInfo(i); },
         "<Network><s3DInfo><eType>1</eType><Double/></s3DInfo></Network>",
         [](ProjectFixture& f) {
             // An empty "Double" is enough for the block to be taken, whereas the case above, with
             // "Single" alone, changes nothing and even keeps the old eType 5. The preparation
             // sets bLeftPriority, iMsDelay and P0 to other values, so the results below must come
             // from the reader's defaults.
             const S3DInfo i = f.device.Get3DInfo();
             EXPECT_EQ(i.eType, 1);
             EXPECT_TRUE(i.inputs.empty());
             EXPECT_TRUE(i.bLeftPriority);
             EXPECT_EQ(i.iMsDelay, 7);
             EXPECT_EQ(i.iUsDelay, 768);
             EXPECT_EQ(i.iNsDelay, 0);
             // The defaults of P0 to P3 are 1, 3, 0, 2, each number used once; the 9 set before
             // must not survive.
             EXPECT_EQ(i.P0, 1);
             EXPECT_EQ(i.P1, 3);
             EXPECT_EQ(i.P2, 0);
             EXPECT_EQ(i.P3, 2);
             // An eye without an input has signal type -1, not 0.
             EXPECT_EQ(i.RightEye1.eSignalType, -1);
             EXPECT_EQ(i.iDoubleUsDelay, 0);
         }},
        {"GridData without drawColorA is opaque", nullptr, "<ViewParam><GridData><drawColorR>9</drawColorR></GridData></ViewParam>",
         [](ProjectFixture& f) { EXPECT_EQ(f.device.GetGridInfo().drawColorA, 255); EXPECT_EQ(f.device.GetGridInfo().iSpacing, 0); }},
        {"Preset without Valid is valid; index 200 is ignored", nullptr,
         "<PresetsParam><Preset><index>7</index><sName>Seven</sName></Preset>"
         "<Preset><index>200</index><sName>Far</sName></Preset><Preset><index>-1</index></Preset></PresetsParam>",
         [](ProjectFixture& f) {
             EXPECT_TRUE(f.device.IsPresetValid(7));
             EXPECT_EQ(f.device.GetPresetInfo(7).sName, "Seven");
             // Goes through every other slot, so a preset with index 200 or -1 that landed in a
             // wrong slot would be found.
             for (int32_t n = 0; n < kPresetCount; ++n) {
                 if (n != 7) {
                     EXPECT_FALSE(f.device.IsPresetValid(n)) << n;
                 }
             }
         }},
        {"no PresetsParam still empties every slot",
         [](ProjectFixture& f) { SPresetInfo p; p.Valid = true; p.sName = "x"; f.device.SavePreset(0, p); f.device.SavePreset(127, p); },
         "<Blackout/>",
         [](ProjectFixture& f) {
             // The presets are emptied by any document that parses. The document still needs an
             // element such as "Blackout", because an empty text is refused and would change
             // nothing.
             EXPECT_FALSE(f.device.IsPresetValid(0));
             EXPECT_FALSE(f.device.IsPresetValid(127));
         }},
        {"sRcvVoltage resets rails 3 and 4; sPSU without bPSU is on",
         [](ProjectFixture& f) {
             // Sets rails 3 and 4 and the PSU switch to values other than the defaults, so that a
             // reader which skipped them would be noticed.
             SRcvVoltageAlert v;
             v.bVoltage3 = true;
             v.dVoltage3Min = 1.0;
             v.bVoltage4 = true;
             v.dVoltage4Max = 30.0;
             f.device.SetVoltage(v);
             f.device.SetPSU(false);
         },
         "<HealthSetting><sRcvVoltage><bVoltage1>true</bVoltage1></sRcvVoltage><sPSU/></HealthSetting>",
         [](ProjectFixture& f) {
             SHealthSetting h;
             f.device.GetHealthSetting(h);
             // Rail 1 is the only one the document names.
             EXPECT_TRUE(h.sRcvVoltage.bVoltage1);
             EXPECT_FALSE(h.sRcvVoltage.bVoltage3);
             // The minimum was 1.0 before and the maximum of rail 4 was 30.0; both rails return to
             // off with a range of 5 to 12.
             EXPECT_DOUBLE_EQ(h.sRcvVoltage.dVoltage3Min, 5.0);
             EXPECT_DOUBLE_EQ(h.sRcvVoltage.dVoltage3Max, 12.0);
             EXPECT_FALSE(h.sRcvVoltage.bVoltage4);
             EXPECT_DOUBLE_EQ(h.sRcvVoltage.dVoltage4Min, 5.0);
             EXPECT_DOUBLE_EQ(h.sRcvVoltage.dVoltage4Max, 12.0);
             // The sPSU element is there but empty, which turns the switch back on after it was
             // set to false.
             EXPECT_TRUE(h.bPSU);
         }},
        {"unknown elements are ignored", [](ProjectFixture& f) { f.device.SetBlackoutFadeTime(2.0); },
         "<Unknown><FadeTime>9</FadeTime></Unknown><Blackout><Extra>1</Extra><FadeTime>0.25</FadeTime></Blackout>",
         [](ProjectFixture& f) { EXPECT_DOUBLE_EQ(f.device.GetBlackoutFadeTime(), 0.25); }},
    };
    for (const DefaultCase& c : cases) {
        // Adds the name of the case to failure messages, which otherwise would give only a line
        // inside the table.
        SCOPED_TRACE(c.what);
        // A new device for each case keeps one document's settings out of the next.
        ProjectFixture f;
        // An empty std::function throws when called, so cases without preparation must skip it. It
        // has to run before the document is applied, since the reader looks at the device:
        // FramerateMultiMode 4 stays only if support_3D was set, and otherwise becomes 0.
        if (c.before)
            c.before(f);
        // A refused document ends the whole test, so the cases after it do not run.
        ASSERT_TRUE(f.device.ApplyFunctionsXml(c.doc));
        // An ASSERT inside a check leaves only that function; the loop goes on with the next case.
        c.check(f);
    }
}

// A document that does not parse changes nothing, presets included.
TEST(FunctionsDefaults, UnparsableDocumentChangesNothing)
{
    ProjectFixture f;
    SPresetInfo p;
    p.Valid = true;
    f.device.SavePreset(4, p);
    // Unlike the 1 in the broken document below, so a reader that applied values while still
    // parsing would show.
    f.device.SetBlackoutFadeTime(2.0);
    const std::string before = f.device.FormatFunctionsXml();
    // Four ways to fail: no text, a byte order mark alone, a FadeTime that is not closed, and text
    // without any element.
    for (const std::string& doc : {std::string(), std::string("\xEF\xBB\xBF"), std::string("<Blackout><FadeTime>1</Blackout>"),
                                  std::string("not xml at all")}) {
        EXPECT_FALSE(f.device.ApplyFunctionsXml(doc));
        EXPECT_EQ(f.device.FormatFunctionsXml(), before);
        // Asked for directly because a successful read empties the presets first; emptying them
        // before the parse is known to succeed would lose slot 4 here.
        EXPECT_TRUE(f.device.IsPresetValid(4));
    }
}

} // namespace

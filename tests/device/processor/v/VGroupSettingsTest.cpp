// The V settings of a screen group: display, layers and overlays; picture,
// name and outputs. Per setter the command, sub-command, flags, path and the
// exact payload of a representative record; the range checks made before
// anything is sent and their order against the input look-up; a null record
// or missing information for every setter; frames on the wire.
#include "VSettingsFixture.h"

#include "TQHVNDevice/ResultCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

using namespace vsettings;

namespace {

using Call = std::function<int32_t(CProcessorVOP&)>;

// Expected result when a value does not fit its payload field. The literal is above the int32_t
// range, hence unsigned; the cast gives the negative number that the setters return, so
// comparisons stay signed on both sides.
const int32_t kTooWide = int32_t(0xE0830251);
// Expected result when a layer source names an input that the look-up cannot find. It differs from
// kTooWide, which is what lets SourcesAndSignals tell which of two failing checks ran first.
const int32_t kNoInput = int32_t(0xE083024E);

// The fixture's input 1 at slot 3 and output 1 at slot 7.
const Bytes kInputAddress = {3, 0, 0x11, 0, 0x20, 2};
// Six bytes beginning with the slot, the same width as the zero block sent when no output is
// found. An output-signal payload is therefore 8 bytes in either case: group, output number,
// address.
const Bytes kOutputAddress = {7, 0, 0xA0, 0, 160, 2};

// Expectation for a setter that addresses one processor through SendCmd. Sub-command and flags
// come last because nearly all rows leave them at 0; the subtitle, canvas-switch and canvas-ex
// rows pass their own. Mind the order: here the payload precedes sub and flags, in SExpect it
// follows them.
SExpect Row(const char* name, Call call, uint32_t cmd, Bytes payload, uint8_t sub = 0, uint8_t flags = 0)
{
    // The braces fill SExpect by position, so a reordered member there would silently change the
    // meaning of sub and flags, which have the same type here. The call and the payload were taken
    // by value and can be moved on.
    return SExpect{name, std::move(call), "SendCmd", cmd, sub, flags, std::move(payload)};
}

// Same for a setter that takes a list of processors: it must go out through SendCmdMulti, with
// sub-command 0 and flags 1. A broadcast differs: FramesOnTheWire expects 0 in the flags byte for
// it.
SExpect ListRow(const char* name, Call call, uint32_t cmd, Bytes payload)
{
    return SExpect{name, std::move(call), "SendCmdMulti", cmd, 0, 1, std::move(payload)};
}

} // namespace

// Display, layers and overlays: one row per setter (group 4; switch rows get 5).
TEST(VGroupSettings, DisplayTable)
{
    // The value 5 is neither 0 nor 1, so one record separates two kinds of setter: a switch row
    // turns it into 1 and sends {4, 1}, a byte row passes it on and sends {4, 5}.
    const SVGroupByte five{4, 5};
    // The values 1 and 2 differ so that swapped fields show up. The plain and the Ex coordinate
    // setter share this record and must give the same 67 bytes (3 + 64) under different commands.
    SVGroupCuttingLine line{4, 1, 2, {}};
    std::memset(line.data, 'L', sizeof line.data);
    const SVGroupTestMode testMode{4, 0x03, 9};
    // Both bytes of each colour differ, which makes the byte order visible: 0x0102 must go out as
    // 2, 1. With equal bytes a big-endian store would pass unnoticed.
    const SVGroupTestColor testColor{4, 0x0102, 0x0304, 0x0506};
    // Group 300 is deliberate: this setter sends the group in four bytes and has no 255 limit. 300
    // is 256 + 44, so the payload starts with 0x2C, 0x01, 0, 0.
    const SVGroupSeams seams{300, {0x01020304, 7}};
    // The 0xEE is a marker for a member that is not sent: the payload goes from the one-byte 9
    // straight to the four 16-bit values 1, 2, 3 and 0x0405, then 0x0607. The group takes four
    // bytes here too.
    const SVGroupCrosshair crosshair{4, 9, 0xEE, {1, 2, 3, 0x0405}, 0x0607};
    // Payload of 29 bytes: the group in four, the 24 data bytes, then the value in one.
    SVGroupCameraCorrect camera{};
    camera.group = 4;
    std::memset(camera.data, 'C', sizeof camera.data);
    camera.value = 0x77;
    // The last two values select the fixture's input 1 at slot 3. They are not sent as they stand;
    // the setter looks the input up and puts its six address bytes after group and layer.
    const SVLayerSource source{4, 2, 3, 1};
    // The switches {1, 0, 7} become the flag byte 0x0D: bit 0 from the first, bit 1 clear, bit 2
    // because 7 counts as on, and bit 3, which is set whatever the switches say. The coordinate -1
    // shows that negative positions are kept, as four 0xFF bytes.
    const SVLayerCoordinate layer{4, 2, {1, 0, 7}, 0x34, {0x01020304, -1}, {0x10, 0x20}, 0xABCD};
    const SVGroupRect rect{4, 2, {1, 2}, {3, 4}};
    const SVLayerRef layerRef{4, 2};
    const SVWindowOrder order{4, 1, 3};
    // Zeroed first, so that the members not set below, the text after its terminator included, are
    // known zeros in the expected payload.
    SVGroupSubtitle subtitle{};
    subtitle.group = 4;
    subtitle.subtitle = 3;
    // Two different non-zero values for the on state: switches 1 and 2 give bits 1 and 2, hence
    // the 6 in the payload, while switch 0 stays off. The 2 must not leak into the byte as a
    // number.
    subtitle.switches[1] = 2;
    subtitle.switches[2] = 1;
    std::strcpy(subtitle.text, "Hello");
    subtitle.a = 0x0102;
    subtitle.b = 0x33;
    // Goes out as 1 although it is 7; switch6 below, set to 9, goes out as 2. Both are reduced to
    // on or off before they are placed in their byte.
    subtitle.switch4 = 7;
    subtitle.c = 0x0405;
    // The numbered bytes run on from member to member (0x0405, 0x06070809, 0x0A and so forth), so
    // a misplaced, missing or reversed field shows at once in the compared payload.
    subtitle.d = 0x06070809;
    subtitle.e = 0x0A;
    subtitle.switch6 = 9;
    subtitle.f = 0x0B0C;
    subtitle.g = 0x0D0E0F10;
    std::memset(subtitle.data, 'D', sizeof subtitle.data);
    const SVGroupSubtitlePosition subtitlePosition{4, {5, 6}, 0x0708};
    const SVGroupValue32 logo{4, 0x01020304};

    // Four 32-bit little-endian numbers, in the order of the record: first pair, then second pair.
    const Bytes rectBytes = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0};
    // 1124 bytes in total: 6 in front, 64 of text, 18 of packed fields, 12 zeros and 1024 of data.
    // The 12 zeros have no member set in the record above; dropping them would shift the data
    // block.
    const Bytes subtitlePayload =
        Concat({{4, 3, 0, 0, 0, 6}, Text("Hello", 64),
                {0x02, 0x01, 0x33, 1, 0x05, 0x04, 0x09, 0x08, 0x07, 0x06, 0x0A, 0x02, 0x0C, 0x0B, 0x10, 0x0F, 0x0E, 0x0D},
                Zeros(12), Bytes(1024, 'D')});
    // The closures capture the records by reference, so the records have to outlive the table's
    // use; as locals of the same test they do. The two Ex cutting-line setters share command
    // 0x100D and differ in payload length alone, 2 against 67 bytes.
    const std::vector<SExpect> table = {
        Row("SetScreenGroupCuttingLineSwitch", [&](CProcessorVOP& op) { return op.SetScreenGroupCuttingLineSwitch(0, &five); },
            0x1009, {4, 1}),
        Row("SetScreenGroupCuttingLineCoordinate",
            [&](CProcessorVOP& op) { return op.SetScreenGroupCuttingLineCoordinate(0, &line); }, 0x100A,
            Concat({{4, 1, 2}, Bytes(64, 'L')})),
        Row("SetScreenGroupCuttingLineSwitchEx",
            [&](CProcessorVOP& op) { return op.SetScreenGroupCuttingLineSwitchEx(0, &five); }, 0x100D, {4, 5}),
        Row("SetScreenGroupCuttingLineCoordinateEx",
            [&](CProcessorVOP& op) { return op.SetScreenGroupCuttingLineCoordinateEx(0, &line); }, 0x100D,
            Concat({{4, 1, 2}, Bytes(64, 'L')})),
        Row("SetScreenOnOrOff", [&](CProcessorVOP& op) { return op.SetScreenOnOrOff(0, &five); }, 0x1010, {4, 1}),
        Row("SetScreenLockScreen", [&](CProcessorVOP& op) { return op.SetScreenLockScreen(0, &five); }, 0x1011, {4, 1}),
        Row("SetScreenTestMode", [&](CProcessorVOP& op) { return op.SetScreenTestMode(0, &testMode); }, 0x1012,
            {4, 0x03, 9}),
        Row("SetScreenTestModeRGB", [&](CProcessorVOP& op) { return op.SetScreenTestModeRGB(0, &testColor); }, 0x1013,
            {4, 2, 1, 4, 3, 6, 5}),
        Row("SetScreenGroupSeamsSwitch", [&](CProcessorVOP& op) { return op.SetScreenGroupSeamsSwitch(0, &seams); },
            0x1014, {0x2C, 0x01, 0, 0, 4, 3, 2, 1, 7, 0, 0, 0}),
        Row("SetScreenGroupSeamsCrosshair",
            [&](CProcessorVOP& op) { return op.SetScreenGroupSeamsCrosshair(0, &crosshair); }, 0x1015,
            {4, 0, 0, 0, 9, 1, 0, 2, 0, 3, 0, 5, 4, 7, 6}),
        Row("SetScreenGroupCameraCorrect", [&](CProcessorVOP& op) { return op.SetScreenGroupCameraCorrect(0, &camera); },
            0x1016, Concat({{4, 0, 0, 0}, Bytes(24, 'C'), {0x77}})),
        Row("SetInputLayerVideoSource", [&](CProcessorVOP& op) { return op.SetInputLayerVideoSource(0, &source); },
            0x1020, Concat({{4, 2}, kInputAddress})),
        Row("SetInputLayerCoordinate", [&](CProcessorVOP& op) { return op.SetInputLayerCoordinate(0, &layer); },
            0x1021,
            {4, 2, 0x0D, 0x34, 0, 4, 3, 2, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0x10, 0, 0, 0, 0x20, 0, 0, 0, 0xCD, 0xAB}),
        Row("SetInputLayerOriginalCoordinate",
            [&](CProcessorVOP& op) { return op.SetInputLayerOriginalCoordinate(0, &rect); }, 0x1022,
            Concat({{4, 2}, rectBytes})),
        Row("DeleteInputLayer", [&](CProcessorVOP& op) { return op.DeleteInputLayer(0, &layerRef); }, 0x1023, {4, 2}),
        Row("ChangeWindowOrder", [&](CProcessorVOP& op) { return op.ChangeWindowOrder(0, &order); }, 0x1024, {4, 1, 3}),
        Row("SetScreenGrounpSubtitleParam",
            [&](CProcessorVOP& op) { return op.SetScreenGrounpSubtitleParam(0, &subtitle); }, 0x1030, subtitlePayload,
            1, 2),
        Row("SetScreenGroupSubtitleCoordinate",
            [&](CProcessorVOP& op) { return op.SetScreenGroupSubtitleCoordinate(0, &subtitlePosition); }, 0x1031,
            {4, 5, 0, 0, 0, 6, 0, 0, 0, 8, 7}),
        Row("SetScreenGroupSubtitleSwitch", [&](CProcessorVOP& op) { return op.SetScreenGroupSubtitleSwitch(0, &five); },
            0x1032, {4, 1}),
        Row("SetScreenGroupLogoCoordinate", [&](CProcessorVOP& op) { return op.SetScreenGroupLogoCoordinate(0, &logo); },
            0x1040, {4, 4, 3, 2, 1}),
        Row("SetScreenGroupLogoSwitch", [&](CProcessorVOP& op) { return op.SetScreenGroupLogoSwitch(0, &five); },
            0x1041, {4, 1}),
    };
    // Guards against a row lost in editing. These 21 and the 32 of PictureTable make up the 53
    // setters listed in NullRecordsAndMissingInformation; a new setter needs a row in one table,
    // an entry in that list and both counts raised.
    ASSERT_EQ(table.size(), 21u);
    RunTable(table);
}

// Picture, name and outputs: one row per setter (group 4; byte rows get 5).
TEST(VGroupSettings, PictureTable)
{
    const SVGroupByte five{4, 5};
    const SVGroupValue16 word{4, 0x0102};
    // The member is 32 bits wide but travels in one byte. 200 fits that byte and is above 127, so
    // a path through a signed char would be noticed if it limited or refused the value.
    const SVGroupValue32 mode{4, 200};
    // Same record type as the mode above, yet this value travels in two bytes, 0x34, 0x12. The
    // limit thus belongs to the setter and not to the type: 255 for a mode, 65535 for the
    // luminance.
    const SVGroupValue32 luminance{4, 0x1234};
    SVGroupColorData custom{};
    custom.group = 4;
    std::memset(custom.data, 'c', sizeof custom.data);
    // Serves two setters, commands 0x105F and 0x1064, which send the same 49 bytes: the group and
    // 48 data bytes.
    SVGroupMeasuredColor measured{};
    measured.group = 4;
    std::memset(measured.data, 'm', sizeof measured.data);
    SVGroupName name{4, {}};
    std::strcpy(name.name, "Main wall");
    SVGroupEdid edid{};
    edid.group = 4;
    // The explicit length of 4 copies the four escaped bytes without the terminator of the string
    // literal.
    std::memcpy(edid.b, "\xB0\xB1\xB2\xB3", 4);
    edid.a = 0x0A0B;
    edid.bitDepth = 12;
    edid.m = 1;
    edid.enabled = 1;
    // Mode 1 is what makes the setter send c to g. With another mode these bytes stay zero, as
    // ValueForms shows, and the fill values below would not be tested.
    edid.mode = 1;
    std::memset(edid.c, 0xCC, sizeof edid.c);
    edid.d = 0x44;
    edid.e = 0x55;
    std::memset(edid.f, 0xFF, sizeof edid.f);
    edid.g = 0x01020304;
    const SVGroupRef ref{4};
    // 1920 is 0x0780 and 1080 is 0x0438, each sent as four bytes with the low one first.
    const SVGroupCanvas canvas{4, {1920, 1080}};
    // The wire order is not the record order: the two 16-bit values at the end of the record go
    // out right after the group, ahead of the eight single bytes.
    const SVGroupCanvasEx canvasEx{4, {1, 2, 3, 4, 5, 6, 7, 8}, 0x0102, 0x0304};
    // The 9 is a switch and goes out as 1. The last two values are sent as bytes, so RangeChecks
    // tries 256 on them but not on the switch.
    const SVGroupOutputSplice splice{4, 3, 9, 10, 11};
    SVGroupOutputName outputName{4, 3, {}};
    std::strcpy(outputName.name, "Out");
    // Names the fixture's output 1 at slot 7. The three 9s must not reach the payload, which holds
    // the group, the output number and the six address bytes.
    const SVGroupOutputSignal signal{4, 3, 7, {9, 9, 9}, 1};
    const SVGroupRect rect{4, 3, {1, 2}, {3, 4}};

    // Flag word: 12-bit depth (bit 1), m 1 (bit 8), switch (bit 11), mode 1 (bit 12).
    Bytes edidPayload = {4, 0, 0, 0xB0, 0xB1, 0xB2, 0xB3, 0x0B, 0x0A, 0x02, 0x19, 0};
    // The 12 bytes so far end with the flag word and one zero. The word is 0x0002 + 0x0100 +
    // 0x0800 + 0x1000 = 0x1902, stored as 0x02, 0x19 at offsets 9 and 10; c begins at offset 12.
    edidPayload.insert(edidPayload.end(), 8, 0xCC);
    // d and e have one byte apiece here, which is why mode 1 refuses 256 for either of them.
    edidPayload.insert(edidPayload.end(), {0x44, 0x55});
    edidPayload.insert(edidPayload.end(), 8, 0xFF);
    edidPayload.insert(edidPayload.end(), {4, 3, 2, 1});
    // The fields end at 34 bytes; the frame has a fixed length of 268, so 234 zeros follow.
    edidPayload.resize(268, 0);
    const Bytes wordPayload = {4, 2, 1};
    // Brightness and the two colour-temperature setters take a processor list, the others a single
    // index. The three canvas setters share command 0x1073 and are told apart by sub-commands 0, 1
    // and 2, so a wrong sub-command would select another setting.
    const std::vector<SExpect> table = {
        ListRow("SetScreenGroupBright", [&](CProcessorVOP& op) { return op.SetScreenGroupBright(kList, 2, &word); },
                0x1050, wordPayload),
        ListRow("SetScreenGroupColorTemperatureSwitch",
                [&](CProcessorVOP& op) { return op.SetScreenGroupColorTemperatureSwitch(kList, 2, &five); }, 0x1051,
                {4, 5}),
        ListRow("SetScreenGroupColorTemperature",
                [&](CProcessorVOP& op) { return op.SetScreenGroupColorTemperature(kList, 2, &word); }, 0x1052,
                wordPayload),
        Row("SetScreenGroupColorRed", [&](CProcessorVOP& op) { return op.SetScreenGroupColorRed(0, &word); }, 0x1053,
            wordPayload),
        Row("SetScreenGroupColorGreen", [&](CProcessorVOP& op) { return op.SetScreenGroupColorGreen(0, &word); },
            0x1054, wordPayload),
        Row("SetScreenGroupColorBlue", [&](CProcessorVOP& op) { return op.SetScreenGroupColorBlue(0, &word); }, 0x1055,
            wordPayload),
        Row("SetScreenGroupTone", [&](CProcessorVOP& op) { return op.SetScreenGroupTone(0, &word); }, 0x1056,
            wordPayload),
        Row("SetScreenGroupSaturation", [&](CProcessorVOP& op) { return op.SetScreenGroupSaturation(0, &word); },
            0x1057, wordPayload),
        Row("SetScreenGroupBrightCompensation",
            [&](CProcessorVOP& op) { return op.SetScreenGroupBrightCompensation(0, &word); }, 0x1058, wordPayload),
        Row("SetScreenGroupBrightContrast", [&](CProcessorVOP& op) { return op.SetScreenGroupBrightContrast(0, &word); },
            0x1059, wordPayload),
        Row("SetScreenLowBright", [&](CProcessorVOP& op) { return op.SetScreenLowBright(0, &five); }, 0x105A, {4, 1}),
        Row("SetExactColorEnable", [&](CProcessorVOP& op) { return op.SetExactColorEnable(0, &five); }, 0x105B, {4, 1}),
        Row("SetExactColorOutSpaceMode", [&](CProcessorVOP& op) { return op.SetExactColorOutSpaceMode(0, &mode); },
            0x105C, {4, 200}),
        Row("SetExactColorOutSpaceCustomColor",
            [&](CProcessorVOP& op) { return op.SetExactColorOutSpaceCustomColor(0, &custom); }, 0x105D,
            Concat({{4}, Bytes(32, 'c')})),
        Row("SetExactColorLCPColorMode", [&](CProcessorVOP& op) { return op.SetExactColorLCPColorMode(0, &mode); },
            0x105E, {4, 200}),
        Row("SetExactColorLCPMeasureColor",
            [&](CProcessorVOP& op) { return op.SetExactColorLCPMeasureColor(0, &measured); }, 0x105F,
            Concat({{4}, Bytes(48, 'm')})),
        Row("SetExactColorLCBColorMode", [&](CProcessorVOP& op) { return op.SetExactColorLCBColorMode(0, &mode); },
            0x1060, {4, 200}),
        Row("SetExactColorLCBStandColorSpace",
            [&](CProcessorVOP& op) { return op.SetExactColorLCBStandColorSpace(0, &mode); }, 0x1061, {4, 200}),
        Row("SetExactColorLCBLuminance", [&](CProcessorVOP& op) { return op.SetExactColorLCBLuminance(0, &luminance); },
            0x1062, {4, 0x34, 0x12}),
        Row("SetExactColorLCBMeasureColor",
            [&](CProcessorVOP& op) { return op.SetExactColorLCBMeasureColor(0, &measured); }, 0x1064,
            Concat({{4}, Bytes(48, 'm')})),
        Row("SetHdrMode", [&](CProcessorVOP& op) { return op.SetHdrMode(0, &mode); }, 0x1067, {4, 200}),
        Row("SetHdrDynamicCalibra", [&](CProcessorVOP& op) { return op.SetHdrDynamicCalibra(0, &five); }, 0x1068,
            {4, 1}),
        Row("SetScreenGroupName", [&](CProcessorVOP& op) { return op.SetScreenGroupName(0, &name); }, 0x1070,
            Concat({{4}, Text("Main wall", 64)})),
        Row("SetScreenGroupEDID", [&](CProcessorVOP& op) { return op.SetScreenGroupEDID(0, &edid); }, 0x1071,
            edidPayload),
        Row("SetScreenGroupSwitchover", [&](CProcessorVOP& op) { return op.SetScreenGroupSwitchover(0, &ref); }, 0x1072,
            {4}),
        Row("SetScreenGroupCanvas", [&](CProcessorVOP& op) { return op.SetScreenGroupCanvas(0, &canvas); }, 0x1073,
            {4, 0x80, 0x07, 0, 0, 0x38, 0x04, 0, 0}),
        Row("SetScreenGroupCanvasSwitch", [&](CProcessorVOP& op) { return op.SetScreenGroupCanvasSwitch(0, &five); },
            0x1073, {4, 4}, 1, 2),
        Row("SetScreenGroupCanvasEx", [&](CProcessorVOP& op) { return op.SetScreenGroupCanvasEx(0, &canvasEx); },
            0x1073, {4, 2, 1, 4, 3, 1, 2, 3, 4, 5, 6, 7, 8}, 2, 2),
        Row("SetScreenGroupOutputSplice", [&](CProcessorVOP& op) { return op.SetScreenGroupOutputSplice(0, &splice); },
            0x10A0, {4, 3, 1, 10, 11}),
        Row("SetScreenGroupOutputName",
            [&](CProcessorVOP& op) { return op.SetScreenGroupOutputName(0, &outputName); }, 0x10A1,
            Concat({{4, 3}, Text("Out", 64)})),
        Row("SetScreenGroupOutputSignal", [&](CProcessorVOP& op) { return op.SetScreenGroupOutputSignal(0, &signal); },
            0x10A2, Concat({{4, 3}, kOutputAddress})),
        Row("SetScreenGroupOutputCoordinate",
            [&](CProcessorVOP& op) { return op.SetScreenGroupOutputCoordinate(0, &rect); }, 0x10A3,
            {4, 3, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}),
    };
    // Checked before the rows run, so an incomplete table stops the test here.
    ASSERT_EQ(table.size(), 32u);
    RunTable(table);
}

// Values that travel in one byte (or 16 bits) are refused above their width, nothing sent; 255 still goes.
TEST(VGroupSettings, RangeChecks)
{
    // 256 is the smallest value that no longer fits one byte. Cut to its low byte it would be 0,
    // and the command would reach group 0 instead of being refused.
    const SVGroupByte group256{256, 1};
    // The lower end needs its own case: the group is signed, and -1 cut to one byte would pass as
    // group 255. A check for values above 255 alone would let it through.
    const SVGroupByte groupNegative{-1, 1};
    // One member is out of range and the others are valid, here and in the next record, so each
    // refusal can be traced to one check.
    const SVGroupCuttingLine p256{4, 256, 0, {}};
    const SVGroupCuttingLine q256{4, 0, 256, {}};
    const SVLayerCoordinate layer256{4, 256, {}, 0, {}, {}, 0};
    const SVGroupRect rect256{4, 256, {}, {}};
    const SVLayerRef layerRef256{4, 256};
    const SVWindowOrder order256{4, 1, 256};
    SVGroupSubtitle subtitle256{};
    subtitle256.group = 4;
    subtitle256.subtitle = 256;
    const SVGroupValue32 logo256{256, 0};
    const SVGroupValue16 bright256{256, 1};
    const SVGroupValue16 brightNegative{-1, 1};
    // Shared by the five setters whose 32-bit value travels in one byte: the out-space, LCP, LCB
    // and HDR modes and the colour space.
    const SVGroupValue32 mode256{4, 256};
    const SVGroupValue32 luminance65536{4, 65536};
    const SVGroupName name256{256, {}};
    const SVGroupRef ref256{256};
    // One wide value per record, in turn the output number and the two trailing values. The 1
    // between them is the switch.
    const SVGroupOutputSplice splices[] = {{4, 256, 1, 0, 0}, {4, 0, 1, 256, 0}, {4, 0, 1, 0, 256}};
    const SVGroupOutputName outputName256{4, 256, {}};
    // The -1 asks for no output at all, so the look-up has nothing to fail on and the refusal must
    // come from the output number 256.
    const SVGroupOutputSignal signal256{4, 256, -1, {}, 0};
    SVGroupEdid edidD{};
    edidD.group = 4;
    edidD.mode = 1;
    edidD.d = 256;
    // Copied to keep the group and mode 1; d is then put back to 0 so that e is the one value out
    // of range.
    SVGroupEdid edidE = edidD;
    edidE.d = 0;
    edidE.e = 256;
    // Values wider than their payload field: a wrapped one would set another value.
    const SVGroupTestMode testMode256{4, 256, 0};
    // One colour at a time. The last case uses 0xFFFFFFFF because its low 16 bits, 0xFFFF, are a
    // valid colour: a setter that cut the value first and checked it afterwards would accept it.
    const SVGroupTestColor testColors[] = {{4, 0x10000, 0, 0}, {4, 0, 0x10000, 0}, {4, 0, 0, 0xFFFFFFFF}};
    const SVLayerCoordinate z256{4, 1, {}, 256, {}, {}, 0};
    const SVGroupCanvasEx canvasU{4, {}, 0x10000, 0};
    const SVGroupCanvasEx canvasV{4, {}, 0, 0x10000};

    // Each entry pairs a label for the failure message with the call. The closures refer to the
    // records above instead of copying them, so a record must keep its value until the loop below
    // has run.
    const std::vector<std::pair<const char*, Call>> refused = {
        {"cutting-line switch, group 256", [&](CProcessorVOP& op) { return op.SetScreenGroupCuttingLineSwitch(0, &group256); }},
        {"screen on, group -1", [&](CProcessorVOP& op) { return op.SetScreenOnOrOff(0, &groupNegative); }},
        {"cutting line, P 256", [&](CProcessorVOP& op) { return op.SetScreenGroupCuttingLineCoordinate(0, &p256); }},
        {"cutting line ex, Q 256", [&](CProcessorVOP& op) { return op.SetScreenGroupCuttingLineCoordinateEx(0, &q256); }},
        {"layer coordinate, layer 256", [&](CProcessorVOP& op) { return op.SetInputLayerCoordinate(0, &layer256); }},
        {"layer original, layer 256", [&](CProcessorVOP& op) { return op.SetInputLayerOriginalCoordinate(0, &rect256); }},
        {"delete layer 256", [&](CProcessorVOP& op) { return op.DeleteInputLayer(0, &layerRef256); }},
        {"window order, second 256", [&](CProcessorVOP& op) { return op.ChangeWindowOrder(0, &order256); }},
        {"subtitle 256", [&](CProcessorVOP& op) { return op.SetScreenGrounpSubtitleParam(0, &subtitle256); }},
        {"logo coordinate, group 256", [&](CProcessorVOP& op) { return op.SetScreenGroupLogoCoordinate(0, &logo256); }},
        {"brightness, group 256",
         [&](CProcessorVOP& op) { return op.SetScreenGroupBright(kList, 2, &bright256); }},
        {"colour temperature switch, group 256",
         [&](CProcessorVOP& op) { return op.SetScreenGroupColorTemperatureSwitch(kList, 2, &group256); }},
        {"colour temperature, group -1",
         [&](CProcessorVOP& op) { return op.SetScreenGroupColorTemperature(kList, 2, &brightNegative); }},
        {"red, group 256", [&](CProcessorVOP& op) { return op.SetScreenGroupColorRed(0, &bright256); }},
        {"out-space mode 256", [&](CProcessorVOP& op) { return op.SetExactColorOutSpaceMode(0, &mode256); }},
        {"LCP mode 256", [&](CProcessorVOP& op) { return op.SetExactColorLCPColorMode(0, &mode256); }},
        {"LCB mode 256", [&](CProcessorVOP& op) { return op.SetExactColorLCBColorMode(0, &mode256); }},
        {"colour space 256", [&](CProcessorVOP& op) { return op.SetExactColorLCBStandColorSpace(0, &mode256); }},
        {"HDR mode 256", [&](CProcessorVOP& op) { return op.SetHdrMode(0, &mode256); }},
        {"luminance 65536", [&](CProcessorVOP& op) { return op.SetExactColorLCBLuminance(0, &luminance65536); }},
        {"name, group 256", [&](CProcessorVOP& op) { return op.SetScreenGroupName(0, &name256); }},
        {"switch-over, group 256", [&](CProcessorVOP& op) { return op.SetScreenGroupSwitchover(0, &ref256); }},
        {"splice, output 256", [&](CProcessorVOP& op) { return op.SetScreenGroupOutputSplice(0, &splices[0]); }},
        {"splice, first value 256", [&](CProcessorVOP& op) { return op.SetScreenGroupOutputSplice(0, &splices[1]); }},
        {"splice, second value 256", [&](CProcessorVOP& op) { return op.SetScreenGroupOutputSplice(0, &splices[2]); }},
        {"output name, output 256", [&](CProcessorVOP& op) { return op.SetScreenGroupOutputName(0, &outputName256); }},
        {"output signal, output 256", [&](CProcessorVOP& op) { return op.SetScreenGroupOutputSignal(0, &signal256); }},
        {"output coordinate, output 256", [&](CProcessorVOP& op) { return op.SetScreenGroupOutputCoordinate(0, &rect256); }},
        {"EDID mode 1, D 256", [&](CProcessorVOP& op) { return op.SetScreenGroupEDID(0, &edidD); }},
        {"EDID mode 1, E 256", [&](CProcessorVOP& op) { return op.SetScreenGroupEDID(0, &edidE); }},
        {"test mode 256", [&](CProcessorVOP& op) { return op.SetScreenTestMode(0, &testMode256); }},
        {"test colour, red 65536", [&](CProcessorVOP& op) { return op.SetScreenTestModeRGB(0, &testColors[0]); }},
        {"test colour, green 65536", [&](CProcessorVOP& op) { return op.SetScreenTestModeRGB(0, &testColors[1]); }},
        {"test colour, blue 0xFFFFFFFF", [&](CProcessorVOP& op) { return op.SetScreenTestModeRGB(0, &testColors[2]); }},
        {"layer coordinate, Z 256", [&](CProcessorVOP& op) { return op.SetInputLayerCoordinate(0, &z256); }},
        {"canvas ex, U 65536", [&](CProcessorVOP& op) { return op.SetScreenGroupCanvasEx(0, &canvasU); }},
        {"canvas ex, V 65536", [&](CProcessorVOP& op) { return op.SetScreenGroupCanvasEx(0, &canvasV); }},
    };
    for (const auto& c : refused) {
        // A new fixture for each case keeps the command list empty at the start, so a command
        // found there was sent by this call and not by an earlier one.
        SettingsFixture f;
        EXPECT_EQ(c.second(*f.op), kTooWide) << c.first;
        // The result code alone is not enough: a setter could send the cut value and still report
        // an error.
        EXPECT_TRUE(f.path.Commands().empty()) << c.first;
    }

    // The other side of the limits: the largest values that fit must be accepted and arrive
    // unchanged. One fixture is enough now, as Last() looks at the latest command.
    SettingsFixture f;
    const SVGroupByte group255{255, 1};
    ASSERT_EQ(f.op->SetScreenGroupCuttingLineSwitch(0, &group255), 0);
    EXPECT_EQ(f.Last().data, (Bytes{255, 1}));
    const SVLayerRef layer255{255, 255};
    ASSERT_EQ(f.op->DeleteInputLayer(0, &layer255), 0);
    EXPECT_EQ(f.Last().data, (Bytes{255, 255}));
    const SVGroupValue32 mode255{4, 255};
    ASSERT_EQ(f.op->SetHdrMode(0, &mode255), 0);
    EXPECT_EQ(f.Last().data, (Bytes{4, 255}));
    const SVGroupValue32 luminance65535{4, 65535};
    ASSERT_EQ(f.op->SetExactColorLCBLuminance(0, &luminance65535), 0);
    EXPECT_EQ(f.Last().data, (Bytes{4, 0xFF, 0xFF}));
    const SVGroupTestMode testMode255{4, 255, 1};
    ASSERT_EQ(f.op->SetScreenTestMode(0, &testMode255), 0);
    EXPECT_EQ(f.Last().data, (Bytes{4, 255, 1}));
    // All three colours at their maximum together, so the payload is six 0xFF bytes after the
    // group.
    const SVGroupTestColor testColorTop{4, 0xFFFF, 0xFFFF, 0xFFFF};
    ASSERT_EQ(f.op->SetScreenTestModeRGB(0, &testColorTop), 0);
    EXPECT_EQ(f.Last().data, (Bytes{4, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    const SVLayerCoordinate z255{4, 1, {}, 255, {}, {}, 0};
    ASSERT_EQ(f.op->SetInputLayerCoordinate(0, &z255), 0);
    // Offset 3 follows group, layer and flag byte. at() throws on a payload that is too short,
    // where [] would read past its end.
    EXPECT_EQ(f.Last().data.at(3), 255);
    const SVGroupCanvasEx canvasTop{4, {}, 0xFFFF, 0xFFFF};
    ASSERT_EQ(f.op->SetScreenGroupCanvasEx(0, &canvasTop), 0);
    // Kept in a local so that both iterators below come from the same vector. The first five bytes
    // are the group and the two 16-bit values; the eight single bytes behind them do not matter
    // here.
    const Bytes canvasSent = f.Last().data;
    EXPECT_EQ(Bytes(canvasSent.begin(), canvasSent.begin() + 5), (Bytes{4, 0xFF, 0xFF, 0xFF, 0xFF}));
    // EDID d and e are checked only when mode 1 sends them.
    edidD.mode = 2;
    // d is still 256 in this record; the change to mode 2 makes it acceptable. The change has to
    // come after the loop over the refused calls, because their closures refer to this same record
    // and the case for d would otherwise succeed.
    ASSERT_EQ(f.op->SetScreenGroupEDID(0, &edidD), 0);
    // The seam and camera settings carry the group index whole: no range.
    const SVGroupCrosshair crosshair{0x10000, 0, 0, {}, 0};
    // The group 0x10000 has two zero bytes at its low end, so a setter that kept only 8 or 16 bits
    // would send group 0. The expected bytes 0, 0, 1, 0 prove that the third byte survives.
    ASSERT_EQ(f.op->SetScreenGroupSeamsCrosshair(0, &crosshair), 0);
    const Bytes crosshairSent = f.Last().data;
    EXPECT_EQ(Bytes(crosshairSent.begin(), crosshairSent.begin() + 4), (Bytes{0, 0, 1, 0}));
}

// Switches, inverted and masked bits, EDID flags and the layer flag byte.
TEST(VGroupSettings, ValueForms)
{
    SettingsFixture f;
    // Canvas switch: the lowest bit inverted.
    for (const auto& c : {std::pair<uint8_t, uint8_t>{0, 1}, {1, 0}, {2, 3}}) {
        // The pair 2 to 3 tells a flipped bit from a logical not: a not would turn 2 into 0, while
        // flipping bit 0 keeps the upper bits.
        const SVGroupByte b{4, c.first};
        ASSERT_EQ(f.op->SetScreenGroupCanvasSwitch(0, &b), 0);
        EXPECT_EQ(f.Last().data, (Bytes{4, c.second})) << int(c.first);
    }
    // Switch rows send 1 for any non-zero byte, 0 for 0; byte rows the byte.
    const SVGroupByte off{4, 0};
    // The tables send 5 to the switch rows and see 1; this is the off state.
    ASSERT_EQ(f.op->SetScreenOnOrOff(0, &off), 0);
    EXPECT_EQ(f.Last().data, (Bytes{4, 0}));
    const SVGroupByte ff{4, 0xFF};
    // The Ex switch is a byte row, so 0xFF arrives whole and is not reduced to 1.
    ASSERT_EQ(f.op->SetScreenGroupCuttingLineSwitchEx(0, &ff), 0);
    EXPECT_EQ(f.Last().data, (Bytes{4, 0xFF}));

    // Layer coordinate with every switch off: only bit 3.
    const SVLayerCoordinate layer{4, 1, {0, 0, 0}, 0, {}, {}, 0};
    // Counterpart of the 0x0D in DisplayTable: with no switch contributing, what remains is the
    // bit the setter sets itself.
    ASSERT_EQ(f.op->SetInputLayerCoordinate(0, &layer), 0);
    EXPECT_EQ(f.Last().data[2], 0x08);

    // EDID, depth 10 and mode 2: flag word 0x2001; c to g stay zero outside mode 1.
    SVGroupEdid edid{};
    edid.group = 4;
    // Depth 10 sets bit 0, where 12 sets bit 1. Mode 2 starts at bit 12 and gives 0x2000, so the
    // word is 0x2001 and goes out as 0x01, 0x20.
    edid.bitDepth = 10;
    edid.mode = 2;
    std::memset(edid.c, 0xCC, sizeof edid.c);
    // Too wide for its byte, and c and g are filled too: the setter must neither check nor send
    // them in mode 2.
    edid.d = 300;
    edid.g = 0xFFFFFFFF;
    ASSERT_EQ(f.op->SetScreenGroupEDID(0, &edid), 0);
    const Bytes sent = f.Last().data;
    ASSERT_EQ(sent.size(), 268u);
    EXPECT_EQ(sent[9], 0x01);
    EXPECT_EQ(sent[10], 0x20);
    // From offset 11 to the end there are 268 - 11 = 257 bytes. A single one taken from c, d or g
    // would break the comparison.
    EXPECT_EQ(Bytes(sent.begin() + 11, sent.end()), Zeros(257));
    // Depths other than 10 and 12 set neither depth bit.
    for (const auto& d : {std::pair<uint32_t, uint8_t>{8, 0}, {12, 2}, {16, 0}}) {
        // The record is reused with mode 0; its switch and m were zero from the start. The depth
        // is then the sole source of flag bits, and the high byte of the word has to be 0.
        edid.bitDepth = d.first;
        edid.mode = 0;
        ASSERT_EQ(f.op->SetScreenGroupEDID(0, &edid), 0);
        EXPECT_EQ(f.Last().data[9], d.second) << d.first;
        EXPECT_EQ(f.Last().data[10], 0) << d.first;
    }
}

// Layer sources and output signals: the input and output look-ups.
TEST(VGroupSettings, SourcesAndSignals)
{
    SettingsFixture f;
    // No source: six zero address bytes, no input needed.
    const SVLayerSource none{4, 2, -1, 99};
    // The -1 means no source, and the setter succeeds although input 99 does not exist, so the
    // look-up must be skipped and not merely tolerated.
    ASSERT_EQ(f.op->SetInputLayerVideoSource(0, &none), 0);
    EXPECT_EQ(f.Last().data, (Bytes{4, 2, 0, 0, 0, 0, 0, 0}));
    // Removes the successful command above, so that the check for an empty list covers the three
    // refused calls alone.
    f.path.ClearCommands();
    // The input is looked up before the group is checked.
    const SVLayerSource unknownAndWide{300, 2, 3, 9};
    // Both checks would fail here, group 300 and input 9, and the input error wins. With the known
    // input in the next call the same group gives kTooWide, which fixes the order look-up first,
    // range second.
    EXPECT_EQ(f.op->SetInputLayerVideoSource(0, &unknownAndWide), kNoInput);
    const SVLayerSource knownAndWide{300, 2, 3, 1};
    EXPECT_EQ(f.op->SetInputLayerVideoSource(0, &knownAndWide), kTooWide);
    const SVLayerSource layerWide{4, 256, 3, 1};
    EXPECT_EQ(f.op->SetInputLayerVideoSource(0, &layerWide), kTooWide);
    EXPECT_TRUE(f.path.Commands().empty());

    // An output the processor does not have, or none: six zero bytes, and
    // the exchange's own result comes back.
    const int32_t refusedByPath = int32_t(0xE0830021);
    // Prepares a failing answer for the next exchange. It is used up by that exchange, since the
    // second signal call below succeeds.
    f.path.Script(tqtest::SPathAnswer{refusedByPath, {}});
    const SVGroupOutputSignal unknown{4, 1, 7, {}, 5};
    // Unlike an unknown input, an unknown output is not refused by the setter: the command goes
    // out with a zero address, and the error seen here is the scripted answer handed back
    // unchanged.
    EXPECT_EQ(f.op->SetScreenGroupOutputSignal(0, &unknown), refusedByPath);
    EXPECT_EQ(f.Last().data, (Bytes{4, 1, 0, 0, 0, 0, 0, 0}));
    const SVGroupOutputSignal noOutput{4, 1, -1, {}, 1};
    ASSERT_EQ(f.op->SetScreenGroupOutputSignal(0, &noOutput), 0);
    EXPECT_EQ(f.Last().data, (Bytes{4, 1, 0, 0, 0, 0, 0, 0}));
    // Counts the two signal commands since the list was cleared; the refused layer sources added
    // none.
    EXPECT_EQ(f.path.Commands().size(), 2u);
}

// The list-addressed picture settings: {-1} is one broadcast frame; a null list is refused.
TEST(VGroupSettings, ListTargets)
{
    SettingsFixture f;
    const int32_t all = -1;
    const SVGroupValue16 bright{4, 0x0102};
    // The setter takes a pointer and a count, so the broadcast is a list of one element holding
    // -1.
    ASSERT_EQ(f.op->SetScreenGroupBright(&all, 1, &bright), 0);
    const auto cmds = f.path.Commands();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].op, "SendCmdMulti");
    // The -1 is handed down as it stands and not expanded into the indices of known processors.
    EXPECT_EQ(cmds[0].targets, (std::vector<int32_t>{-1}));
    EXPECT_EQ(cmds[0].param2, 0); // a broadcast is not acknowledged per processor
    EXPECT_EQ(cmds[0].data, (Bytes{4, 2, 1}));
    f.path.ClearCommands();
    // The record is valid, so the refusal comes from the null list. It has the same code as a null
    // record.
    EXPECT_EQ(f.op->SetScreenGroupColorTemperature(nullptr, 1, &bright), int32_t(0xE0830001));
    EXPECT_TRUE(f.path.Commands().empty());
}

// Every screen-group setter: a null record gives 0xE0830001, missing information 0xE0830040; nothing is sent.
TEST(VGroupSettings, NullRecordsAndMissingInformation)
{
    // No closure captures anything; the record is the literal nullptr. The list setters still get
    // a valid processor list, so the null record is the one bad argument.
    const std::vector<std::pair<const char*, Call>> setters = {
        {"SetScreenGroupCuttingLineSwitch", [](CProcessorVOP& op) { return op.SetScreenGroupCuttingLineSwitch(0, nullptr); }},
        {"SetScreenGroupCuttingLineCoordinate",
         [](CProcessorVOP& op) { return op.SetScreenGroupCuttingLineCoordinate(0, nullptr); }},
        {"SetScreenGroupCuttingLineSwitchEx",
         [](CProcessorVOP& op) { return op.SetScreenGroupCuttingLineSwitchEx(0, nullptr); }},
        {"SetScreenGroupCuttingLineCoordinateEx",
         [](CProcessorVOP& op) { return op.SetScreenGroupCuttingLineCoordinateEx(0, nullptr); }},
        {"SetScreenOnOrOff", [](CProcessorVOP& op) { return op.SetScreenOnOrOff(0, nullptr); }},
        {"SetScreenLockScreen", [](CProcessorVOP& op) { return op.SetScreenLockScreen(0, nullptr); }},
        {"SetScreenTestMode", [](CProcessorVOP& op) { return op.SetScreenTestMode(0, nullptr); }},
        {"SetScreenTestModeRGB", [](CProcessorVOP& op) { return op.SetScreenTestModeRGB(0, nullptr); }},
        {"SetScreenGroupSeamsSwitch", [](CProcessorVOP& op) { return op.SetScreenGroupSeamsSwitch(0, nullptr); }},
        {"SetScreenGroupSeamsCrosshair", [](CProcessorVOP& op) { return op.SetScreenGroupSeamsCrosshair(0, nullptr); }},
        {"SetScreenGroupCameraCorrect", [](CProcessorVOP& op) { return op.SetScreenGroupCameraCorrect(0, nullptr); }},
        {"SetInputLayerVideoSource", [](CProcessorVOP& op) { return op.SetInputLayerVideoSource(0, nullptr); }},
        {"SetInputLayerCoordinate", [](CProcessorVOP& op) { return op.SetInputLayerCoordinate(0, nullptr); }},
        {"SetInputLayerOriginalCoordinate",
         [](CProcessorVOP& op) { return op.SetInputLayerOriginalCoordinate(0, nullptr); }},
        {"DeleteInputLayer", [](CProcessorVOP& op) { return op.DeleteInputLayer(0, nullptr); }},
        {"ChangeWindowOrder", [](CProcessorVOP& op) { return op.ChangeWindowOrder(0, nullptr); }},
        {"SetScreenGrounpSubtitleParam", [](CProcessorVOP& op) { return op.SetScreenGrounpSubtitleParam(0, nullptr); }},
        {"SetScreenGroupSubtitleCoordinate",
         [](CProcessorVOP& op) { return op.SetScreenGroupSubtitleCoordinate(0, nullptr); }},
        {"SetScreenGroupSubtitleSwitch", [](CProcessorVOP& op) { return op.SetScreenGroupSubtitleSwitch(0, nullptr); }},
        {"SetScreenGroupLogoCoordinate", [](CProcessorVOP& op) { return op.SetScreenGroupLogoCoordinate(0, nullptr); }},
        {"SetScreenGroupLogoSwitch", [](CProcessorVOP& op) { return op.SetScreenGroupLogoSwitch(0, nullptr); }},
        {"SetScreenGroupBright", [](CProcessorVOP& op) { return op.SetScreenGroupBright(kList, 2, nullptr); }},
        {"SetScreenGroupColorTemperatureSwitch",
         [](CProcessorVOP& op) { return op.SetScreenGroupColorTemperatureSwitch(kList, 2, nullptr); }},
        {"SetScreenGroupColorTemperature",
         [](CProcessorVOP& op) { return op.SetScreenGroupColorTemperature(kList, 2, nullptr); }},
        {"SetScreenGroupColorRed", [](CProcessorVOP& op) { return op.SetScreenGroupColorRed(0, nullptr); }},
        {"SetScreenGroupColorGreen", [](CProcessorVOP& op) { return op.SetScreenGroupColorGreen(0, nullptr); }},
        {"SetScreenGroupColorBlue", [](CProcessorVOP& op) { return op.SetScreenGroupColorBlue(0, nullptr); }},
        {"SetScreenGroupTone", [](CProcessorVOP& op) { return op.SetScreenGroupTone(0, nullptr); }},
        {"SetScreenGroupSaturation", [](CProcessorVOP& op) { return op.SetScreenGroupSaturation(0, nullptr); }},
        {"SetScreenGroupBrightCompensation",
         [](CProcessorVOP& op) { return op.SetScreenGroupBrightCompensation(0, nullptr); }},
        {"SetScreenGroupBrightContrast", [](CProcessorVOP& op) { return op.SetScreenGroupBrightContrast(0, nullptr); }},
        {"SetScreenLowBright", [](CProcessorVOP& op) { return op.SetScreenLowBright(0, nullptr); }},
        {"SetExactColorEnable", [](CProcessorVOP& op) { return op.SetExactColorEnable(0, nullptr); }},
        {"SetExactColorOutSpaceMode", [](CProcessorVOP& op) { return op.SetExactColorOutSpaceMode(0, nullptr); }},
        {"SetExactColorOutSpaceCustomColor",
         [](CProcessorVOP& op) { return op.SetExactColorOutSpaceCustomColor(0, nullptr); }},
        {"SetExactColorLCPColorMode", [](CProcessorVOP& op) { return op.SetExactColorLCPColorMode(0, nullptr); }},
        {"SetExactColorLCPMeasureColor", [](CProcessorVOP& op) { return op.SetExactColorLCPMeasureColor(0, nullptr); }},
        {"SetExactColorLCBColorMode", [](CProcessorVOP& op) { return op.SetExactColorLCBColorMode(0, nullptr); }},
        {"SetExactColorLCBStandColorSpace",
         [](CProcessorVOP& op) { return op.SetExactColorLCBStandColorSpace(0, nullptr); }},
        {"SetExactColorLCBLuminance", [](CProcessorVOP& op) { return op.SetExactColorLCBLuminance(0, nullptr); }},
        {"SetExactColorLCBMeasureColor", [](CProcessorVOP& op) { return op.SetExactColorLCBMeasureColor(0, nullptr); }},
        {"SetHdrMode", [](CProcessorVOP& op) { return op.SetHdrMode(0, nullptr); }},
        {"SetHdrDynamicCalibra", [](CProcessorVOP& op) { return op.SetHdrDynamicCalibra(0, nullptr); }},
        {"SetScreenGroupName", [](CProcessorVOP& op) { return op.SetScreenGroupName(0, nullptr); }},
        {"SetScreenGroupEDID", [](CProcessorVOP& op) { return op.SetScreenGroupEDID(0, nullptr); }},
        {"SetScreenGroupSwitchover", [](CProcessorVOP& op) { return op.SetScreenGroupSwitchover(0, nullptr); }},
        {"SetScreenGroupCanvas", [](CProcessorVOP& op) { return op.SetScreenGroupCanvas(0, nullptr); }},
        {"SetScreenGroupCanvasSwitch", [](CProcessorVOP& op) { return op.SetScreenGroupCanvasSwitch(0, nullptr); }},
        {"SetScreenGroupCanvasEx", [](CProcessorVOP& op) { return op.SetScreenGroupCanvasEx(0, nullptr); }},
        {"SetScreenGroupOutputSplice", [](CProcessorVOP& op) { return op.SetScreenGroupOutputSplice(0, nullptr); }},
        {"SetScreenGroupOutputName", [](CProcessorVOP& op) { return op.SetScreenGroupOutputName(0, nullptr); }},
        {"SetScreenGroupOutputSignal", [](CProcessorVOP& op) { return op.SetScreenGroupOutputSignal(0, nullptr); }},
        {"SetScreenGroupOutputCoordinate",
         [](CProcessorVOP& op) { return op.SetScreenGroupOutputCoordinate(0, nullptr); }},
    };
    // The 21 display setters and the 32 picture setters of the two tables above.
    ASSERT_EQ(setters.size(), 53u);
    // Two fixtures serve the whole loop, one with the processor's information and one built
    // without it. Sharing them is fine because no call may send anything, which is checked once
    // after the loop.
    SettingsFixture with;
    SettingsFixture without(false);
    for (const auto& s : setters) {
        EXPECT_EQ(s.second(*with.op), int32_t(0xE0830001)) << s.first;
        // The same call with the same null record gives another code here, so each setter must
        // look for the information before it looks at the record. Swapping these two checks in a
        // setter would fail this line.
        EXPECT_EQ(s.second(*without.op), int32_t(0xE0830040)) << s.first;
    }
    EXPECT_TRUE(with.path.Commands().empty());
    EXPECT_TRUE(without.path.Commands().empty());
    // Without information even a whole record is refused.
    const SVGroupByte on{4, 1};
    // One setter for a single processor and, below, one for a list, both with valid records, so
    // that the code cannot be owed to the null pointer.
    EXPECT_EQ(without.op->SetScreenOnOrOff(0, &on), int32_t(0xE0830040));
    const SVGroupValue16 bright{4, 1};
    EXPECT_EQ(without.op->SetScreenGroupBright(kList, 2, &bright), int32_t(0xE0830040));
    EXPECT_TRUE(without.path.Commands().empty());
}

// On the wire through the V analyser and a TCP chain: a group setter with
// sub-command and flags to one processor, and a list setter to every processor.
TEST(VGroupSettings, FramesOnTheWire)
{
    // The calls run inside the helper, which returns the raw requests; their order is the order of
    // the calls.
    const auto requests = FramesOnTheWire(2, [](CProcessorVOP& op) {
        // The value 0 appears as 1 on the wire, because the canvas switch is sent with its lowest
        // bit inverted.
        const SVGroupByte on{4, 0};
        EXPECT_EQ(op.SetScreenGroupCanvasSwitch(5, &on), 0);
        const int32_t all = -1;
        // Again two different bytes: 0x0180 must end the frame as 0x80, 0x01.
        const SVGroupValue16 bright{6, 0x0180};
        EXPECT_EQ(op.SetScreenGroupBright(&all, 1, &bright), 0);
    });
    ASSERT_EQ(requests.size(), 2u);
    // A 16-byte header with zeros wherever nothing is set below. The command 0x1073 fills bytes 0
    // and 1, low byte first; the length of 18 counts the header and the two payload bytes.
    Bytes single(16, 0);
    single[0] = 0x73;
    single[1] = 0x10;
    single[2] = 1;  // sub-command
    single[3] = 18; // frame length
    single[7] = 5;  // processor
    single[9] = 2;  // flags
    single.insert(single.end(), {4, 1});
    EXPECT_EQ(requests[0], single);
    // The header of the list setter: command 0x1050, sub-command and flags left at 0, and a length
    // of 16 + 3 = 19. The target -1 fills both bytes 7 and 8 with 0xFF, which shows that the
    // processor field is 16 bits wide.
    Bytes broadcast(16, 0);
    broadcast[0] = 0x50;
    broadcast[1] = 0x10;
    broadcast[3] = 19;
    broadcast[7] = 0xFF;
    broadcast[8] = 0xFF;
    broadcast.insert(broadcast.end(), {6, 0x80, 0x01});
    EXPECT_EQ(requests[1], broadcast);
}

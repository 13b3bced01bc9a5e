// Protects the sending of recorded differences: one command per entry in
// list order to the one processor, the walk stopping at the first refusal,
// every value record released exactly once, kinds without a command passed
// over, and the model's own difference records reaching the link as the
// command's argument records.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "VelmoraTQModel/CabinetLayoutCommands.h"
#include "VelmoraTQModel/IDynaGamut.h"
#include "VelmoraTQModel/IInputSignal.h"
#include "VelmoraTQModel/IViewParam.h"
#include "runtime/DifferenceSender.h"
#include "support/AssertCapture.h"
#include "support/control/FakePelorinOP.h"
#include "tqcommon/Guid.h"

namespace {

using tqtest::CFakePelorinOP;

// Counts its own destruction; a moved-from one does not count.
struct Counted {
    explicit Counted(std::shared_ptr<int> c) : count(std::move(c)) {}
    // Moving empties the source pointer, so temporaries passed through Cmd and push_back leave the
    // count at zero. Declaring this constructor also removes the implicit copy, so one value can
    // only ever add one to the count.
    Counted(Counted&& other) noexcept : count(std::move(other.count)) {}
    ~Counted()
    {
        if (count)
            ++*count;
    }
    std::shared_ptr<int> count;
};

// Sixteen different bytes, so a null or shuffled identity cannot compare equal by accident.
const GUID kProcessor = tq::GuidFromBytes(std::array<uint8_t, 16>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}.data());

// The default argument lets KindTable build a value-initialised record from the type alone, as in
// Cmd<bool>(10). Elsewhere T is deduced from the value, so the literal's type decides what the
// payload holds.
template <class T>
SDeviceCommand Cmd(int32_t kind, T value = T())
{
    return SDeviceCommand(kind, std::move(value));
}

// Release is judged by the payload being empty. The entries themselves stay in the list after
// sending, so a caller can still walk it; an empty list counts as released.
bool AllReleased(const SDeviceCommandList& list)
{
    for (const auto& entry : list) {
        if (entry.payload)
            return false;
    }
    return true;
}

TEST(SendDifferences, EmptyListAndKindsWithoutCommandSendNothingAndSucceed)
{
    CFakePelorinOP pelorin;
    SDeviceCommandList empty;
    EXPECT_TRUE(tqctl::SendDifferenceList(pelorin, kProcessor, empty));

    auto released = std::make_shared<int>(0);
    SDeviceCommandList list;
    // These are the edges and gaps of the kinds that have commands: 0 and 1 lie below the first,
    // 36 and 99 to 101 between others, 117 and 500 above the last, and -1 is negative. None may
    // end the walk or count as a failure.
    for (int32_t kind : {0, 1, 36, 99, 100, 101, 117, 500, -1})
        list.push_back(Cmd(kind, Counted(released)));
    EXPECT_TRUE(tqctl::SendDifferenceList(pelorin, kProcessor, list));
    EXPECT_TRUE(pelorin.Calls().empty());
    // Nine kinds with one payload each give nine releases, although no command took any of them.
    EXPECT_EQ(*released, 9);
    EXPECT_TRUE(AllReleased(list));
}

TEST(SendDifferences, ARefusedCommandEndsTheWalkAndEveryRecordIsReleasedOnce)
{
    CFakePelorinOP pelorin;
    // One queued result makes only the first SetHDREnable call fail; the grid command before it
    // keeps the fake's normal answer.
    pelorin.QueueResults("SetHDREnable", {-5});
    auto released = std::make_shared<int>(0);
    SDeviceCommandList list;
    list.push_back(Cmd(58, SPrcGridInfo{1, 2, 3, 4, 5}));
    list.push_back(Cmd(59, true));                            // refused
    list.push_back(Cmd(60, true));                            // never sent
    // Placed behind the refusal on purpose. Kind 0 has no command, so its count can only come from
    // the clean-up of entries the walk never reached.
    list.push_back(Cmd(0, Counted(released)));
    EXPECT_FALSE(tqctl::SendDifferenceList(pelorin, kProcessor, list));
    // The refused call is still recorded, because it did reach the link. What must be missing is
    // the command of kind 60.
    EXPECT_EQ(pelorin.CallNames(), (std::vector<std::string>{"SetGridInfo", "SetHDREnable"}));
    // Zero would mean that a refusal leaks the remaining records, two that a record is destroyed
    // both by the walk and by the clean-up.
    EXPECT_EQ(*released, 1);
    EXPECT_TRUE(AllReleased(list));
}

TEST(SendDifferences, EveryCommandGoesToTheOneProcessorInListOrder)
{
    CFakePelorinOP pelorin;
    SDeviceCommandList list;
    // The kinds run 115, 114, 41, so sending sorted by kind would be noticed.
    list.push_back(Cmd<bool>(115, true));
    list.push_back(Cmd<bool>(114, false));
    list.push_back(Cmd<int32_t>(41, 230));
    EXPECT_TRUE(tqctl::SendDifferenceList(pelorin, kProcessor, list));
    const auto calls = pelorin.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "SetDynamicEnable");
    EXPECT_EQ(calls[1].name, "SetAlwaysDisplay");
    EXPECT_EQ(calls[2].name, "SetGamma");
    using Flag = std::tuple<GUID, bool>;
    using Number = std::tuple<GUID, int32_t>;
    // The outer parentheses keep the comma in the template list from splitting the macro's
    // arguments. The Flag and Number aliases serve the same purpose on the expected side.
    EXPECT_EQ((*calls[0].Args<GUID, bool>()), Flag(kProcessor, true));
    EXPECT_EQ((*calls[1].Args<GUID, bool>()), Flag(kProcessor, false));
    EXPECT_EQ((*calls[2].Args<GUID, int32_t>()), Number(kProcessor, 230));
}

TEST(SendDifferences, ClearingKindsSendTheIdentityAlone)
{
    CFakePelorinOP pelorin;
    SDeviceCommandList list;
    // These three kinds are absent from the table below because they carry no value: the entry has
    // a code and an empty payload. An empty payload must therefore not be treated as an error in
    // general.
    for (int32_t kind : {23, 37, 57}) {
        SDeviceCommand bare;
        bare.code = kind;
        list.push_back(std::move(bare));
    }
    EXPECT_TRUE(tqctl::SendDifferenceList(pelorin, kProcessor, list));
    const auto calls = pelorin.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "Clear3DLUTData");
    EXPECT_EQ(calls[1].name, "ClearCustomPicture");
    EXPECT_EQ(calls[2].name, "ClearBackground");
    // Args answers null unless the requested types match the whole argument list, so a non-null
    // result shows that the identity was the only argument.
    for (const auto& call : calls)
        EXPECT_NE(call.Args<GUID>(), nullptr) << call.name;
}

TEST(SendDifferences, AValueThatDoesNotFitItsKindIsRefusedAndReported)
{
    // Must exist before the send, so that the report raised during the walk is caught and counted.
    tqtest::AssertCapture reports;
    CFakePelorinOP pelorin;
    SDeviceCommandList list;
    // The type is spelled out to get a number where the kind expects bool. The 1 is not converted
    // to true; the type itself has to fit.
    list.push_back(Cmd<int32_t>(59, 1));  // 59 takes a flag
    // Valid on its own, yet not sent: a misfit ends the walk just as a refusal by the processor
    // does. Its payload must be released all the same.
    list.push_back(Cmd<bool>(60, true));
    EXPECT_FALSE(tqctl::SendDifferenceList(pelorin, kProcessor, list));
    EXPECT_TRUE(pelorin.Calls().empty());
    EXPECT_EQ(reports.Count(), 1u);
    EXPECT_TRUE(AllReleased(list));
}

// Each kind names exactly one command.
TEST(SendDifferences, KindTable)
{
    // A row holds a function and not a finished command, so the const table can hand out a fresh
    // record that the list takes by move and the sender may empty. Lambdas without captures
    // convert to this plain pointer type.
    struct Case {
        SDeviceCommand (*make)();
        const char* command;
    };
// T passes through as one macro argument, so a type with a comma of its own would need an alias
// first. The T given here is the exact payload type the sender must accept for that kind.
#define KIND(k, T, name) {[] { return Cmd<T>(k); }, name}
    const Case cases[] = {
        KIND(2, SPrcSignalEdid, "SetSignalEDID"), KIND(3, SPrcSignalFormat, "SetSignalFormat"),
        KIND(4, SPrcGlobalHdr, "SetGlobalHDRInfo"), KIND(5, SPrcSignalColorAdjust, "SetSignalColorAdjust"),
        KIND(6, SPrcSignalRgb, "SetSignalHightlight"), KIND(7, SPrcSignalRgb, "SetSignalShadow"),
        KIND(8, SPrcColorSpace, "SetSignalColorspace"), KIND(9, SPrcSignalBalance, "SetSignalBalance"),
        KIND(10, bool, "SetColorRepalceEnable"), KIND(11, SPrcOriTargetColor, "SetOriTargetColor"),
        KIND(12, SPrcReplaceRule, "SetReplaceRule"), KIND(13, SPrcColorReplaceShow, "SetColorReplaceShow"),
        KIND(14, bool, "SetPrismoraEnable"), KIND(15, SPrcColorHsv, "SetColorHSV"),
        KIND(16, SPrcColorRgb, "SetColorRGB"), KIND(17, bool, "SetColorCurvesEnable"),
        KIND(18, int32_t, "SetCurCurvesType"), KIND(19, bool, "SetCurCurvesLock"),
        KIND(20, SPrcCurvesPosition, "SetCurvesPosition"), KIND(21, SPrcCurvesTable, "SetCurvesTable"),
        KIND(22, bool, "Set3DLUTEnable"), KIND(24, int32_t, "Set3DLUTStrength"),
        KIND(25, SPrc3DLutFileInfo, "Set3DLUTFileInfo"), KIND(26, std::vector<SPrcCubePosition>, "Set3DLUTTable"),
        KIND(27, bool, "SetScalerEnable"), KIND(28, SPrcRect, "SetViewportRect"),
        KIND(29, int32_t, "SetViewportScalerMode"), KIND(30, int32_t, "SetActiveAreaAspectRatio"),
        KIND(31, SPrcRect, "SetActiveAreaRect"), KIND(32, SPrcTestpatternFormat, "SetTestpatternFormat"),
        KIND(33, SPrcPatternAdjustment, "SetAdjustment"), KIND(34, SPrcRgb, "SetCustomColor"),
        KIND(35, SPrcPicture, "ImportPicture"), KIND(38, int32_t, "SetBlackoutFadeTime"),
        KIND(39, SPrcGlobalBrightness, "SetGlobalBrightness"), KIND(40, SPrcColorTemperature, "SetGlobalColorTemperature"),
        KIND(41, int32_t, "SetGamma"), KIND(42, SPrcLightScience, "SetLightScience"),
        KIND(43, SPrcColorGain, "SetColorGain"), KIND(44, int32_t, "SetVideoNetworkBitDepth"),
        KIND(45, int32_t, "SetAdditionalVideoDelay"), KIND(46, SPrcGenlockSource, "SetGenlockSource"),
        KIND(47, SPrcPhaseOffset, "SetPhaseOffset"), KIND(48, SPrcFramerateMulti, "SetFramerateMulti"),
        KIND(49, std::vector<SPrcFrameMultiplexing>, "SetFrameMultiplexing"), KIND(50, SPrcShutterSync, "SetShuttersync"),
        KIND(51, int32_t, "SetFailOverRole"), KIND(52, int32_t, "SetFailOverBehavior"),
        KIND(53, std::vector<SPrcPortBackup>, "SetNetportBackup"), KIND(54, SPrcCanvasSize, "SetCanvasSizeFramerate"),
        KIND(55, SPrcBackgroundConfig, "SetBackgroundConfig"), KIND(56, SPrcPicture, "ImportBackground"),
        KIND(58, SPrcGridInfo, "SetGridInfo"), KIND(59, bool, "SetHDREnable"),
        KIND(60, bool, "SetCanvasEditEnable"), KIND(61, bool, "SetShowGroupName"),
        KIND(62, SPrcViewScaling, "SetViewScalingOffset"), KIND(63, SPrcNewLayer, "AddNewLayer"),
        KIND(64, std::string, "DeleteLayer"), KIND(65, SPrcIdName, "SetLayerName"),
        KIND(66, SPrcIdInt, "SetLayersZorder"), KIND(67, SPrcIdFlag, "SetLayersShow"),
        KIND(68, SPrcNewGroup, "AddNewGroup"), KIND(69, std::string, "DeleteGroup"),
        KIND(70, SPrcIdName, "SetGroupName"), KIND(71, SPrcGroupColor, "SetGroupColor"),
        KIND(72, SPrcIdFlag, "SetGroupLock"), KIND(73, SPrcIdPosition, "SetGroupPositon"),
        KIND(74, SPrcGroupOverrideColor, "SetGroupOverrideColor"), KIND(75, SPrcGroupOverrideGain, "SetGroupOverrideGain"),
        KIND(76, SPrcCabinet, "AddNewCabinet"), KIND(77, std::vector<std::string>, "DeleteCabinet"),
        KIND(78, SPrcIdInt, "SetCabinetZOrder"), KIND(79, SPrcCabinetsText, "SetCabinetBelongLayer"),
        KIND(80, SPrcCabinetsText, "SetCabinetBelongGroup"), KIND(81, SPrcCabinetsParamType, "SetCabinetParamType"),
        KIND(82, std::vector<SPrcIdPosition>, "SetCabinetPosition"), KIND(83, std::vector<SPrcIdInt>, "SetCabinetStringIndex"),
        KIND(84, SPrcCabinetsFlag, "SetCabinetLocked"), KIND(85, SPrcCabinetsOverrideGain, "SetCabinetOverrideGain"),
        KIND(86, std::vector<SPrcUsedParamColorSpace>, "SetUsedParamColorSpace"),
        KIND(87, std::vector<SPrcCabinet>, "AddMultiCabinet"), KIND(88, SPrcPortColor, "SetNetworkPortColor"),
        KIND(89, int32_t, "CancelPreset"), KIND(90, SPrcPresetName, "SetPresetName"),
        KIND(91, SPrcPresetConfig, "SetPresetConfig"), KIND(92, int32_t, "LoadPreset"),
        KIND(93, SPrcNewSignalLayer, "AddNewSignalLayer"), KIND(94, SPrcIdFlag, "DeleteSignalLayer"),
        KIND(95, SPrcIdFlag, "LockSignalLayer"), KIND(96, SPrcSignalLayerScaler, "SetSignalLayerScaler"),
        KIND(97, std::vector<SPrcIdInt>, "SetSignalLayerZOrder"), KIND(98, SPrcSignalCut, "SetSignalCutInfo"),
        KIND(102, bool, "SetBInputAlert"), KIND(103, SPrcInputSignalAlert, "SetInputSignalInfo"),
        KIND(104, bool, "SetCableErrorRate"), KIND(105, SPrcAlertLimit, "SetRcvTemperatureInfo"),
        KIND(106, SPrcAlertLimit, "SetRcvHumidity"), KIND(107, SPrcVoltages, "SetVoltage"),
        KIND(108, bool, "SetPSU"), KIND(109, bool, "SetBFan"), KIND(110, bool, "SetBEmailNotify"),
        KIND(111, bool, "SetBRecoveryNotify"), KIND(112, SPrcSenderMail, "SetSenderMail"),
        KIND(113, std::vector<SPrcReceiverMail>, "SetReceiverMails"), KIND(114, bool, "SetAlwaysDisplay"),
        KIND(115, bool, "SetDynamicEnable"), KIND(116, SPrcColorSpace, "SetDynaColorSpace"),
    };
#undef KIND
    // A new fake for each row keeps its call list to that row, so the comparison below proves one
    // command and no extra one. When adding a kind, add its row here; nothing else in this loop
    // changes.
    for (const Case& c : cases) {
        CFakePelorinOP pelorin;
        SDeviceCommandList list;
        list.push_back(c.make());
        // Read from the built entry, so a failure message names the kind whose row is wrong.
        const int32_t kind = list.front().code;
        EXPECT_TRUE(tqctl::SendDifferenceList(pelorin, kProcessor, list)) << kind;
        EXPECT_EQ(pelorin.CallNames(), (std::vector<std::string>{c.command})) << kind;
    }
}

// The model's difference records arrive as the command's argument records.
TEST(SendDifferences, ModelRecordsBecomeTheCommandsArguments)
{
    CFakePelorinOP pelorin;
    SDeviceCommandList list;
    SSignalMask mask{1, 2, 3, 4, 5};
    // The kinds are the same as in the table, but the payloads are the model's types. Kind 116,
    // for example, has to accept SDynaColorSpaceCommand as well as SPrcColorSpace.
    list.push_back(Cmd(2, SSignalEDIDCommand{mask, 1920, 1080, 6000, 2, 10}));
    list.push_back(Cmd(58, SGridCommand{10, 20, 30, 0, 64}));
    list.push_back(Cmd(64, SCmdId{"LAYER"}));
    // The values differ by position, so a swapped field shows up: the third, 2, must arrive as
    // stringIndex, the sixth, G, as groupId and the last, 64, as height.
    list.push_back(Cmd(87, std::vector<SCmdCabinet>{SCmdCabinet{"CAB", 1, 2, 3, "L", "G", 7, 10, 20, 128, 64}}));
    SDynaColorSpaceCommand space;
    // The two records name their fields differently, so the conversion has to pair them by
    // meaning: enQuickSet 3 arrives as globalSelect, whiteTargetX as whiteX, and the number in
    // bHDMInfoframe as the flag hdmiConvert.
    space.enQuickSet = 3;
    space.whiteTargetX = 31270;
    space.bHDMInfoframe = 1;
    list.push_back(Cmd(116, space));
    // The test keeps its own reference. The sender releases the record's share, and without this
    // one the bytes could be gone before the pointer comparison at the end.
    auto bytes = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{0xFF, 0xD8, 0xFF});
    list.push_back(Cmd(56, SPictureCommand{3, bytes}));
    // Fatal on failure, since the checks below index the calls and dereference their arguments.
    ASSERT_TRUE(tqctl::SendDifferenceList(pelorin, kProcessor, list));

    const auto calls = pelorin.Calls();
    ASSERT_EQ(calls.size(), 6u);
    const SPrcSignalEdid& edid = std::get<1>(*calls[0].Args<GUID, SPrcSignalEdid>());
    EXPECT_EQ(edid.signal, mask);
    EXPECT_EQ(edid.width, 1920);
    EXPECT_EQ(edid.framerate, 6000);
    EXPECT_EQ(edid.bitDepth, 10);
    const SPrcGridInfo& grid = std::get<1>(*calls[1].Args<GUID, SPrcGridInfo>());
    // With 10, 20, 30, 0, 64 sent, blue is the third value, alpha the fourth and spacing the
    // fifth. The zero alpha must pass as a real value and not be replaced.
    EXPECT_EQ(grid.blue, 30);
    EXPECT_EQ(grid.alpha, 0);
    EXPECT_EQ(grid.spacing, 64);
    // The model wraps the identity in a record, while the command takes the bare text.
    EXPECT_EQ(std::get<1>(*calls[2].Args<GUID, std::string>()), "LAYER");
    const auto& cabinets = std::get<1>(*calls[3].Args<GUID, std::vector<SPrcCabinet>>());
    ASSERT_EQ(cabinets.size(), 1u);
    EXPECT_EQ(cabinets[0].cabinetId, "CAB");
    EXPECT_EQ(cabinets[0].stringIndex, 2);
    EXPECT_EQ(cabinets[0].groupId, "G");
    EXPECT_EQ(cabinets[0].height, 64);
    const SPrcColorSpace& dyna = std::get<1>(*calls[4].Args<GUID, SPrcColorSpace>());
    EXPECT_EQ(dyna.globalSelect, 3);
    EXPECT_EQ(dyna.whiteX, 31270);
    EXPECT_TRUE(dyna.hdmiConvert);
    const SPrcPicture& picture = std::get<1>(*calls[5].Args<GUID, SPrcPicture>());
    EXPECT_EQ(picture.length, 3);
    // Compares addresses, not contents: the picture bytes reach the link without being copied. The
    // recorded pointer does not own them, so whoever reads it needs the buffer to be alive still.
    EXPECT_EQ(picture.data, bytes->data());
}

} // namespace

// Protects the processor-basic control: board and chip names, the defaults
// without a processor, setters that store in the model only after the
// processor accepted the command, and renaming to the held name.
#include "VelmoraTQModel/IHealthSetting.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "prcbasic/ProcessorBasicControl.h"
#include "ProtocolFixture.h"

namespace tqtest {
namespace {

// Calls the control against a scripted device: SetResult fixes what a named command returns,
// CountOf and Calls show what was sent, and the model features and processor list show what was
// kept. The refusal tests give a command a negative result, check that the old value stays, and
// compare that with an accepted call. Events of the control itself go to basicObserver, apart from
// those the fixture records.
class ProcessorBasicControlTest : public ProtocolFixture {
protected:
    ProcessorBasicControlTest() { basic.Attach(&basicObserver); }
    // Members are destroyed only after this body, basicObserver before basic, so detaching here
    // keeps the control from holding a pointer to a destroyed observer.
    ~ProcessorBasicControlTest() override { basic.Detach(&basicObserver); }
    CProcessorBasicControl basic;
    CRecordingObserver basicObserver;
};

TEST_F(ProcessorBasicControlTest, BoardAndChipNames)
{
    struct SSlotCase {
        int slot, type, variant;
        const char* name;
    };
    // The slot gives the number and the type gives the rest: slots 16 and 17 are INPUT1 and
    // INPUT2, slots 24 and 30 are OUTPUT1 and OUTPUT7. The variant matters for type 96, where 2
    // gives a name and 3 gives an empty one. Type 240 is named without a number, and type 50 gives
    // "Unknown".
    const SSlotCase slotCases[] = {
        {16, 17, 0, "INPUT1_HDMIx4"}, {24, 128, 0, "OUTPUT1_10G FIBERx2"}, {17, 96, 2, "INPUT2_3IN1_DP"},
        {16, 96, 3, ""},              {30, 135, 0, "OUTPUT7_10G FIBERx4"}, {1, 240, 0, "Main board"},
        {3, 50, 0, "Unknown"},
    };
    for (const SSlotCase& c : slotCases)
        EXPECT_EQ(basic.GetBoardSlotName(c.slot, c.type, c.variant), QString::fromUtf8(c.name)) << c.type;

    // Unlike the slot name, a type without a name gives an empty text here, not "Unknown".
    const std::pair<int, const char*> types[] = {{16, ""}, {160, "DVIx4"}, {19, "12G_SDIx4"}, {132, "1G PORTx20"},
                                                 {248, "Front panel"}, {7, ""}};
    for (const auto& t : types)
        EXPECT_EQ(basic.GetBoardTypeName(t.first), QString::fromUtf8(t.second)) << t.first;
    EXPECT_EQ(basic.GetChipTypeName(3), QStringLiteral("LT8668sx"));
    EXPECT_EQ(basic.GetChipTypeName(4), QString());
}

TEST_F(ProcessorBasicControlTest, DefaultsWithoutAProcessor)
{
    // With no node selected the GetCur calls have no processor to read; the calls that take an id
    // get a random one that matches nothing.
    g_pRuntimeData->SetSelectedNodes({});
    EXPECT_EQ(basic.GetCurPrcType(), 65280);
    EXPECT_EQ(basic.GetPrcType(QUuid::createUuid()), 0);
    const SPrcNetworkParam link = basic.GetDeviceLinkInfo(QUuid::createUuid());
    EXPECT_EQ(link, (SPrcNetworkParam{false, 0, 0, 0, 9999}));
    // Two limits share one 64-bit value: 2 in the low 32 bits and 30 in the high 32 bits.
    const uint64_t limits = basic.GetLogLimits();
    EXPECT_EQ(static_cast<uint32_t>(limits), 2u);
    EXPECT_EQ(static_cast<uint32_t>(limits >> 32), 30u);
    EXPECT_DOUBLE_EQ(basic.GetCurFrameRate(), 2.0);
    EXPECT_EQ(basic.GetCurProjectIdText(), QStringLiteral("--"));
    EXPECT_EQ(basic.GetFramerateMultiMode(), 2);
    EXPECT_EQ(basic.GetCurGenlockSource().signalType, -1);
}

TEST_F(ProcessorBasicControlTest, RefusedHealthSettingChangesNothing)
{
    CModelProcessor current;
    auto* health = current.Feature<IHealthSetting>(tqiid::IHealthSetting);
    SHealthSetting before;
    health->GetHealthSetting(before);

    device.pelorin.SetResult("SetBFan", -1);
    // The opposite of the held value is sent, so a store despite the refusal would show.
    basic.SetFan(!before.bFan);
    SHealthSetting after;
    health->GetHealthSetting(after);
    EXPECT_EQ(after.bFan, before.bFan);
    // The command did go out once; it is the device's answer that stops the store and the event.
    EXPECT_EQ(device.pelorin.CountOf("SetBFan"), 1u);
    EXPECT_TRUE(basicObserver.Codes().empty());

    device.pelorin.SetResult("SetBFan", 0);
    // The same value again now counts as a change, because the refused call left the old one in
    // the model.
    basic.SetFan(!before.bFan);
    health->GetHealthSetting(after);
    EXPECT_EQ(after.bFan, !before.bFan);
    EXPECT_EQ(basicObserver.Codes(), std::vector<int>{28});
}

TEST_F(ProcessorBasicControlTest, HealthRecordsAreSentInTheProcessorsUnits)
{
    CModelProcessor current;
    SRcvVoltageAlert voltage;
    voltage.bVoltage2 = true;
    voltage.dVoltage2Min = 4.6;
    voltage.dVoltage2Max = 5.35;
    basic.SetVoltage(voltage);
    const auto calls = device.pelorin.Calls();
    ASSERT_FALSE(calls.empty());
    // The argument types must match those of the recorded command; the null check stops the test
    // before args is dereferenced.
    const auto* args = calls.back().Args<GUID, SPrcVoltages>();
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(std::get<0>(*args), current.Id());
    EXPECT_TRUE(std::get<1>(*args).voltage[1].alert);
    // Voltages travel as whole hundredths, and voltage 2 sits at index 1. The conversion has to
    // round: 4.6 * 100 is slightly below 460 in double arithmetic, so cutting off the fraction
    // would send 459.
    EXPECT_EQ(std::get<1>(*args).voltage[1].minimum, 460);
    EXPECT_EQ(std::get<1>(*args).voltage[1].maximum, 535);

    SRcvTemperatureAlert temperature;
    temperature.dRcvTemperature = 70.0;
    basic.SetRcvTemperature(temperature);
    SHealthSetting stored;
    current.Feature<IHealthSetting>(tqiid::IHealthSetting)->GetHealthSetting(stored);
    EXPECT_DOUBLE_EQ(stored.sRcvTemperature.dRcvTemperature, 70.0);
    // The voltage stored earlier must survive the temperature setter, as both are parts of one
    // health record.
    EXPECT_DOUBLE_EQ(stored.sRcvVoltage.dVoltage2Max, 5.35);
}

TEST_F(ProcessorBasicControlTest, RenamingToTheHeldNameSendsButRenamesNothing)
{
    CModelProcessor current;
    auto* status = current.Feature<IPrcStatusData>(tqiid::IPrcStatusData);
    status->SetPrcName("Stage");
    // The list name deliberately differs from the held name, so a rename that wrongly reached the
    // list would replace it.
    g_pPrcListData->SetProcessorName(current.QId(), QStringLiteral("list name"));
    basic.SetCurPrcName(QStringLiteral("Stage"));
    // Equal names do not stop the command; only the list update and the event are left out.
    EXPECT_EQ(device.pelorin.CountOf("SetPrcName"), 1u);
    SProcessorNode node;
    ASSERT_TRUE(g_pPrcListData->GetProcessor(current.QId(), node));
    EXPECT_EQ(node.name, QStringLiteral("list name"));
    EXPECT_TRUE(basicObserver.Codes().empty());

    basic.SetCurPrcName(QStringLiteral("Foyer"));
    ASSERT_TRUE(g_pPrcListData->GetProcessor(current.QId(), node));
    EXPECT_EQ(node.name, QStringLiteral("Foyer"));
    EXPECT_EQ(basicObserver.Codes(), std::vector<int>{24});

    device.pelorin.SetResult("SetPrcName", -5);
    basic.SetCurPrcName(QStringLiteral("Refused"));
    // "Foyer" was accepted and stored before; the refused name must not replace it.
    EXPECT_EQ(status->GetPrcName(), "Foyer");
}

TEST_F(ProcessorBasicControlTest, NetworkIsStoredWithTheListAddressOnlyWhenAccepted)
{
    CModelProcessor current;
    const SPrcNetworkParam network{false, 0xC0A8000A, 0xFFFFFF00, 0xC0A80001, 9999};
    device.pelorin.SetResult("SetPrcNetwork", -7);
    // The device's code is handed back unchanged, so the caller can tell one refusal from another.
    EXPECT_EQ(basic.SetCurPrcNetwork(network), -7);
    EXPECT_NE(basic.GetCurNetworkInfo(), network);
    device.pelorin.SetResult("SetPrcNetwork", 0);
    EXPECT_EQ(basic.SetCurPrcNetwork(network), 0);
    EXPECT_EQ(basic.GetCurNetworkInfo(), network);
    SProcessorNode node;
    ASSERT_TRUE(g_pPrcListData->GetProcessor(current.QId(), node));
    // An accepted change also reaches the processor list, which keeps its own copy of the address.
    // The cast compares it as unsigned, since the top bit of this value is set.
    EXPECT_EQ(static_cast<uint32_t>(node.address.ip), 0xC0A8000Au);
}

TEST_F(ProcessorBasicControlTest, RearLedSettersKeepTheOtherField)
{
    CModelProcessor current;
    basic.SetRearLedState(1, 1);
    // The command always carries both fields, so this setter has to fill in the one it was not
    // given: after (1, 1), setting 0 must send false together with the earlier 1.
    basic.SetCabinetRearLed(0);
    const auto calls = device.pelorin.Calls();
    const auto* args = calls.back().Args<GUID, bool, int32_t>();
    ASSERT_NE(args, nullptr);
    EXPECT_FALSE(std::get<1>(*args));
    EXPECT_EQ(std::get<2>(*args), 1);
    EXPECT_EQ(basic.GetCabinetRearLed(), 0);
    EXPECT_EQ(basic.GetOnlyRearIndicator(), 1);
}

} // namespace
} // namespace tqtest

// Protects the receiving-card operation control as a whole: its operations
// keep the GUI libraries' table order; construction follows the stored mode
// (search mode, host type, and in network-interface mode a selected
// placeholder processor that detection can use); the mode switch clears the
// models only on a change, and into network-interface mode makes a new
// placeholder current at once; the adapter refresh restarts the sender only
// until the link has been seen up; the adapter choice moves the sender only
// when it sends elsewhere; the slots other work fills answer failure.
#include <gtest/gtest.h>

#include "RcvOpScene.h"
#include "VelmoraTQControl/RunStartAdapter.h"
#include "rcvop/RunStartAdapter.h"
#include "VelmoraTQModel/IConfigData.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IOutputPort.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/PrcListDataDefine.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "base/ModelAccess.h"
#include "support/InterfaceSlot.h"

namespace {

using tqtest::CFakeDeviceManager;
using tqtest::Slot;

// Each row's position is the expected slot: ApplyNetworkMode must sit at 0, GetCurNetAdapter at 5
// and GetUpgradeCardFault at 74. An operation put in the middle of the interface shifts all those
// after it, so the first failing index points at the place of the change.
TEST(RcvOpControl, OperationsKeepTheirTableOrder)
{
    using I = IRcvOperationControl;
    const long order[] = {
        Slot(&I::ApplyNetworkMode),        Slot(&I::RefreshNetAdapterList),   Slot(&I::SetNetAdapterConnected),
        Slot(&I::GetNetAdapterList),       Slot(&I::SetCurNetAdapter),        Slot(&I::GetCurNetAdapter),
        Slot(&I::DetectReceiversDirect),   Slot(&I::DetectOneReceiver),       Slot(&I::ClearCableError),
        Slot(&I::DetectReceivers),         Slot(&I::DetectColorGamut),        Slot(&I::DetectCabinetColorGamut),
        Slot(&I::ClearRcvStatus),          Slot(&I::CheckRcvUpgrade),         Slot(&I::GetRcvFirmwarePath),
        Slot(&I::GetRcvParamPackPath),     Slot(&I::StartRcvUpgrade),         Slot(&I::SendRcvPreUpgradePack),
        Slot(&I::StartCabinetConfig),      Slot(&I::IsOperationFinished),     Slot(&I::UpdateUpgradeProgress),
        Slot(&I::UpdateConfigProgress),    Slot(&I::SetRcvProgressList),      Slot(&I::GetRcvProgressList),
        Slot(&I::GetRcvProgressValue),     Slot(&I::GetRcvOperationResult),   Slot(&I::GetOperationState),
        Slot(&I::WriteCabinetSN),          Slot(&I::WriteCabinetColorGamut),  Slot(&I::WriteCabinetParamId),
        Slot(&I::WriteCabinetLuminance),   Slot(&I::SetOneRcvTestMode),       Slot(&I::SetOneBeaconEnable),
        Slot(&I::SetOneColorCorrect),      Slot(&I::SetOneCurBrightness),     Slot(&I::SendCabinetRcvParam),
        Slot(&I::SendCabinetRcvLayout),    Slot(&I::SetRcvTestMode),          Slot(&I::SetBeaconEnable),
        Slot(&I::SetRcvCaliMode),          Slot(&I::SetColorCorrect),         Slot(&I::SetCurBrightness),
        Slot(&I::WriteModuleUID),          Slot(&I::WriteModuleColorGamut),   Slot(&I::SendLinkCommand),
        Slot(&I::WriteModuleParamId),      Slot(&I::WriteModuleCurrentGain),  Slot(&I::WriteAllModuleCurrentGain),
        Slot(&I::InitRcvProgress),         Slot(&I::GetPortInfo),             Slot(&I::ImportColorGamut),
        Slot(&I::ExportColorGamut),        Slot(&I::GetCoefFileType),         Slot(&I::GetCoefFileSN),
        Slot(&I::ReadRcvChipType),         Slot(&I::ReadCabinetCaliCoef),     Slot(&I::ReadModuleCaliCoef),
        Slot(&I::WriteCabinetCaliCoef),    Slot(&I::WriteModuleCaliCoef),     Slot(&I::ImportWholeColorGamut),
        Slot(&I::GetConfigPackageFault),   Slot(&I::GetUnconnectedCard),      Slot(&I::GetGamutImportFault),
        Slot(&I::GetCoefFileArea),         Slot(&I::CheckConfigPackage),      Slot(&I::GetDetectionFault),
        Slot(&I::GetConfigStep),           Slot(&I::GetParamPackageCardSize), Slot(&I::GetDetectionAnswerFaults),
        Slot(&I::GetConfigCardFault),      Slot(&I::GetBrightnessFaults),     Slot(&I::GetCardWriteFaults),
        Slot(&I::ReadBackBrightness),      Slot(&I::GetDetectionGaps),        Slot(&I::GetUpgradeCardFault),
    };
    // The loop checks only what is listed, so the fixed count keeps a dropped row from passing
    // unnoticed. It has to grow together with the list.
    ASSERT_EQ(std::size(order), 75u);
    for (long i = 0; i < long(std::size(order)); ++i)
        EXPECT_EQ(order[i], i) << "operation " << i;
}

// The stored preference, set for a test and put back afterwards.
class StoredMode {
public:
    // The old value is read in the initializer, before the body overwrites it. Declare this object
    // ahead of the control: the control's constructor reads the stored mode, so a later change
    // would come too late to steer it.
    explicit StoredMode(bool on) : m_before(g_pConfigData->GetDefaultNetworkMode())
    {
        g_pConfigData->SetDefaultNetworkMode(on);
    }
    // Runs also when a failed ASSERT leaves the test early, so the preference doesn't leak into
    // the next test.
    ~StoredMode() { g_pConfigData->SetDefaultNetworkMode(m_before); }

private:
    bool m_before;
};

// Empties the processor models the placeholder lands in.
void ClearModels()
{
    // The selection goes first, so that no selected id is left naming a device that has already
    // been removed.
    g_pRuntimeData->SetSelectedNodes({});
    g_pDevicesData->RemoveAllDevices();
    g_pRuntimeData->RemoveAllPrcRuntime();
    g_pPrcListData->ClearAll();
}

// Follows one control through network mode, processor mode and back. The models are global and
// outlive the control, so they are emptied before it is built; otherwise a device left by another
// test would upset the counts below.
TEST(RcvOpControl, ConstructionInNetworkModeMakesThePlaceholderCurrent)
{
    ClearModels();
    StoredMode mode(true);
    CFakeDeviceManager manager;
    tqtest::CScopedFakeManager installed(&manager);
    CRcvOperationControl control;
    // Comparing the whole vector also proves that the mode was set exactly once: 3 is the search
    // mode for network-interface mode, 0 the one for processor mode. The host type is 8 in both.
    EXPECT_EQ(manager.SearchModes(), std::vector<int32_t>{3});
    EXPECT_EQ(manager.HostTypes(), std::vector<int32_t>{8});
    EXPECT_TRUE(control.IsNetworkMode());
    // The connected flag starts out true, before any adapter list has been read.
    EXPECT_TRUE(control.IsAdapterConnected());

    std::vector<SUUID> selected;
    g_pRuntimeData->GetSelectedNodes(selected);
    // ASSERT rather than EXPECT, because front() on an empty vector is undefined.
    ASSERT_EQ(selected.size(), 1u);
    const SUUID id = selected.front();
    EXPECT_EQ(g_pRuntimeData->GetCurPrcID(), id);
    ASSERT_NE(g_pRuntimeData->GetPrcRuntime(id), nullptr);
    SProcessorNode node;
    ASSERT_TRUE(g_pPrcListData->GetProcessor(ToQUuid(id), node));
    EXPECT_EQ(node.type, 12);
    // The loopback address, held with its first octet in the highest byte.
    EXPECT_EQ(node.address.ip, 0x7F000001);
    EXPECT_EQ(node.address.port, 9999);
    EXPECT_EQ(node.address.udpPort, 9099);
    IDeviceBase* device = nullptr;
    ASSERT_TRUE(g_pDevicesData->GetDevice(id, &device));
    auto* status = tqctl::DeviceFeature<IPrcStatusData>(id, tqiid::IPrcStatusData);
    ASSERT_NE(status, nullptr);
    // The second field is the link id, which is 0 for the placeholder. The last field repeats the
    // port 9999 of the list entry above.
    EXPECT_EQ(status->GetNetworkParam(), (SPrcNetworkParam{false, 0, 0, 0, 9999}));
    auto* output = tqctl::DeviceFeature<IOutputPort>(id, tqiid::IOutputPort);
    ASSERT_NE(output, nullptr);
    OutputPortMap map;
    output->GetOutputPortMap(map);
    OutputPortList ports;
    // The map is flattened into a list so that the single port can be checked without knowing its
    // key.
    for (const auto& entry : map)
        ports.push_back(entry.second);
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports[0].sPortMask, (SOutputMask{0, 0, 0, 0}));
    EXPECT_TRUE(ports[0].NetworkPortOrder);
    EXPECT_FALSE(ports[0].PortBackup);
    // A global index of -1 goes with the false backup flags: the port neither backs up another one
    // nor has a fixed backup. Index 0 could not say this, since it names the placeholder's own
    // port.
    EXPECT_EQ(ports[0].sPrimaryMask.globalPortIndex, -1);
    EXPECT_FALSE(ports[0].bHasFixedBackup);
    EXPECT_EQ(ports[0].sFixedBackupMask.globalPortIndex, -1);
    EXPECT_DOUBLE_EQ(ports[0].dTransmitRate, 1.0);
    EXPECT_DOUBLE_EQ(ports[0].dFixedBackupTransmitRate, 1.0);
    EXPECT_EQ(control.GetPortInfo(0), (SOutputMask{0, 0, 0, 0}));

    // Switching to the mode held changes nothing; the other one clears the
    // models and sets the network search.
    control.ApplyNetworkMode(true);
    // Had the call run the switch again, the search modes would now be 3, 3.
    EXPECT_EQ(g_pDevicesData->GetDeviceCount(), 1);
    EXPECT_EQ(manager.SearchModes().size(), 1u);
    control.ApplyNetworkMode(false);
    EXPECT_FALSE(control.IsNetworkMode());
    EXPECT_EQ(manager.SearchModes(), (std::vector<int32_t>{3, 0}));
    EXPECT_EQ(g_pDevicesData->GetDeviceCount(), 0);
    // The processor must be gone from the run-time data and the processor list as well as from the
    // devices; an entry left in one of them would keep the old id alive.
    EXPECT_EQ(g_pRuntimeData->GetPrcRuntime(id), nullptr);
    EXPECT_FALSE(g_pPrcListData->GetProcessor(ToQUuid(id), node));
    // Without a current processor a port is named by its index alone.
    EXPECT_EQ(control.GetPortInfo(5), (SOutputMask{0, 0, 0, 5}));

    // Back into network-interface mode a new stand-in is current at once,
    // with its one port, before any detection.
    control.ApplyNetworkMode(true);
    EXPECT_TRUE(control.IsNetworkMode());
    EXPECT_EQ(manager.SearchModes(), (std::vector<int32_t>{3, 0, 3}));
    EXPECT_EQ(g_pDevicesData->GetDeviceCount(), 1);
    // The vector still holds the first id here, so a size of one also shows that the getter
    // replaces the contents instead of adding to them.
    g_pRuntimeData->GetSelectedNodes(selected);
    ASSERT_EQ(selected.size(), 1u);
    const SUUID again = selected.front();
    // Each placeholder gets a fresh id, so an id kept from before a mode switch no longer finds
    // anything.
    EXPECT_NE(again, id);
    EXPECT_EQ(g_pRuntimeData->GetCurPrcID(), again);
    ASSERT_TRUE(g_pPrcListData->GetProcessor(ToQUuid(again), node));
    EXPECT_EQ(node.type, 12);
    ASSERT_TRUE(g_pDevicesData->GetDevice(again, &device));
    EXPECT_NE(tqctl::DeviceFeature<IOutputPort>(again, tqiid::IOutputPort), nullptr);
    EXPECT_EQ(control.GetPortInfo(0), (SOutputMask{0, 0, 0, 0}));
    // Keeps the second placeholder out of the tests that follow, since the control's end is not
    // relied on to remove it.
    ClearModels();
}

// The counterpart of the test above: the same host type, but search mode 0 and no device made. The
// adapter flag can be changed from outside in this mode too.
TEST(RcvOpControl, ConstructionInProcessorModeSearchesTheNetwork)
{
    ClearModels();
    StoredMode mode(false);
    CFakeDeviceManager manager;
    tqtest::CScopedFakeManager installed(&manager);
    CRcvOperationControl control;
    EXPECT_EQ(manager.SearchModes(), std::vector<int32_t>{0});
    EXPECT_EQ(manager.HostTypes(), std::vector<int32_t>{8});
    EXPECT_FALSE(control.IsNetworkMode());
    EXPECT_EQ(g_pDevicesData->GetDeviceCount(), 0);
    control.SetNetAdapterConnected(false);
    EXPECT_FALSE(control.IsAdapterConnected());
}

// The sender calls of the manager, in order.
std::vector<std::string> SenderCalls(const CFakeDeviceManager& manager)
{
    std::vector<std::string> calls;
    for (const std::string& name : manager.CallNames()) {
        if (name == "ClearSendCache" || name == "StopSender" || name == "DestroyAllScreen" || name == "StartSender")
            calls.push_back(name);
    }
    return calls;
}

// Builds an adapter as the manager lists it: Adapter("up-a", 1000) has the path \Device\NPF_up-a
// and the description up-a(1000M). A no-link code passed as the speed goes into the description as
// a plain number, so 0xFFFD reads 65533M.
SNetAdapter Adapter(const std::string& name, int32_t speed)
{
    return SNetAdapter{"\\Device\\NPF_" + name, name + "(" + std::to_string(speed) + "M)", speed};
}

// Four refreshes, each acting on the link state left by the one before. The first finds no link
// noted yet and restarts; the second finds it up and does nothing; the third still acts on the old
// up state while it takes in the loss; the fourth sees the link down and stops the sender.
TEST(RcvOpControl, AdapterRefreshStartsTheSenderOnceTheLinkIsUp)
{
    CFakeDeviceManager manager;
    tqtest::CScopedFakeManager installed(&manager);
    CRcvOperationControl control;
    const std::vector<std::string> restart{"ClearSendCache", "StopSender", "DestroyAllScreen", "StartSender"};

    manager.SetAdapters({Adapter("up-a", 1000), Adapter("up-b", 100)});
    // Drops the calls made while the control was built, so that only the refresh is measured.
    manager.ClearCalls();
    EXPECT_TRUE(control.RefreshNetAdapterList());
    EXPECT_EQ(manager.CountOf("SearchAllDevice"), 1u);
    EXPECT_EQ(SenderCalls(manager), restart);
    // The first adapter in the list becomes current and is the only one the sender starts on.
    EXPECT_EQ(manager.SenderStarts(), std::vector<std::string>{"\\Device\\NPF_up-a"});
    SNetAdapterInfo current;
    ASSERT_TRUE(control.GetCurNetAdapter(current));
    EXPECT_EQ(current.name, "\\Device\\NPF_up-a");
    std::vector<SNetAdapterInfo> listed;
    control.GetNetAdapterList(listed);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[1].description, "up-b(100M)");

    // The same list again: unchanged, nothing sent.
    manager.ClearCalls();
    // The return value tells whether the list changed, not whether the sender was touched: the
    // third refresh returns true and yet sends nothing.
    EXPECT_FALSE(control.RefreshNetAdapterList());
    EXPECT_TRUE(SenderCalls(manager).empty());

    // The link went down: still nothing (the next refresh restarts).
    manager.SetAdapters({Adapter("up-a", 0xFFFD), Adapter("up-b", 100)});
    manager.ClearCalls();
    EXPECT_TRUE(control.RefreshNetAdapterList());
    EXPECT_TRUE(SenderCalls(manager).empty());
    manager.ClearCalls();
    control.RefreshNetAdapterList();
    // StartSender is missing because the current adapter still has no link.
    EXPECT_EQ(SenderCalls(manager), (std::vector<std::string>{"ClearSendCache", "StopSender", "DestroyAllScreen"}));
}

// The adapter the run was started on: the first list that holds it makes it
// current and the sender starts on it alone; a name that list lacks leaves
// the Part's first adapter. An empty list decides nothing; a list decides
// once.
TEST(RcvOpControl, RunStartAdapterIsChosenByTheFirstListThatHoldsAdapters)
{
    // `name` is what the run was started with and `current` the adapter expected to win. The
    // round's tag is appended to both, so round 0 asks for run-b0 and expects \Device\NPF_run-b0.
    // The last row has only part of the device prefix and so falls back to the first adapter.
    struct Case {
        const char* name;
        const char* current;
    } cases[] = {
        {"run-b", "\\Device\\NPF_run-b"},
        {"\\Device\\NPF_run-c", "\\Device\\NPF_run-c"},
        {"run-x", "\\Device\\NPF_run-a"},
        {"NPF_run-b", "\\Device\\NPF_run-a"},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFakeDeviceManager manager;
        tqtest::CScopedFakeManager installed(&manager);
        CRcvOperationControl control;
        // The model keeps its current adapter between controls: each round
        // lists adapters of its own.
        const std::string tag = std::to_string(round++);
        SetRunStartAdapter(std::string(c.name) + tag);
        manager.SetAdapters({});
        // An empty list must not use up the name. If it did, the refresh below would settle on
        // run-a in every round.
        control.RefreshNetAdapterList();
        // run-b is slower than run-a and listed after it, so neither speed nor position can
        // explain its choice.
        std::vector<SNetAdapter> adapters = {Adapter("run-a", 1000), Adapter("run-b", 100), Adapter("run-c", 1000)};
        for (SNetAdapter& a : adapters)
            a.path += tag;
        manager.SetAdapters(adapters);
        manager.ClearCalls();
        EXPECT_TRUE(control.RefreshNetAdapterList());
        // Exactly one start: the sender must not begin on the first adapter and then move to the
        // chosen one.
        EXPECT_EQ(manager.SenderStarts(), std::vector<std::string>{c.current + tag});
        SNetAdapterInfo current;
        ASSERT_TRUE(control.GetCurNetAdapter(current));
        EXPECT_EQ(current.name, c.current + tag);
        // The name is used up even when no adapter matched, as with run-x, so it can't affect a
        // later list or the next round.
        EXPECT_TRUE(tqctl::TakeRunStartAdapter().empty());
    }
}

TEST(RcvOpControl, RunStartAdapterNameMatchesTheDeviceNameWithOrWithoutItsPrefix)
{
    // A match needs the whole device name or all that follows the full prefix \Device\NPF_. Hence
    // eth and eth00 both miss eth0, and so does NPF_eth0 with its partial prefix. An empty name
    // matches nothing, not even an adapter whose own name is empty or ends right after the prefix.
    struct Case {
        const char* adapter;
        const char* name;
        bool named;
    } cases[] = {
        {"\\Device\\NPF_eth0", "eth0", true},
        {"\\Device\\NPF_eth0", "\\Device\\NPF_eth0", true},
        {"eth0", "eth0", true},
        {"\\Device\\NPF_eth0", "eth", false},
        {"\\Device\\NPF_eth0", "NPF_eth0", false},
        {"\\Device\\NPF_eth0", "eth00", false},
        {"\\Device\\NPF_eth0", "", false},
        {"", "", false},
        {"\\Device\\NPF_", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.adapter) + " / " + c.name);
        EXPECT_EQ(IsAdapterNamed(SNetAdapterInfo{c.adapter, "", 1000}, c.name), c.named);
    }
}

TEST(RcvOpControl, AdapterWithoutLinkIsStoppedOnEveryRefreshAndNeverStarted)
{
    // These four codes, 65532 to 65535, arrive in the speed field but mean no link, so they must
    // not be taken for very fast adapters. The code is part of the adapter's name because the
    // model keeps its current adapter from round to round.
    for (int32_t code : {0xFFFC, 0xFFFD, 0xFFFE, 0xFFFF}) {
        SCOPED_TRACE(code);
        CFakeDeviceManager manager;
        tqtest::CScopedFakeManager installed(&manager);
        CRcvOperationControl control;
        manager.SetAdapters({Adapter("down-" + std::to_string(code), code)});
        // Only the first refresh brings a new list; the second and third show that the stop is
        // repeated although nothing changed.
        for (int i = 0; i < 3; ++i) {
            manager.ClearCalls();
            control.RefreshNetAdapterList();
            EXPECT_EQ(SenderCalls(manager),
                      (std::vector<std::string>{"ClearSendCache", "StopSender", "DestroyAllScreen"}));
        }
        EXPECT_TRUE(manager.SenderStarts().empty());
    }
}

// Differs from an adapter without link, for which the sender is stopped: with no adapter at all,
// not even the send cache is cleared.
TEST(RcvOpControl, EmptyAdapterListLeavesTheSenderAlone)
{
    CFakeDeviceManager manager;
    tqtest::CScopedFakeManager installed(&manager);
    CRcvOperationControl control;
    manager.SetAdapters({});
    manager.ClearCalls();
    control.RefreshNetAdapterList();
    EXPECT_TRUE(SenderCalls(manager).empty());
}

TEST(RcvOpControl, ChosenAdapterMovesTheSenderOnlyWhenItSendsElsewhere)
{
    CFakeDeviceManager manager;
    tqtest::CScopedFakeManager installed(&manager);
    CRcvOperationControl control;
    const SNetAdapterInfo chosen{"\\Device\\NPF_choice", "choice(1000M)", 1000};
    manager.SetAdapters({Adapter("choice", 1000)});
    control.RefreshNetAdapterList();

    // No device set is current (network-interface mode has no processor
    // object): the sender still moves.
    manager.ClearCalls();
    // This adapter is not in the list the manager gave, and the choice is still accepted.
    control.SetCurNetAdapter(SNetAdapterInfo{"\\Device\\NPF_other", "other(100M)", 100});
    EXPECT_EQ(SenderCalls(manager),
              (std::vector<std::string>{"ClearSendCache", "StopSender", "DestroyAllScreen", "StartSender"}));
    EXPECT_EQ(manager.GetCurSenderName(), "\\Device\\NPF_other");

    // Moves the sender back to the first adapter. The log is cleared only afterwards, so that the
    // second, identical choice is measured alone.
    control.SetCurNetAdapter(chosen);
    manager.ClearCalls();
    control.SetCurNetAdapter(chosen);
    EXPECT_TRUE(SenderCalls(manager).empty());
    SNetAdapterInfo current;
    ASSERT_TRUE(control.GetCurNetAdapter(current));
    EXPECT_EQ(current, chosen);
}

TEST(RcvOpControl, CoefficientFilesWithoutACardSizeTouchNothing)
{
    CFakeDeviceManager manager;
    tqtest::CScopedFakeManager installed(&manager);
    CRcvOperationControl control;
    EXPECT_EQ(control.GetCoefFileType(QStringLiteral("/nowhere")), 255);
    // The expected code has its top bit set, which makes the literal unsigned; the cast turns it
    // into the negative value that the operation returns.
    EXPECT_EQ(control.ReadCabinetCaliCoef(SRcvCardKey{}, 0, QString(), SCaliCoefFileOption{}, 1.0),
              int32_t(0x80000008u));
    // Nothing reached the cards or the manager's sender.
    EXPECT_EQ(manager.CountOf("GetReceiverOP"), 0u);
}

} // namespace

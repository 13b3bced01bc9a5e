// Reports that carry the state of a processor as a whole: what its basic
// and status detections find, the same values as notifications, and the
// loss of its link. The detection report also keeps the processor list in
// step with the processors the device library found.
#include <algorithm>

#include "VelmoraTQControl/IProcessorBasicControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IBlackout.h"
#include "VelmoraTQModel/IDynaGamut.h"
#include "VelmoraTQModel/IFreeze.h"
#include "VelmoraTQModel/IInputSignal.h"
#include "VelmoraTQModel/IOutputPort.h"
#include "VelmoraTQModel/IPrcBasicData.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/IRcvStatusData.h"
#include "VelmoraTQModel/ITestPattern.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "protocol/ProtocalControl.h"
#include "protocol/ProtocolHelpers.h"

#include <arpa/inet.h>

using tqctl::IdOf;
using tqctl::PrcFeature;

namespace {

constexpr int kEventPrcChanged = 1;
constexpr int kEventTestPattern = 13;
constexpr int kEventFreeze = 14;
constexpr int kEventBlackout = 15;
constexpr int kEventReference = 17;
constexpr int kEventFrameRate = 19;
constexpr int kEventBoards = 24;
constexpr int kEventUpgradeState = 50;
constexpr int kEventTransceivers = 52;
constexpr int32_t kUpgradeStateLinkLost = 8;

bool IsSelected(const SUUID& id)
{
    std::vector<SUUID> selected;
    g_pRuntimeData->GetSelectedNodes(selected);
    return std::find(selected.begin(), selected.end(), id) != selected.end();
}

} // namespace

void CProtocalControl::OnPrcMacAddress(const std::string& id, const std::string& mac)
{
    if (auto* basic = PrcFeature<IPrcBasicData>(id, tqiid::IPrcBasicData))
        basic->SetMacAddress(mac);
}

void CProtocalControl::OnPrcPreviewAddress(const std::string& id, const std::string& address)
{
    if (auto* basic = PrcFeature<IPrcBasicData>(id, tqiid::IPrcBasicData))
        basic->SetPreviewAddress(address);
}

void CProtocalControl::OnPrcFirmwareInfos(const std::string& id, const std::vector<SPrcFirmwareInfo>& infos)
{
    if (auto* basic = PrcFeature<IPrcBasicData>(id, tqiid::IPrcBasicData))
        basic->SetFirmwareList(infos);
}

void CProtocalControl::OnPrcCapability(const std::string& id, const SPrcCapability& capability)
{
    if (auto* basic = PrcFeature<IPrcBasicData>(id, tqiid::IPrcBasicData))
        basic->SetCapability(capability);
}

void CProtocalControl::OnPrcMaxLoad(const std::string& id, uint64_t value)
{
    if (auto* basic = PrcFeature<IPrcBasicData>(id, tqiid::IPrcBasicData))
        basic->SetRunInfo(value);
}

void CProtocalControl::OnPrcVsyncFrameRate(const std::string& id, double hertz)
{
    auto* basic = PrcFeature<IPrcBasicData>(id, tqiid::IPrcBasicData);
    if (basic && basic->SetFrameRate(hertz))
        NotifyIfCurrent(IdOf(id), kEventFrameRate);
}

void CProtocalControl::OnPrcName(const std::string& id, const std::string& name)
{
    auto* status = PrcFeature<IPrcStatusData>(id, tqiid::IPrcStatusData);
    if (!status)
        return;
    const QString text = QString::fromUtf8(name.c_str(), static_cast<int>(name.size()));
    if (!status->SetPrcName(text.toUtf8().toStdString()))
        return;
    const SUUID key = IdOf(id);
    g_pPrcListData->SetProcessorName(ToQUuid(key), text);
    NotifyIfCurrent(key, kEventBoards);
}

void CProtocalControl::OnPrcNetwork(const std::string& id, const SPrcNetworkParam& network)
{
    if (auto* status = PrcFeature<IPrcStatusData>(id, tqiid::IPrcStatusData))
        status->SetNetworkParam(network);
}

void CProtocalControl::OnPrcCabinetRearLed(const std::string& id, bool on)
{
    if (auto* status = PrcFeature<IPrcStatusData>(id, tqiid::IPrcStatusData))
        status->SetCabinetRearLed(on);
}

void CProtocalControl::OnPrcOnlyRearIndicator(const std::string& id, bool on)
{
    if (auto* status = PrcFeature<IPrcStatusData>(id, tqiid::IPrcStatusData))
        status->SetOnlyRearIndicator(on);
}

void CProtocalControl::OnPrcScrFreeze(const std::string& id, bool on)
{
    auto* freeze = PrcFeature<IFreeze>(id, tqiid::IFreeze);
    if (freeze && freeze->SetFreeze(on))
        NotifyIfCurrentWithFlag(IdOf(id), kEventFreeze);
}

void CProtocalControl::OnPrcScrBlackout(const std::string& id, bool on)
{
    auto* blackout = PrcFeature<IBlackout>(id, tqiid::IBlackout);
    if (blackout && blackout->SetBlackout(on))
        NotifyIfCurrentWithFlag(IdOf(id), kEventBlackout);
}

void CProtocalControl::OnPrcTestPatternEnable(const std::string& id, bool on)
{
    auto* pattern = PrcFeature<ITestPattern>(id, tqiid::ITestPattern);
    if (pattern && pattern->SetTestPatternEnable(on))
        NotifyIfCurrentWithFlag(IdOf(id), kEventTestPattern);
}

void CProtocalControl::OnPrcTestPatternType(const std::string& id, int32_t type)
{
    auto* pattern = PrcFeature<ITestPattern>(id, tqiid::ITestPattern);
    if (pattern && pattern->SetTestPatternType(type))
        NotifyIfCurrentWithFlag(IdOf(id), kEventTestPattern);
}

void CProtocalControl::OnPrcLogLimits(const std::string& id, uint64_t value)
{
    if (auto* status = PrcFeature<IPrcStatusData>(id, tqiid::IPrcStatusData))
        status->SetLogLimits(value);
}

void CProtocalControl::OnPrcTemperature(const std::string& id, const std::vector<SSubBoardTemp>& temps)
{
    auto* status = PrcFeature<IPrcStatusData>(id, tqiid::IPrcStatusData);
    if (!status)
        return;
    std::vector<SPrcTemperature> list;
    list.reserve(temps.size());
    for (const SSubBoardTemp& t : temps)
        list.push_back({t.slotNumber, t.boardType, t.sameBoardIndex, t.chipIndex, t.chipType, t.valid,
                        t.temperature});
    status->SetTemperatures(list);
}

void CProtocalControl::OnPrcCustomColorGamut(const std::string& id, const SPColorGamutInfo& gamut)
{
    if (auto* dyna = PrcFeature<IDynaGamut>(id, tqiid::IDynaGamut))
        dyna->SetCustomColorGamut(gamut);
}

void CProtocalControl::OnPrcExistOtherSoftwareConnect(const std::string& id, bool exists)
{
    auto* status = PrcFeature<IPrcStatusData>(id, tqiid::IPrcStatusData);
    if (status && status->SetOtherSoftwareConnected(exists))
        NotifyIfCurrentWithFlag(IdOf(id), kEventPrcChanged);
}

void CProtocalControl::OnPrcCurGenlockSource(const std::string& id, const SGenlockInfo& genlock)
{
    auto* status = PrcFeature<IPrcStatusData>(id, tqiid::IPrcStatusData);
    if (status && status->SetCurGenlockSource(genlock))
        NotifyIfCurrentWithFlag(IdOf(id), kEventReference);
}

void CProtocalControl::OnPrcCabinetRealMaxBright(const std::string& id, const std::map<uint32_t, int32_t>& bright)
{
    auto* status = PrcFeature<IPrcStatusData>(id, tqiid::IPrcStatusData);
    if (!status)
        return;
    std::map<int32_t, int32_t> map;
    for (const auto& entry : bright)
        map.emplace(static_cast<int32_t>(entry.first), entry.second);
    if (status->SetCabinetMaxBrightMap(map))
        NotifyIfCurrentWithFlag(IdOf(id), kEventReference);
}

void CProtocalControl::OnPrcReferenceIn(const std::string& id, const SReferenceInInfo& reference)
{
    auto* input = PrcFeature<IInputSignal>(id, tqiid::IInputSignal);
    if (input && input->SetReferenceIn(reference))
        Notify(kEventReference);
}

void CProtocalControl::OnPrcInputSignals(const std::string& id, const std::vector<SInputSourceInfo>& inputs)
{
    if (auto* input = PrcFeature<IInputSignal>(id, tqiid::IInputSignal))
        input->SetInputSources(inputs);
}

void CProtocalControl::OnPrcOutputPorts(const std::string& id, const std::vector<SPortStatusInfo>& ports)
{
    auto* output = PrcFeature<IOutputPort>(id, tqiid::IOutputPort);
    if (!output)
        return;
    output->SetOutputPortList(ports);
    if (output->GetPortMaskCount() <= 0 || !g_pRuntimeControl)
        return;
    const QUuid key = ToQUuid(IdOf(id));
    if (g_pRuntimeControl->GetCurOutputPortIndexOf(key) == -1)
        g_pRuntimeControl->SetCurOutputPortIndexOf(key, 0);
}

void CProtocalControl::OnPrcFibers(const std::string& id, const std::vector<SFiberStatusInfo>& fibers)
{
    if (auto* output = PrcFeature<IOutputPort>(id, tqiid::IOutputPort))
        output->SetFiberPortList(fibers);
}

void CProtocalControl::OnPrcReceivers(const std::string& id, const std::vector<SReceiverStatus>& receivers)
{
    if (auto* rcv = PrcFeature<IRcvStatusData>(id, tqiid::IRcvStatusData))
        rcv->SetRcvStatusList(receivers);
}

void CProtocalControl::OnPrcHistoryLog(const std::string& id, const std::vector<std::string>& lines)
{
    if (auto* status = PrcFeature<IPrcStatusData>(id, tqiid::IPrcStatusData))
        status->SetHistoryLog(lines);
}

void CProtocalControl::OnPrcTranscInfo(const std::string& id, const std::vector<SPrcTranscInfo>& transceivers)
{
    auto* status = PrcFeature<IPrcStatusData>(id, tqiid::IPrcStatusData);
    if (!status)
        return;
    std::vector<STranscInfo> list;
    list.reserve(transceivers.size());
    for (const SPrcTranscInfo& t : transceivers) {
        STranscInfo info;
        info.is_sender = t.is_sender;
        info.slot_number = t.slot_number;
        info.board_type = t.board_type;
        info.same_board_index = t.same_board_index;
        info.chip_index = t.chip_index;
        info.chip_type = t.chip_type;
        for (const SSerDesLinkInfo& l : t.serdes)
            info.serdes.push_back({l.serdes_num, l.tx_pll ? 1 : 0, static_cast<int32_t>(l.issued_pack),
                                   l.link_status ? 1 : 0, static_cast<int32_t>(l.received_pack),
                                   static_cast<int32_t>(l.errored_pack), static_cast<int32_t>(l.error_0xfe)});
        list.push_back(std::move(info));
    }
    if (status->SetTranscInfo(list))
        NotifyIfCurrentWithFlag(IdOf(id), kEventTransceivers);
}

// The per-board upgrade progress is kept by the processor-basic control.
void CProtocalControl::OnPrcUpgradeAsyncReq(const std::string& id, const SPrcUpgradeInfo& board, int32_t progress,
                                            int32_t status)
{
    if (g_pPrcBasicControl)
        g_pPrcBasicControl->OnPrcUpgradeProgress(ToQUuid(IdOf(id)), board, progress, status);
}

void CProtocalControl::OnPrcSlotInfos(const std::string& id, const std::vector<SPrcFirmwareInfo>& slotList)
{
    // The model keeps slot and board firmware in one list.
    auto* basic = PrcFeature<IPrcBasicData>(id, tqiid::IPrcBasicData);
    if (basic && basic->AddFirmwareInfos(slotList))
        NotifyIfCurrent(IdOf(id), kEventBoards);
}

void CProtocalControl::OnPrcDisconnected(const std::string& id)
{
    const SUUID key = IdOf(id);
    const QUuid node = ToQUuid(key);
    if (!g_pPrcListData || !g_pPrcListData->IsProcessorOnline(node))
        return;
    g_pPrcListData->ResetProcessorState(node);
    if (auto* status = tqctl::DeviceFeature<IPrcStatusData>(key, tqiid::IPrcStatusData)) {
        status->SetUpgradeDone(true);
        SUpgradeState state;
        state.code = kUpgradeStateLinkLost;
        status->SetUpgradeState(state);
        if (status->IsUpgradeFinished())
            status->ClearPrcStatus();
    }
    if (g_pRuntimeControl) {
        g_pRuntimeControl->SetPrcOperationRunning(node, false);
        g_pRuntimeControl->InvokePrcSecondWorker(node);
    }
    Notify(kEventUpgradeState);
    Notify(kEventPrcChanged);
}

void CProtocalControl::OnPrcDetected(const std::string& id, int32_t processorType, bool simulator, int32_t online,
                                     uint32_t address, int32_t tcpPort, int32_t udpPort)
{
    if (!g_pDevicesData || !g_pPrcListData || !g_pRuntimeData)
        return;
    const SUUID key = IdOf(id);
    const QUuid node = ToQUuid(key);
    g_pDevicesData->AddDevice(key, processorType, std::string(), simulator ? 1 : 0);
    g_pRuntimeData->AddPrcRuntime(key);

    SPrcAddress wanted;
    wanted.ip = static_cast<int32_t>(ntohl(address));
    wanted.port = tcpPort;
    wanted.udpPort = udpPort;

    SPrcAddress stored;
    const bool known = g_pPrcListData->GetProcessorAddress(node, stored);
    SProcessorNode holder;
    const bool occupied = g_pPrcListData->FindProcessorByAddress(wanted, holder);
    const bool networkTree = simulator;

    auto addNode = [&]() {
        SProcessorNode fresh;
        fresh.id = node;
        fresh.type = 12;
        fresh.address = wanted;
        g_pPrcListData->AddProcessor(fresh, networkTree);
    };

    if (!known && !occupied) {
        addNode();
    } else if (!known) {
        const SUUID oldId = ToGuid(holder.id);
        g_pPrcListData->ChangeProcessorId(wanted, node);
        if (IsSelected(oldId))
            g_pRuntimeData->SetSelectedNodes({key});
    } else if (!occupied || holder.id == node) {
        if (!(stored == wanted))
            g_pPrcListData->SetProcessorAddress(node, wanted.ip, wanted.port, wanted.udpPort);
    } else if (!g_pPrcListData->IsProcessorOnline(holder.id)) {
        // The other processor's link is gone: the address is this one's now.
        const SUUID otherId = ToGuid(holder.id);
        if (!(stored == wanted))
            g_pPrcListData->SetProcessorAddress(node, wanted.ip, wanted.port, wanted.udpPort);
        g_pPrcListData->SetProcessorAddress(holder.id, 0, 0, 0);
        g_pPrcListData->RemoveNode(holder.id);
        if (IsSelected(otherId))
            g_pRuntimeData->SetSelectedNodes({key});
        g_pDevicesData->RemoveDevice(otherId);
    } else {
        // Both answer at one address: the listed one stays; only this
        // processor's node follows the report.
        if (!(stored == wanted))
            g_pPrcListData->SetProcessorAddress(node, wanted.ip, wanted.port, wanted.udpPort);
    }

    g_pPrcListData->SetProcessorOnline(node, online != 0);
    g_pPrcListData->SetProcessorNodeType(node, processorType);
    g_pPrcListData->SetProcessorExpand(node, true);
    if (online == 0)
        g_pPrcListData->SetProcessorName(node, QStringLiteral("Processor"));
}

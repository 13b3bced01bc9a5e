// Change notifications of a processor: boards, the current project's
// colour and genlock, inputs, outputs, receiving cards, the run log, and
// the upload and task states of a firmware import.
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IGlobalColor.h"
#include "VelmoraTQModel/IInputSignal.h"
#include "VelmoraTQModel/INetwork.h"
#include "VelmoraTQModel/IOutputPort.h"
#include "VelmoraTQModel/IPrcBasicData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/IRcvStatusData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "protocol/ProtocalControl.h"
#include "protocol/ProtocolHelpers.h"

using tqctl::IdOf;
using tqctl::PrcFeature;

namespace {

constexpr int kEventInputs = 2;
constexpr int kEventColor = 16;
constexpr int kEventGenlock = 17;
constexpr int kEventPorts = 19;
constexpr int kEventRunLog = 23;
constexpr int kEventBoards = 24;
constexpr int kEventBoardTemp = 26;
constexpr int kEventReceivers = 27;
constexpr int kEventFirmwareImported = 46;
constexpr int kEventTransfer = 49;
constexpr int kEventUpgradeState = 50;

void RunWorker(const std::string& id)
{
    if (g_pRuntimeControl)
        g_pRuntimeControl->InvokePrcWorker(ToQUuid(IdOf(id)));
}

// The upgrade state a task status stands for; whether it carries the
// status's four values.
struct STaskState {
    int32_t status;
    int32_t state;
    bool withParams;
};

constexpr STaskState kTaskStates[] = {
    {3, 2, false},  {5, 11, false}, {6, 12, false}, {7, 13, false}, {8, 14, false},
    {9, 15, true},  {10, 16, true}, {11, 17, false}, {12, 18, true},
};
constexpr int32_t kTaskStateOther = 8;
constexpr int32_t kTaskStatusImported = 4;
constexpr int32_t kUpgradeStateImported = 3;

} // namespace

void CProtocalControl::OnPrcSubBoardMiss(const std::string& id, const SBoardMask& board)
{
    auto* basic = PrcFeature<IPrcBasicData>(id, tqiid::IPrcBasicData);
    if (basic && basic->RemoveBoardFirmware(board))
        NotifyIfCurrent(IdOf(id), kEventBoards);
}

void CProtocalControl::OnPrcSubBoardTemp(const std::string& id, const SSubBoardTemp& t)
{
    auto* status = PrcFeature<IPrcStatusData>(id, tqiid::IPrcStatusData);
    if (!status)
        return;
    const SPrcTemperature reading{t.slotNumber, t.boardType, t.sameBoardIndex, t.chipIndex, t.chipType, t.valid,
                                  t.temperature};
    if (!status->UpdateTemperature(reading) || tqctl::CurPrcId() != IdOf(id))
        return;
    // A running long operation owns the status line; temperatures wait.
    if (g_pRuntimeControl && g_pRuntimeControl->GetProgressInfo().value != 0)
        return;
    Notify(kEventBoardTemp);
}

void CProtocalControl::OnCurPrjBright(const std::string& id, int32_t brightness)
{
    auto* color = PrcFeature<IGlobalColor>(id, tqiid::IGlobalColor);
    if (color && color->SetGlobalBrightness(brightness))
        NotifyIfCurrent(IdOf(id), kEventColor);
}

void CProtocalControl::OnCurPrjColorTemperature(const std::string& id, int32_t colorTemperature)
{
    auto* color = PrcFeature<IGlobalColor>(id, tqiid::IGlobalColor);
    if (color && color->SetGlobalColorTemperature(colorTemperature))
        NotifyIfCurrent(IdOf(id), kEventColor);
}

void CProtocalControl::OnCurPrjGenlock(const std::string& id, const SGenlockInfo& genlock)
{
    auto* network = PrcFeature<INetwork>(id, tqiid::INetwork);
    if (network && network->SetGenlockSource(genlock))
        NotifyIfCurrent(IdOf(id), kEventGenlock);
}

void CProtocalControl::OnCurPrjSignalColorAdjust(const std::string& id, const SSignalMask& signal,
                                                 const SColorAdjustInfo& adjust)
{
    auto* input = PrcFeature<IInputSignal>(id, tqiid::IInputSignal);
    if (input && input->SetSignalColorAdjust(signal, adjust))
        NotifyIfCurrent(IdOf(id), kEventInputs);
}

void CProtocalControl::OnInputSourceUpdate(const std::string& id, const SInputSourceInfo& source)
{
    auto* input = PrcFeature<IInputSignal>(id, tqiid::IInputSignal);
    if (!input)
        return;
    if (input->UpdateInputSource(source))
        NotifyIfCurrent(IdOf(id), kEventInputs);
    RunWorker(id);
}

void CProtocalControl::OnInputSourceMiss(const std::string& id, const SSignalMask& signal)
{
    auto* input = PrcFeature<IInputSignal>(id, tqiid::IInputSignal);
    if (!input)
        return;
    if (input->SetSignalConnected(signal, false))
        NotifyIfCurrent(IdOf(id), kEventInputs);
    RunWorker(id);
}

void CProtocalControl::OnOutputPortAdd(const std::string& id, const std::vector<SPortStatusInfo>& ports)
{
    auto* output = PrcFeature<IOutputPort>(id, tqiid::IOutputPort);
    if (!output)
        return;
    bool changed = false;
    for (const SPortStatusInfo& port : ports) {
        changed |= output->SetPortConnected(port.sPortMask, port.bConnected);
        if (port.bHasFixedBackup)
            changed |= output->SetPortConnected(port.sFixedBackupMask, port.bFixedBackupConnected);
    }
    if (changed)
        NotifyIfCurrent(IdOf(id), kEventPorts);
    RunWorker(id);
}

void CProtocalControl::OnOutputPortMiss(const std::string& id, const std::vector<SOutputMask>& ports)
{
    auto* output = PrcFeature<IOutputPort>(id, tqiid::IOutputPort);
    if (!output)
        return;
    bool changed = false;
    for (const SOutputMask& mask : ports)
        changed |= output->SetPortConnected(mask, false);
    if (changed)
        NotifyIfCurrent(IdOf(id), kEventPorts);
    RunWorker(id);
}

void CProtocalControl::OnOutputFiberAdd(const std::string& id, const std::vector<SFiberStatusInfo>& fibers)
{
    auto* output = PrcFeature<IOutputPort>(id, tqiid::IOutputPort);
    if (!output)
        return;
    bool changed = false;
    for (const SFiberStatusInfo& fiber : fibers) {
        changed |= output->SetFiberConnected(fiber.sFiberMask, fiber.bConnected);
        if (fiber.bHasFixedBackup)
            changed |= output->SetFiberConnected(fiber.sFixedBackupMask, fiber.bFixedBackupConnected);
    }
    if (changed)
        NotifyIfCurrent(IdOf(id), kEventPorts);
}

void CProtocalControl::OnOutputFiberMiss(const std::string& id, const std::vector<SOutputMask>& fibers)
{
    auto* output = PrcFeature<IOutputPort>(id, tqiid::IOutputPort);
    if (!output)
        return;
    bool changed = false;
    for (const SOutputMask& mask : fibers)
        changed |= output->SetFiberConnected(mask, false);
    if (changed)
        NotifyIfCurrent(IdOf(id), kEventPorts);
}

void CProtocalControl::OnReceiverStatus(const std::string& id, const SReceiverStatus& receiver)
{
    auto* rcv = PrcFeature<IRcvStatusData>(id, tqiid::IRcvStatusData);
    if (!rcv)
        return;
    if (rcv->SetRcvStatus(receiver.sPortMask, receiver))
        NotifyIfCurrent(IdOf(id), kEventReceivers);
    RunWorker(id);
}

void CProtocalControl::OnReceiverUpdate(const std::string& id, const std::vector<SReceiverStatus>& receivers)
{
    auto* rcv = PrcFeature<IRcvStatusData>(id, tqiid::IRcvStatusData);
    if (!rcv)
        return;
    if (rcv->UpdateRcvStatusList(receivers))
        NotifyIfCurrent(IdOf(id), kEventReceivers);
    RunWorker(id);
}

void CProtocalControl::OnPortReceiversUpdate(const std::string& id, const SOutputMask& port, int32_t value)
{
    auto* rcv = PrcFeature<IRcvStatusData>(id, tqiid::IRcvStatusData);
    if (!rcv)
        return;
    if (rcv->RemoveRcvStatus(port, value))
        NotifyIfCurrent(IdOf(id), kEventReceivers);
    RunWorker(id);
}

void CProtocalControl::OnReceiverMiss(const std::string& id, const std::vector<SRcvCardKey>& receivers)
{
    auto* rcv = PrcFeature<IRcvStatusData>(id, tqiid::IRcvStatusData);
    if (!rcv)
        return;
    if (rcv->RemoveRcvStatusList(receivers))
        NotifyIfCurrent(IdOf(id), kEventReceivers);
    RunWorker(id);
}

void CProtocalControl::OnRunLogChange(const std::string& id, const std::string& text)
{
    auto* status = PrcFeature<IPrcStatusData>(id, tqiid::IPrcStatusData);
    if (status && status->AppendHistoryLog(text))
        NotifyIfCurrent(IdOf(id), kEventRunLog);
}

void CProtocalControl::OnPrcTransferProgress(const std::string& id, int32_t percent)
{
    auto* status = PrcFeature<IPrcStatusData>(id, tqiid::IPrcStatusData);
    if (status && status->SetUpgradePercent(percent))
        NotifyIfCurrent(IdOf(id), kEventTransfer);
}

void CProtocalControl::OnPrcTransferState(const std::string& id, int32_t state)
{
    auto* status = PrcFeature<IPrcStatusData>(id, tqiid::IPrcStatusData);
    if (status && status->SetTransferring(state != 0))
        NotifyIfCurrent(IdOf(id), kEventTransfer);
}

void CProtocalControl::OnTaskStatus(const std::string& id, int32_t status, int32_t p1, int32_t p2, int32_t p3,
                                    int32_t p4)
{
    auto* basic = PrcFeature<IPrcBasicData>(id, tqiid::IPrcBasicData);
    auto* prc = PrcFeature<IPrcStatusData>(id, tqiid::IPrcStatusData);
    if (!basic || !prc)
        return;
    if (status == kTaskStatusImported) {
        QWriteLocker locker(m_lock.get());
        prc->SetUpgradeFilePath(m_upgradeFileName.toUtf8().toStdString());
        prc->SetUpgradeItems({SPrcUpgradeInfo()});
        SUpgradeState imported;
        imported.code = kUpgradeStateImported;
        prc->SetUpgradeState(imported);
        Notify(kEventUpgradeState);
        Notify(kEventFirmwareImported);
        m_upgradeFileName.clear();
        return;
    }
    SUpgradeState state;
    state.code = kTaskStateOther;
    for (const STaskState& entry : kTaskStates) {
        if (entry.status != status)
            continue;
        state.code = entry.state;
        if (entry.withParams) {
            state.param1 = p1;
            state.param2 = p2;
            state.param3 = p3;
            state.param4 = p4;
        }
    }
    prc->SetUpgradeState(state);
    Notify(kEventUpgradeState);
}

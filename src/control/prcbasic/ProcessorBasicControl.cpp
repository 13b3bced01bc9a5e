// The processor-basic control: names, and the processor settings that are
// sent to the processor and then stored in the model.
#include "prcbasic/ProcessorBasicControl.h"

#include <cmath>
#include <functional>

#include <QCoreApplication>

#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IPelorinOP.h"
#include "TQHVNDevice/IR7Lock.h"
#include "TQHVNDevice/PelorinLayoutArgs.h"
#include "TQHVNDevice/PelorinSettingsArgs.h"
#include "TQHVNDevice/ResultCodes.h"
#include "VelmoraTQControl/IProcessorListControl.h"
#include "VelmoraTQControl/IProcessorOtherControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IConfigData.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IFailover.h"
#include "VelmoraTQModel/IPrcBasicData.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "base/ManagerEntry.h"
#include "base/ModelAccess.h"
#include "base/ScaledValue.h"

namespace {

using tqctl::CurFeature;
using tqctl::DeviceFeature;

// Answered by GetCurPrcType when no processor is current. GetPrcType answers 0 in the same case,
// so the two results need different tests.
constexpr int32_t kNoProcessorType = 65280;

// These four look the model up anew on each call and can return null, so callers test the pointer
// and fall back to a default. Keeping a pointer across a change of the current processor would
// leave it tied to the former one.
IPrcStatusData* CurStatus() { return CurFeature<IPrcStatusData>(tqiid::IPrcStatusData); }
IPrcBasicData* CurBasic() { return CurFeature<IPrcBasicData>(tqiid::IPrcBasicData); }
IPrcStatusData* StatusOf(const QUuid& id) { return DeviceFeature<IPrcStatusData>(ToGuid(id), tqiid::IPrcStatusData); }
IPrcBasicData* BasicOf(const QUuid& id) { return DeviceFeature<IPrcBasicData>(ToGuid(id), tqiid::IPrcBasicData); }

QString Tr(const char* text) { return QCoreApplication::translate("CProcessorBasicControl", text); }

QString Utf8(const std::string& text) { return QString::fromUtf8(text.c_str(), static_cast<int>(text.size())); }

// Names shared by the slot names and the type names: main, back and front
// boards are translated and stand alone.
bool SystemBoardName(int32_t type, QString& name)
{
    // For any other type the name is left as it was and false sends the caller on to its own
    // table.
    switch (type) {
    case 240: name = Tr("Main board"); return true;
    case 241: name = Tr("Back board"); return true;
    case 248: name = Tr("Front panel"); return true;
    default: return false;
    }
}

// Has three kinds of answer: a name, an empty string for type 96 with a variant other than 0 to 2,
// and null for a type outside the table. GetBoardSlotName shows them as a numbered name, as no
// text and as "Unknown", so empty and null must stay distinct.
const char* SlotBoardName(int32_t type, int32_t variant)
{
    switch (type) {
    case 16: return "DVIx4";
    case 17: return "HDMIx4";
    case 18: return "2IN1_IN";
    case 19: return "SDIx4";
    case 20: return "HDMI(2.1)";
    case 21: return "DPx4";
    case 22: return "SDIx4(3G)";
    case 23: return "DPx2";
    case 27: return "HDMIx2";
    case 28: return "SDIx2";
    case 45: return "ST2110";
    case 96:
        switch (variant) {
        case 0: return "3IN1";
        case 1: return "3IN1_HDMI";
        case 2: return "3IN1_DP";
        default: return "";
        }
    case 128: return "10G FIBERx2";
    case 129: return "1G PORTx20";
    case 130: return "1G PORTx8";
    case 131: return "5G PORTx4";
    case 132: return "1G PORTx20";
    case 133: return "5G FIBERx4";
    case 134: return "10G FIBERx2_to_PORTx8";
    case 135: return "10G FIBERx4";
    case 192: return "Preview out";
    default: return nullptr;
    }
}

using tqctl::Scaled;

// The capability reported when no processor is found: zero canvas sizes, but 16384 for layers and
// presets. A caller can tell the case by the zero width and height.
SPrcCapability DefaultCanvas()
{
    SPrcCapability c;
    c.signal_layer_max_count = 16384;
    c.preset_max_count = 16384;
    c.canvas_max_width = 0;
    c.canvas_max_height = 0;
    c.canvas_max_pixel = 0;
    return c;
}

} // namespace

// The operations object is fetched and used under the manager's lock, which is held until the
// return. True means the request did not fail; the detected status is not part of the answer.
bool CProcessorBasicControl::DetectPrcStatus(const QUuid& id)
{
    IDeviceManager* manager = tqctl::DeviceManager();
    R7AutoLock lock(manager);
    IPelorinOP* pelorin = manager->GetPelorinOP();
    return pelorin && pelorin->DetectPrcStatusInfo(ToGuid(id)) >= 0;
}

bool CProcessorBasicControl::DetectPrcTransc(const QUuid& id)
{
    IDeviceManager* manager = tqctl::DeviceManager();
    R7AutoLock lock(manager);
    IPelorinOP* pelorin = manager->GetPelorinOP();
    return pelorin && pelorin->DetectPrcTranscInfo(ToGuid(id)) >= 0;
}

// System boards are tried first because their names carry no slot number. The others get a prefix
// and a number counted from the first slot of their side: slot 16 with type 17 gives
// "INPUT1_HDMIx4", slot 25 with type 130 gives "OUTPUT2_1G PORTx8".
QString CProcessorBasicControl::GetBoardSlotName(int32_t slot, int32_t boardType, int32_t variant)
{
    QString system;
    if (SystemBoardName(boardType, system))
        return system;
    const char* name = SlotBoardName(boardType, variant);
    if (!name)
        return Tr("Unknown");
    if (*name == '\0')
        return QString();
    // The board type alone picks the side: 128 and above count as outputs from slot 24, everything
    // below as inputs from slot 16.
    if (boardType >= 128)
        return QStringLiteral("OUTPUT%1_%2").arg(slot - 23).arg(QLatin1String(name));
    return QStringLiteral("INPUT%1_%2").arg(slot - 15).arg(QLatin1String(name));
}

// This table is separate from the one for slot names and the texts differ: type 19 is "12G_SDIx4"
// here and "SDIx4" there. Type 160 is named here alone, while 16, 96 and 192 give an empty string.
// A new board type therefore needs an entry in both.
QString CProcessorBasicControl::GetBoardTypeName(int32_t boardType)
{
    QString system;
    if (SystemBoardName(boardType, system))
        return system;
    switch (boardType) {
    case 17: return QStringLiteral("HDMIx4");
    case 18: return QStringLiteral("3IN1");
    case 19: return QStringLiteral("12G_SDIx4");
    case 20: return QStringLiteral("HDMI2.1");
    case 21: return QStringLiteral("DPx4");
    case 22: return QStringLiteral("3G_SDIx4");
    case 23: return QStringLiteral("DP1.4x2");
    case 27: return QStringLiteral("HDMI2.0x2");
    case 28: return QStringLiteral("12G_SDIx2");
    case 45: return QStringLiteral("ST2110");
    case 128: return QStringLiteral("10G FIBERx2");
    case 129:
    case 132: return QStringLiteral("1G PORTx20");
    case 130: return QStringLiteral("1G PORTx8");
    case 131: return QStringLiteral("5G PORTx4");
    case 133: return QStringLiteral("5G FIBERx4");
    case 134: return QStringLiteral("10G FIBERx2_to_PORTx8");
    case 135: return QStringLiteral("10G FIBERx4");
    case 160: return QStringLiteral("DVIx4");
    default: return QString();
    }
}

// A code without an entry, 4 among them, gives an empty string. GetTemperatureList still reports
// chips of type 4.
QString CProcessorBasicControl::GetChipTypeName(int32_t chipType)
{
    switch (chipType) {
    case 1: return QStringLiteral("FPGA");
    case 2: return QStringLiteral("RK");
    case 3: return QStringLiteral("LT8668sx");
    case 5: return QStringLiteral("ARM");
    default: return QString();
    }
}

// Both the returned success and a non-null device are required before the processor counts as
// present.
bool CProcessorBasicControl::IsPrcInModel(const QUuid& id)
{
    IDeviceBase* device = nullptr;
    return g_pDevicesData && g_pDevicesData->GetDevice(ToGuid(id), &device) && device;
}

QString CProcessorBasicControl::GetCurPrcName()
{
    IPrcStatusData* status = CurStatus();
    return status ? Utf8(status->GetPrcName()) : QString();
}

QString CProcessorBasicControl::GetPrcName(const QUuid& id)
{
    IPrcStatusData* status = StatusOf(id);
    return status ? Utf8(status->GetPrcName()) : QString();
}

// Works from the outside in: the processor, then the model, then the processor list, and the event
// last. A refusal by the processor or the model ends the call there, so the list never shows a
// name that the model did not take and listeners find everything updated.
void CProcessorBasicControl::SetCurPrcName(const QString& name)
{
    if (!Refresh())
        return;
    const SUUID id = tqctl::CurPrcId();
    const std::string utf8 = name.toUtf8().toStdString();
    if (m_pPelorinOP->SetPrcName(id, utf8) < 0)
        return;
    IPrcStatusData* status = CurStatus();
    if (!status || !status->SetPrcName(utf8))
        return;
    if (g_pPrcListControl)
        g_pPrcListControl->SetProcessorName(ToQUuid(id), name);
    Notify(kEventName);
}

int32_t CProcessorBasicControl::GetCurPrcType()
{
    IPrcBasicData* basic = CurBasic();
    return basic ? basic->GetProcessorType() : kNoProcessorType;
}

int32_t CProcessorBasicControl::GetPrcType(const QUuid& id)
{
    IPrcBasicData* basic = BasicOf(id);
    return basic ? basic->GetProcessorType() : 0;
}

// The version comes from the first firmware entry of the main board (240) with chip type 2:
// versions 3 and 7 turn "X" into "X 3.7". Without such an entry the plain type name is returned
// even if a version was asked for.
QString CProcessorBasicControl::GetCurPrcTypeName(bool withVersion)
{
    IPrcBasicData* basic = CurBasic();
    if (!basic)
        return QString();
    QString name = GetProcessorTypeName(basic->GetProcessorType());
    if (!withVersion)
        return name;
    std::vector<SPrcFirmwareInfo> boards;
    basic->GetFirmwareList(boards);
    for (const SPrcFirmwareInfo& board : boards) {
        if (board.board_type == 240 && board.chip_type == 2)
            return name + QStringLiteral(" %1.%2").arg(board.version_main).arg(board.version_sub);
    }
    return name;
}

QString CProcessorBasicControl::GetProcessorTypeName(int32_t type)
{
    return g_pConfigData ? g_pConfigData->GetProcessorTypeName(type) : QString();
}

// The text returned is the processor's MAC address, or "--" when no processor is current.
QString CProcessorBasicControl::GetCurProjectIdText()
{
    IPrcBasicData* basic = CurBasic();
    return basic ? Utf8(basic->GetMacAddress()) : QStringLiteral("--");
}

void CProcessorBasicControl::GetTemperatureList(std::vector<SPrcTemperature>& list)
{
    list.clear();
    IPrcStatusData* status = CurStatus();
    if (!status)
        return;
    std::vector<SPrcTemperature> all;
    status->GetTemperatures(all);
    // Each filter is one group of the result, in display order: chip type 2, the back board's chip
    // type 1, chip type 4, then chip type 1 on boards 16 to 28 and on boards 128 to 162. No
    // reading passes two filters, so none appears twice; one that passes none, such as chip type 1
    // on board 240, is dropped.
    const std::function<bool(const SPrcTemperature&)> passes[] = {
        [](const SPrcTemperature& t) { return t.chip_type == 2; },
        [](const SPrcTemperature& t) { return t.chip_type == 1 && t.board_type == 241; },
        [](const SPrcTemperature& t) { return t.chip_type == 4; },
        [](const SPrcTemperature& t) { return t.chip_type == 1 && t.board_type >= 16 && t.board_type <= 28; },
        [](const SPrcTemperature& t) { return t.chip_type == 1 && t.board_type >= 128 && t.board_type <= 162; },
    };
    // Going through all readings once per filter groups them and keeps the model's order inside a
    // group. Readings from boards 129, 241 and 17, all of chip type 1, come out as 241, 17, 129.
    for (const auto& pass : passes) {
        for (const SPrcTemperature& t : all) {
            if (pass(t))
                list.push_back(t);
        }
    }
}

// The number handed out is the model's run info, unchanged; 0 when no processor is current.
uint64_t CProcessorBasicControl::GetCurMaxLoad()
{
    IPrcBasicData* basic = CurBasic();
    return basic ? basic->GetRunInfo() : 0;
}

// Without a processor the result has no DHCP, zero addresses and 9999 as its last value.
// GetDeviceLinkInfo uses the same default, so both have to change together.
SPrcNetworkParam CProcessorBasicControl::GetCurNetworkInfo()
{
    IPrcStatusData* status = CurStatus();
    return status ? status->GetNetworkParam() : SPrcNetworkParam{false, 0, 0, 0, 9999};
}

SPrcNetworkParam CProcessorBasicControl::GetDeviceLinkInfo(const QUuid& id)
{
    IPrcStatusData* status = StatusOf(id);
    return status ? status->GetNetworkParam() : SPrcNetworkParam{false, 0, 0, 0, 9999};
}

// A failed Refresh gives E_FAIL; otherwise the processor's own result code is returned, negative
// or not.
int32_t CProcessorBasicControl::SetCurPrcNetwork(const SPrcNetworkParam& network)
{
    if (!Refresh())
        return E_FAIL;
    const SUUID id = tqctl::CurPrcId();
    SPrcNetworkSetting setting;
    setting.fromDhcp = network.bFromDHCP;
    setting.address = static_cast<int32_t>(network.ipAddress);
    setting.mask = static_cast<int32_t>(network.subnetMask);
    setting.gateway = static_cast<int32_t>(network.defaultGateway);
    const int32_t result = m_pPelorinOP->SetPrcNetwork(id, setting);
    // On failure the model and the list keep the old address, which is the one the processor still
    // has.
    if (result < 0)
        return result;
    if (IPrcStatusData* status = CurStatus())
        status->SetNetworkParam(network);
    // The list holds its own copy of the address and has to be told separately from the status
    // data.
    if (g_pPrcListData)
        g_pPrcListData->SetProcessorIP(ToQUuid(id), static_cast<int32_t>(network.ipAddress));
    return result;
}

int32_t CProcessorBasicControl::GetCabinetRearLed()
{
    IPrcStatusData* status = CurStatus();
    return status ? status->IsCabinetRearLed() : 0;
}

int32_t CProcessorBasicControl::GetOnlyRearIndicator()
{
    IPrcStatusData* status = CurStatus();
    return status ? status->IsOnlyRearIndicator() : 0;
}

// The test order matters: m_pPelorinOP is dereferenced after Refresh has succeeded. False covers
// both a failed Refresh and a refused request, and the three setters below then leave the model
// alone.
template <class Send>
bool CProcessorBasicControl::SendRearLed(Send send)
{
    return Refresh() && send(*m_pPelorinOP, tqctl::CurPrcId()) >= 0;
}

// The field a setter does not name carries the value the model holds.
void CProcessorBasicControl::SetCabinetRearLed(uint8_t on)
{
    // One request carries both flags, so the other one is read first and sent along; otherwise
    // switching this one would overwrite it on the processor.
    const bool onlyRear = GetOnlyRearIndicator() != 0;
    if (!SendRearLed([&](IPelorinOP& p, const SUUID& id) { return p.SetPrcRcvsRearLedlight(id, on != 0, onlyRear); }))
        return;
    if (IPrcStatusData* status = CurStatus())
        status->SetCabinetRearLed(on != 0);
}

void CProcessorBasicControl::SetOnlyRearIndicator(int32_t on)
{
    const bool rearLed = GetCabinetRearLed() != 0;
    // The request passes the number on as given, whereas the model keeps just whether it is
    // nonzero: 2 is sent as 2 and stored as true.
    if (!SendRearLed([&](IPelorinOP& p, const SUUID& id) { return p.SetPrcRcvsRearLedlight(id, rearLed, on); }))
        return;
    if (IPrcStatusData* status = CurStatus())
        status->SetOnlyRearIndicator(on != 0);
}

// Sets both flags with a single request. Calling the two single setters in turn would send two,
// with a mixed state in between.
void CProcessorBasicControl::SetRearLedState(uint8_t rearLed, int32_t onlyRear)
{
    if (!SendRearLed(
            [&](IPelorinOP& p, const SUUID& id) { return p.SetPrcRcvsRearLedlight(id, rearLed != 0, onlyRear); }))
        return;
    if (IPrcStatusData* status = CurStatus()) {
        status->SetCabinetRearLed(rearLed != 0);
        status->SetOnlyRearIndicator(onlyRear != 0);
    }
}

// Log limits live in the model alone: nothing is sent to the processor and no event is raised
// here.
void CProcessorBasicControl::SetLogLimits(uint64_t limits)
{
    if (IPrcStatusData* status = CurStatus())
        status->SetLogLimits(limits);
}

uint64_t CProcessorBasicControl::GetLogLimits()
{
    IPrcStatusData* status = CurStatus();
    // The default packs 30 into the high 32 bits and 2 into the low ones, that is 128849018882.
    // The widening to 64 bits must come before the shift, since shifting a 32-bit value by 32 is
    // undefined.
    return status ? status->GetLogLimits() : (uint64_t{30} << 32) | 2u;
}

void CProcessorBasicControl::GetTranscInfo(std::vector<STranscInfo>& list)
{
    // Cleared first, so that without a processor the caller gets an empty list instead of its
    // former entries.
    list.clear();
    if (IPrcStatusData* status = CurStatus())
        status->GetTranscInfo(list);
}

int32_t CProcessorBasicControl::GetFramerateMultiMode()
{
    IPrcBasicData* basic = CurBasic();
    if (!basic)
        return 2;
    // Multi mode 4 together with 3D type 2 overrides the capability and yields 1. The 3D state is
    // not asked for unless the mode is 4.
    if (g_pPrcOtherControl && g_pPrcOtherControl->GetFramerateMulti().FramerateMultiMode == 4 &&
        g_pPrcOtherControl->Get3DInfo().eType == 2)
        return 1;
    // In all other cases the mode is read from the capability's signal_layer_max_count.
    // GetCurCanvasInfo defaults that field to 16384, while this method answers 2 without a
    // processor.
    return basic->GetCapability().signal_layer_max_count;
}

SPrcCapability CProcessorBasicControl::GetCurCanvasInfo()
{
    IPrcBasicData* basic = CurBasic();
    return basic ? basic->GetCapability() : DefaultCanvas();
}

SPrcCapability CProcessorBasicControl::GetCanvasInfo(const QUuid& id)
{
    IPrcBasicData* basic = BasicOf(id);
    return basic ? basic->GetCapability() : DefaultCanvas();
}

double CProcessorBasicControl::GetCurFrameRate()
{
    IPrcBasicData* basic = CurBasic();
    // With no current processor the rate is 2.0 and not 0, so a test for zero does not detect that
    // case.
    return basic ? basic->GetFrameRate() : 2.0;
}

bool CProcessorBasicControl::IsCurPrcOtherSoftwareConnected()
{
    // Goes through the lookup by id, so the current processor and a named one are judged by the
    // same code.
    return IsOtherSoftwareConnected(ToQUuid(tqctl::CurPrcId()));
}

bool CProcessorBasicControl::IsOtherSoftwareConnected(const QUuid& id)
{
    IPrcStatusData* status = StatusOf(id);
    return status && status->IsOtherSoftwareConnected();
}

SGenlockInfo CProcessorBasicControl::GetCurGenlockSource()
{
    IPrcStatusData* status = CurStatus();
    if (status)
        return status->GetCurGenlockSource();
    return SGenlockInfo();  // source 0, signal type -1, 60 Hz
}

bool CProcessorBasicControl::GetPrcStatusMap(std::map<int32_t, int32_t>& map)
{
    // The map is filled from the cabinets' maximum brightness data. Without a processor it is left
    // as the caller passed it and the result is false.
    IPrcStatusData* status = CurStatus();
    return status && status->GetCabinetMaxBrightMap(map);
}

void CProcessorBasicControl::ResetTranscInfo(const std::vector<STranscInfo>& list)
{
    if (!Refresh())
        return;
    const SUUID id = tqctl::CurPrcId();
    // The entries are filled by position, so the order slot, board type, board index, chip index,
    // chip type has to follow the members of SPrcBoardInfo.
    std::vector<SPrcBoardInfo> boards;
    for (const STranscInfo& t : list)
        boards.push_back({t.slot_number, t.board_type, t.same_board_index, t.chip_index, t.chip_type});
    // An empty list is sent as true with no boards, a filled one as false with its boards. After
    // an accepted reset the information is requested again, because what was read before no longer
    // describes the processor.
    if (m_pPelorinOP->PrcResetTranscInfo(id, list.empty(), boards) >= 0)
        m_pPelorinOP->DetectPrcTranscInfo(id);
}

void CProcessorBasicControl::SetFailOverRole(int32_t role)
{
    if (!Refresh())
        return;
    const SUUID id = tqctl::CurPrcId();
    if (m_pPelorinOP->SetFailOverRole(id, role) < 0)
        return;
    auto* failover = CurFeature<IFailover>(tqiid::IFailover);
    // The result is kept for later: the processor list is given the role even if the model reports
    // no change, and the event follows at the end, when listeners can read the new role from both
    // places.
    const bool changed = failover && failover->SetFailOverRole(role);
    if (g_pPrcListControl)
        g_pPrcListControl->SetProcessorState(ToQUuid(id), role);
    if (changed)
        Notify(kEventFailover);
}

int32_t CProcessorBasicControl::GetFailOverRole()
{
    auto* failover = CurFeature<IFailover>(tqiid::IFailover);
    return failover ? failover->GetFailOverRole() : 0;
}

int32_t CProcessorBasicControl::GetPrcFailOverRole(const QUuid& id)
{
    auto* failover = DeviceFeature<IFailover>(ToGuid(id), tqiid::IFailover);
    return failover ? failover->GetFailOverRole() : 0;
}

void CProcessorBasicControl::SetFailoverBehavior(int32_t behavior)
{
    if (!Refresh())
        return;
    if (m_pPelorinOP->SetFailOverBehavior(tqctl::CurPrcId(), behavior) < 0)
        return;
    auto* failover = CurFeature<IFailover>(tqiid::IFailover);
    // The event depends on the model's answer, so a behavior the processor accepted but the model
    // did not take raises none.
    if (failover && failover->SetFailoverBehavior(behavior))
        Notify(kEventFailover);
}

int32_t CProcessorBasicControl::GetFailoverBehavior()
{
    auto* failover = CurFeature<IFailover>(tqiid::IFailover);
    return failover ? failover->GetFailoverBehavior() : 0;
}

// Without health data the output stays as the caller prepared it, so it should hold sensible
// defaults beforehand. The same goes for GetPrcHealthSetting.
void CProcessorBasicControl::GetHealthSetting(SHealthSetting& out)
{
    if (auto* health = CurFeature<IHealthSetting>(tqiid::IHealthSetting))
        health->GetHealthSetting(out);
}

void CProcessorBasicControl::GetPrcHealthSetting(const QUuid& id, SHealthSetting& out)
{
    if (auto* health = DeviceFeature<IHealthSetting>(ToGuid(id), tqiid::IHealthSetting))
        health->GetHealthSetting(out);
}

// The common path of the health setters below. `send` makes the request and returns a negative
// number on failure; `store` writes the model and returns whether the event is due. Both run
// before the return, so the setters' lambdas may capture their arguments by reference.
template <class Send, class Store>
void CProcessorBasicControl::SetHealth(Send send, Store store)
{
    if (!Refresh())
        return;
    // The processor comes first: if it refuses, the model goes on showing the setting that is
    // really in force.
    if (send(*m_pPelorinOP, tqctl::CurPrcId()) < 0)
        return;
    auto* health = CurFeature<IHealthSetting>(tqiid::IHealthSetting);
    if (health && store(*health))
        Notify(kEventHealth);
}

void CProcessorBasicControl::SetAlwaysDisplay(bool on)
{
    SetHealth([&](IPelorinOP& p, const SUUID& id) { return p.SetAlwaysDisplay(id, on); },
              [&](IHealthSetting& h) { return h.SetAlwaysDisplay(on); });
}

void CProcessorBasicControl::SetVideoInputAlert(bool on)
{
    SetHealth([&](IPelorinOP& p, const SUUID& id) { return p.SetBInputAlert(id, on); },
              [&](IHealthSetting& h) { return h.SetVideoInputAlert(on); });
}

// The expected frame rate goes to the processor in hundredths of a hertz.
void CProcessorBasicControl::SetInputSignalInfo(const SHealthInputAlert& alert)
{
    SPrcInputSignalAlert arg;
    arg.signal = alert.sMask;
    arg.inputSelected = alert.bInputSelected;
    arg.expectFormat = alert.bExpectFormat;
    arg.expectWidth = alert.iExpectWidth;
    arg.expectHeight = alert.iExpectHeight;
    // An expected 60 Hz is sent as 6000. The model gets the alert itself and so keeps the unscaled
    // value.
    arg.expectFrameRate = Scaled(alert.dExpectFramerate, 100.0);
    SetHealth([&](IPelorinOP& p, const SUUID& id) { return p.SetInputSignalInfo(id, arg); },
              [&](IHealthSetting& h) { return h.SetInputSignalInfo(alert); });
}

void CProcessorBasicControl::SetNetworkCableAlert(bool on)
{
    SetHealth([&](IPelorinOP& p, const SUUID& id) { return p.SetCableErrorRate(id, on); },
              [&](IHealthSetting& h) { return h.SetNetworkCableAlert(on); });
}

// The temperature limit goes in whole degrees.
void CProcessorBasicControl::SetRcvTemperature(const SRcvTemperatureAlert& alert)
{
    // A limit of 60.0 is sent as 60; the model stores the alert as given, with any fraction.
    const SPrcAlertLimit arg{alert.bRcvTemperature, Scaled(alert.dRcvTemperature, 1.0)};
    SetHealth([&](IPelorinOP& p, const SUUID& id) { return p.SetRcvTemperatureInfo(id, arg); },
              [&](IHealthSetting& h) { return h.SetRcvTemperature(alert); });
}

// Flag in the low 32 bits, limit in the high 32 bits.
void CProcessorBasicControl::SetRcvHumidity(uint64_t packed)
{
    SRcvHumidityAlert alert;
    // The cast keeps the low half, and any nonzero value there switches the alert on.
    // 0x0000005000000001 means on with a limit of 80.
    alert.bRcvHumidity = static_cast<uint32_t>(packed) != 0;
    alert.iRcvHumidity = static_cast<int32_t>(packed >> 32);
    const SPrcAlertLimit arg{alert.bRcvHumidity, alert.iRcvHumidity};
    SetHealth([&](IPelorinOP& p, const SUUID& id) { return p.SetRcvHumidity(id, arg); },
              [&](IHealthSetting& h) { return h.SetRcvHumidity(alert); });
}

// Voltage limits go in hundredths of a volt, the scale of the processor's
// own voltage reports.
void CProcessorBasicControl::SetVoltage(const SRcvVoltageAlert& alert)
{
    SPrcVoltages arg;
    // The numbered members are gathered into arrays so that one loop can fill the request. The
    // three arrays must list the voltages in the same order, or a switch would be sent with
    // another voltage's limits.
    const bool on[4] = {alert.bVoltage1, alert.bVoltage2, alert.bVoltage3, alert.bVoltage4};
    const double mins[4] = {alert.dVoltage1Min, alert.dVoltage2Min, alert.dVoltage3Min, alert.dVoltage4Min};
    const double maxs[4] = {alert.dVoltage1Max, alert.dVoltage2Max, alert.dVoltage3Max, alert.dVoltage4Max};
    // Limits of 4.5 V and 5.5 V are sent as 450 and 550, while the model receives the values in
    // volts.
    for (int i = 0; i < 4; ++i)
        arg.voltage[i] = SPrcVoltageAlert{on[i], Scaled(mins[i], 100.0), Scaled(maxs[i], 100.0)};
    SetHealth([&](IPelorinOP& p, const SUUID& id) { return p.SetVoltage(id, arg); },
              [&](IHealthSetting& h) { return h.SetVoltage(alert); });
}

void CProcessorBasicControl::SetPSU(bool on)
{
    SetHealth([&](IPelorinOP& p, const SUUID& id) { return p.SetPSU(id, on); },
              [&](IHealthSetting& h) { return h.SetPSU(on); });
}

void CProcessorBasicControl::SetFan(bool on)
{
    SetHealth([&](IPelorinOP& p, const SUUID& id) { return p.SetBFan(id, on); },
              [&](IHealthSetting& h) { return h.SetFan(on); });
}

void CProcessorBasicControl::SetEmailNotify(bool on)
{
    SetHealth([&](IPelorinOP& p, const SUUID& id) { return p.SetBEmailNotify(id, on); },
              [&](IHealthSetting& h) { return h.SetEmailNotify(on); });
}

void CProcessorBasicControl::SetRecoveryNotify(bool on)
{
    SetHealth([&](IPelorinOP& p, const SUUID& id) { return p.SetBRecoveryNotify(id, on); },
              [&](IHealthSetting& h) { return h.SetRecoveryNotify(on); });
}

void CProcessorBasicControl::SetSenderMail(const SSenderMail& mail)
{
    // Filled by position: address, password, server, SSL switch, port. Address, password and
    // server follow one another, so a reordered member could go unnoticed.
    const SPrcSenderMail arg{mail.sSenderAddress, mail.sSenderPassword, mail.sSenderSMTPServer, mail.bSenderSSLOn,
                             mail.iSenderPort};
    SetHealth([&](IPelorinOP& p, const SUUID& id) { return p.SetSenderMail(id, arg); },
              [&](IHealthSetting& h) { return h.SetSenderMail(mail); });
}

void CProcessorBasicControl::SetReceiverMails(const std::vector<SReceiverMail>& mails)
{
    // The whole list is sent each time and replaces nothing by itself in the model until the
    // request is accepted. An empty list is sent too.
    std::vector<SPrcReceiverMail> arg;
    for (const SReceiverMail& m : mails)
        arg.push_back({m.sName, m.sAddress});
    SetHealth([&](IPelorinOP& p, const SUUID& id) { return p.SetReceiverMails(id, arg); },
              [&](IHealthSetting& h) { return h.SetReceiverMails(mails); });
}

bool CProcessorBasicControl::IsCurPrcUpgrading()
{
    IPrcStatusData* status = CurStatus();
    return status && status->IsUpgrading();
}

// An unknown processor gets a default-constructed state, so the caller cannot tell it from a
// processor that has that same state.
SUpgradeState CProcessorBasicControl::GetPrcUpgradeState(const QUuid& id)
{
    IPrcStatusData* status = StatusOf(id);
    return status ? status->GetUpgradeState() : SUpgradeState();
}

// The upgrade setters record progress in the model and send the processor nothing, hence no
// Refresh. They raise the event on every call for a known processor, even if the value is the
// same; an unknown id is ignored silently.
void CProcessorBasicControl::SetPrcUpgrading(const QUuid& id, bool on)
{
    if (IPrcStatusData* status = StatusOf(id)) {
        status->SetUpgrading(on);
        Notify(kEventUpgrade);
    }
}

bool CProcessorBasicControl::IsPrcUpgrading(const QUuid& id)
{
    IPrcStatusData* status = StatusOf(id);
    return status && status->IsUpgrading();
}

// The percentage is stored as given, without a range check here, and each step raises an event, so
// callers decide how often listeners are woken.
void CProcessorBasicControl::SetPrcUpgradePercent(const QUuid& id, int32_t percent)
{
    if (IPrcStatusData* status = StatusOf(id)) {
        status->SetUpgradePercent(percent);
        Notify(kEventUpgrade);
    }
}

int32_t CProcessorBasicControl::GetPrcUpgradePercent(const QUuid& id)
{
    IPrcStatusData* status = StatusOf(id);
    return status ? status->GetUpgradePercent() : 0;
}

void CProcessorBasicControl::SetPrcUpgradeDone(const QUuid& id, bool done)
{
    if (IPrcStatusData* status = StatusOf(id)) {
        status->SetUpgradeDone(done);
        Notify(kEventUpgrade);
    }
}

bool CProcessorBasicControl::IsPrcUpgradeDone(const QUuid& id)
{
    IPrcStatusData* status = StatusOf(id);
    return status && status->IsUpgradeDone();
}

// Transferring is a flag of its own beside upgrading and done, but shares their event; a listener
// has to read the state to learn which of them changed.
void CProcessorBasicControl::SetPrcTransferring(const QUuid& id, bool on)
{
    if (IPrcStatusData* status = StatusOf(id)) {
        status->SetTransferring(on);
        Notify(kEventUpgrade);
    }
}

bool CProcessorBasicControl::IsPrcTransferring(const QUuid& id)
{
    IPrcStatusData* status = StatusOf(id);
    return status && status->IsTransferring();
}

// Passes on the model's answer for this processor; an id the model does not know counts as
// unchanged.
bool CProcessorBasicControl::TakePrcUpgradeChanged(const QUuid& id)
{
    IPrcStatusData* status = StatusOf(id);
    return status && status->TakeUpgradeChanged();
}

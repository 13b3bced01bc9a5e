// Receiving-card commands through the current processor. Each goes to the
// processor first (cabinets named by their identity texts); once the
// processor took it, the commands that change a card's state record it in
// the model's card status, and event 27 tells of a change.
#include <string>
#include <vector>

#include "TQHVNDevice/IPelorinOP.h"
#include "TQHVNDevice/PelorinReceiverArgs.h"
#include "VelmoraTQControl/IOutputPortControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/ICabinetLayout.h"
#include "VelmoraTQModel/IRcvStatusData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "base/ModelAccess.h"
#include "outputport/OutputPortControl.h"
#include "receiver/ReceiverControl.h"

namespace {

// A test pattern is recorded at this frame rate.
constexpr float kTestPatternFrameRate = 60.0f;

IRcvStatusData* CurStatus() { return tqctl::CurFeature<IRcvStatusData>(tqiid::IRcvStatusData); }

SOutputMask PortMask(int32_t port) { return g_pOutputPortControl ? g_pOutputPortControl->GetPortMask(port) : SOutputMask(); }

// Clears the counters of a port's cards in the model, of every card for
// port -1. A port the model does not know clears nothing: its mask would
// read as the mask of every port.
bool ClearCounters(IRcvStatusData& status, int32_t port)
{
    IOutputPort* ports = tqctl::CurOutputPort();
    const SOutputMask mask = ports ? ports->GetPortMaskByGlobalIndex(port) : SOutputMask();
    if (mask.globalPortIndex != port)
        return false;
    return status.ClearCableError(mask);
}

std::vector<std::string> IdTexts(const QList<QUuid>& ids)
{
    std::vector<std::string> texts;
    texts.reserve(size_t(ids.size()));
    for (const QUuid& id : ids)
        texts.push_back(tqctl::IdText(id));
    return texts;
}

} // namespace

template <class Send>
bool CReceiverControl::Sent(Send send)
{
    return Refresh() && send(*m_pPelorinOP, tqctl::CurPrcId()) >= 0;
}

template <class Store>
void CReceiverControl::Record(int32_t port, bool tell, Store store)
{
    IRcvStatusData* status = CurStatus();
    if (status && store(*status, PortMask(port)) && tell)
        Notify(kEventRcvStatusChanged);
}

void CReceiverControl::ClearCableError(int32_t fiber, int32_t port)
{
    if (!Refresh())
        return;
    IRcvStatusData* status = CurStatus();
    if (!status)
        return;
    const SUUID prc = tqctl::CurPrcId();
    if (port >= 0 || fiber < 0) {
        // One port, or every port (-1).
        const int32_t target = port >= 0 ? port : -1;
        if (m_pPelorinOP->ClearCableError(prc, target) >= 0 && ClearCounters(*status, target))
            Notify(kEventRcvStatusChanged);
        return;
    }
    // The ports of one fibre: a refused port only skips that port, and the
    // observers hear of it once whatever the ports answered.
    const SFiberPortInfo info = g_pOutputPortControl ? g_pOutputPortControl->GetFiberPortInfo(fiber) : SFiberPortInfo();
    for (const SOutputMask& carried : info.ports) {
        if (m_pPelorinOP->ClearCableError(prc, carried.globalPortIndex) >= 0)
            ClearCounters(*status, carried.globalPortIndex);
    }
    Notify(kEventRcvStatusChanged);
}

// Each cabinet's card is found in the current layout: its port and its
// place along the port.
void CReceiverControl::SetBeaconEnable(const QList<QUuid>& cabinetIds, bool enable)
{
    if (!Sent([&](IPelorinOP& op, const SUUID& prc) { return op.SetBeaconEnable(prc, IdTexts(cabinetIds), enable); }))
        return;
    auto* layout = tqctl::CurFeature<ICabinetLayout>(tqiid::ICabinetLayout);
    IRcvStatusData* status = CurStatus();
    if (!layout || !status)
        return;
    bool changed = false;
    for (const QUuid& id : cabinetIds) {
        const SCabinetInfo cabinet = layout->GetCabinet(ToGuid(id));
        if (status->SetBeaconEnable(PortMask(cabinet.PortIndex), cabinet.LayoutIndex, enable))
            changed = true;
    }
    if (changed)
        Notify(kEventRcvStatusChanged);
}

void CReceiverControl::ResetCabinetRcv(const QUuid& cabinetId)
{
    Sent([&](IPelorinOP& op, const SUUID& prc) { return op.ResetCabinetRcv(prc, tqctl::IdText(cabinetId)); });
}

void CReceiverControl::ReloadCabinet(const QList<SPortCards>& ports)
{
    std::vector<SPrcPortRcvs> command;
    command.reserve(size_t(ports.size()));
    for (const SPortCards& port : ports)
        command.push_back(SPrcPortRcvs{port.port, port.cards});
    Sent([&](IPelorinOP& op, const SUUID& prc) { return op.ReloadCabinet(prc, command); });
}

void CReceiverControl::SetRcvTestPattern(const QUuid& cabinetId, int32_t port, int32_t card, ERcvTestMode mode)
{
    if (!Sent([&](IPelorinOP& op, const SUUID& prc) {
            return op.SetRcvTestPattern(prc, SPrcCabinetInt{tqctl::IdText(cabinetId), mode});
        }))
        return;
    Record(port, false, [&](IRcvStatusData& status, const SOutputMask& mask) {
        return status.SetRcvTestMode(mask, card, mode, kTestPatternFrameRate);
    });
}

void CReceiverControl::SetRcvCalibration(const QUuid& cabinetId, int32_t port, int32_t card, ERcvCaliMode mode)
{
    if (!Sent([&](IPelorinOP& op, const SUUID& prc) {
            return op.SetRcvCalibration(prc, SPrcCabinetInt{tqctl::IdText(cabinetId), mode});
        }))
        return;
    Record(port, true,
           [&](IRcvStatusData& status, const SOutputMask& mask) { return status.SetRcvCaliMode(mask, card, mode); });
}

void CReceiverControl::SaveCabinetParam(const QList<QUuid>& cabinetIds)
{
    Sent([&](IPelorinOP& op, const SUUID& prc) { return op.SaveCabinetParam(prc, IdTexts(cabinetIds)); });
}

void CReceiverControl::SetOSDEnable(const QUuid& cabinetId, int32_t port, int32_t card, bool enable)
{
    if (!Sent([&](IPelorinOP& op, const SUUID& prc) {
            return op.SetOSDEnable(prc, SPrcCabinetFlag{tqctl::IdText(cabinetId), enable});
        }))
        return;
    Record(port, true,
           [&](IRcvStatusData& status, const SOutputMask& mask) { return status.SetOSDEnable(mask, card, enable); });
}

void CReceiverControl::SetOSDShowType(const QUuid& cabinetId, int32_t showType)
{
    Sent([&](IPelorinOP& op, const SUUID& prc) {
        return op.SetOSDShowType(prc, SPrcCabinetInt{tqctl::IdText(cabinetId), showType});
    });
}

void CReceiverControl::SetOSDBigFontEnable(const QUuid& cabinetId, int32_t port, int32_t card, bool enable)
{
    if (!Sent([&](IPelorinOP& op, const SUUID& prc) {
            return op.SetOSDBigFontEnable(prc, SPrcCabinetFlag{tqctl::IdText(cabinetId), enable});
        }))
        return;
    Record(port, true,
           [&](IRcvStatusData& status, const SOutputMask& mask) { return status.SetLargeFont(mask, card, enable); });
}

void CReceiverControl::SetOSDShowFrontPage(const QUuid& cabinetId, int32_t page)
{
    Sent([&](IPelorinOP& op, const SUUID& prc) {
        return op.SetOSDShowFrontPage(prc, SPrcCabinetInt{tqctl::IdText(cabinetId), page});
    });
}

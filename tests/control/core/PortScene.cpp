/*
 * Builds the fixture by filling a model processor with a fixed set of ports and fibres and
 * pointing the global control pointers at the scene's own members. The helpers then write
 * cabinets, cards and settings straight into the model's feature interfaces, not through the
 * controls. The destructor sets those globals to null instead of restoring earlier values, so two
 * scenes must not overlap in time.
 */
#include "PortScene.h"

#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IFailover.h"
#include "VelmoraTQModel/INetwork.h"
#include "VelmoraTQModel/IPrcBasicData.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "tqcommon/Guid.h"

namespace tqtest {

OutputPortList CPortScene::Ports()
{
    // Each entry's position equals the last value of its mask, so ports[2] is global port 2.
    // Backup port 7 has no entry of its own.
    OutputPortList ports(4);
    ports[0].sPortMask = Mask(1, 134, 0, 0);
    ports[1].sPortMask = Mask(1, 134, 1, 1);
    ports[2].sPortMask = Mask(2, 5, 0, 2);
    ports[3].sPortMask = Mask(1, 134, 2, 3);
    ports[3].bHasFixedBackup = true;
    ports[3].sFixedBackupMask = Mask(1, 134, 3, 7);
    return ports;
}

FiberPortList CPortScene::Fibers()
{
    FiberPortList fibers(2);
    fibers[0].sFiberMask = Mask(3, 60, 0, 0);
    // These masks repeat those in Ports() value for value; change both together.
    fibers[0].ports = {Mask(1, 134, 0, 0), Mask(1, 134, 1, 1)};
    fibers[1].sFiberMask = Mask(3, 60, 1, 1);
    fibers[1].ports = {Mask(2, 5, 0, 2)};
    fibers[1].bHasFixedBackup = true;
    fibers[1].sFixedBackupMask = Mask(3, 60, 2, 4);
    fibers[1].fixedBackupPorts = {Mask(1, 134, 2, 3)};
    return fibers;
}

CPortScene::CPortScene()
{
    g_pCabinetControl = &cabinets;
    g_pPrcOtherControl = &other;
    g_pPrcBasicControl = &basic;
    g_pProjectManageControl = &projects;
    g_pOutputPortControl = &ports;
    g_pPrcListData->SetProcessorOnline(processor.QId(), true);
    output = processor.Feature<IOutputPort>(tqiid::IOutputPort);
    layout = processor.Feature<ICabinetLayout>(tqiid::ICabinetLayout);
    cards = processor.Feature<IRcvStatusData>(tqiid::IRcvStatusData);
    output->SetOutputPortList(Ports());
    output->SetFiberPortList(Fibers());
    SetFrameRate(60.0);
    // Attached last, so nothing raised by the setup above is recorded. Ports and receivers share
    // one recorder, while cabinet notifications stay apart.
    ports.Attach(&observer);
    receivers.Attach(&observer);
    cabinets.Attach(&cabinetObserver);
}

CPortScene::~CPortScene()
{
    // The observers are declared after the controls and so are destroyed first; detaching here
    // keeps the controls from holding dangling pointers.
    cabinets.Detach(&cabinetObserver);
    receivers.Detach(&observer);
    ports.Detach(&observer);
    g_pOutputPortControl = nullptr;
    g_pProjectManageControl = nullptr;
    g_pPrcBasicControl = nullptr;
    g_pPrcOtherControl = nullptr;
    g_pCabinetControl = nullptr;
}

QUuid CPortScene::AddCabinet(int32_t port, int32_t index, int32_t x, int32_t y, int32_t w, int32_t h)
{
    SCabinetInfo cabinet;
    // A fresh id per call, so equal arguments still give distinct cabinets.
    cabinet.id = tq::NewGuid();
    cabinet.PortIndex = port;
    cabinet.LayoutIndex = index;
    cabinet.PositonX = x;
    cabinet.PositonY = y;
    cabinet.Width = w;
    cabinet.Height = h;
    layout->AddCabinet(cabinet);
    return ToQUuid(cabinet.id);
}

SReceiverStatus CPortScene::AddCard(const SOutputMask& port, int32_t index)
{
    SReceiverStatus card;
    card.sPortMask = port;
    card.index = index;
    // Global port 3 with index 2 gives "card 3.2"; slot and board are left out.
    card.sSerialNum = "card " + std::to_string(port.globalPortIndex) + "." + std::to_string(index);
    cards->SetRcvStatus(port, card);
    return card;
}

void CPortScene::SetDepthCode(int32_t code)
{
    // The code is passed on as given, with no range check here.
    processor.Feature<INetwork>(tqiid::INetwork)->SetVideoNetworkBitDepth(code);
}

void CPortScene::SetFrameRate(double rate)
{
    processor.Feature<IPrcBasicData>(tqiid::IPrcBasicData)->SetFrameRate(rate);
}

void CPortScene::SetFailOverRole(int32_t role)
{
    processor.Feature<IFailover>(tqiid::IFailover)->SetFailOverRole(role);
}

} // namespace tqtest

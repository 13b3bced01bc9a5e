// The operations of CPelorinOP on the receiving cards behind a processor
// (packages ReceiverOperate.GeneralSet and ReceiverOperate.OSD, main id 0x06).
#include "pelorin/PelorinCommandTable.h"
#include "pelorin/PelorinOP.h"
#include "pelorin/proto/ReceiverOperate.GeneralSet.pb.h"
#include "pelorin/proto/ReceiverOperate.OSD.pb.h"

using namespace ReceiverOperate;

int32_t CPelorinOP::SetBeaconEnable(const GUID& id, const std::vector<std::string>& cabinetIds, bool enable)
{
    GeneralSet::CSetBeaconEnable m;
    for (const std::string& cabinet : cabinetIds)
        m.add_cabinet_id(cabinet);
    m.set_is_enable(enable);
    return SendCommand(pelorin::cmd::SetBeaconEnable, id, m);
}

int32_t CPelorinOP::AbandonAllBeacon(const GUID& id)
{
    GeneralSet::CAbandonAllBeacon m;
    m.add_reserve(0);
    return SendCommand(pelorin::cmd::AbandonAllBeacon, id, m);
}

int32_t CPelorinOP::ResetCabinetRcv(const GUID& id, const std::string& cabinetId)
{
    GeneralSet::CResetCabinetRcv m;
    m.set_cabinet_id(cabinetId);
    return SendCommand(pelorin::cmd::ResetCabinetRcv, id, m);
}

int32_t CPelorinOP::ReloadCabinet(const GUID& id, const std::vector<SPrcPortRcvs>& ports)
{
    GeneralSet::CReloadCabinet m;
    for (const SPrcPortRcvs& port : ports) {
        GeneralSet::SRcvIndexs* e = m.add_port_rcvs();
        e->set_port_index(port.portIndex);
        for (int32_t rcv : port.rcvIndexes)
            e->add_rcv_indexs(rcv);
    }
    return SendCommand(pelorin::cmd::ReloadCabinet, id, m);
}

int32_t CPelorinOP::SetRcvTestPattern(const GUID& id, const SPrcCabinetInt& pattern)
{
    GeneralSet::CSetRcvTestPattern m;
    m.set_cabinet_id(pattern.cabinetId);
    m.set_select_item(pattern.value);
    return SendCommand(pelorin::cmd::SetRcvTestPattern, id, m);
}

int32_t CPelorinOP::SetRcvCalibration(const GUID& id, const SPrcCabinetInt& calibration)
{
    GeneralSet::CSetRcvCalibration m;
    m.set_cabinet_id(calibration.cabinetId);
    m.set_cali_type(calibration.value);
    return SendCommand(pelorin::cmd::SetRcvCalibration, id, m);
}

int32_t CPelorinOP::SaveCabinetParam(const GUID& id, const std::vector<std::string>& cabinetIds)
{
    GeneralSet::CSaveCabinetParam m;
    for (const std::string& cabinet : cabinetIds)
        m.add_cabinet_ids(cabinet);
    return SendCommand(pelorin::cmd::SaveCabinetParam, id, m);
}

int32_t CPelorinOP::SetOSDEnable(const GUID& id, const SPrcCabinetFlag& enable)
{
    OSD::CSetOSDEnable m;
    m.set_cabinet_id(enable.cabinetId);
    m.set_is_enable(enable.value);
    return SendCommand(pelorin::cmd::SetOSDEnable, id, m);
}

int32_t CPelorinOP::SetOSDShowType(const GUID& id, const SPrcCabinetInt& showType)
{
    OSD::CSetOSDShowType m;
    m.set_cabinet_id(showType.cabinetId);
    m.set_show_type(showType.value);
    return SendCommand(pelorin::cmd::SetOSDShowType, id, m);
}

int32_t CPelorinOP::SetOSDBigFontEnable(const GUID& id, const SPrcCabinetFlag& enable)
{
    OSD::CSetOSDBigFontEnable m;
    m.set_cabinet_id(enable.cabinetId);
    m.set_is_enable(enable.value);
    return SendCommand(pelorin::cmd::SetOSDBigFontEnable, id, m);
}

int32_t CPelorinOP::SetOSDShowFrontPage(const GUID& id, const SPrcCabinetInt& page)
{
    OSD::CSetOSDShowFrontPage m;
    m.set_cabinet_id(page.cabinetId);
    m.set_show_page(page.value);
    return SendCommand(pelorin::cmd::SetOSDShowFrontPage, id, m);
}

int32_t CPelorinOP::ClearCableError(const GUID& id, int32_t portIndex)
{
    OSD::CClearCableError m;
    m.set_port_index(portIndex);
    return SendCommand(pelorin::cmd::ClearCableError, id, m);
}

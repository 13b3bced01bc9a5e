// The VRAX operations of CPelorinOP: seams and per-module colour correction
// of the receiving cards (package ReceiverOperate.VRAX, main id 0x07).
#include "pelorin/PelorinCommandTable.h"
#include "pelorin/PelorinOP.h"
#include "pelorin/proto/ReceiverOperate.VRAX.pb.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cstdio>

using namespace ReceiverOperate::VRAX;

namespace {

// The largest seam area read back at once (bytes, one per pixel).
constexpr int64_t kMaxReadbackBytes = 64ll << 20;

template <class M>
void SetArea(M& m, const SPrcSeamArea& a)
{
    m.set_rcv_in_port(a.rcvInPort);
    m.set_rcv_index(a.rcvIndex);
    m.set_area_x(a.x);
    m.set_area_y(a.y);
    m.set_area_width(a.width);
    m.set_area_height(a.height);
}

template <class M>
bool SameArea(const M& m, const SPrcSeamArea& a)
{
    return m.rcv_in_port() == a.rcvInPort && m.rcv_index() == a.rcvIndex && m.area_x() == a.x &&
           m.area_y() == a.y && m.area_width() == a.width && m.area_height() == a.height;
}

void FillDelta(CSeamDeltaData& m, const SPrcSeamDelta& d)
{
    m.set_rcv_in_port(d.rcvInPort);
    m.set_rcv_index(d.rcvIndex);
    m.set_module_width(d.moduleWidth);
    m.set_module_height(d.moduleHeight);
    m.set_area_x(d.x);
    m.set_area_y(d.y);
    m.set_area_width(d.width);
    m.set_area_height(d.height);
    m.set_vertical(d.vertical);
    for (const SPrcSeamPoint& p : d.points) {
        CSeamPointData* e = m.add_data();
        e->set_type(p.type);
        e->set_delta(p.delta);
    }
    m.set_delay_time(d.delayTime);
}

} // namespace

int32_t CPelorinOP::SetVRAXStatus(const GUID& id, bool enter, bool saveAndQuit)
{
    CSetVRAXStatus m;
    m.set_is_enter(enter);
    m.set_is_save_quit(saveAndQuit);
    return SendCommand(pelorin::cmd::SetVRAXStatus, id, m);
}

int32_t CPelorinOP::SetGlobalCalibration(const GUID& id, int32_t calibrationType)
{
    CSetGlobalCalibration m;  // is_enable is not part of this request
    m.set_calibration_type(calibrationType);
    return SendCommand(pelorin::cmd::SetGlobalCalibration, id, m);
}

int32_t CPelorinOP::SetScreenShowInfo(const GUID& id, int32_t showInfo)
{
    CSetScreenShowInfo m;
    m.set_show_info(showInfo);
    return SendCommand(pelorin::cmd::SetScreenShowInfo, id, m);
}

int32_t CPelorinOP::SeamsReadbackTargetData(const GUID& id, SPrcSeamTargetData& target)
{
    const SPrcSeamArea& area = target.area;
    const int64_t n = int64_t(area.width) * int64_t(area.height);
    if (area.width < 0 || area.height < 0 || n > kMaxReadbackBytes)
        return hvn::E_BAD_ARG;
    CSeamsReadbackTargetData m;
    SetArea(m, area);
    AnswerSeamsReadbackTargetData answer;
    const int32_t result = QueryCommand(id, pelorin::cmd::SeamsReadbackTargetData.id, m,
                                        pelorin::cmd::SeamsReadbackTargetData.timeoutMs, answer);
    if (result < 0 || answer.data_size() == 0)
        return E_FAIL;
    // The answer must echo the whole area asked for, and its data must fit it
    // (a shorter entry leaves the rest zero); anything else is another
    // answer and is not taken.
    const std::string& bytes = answer.data(0);
    if (!SameArea(answer, area) || int64_t(bytes.size()) > n) {
        std::fprintf(stderr, "Pelorin: seam readback answer for another area or of %zu bytes for %lld; dropped\n",
                     bytes.size(), static_cast<long long>(n));
        return E_FAIL;
    }
    std::vector<uint8_t> data(size_t(n), 0);
    std::copy(bytes.begin(), bytes.end(), data.begin());
    target.data.swap(data);
    return result;
}

int32_t CPelorinOP::SeamsSendTargetData(const GUID& id, const SPrcSeamTargetData& target)
{
    CSeamsSendTargetData m;
    SetArea(m, target.area);
    m.add_data()->assign(target.data.begin(), target.data.end());
    return SendCommand(pelorin::cmd::SeamsSendTargetData, id, m);
}

int32_t CPelorinOP::SeamsCrosshair(const GUID& id, const SPrcCrosshair& crosshair)
{
    CSeamsCrosshair m;
    m.set_rowvalid(crosshair.rowValid);
    m.set_rowpos(crosshair.rowPos);
    m.set_rowstart(crosshair.rowStart);
    m.set_rowend(crosshair.rowEnd);
    m.set_colvalid(crosshair.colValid);
    m.set_colpos(crosshair.colPos);
    m.set_colstart(crosshair.colStart);
    m.set_colend(crosshair.colEnd);
    return SendCommand(pelorin::cmd::SeamsCrosshair, id, m);
}

int32_t CPelorinOP::SetSeamsEnable(const GUID& id, bool enable)
{
    CSetSeamsEnable m;
    m.set_is_enable(enable);
    return SendCommand(pelorin::cmd::SetSeamsEnable, id, m);
}

int32_t CPelorinOP::ResetAllSeam(const GUID& id, int32_t rcvInPort, int32_t rcvIndex)
{
    CResetAllSeam m;
    m.set_rcv_in_port(rcvInPort);
    m.set_rcv_index(rcvIndex);
    return SendCommand(pelorin::cmd::ResetAllSeam, id, m);
}

int32_t CPelorinOP::SendSeamDeltaData(const GUID& id, const SPrcSeamDelta& delta)
{
    CSeamDeltaData m;
    FillDelta(m, delta);
    return SendCommand(pelorin::cmd::SendSeamDeltaData, id, m);
}

int32_t CPelorinOP::SendMultiSeamDeltaData(const GUID& id, int32_t delayTime, const std::vector<SPrcSeamDelta>& deltas)
{
    CMultiSeamDeltaData m;
    for (const SPrcSeamDelta& d : deltas)
        FillDelta(*m.add_delta_datas(), d);
    m.set_delay_time(delayTime);
    return SendCommand(pelorin::cmd::SendMultiSeamDeltaData, id, m);
}

int32_t CPelorinOP::SendMultiSeamRealData(const GUID& id, int32_t delayTime, const std::vector<SPrcSeamReal>& seams)
{
    CMultiSeamRealData m;
    for (const SPrcSeamReal& s : seams) {
        CSeamRealData* e = m.add_seam_datas();
        SetArea(*e, s.area);
        for (int32_t v : s.values)
            e->add_data()->set_value(v);
        e->set_delay_time(s.delayTime);
    }
    m.set_delay_time(delayTime);
    return SendCommand(pelorin::cmd::SendMultiSeamRealData, id, m);
}

int32_t CPelorinOP::ColorAdjustReadbackData(const GUID& id, const SPrcColorReadback& readback)
{
    CColorAdjustReadbackData m;
    m.set_rcv_in_port(readback.rcvInPort);
    m.set_rcv_index(readback.rcvIndex);
    m.set_is_op_module(readback.moduleFlag);
    for (int32_t index : readback.moduleIndexes)
        m.add_op_module_indexs(index);
    return SendCommand(pelorin::cmd::ColorAdjustReadbackData, id, m);
}

int32_t CPelorinOP::ColorAdjustSetTargetData(const GUID& id, bool moduleFlag, const std::vector<SPrcGainData>& gains)
{
    CColorAdjustSetTargetData m;
    m.set_is_op_module(moduleFlag);
    for (const SPrcGainData& g : gains) {
        CGainData* e = m.add_gain_datas();
        e->set_rcv_in_port(g.rcvInPort);
        e->set_rcv_index(g.rcvIndex);
        e->set_module_index(g.moduleIndex);
        e->set_bright_gain(g.bright);
        e->set_red_gain(g.red);
        e->set_green_gain(g.green);
        e->set_blue_gain(g.blue);
        e->set_white_bright_gain(g.whiteBright);
        e->set_white_red_gain(g.whiteRed);
        e->set_white_green_gain(g.whiteGreen);
        e->set_white_blue_gain(g.whiteBlue);
    }
    return SendCommand(pelorin::cmd::ColorAdjustSetTargetData, id, m);
}

// The operations of CPelorinOP on the current project's video network and
// genlock (sub id 0x0A), failover (0x0B) and canvas view (0x0C). Every
// value is passed to the processor unchanged.
#include "pelorin/PelorinCommandTable.h"
#include "pelorin/PelorinOP.h"
#include "pelorin/proto/ProjectOperate.Failover.pb.h"
#include "pelorin/proto/ProjectOperate.Network.pb.h"
#include "pelorin/proto/ProjectOperate.ViewParam.pb.h"
#include "tqcommon/ResultCodes.h"

using namespace ProjectOperate;
namespace cmd = pelorin::cmd;

// ---- video network and genlock ----

int32_t CPelorinOP::SetVideoNetworkBitDepth(const GUID& id, int32_t bitDepth)
{
    // The single-value operations all work like this: a local request is filled, sent under its
    // command table entry to the processor named by id, and the result of SendCommand is returned.
    // The value is not range-checked here, so limits are up to the caller or the processor.
    Network::CSetVideoNetworkBitDepth m;
    m.set_bit_depth(bitDepth);
    return SendCommand(cmd::SetVideoNetworkBitDepth, id, m);
}

int32_t CPelorinOP::SetAdditionalVideoDelay(const GUID& id, int32_t videoDelay)
{
    Network::CSetAdditionalVideoDelay m;
    m.set_video_delay(videoDelay);
    return SendCommand(cmd::SetAdditionalVideoDelay, id, m);
}

// The signal's five fields are written straight into the request, whereas Set3DInfo fills nested
// signal messages through SetSignalFields. The signal and the internal frame rate are both sent,
// whichever source is selected.
int32_t CPelorinOP::SetGenlockSource(const GUID& id, const SPrcGenlockSource& source)
{
    Network::CSetGenlockSource m;
    m.set_genlock_source(source.genlockSource);
    m.set_slot_number(source.signal.slotNum);
    m.set_board_type(source.signal.boardType);
    m.set_same_board_index(source.signal.sameBoardIndex);
    m.set_signal_index(source.signal.sourceIndex);
    m.set_signal_type(source.signal.eSignalType);
    m.set_internal_framerate(source.internalFramerate);
    return SendCommand(cmd::SetGenlockSource, id, m);
}

// The offset goes out in several forms at once (degree, percent, rows, pixels). None is computed
// from another here, so the caller has to keep them in agreement.
int32_t CPelorinOP::SetPhaseOffset(const GUID& id, const SPrcPhaseOffset& offset)
{
    Network::CSetPhaseOffset m;
    m.set_phase_offset(offset.phaseOffset);
    m.set_degree(offset.degree);
    m.set_percent(offset.percent);
    m.set_rows(offset.rows);
    m.set_pixels(offset.pixels);
    return SendCommand(cmd::SetPhaseOffset, id, m);
}

// Both multipliers are sent whatever the mode is; the mode does not decide which fields are
// filled.
int32_t CPelorinOP::SetFramerateMulti(const GUID& id, const SPrcFramerateMulti& multi)
{
    Network::CSetFramerateMulti m;
    m.set_framemulti_mode(multi.framemultiMode);
    m.set_frequency_multi(multi.frequencyMulti);
    m.set_framerate_multi(multi.framerateMulti);
    return SendCommand(cmd::SetFramerateMulti, id, m);
}

// Entries keep the caller's order. An empty list is still sent, and then carries only the image
// support flag set after the loop.
int32_t CPelorinOP::SetFrameMultiplexing(const GUID& id, const std::vector<SPrcFrameMultiplexing>& frames)
{
    Network::CSetFrameMultiplexing m;
    for (const SPrcFrameMultiplexing& f : frames) {
        Network::SFrameMultiplexing* e = m.add_frame_multiplexings();
        // The kind of frame is sent twice, as this flag and as the raw type below. Type 0 gives
        // true with frame_type 0, type 2 gives false with frame_type 2. Both are taken from
        // frameType, so they cannot contradict each other.
        e->set_bvideooffset(f.frameType == 0);  // type 0 is the video frame
        e->set_offset_x(f.offsetX);
        e->set_offset_y(f.offsetY);
        e->set_red(f.red);
        e->set_green(f.green);
        e->set_blue(f.blue);
        e->set_frame_type(f.frameType);
    }
    // A constant rather than a value of the caller: the record has no say in it.
    m.set_is_support_image(true);
    return SendCommand(cmd::SetFrameMultiplexing, id, m);
}

// Speed and angle are both copied whatever the shutter mode is, and so are the camera and custom
// frame rates. Nothing here picks one of them.
int32_t CPelorinOP::SetShuttersync(const GUID& id, const SPrcShutterSync& shutter)
{
    Network::CSetShuttersync m;
    m.set_shutter_mode(shutter.shutterMode);
    m.set_is_prioritise_refresh_rate(shutter.prioritiseRefreshRate);
    m.set_shutter_speed(shutter.shutterSpeed);
    m.set_shutter_angle(shutter.shutterAngle);
    m.set_camera_frame_rate(shutter.cameraFrameRate);
    m.set_custom_frame_rate(shutter.customFrameRate);
    m.set_shutter_position(shutter.shutterPosition);
    // Calling the mutable accessor is what creates the sub-message, so it is present in the
    // request even when both sensor values are 0.
    Network::SSensorInfo* sensor = m.mutable_sensor_info();  // always attached
    sensor->set_sersor_type(shutter.sensorType);
    sensor->set_readout_time(shutter.readoutTime);
    return SendCommand(cmd::SetShuttersync, id, m);
}

int32_t CPelorinOP::SetGenLockFrameMulti(const GUID& id, int32_t frameMulti)
{
    Network::CSetGenLockFrameMulti m;
    m.set_gelockframe_multi(frameMulti);
    return SendCommand(cmd::SetGenLockFrameMulti, id, m);
}

int32_t CPelorinOP::SetLowLatency(const GUID& id, bool enable)
{
    Network::CSetLowLatency m;
    m.set_is_enable(enable);
    return SendCommand(cmd::SetLowLatency, id, m);
}

// The mode, the routing and both offsets replace each other only as a set: there is no way here to
// send one of them alone.
int32_t CPelorinOP::SetVirtualPixels(const GUID& id, const SPrcVirtualPixels& pixels)
{
    Network::CSetVirtualPixels m;
    m.set_virtual_mode(pixels.virtualMode);
    m.set_routing(pixels.routing);
    m.set_row_offset(pixels.rowOffset);
    m.set_col_offset(pixels.colOffset);
    return SendCommand(cmd::SetVirtualPixels, id, m);
}

// Builds one request with two nested parts: the input list and the single delays fill sigle_3d,
// the eye signals and the double delays fill double_3d. The caller therefore has to leave sensible
// values in the half that type3d does not select.
int32_t CPelorinOP::Set3DInfo(const GUID& id, const SPrc3DInfo& info)
{
    Network::CSet3DInfo m;
    m.set_type_3d(info.type3d);
    // Both modes are always sent, whatever type_3d holds.
    Network::CSigle3D* single = m.mutable_sigle_3d();
    for (const SPrc3DInput& in : info.inputs) {
        Network::C3DInputInfo* e = single->add_inputs();
        // The mutable accessor creates the signal inside the new entry and the helper fills it in
        // place, so there is nothing to copy back.
        pelorin::SetSignalFields(*e->mutable_input_mask(), in.signal);
        e->set_source_format(in.sourceFormat);
    }
    single->set_is_left_priority(info.leftPriority);
    // A delay is three separate numbers and nothing is carried between them: 1500 in singleUsDelay
    // goes out as 1500, not as 1 ms and 500 us. The double part below has its own three values.
    single->set_ms_delay(info.singleMsDelay);
    single->set_us_delay(info.singleUsDelay);
    single->set_ns_delay(info.singleNsDelay);
    Network::CDouble3D* dbl = m.mutable_double_3d();
    pelorin::SetSignalFields(*dbl->mutable_right_eye1(), info.rightEye1);
    dbl->set_source_format1(info.sourceFormat1);
    pelorin::SetSignalFields(*dbl->mutable_left_eye2(), info.leftEye2);
    pelorin::SetSignalFields(*dbl->mutable_right_eye2(), info.rightEye2);
    dbl->set_source_format2(info.sourceFormat2);
    // A repeated field keeps insertion order, so the caller's priority order reaches the request
    // as it stands.
    for (int32_t p : info.eyePriority)
        dbl->add_eye_priority(p);
    dbl->set_ms_delay(info.doubleMsDelay);
    dbl->set_us_delay(info.doubleUsDelay);
    dbl->set_ns_delay(info.doubleNsDelay);
    return SendCommand(cmd::Set3DInfo, id, m);
}

int32_t CPelorinOP::SetFrameImage(const GUID& id, const SPrcFrameImage& image)
{
    // The check comes before any request is built, because AssignBytes below is given the raw
    // pointer and length. A refused picture returns E_BAD_ARG and nothing is sent.
    if (!pelorin::PictureUsable(image.length, image.data, "frame image"))
        return hvn::E_BAD_ARG;
    Network::CSetFrameImage m;
    m.set_frame_index(image.frameIndex);
    // image_datas is a repeated field, but one element is added per call. Images for several
    // frames take several calls, told apart by frame_index.
    pelorin::AssignBytes(m.add_image_datas(), image.data, image.length);
    return SendCommand(cmd::SetFrameImage, id, m);
}

// ---- failover ----

int32_t CPelorinOP::SetFailOverRole(const GUID& id, int32_t role)
{
    Failover::CSetFailOverRole m;
    m.set_role(role);
    return SendCommand(cmd::SetFailOverRole, id, m);
}

int32_t CPelorinOP::SetFailOverBehavior(const GUID& id, int32_t behavior)
{
    Failover::CSetFailOverBehavior m;
    m.set_behavior(behavior);
    return SendCommand(cmd::SetFailOverBehavior, id, m);
}

// The primary index is sent for each entry, also when isBackup is false. Duplicate entries or a
// port named as its own backup are not filtered out.
int32_t CPelorinOP::SetNetportBackup(const GUID& id, const std::vector<SPrcPortBackup>& backups)
{
    Failover::CSetNetportBackup m;
    for (const SPrcPortBackup& b : backups) {
        Failover::SPortBackup* e = m.add_ports_backup();
        e->set_global_port_index(b.globalIndex);
        e->set_is_backup(b.isBackup);
        e->set_primary_port_index(b.primaryIndex);
    }
    return SendCommand(cmd::SetNetportBackup, id, m);
}

// True forbids the switch, the opposite sense of the is_enable flags in this file.
int32_t CPelorinOP::SetForbiddenVSyncSwitch(const GUID& id, bool forbidden)
{
    Failover::CSetForbiddenVSyncSwitch m;
    m.set_is_forbidden(forbidden);
    return SendCommand(cmd::SetForbiddenVSyncSwitch, id, m);
}

// Takes the same record type as SetNetportBackup but writes the indices into fiber fields. The
// compiler cannot tell a list of ports from a list of fibers, so the choice of operation matters.
int32_t CPelorinOP::SetFiberBackup(const GUID& id, const std::vector<SPrcPortBackup>& backups)
{
    Failover::CSetFiberBackup m;
    for (const SPrcPortBackup& b : backups) {
        Failover::SFiberBackup* e = m.add_fibers_backup();
        e->set_global_fiber_index(b.globalIndex);
        e->set_is_backup(b.isBackup);
        e->set_primary_fiber_index(b.primaryIndex);
    }
    return SendCommand(cmd::SetFiberBackup, id, m);
}

// ---- canvas view ----

int32_t CPelorinOP::SetCanvasSizeFramerate(const GUID& id, const SPrcCanvasSize& size)
{
    // selectItem is sent beside the explicit size and frame rate and is not checked against them.
    ViewParam::CSetCanvasSizeFramerate m;
    m.set_select_item(size.selectItem);
    m.set_width(size.width);
    m.set_height(size.height);
    m.set_framerate(size.framerate);
    return SendCommand(cmd::SetCanvasSizeFramerate, id, m);
}

// Zoom and offsets are sent also when visible is false.
int32_t CPelorinOP::SetBackgroundConfig(const GUID& id, const SPrcBackgroundConfig& config)
{
    ViewParam::CSetBackgroundConfig m;
    m.set_is_visible(config.visible);
    m.set_zoom_ratio(config.zoomRatio);
    m.set_offset_x(config.offsetX);
    m.set_offset_y(config.offsetY);
    return SendCommand(cmd::SetBackgroundConfig, id, m);
}

// Checked in the same way as a frame image. The whole picture goes into a single element of one
// request; it is not split into chunks here.
int32_t CPelorinOP::ImportBackground(const GUID& id, const SPrcPicture& picture)
{
    if (!pelorin::PictureUsable(picture.length, picture.data, "background picture"))
        return hvn::E_BAD_ARG;
    ViewParam::CImportBackground m;
    pelorin::AssignBytes(m.add_file_datas(), picture.data, picture.length);
    return SendCommand(cmd::ImportBackground, id, m);
}

int32_t CPelorinOP::ClearBackground(const GUID& id)
{
    ViewParam::CClearBackground m;
    // An element of a repeated field is written even when it is 0, unlike a plain field at its
    // default. This keeps the request from being an empty message.
    m.add_reserve(0);
    return SendCommand(cmd::ClearBackground, id, m);
}

int32_t CPelorinOP::SetGridInfo(const GUID& id, const SPrcGridInfo& grid)
{
    ViewParam::CSetGridInfo m;
    m.set_red(grid.red);
    m.set_green(grid.green);
    m.set_blue(grid.blue);
    m.set_spacing(grid.spacing);
    m.set_alpha(grid.alpha);
    return SendCommand(cmd::SetGridInfo, id, m);
}

// This operation and the two after it send the same lone field, is_enable. The command entry
// decides which switch it turns, so a copied body needs both its message type and its entry
// changed.
int32_t CPelorinOP::SetHDREnable(const GUID& id, bool enable)
{
    ViewParam::CSetHDREnable m;
    m.set_is_enable(enable);
    return SendCommand(cmd::SetHDREnable, id, m);
}

int32_t CPelorinOP::SetCanvasEditEnable(const GUID& id, bool enable)
{
    ViewParam::CSetCanvasEditEnable m;
    m.set_is_enable(enable);
    return SendCommand(cmd::SetCanvasEditEnable, id, m);
}

int32_t CPelorinOP::SetShowGroupName(const GUID& id, bool enable)
{
    ViewParam::CSetShowGroupName m;
    m.set_is_enable(enable);
    return SendCommand(cmd::SetShowGroupName, id, m);
}

// Scaling and both offsets share one request, so a caller that only moves the view passes the
// present scaling again.
int32_t CPelorinOP::SetViewScalingOffset(const GUID& id, const SPrcViewScaling& scaling)
{
    ViewParam::CSetViewScalingOffset m;
    m.set_scaling(scaling.scaling);
    m.set_offset_x(scaling.offsetX);
    m.set_offset_y(scaling.offsetY);
    return SendCommand(cmd::SetViewScalingOffset, id, m);
}

// The operations of CPelorinOP on the current project's output ports (sub id
// 0x10), presets (0x11) and signal splicing (0x12). Every value is passed to
// the processor unchanged.
#include "pelorin/PelorinCommandTable.h"
#include "pelorin/PelorinOP.h"
#include "pelorin/proto/ProjectOperate.OutputPort.pb.h"
#include "pelorin/proto/ProjectOperate.PresetsParam.pb.h"
#include "pelorin/proto/ProjectOperate.SignalSplicing.pb.h"

using namespace ProjectOperate;
namespace cmd = pelorin::cmd;

namespace {

template <class M>
void SetLayerScaler(M& m, const SPrcScalerRect& r)
{
    m.set_layer_scaler_x(r.x);
    m.set_layer_scaler_y(r.y);
    m.set_layer_scaler_width(r.width);
    m.set_layer_scaler_height(r.height);
    m.set_layer_zoom_mode(r.zoomMode);
}

} // namespace

// ---- output ports ----

int32_t CPelorinOP::SetNetworkPortColor(const GUID& id, const SPrcPortColor& color)
{
    OutputPort::CSetNetworkPortColor m;
    m.set_global_port_index(color.globalPortIndex);
    m.set_red(color.red);
    m.set_green(color.green);
    m.set_blue(color.blue);
    m.set_alpha(color.alpha);
    return SendCommand(cmd::SetNetworkPortColor, id, m);
}

int32_t CPelorinOP::SetNetworkPortOrder(const GUID& id, const SPrcPortOrder& order)
{
    OutputPort::CSetNetworkPortOrder m;
    m.set_global_port_index(order.globalPortIndex);
    m.set_enable(order.enable);
    return SendCommand(cmd::SetNetworkPortOrder, id, m);
}

// ---- presets ----

int32_t CPelorinOP::CancelPreset(const GUID& id, int32_t presetIndex)
{
    PresetsParam::CCancelPreset m;
    m.set_preset_index(presetIndex);
    return SendCommand(cmd::CancelPreset, id, m);
}

int32_t CPelorinOP::SetPresetName(const GUID& id, const SPrcPresetName& preset)
{
    PresetsParam::CSetPresetName m;
    m.set_preset_index(preset.presetIndex);
    m.set_preset_name(preset.presetName);
    return SendCommand(cmd::SetPresetName, id, m);
}

int32_t CPelorinOP::SetPresetConfig(const GUID& id, const SPrcPresetConfig& preset)
{
    PresetsParam::CSetPresetConfig m;
    m.set_preset_index(preset.presetIndex);
    m.set_preset_name(preset.presetName);
    m.set_color_mask(preset.colorMask);
    m.set_position_mask(preset.positionMask);
    m.set_video_mask(preset.videoMask);
    m.set_dynamic_color_mask(preset.dynamicColorMask);
    return SendCommand(cmd::SetPresetConfig, id, m);
}

int32_t CPelorinOP::LoadPreset(const GUID& id, int32_t presetIndex)
{
    PresetsParam::CLoadPreset m;
    m.set_preset_index(presetIndex);
    return SendCommand(cmd::LoadPreset, id, m);
}

// ---- signal splicing ----

int32_t CPelorinOP::AddNewSignalLayer(const GUID& id, const SPrcNewSignalLayer& layer)
{
    SignalSplicing::CAddNewSignalLayer m;
    m.set_layer_id(layer.layerId);
    pelorin::SetSignalFields(m, layer.signal);
    m.set_layer_z_order(layer.zorder);
    SetLayerScaler(m, layer.scaler);
    return SendCommand(cmd::AddNewSignalLayer, id, m);
}

int32_t CPelorinOP::DeleteSignalLayer(const GUID& id, const SPrcIdFlag& layer)
{
    SignalSplicing::CDeleteSignalLayer m;
    m.set_layer_id(layer.id);
    m.set_is_delete_all(layer.value);
    return SendCommand(cmd::DeleteSignalLayer, id, m);
}

int32_t CPelorinOP::LockSignalLayer(const GUID& id, const SPrcIdFlag& layer)
{
    SignalSplicing::CLockSignalLayer m;
    m.set_layer_id(layer.id);
    m.set_blocked(layer.value);
    return SendCommand(cmd::LockSignalLayer, id, m);
}

int32_t CPelorinOP::SetSignalLayerScaler(const GUID& id, const SPrcSignalLayerScaler& layer)
{
    SignalSplicing::CSetSignalLayerScaler m;
    m.set_layer_id(layer.layerId);
    SetLayerScaler(m, layer.scaler);
    return SendCommand(cmd::SetSignalLayerScaler, id, m);
}

int32_t CPelorinOP::SetSignalLayerZOrder(const GUID& id, const std::vector<SPrcIdInt>& orders)
{
    SignalSplicing::CSetSignalLayerZOrder m;
    for (const SPrcIdInt& o : orders) {
        SignalSplicing::CSignalLayerZOrder* e = m.add_orders();
        e->set_layer_id(o.id);
        e->set_layer_z_order(o.value);
    }
    return SendCommand(cmd::SetSignalLayerZOrder, id, m);
}

int32_t CPelorinOP::SetSignalCutInfo(const GUID& id, const SPrcSignalCut& cut)
{
    SignalSplicing::CSetSignalCutInfo m;
    pelorin::SetSignalFields(m, cut.signal);
    m.set_cut_area_x(cut.cut.x);
    m.set_cut_area_y(cut.cut.y);
    m.set_cut_area_width(cut.cut.width);
    m.set_cut_area_height(cut.cut.height);
    m.set_cut_zoom_mode(cut.cut.zoomMode);
    return SendCommand(cmd::SetSignalCutInfo, id, m);
}

int32_t CPelorinOP::SetLayerLayoutInfo(const GUID& id, int32_t layoutType)
{
    SignalSplicing::CSetLayerLayoutInfo m;
    m.set_layout_type(layoutType);
    return SendCommand(cmd::SetLayerLayoutInfo, id, m);
}

int32_t CPelorinOP::SetSignalCropSwith(const GUID& id, const SPrcSignalCrop& crop)
{
    SignalSplicing::CSetSignalCropSwith m;
    pelorin::SetSignalFields(m, crop.signal);
    m.set_signal_crop_enable(crop.enable);
    return SendCommand(cmd::SetSignalCropSwith, id, m);
}

int32_t CPelorinOP::SetLayerInputSource(const GUID& id, const SPrcLayerInput& input)
{
    SignalSplicing::CSetLayerInputSource m;
    m.set_layer_id(input.layerId);
    pelorin::SetSignalFields(m, input.signal);
    return SendCommand(cmd::SetLayerInputSource, id, m);
}

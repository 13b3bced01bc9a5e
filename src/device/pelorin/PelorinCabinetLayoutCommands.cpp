// The cabinet layout operations of CPelorinOP: layers (sub id 0x0D), groups
// (0x0E) and cabinets (0x0F) of the current project. Lists are copied in
// their order, one element per entry; texts whole; numbers unchanged.
#include "pelorin/PelorinCommandTable.h"
#include "pelorin/PelorinOP.h"
#include "pelorin/proto/ProjectOperate.CabinetLayout.pb.h"

#include <google/protobuf/descriptor.h>

using namespace ProjectOperate::CabinetLayout;
namespace cmd = pelorin::cmd;

namespace {

void FillCabinet(CAddNewCabinet& m, const SPrcCabinet& c)
{
    m.set_cabinet_id(c.cabinetId);
    m.set_port_index(c.portIndex);
    m.set_string_index(c.stringIndex);
    m.set_zorder(c.zorder);
    m.set_layer_id(c.layerId);
    m.set_group_id(c.groupId);
    m.set_type_id(c.typeId);
    m.set_position_x(c.positionX);
    m.set_position_y(c.positionY);
    m.set_width(c.width);
    m.set_height(c.height);
}

template <class M>
void AddCabinetIds(M& m, const std::vector<std::string>& ids)
{
    for (const std::string& cabinet : ids)
        m.add_cabinet_id(cabinet);
}

template <class M>
void SetGain(M& m, const SPrcOverrideGain& g)
{
    m.set_is_enable(g.enable);
    m.set_intensity_gain(g.intensityGain);
    m.set_red_gain(g.redGain);
    m.set_green_gain(g.greenGain);
    m.set_blue_gain(g.blueGain);
}

void AddStringIndexes(google::protobuf::RepeatedPtrField<SCabinetStringIndex>* out, const std::vector<SPrcIdInt>& in)
{
    for (const SPrcIdInt& s : in) {
        SCabinetStringIndex* e = out->Add();
        e->set_cabinet_id(s.id);
        e->set_string_index(s.value);
    }
}

} // namespace

// ---- layers ----

int32_t CPelorinOP::AddNewLayer(const GUID& id, const SPrcNewLayer& layer)
{
    CAddNewLayer m;
    m.set_layer_id(layer.layerId);
    m.set_layer_name(layer.layerName);
    m.set_zorder(layer.zorder);
    m.set_is_show(layer.show);
    return SendCommand(cmd::AddNewLayer, id, m);
}

int32_t CPelorinOP::DeleteLayer(const GUID& id, const std::string& layerId)
{
    CDeleteLayer m;
    m.set_layer_id(layerId);
    return SendCommand(cmd::DeleteLayer, id, m);
}

int32_t CPelorinOP::SetLayerName(const GUID& id, const SPrcIdName& layer)
{
    CSetLayerName m;
    m.set_layer_id(layer.id);
    m.set_layer_name(layer.name);
    return SendCommand(cmd::SetLayerName, id, m);
}

int32_t CPelorinOP::SetLayersZorder(const GUID& id, const SPrcIdInt& layer)
{
    CSetLayersZorder m;
    m.set_layer_id(layer.id);
    m.set_zorder(layer.value);
    return SendCommand(cmd::SetLayersZorder, id, m);
}

int32_t CPelorinOP::SetLayersShow(const GUID& id, const SPrcIdFlag& layer)
{
    CSetLayersShow m;
    m.set_layer_id(layer.id);
    m.set_is_show(layer.value);
    return SendCommand(cmd::SetLayersShow, id, m);
}

// ---- groups ----

int32_t CPelorinOP::AddNewGroup(const GUID& id, const SPrcNewGroup& group)
{
    CAddNewGroup m;
    m.set_group_id(group.groupId);
    m.set_group_name(group.groupName);
    m.set_red(group.red);
    m.set_green(group.green);
    m.set_blue(group.blue);
    m.set_position_x(group.positionX);
    m.set_position_y(group.positionY);
    return SendCommand(cmd::AddNewGroup, id, m);
}

int32_t CPelorinOP::DeleteGroup(const GUID& id, const std::string& groupId)
{
    CDeleteGroup m;
    m.set_group_id(groupId);
    return SendCommand(cmd::DeleteGroup, id, m);
}

int32_t CPelorinOP::SetGroupName(const GUID& id, const SPrcIdName& group)
{
    CSetGroupName m;
    m.set_group_id(group.id);
    m.set_group_name(group.name);
    return SendCommand(cmd::SetGroupName, id, m);
}

int32_t CPelorinOP::SetGroupColor(const GUID& id, const SPrcGroupColor& color)
{
    ::ProjectOperate::CabinetLayout::SetGroupColor m;
    m.set_group_id(color.groupId);
    m.set_red(color.red);
    m.set_green(color.green);
    m.set_blue(color.blue);
    m.set_alpha(color.alpha);
    return SendCommand(cmd::SetGroupColor, id, m);
}

int32_t CPelorinOP::SetGroupLock(const GUID& id, const SPrcIdFlag& group)
{
    CSetGroupLock m;
    m.set_group_id(group.id);
    m.set_is_locked(group.value);
    return SendCommand(cmd::SetGroupLock, id, m);
}

int32_t CPelorinOP::SetGroupPositon(const GUID& id, const SPrcIdPosition& group)
{
    CSetGroupPositon m;
    m.set_group_id(group.id);
    m.set_position_x(group.positionX);
    m.set_position_y(group.positionY);
    return SendCommand(cmd::SetGroupPositon, id, m);
}

int32_t CPelorinOP::SetGroupOverrideColor(const GUID& id, const SPrcGroupOverrideColor& color)
{
    CSetGroupOverrideColor m;
    m.set_group_id(color.groupId);
    m.set_is_enable(color.enable);
    m.set_brightness(color.brightness);
    m.set_is_overdrive(color.overdrive);
    m.set_color_temperature(color.colorTemperature);
    m.set_gamma(color.gamma);
    m.set_is_gradix(color.gradix);
    m.set_is_grayscale_refinement(color.grayscaleRefinement);
    return SendCommand(cmd::SetGroupOverrideColor, id, m);
}

int32_t CPelorinOP::SetGroupOverrideGain(const GUID& id, const SPrcGroupOverrideGain& gain)
{
    CSetGroupOverrideGain m;
    m.set_group_id(gain.groupId);
    SetGain(m, gain.gain);
    return SendCommand(cmd::SetGroupOverrideGain, id, m);
}

// ---- cabinets ----

int32_t CPelorinOP::AddNewCabinet(const GUID& id, const SPrcCabinet& cabinet)
{
    CAddNewCabinet m;
    FillCabinet(m, cabinet);
    return SendCommand(cmd::AddNewCabinet, id, m);
}

int32_t CPelorinOP::DeleteCabinet(const GUID& id, const std::vector<std::string>& cabinetIds)
{
    CDeleteCabinet m;
    AddCabinetIds(m, cabinetIds);
    return SendCommand(cmd::DeleteCabinet, id, m);
}

int32_t CPelorinOP::SetCabinetZOrder(const GUID& id, const SPrcIdInt& cabinet)
{
    CSetCabinetZOrder m;
    m.set_cabinet_id(cabinet.id);
    m.set_zorder(cabinet.value);
    return SendCommand(cmd::SetCabinetZOrder, id, m);
}

int32_t CPelorinOP::SetCabinetBelongLayer(const GUID& id, const SPrcCabinetsText& cabinets)
{
    CSetCabinetBelongLayer m;
    AddCabinetIds(m, cabinets.cabinetIds);
    m.set_layer_id(cabinets.text);
    return SendCommand(cmd::SetCabinetBelongLayer, id, m);
}

int32_t CPelorinOP::SetCabinetBelongGroup(const GUID& id, const SPrcCabinetsText& cabinets)
{
    CSetCabinetBelongGroup m;
    AddCabinetIds(m, cabinets.cabinetIds);
    m.set_group_id(cabinets.text);
    return SendCommand(cmd::SetCabinetBelongGroup, id, m);
}

int32_t CPelorinOP::SetCabinetParamType(const GUID& id, const SPrcCabinetsParamType& cabinets)
{
    CSetCabinetParamType m;
    AddCabinetIds(m, cabinets.cabinetIds);
    m.set_type_id(cabinets.typeId);
    m.set_width(cabinets.width);
    m.set_height(cabinets.height);
    return SendCommand(cmd::SetCabinetParamType, id, m);
}

int32_t CPelorinOP::SetCabinetPosition(const GUID& id, const std::vector<SPrcIdPosition>& positions)
{
    CSetCabinetPosition m;
    for (const SPrcIdPosition& p : positions) {
        SCabinetPosition* e = m.add_cabinet_pos_infos();
        e->set_cabinet_id(p.id);
        e->set_position_x(p.positionX);
        e->set_position_y(p.positionY);
    }
    return SendCommand(cmd::SetCabinetPosition, id, m);
}

int32_t CPelorinOP::SetCabinetStringIndex(const GUID& id, const std::vector<SPrcIdInt>& indexes)
{
    CSetCabinetStringIndex m;
    AddStringIndexes(m.mutable_cabinet_string_indexs(), indexes);
    return SendCommand(cmd::SetCabinetStringIndex, id, m);
}

int32_t CPelorinOP::SetCabinetLocked(const GUID& id, const SPrcCabinetsFlag& cabinets)
{
    CSetCabinetLocked m;
    AddCabinetIds(m, cabinets.cabinetIds);
    m.set_is_locked(cabinets.value);
    return SendCommand(cmd::SetCabinetLocked, id, m);
}

int32_t CPelorinOP::SetCabinetOverrideGain(const GUID& id, const SPrcCabinetsOverrideGain& cabinets)
{
    CSetCabinetOverrideGain m;
    AddCabinetIds(m, cabinets.cabinetIds);
    SetGain(m, cabinets.gain);
    return SendCommand(cmd::SetCabinetOverrideGain, id, m);
}

int32_t CPelorinOP::SetUsedParamColorSpace(const GUID& id, const std::vector<SPrcUsedParamColorSpace>& spaces)
{
    CSetUsedParamColorSpace m;
    // The 25 int32 fields of SUsedParamColorSpace are numbered 1-25 in the
    // order of the record's values.
    const google::protobuf::Descriptor* d = SUsedParamColorSpace::descriptor();
    for (const SPrcUsedParamColorSpace& s : spaces) {
        SUsedParamColorSpace* e = m.add_used_param_space_infos();
        const google::protobuf::Reflection* r = e->GetReflection();
        for (int i = 0; i < 25; ++i)
            r->SetInt32(e, d->FindFieldByNumber(i + 1), s.values[i]);
    }
    return SendCommand(cmd::SetUsedParamColorSpace, id, m);
}

int32_t CPelorinOP::AddMultiCabinet(const GUID& id, const std::vector<SPrcCabinet>& cabinets)
{
    CAddMultiCabinet m;
    for (const SPrcCabinet& c : cabinets)
        FillCabinet(*m.add_cabinets_infos(), c);
    return SendCommand(cmd::AddMultiCabinet, id, m);
}

int32_t CPelorinOP::DeleteAndSetLayout(const GUID& id, const SPrcDeleteAndSetLayout& layout)
{
    CDeleteAndSetLayout m;
    for (const std::string& cabinet : layout.deleteCabinetIds)
        m.add_delete_cabinet_id(cabinet);
    AddStringIndexes(m.mutable_cabinet_string_indexs(), layout.stringIndexes);
    return SendCommand(cmd::DeleteAndSetLayout, id, m);
}

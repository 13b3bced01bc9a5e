#include "SimScreenCommands.h"

#include "SimWire.h"

#include "SimProcessor.h"
#include "pelorin/proto/ProjectOperate.CabinetLayout.pb.h"
#include "pelorin/proto/ProjectOperate.Failover.pb.h"
#include "pelorin/proto/ProjectOperate.Network.pb.h"
#include "pelorin/proto/ProjectOperate.OutputPort.pb.h"
#include "pelorin/proto/ProjectOperate.SignalSplicing.pb.h"
#include "pelorin/proto/ProjectOperate.ViewParam.pb.h"
#include "pelorin/proto/ResponseFrame.pb.h"

#include <google/protobuf/util/json_util.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>

namespace velmorasim {

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::RepeatedPtrField;
namespace Layout = ProjectOperate::CabinetLayout;
namespace Splice = ProjectOperate::SignalSplicing;
namespace Net = ProjectOperate::Network;
namespace Fail = ProjectOperate::Failover;
namespace View = ProjectOperate::ViewParam;
namespace Port = ProjectOperate::OutputPort;

using S = CSimScreenCommands;

bool ValidId(const std::string& id)
{
    return !id.empty() && id.size() <= S::kMaxIdBytes;
}

bool ValidName(const std::string& name)
{
    return name.size() <= S::kMaxNameBytes;
}

// The layer or group a cabinet command names, empty for none: an empty text
// or the null id's text (the application names "no group" so).
std::string BelongingTo(const std::string& id)
{
    return id == "00000000-0000-0000-0000000000000000" ? std::string() : id;
}

template <class T>
T* Find(std::vector<T>& items, const std::string& id)
{
    auto it = std::find_if(items.begin(), items.end(), [&](const T& t) { return t.id == id; });
    return it == items.end() ? nullptr : &*it;
}

template <class M>
SSignalKey SignalOf(const M& m)
{
    return {m.slot_number(), m.board_type(), m.same_board_index(), m.signal_index(), m.signal_type()};
}

template <class M>
void SetGain(SScreenGain& g, const M& m)
{
    g.enable = m.is_enable();
    g.intensity = m.intensity_gain();
    g.red = m.red_gain();
    g.green = m.green_gain();
    g.blue = m.blue_gain();
}

bool HasPort(const SScreenContext& c, int32_t index)
{
    return std::any_of(c.ports.port_infos().begin(), c.ports.port_infos().end(),
                       [&](const DetectAnswer::SPortInfo& p) { return p.global_port_index() == index; });
}

bool HasFiber(const SScreenContext& c, int32_t index)
{
    return std::any_of(c.ports.fiber_infos().begin(), c.ports.fiber_infos().end(),
                       [&](const DetectAnswer::SFiberInfo& f) { return f.global_port_index() == index; });
}

// Settings whose whole state is the last message accepted; the processor
// keeps their numbers as sent.
struct SPlainSetting {
    uint32_t id;
    const char* name;
    const Message* prototype;
};

const std::vector<SPlainSetting>& PlainSettings()
{
    static const std::vector<SPlainSetting> table = {
        {0x050A01, "videoNetworkBitDepth", &Net::CSetVideoNetworkBitDepth::default_instance()},
        {0x050A02, "additionalVideoDelay", &Net::CSetAdditionalVideoDelay::default_instance()},
        {0x050A04, "phaseOffset", &Net::CSetPhaseOffset::default_instance()},
        {0x050A05, "framerateMulti", &Net::CSetFramerateMulti::default_instance()},
        {0x050A06, "frameMultiplexing", &Net::CSetFrameMultiplexing::default_instance()},
        {0x050A07, "shutterSync", &Net::CSetShuttersync::default_instance()},
        {0x050A08, "genlockFrameMulti", &Net::CSetGenLockFrameMulti::default_instance()},
        {0x050A09, "lowLatency", &Net::CSetLowLatency::default_instance()},
        {0x050A0A, "virtualPixels", &Net::CSetVirtualPixels::default_instance()},
        {0x050A0B, "threeD", &Net::CSet3DInfo::default_instance()},
        {0x050B01, "failoverRole", &Fail::CSetFailOverRole::default_instance()},
        {0x050B02, "failoverBehavior", &Fail::CSetFailOverBehavior::default_instance()},
        {0x050B04, "forbiddenVSyncSwitch", &Fail::CSetForbiddenVSyncSwitch::default_instance()},
        {0x050C02, "backgroundConfig", &View::CSetBackgroundConfig::default_instance()},
        {0x050C05, "grid", &View::CSetGridInfo::default_instance()},
        {0x050C06, "hdr", &View::CSetHDREnable::default_instance()},
        {0x050C07, "canvasEdit", &View::CSetCanvasEditEnable::default_instance()},
        {0x050C08, "showGroupName", &View::CSetShowGroupName::default_instance()},
        {0x050C09, "viewScalingOffset", &View::CSetViewScalingOffset::default_instance()},
        {0x051207, "layerLayout", &Splice::CSetLayerLayoutInfo::default_instance()},
    };
    return table;
}

// Every list of the message, nested ones included, holds at most `cap` elements.
bool ListsWithin(const Message& m, size_t cap)
{
    const google::protobuf::Reflection* r = m.GetReflection();
    std::vector<const FieldDescriptor*> fields;
    r->ListFields(m, &fields);
    for (const FieldDescriptor* f : fields) {
        if (f->is_repeated()) {
            const int count = r->FieldSize(m, f);
            if (size_t(count) > cap)
                return false;
            if (f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE)
                for (int i = 0; i < count; ++i)
                    if (!ListsWithin(r->GetRepeatedMessage(m, f, i), cap))
                        return false;
        } else if (f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            if (!ListsWithin(r->GetMessage(m, f), cap))
                return false;
        }
    }
    return true;
}

bool ParseJson(const std::string& text, Json::Value& out)
{
    Json::CharReaderBuilder b;
    std::string errors;
    std::istringstream in(text);
    return Json::parseFromStream(b, in, &out, &errors);
}

// The fields of a message as a JSON object with the schema's field names, zeros included.
bool MessageToJson(const Message& m, Json::Value& out)
{
    google::protobuf::util::JsonPrintOptions o;
    o.always_print_primitive_fields = true;
    o.preserve_proto_field_names = true;
    std::string text;
    return google::protobuf::util::MessageToJsonString(m, &text, o).ok() && ParseJson(text, out) && out.isObject();
}

// --- reading stored JSON: a field of the wrong type keeps the default ---

uint32_t UInt(const Json::Value& o, const char* key)
{
    if (!o.isObject() || !o.isMember(key) || !o[key].isUInt())
        return 0;
    return o[key].asUInt();
}

std::string Text(const Json::Value& o, const char* key, size_t cap)
{
    if (!o.isObject() || !o.isMember(key) || !o[key].isString())
        return std::string();
    const std::string s = o[key].asString();
    return s.size() <= cap ? s : std::string();
}

const Json::Value& Member(const Json::Value& o, const char* key)
{
    static const Json::Value none;
    return o.isObject() && o.isMember(key) ? o[key] : none;
}

Json::Value GainJson(const SScreenGain& g)
{
    Json::Value j(Json::objectValue);
    j["enable"] = g.enable;
    j["intensity"] = g.intensity;
    j["red"] = g.red;
    j["green"] = g.green;
    j["blue"] = g.blue;
    return j;
}

SScreenGain GainFrom(const Json::Value& j)
{
    SScreenGain g;
    g.enable = JsonBool(j, "enable", false);
    g.intensity = JsonInt(j, "intensity", g.intensity);
    g.red = JsonInt(j, "red", g.red);
    g.green = JsonInt(j, "green", g.green);
    g.blue = JsonInt(j, "blue", g.blue);
    return g;
}

bool SignalFrom(const Json::Value& j, SSignalKey& k)
{
    if (!j.isArray() || j.size() != 5)
        return false;
    for (Json::ArrayIndex i = 0; i < 5; ++i) {
        if (!j[i].isInt())
            return false;
        k[i] = j[i].asInt();
    }
    return true;
}

Json::Value PictureJson(const SScreenPicture& p)
{
    Json::Value j(Json::objectValue);
    j["bytes"] = p.bytes;
    j["crc32"] = p.crc;
    return j;
}

SScreenPicture PictureFrom(const Json::Value& j)
{
    SScreenPicture p;
    p.bytes = UInt(j, "bytes");
    p.crc = UInt(j, "crc32");
    return p;
}

} // namespace

// --- commands -----------------------------------------------------------------

int32_t CSimScreenCommands::Handle(uint32_t id, const uint8_t* msg, size_t n, const SScreenContext& context,
                                   SHandled& out, bool& known)
{
    known = true;
    switch (id >> 8) {
    case 0x050D:
    case 0x050E:
    case 0x050F:
        return LayoutCommand(id, msg, n, known);
    case 0x0510:
    case 0x0512:
        return SplicingCommand(id, msg, n, context, known);
    case 0x050B:
        if (id == 0x050B03 || id == 0x050B05)
            return BackupCommand(id, msg, n, context, out);
        return PlainSetting(id, msg, n, known);
    case 0x050A:
    case 0x050C:
        return ViewCommand(id, msg, n, context, out, known);
    default:
        known = false;
        return kOpOk;
    }
}

int32_t CSimScreenCommands::PlainSetting(uint32_t id, const uint8_t* msg, size_t n, bool& known)
{
    const std::vector<SPlainSetting>& table = PlainSettings();
    auto row = std::find_if(table.begin(), table.end(), [&](const SPlainSetting& s) { return s.id == id; });
    if (row == table.end()) {
        known = false;
        return kOpOk;
    }
    std::unique_ptr<Message> m(row->prototype->New());
    if (!DecodeMessage(msg, n, *m))
        return kOpUndecodable;
    Json::Value fields;
    if (!ListsWithin(*m, kMaxSettingList) || !MessageToJson(*m, fields))
        return kOpBadArgument;
    m_state.settings[row->name] = fields;
    return kOpOk;
}

int32_t CSimScreenCommands::LayoutCommand(uint32_t id, const uint8_t* msg, size_t n, bool& known)
{
    SScreenState& s = m_state;
    // Every id of a list names a cabinet of the layout.
    auto allCabinets = [&](const RepeatedPtrField<std::string>& ids) {
        if (size_t(ids.size()) > kMaxCabinets)
            return false;
        return std::all_of(ids.begin(), ids.end(),
                           [&](const std::string& c) { return Find(s.cabinets, c) != nullptr; });
    };
    auto forCabinets = [&](const RepeatedPtrField<std::string>& ids, auto&& change) {
        for (const std::string& c : ids)
            change(*Find(s.cabinets, c));
    };
    // A layer or group a cabinet may name: none, or one that exists.
    auto knownLayer = [&](const std::string& id) { return BelongingTo(id).empty() || Find(s.layers, id); };
    auto knownGroup = [&](const std::string& id) { return BelongingTo(id).empty() || Find(s.groups, id); };
    // A new cabinet: its id is new (also among `pending`), its layer and group exist.
    auto validCabinet = [&](const Layout::CAddNewCabinet& m, const std::set<std::string>& pending) {
        return ValidId(m.cabinet_id()) && !Find(s.cabinets, m.cabinet_id()) && !pending.count(m.cabinet_id())
            && knownLayer(m.layer_id()) && knownGroup(m.group_id()) && m.width() >= 0 && m.height() >= 0;
    };
    auto cabinetOf = [](const Layout::CAddNewCabinet& m) {
        SScreenCabinet c;
        c.id = m.cabinet_id();
        c.port = m.port_index();
        c.stringIndex = m.string_index();
        c.zorder = m.zorder();
        c.layer = BelongingTo(m.layer_id());
        c.group = BelongingTo(m.group_id());
        c.typeId = m.type_id();
        c.x = m.position_x();
        c.y = m.position_y();
        c.width = m.width();
        c.height = m.height();
        return c;
    };

    switch (id) {
    // Layers.
    case 0x050D01: {
        Layout::CAddNewLayer m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (!ValidId(m.layer_id()) || !ValidName(m.layer_name()) || Find(s.layers, m.layer_id())
            || s.layers.size() >= kMaxLayers)
            return kOpBadArgument;
        s.layers.push_back({m.layer_id(), m.layer_name(), m.zorder(), m.is_show()});
        return kOpOk;
    }
    case 0x050D02: {
        Layout::CDeleteLayer m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (!Find(s.layers, m.layer_id()))
            return kOpBadArgument;
        s.layers.erase(std::remove_if(s.layers.begin(), s.layers.end(),
                                      [&](const SScreenLayer& l) { return l.id == m.layer_id(); }),
                       s.layers.end());
        for (SScreenCabinet& c : s.cabinets)
            if (c.layer == m.layer_id())
                c.layer.clear();
        return kOpOk;
    }
    case 0x050D03: {
        Layout::CSetLayerName m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        SScreenLayer* l = Find(s.layers, m.layer_id());
        if (!l || !ValidName(m.layer_name()))
            return kOpBadArgument;
        l->name = m.layer_name();
        return kOpOk;
    }
    case 0x050D04: {
        Layout::CSetLayersZorder m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        SScreenLayer* l = Find(s.layers, m.layer_id());
        if (!l)
            return kOpBadArgument;
        l->zorder = m.zorder();
        return kOpOk;
    }
    case 0x050D05: {
        Layout::CSetLayersShow m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        SScreenLayer* l = Find(s.layers, m.layer_id());
        if (!l)
            return kOpBadArgument;
        l->show = m.is_show();
        return kOpOk;
    }

    // Groups.
    case 0x050E01: {
        Layout::CAddNewGroup m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (!ValidId(m.group_id()) || !ValidName(m.group_name()) || Find(s.groups, m.group_id())
            || s.groups.size() >= kMaxGroups)
            return kOpBadArgument;
        SScreenGroup g;
        g.id = m.group_id();
        g.name = m.group_name();
        g.red = m.red();
        g.green = m.green();
        g.blue = m.blue();
        g.x = m.position_x();
        g.y = m.position_y();
        s.groups.push_back(g);
        return kOpOk;
    }
    case 0x050E02: {
        Layout::CDeleteGroup m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (!Find(s.groups, m.group_id()))
            return kOpBadArgument;
        s.groups.erase(std::remove_if(s.groups.begin(), s.groups.end(),
                                      [&](const SScreenGroup& g) { return g.id == m.group_id(); }),
                       s.groups.end());
        for (SScreenCabinet& c : s.cabinets)
            if (c.group == m.group_id())
                c.group.clear();
        return kOpOk;
    }
    case 0x050E03: {
        Layout::CSetGroupName m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        SScreenGroup* g = Find(s.groups, m.group_id());
        if (!g || !ValidName(m.group_name()))
            return kOpBadArgument;
        g->name = m.group_name();
        return kOpOk;
    }
    case 0x050E04: {
        Layout::SetGroupColor m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        SScreenGroup* g = Find(s.groups, m.group_id());
        if (!g)
            return kOpBadArgument;
        g->red = m.red();
        g->green = m.green();
        g->blue = m.blue();
        g->alpha = m.alpha();
        return kOpOk;
    }
    case 0x050E05: {
        Layout::CSetGroupLock m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        SScreenGroup* g = Find(s.groups, m.group_id());
        if (!g)
            return kOpBadArgument;
        g->locked = m.is_locked();
        return kOpOk;
    }
    case 0x050E06: {
        Layout::CSetGroupPositon m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        SScreenGroup* g = Find(s.groups, m.group_id());
        if (!g)
            return kOpBadArgument;
        g->x = m.position_x();
        g->y = m.position_y();
        return kOpOk;
    }
    case 0x050E07: {
        Layout::CSetGroupOverrideColor m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        SScreenGroup* g = Find(s.groups, m.group_id());
        if (!g)
            return kOpBadArgument;
        g->colorEnable = m.is_enable();
        g->brightness = m.brightness();
        g->overdrive = m.is_overdrive();
        g->colorTemperature = m.color_temperature();
        g->gamma = m.gamma();
        g->gradix = m.is_gradix();
        g->grayscaleRefinement = m.is_grayscale_refinement();
        return kOpOk;
    }
    case 0x050E08: {
        Layout::CSetGroupOverrideGain m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        SScreenGroup* g = Find(s.groups, m.group_id());
        if (!g)
            return kOpBadArgument;
        SetGain(g->gain, m);
        return kOpOk;
    }

    // Cabinets.
    case 0x050F01: {
        Layout::CAddNewCabinet m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (!validCabinet(m, {}) || s.cabinets.size() >= kMaxCabinets)
            return kOpBadArgument;
        s.cabinets.push_back(cabinetOf(m));
        return kOpOk;
    }
    case 0x050F02: {
        Layout::CDeleteCabinet m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (!allCabinets(m.cabinet_id()))
            return kOpBadArgument;
        const std::set<std::string> gone(m.cabinet_id().begin(), m.cabinet_id().end());
        s.cabinets.erase(std::remove_if(s.cabinets.begin(), s.cabinets.end(),
                                        [&](const SScreenCabinet& c) { return gone.count(c.id) != 0; }),
                         s.cabinets.end());
        return kOpOk;
    }
    case 0x050F03: {
        Layout::CSetCabinetZOrder m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        SScreenCabinet* c = Find(s.cabinets, m.cabinet_id());
        if (!c)
            return kOpBadArgument;
        c->zorder = m.zorder();
        return kOpOk;
    }
    case 0x050F04: {
        Layout::CSetCabinetBelongLayer m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (!allCabinets(m.cabinet_id()) || !knownLayer(m.layer_id()))
            return kOpBadArgument;
        forCabinets(m.cabinet_id(), [&](SScreenCabinet& c) { c.layer = BelongingTo(m.layer_id()); });
        return kOpOk;
    }
    case 0x050F05: {
        Layout::CSetCabinetBelongGroup m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (!allCabinets(m.cabinet_id()) || !knownGroup(m.group_id()))
            return kOpBadArgument;
        forCabinets(m.cabinet_id(), [&](SScreenCabinet& c) { c.group = BelongingTo(m.group_id()); });
        return kOpOk;
    }
    case 0x050F06: {
        Layout::CSetCabinetParamType m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (!allCabinets(m.cabinet_id()) || m.width() < 0 || m.height() < 0)
            return kOpBadArgument;
        forCabinets(m.cabinet_id(), [&](SScreenCabinet& c) {
            c.typeId = m.type_id();
            c.width = m.width();
            c.height = m.height();
        });
        return kOpOk;
    }
    case 0x050F07: {
        Layout::CSetCabinetPosition m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (size_t(m.cabinet_pos_infos_size()) > kMaxCabinets
            || !std::all_of(m.cabinet_pos_infos().begin(), m.cabinet_pos_infos().end(),
                            [&](const Layout::SCabinetPosition& p) { return Find(s.cabinets, p.cabinet_id()); }))
            return kOpBadArgument;
        for (const Layout::SCabinetPosition& p : m.cabinet_pos_infos()) {
            SScreenCabinet* c = Find(s.cabinets, p.cabinet_id());
            c->x = p.position_x();
            c->y = p.position_y();
        }
        return kOpOk;
    }
    case 0x050F08:
    case 0x050F0D: {
        // String indexes, alone or after removing cabinets.
        Layout::CDeleteAndSetLayout m;
        if (id == 0x050F08) {
            Layout::CSetCabinetStringIndex only;
            if (!DecodeMessage(msg, n, only))
                return kOpUndecodable;
            *m.mutable_cabinet_string_indexs() = only.cabinet_string_indexs();
        } else if (!DecodeMessage(msg, n, m)) {
            return kOpUndecodable;
        }
        if (!allCabinets(m.delete_cabinet_id()) || size_t(m.cabinet_string_indexs_size()) > kMaxCabinets)
            return kOpBadArgument;
        const std::set<std::string> gone(m.delete_cabinet_id().begin(), m.delete_cabinet_id().end());
        for (const Layout::SCabinetStringIndex& e : m.cabinet_string_indexs())
            if (!Find(s.cabinets, e.cabinet_id()) || gone.count(e.cabinet_id()))
                return kOpBadArgument;
        s.cabinets.erase(std::remove_if(s.cabinets.begin(), s.cabinets.end(),
                                        [&](const SScreenCabinet& c) { return gone.count(c.id) != 0; }),
                         s.cabinets.end());
        for (const Layout::SCabinetStringIndex& e : m.cabinet_string_indexs())
            Find(s.cabinets, e.cabinet_id())->stringIndex = e.string_index();
        return kOpOk;
    }
    case 0x050F09: {
        Layout::CSetCabinetLocked m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (!allCabinets(m.cabinet_id()))
            return kOpBadArgument;
        forCabinets(m.cabinet_id(), [&](SScreenCabinet& c) { c.locked = m.is_locked(); });
        return kOpOk;
    }
    case 0x050F0A: {
        Layout::CSetCabinetOverrideGain m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (!allCabinets(m.cabinet_id()))
            return kOpBadArgument;
        forCabinets(m.cabinet_id(), [&](SScreenCabinet& c) { SetGain(c.gain, m); });
        return kOpOk;
    }
    case 0x050F0B: {
        Layout::CSetUsedParamColorSpace m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (size_t(m.used_param_space_infos_size()) > kMaxColorSpaces)
            return kOpBadArgument;
        // The 25 values in field order, the cabinet type id first.
        const google::protobuf::Descriptor* d = Layout::SUsedParamColorSpace::descriptor();
        std::map<int32_t, std::array<int32_t, 25>> spaces = s.colorSpaces;
        for (const Layout::SUsedParamColorSpace& e : m.used_param_space_infos()) {
            std::array<int32_t, 25> values{};
            for (int i = 0; i < 25; ++i)
                values[size_t(i)] = e.GetReflection()->GetInt32(e, d->FindFieldByNumber(i + 1));
            spaces[values[0]] = values;
        }
        if (spaces.size() > kMaxColorSpaces)
            return kOpBadArgument;
        s.colorSpaces = spaces;
        return kOpOk;
    }
    case 0x050F0C: {
        Layout::CAddMultiCabinet m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (s.cabinets.size() + size_t(m.cabinets_infos_size()) > kMaxCabinets)
            return kOpBadArgument;
        std::set<std::string> pending;
        for (const Layout::CAddNewCabinet& c : m.cabinets_infos()) {
            if (!validCabinet(c, pending))
                return kOpBadArgument;
            pending.insert(c.cabinet_id());
        }
        for (const Layout::CAddNewCabinet& c : m.cabinets_infos())
            s.cabinets.push_back(cabinetOf(c));
        return kOpOk;
    }
    default:
        known = false;
        return kOpOk;
    }
}

int32_t CSimScreenCommands::SplicingCommand(uint32_t id, const uint8_t* msg, size_t n,
                                            const SScreenContext& context, bool& known)
{
    SScreenState& s = m_state;
    auto scaler = [](SScreenSignalLayer& l, const auto& m) {
        l.x = m.layer_scaler_x();
        l.y = m.layer_scaler_y();
        l.width = m.layer_scaler_width();
        l.height = m.layer_scaler_height();
        l.zoomMode = m.layer_zoom_mode();
    };
    switch (id) {
    // Output ports as the canvas shows them.
    case 0x051001: {
        Port::CSetNetworkPortColor m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (!HasPort(context, m.global_port_index()))
            return kOpBadArgument;
        SScreenPortDisplay& p = s.portDisplay[m.global_port_index()];
        p.red = m.red();
        p.green = m.green();
        p.blue = m.blue();
        p.alpha = m.alpha();
        return kOpOk;
    }
    case 0x051002: {
        Port::CSetNetworkPortOrder m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (!HasPort(context, m.global_port_index()))
            return kOpBadArgument;
        s.portDisplay[m.global_port_index()].orderEnable = m.enable();
        return kOpOk;
    }

    // Signal layers.
    case 0x051201: {
        Splice::CAddNewSignalLayer m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (!ValidId(m.layer_id()) || Find(s.signalLayers, m.layer_id())
            || s.signalLayers.size() >= size_t(std::max(context.signalLayerMax, 0)) || m.layer_scaler_width() < 0
            || m.layer_scaler_height() < 0)
            return kOpBadArgument;
        SScreenSignalLayer l;
        l.id = m.layer_id();
        l.signal = SignalOf(m);
        l.zorder = m.layer_z_order();
        scaler(l, m);
        s.signalLayers.push_back(l);
        return kOpOk;
    }
    case 0x051202: {
        Splice::CDeleteSignalLayer m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (m.is_delete_all()) {
            s.signalLayers.clear();
            return kOpOk;
        }
        if (!Find(s.signalLayers, m.layer_id()))
            return kOpBadArgument;
        s.signalLayers.erase(std::remove_if(s.signalLayers.begin(), s.signalLayers.end(),
                                            [&](const SScreenSignalLayer& l) { return l.id == m.layer_id(); }),
                             s.signalLayers.end());
        return kOpOk;
    }
    case 0x051203: {
        Splice::CLockSignalLayer m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        SScreenSignalLayer* l = Find(s.signalLayers, m.layer_id());
        if (!l)
            return kOpBadArgument;
        l->locked = m.blocked();
        return kOpOk;
    }
    case 0x051204: {
        Splice::CSetSignalLayerScaler m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        SScreenSignalLayer* l = Find(s.signalLayers, m.layer_id());
        if (!l || m.layer_scaler_width() < 0 || m.layer_scaler_height() < 0)
            return kOpBadArgument;
        scaler(*l, m);
        return kOpOk;
    }
    case 0x051205: {
        Splice::CSetSignalLayerZOrder m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (size_t(m.orders_size()) > kMaxSettingList
            || !std::all_of(m.orders().begin(), m.orders().end(), [&](const Splice::CSignalLayerZOrder& o) {
                   return Find(s.signalLayers, o.layer_id()) != nullptr;
               }))
            return kOpBadArgument;
        for (const Splice::CSignalLayerZOrder& o : m.orders())
            Find(s.signalLayers, o.layer_id())->zorder = o.layer_z_order();
        return kOpOk;
    }
    case 0x051206: {
        Splice::CSetSignalCutInfo m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        const SSignalKey key = SignalOf(m);
        if (m.cut_area_width() < 0 || m.cut_area_height() < 0
            || (!s.signalCuts.count(key) && s.signalCuts.size() >= kMaxSignalKeys))
            return kOpBadArgument;
        s.signalCuts[key] = {m.cut_area_x(), m.cut_area_y(), m.cut_area_width(), m.cut_area_height(),
                             m.cut_zoom_mode()};
        return kOpOk;
    }
    case 0x051208: {
        Splice::CSetSignalCropSwith m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        const SSignalKey key = SignalOf(m);
        if (!s.signalCrops.count(key) && s.signalCrops.size() >= kMaxSignalKeys)
            return kOpBadArgument;
        s.signalCrops[key] = m.signal_crop_enable();
        return kOpOk;
    }
    case 0x051209: {
        Splice::CSetLayerInputSource m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        SScreenSignalLayer* l = Find(s.signalLayers, m.layer_id());
        if (!l)
            return kOpBadArgument;
        l->signal = SignalOf(m);
        return kOpOk;
    }
    default:
        return PlainSetting(id, msg, n, known);
    }
}

int32_t CSimScreenCommands::BackupCommand(uint32_t id, const uint8_t* msg, size_t n,
                                          const SScreenContext& context, SHandled& out)
{
    // One element: `backup` stands in for `primary` (or, not a backup, for no
    // port any more). A primary has one backup; a backup is no primary.
    struct SElement {
        int32_t backup, primary;
        bool isBackup;
    };
    std::vector<SElement> elements;
    const bool fibres = id == 0x050B05;
    if (fibres) {
        ProjectOperate::Failover::CSetFiberBackup m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        for (const auto& e : m.fibers_backup())
            elements.push_back({e.global_fiber_index(), e.primary_fiber_index(), e.is_backup()});
    } else {
        ProjectOperate::Failover::CSetNetportBackup m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        for (const auto& e : m.ports_backup())
            elements.push_back({e.global_port_index(), e.primary_port_index(), e.is_backup()});
    }
    if (elements.size() > kMaxSettingList)
        return kOpBadArgument;
    auto exists = [&](int32_t index) { return fibres ? HasFiber(context, index) : HasPort(context, index); };

    std::map<int32_t, int32_t> table = fibres ? m_state.fiberBackups : m_state.portBackups;
    std::set<int32_t> touched;  // primaries whose backup changed
    for (const SElement& e : elements) {
        if (!exists(e.backup))
            return kOpBadArgument;
        auto old = table.find(e.backup);
        if (old != table.end()) {
            touched.insert(old->second);
            table.erase(old);
        }
        if (!e.isBackup)
            continue;
        const bool primaryIsBackup = table.count(e.primary) != 0;
        const bool backupIsPrimary = std::any_of(table.begin(), table.end(), [&](const auto& b) {
            return b.second == e.backup;
        });
        if (!exists(e.primary) || e.primary == e.backup || primaryIsBackup || backupIsPrimary)
            return kOpBadArgument;
        for (auto it = table.begin(); it != table.end();)  // the primary's earlier backup steps down
            it = it->second == e.primary ? table.erase(it) : std::next(it);
        table[e.backup] = e.primary;
        touched.insert(e.primary);
    }
    (fibres ? m_state.fiberBackups : m_state.portBackups) = table;

    // The changed primaries are reported again with their backups. The detection
    // and notification port records are twins with one wire form.
    DetectAnswer::AnswerDetectOutputPort now = context.ports;
    AddBackups(now);
    ResponseFrame::COutputportAdd note;
    if (fibres) {
        for (const DetectAnswer::SFiberInfo& f : now.fiber_infos())
            if (touched.count(f.global_port_index()))
                note.add_add_fibers()->ParseFromString(f.SerializeAsString());
    } else {
        for (const DetectAnswer::SPortInfo& p : now.port_infos())
            if (touched.count(p.global_port_index()))
                note.add_add_ports()->ParseFromString(p.SerializeAsString());
    }
    if (note.add_ports_size() > 0 || note.add_fibers_size() > 0)
        out.notifications.push_back({0x010401, MessageBytes(note)});
    return kOpOk;
}

int32_t CSimScreenCommands::ViewCommand(uint32_t id, const uint8_t* msg, size_t n,
                                        const SScreenContext& context, SHandled& out, bool& known)
{
    SScreenState& s = m_state;
    auto picture = [](const RepeatedPtrField<std::string>& parts, SScreenPicture& p) {
        size_t bytes = 0;
        for (const std::string& part : parts) {
            bytes += part.size();
            if (bytes > kMaxPictureBytes)
                return false;
        }
        p.bytes = uint32_t(bytes);
        p.crc = PartsCrc32(parts);
        return true;
    };
    switch (id) {
    case 0x050A0C: {
        Net::CSetFrameImage m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        SScreenPicture p;
        if (m.frame_index() < 0 || m.frame_index() >= kMaxFrameImages || !picture(m.image_datas(), p))
            return kOpBadArgument;
        if (p.bytes == 0)
            s.frameImages.erase(m.frame_index());  // an empty picture clears the frame
        else
            s.frameImages[m.frame_index()] = p;
        return kOpOk;
    }
    case 0x050C01: {
        View::CSetCanvasSizeFramerate m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        // A frame rate of 0 leaves the rate as it is (the size alone is set).
        if (m.width() <= 0 || m.height() <= 0 || m.width() > context.canvasMaxWidth
            || m.height() > context.canvasMaxHeight || m.framerate() < 0 || m.framerate() > kMaxFramerate)
            return kOpBadArgument;
        s.canvas.selectItem = m.select_item();
        s.canvas.width = m.width();
        s.canvas.height = m.height();
        if (m.framerate() != 0 && m.framerate() != s.canvas.framerate) {
            s.canvas.framerate = m.framerate();
            ResponseFrame::CPrcVsyncFrameRate v;
            v.set_vsync_frame_rate(s.canvas.framerate);
            out.notifications.push_back({0x010207, MessageBytes(v)});
        }
        return kOpOk;
    }
    case 0x050C03: {
        View::CImportBackground m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        SScreenPicture p;
        if (!picture(m.file_datas(), p) || p.bytes == 0)
            return kOpBadArgument;
        s.hasBackground = true;
        s.background = p;
        return kOpOk;
    }
    case 0x050C04: {
        View::CClearBackground m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        s.hasBackground = false;
        s.background = SScreenPicture();
        return kOpOk;
    }
    default:
        return PlainSetting(id, msg, n, known);
    }
}

void CSimScreenCommands::AddBackups(DetectAnswer::AnswerDetectOutputPort& ports) const
{
    for (DetectAnswer::SPortInfo& primary : *ports.mutable_port_infos()) {
        for (const auto& b : m_state.portBackups) {
            if (b.second != primary.global_port_index())
                continue;
            for (const DetectAnswer::SPortInfo& backup : ports.port_infos()) {
                if (backup.global_port_index() != b.first)
                    continue;
                primary.set_is_exist_fixed_backup(true);
                DetectAnswer::SBackupPortInfo* f = primary.mutable_fixed_backup_port();
                f->set_slot_number(backup.slot_number());
                f->set_board_type(backup.board_type());
                f->set_same_board_index(backup.same_board_index());
                f->set_global_port_index(backup.global_port_index());
                f->set_port_type(backup.port_type());
                f->set_is_connected(backup.is_connected());
                f->set_port_transmit_rate(backup.port_transmit_rate());
            }
        }
    }
    for (DetectAnswer::SFiberInfo& primary : *ports.mutable_fiber_infos()) {
        for (const auto& b : m_state.fiberBackups) {
            if (b.second != primary.global_port_index())
                continue;
            for (const DetectAnswer::SFiberInfo& backup : ports.fiber_infos()) {
                if (backup.global_port_index() != b.first)
                    continue;
                primary.set_is_exist_fixed_backup(true);
                DetectAnswer::SBackupFiberInfo* f = primary.mutable_fixed_backup_port();
                f->set_slot_number(backup.slot_number());
                f->set_board_type(backup.board_type());
                f->set_same_board_index(backup.same_board_index());
                f->set_global_port_index(backup.global_port_index());
                f->set_is_connected(backup.is_connected());
                *f->mutable_port_infos() = backup.port_infos();
            }
        }
    }
}

// --- persistence ------------------------------------------------------------------

Json::Value CSimScreenCommands::ToJson() const
{
    const SScreenState& s = m_state;
    Json::Value v(Json::objectValue);
    Json::Value layers(Json::arrayValue);
    for (const SScreenLayer& l : s.layers) {
        Json::Value j(Json::objectValue);
        j["id"] = l.id;
        j["name"] = l.name;
        j["zorder"] = l.zorder;
        j["show"] = l.show;
        layers.append(j);
    }
    v["layers"] = layers;
    Json::Value groups(Json::arrayValue);
    for (const SScreenGroup& g : s.groups) {
        Json::Value j(Json::objectValue);
        j["id"] = g.id;
        j["name"] = g.name;
        j["red"] = g.red;
        j["green"] = g.green;
        j["blue"] = g.blue;
        j["alpha"] = g.alpha;
        j["x"] = g.x;
        j["y"] = g.y;
        j["locked"] = g.locked;
        j["colorEnable"] = g.colorEnable;
        j["brightness"] = g.brightness;
        j["overdrive"] = g.overdrive;
        j["colorTemperature"] = g.colorTemperature;
        j["gamma"] = g.gamma;
        j["gradix"] = g.gradix;
        j["grayscaleRefinement"] = g.grayscaleRefinement;
        j["gain"] = GainJson(g.gain);
        groups.append(j);
    }
    v["groups"] = groups;
    Json::Value cabinets(Json::arrayValue);
    for (const SScreenCabinet& c : s.cabinets) {
        Json::Value j(Json::objectValue);
        j["id"] = c.id;
        j["port"] = c.port;
        j["stringIndex"] = c.stringIndex;
        j["zorder"] = c.zorder;
        j["layer"] = c.layer;
        j["group"] = c.group;
        j["typeId"] = c.typeId;
        j["x"] = c.x;
        j["y"] = c.y;
        j["width"] = c.width;
        j["height"] = c.height;
        j["locked"] = c.locked;
        j["gain"] = GainJson(c.gain);
        cabinets.append(j);
    }
    v["cabinets"] = cabinets;
    Json::Value spaces(Json::arrayValue);
    for (const auto& cs : s.colorSpaces) {
        Json::Value j(Json::arrayValue);
        for (int32_t x : cs.second)
            j.append(x);
        spaces.append(j);
    }
    v["colorSpaces"] = spaces;
    Json::Value ports(Json::arrayValue);
    for (const auto& p : s.portDisplay) {
        Json::Value j(Json::objectValue);
        j["port"] = p.first;
        j["red"] = p.second.red;
        j["green"] = p.second.green;
        j["blue"] = p.second.blue;
        j["alpha"] = p.second.alpha;
        j["orderEnable"] = p.second.orderEnable;
        ports.append(j);
    }
    v["portDisplay"] = ports;
    for (const char* key : {"portBackups", "fiberBackups"}) {
        const std::map<int32_t, int32_t>& table = std::string(key) == "portBackups" ? s.portBackups : s.fiberBackups;
        Json::Value list(Json::arrayValue);
        for (const auto& b : table) {
            Json::Value j(Json::objectValue);
            j["backup"] = b.first;
            j["primary"] = b.second;
            list.append(j);
        }
        v[key] = list;
    }
    Json::Value signalLayers(Json::arrayValue);
    for (const SScreenSignalLayer& l : s.signalLayers) {
        Json::Value j(Json::objectValue);
        j["id"] = l.id;
        j["signal"] = IntArrayJson(l.signal);
        j["zorder"] = l.zorder;
        j["x"] = l.x;
        j["y"] = l.y;
        j["width"] = l.width;
        j["height"] = l.height;
        j["zoomMode"] = l.zoomMode;
        j["locked"] = l.locked;
        signalLayers.append(j);
    }
    v["signalLayers"] = signalLayers;
    Json::Value cuts(Json::arrayValue);
    for (const auto& c : s.signalCuts) {
        Json::Value j(Json::objectValue);
        j["signal"] = IntArrayJson(c.first);
        j["x"] = c.second.x;
        j["y"] = c.second.y;
        j["width"] = c.second.width;
        j["height"] = c.second.height;
        j["zoomMode"] = c.second.zoomMode;
        cuts.append(j);
    }
    v["signalCuts"] = cuts;
    Json::Value crops(Json::arrayValue);
    for (const auto& c : s.signalCrops) {
        Json::Value j(Json::objectValue);
        j["signal"] = IntArrayJson(c.first);
        j["enable"] = c.second;
        crops.append(j);
    }
    v["signalCrops"] = crops;
    Json::Value canvas(Json::objectValue);
    canvas["selectItem"] = s.canvas.selectItem;
    canvas["width"] = s.canvas.width;
    canvas["height"] = s.canvas.height;
    canvas["framerate"] = s.canvas.framerate;
    v["canvas"] = canvas;
    if (s.hasBackground)
        v["background"] = PictureJson(s.background);
    Json::Value frames(Json::arrayValue);
    for (const auto& f : s.frameImages) {
        Json::Value j = PictureJson(f.second);
        j["index"] = f.first;
        frames.append(j);
    }
    v["frameImages"] = frames;
    Json::Value settings(Json::objectValue);
    for (const auto& st : s.settings)
        settings[st.first] = st.second;
    v["settings"] = settings;
    return v;
}

void CSimScreenCommands::FromJson(const Json::Value& v)
{
    SScreenState s;
    auto list = [&](const char* key) -> const Json::Value& {
        static const Json::Value none(Json::arrayValue);
        const Json::Value& l = Member(v, key);
        return l.isArray() ? l : none;
    };
    for (const Json::Value& j : list("layers")) {
        SScreenLayer l{Text(j, "id", kMaxIdBytes), Text(j, "name", kMaxNameBytes), JsonInt(j, "zorder", 0),
                       JsonBool(j, "show", false)};
        if (s.layers.size() < kMaxLayers && !l.id.empty() && !Find(s.layers, l.id))
            s.layers.push_back(l);
    }
    for (const Json::Value& j : list("groups")) {
        SScreenGroup g;
        g.id = Text(j, "id", kMaxIdBytes);
        g.name = Text(j, "name", kMaxNameBytes);
        g.red = JsonInt(j, "red", 0);
        g.green = JsonInt(j, "green", 0);
        g.blue = JsonInt(j, "blue", 0);
        g.alpha = JsonInt(j, "alpha", 255);
        g.x = JsonInt(j, "x", 0);
        g.y = JsonInt(j, "y", 0);
        g.locked = JsonBool(j, "locked", false);
        g.colorEnable = JsonBool(j, "colorEnable", false);
        g.brightness = JsonInt(j, "brightness", g.brightness);
        g.overdrive = JsonBool(j, "overdrive", false);
        g.colorTemperature = JsonInt(j, "colorTemperature", g.colorTemperature);
        g.gamma = JsonInt(j, "gamma", g.gamma);
        g.gradix = JsonBool(j, "gradix", false);
        g.grayscaleRefinement = JsonBool(j, "grayscaleRefinement", false);
        g.gain = GainFrom(Member(j, "gain"));
        if (s.groups.size() < kMaxGroups && !g.id.empty() && !Find(s.groups, g.id))
            s.groups.push_back(g);
    }
    for (const Json::Value& j : list("cabinets")) {
        SScreenCabinet c;
        c.id = Text(j, "id", kMaxIdBytes);
        c.port = JsonInt(j, "port", 0);
        c.stringIndex = JsonInt(j, "stringIndex", 0);
        c.zorder = JsonInt(j, "zorder", 0);
        c.layer = Text(j, "layer", kMaxIdBytes);
        c.group = Text(j, "group", kMaxIdBytes);
        if (!c.layer.empty() && !Find(s.layers, c.layer))
            c.layer.clear();
        if (!c.group.empty() && !Find(s.groups, c.group))
            c.group.clear();
        c.typeId = JsonInt(j, "typeId", 0);
        c.x = JsonInt(j, "x", 0);
        c.y = JsonInt(j, "y", 0);
        c.width = std::max(JsonInt(j, "width", 0), 0);
        c.height = std::max(JsonInt(j, "height", 0), 0);
        c.locked = JsonBool(j, "locked", false);
        c.gain = GainFrom(Member(j, "gain"));
        if (s.cabinets.size() < kMaxCabinets && !c.id.empty() && !Find(s.cabinets, c.id))
            s.cabinets.push_back(c);
    }
    for (const Json::Value& j : list("colorSpaces")) {
        if (!j.isArray() || j.size() != 25 || s.colorSpaces.size() >= kMaxColorSpaces)
            continue;
        std::array<int32_t, 25> values{};
        bool ok = true;
        for (Json::ArrayIndex i = 0; i < 25; ++i) {
            ok = ok && j[i].isInt();
            values[i] = ok ? j[i].asInt() : 0;
        }
        if (ok)
            s.colorSpaces[values[0]] = values;
    }
    for (const Json::Value& j : list("portDisplay")) {
        if (s.portDisplay.size() >= kMaxSettingList || !j.isObject())
            continue;
        SScreenPortDisplay& p = s.portDisplay[JsonInt(j, "port", 0)];
        p.red = JsonInt(j, "red", p.red);
        p.green = JsonInt(j, "green", p.green);
        p.blue = JsonInt(j, "blue", p.blue);
        p.alpha = JsonInt(j, "alpha", p.alpha);
        p.orderEnable = JsonBool(j, "orderEnable", false);
    }
    for (const char* key : {"portBackups", "fiberBackups"}) {
        std::map<int32_t, int32_t>& table = std::string(key) == "portBackups" ? s.portBackups : s.fiberBackups;
        for (const Json::Value& j : list(key))
            if (table.size() < kMaxSettingList && j.isObject() && Member(j, "backup").isInt()
                && Member(j, "primary").isInt())
                table[j["backup"].asInt()] = j["primary"].asInt();
    }
    for (const Json::Value& j : list("signalLayers")) {
        SScreenSignalLayer l;
        l.id = Text(j, "id", kMaxIdBytes);
        if (!SignalFrom(Member(j, "signal"), l.signal))
            continue;
        l.zorder = JsonInt(j, "zorder", 0);
        l.x = JsonInt(j, "x", 0);
        l.y = JsonInt(j, "y", 0);
        l.width = std::max(JsonInt(j, "width", 0), 0);
        l.height = std::max(JsonInt(j, "height", 0), 0);
        l.zoomMode = JsonInt(j, "zoomMode", 0);
        l.locked = JsonBool(j, "locked", false);
        if (s.signalLayers.size() < kMaxSettingList && !l.id.empty() && !Find(s.signalLayers, l.id))
            s.signalLayers.push_back(l);
    }
    for (const Json::Value& j : list("signalCuts")) {
        SSignalKey key{};
        if (s.signalCuts.size() < kMaxSignalKeys && SignalFrom(Member(j, "signal"), key))
            s.signalCuts[key] = {JsonInt(j, "x", 0), JsonInt(j, "y", 0), std::max(JsonInt(j, "width", 0), 0),
                                 std::max(JsonInt(j, "height", 0), 0), JsonInt(j, "zoomMode", 0)};
    }
    for (const Json::Value& j : list("signalCrops")) {
        SSignalKey key{};
        if (s.signalCrops.size() < kMaxSignalKeys && SignalFrom(Member(j, "signal"), key))
            s.signalCrops[key] = JsonBool(j, "enable", false);
    }
    const Json::Value& canvas = Member(v, "canvas");
    s.canvas.selectItem = JsonInt(canvas, "selectItem", s.canvas.selectItem);
    s.canvas.width = JsonInt(canvas, "width", s.canvas.width);
    s.canvas.height = JsonInt(canvas, "height", s.canvas.height);
    const int32_t rate = JsonInt(canvas, "framerate", s.canvas.framerate);
    if (rate > 0 && rate <= kMaxFramerate)
        s.canvas.framerate = rate;
    if (Member(v, "background").isObject()) {
        s.hasBackground = true;
        s.background = PictureFrom(v["background"]);
    }
    for (const Json::Value& j : list("frameImages")) {
        const int32_t index = JsonInt(j, "index", -1);
        if (index >= 0 && index < kMaxFrameImages)
            s.frameImages[index] = PictureFrom(j);
    }
    // A stored setting is taken only when it still reads as its message.
    const Json::Value& settings = Member(v, "settings");
    for (const SPlainSetting& row : PlainSettings()) {
        if (!Member(settings, row.name).isObject())
            continue;
        std::unique_ptr<Message> m(row.prototype->New());
        google::protobuf::util::JsonParseOptions o;
        o.ignore_unknown_fields = true;
        Json::Value fields;
        if (google::protobuf::util::JsonStringToMessage(OneLineJson(settings[row.name]), m.get(), o).ok()
            && ListsWithin(*m, kMaxSettingList) && MessageToJson(*m, fields))
            s.settings[row.name] = fields;
    }
    m_state = s;
}

std::string CSimScreenCommands::ProjectSection() const
{
    return OneLineJson(ToJson());
}

} // namespace velmorasim

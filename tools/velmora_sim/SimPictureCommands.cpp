/*
 * Carries out the picture commands by id and keeps their results in one state object, which is
 * saved to and restored from JSON. Three input-signal commands change one of two fixed signals and
 * queue a notification; the 3D LUT table and picture commands keep only a summary of their data.
 * The remaining ids are driven by a table that names the message type, the key and the check, and
 * their last accepted message is stored under a text key. A request is decoded and checked in full
 * before the state is touched, so a refused one leaves it as it was.
 */
#include "SimPictureCommands.h"

#include "SimProcessor.h"
#include "SimWire.h"

#include "pelorin/proto/DetectAnswer.pb.h"
#include "pelorin/proto/ProjectOperate.C3DLUT.pb.h"
#include "pelorin/proto/ProjectOperate.ColorCurves.pb.h"
#include "pelorin/proto/ProjectOperate.ColorReplace.pb.h"
#include "pelorin/proto/ProjectOperate.GlobalColor.pb.h"
#include "pelorin/proto/ProjectOperate.InputSignal.pb.h"
#include "pelorin/proto/ProjectOperate.Prismora.pb.h"
#include "pelorin/proto/ProjectOperate.Scaler.pb.h"
#include "pelorin/proto/ProjectOperate.TestPattern.pb.h"
#include "pelorin/proto/ResponseFrame.pb.h"
#include "tqcommon/Crc32.h"

#include <google/protobuf/message.h>

#include <cstdio>
#include <memory>
#include <type_traits>

namespace velmorasim {

namespace {

using namespace ProjectOperate;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

// How a kept setting is keyed and checked.
enum class EKey { None, Signal, Field };
// Rect refuses a negative width or height; CurvePoints and CurveTable cap the length of the
// repeated field curve_points or gray_scale.
enum class ECheck { None, Rect, CurvePoints, CurveTable };

// One command whose last request is simply kept. A new command of this kind needs only a row in
// FindRow, unless it needs a new kind of key or check.
struct SSettingRow {
    uint32_t id;
    // The default instance of the message type; Handle calls New() on it to get an empty message
    // to decode into.
    const Message* prototype;
    EKey key;
    const char* keyField;  // for EKey::Field: the int32 field naming the colour or curve
    int32_t keyLimit;      // the key field lies in 0..keyLimit-1
    ECheck check;
};

// Returns the row of a command id, or null when the id is not a plainly kept setting. Owns, Handle
// and FromJson all rely on this one table, so a new row is accepted, stored and restored alike.
const SSettingRow* FindRow(uint32_t id)
{
    using P = CSimPictureCommands;
    // Static, so the returned row pointer stays valid after the call.
    static const SSettingRow rows[] = {
        {0x050104, &InputSignal::CSetGlobalHDRInfo::default_instance(), EKey::None, nullptr, 0, ECheck::None},
        {0x050106, &InputSignal::CSetSignalHightlight::default_instance(), EKey::Signal, nullptr, 0, ECheck::None},
        {0x050107, &InputSignal::CSetSignalShadow::default_instance(), EKey::Signal, nullptr, 0, ECheck::None},
        {0x050109, &InputSignal::CSetSignalBalance::default_instance(), EKey::Signal, nullptr, 0, ECheck::None},
        {0x05010A, &InputSignal::CSetSignalLowLatency::default_instance(), EKey::Signal, nullptr, 0, ECheck::None},
        {0x050201, &ColorReplace::CSetColorRepalceEnable::default_instance(), EKey::None, nullptr, 0, ECheck::None},
        {0x050202, &ColorReplace::CSetOriTargetColor::default_instance(), EKey::None, nullptr, 0, ECheck::None},
        {0x050203, &ColorReplace::CSetReplaceRule::default_instance(), EKey::None, nullptr, 0, ECheck::None},
        {0x050204, &ColorReplace::CSetColorReplaceShow::default_instance(), EKey::None, nullptr, 0, ECheck::None},
        {0x050301, &Prismora::CSetPrismoraEnable::default_instance(), EKey::None, nullptr, 0, ECheck::None},
        {0x050302, &Prismora::CSetColorHSV::default_instance(), EKey::Field, "color_type", P::kMaxColorTypes,
         ECheck::None},
        {0x050303, &Prismora::CSetColorRGB::default_instance(), EKey::Field, "color_type", P::kMaxColorTypes,
         ECheck::None},
        {0x050401, &ColorCurves::CSetColorCurvesEnable::default_instance(), EKey::None, nullptr, 0, ECheck::None},
        {0x050402, &ColorCurves::CSetCurCurvesType::default_instance(), EKey::None, nullptr, 0, ECheck::None},
        {0x050403, &ColorCurves::CSetCurCurvesLock::default_instance(), EKey::None, nullptr, 0, ECheck::None},
        {0x050404, &ColorCurves::CSetCurvesPosition::default_instance(), EKey::Field, "curve_type", P::kMaxCurveTypes,
         ECheck::CurvePoints},
        {0x050405, &ColorCurves::CSetCurvesTable::default_instance(), EKey::Field, "curve_type", P::kMaxCurveTypes,
         ECheck::CurveTable},
        {0x050406, &ColorCurves::CSetReferencePosition::default_instance(), EKey::None, nullptr, 0,
         ECheck::CurvePoints},
        {0x050501, &C3DLUT::CSet3DLUTEnable::default_instance(), EKey::None, nullptr, 0, ECheck::None},
        {0x050503, &C3DLUT::CSet3DLUTStrength::default_instance(), EKey::None, nullptr, 0, ECheck::None},
        {0x050504, &C3DLUT::CSet3DLUTFileInfo::default_instance(), EKey::None, nullptr, 0, ECheck::None},
        {0x050601, &Scaler::CSetScalerEnable::default_instance(), EKey::None, nullptr, 0, ECheck::None},
        {0x050602, &Scaler::CSetViewportRect::default_instance(), EKey::None, nullptr, 0, ECheck::Rect},
        {0x050603, &Scaler::CSetViewportScalerMode::default_instance(), EKey::None, nullptr, 0, ECheck::None},
        {0x050604, &Scaler::CSetActiveAreaAspectRatio::default_instance(), EKey::None, nullptr, 0, ECheck::None},
        {0x050605, &Scaler::CSetActiveAreaRect::default_instance(), EKey::None, nullptr, 0, ECheck::Rect},
        {0x050701, &TestPattern::CSetTestpatternFormat::default_instance(), EKey::None, nullptr, 0, ECheck::None},
        {0x050702, &TestPattern::CSetAdjustment::default_instance(), EKey::None, nullptr, 0, ECheck::None},
        {0x050703, &TestPattern::CSetCustomColor::default_instance(), EKey::None, nullptr, 0, ECheck::None},
        {0x050903, &GlobalColor::CSetGamma::default_instance(), EKey::None, nullptr, 0, ECheck::None},
        {0x050904, &GlobalColor::CSetLightScience::default_instance(), EKey::None, nullptr, 0, ECheck::None},
        {0x050905, &GlobalColor::CSetColorGain::default_instance(), EKey::None, nullptr, 0, ECheck::None},
        {0x050906, &GlobalColor::CSetBrightnessAdjustType::default_instance(), EKey::None, nullptr, 0, ECheck::None},
        {0x050907, &GlobalColor::CSetGrayscaleOptimization::default_instance(), EKey::None, nullptr, 0,
         ECheck::None},
        {0x050908, &GlobalColor::CSetThermalEffectRemoval::default_instance(), EKey::None, nullptr, 0, ECheck::None},
        {0x050909, &GlobalColor::CSetPeakBrightness::default_instance(), EKey::None, nullptr, 0, ECheck::None},
    };
    for (const SSettingRow& r : rows)
        if (r.id == id)
            return &r;
    return nullptr;
}

// Reads an int32 field by name, so that one function serves every message type in the table. An
// absent field or one of another type reads as 0, which means that a keyField in the table must
// match the message definition exactly.
int32_t IntField(const Message& m, const char* name)
{
    const FieldDescriptor* f = m.GetDescriptor()->FindFieldByName(name);
    // The reflection getter must be called only for a singular int32 field; protobuf treats any
    // other use as a fatal error.
    if (!f || f->type() != FieldDescriptor::TYPE_INT32 || f->is_repeated())
        return 0;
    return m.GetReflection()->GetInt32(m, f);
}

// Whether every text of the message keeps within the cap.
bool TextsFit(const Message& m)
{
    // Looks at the singular string fields of the message itself; 256 bytes still pass, 257 do not.
    const google::protobuf::Descriptor* d = m.GetDescriptor();
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        if (f->type() == FieldDescriptor::TYPE_STRING && !f->is_repeated() &&
            m.GetReflection()->GetString(m, f).size() > CSimPictureCommands::kMaxTextBytes)
            return false;
    }
    return true;
}

// Number of entries in a repeated field, or 0 when the name is absent or the field is not
// repeated.
int FieldSize(const Message& m, const char* name)
{
    const FieldDescriptor* f = m.GetDescriptor()->FindFieldByName(name);
    return (f && f->is_repeated()) ? m.GetReflection()->FieldSize(m, f) : 0;
}

// The five fields together identify an input; they are looked up by name because the signal
// commands have different message types.
SSimSignalKey SignalOf(const Message& m)
{
    return {IntField(m, "slot_number"), IntField(m, "board_type"), IntField(m, "same_board_index"),
            IntField(m, "signal_index"), IntField(m, "signal_type")};
}

// Position of the signal in Inputs(), which is also its index in m_state.signals: {1, 3, 0, 1, 2}
// gives 1. An unknown signal gives -1, which callers must test before indexing.
int SignalNumber(const SSimSignalKey& k)
{
    const std::vector<SSimSignalKey> inputs = CSimPictureCommands::Inputs();
    for (size_t i = 0; i < inputs.size(); ++i)
        if (inputs[i] == k)
            return int(i);
    return -1;
}

// Builds the key of a kept setting: id 0x050302 with key 1 gives "050302:1", and a negative key
// leaves the suffix out, as in "050903". These texts are also the member names in the saved JSON,
// so a changed format would make FromJson drop settings saved earlier.
std::string KeyText(uint32_t id, int key)
{
    char t[24];
    if (key < 0)
        std::snprintf(t, sizeof t, "%06X", unsigned(id));
    else
        std::snprintf(t, sizeof t, "%06X:%d", unsigned(id), key);
    return t;
}

// Fills either the entry of the detection answer or the change notification, which share these
// setter names, so both report a signal alike. The quantization range and the HDMI conversion flag
// are kept in the state but not reported here.
template <class M>
void FillSignal(M& in, int i, const SSimSignalKey& k, const SSimSignal& s)
{
    in.set_slot_number(k.slot);
    in.set_board_type(k.boardType);
    in.set_same_board_index(k.sameBoardIndex);
    in.set_signal_index(k.signalIndex);
    in.set_signal_type(k.signalType);
    in.set_edid_width(s.edidWidth);
    in.set_edid_height(s.edidHeight);
    in.set_edid_framerate(s.edidFrameRate);
    in.set_edid_bitdepth(s.edidBitDepth);
    in.set_edid_select_index(s.edidSelect);
    // Only the first input is simulated as connected; the second still reports its identity and
    // EDID but leaves the resolution and colour depth unset.
    in.set_is_connected(i == 0);
    in.set_interface_type(i == 0 ? 1 : 2);
    if (i == 0) {
        in.set_resolution_width(1920);
        in.set_resolution_height(1080);
        in.set_resolution_framerate(60000);
        in.set_colordepth(8);
    }
    in.set_sampling(s.colorFormat);
    // Until a colour space has been set, the colour space and target fields stay unset instead of
    // being sent as zeros.
    if (s.colorSpaceSet) {
        // The input's colour space and the signal's targets are both in
        // ten-thousandths.
        in.set_hdr_color_space(s.colorSpace[0]);
        // Indices 1, 4, 7 and 10 are skipped: they hold the per-colour selections, which are not
        // reported.
        in.set_red_target_x(s.colorSpace[2]);
        in.set_red_target_y(s.colorSpace[3]);
        in.set_green_target_x(s.colorSpace[5]);
        in.set_green_target_y(s.colorSpace[6]);
        in.set_blue_target_x(s.colorSpace[8]);
        in.set_blue_target_y(s.colorSpace[9]);
        in.set_white_target_x(s.colorSpace[11]);
        in.set_white_target_y(s.colorSpace[12]);
    }
    // The branch is dropped at compile time for the notification type, which therefore does not
    // need these setters.
    if constexpr (std::is_same_v<M, DetectAnswer::SInputSignal>) {
        in.set_edid_max_width(CSimPictureCommands::kMaxEdidWidth);
        in.set_edid_max_height(CSimPictureCommands::kMaxEdidHeight);
        // 4096 * 2160 = 8847360, well within int32.
        in.set_edid_max_pixel(CSimPictureCommands::kMaxEdidWidth * CSimPictureCommands::kMaxEdidHeight);
    }
}

Json::Value BlobJson(const SSimBlobInfo& b)
{
    Json::Value j(Json::objectValue);
    j["count"] = Json::Int64(b.count);
    j["crc"] = Json::UInt(b.crc);
    j["source"] = b.source;
    return j;
}

std::optional<SSimBlobInfo> BlobFromJson(const Json::Value& j)
{
    // The object test comes first because jsoncpp allows a lookup by name only on an object or
    // null. A missing count or checksum drops the whole block.
    if (!j.isObject() || !j["count"].isInt64() || !j["crc"].isUInt())
        return std::nullopt;
    SSimBlobInfo b;
    b.count = j["count"].asInt64();
    b.crc = j["crc"].asUInt();
    b.source = JsonText(j, "source", 16);
    return b;
}

} // namespace

std::vector<SSimSignalKey> CSimPictureCommands::Inputs()
{
    // The order matters: the position selects the entry of m_state.signals, and position 0 is the
    // connected input. The list must not grow beyond that array, since InputAnswer indexes it with
    // the same number.
    return {{1, 3, 0, 0, 1}, {1, 3, 0, 1, 2}};
}

bool CSimPictureCommands::Owns(uint32_t id)
{
    // Handle turns away whatever is not owned, so an id with its own case in SignalCommand or
    // Handle must be listed here as well; ids in the table are found by themselves.
    switch (id) {
    case 0x050102: case 0x050103: case 0x050108:  // input settings the input detection reports
    case 0x050502: case 0x050505:                  // 3D LUT table
    case 0x050704: case 0x050705: case 0x050706:  // test-pattern picture
        return true;
    default:
        return FindRow(id) != nullptr;
    }
}

const std::vector<uint8_t>* CSimPictureCommands::Setting(const std::string& key) const
{
    // The pointer leads into the stored map: a later request under the same key changes the bytes
    // behind it, and it must not be held across FromJson.
    auto it = m_state.settings.find(key);
    return it == m_state.settings.end() ? nullptr : &it->second;
}

std::vector<uint8_t> CSimPictureCommands::InputAnswer() const
{
    DetectAnswer::AnswerDetectInputsignal a;
    a.set_is_referencein_connect(false);
    // Both inputs are reported, connected or not, in the order of Inputs().
    const std::vector<SSimSignalKey> inputs = Inputs();
    for (size_t i = 0; i < inputs.size(); ++i)
        FillSignal(*a.add_input_signals(), int(i), inputs[i], m_state.signals[i]);
    return MessageBytes(a);
}

// Handles the three commands that change a signal's reported settings and returns nothing for
// other ids, which tells Handle to go on. Each case edits a copy of the signal, and the shared end
// stores it and queues the notification.
std::optional<int32_t> CSimPictureCommands::SignalCommand(uint32_t id, const uint8_t* msg, size_t n, SHandled& out)
{
    int number = -1;
    SSimSignal s;
    switch (id) {
    case 0x050102: {
        InputSignal::CSetSignalEDID m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        number = SignalNumber(SignalOf(m));
        // The unknown-signal test must stay ahead of the indexing below, where -1 would become a
        // huge index.
        if (number < 0 || m.width() <= 0 || m.height() <= 0 || m.width() > kMaxEdidWidth ||
            m.height() > kMaxEdidHeight || m.framerate() <= 0 || m.bit_depth() <= 0 || m.select_item() < 0)
            return kOpBadArgument;
        // Starts from the current signal so that the fields this command does not carry keep their
        // values.
        s = m_state.signals[size_t(number)];
        s.edidWidth = m.width();
        s.edidHeight = m.height();
        s.edidFrameRate = m.framerate();
        s.edidBitDepth = m.bit_depth();
        s.edidSelect = m.select_item();
        break;
    }
    case 0x050103: {
        InputSignal::CSetSignalFormat m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        number = SignalNumber(SignalOf(m));
        if (number < 0 || m.color_format() < 0 || m.quanti_range() < 0)
            return kOpBadArgument;
        s = m_state.signals[size_t(number)];
        s.colorFormat = m.color_format();
        s.quantRange = m.quanti_range();
        break;
    }
    case 0x050108: {
        InputSignal::CSetSignalColorspace m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        number = SignalNumber(SignalOf(m));
        // The order is that of SSimSignal::colorSpace: the global selection, then selection, x and
        // y for red, green, blue and white. FillSignal and the coordinate check below depend on
        // these positions.
        const std::array<int32_t, 13> c = {{m.global_space_select(), m.red_space_select(), m.red_space_x(),
                                            m.red_space_y(), m.green_space_select(), m.green_space_x(),
                                            m.green_space_y(), m.blue_space_select(), m.blue_space_x(),
                                            m.blue_space_y(), m.white_space_select(), m.white_space_x(),
                                            m.white_space_y()}};
        if (number < 0)
            return kOpBadArgument;
        // These indices are the x and y values; the selections at 0, 1, 4, 7 and 10 are not
        // range-checked. A coordinate of 0.3127 arrives as 3127, and 10000 is still accepted.
        for (size_t i : {2, 3, 5, 6, 8, 9, 11, 12})
            if (c[i] < 0 || c[i] > kChromaticityScale)  // chromaticity lies in 0..1
                return kOpBadArgument;
        s = m_state.signals[size_t(number)];
        s.colorSpaceSet = true;
        s.colorSpace = c;
        s.hdmiConvert = m.is_hdmi_coverspace();
        break;
    }
    default:
        return std::nullopt;
    }
    // Reached only after a case has passed its checks, so number is a valid index here.
    m_state.signals[size_t(number)] = s;
    ResponseFrame::CInputSourceChange change;
    // Built from the updated copy and carries the whole signal, not just the changed fields. It is
    // sent even when the new values equal the old ones.
    FillSignal(change, number, Inputs()[size_t(number)], s);
    out.notifications.push_back({0x010303, MessageBytes(change)});
    return kOpOk;
}

std::optional<int32_t> CSimPictureCommands::Handle(uint32_t id, const uint8_t* msg, size_t n, SHandled& out,
                                                   std::vector<std::string>& log)
{
    if (!Owns(id))
        return std::nullopt;
    // A refusal is a result too and ends the command here; only an empty optional goes on to the
    // cases below.
    if (std::optional<int32_t> r = SignalCommand(id, msg, n, out))
        return r;
    switch (id) {
    case 0x050502: {
        C3DLUT::CClear3DLUTData m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        // Clearing succeeds even when no table is loaded.
        m_state.lutTable.reset();
        log.push_back("3D LUT table cleared");
        return kOpOk;
    }
    case 0x050505: {
        C3DLUT::CSet3DLUTTable m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        // The limit is 65 * 65 * 65 = 274625 entries; an empty table is accepted and kept with a
        // count of 0.
        if (size_t(m.cube_pos_infos_size()) > kMaxLutEntries)
            return kOpBadArgument;
        SSimBlobInfo b;
        b.count = m.cube_pos_infos_size();
        // The checksum covers the message as serialized again here, not the bytes as they arrived.
        const std::string bytes = m.SerializeAsString();
        b.crc = Crc32(bytes.data(), bytes.size());
        m_state.lutTable = b;
        log.push_back("3D LUT table of " + std::to_string(b.count) + " entries loaded");
        return kOpOk;
    }
    case 0x050704: {
        TestPattern::CImportPicture m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        // The picture comes in parts, so the limit applies to their sum: up to 33554432 bytes
        // pass, and an import without any data is refused.
        size_t total = 0;
        for (const std::string& d : m.file_datas())
            total += d.size();
        if (total == 0 || total > kMaxPictureBytes)
            return kOpBadArgument;
        m_state.picture = SSimBlobInfo{int64_t(total), PartsCrc32(m.file_datas()), "import"};
        log.push_back("test pattern picture imported (" + std::to_string(total) + " bytes)");
        return kOpOk;
    }
    // The request is decoded only to refuse a malformed one. The kept size is 6220800 bytes, and
    // the checksum is 0 because no pixel data is produced.
    case 0x050705: {
        TestPattern::CCaptureSignalAsPic m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        // The first input is the one with a signal: 1920 x 1080, 3 bytes a pixel.
        m_state.picture = SSimBlobInfo{int64_t(1920) * 1080 * 3, 0, "capture"};
        log.push_back("input signal captured as test pattern picture");
        return kOpOk;
    }
    case 0x050706: {
        TestPattern::CClearCustomPicture m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        m_state.picture.reset();
        log.push_back("test pattern picture cleared");
        return kOpOk;
    }
    default:
        break;
    }

    // From here on the table drives the command: decode, find the key, check, store.
    const SSettingRow* row = FindRow(id);
    if (!row)
        return std::nullopt;
    // New() hands over ownership of a fresh message; the table's shared default instance must not
    // be modified.
    std::unique_ptr<Message> m(row->prototype->New());
    if (!DecodeMessage(msg, n, *m))
        return kOpUndecodable;
    // Stays -1 for a setting kept once per project, which KeyText turns into a key without a
    // suffix.
    int key = -1;
    if (row->key == EKey::Signal) {
        key = SignalNumber(SignalOf(*m));
        if (key < 0)
            return kOpBadArgument;
    } else if (row->key == EKey::Field) {
        key = IntField(*m, row->keyField);
        // The limit itself is excluded: with kMaxCurveTypes of 8, curve types 0 to 7 pass and 8 is
        // refused.
        if (key < 0 || key >= row->keyLimit)
            return kOpBadArgument;
    }
    switch (row->check) {
    case ECheck::Rect:
        // Zero passes, and so does a message that leaves the size out, since an unset field reads
        // as 0.
        if (IntField(*m, "width") < 0 || IntField(*m, "height") < 0)
            return kOpBadArgument;
        break;
    case ECheck::CurvePoints:
        if (size_t(FieldSize(*m, "curve_points")) > kMaxCurvePoints)
            return kOpBadArgument;
        break;
    case ECheck::CurveTable:
        if (size_t(FieldSize(*m, "gray_scale")) > kMaxCurveTable)
            return kOpBadArgument;
        break;
    case ECheck::None:
        break;
    }
    if (!TextsFit(*m))
        return kOpBadArgument;
    const std::string keyText = KeyText(id, key);
    // The cap applies only to a new key, so a setting already kept can still be replaced when the
    // map is full.
    if (!m_state.settings.count(keyText) && m_state.settings.size() >= CSimPictureCommands::kMaxSettings)
        return kOpBadArgument;
    // Fields this message type does not define are dropped, so they are neither kept in memory nor
    // saved.
    m->DiscardUnknownFields();
    // Replaces the earlier request under this key as a whole; fields of the two are not merged.
    m_state.settings[keyText] = MessageBytes(*m);
    return kOpOk;
}

// Writes the member names that FromJson looks up; a name changed on one side only would silently
// restore the default.
Json::Value CSimPictureCommands::ToJson() const
{
    const SSimPictureState& s = m_state;
    Json::Value v(Json::objectValue);
    Json::Value signals(Json::arrayValue);
    for (const SSimSignal& g : s.signals) {
        Json::Value j(Json::objectValue);
        j["edidWidth"] = g.edidWidth;
        j["edidHeight"] = g.edidHeight;
        j["edidFrameRate"] = g.edidFrameRate;
        j["edidBitDepth"] = g.edidBitDepth;
        j["edidSelect"] = g.edidSelect;
        j["colorFormat"] = g.colorFormat;
        j["quantRange"] = g.quantRange;
        j["colorSpaceSet"] = g.colorSpaceSet;
        Json::Value c(Json::arrayValue);
        for (int32_t x : g.colorSpace)
            c.append(x);
        j["colorSpace"] = c;
        j["hdmiConvert"] = g.hdmiConvert;
        signals.append(j);
    }
    v["signals"] = signals;
    Json::Value settings(Json::objectValue);
    // The messages are binary, so they are written as hex text, which FromJson turns back into
    // bytes.
    for (const auto& e : s.settings)
        settings[e.first] = HexText(e.second);
    v["settings"] = settings;
    // An absent block gets no member at all, which BlobFromJson reads back as empty.
    if (s.lutTable)
        v["lutTable"] = BlobJson(*s.lutTable);
    if (s.picture)
        v["picture"] = BlobJson(*s.picture);
    return v;
}

void CSimPictureCommands::FromJson(const Json::Value& v)
{
    // Everything is read into a fresh default state, so nothing of the previous state survives,
    // and a value that is not an object resets it all.
    SSimPictureState s;
    if (v.isObject()) {
        const Json::Value& signals = v["signals"];
        // Signals are matched by position, so a list of any other length is ignored and both
        // signals keep their defaults.
        if (signals.isArray() && signals.size() == s.signals.size()) {
            for (Json::ArrayIndex i = 0; i < signals.size(); ++i) {
                const Json::Value& j = signals[i];
                SSimSignal& g = s.signals[i];
                g.edidWidth = JsonInt(j, "edidWidth", g.edidWidth);
                g.edidHeight = JsonInt(j, "edidHeight", g.edidHeight);
                g.edidFrameRate = JsonInt(j, "edidFrameRate", g.edidFrameRate);
                g.edidBitDepth = JsonInt(j, "edidBitDepth", g.edidBitDepth);
                g.edidSelect = JsonInt(j, "edidSelect", g.edidSelect);
                g.colorFormat = JsonInt(j, "colorFormat", 0);
                g.quantRange = JsonInt(j, "quantRange", 0);
                g.colorSpaceSet = JsonBool(j, "colorSpaceSet", false);
                // A list entry that is not an object gets a null value here, because a lookup by
                // name on it would be an error in jsoncpp.
                const Json::Value& c = j.isObject() ? j["colorSpace"] : Json::Value::nullSingleton();
                // Only a full set of 13 values is taken, as a shorter list could not be assigned
                // to the right colours.
                if (c.isArray() && c.size() == g.colorSpace.size())
                    for (Json::ArrayIndex k = 0; k < c.size(); ++k)
                        g.colorSpace[k] = c[k].isInt() ? c[k].asInt() : 0;
                g.hdmiConvert = JsonBool(j, "hdmiConvert", false);
            }
        }
        const Json::Value& settings = v["settings"];
        if (settings.isObject()) {
            for (const std::string& key : settings.getMemberNames()) {
                // The same cap as in Handle; further entries are ignored.
                if (s.settings.size() >= CSimPictureCommands::kMaxSettings)
                    break;
                unsigned id = 0;
                int extra = 0;
                char tail = 0;
                // The extra %c catches trailing text: "050903" gives 1, "050302:1" gives 2 and
                // "050302:1x" gives 3, which is refused below.
                const int got = std::sscanf(key.c_str(), "%6X:%d%c", &id, &extra, &tail);
                std::vector<uint8_t> bytes;
                // Building the key again and comparing admits only the exact spelling that Handle
                // uses. "050302:01" scans as 1 but is rebuilt as "050302:1" and skipped; otherwise
                // it would sit in the map under a key that no request replaces.
                if ((got == 1 || got == 2) && KeyText(id, got == 2 ? extra : -1) == key && FindRow(id) &&
                    settings[key].isString() && BytesFromHex(settings[key].asString(), bytes))
                    s.settings[key] = bytes;
            }
        }
        s.lutTable = BlobFromJson(v["lutTable"]);
        s.picture = BlobFromJson(v["picture"]);
    }
    // The state is replaced in one step at the end, without notifications or log lines.
    m_state = s;
}

} // namespace velmorasim

// Walks the descriptors generated from the 27 Pelorin schemas and compares
// them with the field table, so a wrong name, number, type or label shows.
#include "SchemaTable.h"

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "pelorin/proto/ResponseFrame.pb.h"
#include "pelorin/proto/PrcStatuSet.pb.h"
#include "pelorin/proto/ProjectManage.pb.h"
#include "pelorin/proto/CabinetParamManage.pb.h"
#include "pelorin/proto/ReceiverOperate.GeneralSet.pb.h"
#include "pelorin/proto/ReceiverOperate.OSD.pb.h"
#include "pelorin/proto/ReceiverOperate.VRAX.pb.h"
#include "pelorin/proto/Detect.pb.h"
#include "pelorin/proto/DetectAnswer.pb.h"
#include "pelorin/proto/ProjectOperate.InputSignal.pb.h"
#include "pelorin/proto/ProjectOperate.ColorReplace.pb.h"
#include "pelorin/proto/ProjectOperate.Prismora.pb.h"
#include "pelorin/proto/ProjectOperate.ColorCurves.pb.h"
#include "pelorin/proto/ProjectOperate.C3DLUT.pb.h"
#include "pelorin/proto/ProjectOperate.Scaler.pb.h"
#include "pelorin/proto/ProjectOperate.TestPattern.pb.h"
#include "pelorin/proto/ProjectOperate.Blackout.pb.h"
#include "pelorin/proto/ProjectOperate.GlobalColor.pb.h"
#include "pelorin/proto/ProjectOperate.Network.pb.h"
#include "pelorin/proto/ProjectOperate.Failover.pb.h"
#include "pelorin/proto/ProjectOperate.ViewParam.pb.h"
#include "pelorin/proto/ProjectOperate.CabinetLayout.pb.h"
#include "pelorin/proto/ProjectOperate.OutputPort.pb.h"
#include "pelorin/proto/ProjectOperate.PresetsParam.pb.h"
#include "pelorin/proto/ProjectOperate.SignalSplicing.pb.h"
#include "pelorin/proto/ProjectOperate.HealthSet.pb.h"
#include "pelorin/proto/ProjectOperate.DynamicGamut.pb.h"

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

// The anchor is a function pointer, so a descriptor is fetched only when a test calls it; from
// that one message, file() leads to the whole schema.
struct SchemaFile {
    const char* fileName;
    const Descriptor* (*anchor)();  // one generated class per file, so its descriptor is linked in
};

// The order matters: DetectionTwinsHaveTheNotificationShape picks entries 0 and 8 by index, so a
// new schema belongs at the end. It also needs its include above, its rows in the table and a
// higher count in the checks for 27.
const std::vector<SchemaFile>& SchemaFiles()
{
    static const std::vector<SchemaFile> files = {
        {"ResponseFrame.proto", &ResponseFrame::CSyncResponse::descriptor},
        {"PrcStatuSet.proto", &PrcStatuSet::CPrcName::descriptor},
        {"ProjectManage.proto", &ProjectManage::COpenProject::descriptor},
        {"CabinetParamManage.proto", &CabinetParamManage::CImportCabinetParamPack::descriptor},
        {"ReceiverOperate.GeneralSet.proto", &ReceiverOperate::GeneralSet::CSetBeaconEnable::descriptor},
        {"ReceiverOperate.OSD.proto", &ReceiverOperate::OSD::CSetOSDEnable::descriptor},
        {"ReceiverOperate.VRAX.proto", &ReceiverOperate::VRAX::CSetVRAXStatus::descriptor},
        {"Detect.proto", &Detect::CPrcBasicInfo::descriptor},
        {"DetectAnswer.proto", &DetectAnswer::SFirmwareInfo::descriptor},
        {"ProjectOperate.InputSignal.proto", &ProjectOperate::InputSignal::CSetSignalEDID::descriptor},
        {"ProjectOperate.ColorReplace.proto", &ProjectOperate::ColorReplace::CSetColorRepalceEnable::descriptor},
        {"ProjectOperate.Prismora.proto", &ProjectOperate::Prismora::CSetPrismoraEnable::descriptor},
        {"ProjectOperate.ColorCurves.proto", &ProjectOperate::ColorCurves::CSetColorCurvesEnable::descriptor},
        {"ProjectOperate.C3DLUT.proto", &ProjectOperate::C3DLUT::CSet3DLUTEnable::descriptor},
        {"ProjectOperate.Scaler.proto", &ProjectOperate::Scaler::CSetScalerEnable::descriptor},
        {"ProjectOperate.TestPattern.proto", &ProjectOperate::TestPattern::CSetTestpatternFormat::descriptor},
        {"ProjectOperate.Blackout.proto", &ProjectOperate::Blackout::CSetBlackoutFadeTime::descriptor},
        {"ProjectOperate.GlobalColor.proto", &ProjectOperate::GlobalColor::CSetGlobalBrightness::descriptor},
        {"ProjectOperate.Network.proto", &ProjectOperate::Network::CSetVideoNetworkBitDepth::descriptor},
        {"ProjectOperate.Failover.proto", &ProjectOperate::Failover::CSetFailOverRole::descriptor},
        {"ProjectOperate.ViewParam.proto", &ProjectOperate::ViewParam::CSetCanvasSizeFramerate::descriptor},
        {"ProjectOperate.CabinetLayout.proto", &ProjectOperate::CabinetLayout::CAddNewLayer::descriptor},
        {"ProjectOperate.OutputPort.proto", &ProjectOperate::OutputPort::CSetNetworkPortColor::descriptor},
        {"ProjectOperate.PresetsParam.proto", &ProjectOperate::PresetsParam::CCancelPreset::descriptor},
        {"ProjectOperate.SignalSplicing.proto", &ProjectOperate::SignalSplicing::CAddNewSignalLayer::descriptor},
        {"ProjectOperate.HealthSet.proto", &ProjectOperate::HealthSet::CSetBInputAlert::descriptor},
        {"ProjectOperate.DynamicGamut.proto", &ProjectOperate::DynamicGamut::CSetDynamicEnable::descriptor},
    };
    return files;
}

// The field pointers refer to rows inside the vector that PelorinSchemaTable() returns by
// reference, so they hold only while that vector lives and isn't resized.
struct ExpectedMessage {
    std::string name;
    std::vector<const SchemaFieldRow*> fields;
};

// package -> messages in table order
std::map<std::string, std::vector<ExpectedMessage>> ExpectedPackages()
{
    std::map<std::string, std::vector<ExpectedMessage>> out;
    // Rows of one message must stand next to each other within their package, because only the
    // last message is compared. Rows A, A, B give A with two fields and B with one; A, B, A would
    // list A twice and fail the message count. Packages may interleave, as each has its own list.
    // A message without fields has no row, so it can't be expected here.
    for (const SchemaFieldRow& row : PelorinSchemaTable()) {
        auto& msgs = out[row.package];
        if (msgs.empty() || msgs.back().name != row.message)
            msgs.push_back({row.message, {}});
        // The loop variable has to stay a reference: with a copy, this would store the address of
        // a temporary that is gone after the iteration.
        msgs.back().fields.push_back(&row);
    }
    return out;
}

// Works by exclusion, so bool and enum count as numeric too. That is the set of types proto3 can
// pack; strings, bytes and messages are written one element at a time.
bool IsNumericScalar(FieldDescriptor::Type t)
{
    return t != FieldDescriptor::TYPE_STRING && t != FieldDescriptor::TYPE_BYTES &&
           t != FieldDescriptor::TYPE_MESSAGE && t != FieldDescriptor::TYPE_GROUP;
}

} // namespace

// Every schema file exists under its own name, is proto3, and declares
// exactly the table's messages in the table's order.
TEST(PelorinSchema, FilesDeclareTheTablesMessagesInOrder)
{
    const auto expected = ExpectedPackages();
    // Together with the set of seen packages at the end, these counts make the match one to one:
    // 27 files, each found in the table, with 27 different packages between them.
    ASSERT_EQ(expected.size(), 27u);
    ASSERT_EQ(SchemaFiles().size(), 27u);
    std::set<std::string> seen;
    for (const SchemaFile& f : SchemaFiles()) {
        const FileDescriptor* file = f.anchor()->file();
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->name(), f.fileName);
        EXPECT_EQ(file->syntax(), FileDescriptor::SYNTAX_PROTO3) << file->name();
        // Without imports, each message type a field uses has to come from its own file. The field
        // test builds on that when it puts the file's own package before the type name.
        EXPECT_EQ(file->dependency_count(), 0) << file->name();
        EXPECT_EQ(file->enum_type_count(), 0) << file->name();
        EXPECT_EQ(file->extension_count(), 0) << file->name();
        EXPECT_EQ(file->service_count(), 0) << file->name();
        // The package is the file name without its extension, for example ReceiverOperate.OSD in
        // ReceiverOperate.OSD.proto. The package is also the key into the table, so it has to be
        // right for the lookup that follows.
        EXPECT_EQ(file->package() + ".proto", file->name());
        const auto it = expected.find(file->package());
        ASSERT_NE(it, expected.end()) << "package not in the table: " << file->package();
        seen.insert(file->package());
        const auto& msgs = it->second;
        // This has to be an ASSERT, since the loop below indexes the table's messages by the
        // file's count and would run past their end if the file had more.
        ASSERT_EQ(file->message_type_count(), int(msgs.size())) << file->package();
        for (int i = 0; i < file->message_type_count(); ++i)
            EXPECT_EQ(file->message_type(i)->name(), msgs[size_t(i)].name) << file->package() << " message " << i;
    }
    // A file listed twice passes each check in the loop but adds nothing to the set, so it shows
    // up only here.
    EXPECT_EQ(seen.size(), 27u);
}

// Every field of every message: number, name, type, repeated-ness, packed
// encoding for repeated numbers, and no explicit presence or default.
TEST(PelorinSchema, EveryFieldMatchesTheTable)
{
    const auto expected = ExpectedPackages();
    size_t checked = 0;
    for (const SchemaFile& f : SchemaFiles()) {
        const FileDescriptor* file = f.anchor()->file();
        const auto& msgs = expected.at(file->package());
        for (const ExpectedMessage& em : msgs) {
            // Messages are looked up by name, so a wrong order is reported by the test above and
            // doesn't blur the field results here.
            const Descriptor* d = file->FindMessageTypeByName(em.name);
            ASSERT_NE(d, nullptr) << file->package() << "." << em.name;
            EXPECT_EQ(d->nested_type_count(), 0) << d->full_name();
            EXPECT_EQ(d->enum_type_count(), 0) << d->full_name();
            // A field marked optional in proto3 also counts here, because protobuf wraps it in a
            // synthetic oneof.
            EXPECT_EQ(d->oneof_decl_count(), 0) << d->full_name();
            ASSERT_EQ(d->field_count(), int(em.fields.size())) << d->full_name();
            for (int i = 0; i < d->field_count(); ++i) {
                // field(i) follows the order of declaration in the schema, not the field numbers,
                // so the table's rows have to be in declaration order as well.
                const FieldDescriptor* fd = d->field(i);
                const SchemaFieldRow& row = *em.fields[size_t(i)];
                const std::string where = d->full_name() + " field " + std::to_string(row.number);
                EXPECT_EQ(fd->number(), row.number) << where;
                EXPECT_EQ(fd->name(), row.name) << where;
                EXPECT_EQ(fd->is_repeated(), row.repeated) << where;
                if (fd->type() == FieldDescriptor::TYPE_MESSAGE) {
                    // The table holds the short name only. A row of type SPortMask in package
                    // DetectAnswer must resolve to DetectAnswer.SPortMask, not to the
                    // ResponseFrame message of the same name.
                    EXPECT_EQ(fd->message_type()->full_name(), file->package() + "." + row.type) << where;
                } else {
                    // The std::string makes this a comparison of text; two plain char pointers
                    // would be compared by address.
                    EXPECT_EQ(std::string(fd->type_name()), row.type) << where;
                }
                EXPECT_FALSE(fd->has_default_value()) << where;
                // Singular message fields are left out because they track presence even in proto3,
                // as has_...() shows for them.
                if (!fd->is_repeated() && fd->type() != FieldDescriptor::TYPE_MESSAGE) {
                    EXPECT_FALSE(fd->has_presence()) << where;
                }
                // Packed is the proto3 default for these types, so this fails for a field that
                // turns it off with packed=false. The wire format would then differ from a packed
                // list.
                if (fd->is_repeated() && IsNumericScalar(fd->type())) {
                    EXPECT_TRUE(fd->is_packed()) << where;
                }
                ++checked;
            }
        }
    }
    // Catches table rows that no listed file reached, such as those of a package that
    // SchemaFiles() doesn't name.
    EXPECT_EQ(checked, PelorinSchemaTable().size());
}

// The detection answers' sub-messages are separate types with exactly the
// fields of their notification namesakes.
TEST(PelorinSchema, DetectionTwinsHaveTheNotificationShape)
{
    const FileDescriptor* detect = SchemaFiles()[8].anchor()->file();
    const FileDescriptor* notify = SchemaFiles()[0].anchor()->file();
    // Guards the two fixed indexes above: if the list is reordered, the test stops here and
    // doesn't compare the wrong files.
    ASSERT_EQ(detect->package(), "DetectAnswer");
    ASSERT_EQ(notify->package(), "ResponseFrame");
    for (const char* name : {"SNetworkParam", "SColorGamutInfo", "SSFPInfo", "SST2110Status", "SPortMask",
                             "SBackupFiberInfo", "SFiberInfo", "SBackupPortInfo", "SPortInfo", "SVoltageInfo",
                             "SPowerInfo", "SFanInfo", "SModuleGain", "SModuleInfo", "SRcvUpgradeProgress",
                             "SCabinetRealMaxBright"}) {
        const Descriptor* a = detect->FindMessageTypeByName(name);
        const Descriptor* b = notify->FindMessageTypeByName(name);
        ASSERT_NE(a, nullptr) << name;
        ASSERT_NE(b, nullptr) << name;
        // Equal shape isn't the same type: the two descriptors must be distinct objects, which is
        // why conversion code has to accept both classes.
        EXPECT_NE(a, b);
        ASSERT_EQ(a->field_count(), b->field_count()) << name;
        for (int i = 0; i < a->field_count(); ++i) {
            EXPECT_EQ(a->field(i)->number(), b->field(i)->number()) << name;
            EXPECT_EQ(a->field(i)->name(), b->field(i)->name()) << name;
            EXPECT_EQ(a->field(i)->type(), b->field(i)->type()) << name;
            EXPECT_EQ(a->field(i)->is_repeated(), b->field(i)->is_repeated()) << name;
            // message_type() is null for scalar fields. Short names are compared because the full
            // names differ by package even for a proper pair.
            if (a->field(i)->message_type()) {
                EXPECT_EQ(a->field(i)->message_type()->name(), b->field(i)->message_type()->name()) << name;
            }
        }
    }
}

// The names the processors' own schemas spell their way stay as they are.
TEST(PelorinSchema, OddSpellingsAreKept)
{
    // Looking up by number ties the spelling to its place on the wire, so a corrected name or a
    // moved field both fail.
    EXPECT_EQ(PrcStatuSet::CPrcNetwork::descriptor()->FindFieldByNumber(4)->name(), "defalut_gateway");
    EXPECT_EQ(DetectAnswer::AnswerDetectStatusInfo::descriptor()->FindFieldByNumber(16)->name(),
              "current_genock_source");
    // Number 6 is a gap in this message, and a lookup of an undeclared number gives null.
    EXPECT_EQ(DetectAnswer::SInputSignal::descriptor()->FindFieldByNumber(6), nullptr);
    EXPECT_NE(DetectAnswer::SInputSignal::descriptor()->FindFieldByName("edid_max_pixel"), nullptr);
    // The real check is at compile time: once either class is renamed, this line or the next no
    // longer builds.
    EXPECT_NE(ProjectOperate::CabinetLayout::SetGroupColor::descriptor(), nullptr);
    EXPECT_NE(ProjectOperate::ColorReplace::CSetColorRepalceEnable::descriptor(), nullptr);
}

// proto3 encoding as the link relies on it: zero values are left out, so an
// all-default message is empty; repeated numbers are packed.
TEST(PelorinSchema, Proto3EncodingOfDefaultsAndRepeatedNumbers)
{
    ResponseFrame::CSyncResponse empty;
    EXPECT_EQ(empty.ByteSizeLong(), 0u);

    Detect::CPrcBasicInfo req;
    // An element of a repeated field is written even when it is zero, unlike a singular field, so
    // this request isn't empty.
    req.add_reserve(0);
    // The tag 0x0a is field 1 shifted left by three, plus wire type 2. The explicit length of 3 is
    // needed because the string would otherwise end at the zero byte and lose it.
    EXPECT_EQ(req.SerializeAsString(), std::string("\x0a\x01\x00", 3));  // field 1, length-delimited, one zero

    PrcStatuSet::CPrcName name;
    name.set_name("A");
    // The literal is split because a hex escape takes in all hex digits that follow, so "\x01A"
    // would be read as one escape.
    EXPECT_EQ(name.SerializeAsString(), std::string("\x0a\x01" "A", 3));
}

// Detection and status queries and the detect-all sweep over simulated
// links: requests sent, host calls and their order, the link table, and the
// canonical-identity and duplicate-identity rules.
#include "pelorin/PelorinOP.h"

#include "pelorin/PelorinMessage.h"
#include "pelorin/proto/Detect.pb.h"
#include "pelorin/proto/DetectAnswer.pb.h"
#include "pelorin/proto/PrcStatuSet.pb.h"
#include "support/RecordKeepingHost.h"
#include "support/SimulatedPelorinLinks.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <ctime>

using tqtest::CRecordKeepingHost;
using tqtest::CSimulatedPelorinLinks;
using tqtest::SHostEvent;
using tqtest::SPathAnswer;
using tqtest::SPathCommand;

namespace {

const std::string kA = "AAAAAAAA-0001-0002-0102030405060708";
const std::string kB = "BBBBBBBB-0001-0002-0102030405060708";
const std::string kC = "CCCCCCCC-0001-0002-0102030405060708";

SChainKey Key(int32_t port)
{
    SChainKey k;
    k.address = 0x0100007F;
    k.port = port;
    k.channel = 9099;
    return k;
}

GUID Id(const std::string& text)
{
    GUID id;
    EXPECT_TRUE(tq::GuidFromText(text, id));
    return id;
}

std::vector<uint8_t> Bytes(const google::protobuf::MessageLite& m)
{
    return pelorin::SerializeForSend(m);
}

DetectAnswer::AnswerDetectBasicInfo Basic(const std::string& id)
{
    DetectAnswer::AnswerDetectBasicInfo a;
    a.set_processor_id(id);
    a.set_processor_type(22);
    a.set_mac_address("00:11:22:33:44:55");
    a.set_pre_echo_view_address("rtsp://x");
    a.add_firmware_infos()->set_sw_version("1.2");
    a.set_work_time(0x700000009LL);
    a.set_crypto_status(3);
    a.set_vsync_framerate(59940);
    return a;
}

std::vector<std::string> Ops(const std::vector<SHostEvent>& events, const std::string& id = "")
{
    std::vector<std::string> out;
    for (const SHostEvent& e : events)
        if (id.empty() || e.id == id)
            out.push_back(e.op);
    return out;
}

const std::vector<std::string> kBasicOps = {"OnPrcDetected",      "OnPrcMacAddress", "OnPrcPreviewAddress",
                                            "OnPrcFirmwareInfos", "OnPrcCapability", "OnPrcMaxLoad",
                                            "OnPrcVsyncFrameRate"};
const std::vector<std::string> kStatusOps = {
    "OnPrcName",          "OnPrcNetwork",           "OnPrcCabinetRearLed",         "OnPrcOnlyRearIndicator",
    "OnPrcScrFreeze",     "OnPrcScrBlackout",       "OnPrcTestPatternEnable",      "OnPrcTestPatternType",
    "OnPrcLogLimits",     "OnPrcCustomColorGamut",  "OnPrcTemperature",            "OnPrcProjectInfos",
    "OnPrcCurrentProjectId", "OnPrcExistOtherSoftwareConnect", "OnPrcCurGenlockSource", "OnPrcCabinetRealMaxBright"};

struct Detection : ::testing::Test {
    CSimulatedPelorinLinks links;
    CRecordKeepingHost host;
    CHostCallBackGuard hostGuard{&host};  // Set(nullptr) unregisters the host
    CPelorinOP op{&links, [this] { return hostGuard.Lease(); }, [] { return 8; }};

    void AddProcessor(int32_t port, const std::string& id)
    {
        links.AddLink(Key(port));
        links.Answer(Key(port), 0x010100, {0, Bytes(Basic(id))});
    }
    std::vector<SPathCommand> Queries()
    {
        std::vector<SPathCommand> out;
        for (const auto& c : links.Commands())
            if (c.op != "QueryCmdToChain")
                out.push_back(c);
        return out;
    }
};

} // namespace

// The by-link detection records the canonical identity and reports nothing;
// the request is the one-element reserve list sent as one awaited frame.
TEST_F(Detection, ByLinkRecordsCanonicalIdentity)
{
    links.AddLink(Key(1));
    links.Answer(Key(1), 0x010100, {0, Bytes(Basic("aaaaaaaa-0001-0002-0102030405060708"))});
    GUID id;
    ASSERT_EQ(op.DetectPrcBasicInfoByLink(0x0100007F, 1, 9099, id), 0);
    EXPECT_EQ(id, Id(kA));
    std::string text;
    ASSERT_TRUE(op.Links().FindIdentity(Key(1), text));
    EXPECT_EQ(text, kA);
    EXPECT_TRUE(host.Events().empty());
    const auto cmds = links.Commands();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].op, "QueryCmdToChainEx");
    EXPECT_EQ(cmds[0].data, (std::vector<uint8_t>{0x0A, 0x01, 0x00}));
    EXPECT_EQ(cmds[0].option, 1);
    EXPECT_EQ(cmds[0].param1, 1);
    EXPECT_EQ(cmds[0].param2, 0);
    EXPECT_EQ(cmds[0].timeoutMs, 5000);

    // No answer, or an id that is no identity: refused, table unchanged.
    EXPECT_EQ(op.DetectPrcBasicInfoByLink(0x0100007F, 2, 9099, id), E_FAIL);
    links.AddLink(Key(3));
    links.Answer(Key(3), 0x010100, {0, Bytes(Basic("not-an-id"))});
    EXPECT_EQ(op.DetectPrcBasicInfoByLink(0x0100007F, 3, 9099, id), E_FAIL);
    EXPECT_EQ(op.Links().Count(), 1u);
}

// A second link answering with an identity another link holds is reported
// and does not take over the processor's commands.
TEST_F(Detection, ByLinkDuplicateIdentityIsReported)
{
    AddProcessor(1, kA);
    AddProcessor(2, kA);
    GUID id;
    ASSERT_EQ(op.DetectPrcBasicInfoByLink(0x0100007F, 1, 9099, id), 0);
    EXPECT_EQ(op.DetectPrcBasicInfoByLink(0x0100007F, 2, 9099, id), E_FAIL);
    EXPECT_EQ(op.DuplicateIdentities(), std::vector<std::string>{kA});
    SChainKey key;
    ASSERT_TRUE(op.Links().FindKey(kA, key));
    EXPECT_TRUE(SameChainKey(key, Key(1)));
    std::string text;
    EXPECT_FALSE(op.Links().FindIdentity(Key(2), text));
}

// The basic-info set in order, then the processor clock set to local time.
TEST_F(Detection, BasicInfoReportsThenSetsTheClock)
{
    AddProcessor(1, "aaaaaaaa-0001-0002-0102030405060708");  // the same processor, lower case
    op.Links().Record(Key(1), kA);
    const std::time_t before = std::time(nullptr);
    ASSERT_EQ(op.DetectPrcBasicInfo(Id(kA)), 0);
    const std::time_t after = std::time(nullptr);
    EXPECT_EQ(Ops(host.Events()), kBasicOps);
    const auto detected = host.EventsNamed("OnPrcDetected")[0];
    EXPECT_EQ(detected.id, kA);
    EXPECT_EQ(detected.values, (std::vector<int64_t>{22, 0, 1, 0x0100007F, 1, 9099}));
    EXPECT_EQ(host.EventsNamed("OnPrcMaxLoad")[0].values[0], int64_t((uint64_t(3) << 32) | 9));
    EXPECT_DOUBLE_EQ(host.vsyncHertz, 59.94);
    EXPECT_TRUE(host.capability.support_HDR == false);
    ASSERT_EQ(host.firmware.size(), 1u);
    EXPECT_EQ(host.firmware[0].sw_version, "1.2");

    const auto cmds = links.Commands();
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[1].op, "QueryCmdToChain");
    EXPECT_EQ(cmds[1].cmd, 0x020800u);
    EXPECT_EQ(cmds[1].timeoutMs, 500);
    PrcStatuSet::CPrcTimeInfo t;
    ASSERT_TRUE(t.ParseFromArray(cmds[1].data.data(), int(cmds[1].data.size())));
    std::tm lo{}, hi{};
    localtime_r(&before, &lo);
    localtime_r(&after, &hi);
    EXPECT_GE(t.year(), lo.tm_year + 1900);
    EXPECT_LE(t.year(), hi.tm_year + 1900);
    EXPECT_GE(t.month(), 1);
    EXPECT_LE(t.month(), 12);
}

// Another processor answering on the link, an unknown processor, a failed
// query, a missing host and an answer that does not decode: no report.
TEST_F(Detection, BasicInfoFailures)
{
    AddProcessor(1, kB);
    op.Links().Record(Key(1), kA);
    EXPECT_EQ(op.DetectPrcBasicInfo(Id(kA)), E_FAIL);
    EXPECT_EQ(op.DetectPrcBasicInfo(Id(kC)), E_FAIL);
    links.Answer(Key(1), 0x010100, {hvn::E_REPLY_TIMEOUT, {}});
    EXPECT_EQ(op.DetectPrcBasicInfo(Id(kA)), E_FAIL);
    links.Answer(Key(1), 0x010100, {0, {0x0A, 0x7F, 0x41}});  // a text cut short
    EXPECT_EQ(op.DetectPrcBasicInfo(Id(kA)), hvn::E_MALFORMED);
    links.Answer(Key(1), 0x010100, {0, Bytes(Basic(kA))});
    hostGuard.Set(nullptr);
    EXPECT_EQ(op.DetectPrcBasicInfo(Id(kA)), E_FAIL);
    EXPECT_TRUE(host.Events().empty());
}

// The status set is bracketed by the status flag; a repeated cabinet type
// keeps its last brightness; the log limits share one 64-bit value.
TEST_F(Detection, StatusInfoOrderAndValues)
{
    links.AddLink(Key(1));
    op.Links().Record(Key(1), kA);
    DetectAnswer::AnswerDetectStatusInfo s;
    s.set_processor_name("Main");
    s.set_log_max_duration(30);
    s.set_log_max_save_size(512);
    s.mutable_network_param()->set_ip_address(0x0A00A8C0);
    s.add_temperatures()->set_temperature(455);
    s.mutable_custom_color_gamut()->set_rx(68700);
    s.mutable_current_genock_source()->set_internal_framerate(50000);
    for (int b : {800, 900}) {
        auto* m = s.add_current_max_bright();
        m->set_type_id(7);
        m->set_max_bright(b);
    }
    s.set_current_project_id("P1");
    links.Answer(Key(1), 0x010200, {0, Bytes(s)});
    ASSERT_EQ(op.DetectPrcStatusInfo(Id(kA)), 0);
    std::vector<std::string> expected = {"SetStatusFlag"};
    expected.insert(expected.end(), kStatusOps.begin(), kStatusOps.end());
    expected.push_back("SetStatusFlag");
    EXPECT_EQ(Ops(host.Events()), expected);
    EXPECT_EQ(host.Events().front().values[0], 0);
    EXPECT_EQ(host.Events().back().values[0], 1);
    EXPECT_EQ(host.maxBright, (std::map<uint32_t, int32_t>{{7u, 900}}));
    EXPECT_EQ(host.EventsNamed("OnPrcLogLimits")[0].values[0], int64_t((uint64_t(512) << 32) | 30));
    EXPECT_EQ(host.network.ipAddress, 0x0A00A8C0u);
    EXPECT_EQ(host.network.port, 9999);
    EXPECT_DOUBLE_EQ(host.temps.at(0).temperature, 45.5);
    EXPECT_FLOAT_EQ(host.gamut.rx, 0.687f);
    EXPECT_DOUBLE_EQ(host.genlock.frameRate, 50.0);
    EXPECT_EQ(host.EventsNamed("OnPrcCurrentProjectId")[0].texts[0], "P1");
    EXPECT_EQ(host.EventsNamed("OnPrcCurrentProjectId")[0].values[0], 0);
}

// An answer that does not decode is dropped: the host keeps what it had,
// nothing is reported as zeros.
TEST_F(Detection, UndecodableAnswerIsDropped)
{
    links.AddLink(Key(1));
    op.Links().Record(Key(1), kA);
    for (uint32_t cmd : {0x010200u, 0x010300u, 0x010400u, 0x010500u, 0x010600u, 0x010700u, 0x010800u, 0x010900u})
        links.Answer(Key(1), cmd, {0, {0x12, 0x05, 0x01}});
    const GUID id = Id(kA);
    EXPECT_EQ(op.DetectPrcStatusInfo(id), hvn::E_MALFORMED);
    EXPECT_EQ(op.DetectPrcInputSignal(id), hvn::E_MALFORMED);
    EXPECT_EQ(op.DetectPrcOutputPort(id), hvn::E_MALFORMED);
    EXPECT_EQ(op.DetectPrcRcvStatus(id), hvn::E_MALFORMED);
    EXPECT_EQ(op.DetectPrcCurrentProject(id), hvn::E_MALFORMED);
    EXPECT_EQ(op.DetectPrcRcvParamPacks(id), hvn::E_MALFORMED);
    EXPECT_EQ(op.DetectPrcLogInfo(id), hvn::E_MALFORMED);
    EXPECT_EQ(op.DetectPrcTranscInfo(id), hvn::E_MALFORMED);
    EXPECT_TRUE(host.Events().empty());
    // The single byte 0 is how an empty message travels: it is an empty answer.
    links.Answer(Key(1), 0x010500, {0, {0x00}});
    EXPECT_EQ(op.DetectPrcRcvStatus(id), 0);
    EXPECT_EQ(Ops(host.Events()), std::vector<std::string>{"OnPrcReceivers"});
    EXPECT_TRUE(host.receivers.empty());
}

// Inputs, outputs and receivers of one processor.
TEST_F(Detection, InputsOutputsReceivers)
{
    links.AddLink(Key(1));
    op.Links().Record(Key(1), kA);
    DetectAnswer::AnswerDetectInputsignal in;
    in.set_is_referencein_connect(true);
    in.set_referencein_framerate(23976);
    in.add_input_signals()->set_edid_max_pixel(8294400);
    links.Answer(Key(1), 0x010300, {0, Bytes(in)});
    DetectAnswer::AnswerDetectOutputPort out;
    out.add_port_infos()->set_port_transmit_rate(10);
    out.add_fiber_infos();
    out.add_fiber_infos();
    links.Answer(Key(1), 0x010400, {0, Bytes(out)});
    DetectAnswer::AnswerDetectRcvInfo rcv;
    rcv.add_receiver_infos()->set_string_index(3);
    links.Answer(Key(1), 0x010500, {0, Bytes(rcv)});
    const GUID id = Id(kA);
    ASSERT_EQ(op.DetectPrcInputSignal(id), 0);
    ASSERT_EQ(op.DetectPrcOutputPort(id), 0);
    ASSERT_EQ(op.DetectPrcRcvStatus(id), 0);
    EXPECT_EQ(Ops(host.Events()), (std::vector<std::string>{"OnPrcReferenceIn", "OnPrcInputSignals",
                                                             "OnPrcOutputPorts", "OnPrcFibers", "OnPrcReceivers"}));
    EXPECT_TRUE(host.reference.bConnected);
    EXPECT_DOUBLE_EQ(host.reference.dFrameRate, 23.976);
    EXPECT_EQ(host.inputs.at(0).sEDIDRange.iMaxPixels, 8294400);
    EXPECT_DOUBLE_EQ(host.ports.at(0).dTransmitRate, 1.0);
    EXPECT_EQ(host.fibers.size(), 2u);
    EXPECT_EQ(host.receivers.at(0).index, 3);
}

// The current project asks for everything; one file is delivered with the
// flags asked for, none or two give the no-file report.
TEST_F(Detection, CurrentProjectAndParamPacks)
{
    links.AddLink(Key(1));
    op.Links().Record(Key(1), kA);
    const GUID id = Id(kA);
    DetectAnswer::AnswerDetectProject one;
    one.add_project_file_info("FILE");
    links.Answer(Key(1), 0x010600, {0, Bytes(one)});
    ASSERT_EQ(op.DetectPrcCurrentProject(id), 0);
    EXPECT_EQ(host.projectFile, (std::vector<uint8_t>{'F', 'I', 'L', 'E'}));
    EXPECT_TRUE(host.projectFlags.bk_image && host.projectFlags.lut_file && host.projectFlags.test_image);
    EXPECT_EQ(host.projectFlags.frame_images, std::vector<bool>(10, true));
    const SPathCommand sent = links.Commands().back();
    EXPECT_EQ(sent.timeoutMs, 10000);
    Detect::CPrcCurrentProject asked;
    ASSERT_TRUE(asked.ParseFromArray(sent.data.data(), int(sent.data.size())));
    EXPECT_TRUE(asked.contains_bk_image() && asked.contains_3dlut_file() && asked.contains_test_image());
    EXPECT_EQ(asked.contains_frame_image_size(), 10);

    host.Clear();
    DetectAnswer::AnswerDetectProject two;
    two.add_project_file_info("A");
    two.add_project_file_info("B");
    links.Answer(Key(1), 0x010600, {0, Bytes(two)});
    ASSERT_EQ(op.DetectPrcCurrentProject(id), 0);
    EXPECT_EQ(Ops(host.Events()), std::vector<std::string>{"OnPrcCurrentProject"});

    host.Clear();
    DetectAnswer::AnswerDetectCabinetPacks packs;
    packs.add_package_infos()->add_pack_file_info("P1");
    packs.add_package_infos();  // no file: nothing added for it
    auto* third = packs.add_package_infos();
    third->add_pack_file_info("P3");
    third->add_pack_file_info("ignored");
    packs.add_cabinet_first_pack("FIRST");
    links.Answer(Key(1), 0x010700, {0, Bytes(packs)});
    ASSERT_EQ(op.DetectPrcRcvParamPacks(id), 0);
    EXPECT_EQ(Ops(host.Events()), (std::vector<std::string>{"OnCabiParamPacksClear", "OnCabiParamPackAdd",
                                                             "OnCabiParamPackAdd", "OnCabiParamPackInfo"}));
    ASSERT_EQ(host.packs.size(), 2u);
    EXPECT_EQ(host.packs[1], (std::vector<uint8_t>{'P', '3'}));
}

// Log and transceivers: empty lists are still delivered; counters are cut to 32 bits.
TEST_F(Detection, LogAndTransceivers)
{
    links.AddLink(Key(1));
    op.Links().Record(Key(1), kA);
    links.Answer(Key(1), 0x010800, {0, {0x00}});
    DetectAnswer::AnswerDetectTranscInfo t;
    t.add_transceiver_info()->add_serdes_info()->set_issued_pack((int64_t(1) << 32) + 5);
    links.Answer(Key(1), 0x010900, {0, Bytes(t)});
    const GUID id = Id(kA);
    ASSERT_EQ(op.DetectPrcLogInfo(id), 0);
    ASSERT_EQ(op.DetectPrcTranscInfo(id), 0);
    EXPECT_EQ(Ops(host.Events()), (std::vector<std::string>{"OnPrcHistoryLog", "OnPrcTranscInfo"}));
    EXPECT_TRUE(host.historyLog.empty());
    EXPECT_EQ(host.transceivers.at(0).serdes.at(0).issued_pack, 5u);
    for (const auto& c : links.Commands())
        EXPECT_EQ(c.timeoutMs, 5000);
    EXPECT_EQ(op.DetectPrcLogInfo(Id(kB)), E_FAIL);
    EXPECT_EQ(links.Commands().size(), 2u);  // nothing sent for an unknown processor
}

// The basic-info sweep: tables rebuilt from the answers, a failed link
// makes the result E_FAIL while the others are delivered; a duplicate
// identity on a second link is reported, not delivered.
TEST_F(Detection, AllBasicInfoSweep)
{
    AddProcessor(1, kA);
    AddProcessor(2, kB);
    AddProcessor(3, kC);
    links.Answer(Key(2), 0x010100, {hvn::E_REPLY_TIMEOUT, {}});
    op.Links().Record(Key(9), "DDDDDDDD-0000-0000-0000000000000000");
    EXPECT_EQ(op.DetectAllPrcBasicInfo(), E_FAIL);
    EXPECT_EQ(host.EventsNamed("OnPrcDetected").size(), 2u);
    EXPECT_EQ(op.Links().Count(), 2u);
    const auto sweep = Queries()[0];
    EXPECT_EQ(sweep.op, "QueryCmdToChains");
    ASSERT_EQ(sweep.keys.size(), 1u);
    EXPECT_EQ(sweep.keys[0].address, 0xFFFFFFFFu);
    EXPECT_EQ(sweep.timeoutMs, 500);

    host.Clear();
    links.Answer(Key(2), 0x010100, {0, Bytes(Basic("cccccccc-0001-0002-0102030405060708"))});
    EXPECT_EQ(op.DetectAllPrcBasicInfo(), 0);
    EXPECT_EQ(host.EventsNamed("OnPrcDetected").size(), 2u);  // A and the first link of C
    EXPECT_EQ(op.DuplicateIdentities(), std::vector<std::string>{kC});
    SChainKey key;
    ASSERT_TRUE(op.Links().FindKey(kC, key));
    EXPECT_TRUE(SameChainKey(key, Key(2)));  // links answer in key order: 2 before 3

    // No processor answering leaves both tables empty and returns 0.
    CSimulatedPelorinLinks none;
    CPelorinOP empty{&none, [this] { return hostGuard.Lease(); }, [] { return 8; }};
    empty.Links().Record(Key(1), kA);
    EXPECT_EQ(empty.DetectAllPrcBasicInfo(), 0);
    EXPECT_EQ(empty.Links().Count(), 0u);
}

// The status sweep asks the known links only and reports without the status flag.
TEST_F(Detection, AllStatusSweep)
{
    for (int port : {1, 2}) {
        links.AddLink(Key(port));
        DetectAnswer::AnswerDetectStatusInfo s;
        s.set_processor_name(port == 1 ? "one" : "two");
        links.Answer(Key(port), 0x010200, {0, Bytes(s)});
    }
    op.Links().Record(Key(1), kA);
    op.Links().Record(Key(2), kB);
    ASSERT_EQ(op.DetectAllPrcStatusInfo(), 0);
    EXPECT_EQ(Ops(host.Events(), kA), kStatusOps);
    EXPECT_EQ(Ops(host.Events(), kB), kStatusOps);
    EXPECT_TRUE(host.EventsNamed("SetStatusFlag").empty());
    EXPECT_EQ(host.EventsNamed("OnPrcName")[1].texts[0], "two");
    const auto q = Queries()[0];
    ASSERT_EQ(q.keys.size(), 2u);
    EXPECT_EQ(q.timeoutMs, 500);
    hostGuard.Set(nullptr);
    EXPECT_EQ(op.DetectAllPrcRcvStatus(), E_FAIL);
}

// ---- the detect-all sweep ---------------------------------------------------------------

namespace {

// A processor with a complete set of answers.
void FullProcessor(CSimulatedPelorinLinks& links, int32_t port, const std::string& id,
                   const DetectAnswer::SProjectCheckInfo& check)
{
    links.AddLink(Key(port));
    auto basic = Basic(id);
    *basic.mutable_prj_check_info() = check;
    links.Answer(Key(port), 0x010100, {0, Bytes(basic)});
    for (uint32_t cmd : {0x010200u, 0x010300u, 0x010400u, 0x010500u, 0x010700u, 0x010800u})
        links.Answer(Key(port), cmd, {0, {0x00}});
    DetectAnswer::AnswerDetectProject project;
    project.add_project_file_info("PRJ");
    links.Answer(Key(port), 0x010600, {0, Bytes(project)});
}

} // namespace

// Every step in its order with its time-out, to the processors found, each
// delivered in the order of its step; the clock is set after the basic step.
TEST_F(Detection, DetectAllStepsInOrder)
{
    FullProcessor(links, 1, kA, {});
    FullProcessor(links, 2, kB, {});
    ASSERT_EQ(op.DetectAll({}), 0);
    std::vector<std::pair<std::string, uint32_t>> sent;
    for (const auto& c : links.Commands())
        sent.emplace_back(c.op, c.cmd);
    const std::vector<std::pair<std::string, uint32_t>> expected = {
        {"QueryCmdToChains", 0x010100}, {"QueryCmdToChain", 0x020800}, {"QueryCmdToChain", 0x020800},
        {"QueryCmdToChains", 0x010200}, {"QueryCmdToChains", 0x010300}, {"QueryCmdToChains", 0x010400},
        {"QueryCmdToChains", 0x010600}, {"QueryCmdToChains", 0x010700}, {"QueryCmdToChains", 0x010500},
        {"QueryCmdToChains", 0x010800}};
    EXPECT_EQ(sent, expected);
    const std::vector<int32_t> timeouts = {1000, 500, 500, 500, 500, 500, 5000, 5000, 500, 500};
    for (size_t i = 0; i < sent.size(); ++i)
        EXPECT_EQ(links.Commands()[i].timeoutMs, timeouts[i]) << i;

    std::vector<std::string> expectedOps = kBasicOps;
    expectedOps.insert(expectedOps.end(), {"CompareBkImage", "CompareTestImage", "CompareFrameImages"});
    expectedOps.insert(expectedOps.end(), kStatusOps.begin(), kStatusOps.end());
    expectedOps.insert(expectedOps.end(),
                       {"OnPrcReferenceIn", "OnPrcInputSignals", "OnPrcOutputPorts", "OnPrcFibers", "OnPrcProjectFile",
                        "OnCabiParamPacksClear", "OnPrcReceivers", "OnPrcHistoryLog"});
    EXPECT_EQ(Ops(host.Events(), kA), expectedOps);
    EXPECT_EQ(Ops(host.Events(), kB), expectedOps);
    EXPECT_TRUE(host.EventsNamed("SetStatusFlag").empty());
    EXPECT_EQ(op.Links().Count(), 2u);
}

// Pictures are asked for only where a host's copy differs, accumulated over
// the processors: A reports three frames of which the host holds the first
// two, B one frame that differs; only B's background differs.
TEST_F(Detection, DetectAllAsksForDifferingPicturesOnly)
{
    DetectAnswer::SProjectCheckInfo a, b;
    a.set_bk_image_md5("bk-a");
    a.set_test_image_md5("t-a");
    for (const char* f : {"f0", "f1", "f2"})
        a.add_frame_image_md5(f);
    b.set_bk_image_md5("bk-b-new");
    b.set_test_image_md5("t-b");
    b.add_frame_image_md5("g0-new");
    FullProcessor(links, 1, kA, a);
    FullProcessor(links, 2, kB, b);
    host.heldProcessors = {kA, kB};
    host.bkImage = {{kA, "bk-a"}, {kB, "bk-b-old"}};
    host.testImage = {{kA, "t-a"}, {kB, "t-b"}};
    host.frameImages = {{kA, {"f0", "f1"}}, {kB, {"g0-old"}}};
    ASSERT_EQ(op.DetectAll({}), 0);
    SPathCommand projectStep;
    for (const auto& c : links.Commands())
        if (c.cmd == 0x010600)
            projectStep = c;
    Detect::CPrcCurrentProject asked;
    ASSERT_TRUE(asked.ParseFromArray(projectStep.data.data(), int(projectStep.data.size())));
    EXPECT_TRUE(asked.contains_bk_image());
    EXPECT_TRUE(asked.contains_3dlut_file());
    EXPECT_FALSE(asked.contains_test_image());
    ASSERT_EQ(asked.contains_frame_image_size(), 3);
    EXPECT_TRUE(asked.contains_frame_image(0));
    EXPECT_FALSE(asked.contains_frame_image(1));
    EXPECT_TRUE(asked.contains_frame_image(2));
    EXPECT_EQ(host.projectFlags.frame_images, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(host.projectFlags.bk_image);
    EXPECT_FALSE(host.projectFlags.test_image);
}

// Left-out processors are neither asked again nor forgotten; a left-out
// identity the table did not hold is still ignored; comparison is by
// canonical identity.
TEST_F(Detection, DetectAllLeavesOutProcessors)
{
    FullProcessor(links, 1, kA, {});
    FullProcessor(links, 2, kB, {});
    op.Links().Record(Key(7), kA);  // where the table had A before
    ASSERT_EQ(op.DetectAll({"aaaaaaaa-0001-0002-0102030405060708", kC}), 0);
    EXPECT_TRUE(Ops(host.Events(), kA).empty());
    EXPECT_FALSE(Ops(host.Events(), kB).empty());
    SChainKey key;
    ASSERT_TRUE(op.Links().FindKey(kA, key));
    EXPECT_TRUE(SameChainKey(key, Key(7)));
    EXPECT_FALSE(op.Links().FindKey(kC, key));
    for (const auto& c : links.Commands())
        if (c.op == "QueryCmdToChains" && c.cmd != 0x010100) {
            ASSERT_EQ(c.keys.size(), 1u);
            EXPECT_TRUE(SameChainKey(c.keys[0], Key(2)));
        }
}

// Nothing answering: no later step, no host call, left-out entries back, 0.
// No host sink: E_FAIL, and the left-out entries are back as well.
TEST_F(Detection, DetectAllWithoutAnswersOrHost)
{
    op.Links().Record(Key(7), kA);
    ASSERT_EQ(op.DetectAll({kA}), 0);
    EXPECT_EQ(links.Commands().size(), 1u);
    EXPECT_TRUE(host.Events().empty());
    EXPECT_EQ(op.Links().Count(), 1u);

    FullProcessor(links, 1, kB, {});
    hostGuard.Set(nullptr);
    EXPECT_EQ(op.DetectAll({kA}), E_FAIL);
    SChainKey key;
    EXPECT_TRUE(op.Links().FindKey(kA, key));
    EXPECT_FALSE(op.Links().FindKey(kB, key));
}

// Two links answering with one identity in a sweep: the first keeps it, the
// second is reported and gets no delivery and no later query.
TEST_F(Detection, DetectAllDuplicateIdentity)
{
    FullProcessor(links, 1, kA, {});
    FullProcessor(links, 2, kA, {});
    ASSERT_EQ(op.DetectAll({}), 0);
    EXPECT_EQ(host.EventsNamed("OnPrcDetected").size(), 1u);
    EXPECT_EQ(host.EventsNamed("OnPrcDetected")[0].values[4], 1);
    EXPECT_EQ(op.DuplicateIdentities(), std::vector<std::string>{kA});
    EXPECT_EQ(op.Links().Count(), 1u);
    EXPECT_EQ(host.EventsNamed("OnPrcName").size(), 1u);
}

// Every single query: its command id, the one-element reserve request (the
// current project asks for everything), one awaited frame and its time-out.
TEST_F(Detection, SingleQueryRequests)
{
    links.AddLink(Key(1));
    op.Links().Record(Key(1), kA);
    const GUID id = Id(kA);
    const std::vector<uint8_t> reserve = {0x0A, 0x01, 0x00};
    const std::vector<uint8_t> everything = {0x08, 0x01, 0x10, 0x01, 0x18, 0x01, 0x22, 0x0A, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    struct Row {
        std::function<int32_t()> query;
        uint32_t cmd;
        std::vector<uint8_t> request;
        int32_t timeoutMs;
    };
    const std::vector<Row> rows = {
        {[&] { return op.DetectPrcStatusInfo(id); }, 0x010200, reserve, 5000},
        {[&] { return op.DetectPrcInputSignal(id); }, 0x010300, reserve, 5000},
        {[&] { return op.DetectPrcOutputPort(id); }, 0x010400, reserve, 5000},
        {[&] { return op.DetectPrcRcvStatus(id); }, 0x010500, reserve, 5000},
        {[&] { return op.DetectPrcCurrentProject(id); }, 0x010600, everything, 10000},
        {[&] { return op.DetectPrcRcvParamPacks(id); }, 0x010700, reserve, 5000},
        {[&] { return op.DetectPrcLogInfo(id); }, 0x010800, reserve, 5000},
        {[&] { return op.DetectPrcTranscInfo(id); }, 0x010900, reserve, 5000},
    };
    for (const Row& row : rows) {
        links.ClearCommands();
        links.Answer(Key(1), row.cmd, {0, {0x00}});
        EXPECT_EQ(row.query(), 0) << std::hex << row.cmd;
        const auto cmds = links.Commands();
        ASSERT_EQ(cmds.size(), 1u);
        EXPECT_EQ(cmds[0].op, "QueryCmdToChainEx");
        EXPECT_EQ(cmds[0].cmd, row.cmd);
        EXPECT_EQ(cmds[0].data, row.request) << std::hex << row.cmd;
        EXPECT_EQ(cmds[0].option, 1);
        EXPECT_EQ(cmds[0].param1, 1);
        EXPECT_EQ(cmds[0].param2, 0);
        EXPECT_EQ(cmds[0].timeoutMs, row.timeoutMs);
        EXPECT_TRUE(SameChainKey(cmds[0].keys.at(0), Key(1)));
    }
}

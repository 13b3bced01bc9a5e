// Conversions of processor messages into host records: scalings, defaults,
// truncations and the two voltage scales.
#include "pelorin/PelorinStatusRecords.h"

#include <gtest/gtest.h>

namespace {

// Sets the first four fields of a port-like message.
template <class M>
void Port4(M* m, int a, int b, int c, int d)
{
    m->set_slot_number(a);
    m->set_board_type(b);
    m->set_same_board_index(c);
    m->set_global_port_index(d);
}

} // namespace

// The record defaults the host relies on before anything is filled.
TEST(PelorinStatusRecords, RecordDefaults)
{
    const SReceiverStatus r;
    EXPECT_EQ(r.sPortMask.globalPortIndex, -1);
    EXPECT_TRUE(r.bSupport22A);
    EXPECT_TRUE(r.bSupportGradix);
    EXPECT_EQ(r.maxBrightness, 4000);
    EXPECT_FLOAT_EQ(r.curBrightness, 1.0f);
    EXPECT_FLOAT_EQ(r.origin.rb, 244.0f);
    EXPECT_FLOAT_EQ(r.origin.wy, 0.3295f);
    const SInputSourceInfo in;
    EXPECT_EQ(in.sMask.eSignalType, -1);
    EXPECT_TRUE(in.bConnected);
    EXPECT_EQ(in.sEDIDRange.iMaxPixels, 16777216);
    EXPECT_DOUBLE_EQ(in.dHDRMinLuminance, 50.0);
    EXPECT_DOUBLE_EQ(in.sInputColorSpace.colorTemperature, 6500.0);
    EXPECT_EQ(in.eViewportType, 3);
    const SPModuleInfo mod;
    EXPECT_EQ(mod.manufacturerID, -1);
    EXPECT_EQ(mod.width, -1);
    const SPortStatusInfo port;
    EXPECT_EQ(port.sPrimaryMask.globalPortIndex, -1);
    EXPECT_EQ(port.sColor.r, 193);
    EXPECT_DOUBLE_EQ(port.dTransmitRate, 1.0);
    const SProjectInfo project;
    EXPECT_GE(project.year, 2000);  // the PC's local time when made
    EXPECT_EQ(SPrcNetworkParam().port, 9999);
}

// A receiving card: voltage scale per path, repeated keys, truncations,
// absent sub-messages read as zeros and not as record defaults.
TEST(PelorinStatusRecords, ReceiverFromBothPaths)
{
    DetectAnswer::SReceiverInfo d;
    ResponseFrame::SSingleReceiverInfo n;
    for (auto* v : {d.add_voltage_infos(), d.add_voltage_infos()})
        v->set_index(1);
    d.mutable_voltage_infos(0)->set_voltage(100);
    d.mutable_voltage_infos(1)->set_voltage(500);
    n.add_voltage_infos()->set_voltage(500);
    d.set_work_time(0x100000005LL);
    d.set_temperature(253);
    d.set_humidity(-15);
    d.add_serial_number("SN-1");
    d.add_serial_number("SN-2");
    auto* mod = d.add_module_infos();
    mod->set_manufacturerid(70000);
    mod->mutable_origin()->set_rx(68700);
    // A full port record where a notification has a mask: only four fields count.
    Port4(d.mutable_from_port(), 1, 2, 3, 4);
    d.mutable_from_port()->set_port_type(9);

    const SReceiverStatus fromDetect = pelorin::ReceiverRecord(d);
    ASSERT_EQ(fromDetect.voltageInfos.size(), 1u);
    EXPECT_DOUBLE_EQ(fromDetect.voltageInfos.at(1).voltage, 50.0);  // tenths in a detection answer
    EXPECT_EQ(fromDetect.uiRunTime, 5u);
    EXPECT_DOUBLE_EQ(fromDetect.dTemperature, 25.3);
    EXPECT_DOUBLE_EQ(fromDetect.dHumidity, -1.5);
    EXPECT_EQ(fromDetect.sSerialNum, "SN-1");
    EXPECT_EQ(fromDetect.cabinetType, "");
    EXPECT_EQ(fromDetect.sPortMask, (SOutputMask{1, 2, 3, 4}));
    ASSERT_EQ(fromDetect.moduleInfos.size(), 1u);
    EXPECT_EQ(fromDetect.moduleInfos.at(0).manufacturerID, 4464);
    EXPECT_FLOAT_EQ(fromDetect.moduleInfos.at(0).origin.rx, 0.687f);
    EXPECT_FLOAT_EQ(fromDetect.moduleInfos.at(0).origin.rb, 0.0f);  // absent value: zero, not the default
    EXPECT_FLOAT_EQ(fromDetect.origin.rb, 0.0f);                    // absent gamut: zeros
    EXPECT_EQ(fromDetect.upgradeStatus.file_length, 0);
    EXPECT_FALSE(fromDetect.bSupport22A);  // proto3: absent means false

    const SReceiverStatus fromNotify = pelorin::ReceiverRecord(n);
    EXPECT_DOUBLE_EQ(fromNotify.voltageInfos.at(0).voltage, 5.0);  // hundredths in a notification
    EXPECT_EQ(fromNotify.sPortMask, (SOutputMask{0, 0, 0, 0}));   // no from_port: zeros
}

// The capability flags follow the answer, HDR included.
TEST(PelorinStatusRecords, CapabilityTakesHdrFromTheAnswer)
{
    DetectAnswer::AnswerDetectBasicInfo a;
    a.set_support_3d(true);
    a.add_canvas_support_list(3);
    a.add_canvas_support_list(1);
    a.set_extradelay_max_count(7);
    SPrcCapability c = pelorin::CapabilityRecord(a);
    EXPECT_FALSE(c.support_HDR);
    EXPECT_FALSE(c.support_10bit);
    EXPECT_TRUE(c.support_3D);
    EXPECT_EQ(c.canvas_support_list, (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(c.ExtraDelay_max_count, 7);
    a.set_support_hdr(true);
    EXPECT_TRUE(pelorin::CapabilityRecord(a).support_HDR);
}

// Input signal, port and fibre conversions.
TEST(PelorinStatusRecords, InputsPortsAndFibers)
{
    DetectAnswer::SInputSignal s;
    s.set_resolution_framerate(59940);
    s.set_hdr_min_dml(500);
    s.set_white_target_x(3127);
    s.set_edid_max_width(3840);
    s.mutable_st2110_status()->mutable_sfp2_info()->set_video_port(5004);
    const SInputSourceInfo in = pelorin::InputRecord(s);
    EXPECT_DOUBLE_EQ(in.dFrameRate, 59.94);
    EXPECT_DOUBLE_EQ(in.dHDRMinLuminance, 0.05);
    EXPECT_DOUBLE_EQ(in.dWhiteX, 0.3127);
    EXPECT_EQ(in.sEDIDRange.iMaxWidth, 3840);
    EXPECT_EQ(in.sEDIDRange.iMaxHeight, 0);
    EXPECT_EQ(in.sSFP2.iVideoPort, 5004);
    EXPECT_EQ(in.sMask.eSignalType, 0);
    // The notification path does not carry the EDID limits.
    ResponseFrame::CInputSourceAdd add;
    add.set_resolution_width(3840);
    const SInputSourceInfo fromNotify = pelorin::InputRecord(add);
    EXPECT_EQ(fromNotify.iResolutionWidth, 3840);
    EXPECT_EQ(fromNotify.sEDIDRange.iMaxWidth, 4096);

    DetectAnswer::SPortInfo p;
    Port4(&p, 1, 2, 3, 4);
    p.set_port_transmit_rate(25);
    const SPortStatusInfo port = pelorin::PortRecord(p);
    EXPECT_DOUBLE_EQ(port.dTransmitRate, 2.5);
    EXPECT_EQ(port.sFixedBackupMask, (SOutputMask{0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(port.dFixedBackupTransmitRate, 0.0);

    ResponseFrame::SFiberInfo f;
    Port4(f.add_port_infos(), 1, 1, 1, 1);
    Port4(f.add_port_infos(), 2, 2, 2, 2);
    Port4(f.mutable_fixed_backup_port()->add_port_infos(), 3, 3, 3, 3);
    const SFiberStatusInfo fiber = pelorin::FiberRecord(f);
    ASSERT_EQ(fiber.ports.size(), 2u);
    EXPECT_EQ(fiber.ports[1], (SOutputMask{2, 2, 2, 2}));
    ASSERT_EQ(fiber.fixedBackupPorts.size(), 1u);
}

// SerDes counters keep their low 32 bits; a repeated project id gives a further entry.
TEST(PelorinStatusRecords, TransceiversAndProjects)
{
    DetectAnswer::STranscFirmInfo t;
    t.set_is_sender(true);
    t.add_serdes_info()->set_errored_pack((int64_t(1) << 32) + 5);
    const SPrcTranscInfo rec = pelorin::TranscRecord(t);
    ASSERT_EQ(rec.serdes.size(), 1u);
    EXPECT_EQ(rec.serdes[0].errored_pack, 5u);
    EXPECT_TRUE(rec.is_sender);

    google::protobuf::RepeatedPtrField<DetectAnswer::SProjectInfo> list;
    for (const char* id : {"00000002-0000-0000-0000000000000000", "00000001-0000-0000-0000000000000000",
                           "00000002-0000-0000-0000000000000000"}) {
        auto* p = list.Add();
        p->set_project_id(id);
        p->set_file_size(int64_t(1) << 40);
    }
    list.Mutable(2)->set_project_name("again");
    const auto map = pelorin::ProjectMap(list);
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map.begin()->first.Data1, 1u);
    EXPECT_EQ(map.count(map.rbegin()->first), 2u);
    EXPECT_EQ(map.begin()->second.fileSize, int64_t(1) << 40);
    EXPECT_EQ(map.begin()->second.year, 0);  // overwritten from the message
}

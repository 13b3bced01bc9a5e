#include "pelorin/PelorinStatusRecords.h"

namespace pelorin {

namespace {

// The shapes below are shared by the twin messages of both packages.

template <class M>
SOutputMask Mask4(const M& m)
{
    SOutputMask out;
    out.slotNum = m.slot_number();
    out.boardType = m.board_type();
    out.sameBoardIndex = m.same_board_index();
    out.globalPortIndex = m.global_port_index();
    return out;
}

template <class G>
SPColorGamutInfo Gamut(const G& g)
{
    SPColorGamutInfo out;
    const auto f = [](int32_t v) { return float(double(v) / kGamutScale); };
    out.rb = f(g.rb());
    out.rx = f(g.rx());
    out.ry = f(g.ry());
    out.gb = f(g.gb());
    out.gx = f(g.gx());
    out.gy = f(g.gy());
    out.bb = f(g.bb());
    out.bx = f(g.bx());
    out.by = f(g.by());
    out.wb = f(g.wb());
    out.wx = f(g.wx());
    out.wy = f(g.wy());
    return out;
}

template <class R>
SReceiverStatus Receiver(const R& r, double voltageScale)
{
    SReceiverStatus out;
    // Only the first four fields of the port are read (a detection answer
    // sends a full port record there, a notification a port mask).
    out.sPortMask = Mask4(r.from_port());
    out.index = r.string_index();
    out.type = r.rcv_type();
    out.sSerialNum = FirstBytes(r.serial_number());
    out.cabinetType = FirstBytes(r.cabinet_type());
    out.iArmVersionMain = r.arm_version_main();
    out.iArmVersionSub = r.arm_version_sub();
    out.iFPGAVersionMain = r.fpga_version_main();
    out.iFPGAVersionSub = r.fpga_version_sub();
    out.bTemperatureValid = r.is_temperature_valid();
    out.dTemperature = r.temperature() / kTemperatureScale;
    out.bHumidityValid = r.is_humidity_valid();
    out.dHumidity = r.humidity() / kTemperatureScale;
    out.uiErrorFrameCount = uint32_t(r.error_frame_count());
    out.uiFrameSum = uint32_t(r.frame_sum());
    out.uiRunTime = uint32_t(uint64_t(r.work_time()) & 0xFFFFFFFFu);
    out.bBeaconEnable = r.beacon_enable();
    out.bSupport22A = r.support_22a();
    out.bSupportBrightCali = r.support_bright_cali();
    out.bSupportColorCali = r.support_color_cali();
    out.bSupportGradix = r.support_gradix();
    out.eRcvCaliMode = ERcvCaliMode(r.calibration_type());
    out.eRcvTestMode = ERcvTestMode(r.test_module_type());
    out.bOSDEnable = r.osd_enable();
    out.bLargeFont = r.large_font_enable();
    out.manufacturerID = r.manufacture_id();
    out.productFamily = r.product_family();
    out.vardenKQSID = r.varden_kq_sid();
    out.maxBrightness = r.max_brightness();
    out.bAdvSeamEnable = r.adv_seam_enable();
    out.moduleRow = r.module_row();
    out.moduleCol = r.module_col();
    int32_t position = 0;
    for (const auto& m : r.module_infos()) {
        SPModuleInfo mod;
        mod.jxIndex = m.jxindex();
        mod.inIndex = m.inindex();
        mod.id = FirstBytes(m.id());
        mod.bValid = m.valid();
        mod.manufacturerID = int16_t(m.manufacturerid());
        mod.productFamily = int16_t(m.productfamily());
        mod.vardenKQSID = int16_t(m.vardenkqsid());
        mod.offsetX = m.offset_x();
        mod.offsetY = m.offset_y();
        mod.width = m.width();
        mod.height = m.height();
        mod.gain.rGain = m.gain().rgain();
        mod.gain.gGain = m.gain().ggain();
        mod.gain.bGain = m.gain().bgain();
        mod.gain.globalGain = m.gain().globalgain();
        mod.origin = Gamut(m.origin());
        mod.after = Gamut(m.after());
        out.moduleInfos[position++] = mod;
    }
    for (const auto& v : r.voltage_infos()) {
        SPVoltageInfo rec;
        rec.type = v.type();
        rec.index = v.index();
        rec.valid = v.is_valid();
        rec.voltage = v.voltage() / voltageScale;
        out.voltageInfos[v.index()] = rec;
    }
    for (const auto& p : r.power_infos()) {
        SPPowerInfo rec;
        rec.type = p.type();
        rec.index = p.index();
        rec.valid = p.is_valid();
        rec.normal = p.is_normal();
        out.powerInfos[p.index()] = rec;
    }
    for (const auto& f : r.fan_infos()) {
        SPFanInfo rec;
        rec.type = f.type();
        rec.index = f.index();
        rec.valid = f.is_valid();
        rec.fanSpeed = f.fan_speed();
        out.fanInfos[f.index()] = rec;
    }
    const auto& u = r.upgrade_infos();
    out.upgradeStatus.cur_status = u.cur_status();
    out.upgradeStatus.crc_check = u.crc_check();
    out.upgradeStatus.op_flash_type = u.op_flash_type();
    out.upgradeStatus.op_flash_frame = u.op_flash_frame();
    out.upgradeStatus.b_support_sdram = u.b_support_sdram();
    out.upgradeStatus.b_has_golden_backup = u.b_has_golden_backup();
    out.upgradeStatus.b_support_sel_part = u.b_support_sel_part();
    out.upgradeStatus.b_support_golden_upgrade = u.b_support_golden_upgrade();
    out.upgradeStatus.golden_start_addr = u.golden_start_addr();
    out.upgradeStatus.start_addr = u.start_addr();
    out.upgradeStatus.real_length = u.real_length();
    out.upgradeStatus.file_length = u.file_length();
    out.origin = Gamut(r.origin());
    out.after = Gamut(r.after());
    return out;
}

template <class S>
SInputSourceInfo Input(const S& s)
{
    SInputSourceInfo out;
    out.sMask = SignalMaskRecord(s);
    out.bConnected = s.is_connected();
    out.eInterfaceType = s.interface_type();
    out.iResolutionWidth = s.resolution_width();
    out.iResolutionHeight = s.resolution_height();
    out.dFrameRate = s.resolution_framerate() / kFrameRateScale;
    out.iColorDepth = s.colordepth();
    out.eSampling = s.sampling();
    out.eSignalHDRFormat = s.hdr_format();
    out.eSignalHDRColorSpace = s.hdr_color_space();
    out.dHDRMinLuminance = s.hdr_min_dml() / kSignalTargetScale;
    out.iHDRMaxLuminance = s.hdr_max_dml();
    out.iMaxCLL = s.hdr_max_cll();
    out.iMaxFALL = s.hdr_max_fall();
    out.dRedX = s.red_target_x() / kSignalTargetScale;
    out.dRedY = s.red_target_y() / kSignalTargetScale;
    out.dGreenX = s.green_target_x() / kSignalTargetScale;
    out.dGreenY = s.green_target_y() / kSignalTargetScale;
    out.dBlueX = s.blue_target_x() / kSignalTargetScale;
    out.dBlueY = s.blue_target_y() / kSignalTargetScale;
    out.dWhiteX = s.white_target_x() / kSignalTargetScale;
    out.dWhiteY = s.white_target_y() / kSignalTargetScale;
    out.bInterlaced = s.is_interval();
    const auto& st = s.st2110_status();
    out.iCurSFP = st.cur_sfp();
    out.bRJ45Connected = st.is_rj45_connect();
    out.eNetworkProtocol = st.network_protocal();
    const auto sfp = [](const auto& in, SSfpStatus& rec) {
        rec.bConnected = in.is_connected();
        rec.bHasVideo = in.has_video();
        rec.bHasAudio = in.has_audio();
        rec.iVideoIP = in.video_ip();
        rec.iVideoPort = in.video_port();
    };
    sfp(st.sfp1_info(), out.sSFP1);
    sfp(st.sfp2_info(), out.sSFP2);
    out.bPTPOnline = st.is_ptp_online();
    out.bPTPSync = st.is_ptp_sync();
    out.iSyncYear = st.sync_year();
    out.iSyncMonth = st.sync_month();
    out.iSyncDay = st.sync_day();
    out.iSyncHour = st.sync_hour();
    out.iSyncMinute = st.sync_minute();
    out.iSyncSecond = st.sync_second();
    return out;
}

template <class P>
SPortStatusInfo Port(const P& p)
{
    SPortStatusInfo out;
    out.sPortMask = Mask4(p);
    out.portType = p.port_type();
    out.bConnected = p.is_connected();
    out.dTransmitRate = p.port_transmit_rate() / kTransmitRateScale;
    out.bHasFixedBackup = p.is_exist_fixed_backup();
    const auto& b = p.fixed_backup_port();
    out.sFixedBackupMask = Mask4(b);
    out.fixedBackupPortType = b.port_type();
    out.bFixedBackupConnected = b.is_connected();
    out.dFixedBackupTransmitRate = b.port_transmit_rate() / kTransmitRateScale;
    return out;
}

template <class F>
SFiberStatusInfo Fiber(const F& f)
{
    SFiberStatusInfo out;
    out.sFiberMask = Mask4(f);
    out.bConnected = f.is_connected();
    for (const auto& m : f.port_infos())
        out.ports.push_back(Mask4(m));
    out.bHasFixedBackup = f.is_exist_fixed_backup();
    const auto& b = f.fixed_backup_port();
    out.sFixedBackupMask = Mask4(b);
    out.bFixedBackupConnected = b.is_connected();
    for (const auto& m : b.port_infos())
        out.fixedBackupPorts.push_back(Mask4(m));
    return out;
}

template <class P>
SProjectInfo Project(const P& p)
{
    SProjectInfo out;
    tq::GuidFromText(p.project_id(), out.projectId);  // a text that does not parse leaves the zero id
    out.projectName = p.project_name();
    out.versionMain = p.rkversion_main();
    out.versionSub = p.rkversion_sub();
    out.year = p.last_modify_year();
    out.month = p.last_modify_month();
    out.day = p.last_modify_day();
    out.hour = p.last_modify_hour();
    out.minute = p.last_modify_minute();
    out.second = p.last_modify_second();
    out.fileSize = p.file_size();
    return out;
}

template <class T>
SSubBoardTemp Temp(const T& t)
{
    SSubBoardTemp out;
    out.slotNumber = t.slot_number();
    out.boardType = t.board_type();
    out.sameBoardIndex = t.same_board_index();
    out.chipIndex = t.chip_index();
    out.chipType = t.chip_type();
    out.valid = t.temp_valid();
    out.temperature = t.temperature() / kTemperatureScale;
    return out;
}

template <class G>
SGenlockInfo Genlock(const G& g)
{
    SGenlockInfo out;
    out.source = g.genlock_source();
    out.slotNum = g.slot_number();
    out.boardType = g.board_type();
    out.sameBoardIndex = g.same_board_index();
    out.signalIndex = g.signal_index();
    out.signalType = g.signal_type();
    out.frameRate = g.internal_framerate() / kFrameRateScale;
    return out;
}

template <class N>
SPrcNetworkParam Network(const N& n)
{
    SPrcNetworkParam out;
    out.bFromDHCP = n.is_from_dhcp();
    out.ipAddress = uint32_t(n.ip_address());
    out.subnetMask = uint32_t(n.subnet_mask());
    out.defaultGateway = uint32_t(n.default_gateway());
    out.port = kPelorinCommandPort;
    return out;
}

template <class L>
std::map<uint32_t, int32_t> MaxBright(const L& list)
{
    std::map<uint32_t, int32_t> out;
    for (const auto& e : list)
        out[uint32_t(e.type_id())] = e.max_bright();
    return out;
}

} // namespace

uint64_t Pack64(uint32_t low, uint32_t high)
{
    return (uint64_t(high) << 32) | uint64_t(low);
}

std::string FirstBytes(const google::protobuf::RepeatedPtrField<std::string>& list)
{
    return list.empty() ? std::string() : list.Get(0);
}

SOutputMask MaskRecord(const DetectAnswer::SPortMask& m) { return Mask4(m); }
SOutputMask MaskRecord(const ResponseFrame::SPortMask& m) { return Mask4(m); }
SPColorGamutInfo GamutRecord(const DetectAnswer::SColorGamutInfo& g) { return Gamut(g); }
SPColorGamutInfo GamutRecord(const ResponseFrame::SColorGamutInfo& g) { return Gamut(g); }

SReceiverStatus ReceiverRecord(const DetectAnswer::SReceiverInfo& r) { return Receiver(r, kDetectVoltageScale); }
SReceiverStatus ReceiverRecord(const ResponseFrame::SSingleReceiverInfo& r)
{
    return Receiver(r, kNotifyVoltageScale);
}

SInputSourceInfo InputRecord(const DetectAnswer::SInputSignal& s)
{
    SInputSourceInfo out = Input(s);
    out.sEDIDRange.iMaxWidth = s.edid_max_width();
    out.sEDIDRange.iMaxHeight = s.edid_max_height();
    out.sEDIDRange.iMaxPixels = s.edid_max_pixel();
    return out;
}
SInputSourceInfo InputRecord(const ResponseFrame::CInputSourceAdd& s) { return Input(s); }
SInputSourceInfo InputRecord(const ResponseFrame::CInputSourceChange& s) { return Input(s); }

SPortStatusInfo PortRecord(const DetectAnswer::SPortInfo& p) { return Port(p); }
SPortStatusInfo PortRecord(const ResponseFrame::SPortInfo& p) { return Port(p); }
SFiberStatusInfo FiberRecord(const DetectAnswer::SFiberInfo& f) { return Fiber(f); }
SFiberStatusInfo FiberRecord(const ResponseFrame::SFiberInfo& f) { return Fiber(f); }

SPrcFirmwareInfo FirmwareRecord(const DetectAnswer::SFirmwareInfo& f)
{
    SPrcFirmwareInfo out;
    out.slot_number = f.slot_number();
    out.board_type = f.board_type();
    out.same_board_index = f.same_board_index();
    out.chip_index = f.chip_index();
    out.chip_type = f.chip_type();
    out.version_main = f.version_main();
    out.version_sub = f.version_sub();
    out.version_svn = f.version_svn();
    out.pcb_version = f.pcb_version();
    out.chip_version = f.chip_version();
    out.sw_version = f.sw_version();
    out.fpga_version = f.fpga_version();
    return out;
}

SPrcCapability CapabilityRecord(const DetectAnswer::AnswerDetectBasicInfo& a)
{
    SPrcCapability out;
    out.signal_layer_max_count = a.signal_layer_max_count();
    out.preset_max_count = a.preset_max_count();
    out.canvas_max_width = a.canvas_max_width();
    out.canvas_max_height = a.canvas_max_height();
    out.canvas_max_pixel = a.canvas_max_pixel();
    out.canvas_support_list.assign(a.canvas_support_list().begin(), a.canvas_support_list().end());
    // HDR is what the processor says, like every other flag (a processor
    // without HDR must not be offered HDR settings).
    out.support_HDR = a.support_hdr();
    out.support_10bit = a.support_10bit();
    out.support_12bit = a.support_12bit();
    out.support_VRAX = a.support_vrax();
    out.support_Genlock = a.support_genlock();
    out.support_Prismora = a.support_prismora();
    out.support_ColorCurve = a.support_colorcurve();
    out.support_3DLUT = a.support_3dlut();
    out.support_ColorReplace = a.support_colorreplace();
    out.support_ShutterSync = a.support_shuttersync();
    out.support_LowLatency = a.support_lowlatency();
    out.support_Preview = a.support_preview();
    out.support_Echo = a.support_echo();
    out.support_Histogram = a.support_histogram();
    out.support_Vector = a.support_vector();
    out.support_GrabImage = a.support_grabimage();
    out.support_ImportImage = a.support_importimage();
    out.support_VideoBackup = a.support_videobackup();
    out.support_ExtraDelay = a.support_extradelay();
    out.ExtraDelay_max_count = a.extradelay_max_count();
    out.support_PhaseOffset = a.support_phaseoffset();
    out.support_Gamma = a.support_gamma();
    out.support_Scaler = a.support_scaler();
    out.support_BlankNotLoad = a.support_blanknotload();
    out.support_OSD = a.support_osd();
    out.support_Fan = a.support_fan();
    out.support_3D = a.support_3d();
    return out;
}

SProjectInfo ProjectRecord(const DetectAnswer::SProjectInfo& p) { return Project(p); }
SProjectInfo ProjectRecord(const ResponseFrame::CProjectNew& p) { return Project(p); }
SProjectInfo ProjectRecord(const ResponseFrame::CProjectClose& p) { return Project(p); }

std::multimap<GUID, SProjectInfo> ProjectMap(const google::protobuf::RepeatedPtrField<DetectAnswer::SProjectInfo>& list)
{
    std::multimap<GUID, SProjectInfo> out;
    for (const auto& p : list) {
        SProjectInfo rec = Project(p);
        out.emplace(rec.projectId, rec);
    }
    return out;
}

SSubBoardTemp TempRecord(const DetectAnswer::STemperatureInfo& t) { return Temp(t); }
SSubBoardTemp TempRecord(const ResponseFrame::CPrcSubBoardTemp& t) { return Temp(t); }

SGenlockInfo GenlockRecord(const DetectAnswer::SGenlockSource& g) { return Genlock(g); }
SGenlockInfo GenlockRecord(const ResponseFrame::CPrcCurGenlockSource& g) { return Genlock(g); }
SGenlockInfo GenlockRecord(const ResponseFrame::CCurPrjGenlock& g) { return Genlock(g); }

SPrcNetworkParam NetworkRecord(const DetectAnswer::SNetworkParam& n) { return Network(n); }
SPrcNetworkParam NetworkRecord(const ResponseFrame::SNetworkParam& n) { return Network(n); }

std::map<uint32_t, int32_t> MaxBrightMap(
    const google::protobuf::RepeatedPtrField<DetectAnswer::SCabinetRealMaxBright>& list)
{
    return MaxBright(list);
}
std::map<uint32_t, int32_t> MaxBrightMap(
    const google::protobuf::RepeatedPtrField<ResponseFrame::SCabinetRealMaxBright>& list)
{
    return MaxBright(list);
}

SPrcTranscInfo TranscRecord(const DetectAnswer::STranscFirmInfo& t)
{
    SPrcTranscInfo out;
    out.is_sender = t.is_sender();
    out.slot_number = t.slot_number();
    out.board_type = t.board_type();
    out.same_board_index = t.same_board_index();
    out.chip_index = t.chip_index();
    out.chip_type = t.chip_type();
    for (const auto& s : t.serdes_info()) {
        SSerDesLinkInfo lane;
        lane.serdes_num = s.serdes_num();
        lane.tx_pll = s.tx_pll();
        lane.issued_pack = uint32_t(uint64_t(s.issued_pack()) & 0xFFFFFFFFu);
        lane.link_status = s.link_status();
        lane.received_pack = uint32_t(uint64_t(s.received_pack()) & 0xFFFFFFFFu);
        lane.errored_pack = uint32_t(uint64_t(s.errored_pack()) & 0xFFFFFFFFu);
        lane.error_0xfe = uint32_t(uint64_t(s.error_0xfe()) & 0xFFFFFFFFu);
        out.serdes.push_back(lane);
    }
    return out;
}

} // namespace pelorin

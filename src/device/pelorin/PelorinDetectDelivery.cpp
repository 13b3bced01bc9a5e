#include "pelorin/PelorinDetectDelivery.h"

#include "TQHVNDevice/IHostCallBack.h"
#include "pelorin/PelorinMessage.h"
#include "pelorin/PelorinStatusRecords.h"

#include <google/protobuf/message_lite.h>

#include <vector>

namespace pelorin {

int32_t DecodeProcessorMessage(const uint8_t* data, size_t n, google::protobuf::MessageLite& message,
                               const char* what)
{
    if (n == 1 && data && data[0] == 0) {
        message.Clear();
        return 0;
    }
    return DecodeAnswer(data, n, message, what);
}

void DeliverBasicInfo(IHostCallBack& host, const std::string& identity, const SChainKey& key,
                      const DetectAnswer::AnswerDetectBasicInfo& a)
{
    host.OnPrcDetected(identity, a.processor_type(), a.is_simulator(), 1, key.address, key.port, key.channel);
    host.OnPrcMacAddress(identity, a.mac_address());
    host.OnPrcPreviewAddress(identity, a.pre_echo_view_address());
    std::vector<SPrcFirmwareInfo> firmware;
    firmware.reserve(size_t(a.firmware_infos_size()));
    for (const auto& f : a.firmware_infos())
        firmware.push_back(FirmwareRecord(f));
    host.OnPrcFirmwareInfos(identity, firmware);
    host.OnPrcCapability(identity, CapabilityRecord(a));
    host.OnPrcMaxLoad(identity, Pack64(uint32_t(uint64_t(a.work_time()) & 0xFFFFFFFFu), uint32_t(a.crypto_status())));
    host.OnPrcVsyncFrameRate(identity, a.vsync_framerate() / kFrameRateScale);
}

void DeliverStatusInfo(IHostCallBack& host, const std::string& identity, const DetectAnswer::AnswerDetectStatusInfo& a)
{
    host.OnPrcName(identity, a.processor_name());
    host.OnPrcNetwork(identity, NetworkRecord(a.network_param()));
    host.OnPrcCabinetRearLed(identity, a.is_cabinet_rearled());
    host.OnPrcOnlyRearIndicator(identity, a.is_only_rear_indicator());
    host.OnPrcScrFreeze(identity, a.is_screen_freezed());
    host.OnPrcScrBlackout(identity, a.is_screen_blackout());
    host.OnPrcTestPatternEnable(identity, a.is_testpattern_enable());
    host.OnPrcTestPatternType(identity, a.testpattern_type());
    host.OnPrcLogLimits(identity, Pack64(uint32_t(a.log_max_duration()), uint32_t(a.log_max_save_size())));
    host.OnPrcCustomColorGamut(identity, GamutRecord(a.custom_color_gamut()));
    std::vector<SSubBoardTemp> temps;
    temps.reserve(size_t(a.temperatures_size()));
    for (const auto& t : a.temperatures())
        temps.push_back(TempRecord(t));
    host.OnPrcTemperature(identity, temps);
    host.OnPrcProjectInfos(identity, ProjectMap(a.project_infos()));
    host.OnPrcCurrentProjectId(identity, a.current_project_id(), 0);
    host.OnPrcExistOtherSoftwareConnect(identity, a.is_other_software_connect());
    host.OnPrcCurGenlockSource(identity, GenlockRecord(a.current_genock_source()));
    host.OnPrcCabinetRealMaxBright(identity, MaxBrightMap(a.current_max_bright()));
}

void DeliverInputSignals(IHostCallBack& host, const std::string& identity, const DetectAnswer::AnswerDetectInputsignal& a)
{
    SReferenceInInfo reference;
    reference.bConnected = a.is_referencein_connect();
    reference.dFrameRate = a.referencein_framerate() / kFrameRateScale;
    host.OnPrcReferenceIn(identity, reference);
    std::vector<SInputSourceInfo> inputs;
    inputs.reserve(size_t(a.input_signals_size()));
    for (const auto& s : a.input_signals())
        inputs.push_back(InputRecord(s));
    host.OnPrcInputSignals(identity, inputs);
}

void DeliverOutputPorts(IHostCallBack& host, const std::string& identity, const DetectAnswer::AnswerDetectOutputPort& a)
{
    std::vector<SPortStatusInfo> ports;
    ports.reserve(size_t(a.port_infos_size()));
    for (const auto& p : a.port_infos())
        ports.push_back(PortRecord(p));
    host.OnPrcOutputPorts(identity, ports);
    std::vector<SFiberStatusInfo> fibers;
    fibers.reserve(size_t(a.fiber_infos_size()));
    for (const auto& f : a.fiber_infos())
        fibers.push_back(FiberRecord(f));
    host.OnPrcFibers(identity, fibers);
}

void DeliverReceivers(IHostCallBack& host, const std::string& identity, const DetectAnswer::AnswerDetectRcvInfo& a)
{
    std::vector<SReceiverStatus> receivers;
    receivers.reserve(size_t(a.receiver_infos_size()));
    for (const auto& r : a.receiver_infos())
        receivers.push_back(ReceiverRecord(r));
    host.OnPrcReceivers(identity, receivers);
}

void DeliverCurrentProject(IHostCallBack& host, const std::string& identity, const DetectAnswer::AnswerDetectProject& a,
                           const SProjectFileFlags& asked)
{
    if (a.project_file_info_size() == 1) {
        const std::string& file = a.project_file_info(0);
        host.OnPrcProjectFile(identity, reinterpret_cast<const uint8_t*>(file.data()), int32_t(file.size()), asked);
    } else {
        host.OnPrcCurrentProject(identity);
    }
}

void DeliverParamPacks(IHostCallBack& host, const std::string& identity, const DetectAnswer::AnswerDetectCabinetPacks& a)
{
    host.OnCabiParamPacksClear(identity);
    for (const auto& pack : a.package_infos()) {
        if (pack.pack_file_info_size() == 0)
            continue;
        const std::string& bytes = pack.pack_file_info(0);
        host.OnCabiParamPackAdd(identity, reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()));
    }
    if (a.cabinet_first_pack_size() > 0) {
        const std::string& bytes = a.cabinet_first_pack(0);
        host.OnCabiParamPackInfo(identity, reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()));
    }
}

void DeliverHistoryLog(IHostCallBack& host, const std::string& identity, const DetectAnswer::AnswerDetectHistoryLog& a)
{
    const std::vector<std::string> lines(a.history_log_infos().begin(), a.history_log_infos().end());
    host.OnPrcHistoryLog(identity, lines);
}

void DeliverTranscInfo(IHostCallBack& host, const std::string& identity, const DetectAnswer::AnswerDetectTranscInfo& a)
{
    std::vector<SPrcTranscInfo> list;
    list.reserve(size_t(a.transceiver_info_size()));
    for (const auto& t : a.transceiver_info())
        list.push_back(TranscRecord(t));
    host.OnPrcTranscInfo(identity, list);
}

} // namespace pelorin

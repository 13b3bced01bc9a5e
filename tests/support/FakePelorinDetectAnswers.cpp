/*
 * Builds one small protobuf answer for each detection request and installs them all as handlers of
 * the fake processor. The messages are serialised at installation, so later requests get the same
 * bytes again whatever they contain.
 */
#include "support/FakePelorinDetectAnswers.h"

#include "pelorin/PelorinMessage.h"
#include "pelorin/proto/DetectAnswer.pb.h"

namespace tqtest {

namespace {

// The handler captures the bytes by value, since the message it was built from is a local of the
// caller and is gone by the time a request arrives.
FakePelorinProcessor::Handler Answer(const google::protobuf::MessageLite& m)
{
    const std::vector<uint8_t> bytes = pelorin::SerializeForSend(m);
    return [bytes](const FakePelorinProcessor::Request&) {
        FakePelorinProcessor::Reply r;
        r.payload = bytes;
        return r;
    };
}

} // namespace

void InstallDetectAnswers(FakePelorinProcessor& fake, const std::string& identity, const std::string& name)
{
    // The identity appears only in this answer; the name appears in the status and in the history
    // log below.
    DetectAnswer::AnswerDetectBasicInfo basic;
    basic.set_processor_id(identity);
    basic.set_processor_type(22);
    basic.set_is_simulator(true);
    basic.set_mac_address("02:00:00:00:00:01");
    basic.set_support_hdr(true);
    basic.set_vsync_framerate(60000);
    basic.add_firmware_infos()->set_sw_version("3.1");

    DetectAnswer::AnswerDetectStatusInfo status;
    status.set_processor_name(name);
    status.add_temperatures()->set_temperature(412);

    DetectAnswer::AnswerDetectInputsignal inputs;
    inputs.add_input_signals()->set_resolution_framerate(50000);

    DetectAnswer::AnswerDetectOutputPort outputs;
    outputs.add_port_infos()->set_port_transmit_rate(10);

    DetectAnswer::AnswerDetectRcvInfo receivers;
    // Three receivers with string indexes 0, 1 and 2, so that their order can be checked.
    for (int i = 0; i < 3; ++i)
        receivers.add_receiver_infos()->set_string_index(i);

    DetectAnswer::AnswerDetectProject project;
    project.add_project_file_info(std::string(40000, 'P'));  // more than one link fragment

    DetectAnswer::AnswerDetectCabinetPacks packs;
    packs.add_package_infos()->add_pack_file_info("pack");

    DetectAnswer::AnswerDetectHistoryLog log;
    log.add_history_log_infos(name + " started");

    DetectAnswer::AnswerDetectTranscInfo transceivers;
    transceivers.add_transceiver_info()->add_serdes_info()->set_serdes_num(1);

    // The rows are keyed by command id and replace handlers already set for these ids; handlers
    // for other ids stay.
    fake.SetHandlers({{0x010100, Answer(basic)},
                      {0x010200, Answer(status)},
                      {0x010300, Answer(inputs)},
                      {0x010400, Answer(outputs)},
                      {0x010500, Answer(receivers)},
                      {0x010600, Answer(project)},
                      {0x010700, Answer(packs)},
                      {0x010800, Answer(log)},
                      {0x010900, Answer(transceivers)}});
}

} // namespace tqtest

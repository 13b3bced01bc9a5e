// Notifications of the Pelorin processors: frames a processor sends on its
// own when something changes on it. Each known command id has a row below
// that decodes the payload into its ResponseFrame message, builds the host
// records and calls the host's operations in a fixed order. Unknown ids are
// ignored. A payload that does not decode is dropped with one diagnostic, so
// a corrupt frame never reaches the host as a message of zeros.
#include "pelorin/PelorinOP.h"

#include "TQHVNDevice/IHostCallBack.h"
#include "pelorin/PelorinDetectDelivery.h"
#include "pelorin/PelorinStatusRecords.h"
#include "pelorin/proto/ResponseFrame.pb.h"

#include <map>
#include <vector>

namespace {

using Payload = std::pair<const uint8_t*, size_t>;

// Protobuf hands out a bytes field as a std::string. The pointer is borrowed from that string and
// lasts only as long as the message does, and since the data may hold zero bytes its length has to
// be passed separately.
const uint8_t* Bytes(const std::string& s)
{
    return reinterpret_cast<const uint8_t*>(s.data());
}

// Decodes `payload` as M and, when a host sink is registered, hands the
// message to `report`. Nothing is reported for a payload that does not decode.
template <class M, class Report>
void Decoded(CPelorinOP& op, const std::string& identity, Payload payload, Report report)
{
    // Decoding comes before the host check, so a corrupt payload is treated the same whether or
    // not a host is registered.
    M message;
    if (pelorin::DecodeProcessorMessage(payload.first, payload.second, message, "notification") != 0)
        return;
    // The lease stays in this local until the function returns, because `report` is given a plain
    // reference to the host behind it.
    auto host = op.HostCallBackLease();
    if (!host)
        return;
    // The message lives on this stack frame. A host that wants to keep bytes it is given by
    // pointer must copy them before its callback returns.
    report(*host, identity, message);
}

// Shared by the rows for added and changed receivers, whose messages hold the list under different
// field names. Order and count are kept, and an empty list gives an empty vector.
template <class L>
std::vector<SReceiverStatus> Receivers(const L& list)
{
    std::vector<SReceiverStatus> out;
    out.reserve(size_t(list.size()));
    for (const auto& r : list)
        out.push_back(pelorin::ReceiverRecord(r));
    return out;
}

// A template because CCurPrjChange and CProjectOpen are separate message types with the same two
// accessors. Only the first file element is read. The host must accept a null pointer with length
// 0, which is how a missing file is told.
template <class M>
void ReportProjectChange(IHostCallBack& host, const std::string& identity, const M& m)
{
    // A change without the project file still names the new current project.
    if (m.project_file_info_size() > 0)
        host.OnCurProjectChange(identity, m.current_project_id(), Bytes(m.project_file_info(0)),
                                int32_t(m.project_file_info(0).size()));
    else
        host.OnCurProjectChange(identity, m.current_project_id(), nullptr, 0);
}

using Row = void (*)(CPelorinOP& op, const std::string& identity, Payload payload);

// Splits task progress by type: type 1 feeds the transfer progress the host already knows from the
// upload, and other types go out as a STaskProgress record. Type 1 does not reach OnTaskProgress.
void ReportTaskProgress(IHostCallBack& host, const std::string& identity, const ResponseFrame::CTaskProgress& m)
{
    if (m.task_type() != 1) {
        STaskProgress progress;
        progress.taskType = m.task_type();
        progress.status = m.cur_status();
        progress.progress = m.cur_progress();
        host.OnTaskProgress(identity, progress);
        return;
    }
    // The task that follows a chunked upload: its 0 to 100 continue the
    // upload's own 0 to 80 as 80 to 100.
    if (m.cur_status() == 0) {
        // Maps 0 to 80, 50 to 90 and 100 to 100, so the progress the host shows does not jump back
        // when the upload hands over to this task.
        host.OnPrcTransferProgress(identity, m.cur_progress() / 5 + 80);
        return;
    }
    // A status other than 0 reports 100 whatever cur_progress holds, and only then passes on the
    // status with its four parameters. The host thus sees the progress completed before it learns
    // the outcome, including when that outcome is an error.
    host.OnPrcTransferProgress(identity, 100);
    host.OnTaskStatus(identity, m.cur_status(), m.add_param_1(), m.add_param_2(), m.add_param_3(), m.add_param_4());
}

const std::map<int32_t, Row>& Rows()
{
    using namespace ResponseFrame;
    // Built on the first call, which C++ makes safe between threads, and constant afterwards, so
    // lookups need no lock. The lambdas capture nothing, which is what lets them convert to the
    // plain function pointer Row; all they need comes in as arguments. Keys must be unique: with
    // two rows for one id, the map would silently keep just one.
    static const std::map<int32_t, Row> rows = {
        {0x010101,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             // The pattern of the rows: the outer lambda matches Row, the explicit template
             // argument chooses the message to decode, and the inner lambda turns that message
             // into host calls. `i` is the same identity as `id`, passed through Decoded.
             Decoded<CPrcSubBoardMiss>(op, id, p, [](IHostCallBack& h, const std::string& i, const CPrcSubBoardMiss& m) {
                 SBoardMask board;
                 board.slotNumber = m.slot_number();
                 board.boardType = m.board_type();
                 board.boardIndex = m.board_index();
                 h.OnPrcSubBoardMiss(i, board);
             });
         }},
        {0x010201,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             Decoded<CPrcNameChange>(op, id, p, [](IHostCallBack& h, const std::string& i, const CPrcNameChange& m) {
                 h.OnPrcName(i, m.processor_name());
             });
         }},
        {0x010202,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             Decoded<CPrcSubBoardTemp>(op, id, p, [](IHostCallBack& h, const std::string& i, const CPrcSubBoardTemp& m) {
                 h.OnPrcSubBoardTemp(i, pelorin::TempRecord(m));
             });
         }},
        {0x010203,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             Decoded<CPrcScrFreeze>(op, id, p, [](IHostCallBack& h, const std::string& i, const CPrcScrFreeze& m) {
                 h.OnPrcScrFreeze(i, m.is_screen_freezed());
             });
         }},
        {0x010204,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             Decoded<CPrcScrBlackout>(op, id, p, [](IHostCallBack& h, const std::string& i, const CPrcScrBlackout& m) {
                 h.OnPrcScrBlackout(i, m.is_screen_blackout());
             });
         }},
        {0x010205,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             Decoded<CPrcTestModel>(op, id, p, [](IHostCallBack& h, const std::string& i, const CPrcTestModel& m) {
                 // The pattern type is reported even when the pattern is switched off.
                 h.OnPrcTestPatternEnable(i, m.is_testpattern_enable());
                 h.OnPrcTestPatternType(i, m.testpattern_type());
             });
         }},
        {0x010206,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             // Replays a factory reset to the host as a series of ordinary updates, so the host
             // needs no separate reset operation. Some values come from the message and others are
             // fixed reset values. A setting the host mirrors and a reset changes needs a call
             // here, or the host would keep showing the old one.
             Decoded<CPrcSetFactory>(op, id, p, [](IHostCallBack& h, const std::string& i, const CPrcSetFactory& m) {
                 h.OnPrcName(i, m.processor_name());
                 h.OnPrcNetwork(i, pelorin::NetworkRecord(m.network_param()));
                 h.OnPrcCabinetRearLed(i, m.is_cabinet_rearled());
                 // This call and the three after it use constants: the message is not asked for
                 // freeze, blackout or test pattern, which are reported as off with pattern type
                 // 0.
                 h.OnPrcScrFreeze(i, false);
                 h.OnPrcScrBlackout(i, false);
                 h.OnPrcTestPatternEnable(i, false);
                 h.OnPrcTestPatternType(i, 0);
                 h.OnPrcOnlyRearIndicator(i, m.is_only_rear_indicator());
                 // Both log limits travel in one 64-bit value, the duration as the first argument
                 // and the save size as the second. Swapped arguments would still compile.
                 h.OnPrcLogLimits(i, pelorin::Pack64(uint32_t(m.log_max_duration()), uint32_t(m.log_max_save_size())));
                 // The empty list drops the projects the host knew. It goes before the current
                 // project id, so the host is not given the new id while the old list still
                 // stands.
                 h.OnPrcProjectInfos(i, {});
                 h.OnPrcCurrentProjectId(i, tq::GuidToText(GUID()), 1);
             });
         }},
        {0x010207,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             Decoded<CPrcVsyncFrameRate>(op, id, p,
                                         [](IHostCallBack& h, const std::string& i, const CPrcVsyncFrameRate& m) {
                                             // Divided in single precision, then widened.
                                             const float hertz = float(m.vsync_frame_rate()) / 1000.0f;
                                             // The message counts in thousandths: 59940 becomes
                                             // the float nearest to 59.94. Widening keeps that
                                             // rounding, so the double is not equal to the literal
                                             // 59.94 and should be compared with a tolerance.
                                             h.OnPrcVsyncFrameRate(i, double(hertz));
                                         });
         }},
        {0x010208,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             Decoded<CPrcExistOtherSoftwareConnect>(
                 op, id, p, [](IHostCallBack& h, const std::string& i, const CPrcExistOtherSoftwareConnect& m) {
                     h.OnPrcExistOtherSoftwareConnect(i, m.is_other_software_connect());
                 });
         }},
        {0x010209,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             Decoded<CPrcCurGenlockSource>(op, id, p,
                                           [](IHostCallBack& h, const std::string& i, const CPrcCurGenlockSource& m) {
                                               // The same record type serves the project's genlock
                                               // in row 0x010804; the two differ in the host
                                               // operation called, so they must not be merged.
                                               h.OnPrcCurGenlockSource(i, pelorin::GenlockRecord(m));
                                           });
         }},
        {0x01020A,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             Decoded<CPrcCabinetRealMaxBright>(
                 op, id, p, [](IHostCallBack& h, const std::string& i, const CPrcCabinetRealMaxBright& m) {
                     h.OnPrcCabinetRealMaxBright(i, pelorin::MaxBrightMap(m.current_max_bright()));
                 });
         }},
        {0x010301,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             Decoded<CInputSourceAdd>(op, id, p, [](IHostCallBack& h, const std::string& i, const CInputSourceAdd& m) {
                 // New and changed inputs (0x010301 and 0x010303) both end in OnInputSourceUpdate.
                 // The host therefore cannot tell from the call whether it has seen the input
                 // before, and has to add or replace.
                 h.OnInputSourceUpdate(i, pelorin::InputRecord(m));
             });
         }},
        {0x010302,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             Decoded<CInputSourceMiss>(op, id, p, [](IHostCallBack& h, const std::string& i, const CInputSourceMiss& m) {
                 // A lost input is reported by its mask alone, without any status.
                 h.OnInputSourceMiss(i, pelorin::SignalMaskRecord(m));
             });
         }},
        {0x010303,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             Decoded<CInputSourceChange>(op, id, p,
                                         [](IHostCallBack& h, const std::string& i, const CInputSourceChange& m) {
                                             h.OnInputSourceUpdate(i, pelorin::InputRecord(m));
                                         });
         }},
        {0x010304,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             Decoded<CReferenceInChange>(op, id, p,
                                         [](IHostCallBack& h, const std::string& i, const CReferenceInChange& m) {
                                             SReferenceInInfo reference;
                                             reference.bConnected = m.is_referencein_connect();
                                             // Scaled by the shared kFrameRateScale, while the
                                             // vsync row has its own divisor.
                                             reference.dFrameRate = m.referencein_framerate() / pelorin::kFrameRateScale;
                                             h.OnPrcReferenceIn(i, reference);
                                         });
         }},
        {0x010401,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             // One message carries ports and fibers, but the host takes them in two calls, ports
             // first. Both calls are made even when a list is empty, so the host has to accept
             // empty vectors.
             Decoded<COutputportAdd>(op, id, p, [](IHostCallBack& h, const std::string& i, const COutputportAdd& m) {
                 std::vector<SPortStatusInfo> ports;
                 for (const auto& port : m.add_ports())
                     ports.push_back(pelorin::PortRecord(port));
                 h.OnOutputPortAdd(i, ports);
                 std::vector<SFiberStatusInfo> fibers;
                 for (const auto& fiber : m.add_fibers())
                     fibers.push_back(pelorin::FiberRecord(fiber));
                 h.OnOutputFiberAdd(i, fibers);
             });
         }},
        {0x010402,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             // Mirrors the row for added outputs, with the same call order and the same empty
             // lists, but hands over only masks: for an output that is gone there is no status to
             // build a record from.
             Decoded<COutputportMiss>(op, id, p, [](IHostCallBack& h, const std::string& i, const COutputportMiss& m) {
                 std::vector<SOutputMask> ports;
                 for (const auto& port : m.miss_ports())
                     ports.push_back(pelorin::MaskRecord(port));
                 h.OnOutputPortMiss(i, ports);
                 std::vector<SOutputMask> fibers;
                 for (const auto& fiber : m.miss_fibers())
                     fibers.push_back(pelorin::MaskRecord(fiber));
                 h.OnOutputFiberMiss(i, fibers);
             });
         }},
        {0x010504,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             Decoded<CReceiverAdd>(op, id, p, [](IHostCallBack& h, const std::string& i, const CReceiverAdd& m) {
                 // Added receivers use the same host operation as changed ones in 0x010506, so the
                 // host adds or replaces as it does with inputs.
                 h.OnReceiverUpdate(i, Receivers(m.add_rcv_infos()));
             });
         }},
        {0x010505,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             Decoded<CReceiverMiss>(op, id, p, [](IHostCallBack& h, const std::string& i, const CReceiverMiss& m) {
                 std::vector<SRcvCardKey> cards;
                 for (const auto& mask : m.miss_rcv_masks()) {
                     // A missing card is named by the mask of its output port together with
                     // string_index; both parts are needed to build the key. The cards are
                     // collected first and reported in one call.
                     SRcvCardKey card;
                     card.sPortMask = pelorin::MaskRecord(mask.from_port());
                     card.index = mask.string_index();
                     cards.push_back(card);
                 }
                 h.OnReceiverMiss(i, cards);
             });
         }},
        {0x010506,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             Decoded<CReceiverChange>(op, id, p, [](IHostCallBack& h, const std::string& i, const CReceiverChange& m) {
                 h.OnReceiverUpdate(i, Receivers(m.changed_rcv_infos()));
             });
         }},
        {0x010601,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             // Only the first log entry of the message is passed on.
             Decoded<CRunLogChange>(op, id, p, [](IHostCallBack& h, const std::string& i, const CRunLogChange& m) {
                 // A change without a line carries nothing to report.
                 if (m.history_log_infos_size() > 0)
                     h.OnRunLogChange(i, m.history_log_infos(0));
             });
         }},
        {0x010701,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             // Shares its report with 0x010704: opening a project and a change of the current
             // project look the same to the host, which gets OnCurProjectChange for both.
             Decoded<CCurPrjChange>(op, id, p, [](IHostCallBack& h, const std::string& i, const CCurPrjChange& m) {
                 ReportProjectChange(h, i, m);
             });
         }},
        {0x010702,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             Decoded<CProjectNew>(op, id, p, [](IHostCallBack& h, const std::string& i, const CProjectNew& m) {
                 // New and closed projects are described by the same record type; the host
                 // operation alone tells which of the two happened.
                 h.OnProjectNew(i, pelorin::ProjectRecord(m));
             });
         }},
        {0x010703,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             Decoded<CProjectClose>(op, id, p, [](IHostCallBack& h, const std::string& i, const CProjectClose& m) {
                 h.OnProjectClose(i, pelorin::ProjectRecord(m));
             });
         }},
        {0x010704,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             Decoded<CProjectOpen>(op, id, p, [](IHostCallBack& h, const std::string& i, const CProjectOpen& m) {
                 ReportProjectChange(h, i, m);
             });
         }},
        {0x010705,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             Decoded<CProjectDelete>(op, id, p, [](IHostCallBack& h, const std::string& i, const CProjectDelete& m) {
                 // The field is called current_project_id in this message as well, but it is
                 // handed on as the id of the deleted project. The rename row below uses it for
                 // the renamed one.
                 h.OnProjectDelete(i, m.current_project_id());
             });
         }},
        {0x010706,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             Decoded<CProjectRename>(op, id, p, [](IHostCallBack& h, const std::string& i, const CProjectRename& m) {
                 h.OnProjectRename(i, m.current_project_id(), m.project_name());
             });
         }},
        {0x010801,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             // Differs from a project change, where a missing file still leads to a host call. The
             // bytes are borrowed from the message, and no project id goes with them.
             Decoded<CPresetLoad>(op, id, p, [](IHostCallBack& h, const std::string& i, const CPresetLoad& m) {
                 // Without the preset's bytes there is nothing to load.
                 if (m.project_file_info_size() > 0)
                     h.OnPresetLoad(i, Bytes(m.project_file_info(0)), int32_t(m.project_file_info(0).size()));
             });
         }},
        {0x010802,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             Decoded<CCurPrjBright>(op, id, p, [](IHostCallBack& h, const std::string& i, const CCurPrjBright& m) {
                 h.OnCurPrjBright(i, m.brightness());
             });
         }},
        {0x010803,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             Decoded<CCurPrjColorTemperature>(
                 op, id, p, [](IHostCallBack& h, const std::string& i, const CCurPrjColorTemperature& m) {
                     h.OnCurPrjColorTemperature(i, m.color_temperature());
                 });
         }},
        {0x010804,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             Decoded<CCurPrjGenlock>(op, id, p, [](IHostCallBack& h, const std::string& i, const CCurPrjGenlock& m) {
                 // Reports the genlock of the current project, not the processor's source of row
                 // 0x010209.
                 h.OnCurPrjGenlock(i, pelorin::GenlockRecord(m));
             });
         }},
        {0x010805,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             Decoded<CCurPrjSignalColorAdjust>(
                 op, id, p, [](IHostCallBack& h, const std::string& i, const CCurPrjSignalColorAdjust& m) {
                     // The signal mask and the four adjustments are read from the same message, so
                     // the host learns which input the values belong to in one call.
                     SColorAdjustInfo adjust;
                     adjust.dBlackLevel = m.blacklevel();
                     adjust.dConstrast = m.contrast();
                     adjust.dHue = m.hue();
                     adjust.dSaturation = m.saturation();
                     h.OnCurPrjSignalColorAdjust(i, pelorin::SignalMaskRecord(m), adjust);
                 });
         }},
        {0x010901,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             // Guarded like the preset row: without a first element the host is not called. When
             // there is one, only that element is passed, as a borrowed pointer with its length.
             Decoded<CCabiParamPackAdd>(op, id, p,
                                        [](IHostCallBack& h, const std::string& i, const CCabiParamPackAdd& m) {
                                            // Without the pack's bytes there is nothing to add.
                                            if (m.file_datas_size() > 0)
                                                h.OnCabiParamPackAdd(i, Bytes(m.file_datas(0)),
                                                                     int32_t(m.file_datas(0).size()));
                                        });
         }},
        {0x010902,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             Decoded<CCabiParamPackDelete>(op, id, p,
                                           [](IHostCallBack& h, const std::string& i, const CCabiParamPackDelete& m) {
                                               // Removal needs just the package id, whereas adding
                                               // hands over the whole pack.
                                               h.OnCabiParamPackDelete(i, m.package_id());
                                           });
         }},
        {0x010A01,
         [](CPelorinOP& op, const std::string& id, Payload p) { Decoded<CTaskProgress>(op, id, p, ReportTaskProgress); }},
        {0x020902,
         [](CPelorinOP& op, const std::string& id, Payload p) {
             // Combines the board's position with the program being upgraded: the message's
             // program_type and program_index fill chip_type and chip_index of the record.
             // Progress is passed before status, and swapped arguments could go unnoticed.
             Decoded<CPrcUpgradeAsyncReq>(op, id, p,
                                          [](IHostCallBack& h, const std::string& i, const CPrcUpgradeAsyncReq& m) {
                                              SPrcUpgradeInfo board;
                                              board.slot_number = m.slot_number();
                                              board.board_type = m.board_type();
                                              board.same_board_index = m.board_index();
                                              board.chip_type = m.program_type();
                                              board.chip_index = m.program_index();
                                              h.OnPrcUpgradeAsyncReq(i, board, m.cur_progress(), m.cur_status());
                                          });
         }},
    };
    return rows;
}

} // namespace

// The entry point for a notification frame: finds the row for the command id and runs it on the
// calling thread. Host callbacks therefore happen inside this call, and a slow host holds up the
// caller.
void CPelorinOP::DispatchNotify(const std::string& identity, int32_t commandId, const uint8_t* payload,
                                int32_t payloadLength)
{
    // A frame without bytes is ignored here, although DecodeAnswer would read an empty payload as
    // an all-default message. Without this check the host could be told of values that were not
    // sent. It also stops a negative length before the cast to size_t below would turn it into a
    // huge one.
    if (!payload || payloadLength <= 0)
        return;
    const auto& rows = Rows();
    const auto row = rows.find(commandId);
    if (row == rows.end())
        return;
    // The payload is passed as pointer and size without a copy. The row finishes before this
    // returns, so the caller's buffer has to stay valid only for the length of the call.
    row->second(*this, identity, Payload(payload, size_t(payloadLength)));
}

// The processor-setting and firmware-upgrade operations of CPelorinOP
// (messages of package PrcStatuSet, main id 0x02). Ids, variants and
// time-outs come from the command table.
#include "TQHVNDevice/IHostCallBack.h"
#include "TQHVNDevice/PrcStatusRecords.h"
#include "pelorin/PelorinCommandTable.h"
#include "wire/PelorinFrame.h"
#include "pelorin/PelorinMessage.h"
#include "pelorin/PelorinOP.h"
#include "pelorin/proto/PrcStatuSet.pb.h"
#include "pelorin/proto/ResponseFrame.pb.h"
#include "tqcommon/Clock.h"
#include "tqcommon/Crc32.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int64_t kUpgradePartBytes = 8388608;  // parts of a type-3 import
constexpr int32_t kFileTypeInParts = 3;
constexpr int32_t kStatusImported = 4;
constexpr int32_t kStatusFailed = 6;
constexpr int32_t kUpgradeItemWaiting = 2;     // status of a chip just selected for the upgrade
constexpr int64_t kUpgradeSelectPauseMs = 100;  // between telling the host and sending the selection
// Room the message needs around the file's bytes (type, tags, lengths).
constexpr int64_t kMessageOverheadBytes = 64;

} // namespace

int32_t CPelorinOP::SetPrcName(const GUID& id, const std::string& name)
{
    PrcStatuSet::CPrcName m;
    m.set_name(name);
    return SendCommand(pelorin::cmd::SetPrcName, id, m);
}

int32_t CPelorinOP::SetPrcNetwork(const GUID& id, const SPrcNetworkSetting& network)
{
    PrcStatuSet::CPrcNetwork m;
    m.set_is_from_dhcp(network.fromDhcp);
    m.set_static_ip(network.address);
    m.set_subnet_mask(network.mask);
    m.set_defalut_gateway(network.gateway);
    return SendCommand(pelorin::cmd::SetPrcNetwork, id, m);
}

int32_t CPelorinOP::SetPrcRcvsRearLedlight(const GUID& id, bool on, int32_t identifyType)
{
    PrcStatuSet::CPrcRcvsRearLedlight m;
    m.set_is_turn_on(on);
    m.set_identify_type(identifyType);
    return SendCommand(pelorin::cmd::SetPrcRcvsRearLedlight, id, m);
}

int32_t CPelorinOP::PrcRestoreFactory(const GUID& id, bool keepAddress, bool keepEdid, bool keepLayout)
{
    PrcStatuSet::CPrcRestoreFactory m;
    m.set_save_ip(keepAddress);
    m.set_save_edid(keepEdid);
    m.set_save_layout(keepLayout);
    return SendCommand(pelorin::cmd::PrcRestoreFactory, id, m);
}

int32_t CPelorinOP::SetPrcTestpattern(const GUID& id, bool enable, int32_t item)
{
    PrcStatuSet::CPrcTestpattern m;
    m.set_is_enable(enable);
    m.set_select_item(item);
    return SendCommand(pelorin::cmd::SetPrcTestpattern, id, m);
}

int32_t CPelorinOP::SetPrcFreezeout(const GUID& id, bool on)
{
    PrcStatuSet::CPrcFreezeout m;
    m.set_is_turn_on(on);
    return SendCommand(pelorin::cmd::SetPrcFreezeout, id, m);
}

int32_t CPelorinOP::SetPrcBlackout(const GUID& id, bool on)
{
    PrcStatuSet::CPrcBlackout m;
    m.set_is_turn_on(on);
    return SendCommand(pelorin::cmd::SetPrcBlackout, id, m);
}

int32_t CPelorinOP::SetPrcTimeInfo(const GUID& id, int32_t year, int32_t month, int32_t day, int32_t hour,
                                   int32_t minute, int32_t second)
{
    PrcStatuSet::CPrcTimeInfo m;
    m.set_year(year);
    m.set_month(month);
    m.set_day(day);
    m.set_hour(hour);
    m.set_minute(minute);
    m.set_second(second);
    return SendCommand(pelorin::cmd::SetPrcTimeInfo, id, m);
}

int32_t CPelorinOP::ImportPrcUpgradeFile(const GUID& id, SPrcUpgradeFile& file)
{
    SChainKey key;
    if (!Links().FindKey(id, key))
        return E_FAIL;
    const bool inParts = file.fileType == kFileTypeInParts;
    // The file is checked before anything is sent or reported: a part or
    // the one message must fit the link.
    const int64_t limit = int64_t(pelorin::kMaxMessageBytes) - kMessageOverheadBytes;
    if (!pelorin::FileDataUsable(file.length, file.data, inParts ? INT32_MAX : limit, "upgrade file"))
        return hvn::E_BAD_ARG;
    file.checksum = Crc32(file.length > 0 ? static_cast<const void*>(file.data) : "", size_t(file.length));
    const std::string identity = tq::GuidToText(id);
    const uint32_t address = key.address, port = uint32_t(key.port), channel = uint32_t(key.channel);
    Links().SetTransferAllowed(key, true);

    if (!inParts) {
        PrcStatuSet::CImportPrcUpgradeFile m;
        m.set_file_type(file.fileType);
        pelorin::AssignBytes(m.add_file_datas(), file.data, int32_t(file.length));
        const std::vector<uint8_t> bytes = pelorin::SerializeForSend(m);
        uint8_t answer[kAnswerBufferBytes] = {};
        int32_t answerLength = kAnswerBufferBytes;
        const int32_t result = SendFileChunked(key, pelorin::cmd::ImportPrcUpgradeFile.id, bytes.data(),
                                               int32_t(bytes.size()), answer, &answerLength);
        if (result < 0)
            return result;
        // The answer must be the acknowledgement of this command before
        // its values are taken.
        if (answerLength <= 0)
            return E_FAIL;
        ResponseFrame::CSyncResponse ack;
        if (pelorin::DecodeAnswer(answer, size_t(answerLength), ack, "upgrade-file answer") != 0)
            return hvn::E_MALFORMED;
        if (pelorin::AnsweredCommand(ack) != pelorin::cmd::ImportPrcUpgradeFile.id)
            return E_FAIL;
        file.status = ack.op_result();
        file.extra[0] = ack.res_addtion_1();
        file.extra[1] = ack.res_addtion_2();
        file.extra[2] = ack.res_addtion_3();
        file.extra[3] = ack.res_addtion_4();
        file.extra[4] = ack.res_addtion_5();
        if (ack.op_result() == 0 || ack.op_result() == -2)
            OnAsyncProgress(address, port, channel, 100);
        return result;
    }

    // In parts of 8 MiB, each acknowledged, with progress after each part.
    OnAsyncTransferState(address, port, channel, 1);
    const int64_t length = file.length;
    const int64_t parts = (length + kUpgradePartBytes - 1) / kUpgradePartBytes;
    bool allowed = Links().IsTransferAllowed(key);
    int32_t result = 0;
    bool cancelled = false;
    if (allowed && length > 0) {
        for (int64_t i = 0; i < parts; ++i) {
            const int64_t offset = i * kUpgradePartBytes;
            const int64_t n = std::min(kUpgradePartBytes, length - offset);
            PrcStatuSet::CPartImportUpgradeFile m;
            m.set_pack_sum(int32_t(parts));
            m.set_pack_index(int32_t(i));
            m.set_file_type(file.fileType);
            pelorin::AssignBytes(m.add_file_datas(), file.data + offset, int32_t(n));
            const std::vector<uint8_t> bytes = pelorin::SerializeForSend(m);
            result = SendSync(key, pelorin::cmd::ImportPrcUpgradeFilePart.id, bytes.data(), int32_t(bytes.size()),
                              pelorin::cmd::ImportPrcUpgradeFilePart.timeoutMs);
            OnAsyncProgress(address, port, channel, int32_t(100 * i / parts));
            if (result < 0)
                break;
            allowed = Links().IsTransferAllowed(key);
            if (!allowed && i + 1 < parts) {
                // Cancelled with parts left: the file did not arrive whole,
                // so the import is not reported as done.
                cancelled = true;
                break;
            }
        }
    }
    auto host = HostCallBackLease();
    OnAsyncProgress(address, port, channel, 100);
    if (result < 0 || cancelled) {
        file.status = kStatusFailed;
        if (!host)
            return E_FAIL;
        host->OnTaskStatus(identity, kStatusFailed, 0, 0, 0, 0);
        return result < 0 ? result : hvn::E_CANCELLED;
    }
    file.status = kStatusImported;
    if (!host)
        return E_FAIL;
    host->OnTaskStatus(identity, kStatusImported, 0, 0, 0, 0);
    return 0;
}

int32_t CPelorinOP::AskForUpgradePack(const GUID& id, std::vector<SPrcUpgradeProgram>& programs)
{
    PrcStatuSet::CAskForUpgradePack m;
    m.add_reserve(0);
    PrcStatuSet::CAskForUpgradePackAns answer;
    const int32_t result =
        QueryCommand(id, pelorin::cmd::AskForUpgradePack.id, m, pelorin::cmd::AskForUpgradePack.timeoutMs, answer);
    if (result < 0)
        return result;
    for (const PrcStatuSet::SUpgradeProgram& p : answer.program_infos()) {
        SPrcUpgradeProgram r;
        r.boardType = p.board_type();
        r.programType = p.program_type();
        r.programIndex = p.program_index();
        r.mainVersion = p.main_version();
        r.subVersion = p.sub_version();
        r.svnVersion = p.svn_version();
        r.pcbVersion = p.pcb_version();
        programs.push_back(std::move(r));
    }
    return result;
}

int32_t CPelorinOP::SetPrcUpgradeSelect(const GUID& id, const std::vector<SPrcUpgradeChip>& chips)
{
    SChainKey key;
    if (!Links().FindKey(id, key))
        return E_FAIL;
    PrcStatuSet::CPrcUpgradeSelect m;
    for (const SPrcUpgradeChip& c : chips) {
        PrcStatuSet::SUpgradeChipInfo* e = m.add_select_items();
        e->set_slot_number(c.slotNumber);
        e->set_board_type(c.boardType);
        e->set_board_index(c.boardIndex);
        e->set_program_type(c.programType);
        e->set_program_index(c.programIndex);
    }
    // The host learns of every selected chip (waiting, progress 0) before
    // the processor starts reporting their progress.
    const std::string identity = tq::GuidToText(id);
    for (const SPrcUpgradeChip& c : chips) {
        auto host = HostCallBackLease();
        if (!host)
            return E_FAIL;
        SPrcUpgradeInfo item;
        item.slot_number = c.slotNumber;
        item.board_type = c.boardType;
        item.same_board_index = c.boardIndex;
        item.chip_type = c.programType;
        item.chip_index = c.programIndex;
        host->OnPrcUpgradeAsyncReq(identity, item, 0, kUpgradeItemWaiting);
    }
    tq::SleepMs(kUpgradeSelectPauseMs);
    return SendCommand(pelorin::cmd::SetPrcUpgradeSelect, id, m);
}

int32_t CPelorinOP::CancelPrcUpgradeFileImport(const GUID& id)
{
    SChainKey key;
    if (!Links().FindKey(id, key))
        return E_FAIL;
    Links().SetTransferAllowed(key, false);
    PrcStatuSet::CPrcUpgradeFileImportCancel m;
    m.add_reserve(1);
    return SendCommand(pelorin::cmd::CancelPrcUpgradeFileImport, id, m);
}

int32_t CPelorinOP::AskForUpgradeProcess(const GUID& id, std::vector<SPrcUpgradeTarget>& targets)
{
    PrcStatuSet::CAskForUpgradeProcess m;
    m.add_reserve(0);
    PrcStatuSet::CAnswerForUpgradeProcess answer;
    if (QueryCommand(id, pelorin::cmd::AskForUpgradeProcess.id, m, pelorin::cmd::AskForUpgradeProcess.timeoutMs,
                     answer) < 0)
        return E_FAIL;
    for (const PrcStatuSet::CPrcUpgradeTarget& t : answer.upgrade_targets()) {
        SPrcUpgradeTarget r;
        r.slotNumber = t.slot_number();
        r.boardType = t.board_type();
        r.boardIndex = t.board_index();
        r.programType = t.program_type();
        r.programIndex = t.program_index();
        r.curStatus = t.cur_status();
        r.curProgress = t.cur_progress();
        targets.push_back(r);
    }
    return 0;
}

int32_t CPelorinOP::SetPrcPushrule(const GUID& id, const SPrcPushRule& rule)
{
    PrcStatuSet::CPrcPushrule m;
    m.set_is_prc_temperature(rule.temperature);
    m.set_is_freeze(rule.freeze);
    m.set_is_blackout(rule.blackout);
    m.set_is_test_pattern(rule.testPattern);
    m.set_is_signal_picture(rule.signalPicture);
    m.set_is_histogram(rule.histogram);
    m.set_is_vector_diagram(rule.vectorDiagram);
    return SendCommand(pelorin::cmd::SetPrcPushrule, id, m);
}

int32_t CPelorinOP::PrcResetTranscInfo(const GUID& id, bool resetAll, const std::vector<SPrcBoardInfo>& boards)
{
    PrcStatuSet::CPrcResetTranscInfo m;
    m.set_is_reset_all(resetAll);
    for (const SPrcBoardInfo& b : boards) {
        PrcStatuSet::CBoardInfo* e = m.add_select_board();
        e->set_slot_number(b.slotNumber);
        e->set_board_type(b.boardType);
        e->set_same_board_index(b.sameBoardIndex);
        e->set_chip_index(b.chipIndex);
        e->set_chip_type(b.chipType);
    }
    return SendCommand(pelorin::cmd::PrcResetTranscInfo, id, m);
}

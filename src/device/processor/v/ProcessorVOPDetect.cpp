// The V operations object: detection of the whole device (one processor
// after the other along the cascade, or every query once to all processors)
// and of one processor.
#include <algorithm>
#include <vector>

#include "TQHVNDevice/ResultCodes.h"
#include "core/CmdReply.h"
#include "manager/DeviceInfo.h"
#include "manager/DeviceSetIO.h"
#include "processor/v/HwProcessorInfo.h"
#include "processor/v/ProcessorVInfo.h"
#include "processor/v/ProcessorVOP.h"
#include "tqcommon/ByteReader.h"

namespace {

constexpr uint32_t kBoardClassInput = 4;
constexpr uint32_t kBoardClassOutput = 5;
constexpr int32_t kScenesPerGroup = 128;
constexpr int32_t kScenesPerNameQuery = 16;

bool IsSequentialClass(int32_t deviceClass) { return deviceClass == 0 || deviceClass == 17 || deviceClass == 33; }
bool IsBroadcastClass(int32_t deviceClass) { return deviceClass == 18 || deviceClass == 34; }

} // namespace

// ---- one processor ------------------------------------------------------------------

int32_t CProcessorVOP::FullSeries(uint32_t processor, bool outputByMark, bool* anyFailed, int32_t* groupResult)
{
    bool failed = false;
    auto note = [&failed](int32_t result) {
        if (result < 0)
            failed = true;
        return result;
    };
    note(DetectNetInfo(processor));
    note(DetectVSyncInfo(processor));
    note(DetectExtraInfo(processor));
    note(DetectPortGroupInfo(processor));
    note(DetectBoardCountInfo(processor));
    note(DetectOtherInfo(processor));
    if (note(DetectInputListInfo(processor)) >= 0)
        note(DetectAllInputVideoInfo(processor));
    if (note(DetectOutputListInfo(processor)) >= 0) {
        CHwProcessorInfo* r = Record(processor);
        if (outputByMark && r && r->GetOutputVideoMark() != 0)
            note(DetectAllOutputVideoInfo(processor));
        else
            note(DetectAllOutputPortInfo(processor));
    }
    int32_t groups = DetectGroupVaildCountForBuildObject(processor);
    if (groups >= 0)
        groups = DetectAllGroupTotalInfo(processor);
    if (anyFailed)
        *anyFailed = failed;
    if (groupResult)
        *groupResult = groups;
    return 0;
}

int32_t CProcessorVOP::DetectOneMode4(uint32_t processor)
{
    const int32_t count = DetectBoardCountInfo(processor);
    // A failed output step is a failed detection, not a success.
    if (DetectOutputListInfo(processor) < 0)
        return E_FAIL;
    if (DetectAllOutputPortInfo(processor) < 0)
        return E_FAIL;
    return count < 0 ? E_FAIL : 0;
}

int32_t CProcessorVOP::DetectOne(uint32_t processor, const uint32_t* mode)
{
    if (!mode)
        return hvn::E_NULL_ARG;
    if (!m_pV || !m_pDeviceInfo)
        return hvn::E_NO_DEVICE_OBJECT;
    const uint32_t m = *mode;
    if (IsSequentialClass(m_pDeviceInfo->GetDeviceClass())) {
        if (processor >= static_cast<uint32_t>(m_pV->GetDeviceCount()))
            return 0;
        const int32_t basic = DetectBasicInfo(processor);
        if (basic < 0)
            return basic;
        if (!m_pV->GetProcessorBasicInfo(processor))
            return E_FAIL;
        if (m == 0 || m == 1)
            return 0;
        if (m == 4)
            return DetectOneMode4(processor);
        bool failed = false;
        int32_t groups = 0;
        FullSeries(processor, false, &failed, &groups);
        if (groups < 0)
            return E_FAIL;
        return failed ? E_FAIL : 0;
    }
    if (!m_pV->GetProcessorBasicInfo(processor))
        return 0;
    const int32_t basic = DetectBasicInfo(processor);
    if (basic < 0)
        return basic;
    if (m == 0 || m == 1)
        return 0;
    if (m == 4)
        return DetectOneMode4(processor);
    FullSeries(processor, false, nullptr, nullptr);
    return 0;
}

// ---- the whole device ----------------------------------------------------------------

int32_t CProcessorVOP::DetectAll(const SDetectParam* param)
{
    if (!param)
        return hvn::E_NULL_ARG;
    if (!m_pV || !m_pDeviceInfo)
        return hvn::E_NO_DEVICE_OBJECT;
    const SDetectParam p = *param;
    const bool clearFirst = p.clearFirst != 0;
    m_pDeviceInfo->ClearProcessorDetectData();
    if (clearFirst)
        ClearCardData();
    const int32_t deviceClass = m_pDeviceInfo->GetDeviceClass();
    if (IsSequentialClass(deviceClass))
        return DetectAllSequential(p.mode, clearFirst);
    if (IsBroadcastClass(deviceClass))
        return DetectAllBroadcast(p.mode, clearFirst);
    return 1;
}

int32_t CProcessorVOP::DetectAllSequential(uint32_t mode, bool clearFirst)
{
    for (uint32_t i = 0; i < kMaxChainLength; ++i) {
        std::vector<uint8_t> reply;
        const int32_t result = Exchange(i, MakeQueryBlock(0x60), reply);
        if (result < 0) {
            // A cascade whose last processor lacks its mark ends at the first
            // silent index: what answered before it is the device.
            if (i > 0)
                return 1;
            if (!clearFirst)
                ClearCardData();
            return result;
        }
        m_pV->AddDevice(i);
        ParseReply(i, 0x60, reply);
        CHwProcessorInfo* r = Record(i);
        r->SetReachable(true);
        const bool last = r->GetProcessorBasicInfo()->lastProcessorMark != 0;
        switch (mode) {
        case 0:
            break;
        case 1:
        case 4:
            DetectBoardCountInfo(i);
            DetectAllOutputPortInfo(i);
            break;
        case 3:
            DetectBoardCountInfo(i);
            DetectAllOutputPortInfo(i);
            DetectAllBoardVersionInfo(i);
            break;
        default:
            FullSeries(i, true, nullptr, nullptr);
            break;
        }
        if (last)
            return 1;
    }
    return 1;
}

int32_t CProcessorVOP::BroadcastQuery(uint8_t infoCode, const QueryBlock& block, int32_t timeoutMs, bool basic)
{
    if (!m_pIO)
        return E_FAIL;
    std::vector<int32_t> targets;
    if (basic) {
        targets.push_back(-1);
    } else {
        for (uint32_t p : m_answered)
            targets.push_back(static_cast<int32_t>(p));
        if (targets.empty())
            return hvn::E_NO_PRC_ANSWER;
    }
    std::vector<SCmdReply*> replies;
    int32_t ran = 0;
    // Asked again while no processor answered in time.
    const int attempts = basic ? kBasicInfoAttempts : QueryAttempts(timeoutMs);
    for (int attempt = 0; attempt < attempts; ++attempt) {
        ClearCmdReplies(replies);
        ran = m_pIO->QueryCmdMulti(targets, kCmdBroadcastQuery, 0, 0, 2, block.data(), kQueryBlockLength, timeoutMs,
                                   replies);
        const bool unanswered = ran > 0 && std::all_of(replies.begin(), replies.end(), [](const SCmdReply* r) {
            return IsUnanswered(r->result);
        });
        if (!unanswered)
            break;
    }
    if (ran == 0) {
        ClearCmdReplies(replies);
        return E_FAIL;
    }
    if (basic)
        m_answered.clear();
    int32_t parsed = 0;
    for (const SCmdReply* r : replies) {
        if (r->result < 0 || r->dataLength <= 0 || !r->pData)
            continue;
        const uint32_t processor = static_cast<uint32_t>(r->id);
        if (basic) {
            m_pV->AddDevice(processor);
            m_answered.push_back(processor);
        }
        if (m_pV->GetDetectAnalyser().Parse(infoCode, processor, r->pData, r->dataLength) >= 0) {
            ++parsed;
            if (basic)
                Record(processor)->SetReachable(true);
        }
    }
    const size_t records = replies.size();
    ClearCmdReplies(replies);
    if (parsed == 0)
        return hvn::E_NO_PRC_ANSWER;
    return size_t(parsed) < records ? hvn::E_SOME_UNUSABLE : 0;
}

int32_t CProcessorVOP::BroadcastBasicInfo()
{
    return BroadcastQuery(0x60, MakeQueryBlock(0x60), kBroadcastTimeoutMs, true);
}

int32_t CProcessorVOP::BroadcastCode(uint8_t infoCode)
{
    return BroadcastQuery(infoCode, MakeQueryBlock(infoCode), kBroadcastTimeoutMs, false);
}

int32_t CProcessorVOP::BroadcastBoards(uint32_t boardKind, const std::vector<uint8_t>& codes)
{
    CHwProcessorInfo* first = m_pV->GetFirstHwProcessor();
    if (!first)
        return hvn::E_NO_PRC_ANSWER;
    std::vector<SVBoardListEntry> boards;
    first->ListBoards(boards, static_cast<int32_t>(boardKind));
    for (const SVBoardListEntry& b : boards) {
        for (uint8_t code : codes) {
            QueryBlock block = MakeQueryBlock(code);
            tq::StoreU32LE(block.data() + 18, 1);
            tq::StoreU16LE(block.data() + 22, static_cast<uint16_t>(b.slot));
            tq::StoreU16LE(block.data() + 24, 0xFFFF);
            BroadcastQuery(code, block, kBroadcastItemTimeoutMs, false);
        }
    }
    return 0;
}

int32_t CProcessorVOP::BroadcastScreenGroups()
{
    CHwProcessorInfo* first = m_pV->GetFirstHwProcessor();
    if (!first)
        return hvn::E_NO_PRC_ANSWER;
    std::vector<int32_t> groups;
    first->GetScreenGroupNumbers(groups);
    auto groupForm = [](uint8_t code, int32_t group) {
        QueryBlock block = MakeQueryBlock(code);
        tq::StoreU32LE(block.data() + 18, 1);
        block[22] = static_cast<uint8_t>(group);
        return block;
    };
    for (int32_t group : groups) {
        for (uint8_t code : {0x38, 0x39, 0x3B, 0x3C, 0x3D, 0x37, 0x49, 0x4B})
            BroadcastQuery(code, groupForm(code, group), kBroadcastItemTimeoutMs, false);
        QueryBlock splice = MakeQueryBlock(0x31);
        splice[18] = static_cast<uint8_t>(group);
        splice[20] = 32;
        BroadcastQuery(0x31, splice, kBroadcastItemTimeoutMs, false);
        for (uint8_t code : {0x3A, 0x3E, 0x3F, 0x46})
            BroadcastQuery(code, groupForm(code, group), kBroadcastItemTimeoutMs, false);
        for (int32_t firstScene = 0; firstScene < kScenesPerGroup; firstScene += kScenesPerNameQuery) {
            QueryBlock names = MakeQueryBlock(0x47);
            names[18] = static_cast<uint8_t>(group);
            tq::StoreU16LE(names.data() + 20, kScenesPerNameQuery);
            for (int32_t i = 0; i < kScenesPerNameQuery; ++i)
                tq::StoreU16LE(names.data() + 22 + 2 * i, static_cast<uint16_t>(firstScene + i));
            BroadcastQuery(0x47, names, kBroadcastItemTimeoutMs, false);
        }
        for (int32_t scene = 0; scene < kScenesPerGroup; ++scene) {
            QueryBlock content = MakeQueryBlock(0x48);
            content[18] = static_cast<uint8_t>(group);
            tq::StoreU16LE(content.data() + 19, static_cast<uint16_t>(scene));
            // An exchange that did not run ends the group's series.
            if (BroadcastQuery(0x48, content, kBroadcastItemTimeoutMs, false) == E_FAIL)
                break;
        }
        BroadcastQuery(0x4C, groupForm(0x4C, group), kBroadcastItemTimeoutMs, false);
    }
    return 0;
}

int32_t CProcessorVOP::DetectAllBroadcast(uint32_t mode, bool clearFirst)
{
    const int32_t basic = BroadcastBasicInfo();
    if (basic == hvn::E_NO_PRC_ANSWER) {
        if (!clearFirst)
            ClearCardData();
        return basic;
    }
    if (mode == 0 || mode == 1 || mode == 3)
        return basic;
    if (mode == 4) {
        BroadcastCode(0x62);
        BroadcastCode(0x64);
        BroadcastBoards(kBoardClassOutput, {0xA0, 0xA1, 0xA2, 0x90});
        return basic;
    }
    for (uint8_t code : {0x61, 0x66, 0x6C, 0x69, 0x67, 0x62, 0x63})
        BroadcastCode(code);
    BroadcastBoards(kBoardClassInput, {0x02, 0x01, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B});
    BroadcastCode(0x64);
    BroadcastBoards(kBoardClassOutput, {0xA0, 0xA1, 0xA2, 0x90});
    BroadcastCode(0x4A);
    BroadcastScreenGroups();
    return basic;
}

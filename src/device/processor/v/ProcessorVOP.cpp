// The V operations object: construction, the exchange shapes, the pacing
// delay and the processor-level queries and series.
#include "processor/v/ProcessorVOP.h"

#include <algorithm>
#include <cstring>

#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/ResultCodes.h"
#include "manager/DeviceInfo.h"
#include "manager/DeviceSetIO.h"
#include "processor/v/HwProcessorInfo.h"
#include "processor/v/ProcessorVInfo.h"
#include "processor/v/VBasicFields.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"
#include "tqcommon/Crc32.h"

namespace {

// Builds and sends queries and commands to V-family processors, and runs the longer detections as
// series of such queries. A typical query starts as a zeroed block with its info code set, goes
// out through Exchange, which repeats it while it stays unanswered, and has its reply handed by
// ParseReply to the analyser inside the V information object. The series read board and group
// lists from a processor's record there, so the record must have been added, and the lists filled,
// before they run. Results are negative on failure. The series differ in whether they stop at a
// failure, carry on, or ignore it.
constexpr int32_t kWebCrcLength = 4;
constexpr int32_t kScenesPerNameQuery = 16;
constexpr uint8_t kBoardClassInput = 4;
constexpr uint8_t kBoardKindAny = 7;

} // namespace

CProcessorVOP::CProcessorVOP(CDeviceInfo* info, CDeviceSetIO* io, COperationTable* table)
    : CProcessorOP(info, io), m_launcher(table)
{
    // Without V information m_pV stays null, and the methods that need it refuse or do nothing.
    // The cast is not checked at run time, so it relies on the object behind the interface being a
    // CProcessorVInfo. It must stay a static_cast: the interface is a second base, and the pointer
    // may need adjusting.
    if (m_pVInfo)
        m_pV = static_cast<CProcessorVInfo*>(m_pVInfo);
}

CProcessorVOP::~CProcessorVOP() = default;

// Null means either no V information or an index that detection has not added; callers cannot tell
// which. The record belongs to the map in CProcessorVInfo, so the pointer is dead once
// ClearDevices has run.
CHwProcessorInfo* CProcessorVOP::Record(uint32_t processor) const
{
    return m_pV ? m_pV->FindHwProcessor(processor) : nullptr;
}

void CProcessorVOP::ClearCardData()
{
    if (!m_pDeviceInfo)
        return;
    m_pDeviceInfo->ClearReceiverDetectData();
    m_pDeviceInfo->ClearFuncCardDetectData();
    m_pDeviceInfo->ClearModuleStateData();
    m_pDeviceInfo->ClearModuleMonitorData();
}

// ---- exchange shapes ------------------------------------------------------------

CProcessorVOP::QueryBlock CProcessorVOP::MakeQueryBlock(uint8_t infoCode)
{
    QueryBlock block{};
    block[6] = infoCode;
    return block;
}

// Asks up to kQueryAttempts times, but only while the result says no complete answer came in time;
// any other failure ends the loop at once. On failure the reply is left empty, so its size alone
// shows that nothing arrived.
int32_t CProcessorVOP::Exchange(uint32_t processor, const QueryBlock& block, std::vector<uint8_t>& reply)
{
    reply.clear();
    if (!m_pIO)
        return hvn::E_NO_DEVICE_OBJECT;
    int32_t result = E_FAIL;
    for (int attempt = 0; attempt < kQueryAttempts; ++attempt) {
        // Buffer and length are both set up again for each attempt, because the previous one may
        // have shrunk the vector to nothing and overwritten the length.
        reply.assign(size_t(kReplyCapacity), 0);
        int32_t length = kReplyCapacity;
        result = m_pIO->QueryCmd(static_cast<int32_t>(processor), kCmdQuery, 0, 0, 0, block.data(), kQueryBlockLength,
                                 kQueryTimeoutMs, reply.data(), &length);
        // The reported length is clamped to 0..4096 before it becomes a size, so a negative or
        // oversized value cannot stretch the vector beyond what was received into.
        reply.resize(result < 0 ? 0 : size_t(std::clamp(length, 0, kReplyCapacity)));
        if (!IsUnanswered(result))
            break;
    }
    return result;
}

// Uses m_pV without a test: the caller must have checked it, or hold a record from Record, which
// implies it.
int32_t CProcessorVOP::ParseReply(uint32_t processor, uint8_t infoCode, const std::vector<uint8_t>& reply)
{
    return m_pV->GetDetectAnalyser().Parse(infoCode, processor, reply.data(), static_cast<int32_t>(reply.size()));
}

int32_t CProcessorVOP::Query(uint32_t processor, uint8_t infoCode, const QueryBlock& block)
{
    // Tested before anything is sent, since without the V information there is no analyser to take
    // the reply.
    if (!m_pV)
        return hvn::E_NO_DEVICE_OBJECT;
    std::vector<uint8_t> reply;
    const int32_t result = Exchange(processor, block, reply);
    if (result < 0)
        return result;
    return ParseReply(processor, infoCode, reply);
}

// Needs only the command path, not the V information, because the reply is dropped.
int32_t CProcessorVOP::QueryInfoCode(uint32_t processor, uint8_t infoCode)
{
    std::vector<uint8_t> reply;
    return Exchange(processor, MakeQueryBlock(infoCode), reply);
}

int32_t CProcessorVOP::SendToProcessor(uint32_t processor, uint32_t cmd, const void* payload, int32_t length,
                                       uint8_t subCommand, uint8_t flags)
{
    if (!m_pIO)
        return hvn::E_NO_DEVICE_OBJECT;
    return m_pIO->SendCmd(static_cast<int32_t>(processor), cmd, subCommand, 0, flags, payload, length);
}

int32_t CProcessorVOP::SendToList(uint32_t cmd, const void* payload, int32_t length, const int32_t* processors,
                                  int32_t count, uint8_t flags)
{
    return SendCommand(cmd, payload, length, processors, count, flags);
}

// Values are gathered in a local vector and swapped in only when all of them fit, so on refusal
// `out` keeps its old content. For example {1, 256} returns the error and stores nothing, not even
// the 1.
int32_t CProcessorVOP::PackBytes(const std::vector<uint32_t>& values, std::vector<uint8_t>& out)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(values.size());
    for (uint32_t v : values) {
        if (v > 0xFF)
            return hvn::E_VALUE_TOO_WIDE;
        bytes.push_back(static_cast<uint8_t>(v));
    }
    out.swap(bytes);
    return 0;
}

// The 64-bit parameter type lets signed and unsigned 32-bit values be compared without wrapping:
// -1 is seen as negative and 65536 as too large, where a 16-bit cast would have made them 65535
// and 0.
int32_t CProcessorVOP::CheckWords(std::initializer_list<int64_t> values)
{
    for (int64_t v : values)
        if (v < 0 || v > 0xFFFF)
            return hvn::E_VALUE_TOO_WIDE;
    return 0;
}

// The address comes from the id stored in the record, not from the arguments, which only find the
// record. On failure the six bytes are left untouched. A slot of 0x0102 is stored as 02 01, and
// the other fields keep only their low byte.
int32_t CProcessorVOP::InputAddress(uint32_t processor, int32_t slot, int32_t input, uint8_t address[6])
{
    const SInputVideoRecord* record = m_pV ? m_pV->GetInputVideoRecord(processor, slot, input) : nullptr;
    if (!record)
        return hvn::E_NO_IO_AT_SLOT;
    const SInputVideoId id = record->id;
    tq::StoreU16LE(address, static_cast<uint16_t>(id.slot));
    address[2] = static_cast<uint8_t>(id.boardType);
    address[3] = static_cast<uint8_t>(id.boardVariant);
    address[4] = static_cast<uint8_t>(id.portType);
    address[5] = static_cast<uint8_t>(id.input);
    return 0;
}

// Same layout as InputAddress, with the output number in the last byte.
int32_t CProcessorVOP::OutputAddress(uint32_t processor, int32_t slot, int32_t output, uint8_t address[6])
{
    const SOutputVideoRecord* record = m_pV ? m_pV->GetOutputVideoRecord(processor, slot, output) : nullptr;
    if (!record)
        return hvn::E_NO_IO_AT_SLOT;
    const SOutputVideoId id = record->id;
    tq::StoreU16LE(address, static_cast<uint16_t>(id.slot));
    address[2] = static_cast<uint8_t>(id.boardType);
    address[3] = static_cast<uint8_t>(id.boardVariant);
    address[4] = static_cast<uint8_t>(id.portType);
    address[5] = static_cast<uint8_t>(id.output);
    return 0;
}

void CProcessorVOP::InsertDelay(int32_t milliseconds)
{
    if (!m_pV || !m_pDeviceInfo)
        return;
    const int32_t deviceClass = m_pDeviceInfo->GetDeviceClass();
    // On these classes the call returns without sleeping here, and the pause is sent even when it
    // is 0. The time travels as 16 bits, low byte first: 500 ms goes out as F4 01. The send result
    // is not reported.
    if (deviceClass == 17 || deviceClass == 18) {
        uint8_t payload[2];
        tq::StoreU16LE(payload, static_cast<uint16_t>(milliseconds));
        const int32_t all = -1;
        SendToList(kCmdDelay, payload, sizeof payload, &all, 1, 1);
        return;
    }
    if (milliseconds > 0)
        tq::SleepMs(milliseconds);
}

// ---- processor-level queries ------------------------------------------------------

int32_t CProcessorVOP::DetectSimpleInfo(uint32_t processor) { return Query(processor, 0x65, MakeQueryBlock(0x65)); }

// The reachable flag follows the exchange alone: a processor that answers with a reply the parser
// refuses still counts as reachable, while the parser's error is returned.
int32_t CProcessorVOP::DetectBasicInfo(uint32_t processor)
{
    CHwProcessorInfo* r = Record(processor);
    if (!r)
        return hvn::E_NO_DEVICE_OBJECT;
    std::vector<uint8_t> reply;
    const int32_t result = Exchange(processor, MakeQueryBlock(0x60), reply);
    if (result < 0) {
        r->SetReachable(false);
        return result;
    }
    r->SetReachable(true);
    return ParseReply(processor, 0x60, reply);
}

int32_t CProcessorVOP::DetectNetInfo(uint32_t processor) { return Query(processor, 0x61, MakeQueryBlock(0x61)); }

int32_t CProcessorVOP::DetectVSyncInfo(uint32_t processor) { return Query(processor, 0x66, MakeQueryBlock(0x66)); }

int32_t CProcessorVOP::DetectExtraInfo(uint32_t processor) { return Query(processor, 0x6C, MakeQueryBlock(0x6C)); }

int32_t CProcessorVOP::DetectPortGroupInfo(uint32_t processor)
{
    return Query(processor, 0x69, MakeQueryBlock(0x69));
}

int32_t CProcessorVOP::DetectRegularExtraInfo(uint32_t processor)
{
    return Query(processor, 0x6B, MakeQueryBlock(0x6B));
}

int32_t CProcessorVOP::DetectBoardCountInfo(uint32_t processor)
{
    return Query(processor, 0x62, MakeQueryBlock(0x62));
}

int32_t CProcessorVOP::DetectOtherInfo(uint32_t processor) { return Query(processor, 0x67, MakeQueryBlock(0x67)); }

int32_t CProcessorVOP::DetectInputListInfo(uint32_t processor)
{
    return Query(processor, 0x63, MakeQueryBlock(0x63));
}

int32_t CProcessorVOP::DetectOutputListInfo(uint32_t processor)
{
    return Query(processor, 0x64, MakeQueryBlock(0x64));
}

int32_t CProcessorVOP::DetectScreenGroupListInfo(uint32_t processor)
{
    return Query(processor, 0x4A, MakeQueryBlock(0x4A));
}

// Asks for the names of the group's scenes in chunks of at most 16 and stops at the first chunk
// whose reply the parser refuses. A list of 40 scenes takes three queries, of 16, 16 and 8. With
// no list or an empty one nothing is sent and the result is 0.
int32_t CProcessorVOP::DetectScreenGroupPresetSceneName(uint32_t processor, int32_t group)
{
    CHwProcessorInfo* r = Record(processor);
    if (!r)
        return hvn::E_NO_DEVICE_OBJECT;
    if (group < 0 || group > 255)
        return hvn::E_VALUE_TOO_WIDE;
    const SScreenGroupSceneList* list = r->GetScreenGroupSceneTotalInfo(group);
    if (!list || list->count == 0)
        return 0;
    int32_t result = 0;
    int32_t position = 0;
    // The count is read again after every chunk: the parser may change the list.
    while (position < int32_t(list->count)) {
        constexpr int32_t kListRoom = int32_t(sizeof list->scenes / sizeof list->scenes[0]);
        // The count comes from the device's data, so it is capped at the size of the scenes array
        // before it is used to index it.
        const int32_t count = std::min<int32_t>(int32_t(list->count), kListRoom);
        const int32_t chunk = std::min(count - position, kScenesPerNameQuery);
        // Reached when the list claims more scenes than the array holds: the loop condition stays
        // true after the last stored scene, and without this exit the loop would never end.
        if (chunk <= 0)
            break;
        // Byte 18 carries the group, bytes 20-21 the number of scenes asked for, and the 16-bit
        // scene numbers follow from byte 22. Sixteen of them end before byte 54, well inside the
        // 112-byte block.
        QueryBlock block = MakeQueryBlock(0x47);
        block[18] = static_cast<uint8_t>(group);
        tq::StoreU16LE(block.data() + 20, static_cast<uint16_t>(chunk));
        for (int32_t i = 0; i < chunk; ++i)
            tq::StoreU16LE(block.data() + 22 + 2 * i, list->scenes[position + i]);
        // A failed exchange shows as a parser failure on the empty reply.
        std::vector<uint8_t> reply;
        Exchange(processor, block, reply);
        result = ParseReply(processor, 0x47, reply);
        if (result < 0)
            return result;
        position += chunk;
        // Fetched again because parsing may have replaced or removed the list; the old pointer
        // must not be used for the next chunk.
        list = r->GetScreenGroupSceneTotalInfo(group);
        if (!list)
            break;
    }
    return result;
}

int32_t CProcessorVOP::DetectScreenGroupSceneOptionInfo(uint32_t processor, int32_t group)
{
    CHwProcessorInfo* r = Record(processor);
    if (!r)
        return hvn::E_NO_DEVICE_OBJECT;
    const SVBasicInfo* basic = r->GetProcessorBasicInfo();
    if (!basic)
        return hvn::E_NULL_ARG;
    // A processor whose feature byte is 0 is not asked, and that counts as success. This comes
    // before the range test, so such a processor gives 0 even for group 300.
    if (basic->features[vbasic::kFeatureSceneOption] == 0)
        return 0;
    if (group < 0 || group > 255)
        return hvn::E_VALUE_TOO_WIDE;
    QueryBlock block = MakeQueryBlock(0x4C);
    // Written low byte first, so the group lands in byte 19 and a 1 in byte 18: group 2 gives 00
    // 00 01 02 in bytes 16 to 19.
    tq::StoreU32LE(block.data() + 16, (uint32_t(group) << 24) | 0x10000u);
    return Query(processor, 0x4C, block);
}

// Sends one query straight to the command path, without the repeats of Exchange, and checks the
// reply's trailing CRC. *length is the capacity on entry and the data length without the CRC on
// success. A failed query leaves *length alone but has already cleared the buffer; after a length
// or CRC error *length is the received length, so callers must go by the result.
int32_t CProcessorVOP::DetectWebInfo(uint32_t processor, uint8_t* buffer, int32_t* length)
{
    if (!buffer || !length || *length <= 0)
        return hvn::E_NULL_ARG;
    if (!m_pIO)
        return hvn::E_NO_DEVICE_OBJECT;
    const QueryBlock block = MakeQueryBlock(0x73);
    const int32_t capacity = *length;
    std::memset(buffer, 0, size_t(capacity));
    int32_t received = capacity;
    const int32_t result = m_pIO->QueryCmd(static_cast<int32_t>(processor), kCmdWebInfo, 0, 0, 0, block.data(),
                                           kQueryBlockLength, kWebTimeoutMs, buffer, &received);
    if (result < 0)
        return result;
    // The path never copies past the capacity it was given.
    if (received > capacity)
        received = capacity;
    *length = received;
    if (received < kWebCrcLength)
        return hvn::E_MALFORMED;
    // The last four bytes are the CRC of everything before them: of 104 bytes received, 100 are
    // data and the CRC starts at offset 100. With exactly four received there is no data, and the
    // carried value must be 0 to pass.
    const int32_t dataLength = received - kWebCrcLength;
    const uint32_t carried = tq::LoadU32LE(buffer + dataLength);
    const uint32_t computed = dataLength > 0 ? Crc32(buffer, size_t(dataLength)) : 0;
    if (carried != computed)
        return hvn::E_CHECK_FAILED;
    // Wipes the CRC so that it is not left behind the data the caller gets.
    std::memset(buffer + dataLength, 0, size_t(kWebCrcLength));
    *length = dataLength;
    return 0;
}

// ---- series ---------------------------------------------------------------------

int32_t CProcessorVOP::DetectAllInputVideoInfo(uint32_t processor)
{
    CHwProcessorInfo* r = Record(processor);
    if (!r)
        return hvn::E_NO_DEVICE_OBJECT;
    std::vector<SVBoardListEntry> boards;
    r->ListBoards(boards, kBoardClassInput);
    if (boards.empty())
        return E_FAIL;
    bool anyFailed = false;
    int32_t result = 0;
    for (const SVBoardListEntry& b : boards) {
        result = DetectInputVideoInfo(processor, 0, 0, static_cast<int32_t>(b.slot));
        if (result < 0)
            anyFailed = true;
    }
    if (result < 0)
        return result;
    return anyFailed ? E_FAIL : result;
}

// Unlike the board walk above, this stops at the first failing step and returns its error; the
// steps after it are not asked.
int32_t CProcessorVOP::DetectOneInputVideoAllInfo(uint32_t processor, int32_t slot)
{
    using Step = int32_t (CProcessorVOP::*)(uint32_t, int32_t);
    static constexpr Step kSteps[] = {
        &CProcessorVOP::DetectInputVideoNameInfo,     &CProcessorVOP::DetectInputVideoSignalInfo,
        &CProcessorVOP::DetectInputVideoClipInfo,     &CProcessorVOP::DetectInputVideoEDIDInfo,
        &CProcessorVOP::DetectInputVideoSubtitleInfo, &CProcessorVOP::DetectInputVideoLogoInfo,
        &CProcessorVOP::DetectInputVideoColorInfo,
    };
    int32_t result = 0;
    for (Step step : kSteps) {
        // The calls go through member pointers to virtual methods, so a derived class's override
        // is the one that runs.
        result = (this->*step)(processor, slot);
        if (result < 0)
            return result;
    }
    return result;
}

int32_t CProcessorVOP::DetectAllBoardVersionInfo(uint32_t processor)
{
    CHwProcessorInfo* r = Record(processor);
    if (!r)
        return hvn::E_NO_DEVICE_OBJECT;
    const int32_t count = DetectBoardCountInfo(processor);
    if (count < 0)
        return count;
    // The boards are rebuilt after the count query has succeeded and before they are listed, so
    // that the walk below does not use the board list from before the query.
    r->RebuildBoards();
    std::vector<SVBoardListEntry> boards;
    r->ListBoards(boards, kBoardKindAny);
    // Version query results are ignored: one silent board neither stops the walk nor changes the
    // result, so 0 does not mean that every version was read.
    for (const SVBoardListEntry& b : boards)
        DetectVersionInfo(processor, static_cast<int32_t>(b.slot));
    return 0;
}

// Runs all eleven group queries whatever fails. If the final HDR query fails its error is
// returned; if only earlier ones failed the result is E_FAIL, which hides their codes. An unknown
// processor gives E_NULL_ARG here, not the E_NO_DEVICE_OBJECT of the other series.
int32_t CProcessorVOP::DetectOneGroupTotalInfo(uint32_t processor, int32_t group)
{
    if (!Record(processor))
        return hvn::E_NULL_ARG;
    bool anyFailed = false;
    auto run = [&](int32_t result) {
        if (result < 0)
            anyFailed = true;
    };
    run(DetectScreenGroupNameInfo(processor, group));
    run(DetectScreenGroupEDIDInfo(processor, group));
    run(DetectScreenGroupColorInfo(processor, group));
    run(DetectScreenGroupOutputSpliceInfo(processor, group));
    run(DetectScreenGroupCuttingLineInfo(processor, group));
    run(DetectScreenStateInfo(processor, group));
    run(DetectGroupSplicePortInfo(processor, group, 3));
    run(DetectScreenGroupLayerInfo(processor, group));
    run(DetectScreenGroupSceneTotalInfo(processor, group));
    run(DetectScreenGroupExactColorInfo(processor, group));
    const int32_t last = DetectScreenGroupHdrInfo(processor, group);
    if (last < 0)
        return last;
    return anyFailed ? E_FAIL : last;
}

// The current group is taken from the record as last detected; the processor is not asked for it
// first.
int32_t CProcessorVOP::DetectCurrentGroupTotalInfo(uint32_t processor)
{
    CHwProcessorInfo* r = Record(processor);
    if (!r)
        return hvn::E_NO_DEVICE_OBJECT;
    return DetectOneGroupTotalInfo(processor, static_cast<int32_t>(r->GetCurrentScreenGroup()));
}

int32_t CProcessorVOP::DetectAllGroupTotalInfo(uint32_t processor)
{
    CHwProcessorInfo* r = Record(processor);
    if (!r)
        return hvn::E_NO_DEVICE_OBJECT;
    const SVScreenGroupList* list = r->GetScreenGroupListInfo();
    if (!list || !list->hasNumbers)
        return hvn::E_NO_GROUP_LIST_V;
    // The detections below may replace the list: walk a copy.
    const std::vector<uint8_t> groups = list->numbers;
    // A list that was received but holds no groups is a failure here, whereas
    // DetectAllScreenGroupNameInfo returns 0 for it.
    if (groups.empty())
        return E_FAIL;
    int32_t result = 0;
    int32_t failure = 0;
    for (uint8_t group : groups) {
        result = DetectOneGroupTotalInfo(processor, group);
        if (result < 0)
            result = DetectOneGroupTotalInfo(processor, group);
        // Only a group that failed twice is remembered, so later successes cannot hide it: if
        // group 2 of 1, 2, 3 fails both times, its error is returned although group 3 succeeded.
        if (result < 0)
            failure = result;
    }
    return failure < 0 ? failure : result;
}

// Stops at the first group that fails, without a second try. The numbers are copied first, so the
// walk does not depend on the stored list staying unchanged during the queries.
int32_t CProcessorVOP::DetectAllScreenGroupNameInfo(uint32_t processor)
{
    CHwProcessorInfo* r = Record(processor);
    if (!r)
        return hvn::E_NO_DEVICE_OBJECT;
    const SVScreenGroupList* list = r->GetScreenGroupListInfo();
    if (!list || !list->hasNumbers)
        return hvn::E_NO_GROUP_LIST_V;
    const std::vector<uint8_t> groups = list->numbers;
    for (uint8_t group : groups) {
        const int32_t result = DetectScreenGroupNameInfo(processor, group);
        if (result < 0)
            return result;
    }
    return 0;
}

// The module state of every card of one port: one quick exchange collects
// each card's 40-byte module-state record (presence map and status), the
// module table of each card (block 7, page 6 of card memory) places its
// modules, and the card store gets one module-state record per card with an
// entry per module position found.
//
// Replies and module tables are untrusted: frames are taken only whole,
// table entries only within the table's 768 used bytes, and result lists
// stop at their 1024 entries.
#include "receiver/ReceiverOP.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/IDeviceInfo.h"
#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ModuleDataParams.h"
#include "TQHVNDevice/ModuleStateData.h"
#include "TQHVNDevice/ResultCodes.h"
#include "core/DeviceLink.h"
#include "manager/DeviceSetIO.h"
#include "rcvpacket/ControlPacks.h"
#include "rcvpacket/QuickDetectManForModuleState.h"
#include "tqcommon/Assert.h"
#include "tqcommon/ByteReader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kStateTimeoutMs = 200;
constexpr int32_t kStateQuickTimeoutMs = 500;
constexpr int32_t kStateQuickTimeoutExMs = 800;
constexpr uint8_t kTableBlock = 7;
constexpr uint8_t kTablePage = 6;
constexpr size_t kBodySize = 5;
constexpr size_t kReplyValidByte = 9;   // bit 1 of this quick-reply byte: records follow

using Record = std::vector<uint8_t>;   // one card's 40-byte module-state record

bool PresenceBit(const Record& r, int position, int group)
{
    const int bit = 8 * position + group;
    return (r[modulestate::kPresenceMap + size_t(bit / 8)] >> (bit % 8)) & 1;
}

void PutI32(uint8_t* at, int32_t v) { tq::StoreU32LE(at, uint32_t(v)); }

// The indexes of the `n` cards the store holds on the port, ascending;
// 0 to n - 1 where the store does not give exactly n.
std::vector<int32_t> HeldPlaces(IReceiverInfo& store, int32_t scIndex, int32_t portIndex, int32_t n)
{
    std::vector<SRcvCardRecord*> held;
    store.FindReceivers2(scIndex, portIndex, -1, held);
    std::vector<int32_t> places;
    for (const SRcvCardRecord* card : held) {
        if (card)
            places.push_back(rcvcard::RcvIndex(*card));
    }
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    if (int32_t(places.size()) != n) {
        places.resize(size_t(std::max(n, 0)));
        for (int32_t t = 0; t < n; ++t)
            places[size_t(t)] = t;
    }
    return places;
}

} // namespace

void CReceiverOP::FillModuleStateEntries(const uint8_t* table, const uint8_t* record, bool korvish,
                                         SRcvModuleStateRecord& state)
{
    using namespace modulestate;
    const Record r(record, record + kRecordSize);
    const uint8_t status = (r[kStatus] & kStatusValid) ? 1 : 0;
    // A card without valid module data reports no module present.
    Record presence = r;
    if (!status)
        std::fill(presence.begin() + kPresenceMap, presence.end(), 0);

    state.entries.clear();
    if (korvish) {
        state.entries.resize(size_t(kPositions * kGroups));
        for (int i = 0; i < kPositions; ++i) {
            for (int g = 0; g < kGroups; ++g) {
                SRcvModuleStateEntry& e = state.entries[size_t(i * kGroups + g)];
                std::memset(e.bytes, 0, sizeof e.bytes);
                if (PresenceBit(presence, i, g)) {
                    e.bytes[rcvmodulestate::kModuleIndex] = uint8_t(i);
                    e.bytes[rcvmodulestate::kModuleGroup] = uint8_t(g);
                    e.bytes[rcvmodulestate::kPresent] = 1;
                }
                e.bytes[rcvmodulestate::kStatus] = status;
            }
        }
        return;
    }

    // Entries the table holds within its used bytes.
    const size_t room = (kTableUsedBytes - kTableEntries) / kTableEntrySize;
    const size_t entries = std::min<size_t>(table[kTableCount], room);
    for (int i = 0; i < kPositions; ++i) {
        const int module = ModuleAtPosition(i);
        for (int g = 0; g < kGroups; ++g) {
            const uint8_t* found = nullptr;
            for (size_t k = 0; k < entries && !found; ++k) {
                const uint8_t* t = table + kTableEntries + k * kTableEntrySize;
                if (t[0] == module && t[1] == g)
                    found = t;
            }
            if (!found)
                continue;
            SRcvModuleStateEntry e;
            std::memset(e.bytes, 0, sizeof e.bytes);
            const int32_t x = tq::LoadU16BE(found + 2);
            const int32_t y = tq::LoadU16BE(found + 4);
            const int32_t w = tq::LoadU16BE(found + 6);
            const int32_t h = tq::LoadU16BE(found + 8);
            e.bytes[rcvmodulestate::kModuleIndex] = found[0];
            e.bytes[rcvmodulestate::kModuleGroup] = found[1];
            e.bytes[rcvmodulestate::kPresent] = PresenceBit(presence, i, g) ? 1 : 0;
            e.bytes[rcvmodulestate::kStatus] = status;
            PutI32(e.bytes + rcvmodulestate::kLeft, x);
            PutI32(e.bytes + rcvmodulestate::kTop, y);
            PutI32(e.bytes + rcvmodulestate::kRight, x + w);
            PutI32(e.bytes + rcvmodulestate::kBottom, y + h);
            state.entries.push_back(e);
        }
    }
}

int32_t CReceiverOP::CollectModuleStates(int32_t scIndex, int32_t portIndex, uint8_t mode, int32_t cards,
                                         int32_t quickTimeoutMs, std::vector<uint8_t>& records, int32_t& found)
{
    using namespace modulestate;
    found = 0;
    const uint8_t body[kBodySize] = {uint8_t(mode == RCV_MODULE_STATE_REFRESH ? 2 : 1), 0, 0, 0, 0};
    const int32_t deviceClass = m_pDeviceInfo->GetDeviceClass();
    if (deviceClass == kClassInfoOnly || deviceClass == kClassRawProcessor) {
        // One frame a card; a record only from a frame that says it is valid.
        const int32_t capacity = cards * int32_t(cardpack::kModuleStateFrameSize);
        std::vector<uint8_t> reply(size_t(capacity), 0);
        int32_t replyLength = 0;
        QueryPack(
            scIndex, portIndex, kCmdModuleInfo, 0, kStateTimeoutMs,
            [&](int* length, uint8_t** pack) {
                return BuildQuickDetectPack(length, pack, cardpack::kQuickModuleState, body, int(kBodySize));
            },
            reply.data(), capacity, &replyLength);
        const int32_t frames = std::max(0, replyLength) / int32_t(cardpack::kModuleStateFrameSize);
        records.assign(size_t(frames) * kRecordSize, 0);
        for (int32_t i = 0; i < frames; ++i) {
            const uint8_t* f = reply.data() + size_t(i) * cardpack::kModuleStateFrameSize + kFrameRecord;
            if (f[kStatus] & kStatusValid)
                std::memcpy(records.data() + size_t(i) * kRecordSize, f, kRecordSize);
        }
        found = frames;
        return 0;
    }

    CQuickDetectManForModuleState builder(m_pDeviceInfo);
    uint8_t request[CQuickDetectManBase::kRequestBufferSize] = {};
    int32_t requestLength = 0;
    if (!builder.BuildDetectPack(request, &requestLength, true, nullptr, 0, body, uint16_t(kBodySize))
        || request[cardpack::kCommand + 2] > 55)
        return hvn::E_BAD_ARG;
    request[cardpack::kCommand] = static_cast<uint8_t>(portIndex);
    std::vector<uint8_t> reply(kQuickDetectReplySize, 0);
    int32_t replyLength = kQuickDetectReplySize;
    const int32_t result = m_pIO->QueryCmd(scIndex, kCmdQuickDetect, 0, static_cast<uint16_t>(portIndex), 2, request,
                                           requestLength, quickTimeoutMs, reply.data(), &replyLength);
    if (result < 0)
        return result;
    replyLength = std::clamp(replyLength, 0, kQuickDetectReplySize);
    if (replyLength <= int32_t(kReplyValidByte) || !(reply[kReplyValidByte] & 0x02))
        return 0;   // no record follows
    const int32_t room = std::max<int32_t>(1, replyLength / int32_t(CQuickDetectManBase::kReplyRecordSize));
    records.assign(size_t(room) * kRecordSize, 0);
    int32_t parsed = 0;
    const int32_t parsedResult = builder.ParseReply(reply.data(), replyLength, records.data(), &parsed);
    if (parsedResult != 0)
        return parsedResult;
    found = std::clamp(parsed, 0, room);
    return 0;
}

int32_t CReceiverOP::ReadPortModuleStateCommon(int32_t scIndex, int32_t portIndex, SDetectModuleStateParam* param,
                                               EModuleStateReader reader)
{
    if (!param)
        return hvn::E_BAD_ARG;
    // The readers serve one port of one sending card.
    if (scIndex == -1 || portIndex == -1) {
        TQ_ASSERT_MSG(false, "scIndex != -1 && portIndex != -1");
        return hvn::E_BAD_ARG;
    }
    if (portIndex < 0 || portIndex > 0xFF)
        return hvn::E_VALUE_TOO_WIDE;
    if (!m_pIO || !m_pReceiverInfo || !m_pDeviceInfo)
        return hvn::E_NULL_ARG;
    const bool ex = reader == EModuleStateReader::Ex;
    const bool korvish = reader == EModuleStateReader::Korvish;
    IReceiverInfo& store = *m_pReceiverInfo;
    const uint8_t mode = param->mode;

    const int32_t n = ex ? store.GetCountEx2(scIndex, portIndex) : store.GetCountEx(scIndex, portIndex);
    if (n <= 0) {
        if (ex) {
            store.RemoveModuleStatesEx(scIndex, portIndex, -1);
            store.RemoveModuleMonitorsEx(scIndex, portIndex, -1);
        } else {
            store.RemoveModuleStates(scIndex, portIndex, -1);
            store.RemoveModuleMonitors(scIndex, portIndex, -1);
        }
        return 1;
    }
    if (mode != RCV_MODULE_STATE_REFRESH) {
        if (ex)
            store.RemoveModuleStatesEx(scIndex, portIndex, -1);
        else
            store.RemoveModuleStates(scIndex, portIndex, -1);
    }

    // The cards answer in chain order, each with a record that names no
    // card: the t-th record is the t-th card held, which is card t unless
    // a card that does not answer stands before it.
    const std::vector<int32_t> places = HeldPlaces(store, scIndex, portIndex, n);
    std::vector<uint8_t> records;
    int32_t found = 0;
    const int32_t collected = CollectModuleStates(scIndex, portIndex, mode, n,
                                                  ex ? kStateQuickTimeoutExMs : kStateQuickTimeoutMs, records, found);
    if (collected != 0)
        return collected;
    if (found != n)
        return E_FAIL;
    if (ex)
        ReportProgress(kOpModuleState, 0.1f);

    const int32_t tableId = ex ? scIndex : (m_pProcessorInfo ? m_pProcessorInfo->GetIdByIndex(scIndex) : scIndex);
    std::vector<uint8_t> table(modulestate::kTableBytes, 0);
    for (int32_t t = 0; t < n; ++t) {
        if (ex)
            ReportProgress(kOpModuleState, 0.1f + 0.9f * float(t) / float(n));
        const uint8_t* r = records.data() + size_t(t) * modulestate::kRecordSize;
        std::fill(table.begin(), table.end(), 0);
        const int32_t place = places[size_t(t)];
        const int32_t read = ReadRcvBlock(tableId, portIndex, place, kTableBlock, kTablePage,
                                          int32_t(modulestate::kTableBytes), table.data());
        if (read < 0)
            return read;
        const SRcvCardRecord* card = store.GetInfoEx(scIndex, portIndex, place);
        if (!card)
            continue;
        SRcvModuleStateRecord* state = store.FindModuleStateInfo(tableId, portIndex, place);
        const bool valid = (r[modulestate::kStatus] & modulestate::kStatusValid) != 0;

        if (mode == RCV_MODULE_STATE_REFRESH && state) {
            for (SRcvModuleStateEntry& e : state->entries)
                e.bytes[rcvmodulestate::kRefresh] = valid ? 1 : 0;
            // Every counted place names the refreshed record, so a caller
            // never reads a pointer left from an earlier run.
            if (valid && param->count >= 0 && param->count < RCV_MODULE_RESULT_ENTRIES) {
                param->results[param->count] = state;
                param->count = param->count + 1;
            }
            continue;
        }
        if (!state && mode != RCV_MODULE_STATE_BUILD)
            continue;

        std::unique_ptr<SRcvModuleStateRecord> made;
        if (!state) {
            made = std::make_unique<SRcvModuleStateRecord>();
            state = made.get();
        }
        state->scIndex = rcvcard::ScIndex(*card);
        state->portIndex = rcvcard::PortIndex(*card);
        state->rcvIndex = rcvcard::RcvIndex(*card);
        const int32_t x = rcvcard::GetI32(*card, rcvcard::kX);
        const int32_t y = rcvcard::GetI32(*card, rcvcard::kY);
        state->x = x;
        state->y = y;
        state->right = x + rcvcard::GetI32(*card, rcvcard::kWidth);
        state->bottom = y + rcvcard::GetI32(*card, rcvcard::kHeight);
        FillModuleStateEntries(table.data(), r, korvish, *state);
        made.release();
        store.AddModuleState(state);
        if (param->count >= 0 && param->count < RCV_MODULE_RESULT_ENTRIES) {
            param->results[param->count] = state;
            param->count = param->count + 1;
        }
    }
    return 0;
}

int32_t CReceiverOP::ReadPortModuleState(int32_t scIndex, int32_t portIndex, SDetectModuleStateParam* param)
{
    return ReadPortModuleStateCommon(scIndex, portIndex, param, EModuleStateReader::Plain);
}

int32_t CReceiverOP::ReadPortModuleStateEx(int32_t scIndex, int32_t portIndex, SDetectModuleStateParam* param)
{
    return ReadPortModuleStateCommon(scIndex, portIndex, param, EModuleStateReader::Ex);
}

int32_t CReceiverOP::KorvishReadPortModuleState(int32_t scIndex, int32_t portIndex, SDetectModuleStateParam* param)
{
    return ReadPortModuleStateCommon(scIndex, portIndex, param, EModuleStateReader::Korvish);
}

int32_t CReceiverOP::KorvishDetectModuleStateInfos(int32_t scIndex, int32_t portIndex, SDetectModuleStateParam& param)
{
    return m_launcher.Launch(kOpModuleState, param.marker != nullptr, [this, scIndex, portIndex, &param] {
        return ModuleStateWorker(scIndex, portIndex, param, true);
    });
}

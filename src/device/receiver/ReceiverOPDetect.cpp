// Detection of the receiving cards: one card by a card query, every card of
// the selected ports by the quick detection (one request per port, or one per
// port for several sending cards at once) or card by card where the device
// cannot answer a quick detection; and the field lists the quick detection
// asks for.
#include "receiver/ReceiverOP.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/IDeviceInfo.h"
#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ResultCodes.h"
#include "core/CmdReply.h"
#include "core/DeviceLink.h"
#include "link/DeviceChainIO.h"
#include "manager/DeviceSetIO.h"
#include "rcvpacket/ControlPacks.h"
#include "rcvpacket/QuickDetectMan.h"
#include "receiver/ReceiverInfo.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

bool AllSenders(int32_t scIndex) { return scIndex == -1 || scIndex == 0xFFFF; }
bool AllPorts(int32_t portIndex) { return portIndex == -1 || portIndex == 255; }

// --- the quick-detection field lists ------------------------------------------

struct SFieldList {
    int32_t type;
    bool needs32;  // the caller's room must be at least 32
    std::vector<int32_t> ids;
};

const std::vector<SFieldList>& FieldLists()
{
    static const std::vector<SFieldList> lists = {
        {1, true, {0, 1, 8, 33, 2, 6, 22, 23, 37, 44, 38, 45, 47, 48, 34, 11, 51, 13, 14, 15, 10, 52, 59, 60}},
        {2, true, {0, 1, 8, 33, 2, 6, 22, 23, 37, 44, 38, 45, 47, 48, 34, 11, 51, 13, 14, 15, 52, 57, 58, 10, 21, 35}},
        {4, true, {0, 1, 8, 33, 2, 6, 23, 45, 34, 11, 13, 28, 3, 25, 26, 30, 27, 10, 59, 61}},
        {5, true, {0, 1, 8, 33, 2, 6, 22, 23, 37, 44, 38, 45, 47, 48, 34, 11, 51, 13, 14, 15, 20, 9, 10, 52}},
        {8, true, {0, 1, 8, 33, 2, 6, 22, 23, 37, 44, 38, 45, 47, 48, 34, 11, 51, 10, 52, 53}},
        {9, true, {0, 1, 8, 33, 2, 22, 23, 37, 44, 38, 45, 47, 48, 34, 11, 51, 13, 9, 10, 52, 31}},
        {10, true, {0, 1, 2, 8, 6, 10, 11, 13, 23, 31, 33, 38, 42, 44, 45, 47, 49, 50, 51, 57, 59, 61, 58}},
        {11, true, {0, 1, 2, 8, 3, 10, 11, 13, 23, 25, 26, 27, 28, 30, 31, 33, 34, 45, 59, 61, 65, 66, 67}},
        {12, true, {0, 1, 8, 33, 13, 14, 15, 20, 17, 23, 35, 47, 21}},
        {13, true, {0, 1, 8, 33, 23, 47, 48, 34, 11, 51, 13, 10, 52, 59, 60, 64, 35}},
        {20, true, {0, 1, 8, 2, 3, 4, 6, 40, 42, 45, 38, 49, 22, 25, 26, 27, 28, 39, 11, 30, 47, 53}},
        {21, true, {1, 9, 8, 5, 12, 29, 37, 44, 50, 31, 32, 33, 34, 35, 36, 46, 10, 43}},
        {22, false, {0, 23, 1, 8, 33, 6, 2, 3, 11, 25, 42, 55, 56, 57}},
        {23, false, {0, 1, 8, 33, 2, 6, 22, 23, 37, 44, 38, 45, 47, 48, 34, 11, 51, 13, 15}},
        {24, false, {23, 1}},
        {25, false, {69, 70, 71, 72, 73, 74, 75, 76, 78, 18}},
        {26, false, {85}},
        {27, false, {86}},
    };
    return lists;
}

// Room a type marked so must offer, whatever its list's length.
constexpr int32_t kLeastRoom = 32;

// --- the card record of a card query ------------------------------------------

constexpr int32_t kRecordSize = static_cast<int32_t>(RCV_DETECT_DATA_SIZE);
constexpr size_t kTypeDetail = 0x02;      // FPGA major, or a type detail of type 4
constexpr size_t kFeatureByte = 0x85;     // bit 3: a type-4 card of the newer kind
constexpr size_t kModelBytesEnd = 0x25;   // model bytes 0x1E..0x25, cleared for the oldest cards

// The oldest cards: their records carry no valid length and their versions
// differ in form.
bool IsOldestType(uint8_t type)
{
    switch (type) {
    case 0: case 1: case 2: case 3: case 11: case 12: case 14: case 15:
        return true;
    default:
        return false;
    }
}

// Types whose firmware version decides between codes.
bool IsVersionedType(uint8_t type)
{
    return type == 7 || type == 8 || type == 9 || type == 10 || type == 13 || type > 16;
}

void ClearFrom(uint8_t* r, int32_t from)
{
    if (from >= 0 && from < kRecordSize)
        std::memset(r + from, 0, size_t(kRecordSize - from));
}

// The record's valid length from its own field; -1 (keep everything) when
// it names more than the record holds.
int32_t LengthField(const uint8_t* r)
{
    const int32_t length = tq::LoadU16BE(r + rcvdetect::kValidLengthBE);
    return length > kRecordSize - 1 ? -1 : length;
}

// f(n) of the card-by-card walk's progress: the share of a port done after
// n cards (most ports hold few cards).
double CardsShare(int32_t n)
{
    if (n < 10)
        return n / 10.0 * 0.6;
    if (n <= 99)
        return 0.6 + (n - 10) / 90.0 * 0.3;
    return 0.9 + (n - 100) / 924.0 * 0.1;
}

// Entries of the block that take record pointers.
int32_t ResultEntries(const SQuickDetectRcvsParam& param)
{
    return std::clamp<int32_t>(param.count, 0, RCV_DETECT_RESULT_ENTRIES);
}

void HandOut(SQuickDetectRcvsParam& param, int32_t entries, int32_t& found, SRcvCardRecord* record)
{
    if (found < entries)
        param.results[found] = record;
    ++found;
}

// The places of a quick detection's records on their port, -1 for a record
// dropped. Each record holds its card's own index (field 23, in every field
// list the detections use), which places it: records that came out of
// order (datagrams reordered on the way), or with one lost before them,
// land at their own cards' places. A record that names no place of a port
// (1024 or more), or a place an earlier record of the reply took (a copy
// doubled on the way), is dropped. Where no record names an index but 0
// and there are several (the field not kept), they are counted in the
// order they came.
std::vector<int32_t> PlacesOf(const SRcvDetectData* cards, int32_t count)
{
    const size_t n = static_cast<size_t>(std::max(count, 0));
    auto ownOf = [cards](size_t k) { return int32_t(tq::LoadU16BE(cards[k].bytes + rcvdetect::kCardIndexBE)); };
    bool indexed = n == 1;
    for (size_t k = 0; k < n && !indexed; ++k)
        indexed = ownOf(k) != 0;
    std::vector<int32_t> places(n);
    std::set<int32_t> taken;
    for (size_t k = 0; k < n; ++k) {
        const int32_t own = ownOf(k);
        if (!indexed)
            places[k] = int32_t(k);
        else
            places[k] = own < CReceiverOP::kMaxCardsPerPort && taken.insert(own).second ? own : -1;
    }
    return places;
}

// The index a card query's record names as its card's own, or -1 where the
// record does not keep it (the oldest cards, a record without its valid
// length or one too short to hold the field).
int32_t OwnIndexOf(const SRcvDetectData& card)
{
    if (IsOldestType(card.bytes[rcvdetect::kTypeCode]) || (card.bytes[rcvdetect::kFlags] & rcvdetect::kFlagHasLength) == 0)
        return -1;
    const int32_t length = LengthField(card.bytes);
    if (length >= 0 && length < int32_t(rcvdetect::kCardIndexBE + 2))
        return -1;
    return tq::LoadU16BE(card.bytes + rcvdetect::kCardIndexBE);
}

// A card query whose answer could not be read is asked again this often
// before the walk takes the card for the end of the cable.
constexpr int kGarbledRetries = 2;

} // namespace

int32_t CReceiverOP::GetAnswerFaultCounts(uint64_t& late, uint64_t& garbled)
{
    late = m_otherCardAnswers.load();
    garbled = m_garbledRecords.load();
    std::vector<CDeviceChainIO*> chains;
    if (m_pIO && m_pIO->GetChains(chains)) {
        for (CDeviceChainIO* chain : chains) {
            if (!chain)
                continue;
            late += chain->GetLateCount();
            garbled += chain->GetGarbledCount();
        }
    }
    return 0;
}

uint64_t CReceiverOP::GarbledCount()
{
    uint64_t late = 0;
    uint64_t garbled = 0;
    GetAnswerFaultCounts(late, garbled);
    return garbled;
}

uint64_t CReceiverOP::LateCount()
{
    uint64_t late = 0;
    uint64_t garbled = 0;
    GetAnswerFaultCounts(late, garbled);
    return late;
}

// --- one card -------------------------------------------------------------------

int32_t CReceiverOP::NormaliseCardReply(const uint8_t* reply, int32_t replyLength, int32_t rcvIndex,
                                        SRcvDetectData& record)
{
    if (!reply || replyLength < kReplyRecordOffset + kRecordSize)
        return hvn::E_REPLY_INCOMPLETE;
    SRcvDetectData r;
    std::memcpy(r.bytes, reply + kReplyRecordOffset, RCV_DETECT_DATA_SIZE);
    uint8_t* b = r.bytes;
    const uint8_t received0 = b[rcvdetect::kFlags];
    const bool hasLength = (received0 & rcvdetect::kFlagHasLength) != 0;
    // The oldest cards queried as card 0 with 0xFF in byte 0 give their type
    // and version further in the reply.
    const bool versionBehind = received0 == 0xFF && rcvIndex == 0;
    if (versionBehind && replyLength <= kReplyOldFpgaMinor)
        return hvn::E_REPLY_INCOMPLETE;

    uint8_t type = b[rcvdetect::kTypeCode];
    if (type == 4 && (b[kFeatureByte] & 0x08) != 0)
        type = 7;

    // Bytes beyond the valid length are no data of the card.
    if (!IsOldestType(type)) {
        int32_t length = -1;
        if (type == 4) {
            if (b[kTypeDetail] == 13 && (b[kTypeDetail + 1] == 19 || b[kTypeDetail + 1] == 20))
                length = 134;
            else
                length = hasLength ? LengthField(b) : 102;
        } else if (hasLength) {
            length = LengthField(b);
        } else {
            length = IsVersionedType(type) ? 130 : 102;
        }
        ClearFrom(b, length);
    }

    if (IsVersionedType(type)) {
        const uint8_t major = b[rcvdetect::kFirmwareMajor];
        const uint8_t minor = b[rcvdetect::kFirmwareMinor];
        if (major > 2 || (major == 2 && minor > 94)) {
            if (type == 8)
                type = 33;
            else if (type == 136 && (b[rcvdetect::kLoadBits] & 0x01) == 0)
                type = 8;
        }
    }

    auto takeVersionBehind = [&]() {
        b[rcvdetect::kFpgaMajor] = reply[kReplyOldFpgaMajor];
        b[rcvdetect::kFpgaMinor] = reply[kReplyOldFpgaMinor];
        const uint8_t oldType = reply[kReplyOldType];
        type = (oldType >= 1 && oldType <= 3) ? oldType : 0;
    };
    if (IsOldestType(type)) {
        if (rcvIndex == 0) {
            std::memset(b + rcvdetect::kModelBytes, 0, kModelBytesEnd - rcvdetect::kModelBytes + 1);
            if (received0 == 0xFF) {
                takeVersionBehind();
            } else {
                type = 1;
                b[rcvdetect::kFpgaMajor] = static_cast<uint8_t>(received0 >> 4);
                b[rcvdetect::kFpgaMinor] = static_cast<uint8_t>(received0 & 0x0F);
            }
        }
    } else if (received0 == 0xFF) {
        if (rcvIndex == 0)
            takeVersionBehind();
    } else if (type == 4 && b[rcvdetect::kFirmwareMajor] != 0 && b[kTypeDetail] == 9
               && (b[kTypeDetail + 1] == 50 || b[kTypeDetail + 1] == 52)) {
        type = 8;
    }

    b[rcvdetect::kTypeCode] = type;
    record = r;
    return 0;
}

int32_t CReceiverOP::DetectOne(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SRcvCardRecord** record)
{
    return QueryCard(scIndex, portIndex, rcvIndex, kCardQueryTimeoutMs, record);
}

int32_t CReceiverOP::DetectOneAgain(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SRcvCardRecord** record)
{
    return QueryCard(scIndex, portIndex, rcvIndex, m_cardAnswers.AgainWait(kCardQueryTimeoutMs), record);
}

int32_t CReceiverOP::QueryCard(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t waitMs,
                               SRcvCardRecord** record)
{
    // One card is meant: no wildcards, nothing outside the wire's fields.
    if (!record || scIndex == -1 || AllPorts(portIndex) || rcvIndex == -1 || rcvIndex == 0xFFFF)
        return hvn::E_BAD_ARG;
    if (portIndex < 0 || portIndex > 0xFF || rcvIndex < 0 || rcvIndex > 0xFFFF)
        return hvn::E_VALUE_TOO_WIDE;
    if (!m_pIO || !m_pReceiverInfo)
        return hvn::E_NULL_ARG;

    int length = 0;
    uint8_t* raw = nullptr;
    const int32_t built = BuildCardQueryPack(&length, &raw, rcvIndex);
    std::unique_ptr<uint8_t[]> pack(raw);
    if (built != 0)
        return built;
    std::vector<uint8_t> reply(kCardQueryReplySize, 0);
    int32_t replyLength = kCardQueryReplySize;
    const int64_t sentMs = tq::NowMs();
    const int32_t result = m_pIO->QueryCmd(scIndex, kCmdCardQuery, 0, static_cast<uint16_t>(portIndex), 0,
                                           pack.get(), length, waitMs, reply.data(), &replyLength);
    if (result < 0)
        return result;
    const int64_t tookMs = tq::NowMs() - sentMs;

    SRcvDetectData card;
    const int32_t normalised = NormaliseCardReply(reply.data(), std::clamp(replyLength, 0, kCardQueryReplySize),
                                                  rcvIndex, card);
    if (normalised != 0) {
        ++m_garbledRecords;
        return normalised;
    }
    // An answer of another card (a late answer to an earlier query, taken by
    // this one) says nothing of the card asked: it is dropped and counted.
    const int32_t own = OwnIndexOf(card);
    if (own >= 0 && own != rcvIndex) {
        ++m_otherCardAnswers;
        return hvn::E_REPLY_MISMATCH;
    }
    m_cardAnswers.Answered(tookMs);
    auto stored = std::make_unique<SRcvCardRecord>();
    std::memset(stored->bytes, 0, sizeof stored->bytes);
    CReceiverInfo::ConvertDetectData(card, *stored);
    rcvcard::SetKeys(*stored, scIndex, portIndex, rcvIndex);
    if (!m_pReceiverInfo->AddReceiver(stored.get()))
        return hvn::E_BAD_ARG;
    *record = stored.release();
    return result;
}

// --- a walk of a port's cards ----------------------------------------------------

int32_t CReceiverOP::PlacesHeld(int32_t position, int32_t sender, int32_t portIndex)
{
    if (!m_pReceiverInfo || position < 0 || sender < 0 || portIndex < 0)
        return 0;
    std::vector<SRcvCardRecord*> held;
    m_pReceiverInfo->FindReceivers(position, portIndex, -1, held);
    if (sender != position)
        m_pReceiverInfo->FindReceivers(sender, portIndex, -1, held);
    int32_t places = 0;
    for (const SRcvCardRecord* record : held) {
        if (record)
            places = std::max(places, std::min(rcvcard::RcvIndex(*record), kMaxCardsPerPort - 1) + 1);
    }
    return places;
}

int32_t CReceiverOP::WalkQuery(int32_t sender, int32_t portIndex, int32_t rcvIndex, int32_t held,
                               uint64_t lateAtStart, SRcvCardRecord** record)
{
    // The cards of a chain answer at the pace of their link: past the cards
    // known to be there an answer comes at that pace or not at all (lost,
    // or no card there), and the search that follows a walk asks such a
    // place again. A late answer shows a link slower than its pace.
    const bool past = held > 0 && rcvIndex >= held && LateCount() == lateAtStart;
    return past ? DetectOneAgain(sender, portIndex, rcvIndex, record) : DetectOne(sender, portIndex, rcvIndex, record);
}

// --- every card of the selected ports ------------------------------------------

int32_t CReceiverOP::DetectAll(int32_t scIndex, int32_t portIndex, SQuickDetectRcvsParam& param)
{
    // A running transfer ends before the detection begins (its own polls
    // pass), and a transfer started meanwhile waits for the detection.
    return m_launcher.Launch(kOpDetectAll, param.async != 0,
                             [this, scIndex, portIndex, &param, running = BeginDetection()] {
                                 return DetectAllWorker(scIndex, portIndex, param);
                             });
}

int32_t CReceiverOP::RunDetectAll(int32_t scIndex, int32_t portIndex, SQuickDetectRcvsParam& param)
{
    return EndOperation(kOpDetectAll, DetectAllWorker(scIndex, portIndex, param));
}

int32_t CReceiverOP::DetectAllWorker(int32_t scIndex, int32_t portIndex, SQuickDetectRcvsParam& param)
{
    if (!m_pDeviceInfo || !m_pProcessorInfo || !m_pReceiverInfo || !m_pIO) {
        param.count = 0;
        return hvn::E_NULL_ARG;
    }
    if (m_pProcessorInfo->GetDeviceCount() == 0)
        m_pReceiverInfo->ClearRcvDetectData();
    switch (m_pDeviceInfo->GetDeviceClass()) {
    case kClassSingle:
    case kClassNetTcp:
    case kClassNetUdp:
        return DetectByQuickQuery(scIndex, portIndex, param);
    case kClassRawProcessor:
        return DetectCardByCard(scIndex, portIndex, param);
    case kClassNetTcpAlt:
    case kClassNetUdpAlt:
        return DetectByMultiQuery(scIndex, portIndex, param);
    default:
        param.count = 0;
        return 1; // nothing to detect on this kind of device
    }
}

void CReceiverOP::StoreQuickReply(CQuickDetectMan& parser, int32_t scIndex, int32_t portIndex, const uint8_t* reply,
                                  int32_t replyLength, SQuickDetectRcvsParam& param, int32_t& found, int32_t entries)
{
    if (replyLength <= 0)
        return;
    const int32_t room = std::max<int32_t>(1, replyLength / int32_t(CQuickDetectManBase::kReplyRecordSize));
    std::vector<SRcvDetectData> cards(static_cast<size_t>(room));
    int32_t count = 0;
    if (parser.ParseReply(reply, replyLength, cards.data(), &count) != 0) {
        ++m_garbledRecords;
        return; // a malformed reply holds no card
    }
    count = std::clamp(count, 0, room);
    const std::vector<int32_t> places = PlacesOf(cards.data(), count);
    // Handed out in the order of their places.
    std::vector<size_t> order;
    for (size_t k = 0; k < places.size(); ++k) {
        if (places[k] >= 0)
            order.push_back(k);
    }
    std::stable_sort(order.begin(), order.end(), [&places](size_t a, size_t b) { return places[a] < places[b]; });
    for (size_t k : order) {
        auto stored = std::make_unique<SRcvCardRecord>();
        std::memset(stored->bytes, 0, sizeof stored->bytes);
        CReceiverInfo::ConvertDetectData(cards[k], *stored);
        rcvcard::SetKeys(*stored, scIndex, portIndex, places[k]);
        if (!m_pReceiverInfo->AddReceiver(stored.get()))
            continue; // a sending card or port of -1 names no card to keep
        HandOut(param, entries, found, stored.release());
    }
}

int32_t CReceiverOP::DetectByQuickQuery(int32_t scIndex, int32_t portIndex, SQuickDetectRcvsParam& param)
{
    const int32_t entries = ResultEntries(param);
    const int32_t senders = m_pProcessorInfo->GetDeviceCount();
    const bool mediaPlayer = m_pDeviceInfo->GetSubType() == 1;
    auto portCount = [&](int32_t i) {
        return mediaPlayer ? m_pProcessorInfo->GetDetectPortCount() : m_pProcessorInfo->GetPortCount(i, 1);
    };
    auto selected = [&](int32_t i, int32_t j) {
        return (AllSenders(scIndex) || i == scIndex) && (AllPorts(portIndex) || j == portIndex);
    };

    // The linked ports weigh the progress.
    int32_t linked = 0;
    for (int32_t i = 0; i < senders; ++i) {
        const int32_t ports = portCount(i);
        for (int32_t j = 0; j < ports; ++j) {
            if (selected(i, j) && m_pProcessorInfo->IsPortOnline(i, j))
                ++linked;
        }
    }

    int32_t result = 1;
    int32_t queried = 0;
    int32_t found = 0;
    std::vector<uint8_t> reply(kQuickDetectReplySize);
    for (int32_t i = 0; i < senders; ++i) {
        const int32_t ports = portCount(i);
        for (int32_t j = 0; j < ports; ++j) {
            if (!selected(i, j))
                continue;
            m_pReceiverInfo->RemoveReceivers(i, j, -1);
            if (!m_pProcessorInfo->IsPortOnline(i, j))
                continue;
            int32_t ids[kFieldListRoom] = {};
            int32_t idCount = kFieldListRoom;
            const int32_t listed = GetQuickDetectFieldIds(param.detectType, ids, &idCount);
            if (listed != 0) {
                result = listed;
                continue;
            }
            uint8_t request[CQuickDetectManBase::kRequestBufferSize] = {};
            int32_t requestLength = 0;
            CQuickDetectMan builder(m_pDeviceInfo);
            if (!builder.BuildDetectPack(request, &requestLength, ids, idCount)) {
                result = hvn::E_BAD_ARG;
                continue;
            }
            request[cardpack::kCommand] = static_cast<uint8_t>(j);
            std::fill(reply.begin(), reply.end(), 0);
            int32_t replyLength = kQuickDetectReplySize;
            result = m_pIO->QueryCmd(i, kCmdQuickDetect, 0, static_cast<uint16_t>(j), 2, request, requestLength,
                                     kQuickDetectTimeoutMs, reply.data(), &replyLength);
            ++queried;
            const SProgressRange* range = param.progress;
            ReportProgress(kOpDetectAll, range ? range->FractionAt(queried, linked)
                                               : static_cast<float>(100 * queried / std::max(linked, 1)) / 100.0f);
            if (result >= 0)
                StoreQuickReply(builder, i, j, reply.data(), std::clamp(replyLength, 0, kQuickDetectReplySize), param,
                                found, entries);
        }
    }
    param.count = found;
    return result;
}

int32_t CReceiverOP::DetectCardByCard(int32_t scIndex, int32_t portIndex, SQuickDetectRcvsParam& param)
{
    const int32_t entries = ResultEntries(param);
    const int32_t senders = m_pProcessorInfo->GetDeviceCount();
    int32_t firstSender = 0;
    int32_t lastSender = 0;   // exclusive
    int32_t firstPort = 0;
    int32_t portsOf0 = 0;     // ports walked on each selected sending card (all ports: per card)
    bool allPorts = AllPorts(portIndex);
    double weight = 1.0;

    if (AllSenders(scIndex)) {
        m_pReceiverInfo->ClearRcvDetectData();
        if (senders <= 0) {
            param.count = 0;
            return 1;
        }
        portsOf0 = m_pProcessorInfo->GetPortCount(0, 0);
        lastSender = senders;
        allPorts = true;
        weight = portsOf0 > 0 ? 1.0 / (double(senders) * portsOf0) : 0.0;
    } else {
        if (scIndex < 0 || scIndex >= senders) {
            param.count = 0;
            return hvn::E_BAD_ARG;
        }
        firstSender = scIndex;
        lastSender = scIndex + 1;
        const int32_t ports = m_pProcessorInfo->GetPortCount(scIndex, 0);
        if (allPorts) {
            portsOf0 = ports;
            weight = ports > 0 ? 1.0 / ports : 0.0;
        } else {
            if (portIndex < 0 || portIndex >= ports) {
                param.count = 0;
                return hvn::E_BAD_ARG;
            }
            firstPort = portIndex;
            portsOf0 = 1;
        }
    }

    int32_t found = 0;
    int32_t portsDone = 0;
    for (int32_t i = firstSender; i < lastSender; ++i) {
        for (int32_t j = firstPort; j < firstPort + portsOf0; ++j) {
            const int32_t sender = m_pProcessorInfo->GetIdByIndex(i);
            const int32_t held = PlacesHeld(i, sender, j);
            const uint64_t lateAtStart = LateCount();
            m_pReceiverInfo->RemoveReceivers(i, j, -1);
            int32_t onPort = 0;
            for (int32_t k = 0; k < kMaxCardsPerPort; ++k) {
                SRcvCardRecord* record = nullptr;
                const uint64_t before = GarbledCount() + m_otherCardAnswers.load();
                int32_t result = WalkQuery(sender, j, k, held, lateAtStart, &record);
                // An answer that came but could not be read, or one of
                // another card, is no end of the cable: the card is asked again.
                for (int retry = 0; retry < kGarbledRetries && result < 0 &&
                                    GarbledCount() + m_otherCardAnswers.load() != before;
                     ++retry)
                    result = WalkQuery(sender, j, k, held, lateAtStart, &record);
                if (result >= 0 && record) {
                    ++onPort;
                    HandOut(param, entries, found, record);
                }
                ReportProgress(kOpDetectAll, static_cast<float>(weight * (CardsShare(onPort) + portsDone)));
                if (result < 0)
                    break; // the end of the cable
            }
            ++portsDone;
            ReportProgress(kOpDetectAll, static_cast<float>(weight * portsDone));
        }
    }
    param.count = found;
    return found == 0 ? 1 : 0;
}

int32_t CReceiverOP::DetectByMultiQuery(int32_t scIndex, int32_t portIndex, SQuickDetectRcvsParam& param)
{
    const int32_t entries = ResultEntries(param);
    int32_t ids[kFieldListRoom] = {};
    int32_t idCount = kFieldListRoom;
    const int32_t listed = GetQuickDetectFieldIds(param.detectType, ids, &idCount);
    if (listed != 0) {
        param.count = 0;
        return listed;
    }
    uint8_t request[CQuickDetectManBase::kRequestBufferSize] = {};
    int32_t requestLength = 0;
    CQuickDetectMan builder(m_pDeviceInfo);
    if (!builder.BuildDetectPack(request, &requestLength, ids, idCount)) {
        param.count = 0;
        return hvn::E_BAD_ARG;
    }

    const int32_t senders = m_pProcessorInfo->GetDeviceCount();
    const int32_t ports = m_pProcessorInfo->GetPortCount(0, 1);
    const SProgressRange* range = param.progress;
    int32_t found = 0;

    if (AllSenders(scIndex)) {
        m_pReceiverInfo->ClearRcvDetectData();
        for (int32_t j = 0; j < ports; ++j) {
            if (!AllPorts(portIndex) && j != portIndex)
                continue;
            if (range)
                ReportProgress(kOpDetectAll, range->FractionAt(j + 1, ports));
            std::vector<int32_t> targets;
            for (int32_t i = 0; i < senders; ++i) {
                if (m_pProcessorInfo->IsPortOnline(i, j))
                    targets.push_back(m_pProcessorInfo->GetIdByIndex(i));
            }
            if (targets.empty())
                continue;
            std::vector<SCmdReply*> replies;
            m_pIO->QueryCmdMulti(targets, kCmdQuickDetect, 0, static_cast<uint16_t>(j), 2, request, requestLength,
                                 kMultiDetectTimeoutMs, replies);
            for (const SCmdReply* r : replies) {
                if (r && r->result >= 0 && r->pData && r->dataLength > 0)
                    StoreQuickReply(builder, r->id, j, r->pData, r->dataLength, param, found, entries);
            }
            ClearCmdReplies(replies);
        }
        param.count = found;
        return listed;
    }

    m_pReceiverInfo->RemoveReceivers(scIndex, AllPorts(portIndex) ? -1 : portIndex, -1);
    int32_t result = 1;
    std::vector<uint8_t> reply(kQuickDetectReplySize);
    for (int32_t j = 0; j < ports; ++j) {
        if (!AllPorts(portIndex) && j != portIndex)
            continue;
        if (range)
            ReportProgress(kOpDetectAll, range->FractionAt(j + 1, ports));
        if (!m_pProcessorInfo->IsPortOnlineById(scIndex, j))
            continue;
        std::fill(reply.begin(), reply.end(), 0);
        int32_t replyLength = kQuickDetectReplySize;
        result = m_pIO->QueryCmd(scIndex, kCmdQuickDetect, 0, static_cast<uint16_t>(j), 2, request, requestLength,
                                 kQuickDetectTimeoutMs, reply.data(), &replyLength);
        if (result >= 0)
            StoreQuickReply(builder, scIndex, j, reply.data(), std::clamp(replyLength, 0, kQuickDetectReplySize),
                            param, found, entries);
    }
    param.count = found;
    return result;
}

// --- field lists ---------------------------------------------------------------------

int32_t CReceiverOP::GetQuickDetectFieldIds(int32_t type, int32_t* ids, int32_t* count)
{
    if (!ids || !count)
        return hvn::E_BAD_ARG;
    for (const SFieldList& list : FieldLists()) {
        if (list.type != type)
            continue;
        const int32_t length = static_cast<int32_t>(list.ids.size());
        // The room must hold the list (a shorter array would be overrun).
        if (*count < length || (list.needs32 && *count < kLeastRoom))
            return hvn::E_BAD_ARG;
        std::copy(list.ids.begin(), list.ids.end(), ids);
        *count = length;
        return 0;
    }
    return 1;
}

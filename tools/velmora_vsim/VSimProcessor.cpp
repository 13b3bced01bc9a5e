#include "VSimProcessor.h"

#include "TQHVNDevice/CardPacks.h"
#include "wire/SearchFrames.h"
#include "hvnnic/NicFrame.h"
#include "tqcommon/ByteReader.h"

#include <algorithm>
#include <cstring>

namespace vsim {
namespace {

// V frames.
constexpr size_t kHeader = 16;
constexpr size_t kMaskedHeader = 48;
constexpr size_t kQueryBlock = 112;
constexpr uint16_t kFrameQuery = 0x0001;
constexpr uint8_t kFlagMask = 0x01;
constexpr uint16_t kFrameHello = 0x0082;
constexpr size_t kInfoCodeInBlock = 4;   // of a reply block

// Card frames relayed to the cards.
constexpr uint16_t kFrameCard = 0x00CD;
constexpr size_t kCardHeader = 22;
constexpr size_t kCardPort = 16;
constexpr size_t kCardReplyCount = 14;
constexpr size_t kCardPackLength = 20;
constexpr uint16_t kEveryPort = 0xFFFF;
constexpr size_t kRelayHead = 9;
constexpr uint8_t kRelayMark = 0xEE;
constexpr uint8_t kCorruptMark = 0x6E;   // neither 0xEE nor an acknowledgement (0xEF)
constexpr int kQuickWord = 0x8081;
constexpr int kCardWordBase = 0xFF00;
// Quick-detection records: byte 7 = 3 a card's record, 2 the end.
constexpr uint8_t kQuickMore = 3;
constexpr uint8_t kQuickEnd = 2;

// Boards: an input board in slot 1, the output board with the net ports in
// slot 2.
constexpr uint8_t kInputClass = 4;
constexpr uint8_t kOutputClass = 5;
constexpr uint8_t kInputType = 0x11;    // HDMI x4
constexpr uint8_t kOutputType = 0x81;   // net ports
// 0xA1 state byte of a port with cards: online, the order flag.
constexpr uint8_t kPortWithCards = 0x05;

constexpr uint8_t kSearchLinkUdp = 0;
constexpr uint8_t kSearchCategoryV = 2;

Datagram QuickRecord(uint8_t state, const std::vector<uint8_t>& bytes)
{
    Datagram r(cardpack::kQuickDetectRecordSize, 0);
    r[0] = kRelayMark;
    tq::StoreU16LE(r.data() + 3, static_cast<uint16_t>(r.size()));
    r[7] = state;
    r[cardpack::kQuickDetectRecordCount] = static_cast<uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), r.begin() + cardpack::kQuickDetectRecordData);
    return r;
}

} // namespace

CVSimProcessor::CVSimProcessor(const SVSimOptions& options) : m_options(options), m_faults(options.switches.rates)
{
    m_model.basic.model = static_cast<uint8_t>(options.model);
    m_model.basic.last = true;   // the only processor of its link
    m_model.basic.portCount = static_cast<uint16_t>(options.ports);
    m_model.basic.name = options.name;
    m_model.boards = {{kInputClass, 1, 1, kInputType, 0}, {kOutputClass, 1, 2, kOutputType, 0}};
    m_model.netPortsPerBoard = options.ports;
    m_model.groups = {0};
    m_model.portStates.assign(size_t(options.ports), 0);
    for (const auto& [port, cards] : options.chains) {
        cardsim::SChainShape shape = options.shape;
        shape.cards = cards;
        const auto placed =
            m_chains.emplace(std::piecewise_construct, std::forward_as_tuple(port),
                             std::forward_as_tuple(options.name + "/port-" + std::to_string(port), shape));
        if (options.switches.silentFrom >= 0)
            placed.first->second.SetSilentFrom(options.switches.silentFrom);
        const SVSimSwitches& switches = options.switches;
        if (switches.silentAfter.first >= 0 && (switches.silentAfterPort < 0 || switches.silentAfterPort == port))
            placed.first->second.SetSilentAfter(switches.silentAfter.first, switches.silentAfter.second);
        if (port >= 0 && port < options.ports)
            m_model.portStates[size_t(port)] = kPortWithCards;
    }
}

cardsim::CCardChain* CVSimProcessor::Chain(int port)
{
    const auto it = m_chains.find(port);
    return it == m_chains.end() ? nullptr : &it->second;
}

std::vector<int> CVSimProcessor::ChainPorts() const
{
    std::vector<int> ports;
    for (const auto& entry : m_chains)
        ports.push_back(entry.first);
    return ports;
}

bool CVSimProcessor::Dropped(int code) const
{
    return m_options.switches.drop.count(code) != 0;
}

bool CVSimProcessor::Corrupt(int code) const
{
    return m_options.switches.corruptAll || m_options.switches.corrupt.count(code) != 0;
}

Datagram CVSimProcessor::AnswerSearch(const uint8_t* data, size_t n)
{
    if (!data || !IsSearchRequest(data, n)) {
        ++m_ignored;
        return {};
    }
    SSearchReply reply;
    reply.tcpPort = static_cast<uint16_t>(m_options.port);
    reply.link = kSearchLinkUdp;
    reply.category = kSearchCategoryV;
    return BuildSearchReply(reply);
}

std::vector<Datagram> CVSimProcessor::HandleCommand(const uint8_t* data, size_t n)
{
    if (!data || n < kHeader) {
        ++m_ignored;
        return {};
    }
    // The frame's own length: at least its header, never past the datagram.
    const size_t total = tq::LoadU16LE(data + 3);
    if (total < kHeader || total > n) {
        ++m_ignored;
        return {};
    }
    switch (tq::LoadU16LE(data)) {
    case kFrameQuery:
        return HandleQuery(data, total);
    case kFrameCard:
        return HandleCardFrame(data, total);
    case kFrameHello:
        return {};   // the host's hello before its detection: taken, never answered
    default:
        ++m_ignored;
        return {};
    }
}

std::vector<Datagram> CVSimProcessor::HandleQuery(const uint8_t* data, size_t total)
{
    const bool masked = (data[9] & kFlagMask) != 0;
    const size_t blockAt = masked ? kMaskedHeader : kHeader;
    if (total < blockAt + kQueryBlock) {
        ++m_ignored;
        return {};
    }
    // Processor index 0 is the only one: named by the target, or by bit 0
    // of the mask.
    const bool ours = masked ? (data[kHeader] & 1) != 0 : tq::LoadU16LE(data + 7) == 0;
    const uint8_t* block = data + blockAt;
    const int infoCode = block[6];
    if (!ours || Dropped(infoCode))
        return {};
    Datagram reply = vblocks::ReplyBlock(m_model, block);
    if (reply.empty())
        return {};
    if (Corrupt(infoCode) && reply.size() > kInfoCodeInBlock)
        reply[kInfoCodeInBlock] ^= 0x80;
    return {vblocks::WithReplyHeader(reply)};
}

void CVSimProcessor::PutCardAnswer(Datagram d, std::vector<Datagram>& out)
{
    const cardsim::CAnswerFaults::SFate fate = m_faults.Next();
    if (fate.corrupt)
        d[0] = kCorruptMark;
    for (int copy = 0; copy < fate.copies; ++copy)
        out.push_back(d);
}

bool CVSimProcessor::QuickRecords(cardsim::CCardChain& chain, const uint8_t* pack, size_t n,
                                  std::vector<Datagram>& out)
{
    std::vector<std::vector<uint8_t>> answers;
    if (!chain.QuickDetect(pack, n, answers))
        return false;
    for (const std::vector<uint8_t>& bytes : answers)
        PutCardAnswer(QuickRecord(kQuickMore, bytes), out);
    return true;
}

std::vector<Datagram> CVSimProcessor::HandleCardFrame(const uint8_t* data, size_t total)
{
    if (total < kCardHeader) {
        ++m_ignored;
        return {};
    }
    const size_t packLength = tq::LoadU16LE(data + kCardPackLength);
    if (kCardHeader + packLength > total || packLength == 0) {
        ++m_ignored;
        return {};
    }
    // Sending card 0 is this processor; another one is not on this link.
    if (tq::LoadU16LE(data + 7) != 0)
        return {};
    const uint16_t port = tq::LoadU16LE(data + kCardPort);
    std::vector<cardsim::CCardChain*> chains;
    for (auto& entry : m_chains) {
        if (port == kEveryPort || entry.first == port)
            chains.push_back(&entry.second);
    }
    const uint8_t* pack = data + kCardHeader;
    const bool awaited = tq::LoadU16LE(data + kCardReplyCount) != 0;

    std::vector<Datagram> out;
    bool quick = false;
    for (cardsim::CCardChain* chain : chains)
        quick = QuickRecords(*chain, pack, packLength, out) || quick;
    if (quick) {
        out.push_back(QuickRecord(kQuickEnd, {}));
        if (Dropped(kQuickWord))
            return {};
        if (Corrupt(kQuickWord)) {
            for (Datagram& d : out)
                d[0] = kCorruptMark;
        }
        return out;
    }

    std::vector<uint8_t> frame(hvnnic::kCardAddressBytes + packLength);
    hvnnic::WriteCardAddresses(frame.data());
    std::memcpy(frame.data() + hvnnic::kCardAddressBytes, pack, packLength);
    for (auto& entry : m_chains) {
        if (port != kEveryPort && entry.first != port)
            continue;
        // Whatever a card took of the frame is kept.
        const std::vector<cardsim::Frame> answers = entry.second.HandleFrame(frame.data(), frame.size());
        for (int card : entry.second.TakeChanged())
            m_changed[entry.first].insert(card);
        if (!awaited)
            continue;
        for (const cardsim::Frame& answer : answers) {
            if (answer.size() <= cardpack::kReplyType || answer.size() + kRelayHead > 0xFFFF)
                continue;
            const int word = kCardWordBase | answer[cardpack::kReplyType];
            if (Dropped(word))
                continue;
            Datagram d(kRelayHead + answer.size(), 0);
            d[0] = Corrupt(word) ? kCorruptMark : kRelayMark;
            tq::StoreU16LE(d.data() + 3, static_cast<uint16_t>(d.size()));
            std::copy(answer.begin(), answer.end(), d.begin() + kRelayHead);
            PutCardAnswer(std::move(d), out);
        }
    }
    return out;
}

std::map<int, std::set<int>> CVSimProcessor::TakeChanged()
{
    std::map<int, std::set<int>> changed;
    changed.swap(m_changed);
    return changed;
}

} // namespace vsim

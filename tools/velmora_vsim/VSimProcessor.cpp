#include "VSimProcessor.h"

#include "TQHVNDevice/CardPacks.h"
#include "wire/SearchFrames.h"
#include "hvnnic/NicFrame.h"
#include "tqcommon/ByteReader.h"

#include <algorithm>
#include <cstring>
#include <iterator>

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
constexpr size_t kElementsInBlock = 32;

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

CVSimProcessor::CVSimProcessor(const SVSimOptions& options)
    : m_options(options),
      m_faults(options.switches.rates),
      m_requestFaults(options.switches.rates),
      m_start(options.switches.faultsFrom)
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
        m_chains.emplace(std::piecewise_construct, std::forward_as_tuple(port),
                         std::forward_as_tuple(options.name + "/port-" + std::to_string(port), shape));
        if (port >= 0 && port < options.ports)
            m_model.portStates[size_t(port)] = kPortWithCards;
    }
    if (m_start.Striking())
        ArmSilence();
}

void CVSimProcessor::ArmSilence()
{
    const SVSimSwitches& switches = m_options.switches;
    for (auto& [port, chain] : m_chains) {
        if (switches.silentFrom >= 0)
            chain.SetSilentFrom(switches.silentFrom);
        if (switches.silentAfter.first >= 0 && (switches.silentAfterPort < 0 || switches.silentAfterPort == port))
            chain.SetSilentAfter(switches.silentAfter.first, switches.silentAfter.second);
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
    return m_start.Striking() && m_options.switches.drop.count(code) != 0;
}

bool CVSimProcessor::Corrupt(int code) const
{
    return m_start.Striking() && (m_options.switches.corruptAll || m_options.switches.corrupt.count(code) != 0);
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
    if (!ours)
        return {};
    if (Dropped(infoCode)) {
        ++m_counts.answersLost;
        return {};
    }
    Datagram reply = vblocks::ReplyBlock(m_model, block);
    if (reply.empty())
        return {};
    if (Corrupt(infoCode) && reply.size() > kInfoCodeInBlock) {
        ++m_counts.answersGarbled;
        const bool elements = reply.size() > kElementsInBlock;
        if (!elements || !m_faults.GarbleData(reply.data() + kElementsInBlock, reply.size() - kElementsInBlock))
            reply[kInfoCodeInBlock] ^= 0x80;
    }
    return {vblocks::WithReplyHeader(reply)};
}

void CVSimProcessor::PutCardAnswer(Datagram d, bool corrupt, int port, const cardsim::SAnswerFrom& from,
                                   size_t dataAt, std::vector<Datagram>& out)
{
    const cardsim::SFaultRates& rates = m_options.switches.rates;
    const bool faulty = m_start.Striking() && rates.Strikes(port, from.card);
    if (rates.faultCard >= 0 && faulty)
        ++m_counts.faultCardAnswers;
    const cardsim::CAnswerFaults::SFate fate = faulty ? m_faults.Next() : cardsim::CAnswerFaults::SFate();
    if (fate.copies == 0) {
        ++m_counts.answersLost;
        return;
    }
    if (corrupt || fate.corrupt) {
        ++m_counts.answersGarbled;
        if (!m_faults.GarbleData(d.data() + dataAt, from.dataBytes))
            d[0] = kCorruptMark;
    }
    if (fate.copies > 1)
        ++m_counts.answersDoubled;
    for (int copy = 0; copy < fate.copies; ++copy)
        out.push_back(d);
}

bool CVSimProcessor::QuickRecords(int port, cardsim::CCardChain& chain, const uint8_t* pack, size_t n,
                                  const cardsim::SReach& reach, std::vector<Datagram>& out)
{
    std::vector<std::vector<uint8_t>> answers;
    std::vector<int> cards;
    if (!chain.QuickDetect(pack, n, answers, reach, &cards))
        return false;
    const bool corrupt = Corrupt(kQuickWord);
    for (size_t i = 0; i < answers.size(); ++i) {
        cardsim::SAnswerFrom from;
        from.card = cards[i];
        from.dataBytes = answers[i].size();
        PutCardAnswer(QuickRecord(kQuickMore, answers[i]), corrupt, port, from, cardpack::kQuickDetectRecordData, out);
    }
    return true;
}

bool CVSimProcessor::CardFrameParts(const uint8_t* data, size_t total, SCardFrame& out)
{
    if (total < kCardHeader) {
        ++m_ignored;
        return false;
    }
    const size_t packLength = tq::LoadU16LE(data + kCardPackLength);
    if (kCardHeader + packLength > total || packLength == 0) {
        ++m_ignored;
        return false;
    }
    // Sending card 0 is this processor; another one is not on this link.
    if (tq::LoadU16LE(data + 7) != 0)
        return false;
    out.port = tq::LoadU16LE(data + kCardPort);
    out.awaited = tq::LoadU16LE(data + kCardReplyCount) != 0;
    out.pack = data + kCardHeader;
    out.packLength = packLength;
    // The pack as the cards take it, behind the card addresses.
    out.frame.assign(hvnnic::kCardAddressBytes + packLength, 0);
    hvnnic::WriteCardAddresses(out.frame.data());
    std::memcpy(out.frame.data() + hvnnic::kCardAddressBytes, out.pack, packLength);
    return true;
}

bool CVSimProcessor::PortNamed(int chainPort, uint16_t port)
{
    return port == kEveryPort || chainPort == port;
}

std::vector<Datagram> CVSimProcessor::HandleCardFrame(const uint8_t* data, size_t total)
{
    SCardFrame parts;
    if (!CardFrameParts(data, total, parts))
        return {};
    const cardsim::SFaultRates& rates = m_options.switches.rates;
    const bool wasStriking = m_start.Striking();
    const bool striking = m_start.Arrived(parts.pack[cardpack::kKind], ++m_cardFrames);
    if (striking && !wasStriking)
        ArmSilence();
    if (!striking || (!rates.AnyRequestFault() && rates.faultCard < 0))
        return TakeCardFrame(parts, cardsim::CRequestFaults::EReach::Every);

    // The data of the pack, as bytes of the datagram.
    size_t dataAt = 0;
    size_t dataBytes = 0;
    if (cardsim::CCardChain::RequestData(parts.frame.data(), parts.frame.size(), dataAt, dataBytes))
        dataAt = dataAt - hvnnic::kCardAddressBytes + kCardHeader;
    else
        dataBytes = 0;
    bool reachesFaulty = rates.faultCard < 0;
    for (auto& entry : m_chains) {
        if (PortNamed(entry.first, parts.port) && rates.Strikes(entry.first, rates.faultCard)
            && entry.second.Reaches(parts.frame.data(), parts.frame.size(), rates.faultCard))
            reachesFaulty = true;
    }
    std::vector<Datagram> out;
    for (cardsim::CRequestFaults::STake& take :
         m_requestFaults.Shape(data, total, parts.pack[cardpack::kKind], dataAt, dataBytes, reachesFaulty,
                               m_counts)) {
        if (take.delayMs > 0) {
            m_lateRequests.push_back({take.delayMs, std::move(take.bytes), take.reach});
            continue;
        }
        std::vector<Datagram> answers = TakeCardFrame(take.bytes.data(), take.bytes.size(), take.reach);
        std::move(answers.begin(), answers.end(), std::back_inserter(out));
    }
    return out;
}

std::vector<CVSimProcessor::SLateRequest> CVSimProcessor::TakeLateRequests()
{
    std::vector<SLateRequest> late;
    late.swap(m_lateRequests);
    return late;
}

std::vector<Datagram> CVSimProcessor::HandleLateRequest(const SLateRequest& request)
{
    return TakeCardFrame(request.bytes.data(), request.bytes.size(), request.reach);
}

std::vector<Datagram> CVSimProcessor::TakeCardFrame(const uint8_t* data, size_t total,
                                                    cardsim::CRequestFaults::EReach reach)
{
    SCardFrame parts;
    if (!CardFrameParts(data, total, parts))
        return {};
    return TakeCardFrame(parts, reach);
}

std::vector<Datagram> CVSimProcessor::TakeCardFrame(const SCardFrame& parts, cardsim::CRequestFaults::EReach reach)
{
    const cardsim::SFaultRates& rates = m_options.switches.rates;
    using EReach = cardsim::CRequestFaults::EReach;
    // The cards of the chain on `chainPort` the take is for; false: none.
    const auto reachOf = [&rates, reach](int chainPort, cardsim::SReach& r) {
        r = cardsim::SReach();
        const bool faulty = rates.faultCard >= 0 && rates.Strikes(chainPort, rates.faultCard);
        if (reach == EReach::Every || !faulty)
            return reach != EReach::FaultyOnly;
        r.card = rates.faultCard;
        r.which = reach == EReach::FaultyOnly ? cardsim::SReach::Only : cardsim::SReach::AllBut;
        return true;
    };

    std::vector<Datagram> out;
    bool quick = false;
    for (auto& entry : m_chains) {
        cardsim::SReach r;
        if (PortNamed(entry.first, parts.port) && reachOf(entry.first, r))
            quick = QuickRecords(entry.first, entry.second, parts.pack, parts.packLength, r, out) || quick;
    }
    if (quick) {
        // The end record is the processor's own: one a detection, also
        // when the faulty card's record comes apart.
        if (reach != EReach::FaultyOnly)
            out.push_back(QuickRecord(kQuickEnd, {}));
        if (Dropped(kQuickWord)) {
            m_counts.answersLost += out.size();
            return {};
        }
        if (Corrupt(kQuickWord) && reach != EReach::FaultyOnly) {
            ++m_counts.answersGarbled;
            out.back()[0] = kCorruptMark;
        }
        return out;
    }

    for (auto& entry : m_chains) {
        cardsim::SReach r;
        if (!PortNamed(entry.first, parts.port) || !reachOf(entry.first, r))
            continue;
        // Whatever a card took of the frame is kept.
        std::vector<cardsim::SAnswerFrom> from;
        const std::vector<cardsim::Frame> answers =
            entry.second.HandleFrame(parts.frame.data(), parts.frame.size(), r, &from);
        for (int card : entry.second.TakeChanged())
            m_changed[entry.first].insert(card);
        if (!parts.awaited)
            continue;
        for (size_t i = 0; i < answers.size(); ++i) {
            const cardsim::Frame& answer = answers[i];
            if (answer.size() <= cardpack::kReplyType || answer.size() + kRelayHead > 0xFFFF)
                continue;
            const int word = kCardWordBase | answer[cardpack::kReplyType];
            if (Dropped(word)) {
                ++m_counts.answersLost;
                continue;
            }
            Datagram d(kRelayHead + answer.size(), 0);
            d[0] = kRelayMark;
            tq::StoreU16LE(d.data() + 3, static_cast<uint16_t>(d.size()));
            std::copy(answer.begin(), answer.end(), d.begin() + kRelayHead);
            const cardsim::SAnswerFrom answerFrom = i < from.size() ? from[i] : cardsim::SAnswerFrom();
            PutCardAnswer(std::move(d), Corrupt(word), entry.first, answerFrom, kRelayHead + answerFrom.dataAt, out);
        }
    }
    return out;
}

cardsim::SFaultCounts CVSimProcessor::Counts() const
{
    cardsim::SFaultCounts counts = m_counts;
    for (const auto& entry : m_chains)
        counts.silentFrames += entry.second.SilentFrames();
    counts.faultsFromFrame = m_start.BeganAt();
    return counts;
}

std::map<int, std::set<int>> CVSimProcessor::TakeChanged()
{
    std::map<int, std::set<int>> changed;
    changed.swap(m_changed);
    return changed;
}

} // namespace vsim

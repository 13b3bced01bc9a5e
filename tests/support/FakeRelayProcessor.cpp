#include "support/FakeRelayProcessor.h"

#include "CardFolder.h"
#include "TQHVNDevice/CardPacks.h"
#include "hvnnic/NicFrame.h"
#include "support/ZReplyBlocks.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/UserDirs.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <set>

namespace tqtest {

namespace {

constexpr size_t kSearchBytes = 256;
constexpr uint8_t kSearchMark = 0xEB;
constexpr uint8_t kSearchReplyMark = 0xEA;
constexpr size_t kSearchReplyBytes = 64;
constexpr size_t kDetectBytes = 262;
constexpr size_t kDetectReplyBytes = 512;
constexpr size_t kTypeMarkAt = 0x50;
constexpr uint8_t kTypeMark = 0x33;
constexpr size_t kTypeCodeAt = 0x51;
constexpr size_t kLastMarkAt = 0x8A;
constexpr size_t kPortAreasAt = 4;      // ports 0-3, 8 bytes each: y, height, x, width
constexpr uint8_t kShortCardFrame = 0xCC;   // pack from byte 4, the port in the low 4 bits of byte 1
constexpr uint8_t kCardFrame = 0xCD;        // pack from byte 5, the port at byte 2
constexpr size_t kCardFrameTail = 4;
constexpr uint8_t kAnswerMark = 0xEE;
constexpr size_t kAnswerHead = 4;
constexpr size_t kQuickRecord = 64;
constexpr uint8_t kQuickMark = 0x38;
constexpr uint8_t kZMark[8] = {0x13, 0x35, 0x57, 0x79, 0x14, 0x25, 0x36, 0x47};
constexpr size_t kZMarkedReplyBytes = 300;
constexpr size_t kZQueryBytes = 62;
constexpr uint8_t kZQuery = 0x01;
constexpr size_t kZHeader = 16;
constexpr uint16_t kZFirmware = 0x0103;

} // namespace

FakeRelayProcessor::FakeRelayProcessor(EFamily family, uint8_t typeCode, const std::vector<SPortChain>& chains,
                                       int zPorts)
    : m_family(family), m_typeCode(typeCode), m_zPorts(zPorts), m_ports(chains)
{
    for (const SPortChain& c : m_ports) {
        auto chain = std::make_unique<cardsim::CCardChain>("relay-port-" + std::to_string(c.port), c.shape);
        cardsim::ApplyRecordBytes(c.records, *chain);
        m_chains[c.port] = std::move(chain);
    }
    m_peer.SetHandler([this](FakeUdpPeer& peer, const FakeUdpPeer::Datagram& request) {
        const auto taken = std::chrono::steady_clock::now();
        Handle(peer, request);
        const auto handled = std::chrono::steady_clock::now() - taken;
        const int64_t held =
            request.waitedUs + std::chrono::duration_cast<std::chrono::microseconds>(handled).count();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_longestHoldUs = std::max(m_longestHoldUs, held);
    });
}

int64_t FakeRelayProcessor::TakeLongestHoldMs()
{
    m_peer.WaitIdle();
    std::lock_guard<std::mutex> lock(m_mutex);
    const int64_t held = m_longestHoldUs / 1000;
    m_longestHoldUs = 0;
    return held;
}

FakeRelayProcessor::~FakeRelayProcessor()
{
    m_peer.Stop();
}

void FakeRelayProcessor::SetSilentFrom(int card)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& [port, chain] : m_chains)
        chain->SetSilentFrom(card);
}

std::string FakeRelayProcessor::CardFile(const std::string& folder, int port, int card)
{
    return cardsim::CCardFolder(folder + "port-" + std::to_string(port) + "/").CardFile(card);
}

bool FakeRelayProcessor::StopAndSave(const std::string& folder)
{
    m_peer.Stop();
    std::lock_guard<std::mutex> lock(m_mutex);
    bool ok = true;
    for (const auto& [port, chain] : m_chains) {
        const std::string path = folder + "port-" + std::to_string(port) + "/";
        if (!tq::MakeDirectories(path))
            return false;
        std::set<int> cards;
        for (int k = 0; k < chain->CardCount(); ++k)
            cards.insert(k);
        ok = cardsim::CCardFolder(path).Save(*chain, cards).empty() && ok;
    }
    return ok;
}

std::vector<FakeRelayProcessor::Bytes> FakeRelayProcessor::Journal(int port) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_journal.find(port);
    return it == m_journal.end() ? std::vector<Bytes>() : it->second;
}

size_t FakeRelayProcessor::Unhandled() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_unhandled;
}

void FakeRelayProcessor::PutHead(Bytes& frame, int port) const
{
    frame[0] = kAnswerMark;
    frame[1] = uint8_t(port);
    if (m_family == EFamily::Z)
        tq::StoreU16LE(frame.data() + 2, uint16_t(frame.size()));
    else
        tq::StoreU16BE(frame.data() + 2, uint16_t(frame.size()));
}

FakeRelayProcessor::Bytes FakeRelayProcessor::DetectReply() const
{
    if (m_family == EFamily::Z) {
        Bytes r(kZMarkedReplyBytes, 0);
        r[0] = 0xAA;
        tq::StoreU16LE(r.data() + 2, uint16_t(r.size()));
        std::memcpy(r.data() + 4, kZMark, sizeof kZMark);
        return r;
    }
    Bytes r(kDetectReplyBytes, 0);
    r[0] = 0xAA;
    r[kTypeMarkAt] = kTypeMark;
    r[kTypeCodeAt] = m_typeCode;
    r[kLastMarkAt] = 1;
    for (const SPortChain& c : m_ports) {
        if (c.port < 0 || c.port > 3)
            continue;
        uint8_t* area = r.data() + kPortAreasAt + 8 * size_t(c.port);
        tq::StoreU16LE(area, uint16_t(c.y));
        tq::StoreU16LE(area + 2, uint16_t(c.height));
        tq::StoreU16LE(area + 4, uint16_t(c.x));
        tq::StoreU16LE(area + 6, uint16_t(c.width));
    }
    return r;
}

void FakeRelayProcessor::Handle(FakeUdpPeer& peer, const FakeUdpPeer::Datagram& request)
{
    const Bytes& d = request.bytes;
    if (d.size() == kSearchBytes && d[0] == kSearchMark) {
        Bytes reply(kSearchReplyBytes, 0);
        reply[0] = kSearchReplyMark;
        reply[4] = 1;
        tq::StoreU16LE(reply.data() + 7, m_peer.Port());
        peer.Reply(reply);
        return;
    }
    if (d.size() == kDetectBytes && d[0] == 0xAA && d[1] == 0x44) {
        // Processor 0 alone: the one at the head of the chain.
        if (d[2] == 0)
            peer.Reply(DetectReply());
        return;
    }
    if (m_family == EFamily::Z) {
        HandleZ(peer, d);
        return;
    }
    // Card frames of processor 0, the length big-endian in the frame.
    if (d.size() >= 4 + kCardFrameTail && d[0] == kShortCardFrame && (d[1] >> 4) == 0
        && tq::LoadU16BE(d.data() + 2) == d.size()) {
        Relay(peer, d[1] & 0x0F, d.data() + 4, d.size() - 4 - kCardFrameTail);
        return;
    }
    if (d.size() >= 5 + kCardFrameTail && d[0] == kCardFrame && d[1] == 0 && tq::LoadU16BE(d.data() + 3) == d.size()) {
        Relay(peer, d[2], d.data() + 5, d.size() - 5 - kCardFrameTail);
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_unhandled;
}

void FakeRelayProcessor::HandleZ(FakeUdpPeer& peer, const Bytes& d)
{
    const bool framed = d.size() >= kZHeader && tq::LoadU16LE(d.data() + 2) == d.size();
    const bool ours = framed && tq::LoadU16LE(d.data() + 6) == 0;
    if (ours && d.size() == kZQueryBytes && d[0] == kZQuery) {
        zblocks::SInfo info;
        info.typeCode = m_typeCode;
        info.firmware = kZFirmware;
        info.endOfCascade = true;
        info.portCount = uint8_t(m_zPorts);
        peer.Reply(zblocks::InfoFrame(info));
        return;
    }
    if (ours && d.size() >= kZHeader + kCardFrameTail && d[0] == kCardFrame) {
        Relay(peer, d[8], d.data() + kZHeader, d.size() - kZHeader - kCardFrameTail);
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_unhandled;
}

void FakeRelayProcessor::Relay(FakeUdpPeer& peer, int port, const uint8_t* pack, size_t n)
{
    std::vector<Bytes> out;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_chains.find(port);
        if (it == m_chains.end() || n == 0) {
            ++m_unhandled;
            return;
        }
        cardsim::CCardChain& chain = *it->second;
        m_journal[port].emplace_back(pack, pack + n);
        std::vector<std::vector<uint8_t>> quick;
        if (chain.QuickDetect(pack, n, quick)) {
            for (const std::vector<uint8_t>& bytes : quick) {
                Bytes record(kQuickRecord, 0);
                PutHead(record, port);
                record[4] = kQuickMark;
                record[7] = 1;
                const size_t count = std::min(bytes.size(), kQuickRecord - 9);
                record[8] = uint8_t(count);
                std::memcpy(record.data() + 9, bytes.data(), count);
                out.push_back(std::move(record));
            }
            Bytes end(kQuickRecord, 0);
            PutHead(end, port);
            end[4] = kQuickMark;
            out.push_back(std::move(end));
        } else {
            Bytes frame(hvnnic::kCardAddressBytes + n);
            hvnnic::WriteCardAddresses(frame.data());
            std::memcpy(frame.data() + hvnnic::kCardAddressBytes, pack, n);
            for (const cardsim::Frame& answer : chain.HandleFrame(frame.data(), frame.size())) {
                if (answer.size() + kAnswerHead > 0xFFFF)
                    continue;
                Bytes relayed(kAnswerHead + answer.size(), 0);
                PutHead(relayed, port);
                std::memcpy(relayed.data() + kAnswerHead, answer.data(), answer.size());
                out.push_back(std::move(relayed));
            }
        }
    }
    for (const Bytes& b : out)
        peer.Reply(b);
}

} // namespace tqtest

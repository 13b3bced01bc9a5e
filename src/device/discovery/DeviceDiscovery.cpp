#include "discovery/DeviceDiscovery.h"

#include <poll.h>

#include "wire/DetectFrames.h"
#include "discovery/DetectParsers.h"
#include "discovery/DiscoveryHost.h"
#include "wire/SearchFrames.h"
#include "discovery/SearchReplyCodes.h"
#include "link/DeviceChainIO.h"
#include "link/SocketPlatform.h"
#include "wire/TcpFrames.h"
#include "core/Transaction.h"
#include "TQHVNDevice/ProgressRange.h"
#include "tqcommon/Clock.h"
#include "tqcommon/ResultCodes.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr int kSearchEmptyPolls = 10;
constexpr int kSearchPollMs = 10;
constexpr int kLocalRetryAttempts = 4;
// Search rounds while a known device has not answered, and V detection
// requests while unanswered, at most.
constexpr int kSearchAttempts = 3;
constexpr int kDetectAttempts = 3;
constexpr int kPlayerWaitMs = 500;
constexpr int kPlayerBufferSize = 1024;
constexpr int kPlayerMinDatagram = 12;
constexpr int kPlayerMaxShortDatagrams = 10;
constexpr uint32_t kLimitedBroadcast = 0xFFFFFFFFu;

uint32_t Loopback()
{
    return htonl(INADDR_LOOPBACK);
}

bool Contains(const std::vector<uint32_t>& list, uint32_t value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool IsAltOrPlainTcp(int32_t c) { return c == kClassNetTcp || c == kClassNetTcpAlt; }
bool IsAltOrPlainUdp(int32_t c) { return c == kClassNetUdp || c == kClassNetUdpAlt; }

// What every detection keeps of a parsed reply: the plain-class rule (18
// becomes 17, 34 becomes 33) when the reply asks for it, the type code, and
// the Pelorin sub-type for its codes on a TCP link.
void KeepDetected(SDiscoveryRecord* record, int32_t typeCode, bool plainClass)
{
    if (plainClass)
        record->classCode = PlainClassCode(record->classCode);
    record->typeCode = typeCode;
    if (IsPelorinLink(record->classCode, typeCode))
        record->subType = kSubTypePelorin;
}

} // namespace

void DeleteDiscoveryRecord(SDiscoveryRecord* record)
{
    if (!record)
        return;
    delete record->pChain;
    delete record;
}

CDeviceDiscovery::CDeviceDiscovery(const char* hostName, IDiscoveryHost* host, CDiscoveryPlatform* platform)
    : m_hostName(hostName ? hostName : ""), m_pHost(host),
      m_pPlatform(platform ? platform : &CDiscoveryPlatform::Default())
{
}

CDeviceDiscovery::~CDeviceDiscovery()
{
    // Records handed over belong to the caller; records never taken go with
    // the chains this discovery opened.
    for (SDiscoveryRecord* r : m_records)
        FreeRecord(r);
    m_records.clear();
}

bool CDeviceDiscovery::IsBorrowedChain(const CDeviceChainIO* chain) const
{
    return std::find(m_borrowedChains.begin(), m_borrowedChains.end(), chain) != m_borrowedChains.end();
}

void CDeviceDiscovery::FreeRecord(SDiscoveryRecord* record)
{
    if (!record)
        return;
    if (record->pChain && IsBorrowedChain(record->pChain))
        record->pChain = nullptr; // a known device's chain stays with its link
    DeleteDiscoveryRecord(record);
}

CDeviceChainIO* CDeviceDiscovery::FindKnownChain(int32_t classCode, uint32_t ip, int32_t typeMask, uint16_t port)
{
    CDeviceChainIO* chain = m_pHost->FindLinkChain(classCode, ip, typeMask, port);
    if (chain && !IsBorrowedChain(chain))
        m_borrowedChains.push_back(chain);
    return chain;
}

void CDeviceDiscovery::ClearLists()
{
    for (SDiscoveryRecord* r : m_records)
        FreeRecord(r);
    m_records.clear();
    m_takenAddresses.clear();
    m_seenReplies.clear();
}

void CDeviceDiscovery::TakeResults(std::vector<SDiscoveryRecord*>& out)
{
    for (SDiscoveryRecord* r : out)
        FreeRecord(r);
    out = std::move(m_records);
    m_records.clear();
}

int32_t CDeviceDiscovery::Search(bool localMode, SProgressRange* progress)
{
    m_localMode = localMode;
    m_pProgress = progress;
    ClearLists();
    if (!m_pHost)
        return hvn::E_SEARCH_FAILED;
    int32_t result;
    switch (m_pHost->GetSearchMode()) {
    case 0:
    case 1:
        result = SearchNetwork();
        break;
    case 2:
        result = SweepIpList();
        break;
    case 3:
        result = SearchRawEthernet();
        break;
    default:
        return hvn::E_SEARCH_FAILED;
    }
    return result < 0 ? hvn::E_SEARCH_FAILED : hvn::E_SEARCH_RAN;
}

int32_t CDeviceDiscovery::Rescan()
{
    ClearLists();
    return SearchNetwork();
}

int32_t CDeviceDiscovery::SearchNetwork()
{
    const int32_t found = FindByBroadcast(0, false, true);
    if (found < 0)
        return found;
    DetectRecords(EDetectVariant::Network);
    return 0;
}

int32_t CDeviceDiscovery::FindByBroadcast(uint32_t target, bool listedOnly, bool dropRepeated)
{
    if (m_localMode) {
        SLocalAddress loop;
        loop.ip = Loopback();
        loop.text = "127.0.0.1";
        // Every port is asked at once; a port with its retry flag that
        // added nothing is asked again, up to its number of attempts.
        std::vector<std::pair<uint16_t, int>> pending;  // port, attempts left
        for (const auto& port : m_pHost->GetLocalPorts()) {
            if (port.first <= 0 || port.first > 0xFFFF)
                continue;
            pending.emplace_back(uint16_t(port.first), port.second ? kLocalRetryAttempts : 1);
        }
        for (bool first = true; !pending.empty(); first = false) {
            if (!first)
                tq::SleepMs(10);
            std::vector<SSearchProbe> probes;
            for (const auto& p : pending) {
                SSearchProbe probe;
                probe.local = loop;
                probe.target = Loopback();
                probe.port = p.first;
                probes.push_back(probe);
            }
            const std::vector<bool> added = SendSearches(probes, listedOnly, dropRepeated);
            std::vector<std::pair<uint16_t, int>> again;
            for (size_t i = 0; i < pending.size(); ++i) {
                if (!added[i] && pending[i].second > 1)
                    again.emplace_back(pending[i].first, pending[i].second - 1);
            }
            pending.swap(again);
        }
        return 0;
    }

    std::vector<SLocalAddress> locals;
    const int32_t rc = m_pPlatform->GetLocalAddresses(locals);
    if (rc != 0)
        return rc;
    if (m_pHost->GetDetectMask() & 2) {
        const int32_t players = SearchMediaPlayers(locals);
        if (players < 0)
            return players;
    } else {
        std::vector<SSearchProbe> probes;
        for (const SLocalAddress& local : locals) {
            SSearchProbe probe;
            probe.local = local;
            probe.target = target;
            probe.port = kSearchPort;
            probes.push_back(probe);
        }
        SendSearches(probes, listedOnly, dropRepeated);
        // A request or an answer may be lost on the way: while a device
        // known from earlier searches has not answered, it is asked again.
        for (int attempt = 1; attempt < kSearchAttempts && MissesKnownDevice(target); ++attempt)
            SendSearches(probes, listedOnly, dropRepeated);
    }
    return m_records.empty() ? hvn::E_NO_ANSWER : 0;
}

bool CDeviceDiscovery::MissesKnownDevice(uint32_t target) const
{
    for (uint32_t known : m_pHost->GetKnownAddresses()) {
        if (known == Loopback() || (target != 0 && target != kLimitedBroadcast && known != target))
            continue;
        const bool answered =
            Contains(m_takenAddresses, known) ||
            std::any_of(m_records.begin(), m_records.end(), [known](const SDiscoveryRecord* r) { return r->ip == known; });
        if (!answered)
            return true;
    }
    return false;
}

bool CDeviceDiscovery::SendSearch(const SLocalAddress& local, uint32_t target, uint16_t port, bool listedOnly,
                                  bool dropRepeated)
{
    SSearchProbe probe;
    probe.local = local;
    probe.target = target;
    probe.port = port;
    return SendSearches({probe}, listedOnly, dropRepeated).front();
}

std::vector<bool> CDeviceDiscovery::SendSearches(const std::vector<SSearchProbe>& probes, bool listedOnly,
                                                 bool dropRepeated)
{
    struct SOpenProbe {
        size_t index = 0;
        std::unique_ptr<CSocketPlatform> socket;
        std::vector<SSeenReply> replies;
    };
    std::vector<bool> added(probes.size(), false);
    std::vector<SOpenProbe> open;
    const std::vector<uint8_t> request = BuildSearchRequest();
    for (size_t i = 0; i < probes.size(); ++i) {
        // Linux does not route a limited broadcast by the bound source
        // address: a broadcast search goes to the adapter's directed
        // broadcast address.
        uint32_t remote = probes[i].target;
        if (remote == 0 || remote == kLimitedBroadcast) {
            if (probes[i].local.broadcast == 0)
                continue;
            remote = probes[i].local.broadcast;
        }
        auto socket = std::make_unique<CSocketPlatform>();
        if (!socket->CreateUDPClient(remote, htons(probes[i].port), probes[i].local.ip, 0))
            continue;
        socket->SetBroadcast(true);
        if (socket->SendTo(request.data(), int(request.size())) != int(request.size()))
            continue;
        SOpenProbe entry;
        entry.index = i;
        entry.socket = std::move(socket);
        open.push_back(std::move(entry));
    }
    if (open.empty())
        return added;

    tq::SleepMs(5);
    uint8_t buffer[kSearchReplyMax];
    std::vector<bool> alive(open.size(), true);
    size_t aliveCount = open.size();
    int emptyPolls = 0;
    while (emptyPolls < kSearchEmptyPolls && aliveCount > 0) {
        tq::SleepMs(kSearchPollMs);
        // Wait up to one poll interval for any probe's reply.
        std::vector<pollfd> fds;
        for (size_t k = 0; k < open.size(); ++k) {
            if (alive[k])
                fds.push_back(pollfd{open[k].socket->GetHandle(), POLLIN, 0});
        }
        ::poll(fds.data(), nfds_t(fds.size()), kSearchPollMs);
        bool any = false;
        for (size_t k = 0; k < open.size(); ++k) {
            while (alive[k]) {
                uint32_t sender = 0;
                uint16_t senderPort = 0;
                const int n = open[k].socket->RecvFromWithin(buffer, sizeof(buffer), 0, &sender, &senderPort);
                if (n < 0) {
                    // The socket failed: this probe's collection ends.
                    alive[k] = false;
                    --aliveCount;
                    break;
                }
                if (n == 0)
                    break;
                open[k].replies.push_back(SSeenReply{std::vector<uint8_t>(buffer, buffer + n), sender, senderPort});
                any = true;
            }
        }
        emptyPolls = any ? 0 : emptyPolls + 1;
    }

    for (const SOpenProbe& entry : open) {
        for (const SSeenReply& reply : entry.replies) {
            // The same datagram again from the same socket is one answer
            // that the network doubled (or the answer to a request asked
            // again), not a second device at the address.
            if (std::find(m_seenReplies.begin(), m_seenReplies.end(), reply) != m_seenReplies.end())
                continue;
            if (m_seenReplies.size() < kMaxSeenReplies)
                m_seenReplies.push_back(reply);
            if (HandleSearchReply(reply.bytes.data(), reply.bytes.size(), reply.sender, probes[entry.index].port,
                                  listedOnly, dropRepeated))
                added[entry.index] = true;
        }
    }
    return added;
}

bool CDeviceDiscovery::HandleSearchReply(const uint8_t* reply, size_t length, uint32_t sender, uint16_t udpPort,
                                         bool listedOnly, bool dropRepeated)
{
    SSearchReply parsed;
    if (!ParseSearchReply(reply, length, parsed) || sender == 0)
        return false;

    if (!m_localMode) {
        if (Contains(m_takenAddresses, sender)) {
            if (dropRepeated)
                return false;
        } else {
            auto it = std::find_if(m_records.begin(), m_records.end(),
                                   [sender](const SDiscoveryRecord* r) { return r->ip == sender; });
            if (it != m_records.end()) {
                FreeRecord(*it);
                m_records.erase(it);
                m_takenAddresses.push_back(sender);
                if (dropRepeated)
                    return false;
            }
        }
        if (listedOnly && !Contains(m_pHost->GetSearchIpList(), sender))
            return false;
    }

    const int32_t mask = m_pHost->GetDetectMask();
    if (parsed.category == kCategoryPlayer) {
        if (!(mask & 2))
            return false;
    } else if (parsed.category == kCategorySZ || parsed.category == kCategoryV) {
        if (!(mask & 1))
            return false;
    }
    // Other categories pass with processor type 0; detection tells the family.

    auto* record = new SDiscoveryRecord();
    record->ip = sender;
    record->tcpPort = parsed.tcpPort;
    record->udpPort = udpPort;
    record->classCode = SearchReplyClassCode(parsed, m_pHost->GetAltClassFlag());
    record->processorType = SearchReplyProcessorType(parsed);
    record->subType = parsed.category == kCategoryPlayer ? kSubTypePlayer : 0;
    m_records.push_back(record);
    return true;
}

int32_t CDeviceDiscovery::SearchMediaPlayers(const std::vector<SLocalAddress>& locals)
{
    if (locals.empty())
        return 1;
    const std::string query = BuildPlayerQuery();
    std::vector<std::unique_ptr<CSocketPlatform>> sockets;
    bool anyWritten = false;
    for (const SLocalAddress& local : locals) {
        if (local.broadcast == 0)
            continue;
        auto socket = std::make_unique<CSocketPlatform>();
        if (!socket->CreateUDPClient(local.broadcast, htons(kPlayerQueryPort), local.ip, 0))
            continue;
        socket->SetBroadcast(true);
        if (socket->SendTo(query.data(), int(query.size())) == int(query.size()))
            anyWritten = true;
        sockets.push_back(std::move(socket));
    }
    if (!anyWritten)
        return hvn::E_NOT_WRITTEN;

    tq::SleepMs(kPlayerWaitMs);
    char buffer[kPlayerBufferSize];
    for (auto& socket : sockets) {
        int shortCount = 0;
        for (;;) {
            tq::SleepMs(1);
            uint32_t sender = 0;
            uint16_t senderPort = 0;
            const int n = socket->RecvFromWithin(buffer, kPlayerBufferSize - 1, 0, &sender, &senderPort);
            if (n <= 0)
                break;
            if (n < kPlayerMinDatagram) {
                if (++shortCount >= kPlayerMaxShortDatagrams)
                    break;
                continue;
            }
            buffer[n] = '\n';
            ParsePlayerReply(buffer, size_t(n) + 1, sender);
        }
    }
    return m_records.empty() ? hvn::E_REPLY_INCOMPLETE : 0;
}

int CDeviceDiscovery::ParsePlayerReply(const char* text, size_t length, uint32_t sender)
{
    std::vector<SPlayerAnswer> players;
    const int lastType = ParsePlayerAnswerText(text, length, players);
    for (const SPlayerAnswer& p : players)
        AddPlayerRecord(p, sender);
    return lastType;
}

void CDeviceDiscovery::AddPlayerRecord(const SPlayerAnswer& player, uint32_t sender)
{
    const uint32_t defaultAddress = DefaultDeviceAddress();
    for (SDiscoveryRecord* r : m_records) {
        if (r->ip == sender) {
            r->info.seenAgain = 1;
            return;
        }
    }
    if (!player.serial.empty()) {
        const std::string serial = player.serial.substr(0, sizeof(SDiscoveryInfo::serial));
        for (SDiscoveryRecord* r : m_records) {
            if (strnlen(r->info.serial, sizeof(r->info.serial)) != serial.size()
                || std::memcmp(r->info.serial, serial.data(), serial.size()) != 0)
                continue;
            if (sender == defaultAddress || r->ip == defaultAddress) {
                char text[16];
                r->ip = defaultAddress;
                Ipv4Text(defaultAddress, text);
                CopyTextField(r->info.ipText, sizeof(r->info.ipText), text, std::strlen(text));
                r->info.seenAgain = 1;
                r->info.defaultAddress = 1;
            }
            return;
        }
    }

    auto* record = new SDiscoveryRecord();
    record->classCode = kClassNetTcp;
    record->subType = kSubTypePlayer;
    record->ip = sender;
    char text[16];
    Ipv4Text(sender, text);
    SDiscoveryInfo& info = record->info;
    CopyTextField(info.ipText, sizeof(info.ipText), text, std::strlen(text));
    CopyTextField(info.terminalName, sizeof(info.terminalName), player.terminateName.data(), player.terminateName.size());
    CopyTextField(info.password, sizeof(info.password), player.password.data(), player.password.size());
    CopyTextField(info.modelName, sizeof(info.modelName), player.modelName.data(), player.modelName.size());
    CopyTextField(info.serial, sizeof(info.serial), player.serial.data(), player.serial.size());
    CopyTextField(info.imageVersion, sizeof(info.imageVersion), player.imgVersion.data(), player.imgVersion.size());
    record->processorType = IsNewPlayerModel(info.modelName, sizeof(info.modelName)) ? kProcessorZ : kProcessorS;
    info.defaultAddress = sender == defaultAddress ? 1 : 0;
    m_records.push_back(record);
}

void CDeviceDiscovery::ReportProgress(size_t index, size_t count)
{
    if (!m_pProgress || !m_pProgress->pSink || count == 0)
        return;
    const double start = m_pProgress->startPercent;
    const double end = m_pProgress->endPercent;
    const double value = ((end - start) * double(index) / double(count) + start) / 100.0;
    m_pHost->SetOperationProgress(0, float(value));
}

int32_t CDeviceDiscovery::SearchByIpList(const uint32_t* addresses, int32_t count)
{
    FindByBroadcast(0, false, true);
    if (addresses) {
        for (int32_t i = 0; i < count; ++i) {
            FindByBroadcast(addresses[i], false, false);
            ReportProgress(size_t(i), size_t(count));
        }
    }
    DetectRecords(EDetectVariant::IpList);
    return 0;
}

int32_t CDeviceDiscovery::SweepIpList()
{
    FindByBroadcast(0, true, true);
    std::vector<SLocalAddress> locals;
    m_pPlatform->GetLocalAddresses(locals);
    // A local search reaches only the simulators on 127.0.0.1, which the
    // first pass asked already; probing listed network addresses would only
    // ask them again and add every simulator once more.
    const std::vector<uint32_t> list = m_localMode ? std::vector<uint32_t>() : m_pHost->GetSearchIpList();
    for (size_t i = 0; i < list.size(); ++i) {
        const uint32_t address = list[i];
        bool inSubnet = false;
        for (const SLocalAddress& local : locals) {
            if (local.ip != 0 && (address & local.mask) == (local.ip & local.mask))
                inSubnet = true;
        }
        if (inSubnet)
            continue;
        FindByBroadcast(address, true, true);
        ReportProgress(i, list.size());
    }
    DetectRecords(EDetectVariant::Sweep);
    return 0;
}

int32_t CDeviceDiscovery::SearchByAddresses(const uint32_t* addresses, const int32_t* ports, int32_t count)
{
    if (addresses && ports && count > 0) {
        std::vector<SLocalAddress> locals;
        if (m_localMode) {
            SLocalAddress loop;
            loop.ip = Loopback();
            loop.text = "127.0.0.1";
            locals.push_back(loop);
        } else if (m_pPlatform->GetLocalAddresses(locals) != 0) {
            locals.clear();
        }
        // Every pair from every local address at once.
        std::vector<SSearchProbe> probes;
        for (int32_t i = 0; i < count; ++i) {
            if (ports[i] <= 0 || ports[i] > 0xFFFF)
                continue;
            for (const SLocalAddress& local : locals) {
                SSearchProbe probe;
                probe.local = local;
                probe.target = addresses[i];
                probe.port = uint16_t(ports[i]);
                probes.push_back(probe);
            }
        }
        SendSearches(probes, false, true);
    }
    DetectRecords(EDetectVariant::Address);
    return 0;
}

int32_t CDeviceDiscovery::SearchAddress(uint32_t target, uint16_t port)
{
    std::vector<SLocalAddress> locals;
    if (m_localMode) {
        SLocalAddress loop;
        loop.ip = Loopback();
        loop.text = "127.0.0.1";
        locals.push_back(loop);
    } else {
        const int32_t rc = m_pPlatform->GetLocalAddresses(locals);
        if (rc != 0)
            return rc;
    }
    for (const SLocalAddress& local : locals)
        SendSearch(local, target, port, false, true);
    return m_records.empty() ? hvn::E_NO_ANSWER : 0;
}

int32_t CDeviceDiscovery::SearchRawEthernet()
{
    if (m_pPlatform->GetNetAdapterCount() >= 1) {
        auto* record = new SDiscoveryRecord();
        record->classCode = kClassRawProcessor;
        record->processorType = kProcessorNic;
        m_records.push_back(record);
    }
    for (SDiscoveryRecord* r : m_records) {
        if (r->processorType != kProcessorNic)
            continue;
        CDeviceChainIO* chain = FindKnownChain(r->classCode, r->ip, kProcessorNic, 0);
        if (!chain && r->classCode == kClassRawProcessor)
            chain = m_pPlatform->NewPcapChain();
        r->pChain = chain;
    }
    return 0;
}

void CDeviceDiscovery::DropRecordsWithoutChain()
{
    auto keep = std::stable_partition(m_records.begin(), m_records.end(),
                                      [](const SDiscoveryRecord* r) { return r->pChain != nullptr; });
    for (auto it = keep; it != m_records.end(); ++it)
        FreeRecord(*it);
    m_records.erase(keep, m_records.end());
}

void CDeviceDiscovery::DetectRecords(EDetectVariant variant)
{
    for (SDiscoveryRecord* r : m_records) {
        if (r->ip == 0)
            continue;
        if (variant == EDetectVariant::Address && r->processorType != kProcessorV)
            continue;
        DetectOne(r, variant);
    }
    DropRecordsWithoutChain();
}

void CDeviceDiscovery::DetectOne(SDiscoveryRecord* record, EDetectVariant variant)
{
    const bool ipList = variant == EDetectVariant::IpList;
    const bool sweepLike = variant == EDetectVariant::Sweep || ipList;
    CDeviceChainIO* chain = nullptr;
    bool isNew = false;
    bool hello = false;

    if (record->subType == kSubTypePlayer) {
        chain = FindKnownChain(record->classCode, record->ip, 3, record->tcpPort);
        if (!chain && record->classCode == kClassNetTcp) {
            if (record->processorType == kProcessorZ)
                chain = m_pPlatform->NewTcpChain(2, record->ip, record->tcpPort, record->udpPort, HostTypeSource());
            else if (record->processorType == kProcessorS)
                chain = m_pPlatform->NewTcpOldChain(record->ip, record->tcpPort);
            isNew = chain != nullptr;
        }
    } else if (record->processorType == kProcessorV) {
        chain = FindKnownChain(record->classCode, record->ip, 4, record->tcpPort);
        if (chain) {
            hello = true;
        } else if (IsAltOrPlainTcp(record->classCode)) {
            chain = m_pPlatform->NewTcpChain(4, record->ip, record->tcpPort, ipList ? kSearchPort : record->udpPort,
                                           HostTypeSource());
            isNew = chain != nullptr;
            hello = true;
        } else if (IsAltOrPlainUdp(record->classCode)) {
            chain = m_pPlatform->NewUdpChain(record->ip, record->tcpPort);
            isNew = chain != nullptr;
        }
    } else {
        chain = FindKnownChain(record->classCode, record->ip, 3, record->tcpPort);
        if (!chain && IsAltOrPlainTcp(record->classCode)) {
            chain = sweepLike ? m_pPlatform->NewTcpChain(3, record->ip, record->udpPort, kSearchPort, HostTypeSource())
                              : m_pPlatform->NewTcpChain(3, record->ip, record->tcpPort, record->udpPort, HostTypeSource());
            isNew = chain != nullptr;
        } else if (!chain && IsAltOrPlainUdp(record->classCode)) {
            chain = sweepLike ? m_pPlatform->NewUdpChain(record->ip, kSearchPort)
                              : m_pPlatform->NewUdpChain(record->ip, record->tcpPort);
            isNew = chain != nullptr;
        }
    }
    if (!chain)
        return;
    if (isNew && !chain->IsConnected()) {
        delete chain;
        return;
    }

    m_pCurChain = chain;
    if (hello && (!m_localMode || ipList))
        SendHello();
    const int32_t result =
        record->processorType == kProcessorV && record->subType != kSubTypePlayer ? DetectV(record) : DetectSZ(record);
    m_pCurChain = nullptr;
    if (result < 0) {
        if (isNew)
            delete chain;
        record->pChain = nullptr;
        return;
    }
    record->pChain = chain;
}

std::function<int32_t()> CDeviceDiscovery::HostTypeSource() const
{
    IDiscoveryHost* host = m_pHost; // the device manager outlives the chains it keeps
    return [host] { return host->GetHostType(); };
}

void CDeviceDiscovery::SendHello()
{
    STransaction t;
    const auto hello = tcpframe::BuildHello(m_pHost->GetHostType());
    t.SetRequest(hello.data(), uint32_t(hello.size()));
    t.SetWaitReply(false);
    RunDetect(t);
}

void CDeviceDiscovery::RunDetect(STransaction& transaction)
{
    // A chain that never completes it has it taken back: it ends as a time-out.
    if (m_pCurChain && !m_pCurChain->RunAndWait(&transaction, *this))
        transaction.SetResult(hvn::E_REPLY_TIMEOUT);
}

namespace {

void PrepareDetect(STransaction& t, const std::vector<uint8_t>& request, int32_t protocolType, uint16_t match)
{
    t.Reset();
    t.SetRequest(request.data(), uint32_t(request.size()));
    t.SetProtocolType(protocolType);
    t.SetWaitReply(true);
    t.SetTimeout(kDetectTimeoutMs);
    if (match != 0)
        t.AddMatchCondition(&match);
}

std::vector<uint8_t> JoinReplies(STransaction& t)
{
    const int32_t total = t.GetReplyTotalLength();
    std::vector<uint8_t> bytes(total > 0 ? size_t(total) : 0);
    if (!bytes.empty())
        bytes.resize(t.CopyReplies(bytes.data(), uint32_t(bytes.size())));
    return bytes;
}

} // namespace

int32_t CDeviceDiscovery::FinishS(SDiscoveryRecord* record, const uint8_t* block)
{
    const SDetectReplyParser parser = GetSDetectReplyParser();
    if (!parser)
        return hvn::E_NULL_ARG;
    int32_t typeCode = 0;
    const int32_t rc = parser(block, &typeCode);
    if (rc < 0)
        return rc;
    record->processorType = kProcessorS;
    KeepDetected(record, typeCode, SReplyTakesPlainClass(block));
    return 0;
}

int32_t CDeviceDiscovery::DetectSZ(SDiscoveryRecord* record)
{
    if (!record)
        return hvn::E_NULL_ARG;
    if (record->subType == kSubTypePlayer) {
        if (record->processorType == kProcessorZ)
            return DetectZ(record);
        return DetectSecondS(record);
    }
    if (record->classCode == kClassNetTcp || record->classCode == kClassNetTcpAlt) {
        record->processorType = kProcessorZ;
        return DetectZ(record);
    }

    STransaction t;
    PrepareDetect(t, BuildSDetectRequest(), kProcessorS, kSDetectMatch);
    RunDetect(t);
    const int32_t result = t.GetResult();
    if (result < 0)
        return result;
    if (t.GetReplyTotalLength() > int32_t(kSDetectBlockSize))
        return hvn::E_DETECT_TOO_LONG;
    uint8_t block[kSDetectBlockSize] = {};
    t.CopyReplies(block, sizeof(block));
    if (SReplyWantsSecondRequest(block))
        return DetectSecondS(record);
    if (SReplyHasZMark(block)) {
        record->processorType = kProcessorZ;
        return DetectZ(record);
    }
    return FinishS(record, block);
}

int32_t CDeviceDiscovery::DetectSecondS(SDiscoveryRecord* record)
{
    STransaction t;
    PrepareDetect(t, BuildSDetectRequest(), record->processorType, kSDetectMatch);
    RunDetect(t);
    const int32_t result = t.GetResult();
    if (result < 0)
        return result;
    if (record->subType == 0) {
        if (t.GetReplyTotalLength() > int32_t(kSDetectBlockSize))
            return hvn::E_DETECT_TOO_LONG;
    } else if (record->subType != kSubTypePlayer) {
        return hvn::E_UNKNOWN_SUBTYPE;
    }
    uint8_t block[kSDetectBlockSize] = {};
    const uint32_t copied = t.CopyReplies(block, sizeof(block));
    if (copied == 0 || block[0] != 0xAA || SReplyWantsSecondRequest(block))
        return result;
    return FinishS(record, block);
}

int32_t CDeviceDiscovery::DetectZ(SDiscoveryRecord* record)
{
    STransaction t;
    PrepareDetect(t, BuildZDetectRequest(), record->processorType, kZDetectMatch);
    RunDetect(t);
    const int32_t result = t.GetResult();
    if (result < 0)
        return result;
    const std::vector<uint8_t> reply = JoinReplies(t);
    size_t parseLength = 0;
    uint16_t frameLength = 0;
    if (record->subType == 0) {
        if (!ZReplyFrameLength(reply.data(), reply.size(), frameLength))
            return hvn::E_REPLY_INCOMPLETE;
        // A frame whose length field disagrees with what arrived is not a
        // detection: the device is not kept.
        if (frameLength != reply.size())
            return frameLength > reply.size() ? hvn::E_REPLY_INCOMPLETE : hvn::E_MALFORMED;
        parseLength = size_t(frameLength) - 4;
    } else if (record->subType == kSubTypePlayer) {
        if (reply.empty() || reply[0] != 0xF1)
            return 0;
        if (!ZReplyFrameLength(reply.data(), reply.size(), frameLength))
            return hvn::E_REPLY_INCOMPLETE;
        parseLength = std::min<size_t>(frameLength, reply.size() - 4);
    } else {
        return result;
    }

    const ZDetectReplyParser parser = GetZDetectReplyParser();
    if (!parser)
        return hvn::E_NULL_ARG;
    int32_t typeCode = 0;
    uint8_t classFlag = 0;
    const int32_t rc = parser(reply.data() + 4, parseLength, &typeCode, &classFlag);
    if (rc < 0)
        return rc;
    KeepDetected(record, typeCode, classFlag == 0);
    return 0;
}

int32_t CDeviceDiscovery::DetectV(SDiscoveryRecord* record)
{
    if (!record)
        return hvn::E_NULL_ARG;
    STransaction t;
    int32_t result = E_FAIL;
    // Asked again while unanswered: the search was answered, so a lost
    // request or answer is likelier than a processor gone.
    for (int attempt = 0; attempt < kDetectAttempts; ++attempt) {
        PrepareDetect(t, BuildVDetectRequest(), record->processorType, 0);
        t.SetCommand(kVDetectCommand);
        RunDetect(t);
        result = t.GetResult();
        if (result != hvn::E_REPLY_INCOMPLETE && result != hvn::E_REPLY_TIMEOUT)
            break;
    }
    if (result < 0)
        return result;
    std::vector<uint8_t> reply = JoinReplies(t);
    if (reply.size() > kVDetectReplyMax)
        reply.resize(kVDetectReplyMax);
    int32_t typeCode = 0;
    bool plain = false;
    if (!ParseVDetectReply(reply.data(), reply.size(), typeCode, plain))
        return hvn::E_REPLY_INCOMPLETE;
    KeepDetected(record, typeCode, plain);
    return 0;
}

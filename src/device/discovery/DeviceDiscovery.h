#pragma once
// One search for devices. Sends the search request (or the media-player
// query), turns the answers into discovery records, opens a chain to each
// device and proves it with its family's detection request. The records,
// with their chains, are handed to the device manager by TakeResults.
#include "discovery/DiscoveryRecord.h"
#include "discovery/DiscoveryPlatform.h"
#include "core/ThreadNotifyCallback.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class IDiscoveryHost;
class STransaction;
struct SProgressRange;

class CDeviceDiscovery : public CThreadNotifyCallback {
public:
    // host: the device manager's settings (not owned). platform: the
    // machine's addresses and chain factory (the default when null).
    CDeviceDiscovery(const char* hostName, IDiscoveryHost* host, CDiscoveryPlatform* platform = nullptr);
    ~CDeviceDiscovery() override;
    CDeviceDiscovery(const CDeviceDiscovery&) = delete;
    CDeviceDiscovery& operator=(const CDeviceDiscovery&) = delete;

    void SetLocalMode(bool local) { m_localMode = local; }
    bool IsLocalMode() const { return m_localMode; }

    // Runs the pass of the search mode: 0xE0830102 when it ran, 0xE0830101
    // when it failed or for an unknown mode.
    int32_t Search(bool localMode, SProgressRange* progress);
    int32_t Rescan();
    int32_t SearchByIpList(const uint32_t* addresses, int32_t count);
    int32_t SearchByAddresses(const uint32_t* addresses, const int32_t* ports, int32_t count);

    // Frees what the vector still holds, then hands over the records. A
    // record's chain is either new (the record owns it) or a known device's
    // chain (IsBorrowedChain; the device manager's link keeps owning it).
    void TakeResults(std::vector<SDiscoveryRecord*>& out);
    const std::vector<SDiscoveryRecord*>& Records() const { return m_records; }
    // Whether a chain is a known device's chain that detection reused.
    bool IsBorrowedChain(const CDeviceChainIO* chain) const;

    // Search passes.
    int32_t SearchNetwork();
    int32_t SweepIpList();
    int32_t SearchRawEthernet();
    int32_t FindByBroadcast(uint32_t target, bool listedOnly, bool dropRepeated);
    int32_t SearchAddress(uint32_t target, uint16_t port);
    int32_t SearchMediaPlayers(const std::vector<SLocalAddress>& locals);

    // Reply handling (also reached by tests with prepared bytes).
    bool HandleSearchReply(const uint8_t* reply, size_t length, uint32_t sender, uint16_t udpPort,
                           bool listedOnly, bool dropRepeated);
    int ParsePlayerReply(const char* text, size_t length, uint32_t sender);

    // Detection of the records found (variants of the chain choice).
    enum class EDetectVariant { Network, Sweep, IpList, Address };
    void DetectRecords(EDetectVariant variant);
    int32_t DetectSZ(SDiscoveryRecord* record);
    int32_t DetectV(SDiscoveryRecord* record);
    // Sends one transaction over the current chain and waits for it.
    void RunDetect(STransaction& transaction);

private:
    // One search request: from a local address to a target and UDP port.
    struct SSearchProbe {
        SLocalAddress local;
        uint32_t target = 0;
        uint16_t port = 0;
    };
    bool SendSearch(const SLocalAddress& local, uint32_t target, uint16_t port, bool listedOnly, bool dropRepeated);
    // Sends every probe's request at once, then collects the replies of all
    // of them in one window that ends after a run of empty polls. The
    // replies are handled probe by probe in the probes' order (each probe's
    // in arrival order), as if the probes had run one after another, so the
    // repeated-reply rule sees them in the same order. Element i: probe i
    // added a record.
    std::vector<bool> SendSearches(const std::vector<SSearchProbe>& probes, bool listedOnly, bool dropRepeated);
    // Whether a device known from earlier searches (the one at `target`
    // when that is an address) neither answered this search nor was taken
    // for its repeated replies.
    bool MissesKnownDevice(uint32_t target) const;
    void AddPlayerRecord(const struct SPlayerAnswer& player, uint32_t sender);
    void ClearLists();
    // Frees a record, and its chain unless that belongs to a known device.
    void FreeRecord(SDiscoveryRecord* record);
    CDeviceChainIO* FindKnownChain(int32_t classCode, uint32_t ip, int32_t typeMask, uint16_t port);
    void DropRecordsWithoutChain();
    void DetectOne(SDiscoveryRecord* record, EDetectVariant variant);
    void SendHello();
    std::function<int32_t()> HostTypeSource() const;
    void ReportProgress(size_t index, size_t count);
    int32_t DetectSecondS(SDiscoveryRecord* record);
    int32_t DetectZ(SDiscoveryRecord* record);
    int32_t FinishS(SDiscoveryRecord* record, const uint8_t* block);

    // A search reply as it came: its bytes and its sender's address and port.
    struct SSeenReply {
        std::vector<uint8_t> bytes;
        uint32_t sender = 0;
        uint16_t senderPort = 0;
        bool operator==(const SSeenReply& o) const
        {
            return sender == o.sender && senderPort == o.senderPort && bytes == o.bytes;
        }
    };
    static constexpr size_t kMaxSeenReplies = 256;

    bool m_localMode = false;
    std::vector<SSeenReply> m_seenReplies;   // the replies this search took, each once
    std::vector<SDiscoveryRecord*> m_records;
    CDeviceChainIO* m_pCurChain = nullptr;
    std::vector<uint32_t> m_takenAddresses;
    std::vector<CDeviceChainIO*> m_borrowedChains; // chains of known devices reused by detection
    SProgressRange* m_pProgress = nullptr;
    std::string m_hostName;
    IDiscoveryHost* m_pHost;
    CDiscoveryPlatform* m_pPlatform;
};

// Frees a record and the chain it owns.
void DeleteDiscoveryRecord(SDiscoveryRecord* record);

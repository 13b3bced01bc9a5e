#pragma once
// The device manager's detection runs: which discoveries a search runs, how
// their records are merged into the known links (each owning its chain),
// and how the device sets are rebuilt from the known links so that a set
// keeps its identity while its device keeps answering.
#include "discovery/DetectionManager.h"
#include "discovery/DiscoveryHost.h"
#include "discovery/DiscoveryRecord.h"
#include "core/FamilyFactories.h"

#include <cstdint>
#include <vector>

class CDeviceSet;
class CDiscoveryPlatform;

// The device manager seen by its discoveries.
class CManagerDiscoveryHost : public IDiscoveryHost {
public:
    CManagerDiscoveryHost(IDetectionManager* manager, const std::vector<SDiscoveryRecord*>* known)
        : m_pManager(manager), m_pKnown(known)
    {
    }
    int32_t GetSearchMode() override;
    int32_t GetDetectMask() override;
    bool GetAltClassFlag() override;
    std::vector<uint32_t> GetSearchIpList() override;
    std::map<int32_t, bool> GetLocalPorts() override;
    CDeviceChainIO* FindLinkChain(int32_t classCode, uint32_t ip, int32_t typeMask, uint16_t port) override;
    int32_t GetHostType() override;
    void SetOperationProgress(int32_t kind, float fraction) override;
    std::vector<uint32_t> GetKnownAddresses() override;

private:
    IDetectionManager* m_pManager;
    const std::vector<SDiscoveryRecord*>* m_pKnown;   // the runs' known links
};

class CDetectionRuns : public IDetectionRuns {
public:
    // Groups of the address search: pairs by index modulo this many.
    static constexpr int32_t kAddressGroups = 10;

    // platform: the machine's addresses and chains (null: the default).
    explicit CDetectionRuns(IDetectionManager* manager, CDiscoveryPlatform* platform = nullptr);
    ~CDetectionRuns() override;
    CDetectionRuns(const CDetectionRuns&) = delete;
    CDetectionRuns& operator=(const CDetectionRuns&) = delete;

    void SearchAll(bool localFirst, SProgressRange* options) override;
    void SearchByIp(const uint32_t* addresses, int32_t count) override;
    void SearchByAddress(const uint32_t* addresses, const int32_t* ports, int32_t count) override;
    int32_t SearchProcessors(uint32_t* addresses) override;
    bool RemoveLink(uint32_t address, int32_t udpPort) override;
    void CloseAllLinks() override;
    int32_t GetUdpPortByTcpPort(int32_t tcpPort) override;
    int32_t GetTcpPortByUdpPort(int32_t udpPort) override;
    CDeviceChainIO* FindLinkChain(int32_t deviceClass, uint32_t address, int32_t typeMask, int32_t port) override;

    // The steps of a run.
    void ReconcileLinks(bool applyFilter);
    void BuildSetsFromLinks();
    // Returns how many sets it destroyed.
    size_t PruneDeviceSets();
    void SortDeviceSets();
    void RebuildDeviceSets();

    const std::vector<SDiscoveryRecord*>& KnownLinks() const { return m_knownLinks; }
    IDiscoveryHost& Host() { return m_host; }

    // The (address, port) pairs of each group of the address search.
    struct SAddressGroup {
        std::vector<uint32_t> addresses;
        std::vector<int32_t> ports;
    };
    static std::vector<SAddressGroup> GroupAddressPairs(const uint32_t* addresses, const int32_t* ports,
                                                       int32_t count);

    // Sort key of a device set (class 0 and flagged media players first).
    static int32_t SortKey(CDeviceSet* set);

private:
    bool IsKnownChain(const CDeviceChainIO* chain) const;
    // Frees a scan record; its chain goes too unless a known link holds it.
    void DiscardScanRecord(SDiscoveryRecord* record);
    void FreeScanLinks();
    void AppendKnownCopiesToScan();
    // Closes a known link: its chain leaves every set (sets left without one
    // are destroyed), then chain and record are freed.
    void DropKnownLink(size_t index);
    void DetachChainFromSets(CDeviceChainIO* chain);
    bool InSearchList(uint32_t ip) const;

    IDetectionManager* m_pManager;
    CManagerDiscoveryHost m_host;
    CDiscoveryPlatform* m_pPlatform;
    std::vector<SDiscoveryRecord*> m_knownLinks; // own their chains
    std::vector<SDiscoveryRecord*> m_scanLinks;  // do not own their chains
    std::vector<uint32_t> m_searchList;          // snapshot for one step
};

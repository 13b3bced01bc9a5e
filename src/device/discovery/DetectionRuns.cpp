/*
 * Merges the records that discoveries bring back into a list of known links, then rebuilds the
 * manager's device sets from that list. A search puts its results in m_scanLinks, ReconcileLinks
 * carries them into m_knownLinks, BuildSetsFromLinks adds missing sets, PruneDeviceSets deals the
 * chains out again, and SortDeviceSets orders the result. SearchProcessors stops after the merge.
 * Scan records, known links and sets point at the same chain objects, so a dropped link's chain
 * must leave the sets before it is deleted. Scan records are freed after the merge, because the
 * known list then decides which chains survive.
 */
#include "discovery/DetectionRuns.h"

#include "discovery/DeviceDiscovery.h"
#include "discovery/DiscoveryPlatform.h"
#include "link/DeviceChainIO.h"
#include "core/DeviceLink.h"
#include "manager/DeviceSet.h"
#include "manager/DeviceSetIO.h"
#include "manager/DeviceInfo.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>

// --- the manager seen by its discoveries -------------------------------------

int32_t CManagerDiscoveryHost::GetSearchMode() { return m_pManager->GetSearchMode(); }
int32_t CManagerDiscoveryHost::GetDetectMask() { return m_pManager->GetDetectMask(); }
bool CManagerDiscoveryHost::GetAltClassFlag() { return m_pManager->GetAltClassFlag(); }

std::vector<uint32_t> CManagerDiscoveryHost::GetSearchIpList()
{
    std::vector<uint32_t> list;
    m_pManager->GetSearchIpList(list);
    return list;
}

std::map<int32_t, bool> CManagerDiscoveryHost::GetLocalPorts() { return m_pManager->GetLocalPorts(); }

CDeviceChainIO* CManagerDiscoveryHost::FindLinkChain(int32_t classCode, uint32_t ip, int32_t typeMask, uint16_t port)
{
    return m_pManager->FindLinkChain(classCode, ip, typeMask, port);
}

int32_t CManagerDiscoveryHost::GetHostType() { return m_pManager->GetHostType(); }

void CManagerDiscoveryHost::SetOperationProgress(int32_t kind, float fraction)
{
    m_pManager->SetOperationProgress(kind, fraction);
}

// Reads the runs' live known list through m_pKnown, so the answer follows that list at the time of
// the call. Two processors on different ports of one address yield that address once.
std::vector<uint32_t> CManagerDiscoveryHost::GetKnownAddresses()
{
    std::vector<uint32_t> addresses;
    for (const SDiscoveryRecord* k : *m_pKnown) {
        if (k && k->ip != 0 && k->processorType != kProcessorNic &&
            std::find(addresses.begin(), addresses.end(), k->ip) == addresses.end())
            addresses.push_back(k->ip);
    }
    return addresses;
}

// --- records -----------------------------------------------------------------

namespace {

constexpr int32_t kKeepTypeCodeA = 12; // the two Pelorin models a full search keeps
constexpr int32_t kKeepTypeCodeB = 22;

// Copies the record but not the chain: both records then point at the same chain object.
// DiscardScanRecord and DropKnownLink settle who frees it.
SDiscoveryRecord* CopyRecord(const SDiscoveryRecord* r)
{
    return new SDiscoveryRecord(*r);
}

// Leaves out the class code and the chain on purpose. ReconcileLinks compares those itself,
// loosely when it looks for a known link's match and exactly when it looks for duplicates.
bool SameFields(const SDiscoveryRecord* a, const SDiscoveryRecord* b)
{
    return a->processorType == b->processorType && a->subType == b->subType && a->typeCode == b->typeCode
           && a->ip == b->ip && a->udpPort == b->udpPort && a->tcpPort == b->tcpPort;
}

// Keeps the upper four bits, which tell the connection kind, and drops the class variant below
// them: 17 and 18 both give 16, 33 and 34 both give 32.
int32_t ClassKind(int32_t classCode) { return classCode & 0xF0; }

// A set holds links of one connection kind and one sub-type only: the
// program's own simulators (TCP, the Pelorin sub-type) and a V processor of
// the same type code answering over UDP on the network are two devices, and
// a link of the one never stands for or joins a set of the other.
bool SameLinkKind(CDeviceSet* set, const SDiscoveryRecord* link)
{
    return ClassKind(set->GetDeviceClass()) == ClassKind(link->classCode) && set->GetSubType() == link->subType;
}

// Returns 0 when the set has no IO object, no chain or a null first chain. BuildSetsFromLinks
// therefore tests the link's address against 0 first, or a link without an address would match a
// set without a chain.
uint32_t FirstChainIp(CDeviceSet* set)
{
    CDeviceSetIO* io = set->GetSetIO();
    if (!io)
        return 0;
    std::vector<CDeviceChainIO*> chains;
    io->GetChains(chains);
    return chains.empty() || !chains[0] ? 0 : chains[0]->GetIp();
}

size_t ChainCount(CDeviceSet* set)
{
    CDeviceSetIO* io = set->GetSetIO();
    if (!io)
        return 0;
    std::vector<CDeviceChainIO*> chains;
    io->GetChains(chains);
    return chains.size();
}

} // namespace

// Members are initialised in declaration order, so m_host is built before m_knownLinks exists. It
// may store the list's address here but must not read the list in its constructor.
CDetectionRuns::CDetectionRuns(IDetectionManager* manager, CDiscoveryPlatform* platform)
    : m_pManager(manager), m_host(manager, &m_knownLinks), m_pPlatform(platform ? platform : &CDiscoveryPlatform::Default())
{
}

CDetectionRuns::~CDetectionRuns()
{
    CloseAllLinks();
}

bool CDetectionRuns::IsKnownChain(const CDeviceChainIO* chain) const
{
    if (!chain)
        return false;
    for (const SDiscoveryRecord* k : m_knownLinks) {
        if (k && k->pChain == chain)
            return true;
    }
    return false;
}

// Looks the chain up in the known list at the moment of the call. Calling this before
// ReconcileLinks has copied a record into that list therefore deletes the chain of a newly found
// device.
void CDetectionRuns::DiscardScanRecord(SDiscoveryRecord* record)
{
    if (!record)
        return;
    if (!IsKnownChain(record->pChain))
        delete record->pChain;
    delete record;
}

void CDetectionRuns::FreeScanLinks()
{
    // At the end of a run every scan chain belongs to a known link.
    for (SDiscoveryRecord* r : m_scanLinks)
        DiscardScanRecord(r);
    m_scanLinks.clear();
}

// Lets a partial search keep devices it did not ask for. With its own copy in the scan list, a
// known link that has a chain finds a match in ReconcileLinks instead of being dropped as gone.
void CDetectionRuns::AppendKnownCopiesToScan()
{
    for (const SDiscoveryRecord* k : m_knownLinks) {
        if (k)
            m_scanLinks.push_back(CopyRecord(k));
    }
}

void CDetectionRuns::DetachChainFromSets(CDeviceChainIO* chain)
{
    // Only this chain leaves the sets: several chains of one set may share an
    // address (local simulators on different ports), and the others stay.
    std::vector<CDeviceSet*>& sets = m_pManager->DeviceSetList();
    // The index moves on only when the set stays. After an erase the next set has slid into
    // position i and still has to be looked at.
    for (size_t i = 0; i < sets.size();) {
        CDeviceSet* s = sets[i];
        CDeviceSetIO* io = s ? s->GetSetIO() : nullptr;
        if (!io || !chain) {
            ++i;
            continue;
        }
        std::vector<CDeviceChainIO*> chains;
        io->GetChains(chains);
        if (std::find(chains.begin(), chains.end(), chain) == chains.end()) {
            ++i;
            continue;
        }
        // Empties the set and puts the other chains back in their former order. Only chains that
        // AddChain accepts count as left.
        io->ClearChains();
        size_t left = 0;
        for (CDeviceChainIO* c : chains) {
            if (c != chain && io->AddChain(c))
                ++left;
        }
        // A set of class kClassInfoOnly may live without chains; any other set that has just lost
        // its last one is destroyed.
        if (left == 0 && s->GetDeviceClass() != kClassInfoOnly) {
            delete s;
            sets.erase(sets.begin() + long(i));
            continue;
        }
        ++i;
    }
}

void CDetectionRuns::DropKnownLink(size_t index)
{
    SDiscoveryRecord* k = m_knownLinks[index];
    // The record leaves the list before its chain is handled. Were it still listed, the loop below
    // that clears pChain in other links would clear this record's pointer too, and the chain would
    // never be deleted.
    m_knownLinks.erase(m_knownLinks.begin() + long(index));
    if (!k)
        return;
    if (k->pChain) {
        DetachChainFromSets(k->pChain);
        // A scan record of this run that reused the chain must not carry it
        // into the known list once it is closed.
        for (size_t i = m_scanLinks.size(); i-- > 0;) {
            // Deletes the scan record alone, since the shared chain is deleted once further down.
            // Walking backwards keeps the remaining indexes valid after an erase.
            if (m_scanLinks[i] && m_scanLinks[i]->pChain == k->pChain) {
                delete m_scanLinks[i];
                m_scanLinks.erase(m_scanLinks.begin() + long(i));
            }
        }
        // Another known link on the same connection (a second search port
        // that named the same processor port) keeps no pointer to it once it
        // is closed; the next run drops or renews that link.
        for (SDiscoveryRecord* other : m_knownLinks) {
            if (other && other->pChain == k->pChain)
                other->pChain = nullptr;
        }
        delete k->pChain;
    }
    delete k;
}

// Works on the snapshot in m_searchList, so a step must refresh it first. An empty list gives
// false here, and callers treat that case differently: ReconcileLinks drops the link,
// PruneDeviceSets ignores the filter.
bool CDetectionRuns::InSearchList(uint32_t ip) const
{
    return std::find(m_searchList.begin(), m_searchList.end(), ip) != m_searchList.end();
}

// --- searches ----------------------------------------------------------------

void CDetectionRuns::SearchAll(bool localFirst, SProgressRange* options)
{
    // Runs two searches, the second with the opposite local setting, and holds both results aside
    // until neither discovery exists any more.
    std::vector<SDiscoveryRecord*> first, second;
    {
        CDeviceDiscovery a(m_pManager->GetHostName(), &m_host, m_pPlatform);
        a.Search(localFirst, options);
        a.TakeResults(first);
        CDeviceDiscovery b(m_pManager->GetHostName(), &m_host, m_pPlatform);
        b.Search(!localFirst, options);
        b.TakeResults(second);
    }
    FreeScanLinks();
    for (std::vector<SDiscoveryRecord*>* list : {&first, &second}) {
        for (SDiscoveryRecord* r : *list) {
            // Records that fail this test are freed at once, along with their chain unless a known
            // link still uses it.
            if (r->processorType == kProcessorNic || r->typeCode == kKeepTypeCodeA || r->typeCode == kKeepTypeCodeB)
                m_scanLinks.push_back(r);
            else
                DiscardScanRecord(r);
        }
    }
    // No copies of the known links were added to the scan list, so a known link that neither
    // search found again is dropped in this run.
    RebuildDeviceSets();
    FreeScanLinks();
}

void CDetectionRuns::SearchByIp(const uint32_t* addresses, int32_t count)
{
    std::vector<SDiscoveryRecord*> found;
    {
        CDeviceDiscovery d(m_pManager->GetHostName(), &m_host, m_pPlatform);
        d.SearchByIpList(addresses, count);
        d.TakeResults(found);
    }
    FreeScanLinks();
    // The old scan records must be freed before this assignment, which would otherwise overwrite
    // the last pointers to them.
    m_scanLinks = std::move(found);
    AppendKnownCopiesToScan();
    RebuildDeviceSets();
    FreeScanLinks();
}

std::vector<CDetectionRuns::SAddressGroup> CDetectionRuns::GroupAddressPairs(const uint32_t* addresses,
                                                                             const int32_t* ports, int32_t count)
{
    std::vector<SAddressGroup> groups;
    if (!addresses || !ports || count <= 0)
        return groups;
    // Makes no more groups than there are pairs, so none is empty. With 4 pairs there are 4
    // groups; with 23 there are 10, where group 0 gets pairs 0, 10 and 20 and groups 3 to 9 get
    // two pairs each.
    groups.resize(size_t(std::min(count, kAddressGroups)));
    for (int32_t i = 0; i < count; ++i) {
        SAddressGroup& g = groups[size_t(i % kAddressGroups)];
        g.addresses.push_back(addresses[i]);
        g.ports.push_back(ports[i]);
    }
    return groups;
}

// Starts two threads per group, one with local mode off and one with it on, so at most 20. Null
// arrays or a count of 0 or less give no groups: no thread starts, and the sets are rebuilt from
// the known links alone.
void CDetectionRuns::SearchByAddress(const uint32_t* addresses, const int32_t* ports, int32_t count)
{
    const std::vector<SAddressGroup> groups = GroupAddressPairs(addresses, ports, count);
    std::vector<std::unique_ptr<CDeviceDiscovery>> discoveries;
    std::vector<std::thread> threads;
    for (const SAddressGroup& g : groups) {
        for (bool local : {false, true}) {
            // Each discovery lives on the heap because its thread keeps a raw pointer to it;
            // growth of the vector moves the unique_ptr, not the object.
            discoveries.push_back(std::make_unique<CDeviceDiscovery>(m_pManager->GetHostName(), &m_host, m_pPlatform));
            CDeviceDiscovery* d = discoveries.back().get();
            d->SetLocalMode(local);
            threads.emplace_back([d, g] {
                const SAddressGroup pairs = g; // the thread's own copy
                d->SearchByAddresses(pairs.addresses.data(), pairs.ports.data(), int32_t(pairs.addresses.size()));
            });
        }
    }
    // The threads share m_host, which reads m_knownLinks without a lock of its own. The known list
    // must stay unchanged until every thread has been joined.
    for (std::thread& t : threads)
        t.join();

    FreeScanLinks();
    for (auto& d : discoveries) {
        std::vector<SDiscoveryRecord*> found;
        d->TakeResults(found);
        m_scanLinks.insert(m_scanLinks.end(), found.begin(), found.end());
    }
    discoveries.clear();
    AppendKnownCopiesToScan();
    RebuildDeviceSets();
    FreeScanLinks();
}

// Returns the number of S, Z and V records found, counting an address again for each record that
// has it. The array's size is not passed in, so it must have room for all of them. A null array
// gives the count alone, but still runs the whole scan and merge.
int32_t CDetectionRuns::SearchProcessors(uint32_t* addresses)
{
    std::vector<SDiscoveryRecord*> found;
    {
        CDeviceDiscovery d(m_pManager->GetHostName(), &m_host, m_pPlatform);
        d.Rescan();
        d.TakeResults(found);
    }
    FreeScanLinks();
    m_scanLinks = std::move(found);
    int32_t count = 0;
    for (const SDiscoveryRecord* r : m_scanLinks) {
        if (r->processorType == kProcessorS || r->processorType == kProcessorZ || r->processorType == kProcessorV) {
            if (addresses)
                addresses[count] = r->ip;
            ++count;
        }
    }
    // Without the filter, search mode 2 with an unchanged address list leaves the remaining known
    // links as they are and only adds new ones. No sets are built here, though dropping a link can
    // still destroy a set.
    ReconcileLinks(false);
    FreeScanLinks();
    return count;
}

// A negative udpPort matches any port. Only the first match goes: with two links at one address
// and udpPort -1, the second stays. The chains are then dealt out again among the existing sets.
bool CDetectionRuns::RemoveLink(uint32_t address, int32_t udpPort)
{
    for (size_t i = 0; i < m_knownLinks.size(); ++i) {
        const SDiscoveryRecord* k = m_knownLinks[i];
        if (!k || k->ip != address || (udpPort >= 0 && k->udpPort != udpPort))
            continue;
        DropKnownLink(i);
        PruneDeviceSets();
        SortDeviceSets();
        return true;
    }
    return false;
}

// The scan records go first, while the known list can still tell which chains it holds. The device
// sets are not touched, so they must not use their chains after this call.
void CDetectionRuns::CloseAllLinks()
{
    FreeScanLinks();
    // Each connection is closed once, however many links share it.
    std::vector<CDeviceChainIO*> closed;
    for (SDiscoveryRecord* k : m_knownLinks) {
        if (k && k->pChain && std::find(closed.begin(), closed.end(), k->pChain) == closed.end()) {
            closed.push_back(k->pChain);
            delete k->pChain;
        }
        delete k;
    }
    m_knownLinks.clear();
}

// Compares only the low 16 bits of the argument and answers from the first match. The result -1
// means no link was found, while 0 can be a stored port.
int32_t CDetectionRuns::GetUdpPortByTcpPort(int32_t tcpPort)
{
    for (const SDiscoveryRecord* k : m_knownLinks) {
        if (k && k->tcpPort == uint16_t(tcpPort))
            return k->udpPort;
    }
    return -1;
}

int32_t CDetectionRuns::GetTcpPortByUdpPort(int32_t udpPort)
{
    for (const SDiscoveryRecord* k : m_knownLinks) {
        if (k && k->udpPort == uint16_t(udpPort))
            return k->tcpPort;
    }
    return -1;
}

// Matches the class by connection kind, so a request for class 17 also finds a link of class 18.
// The port is the chain's own, not one of the record's two ports. The known link keeps ownership,
// so the pointer is good only until that link is dropped.
CDeviceChainIO* CDetectionRuns::FindLinkChain(int32_t deviceClass, uint32_t address, int32_t typeMask, int32_t port)
{
    for (const SDiscoveryRecord* k : m_knownLinks) {
        if (!k || !k->pChain)
            continue;
        if (ClassKind(k->classCode) == ClassKind(deviceClass) && k->ip == address && (k->processorType & typeMask)
            && k->pChain->GetPort() == port)
            return k->pChain;
    }
    return nullptr;
}

// --- the steps of a run -------------------------------------------------------

void CDetectionRuns::ReconcileLinks(bool applyFilter)
{
    const bool sweepMode = m_pManager->GetSearchMode() == 2;
    // Null entries are removed first because the loops below, and the one in BuildSetsFromLinks,
    // read the links without testing them.
    m_knownLinks.erase(std::remove(m_knownLinks.begin(), m_knownLinks.end(), nullptr), m_knownLinks.end());
    if (sweepMode) {
        for (size_t i = m_knownLinks.size(); i-- > 0;) {
            // DropKnownLink also removes scan records that share the chain, so in this mode a
            // kClassSingle device comes back only through a scan record with a chain of its own.
            if (m_knownLinks[i]->classCode == kClassSingle)
                DropKnownLink(i);
        }
    }
    m_searchList = m_host.GetSearchIpList();
    // Read before the loop and before the flag is cleared below. If the list has changed, the
    // address test is skipped and the scan results alone decide which links stay.
    const bool listUnchanged = !m_pManager->IsIpListChanged();

    bool skipKnown = false;
    for (size_t i = 0; i < m_knownLinks.size() && !skipKnown;) {
        SDiscoveryRecord* k = m_knownLinks[i];
        if (sweepMode && listUnchanged) {
            if (!applyFilter) {
                skipKnown = true;
                break;
            }
            // Runs before the match with the scan records, so a link off the list goes even if it
            // was found again. An empty list drops every link here.
            if (m_searchList.empty() || !InSearchList(k->ip)) {
                DropKnownLink(i);
                continue;
            }
        }
        const SDiscoveryRecord* equal = nullptr;
        for (const SDiscoveryRecord* n : m_scanLinks) {
            if (n && ClassKind(n->classCode) == ClassKind(k->classCode) && SameFields(n, k) && n->pChain
                && k->pChain) {
                equal = n;
                break;
            }
        }
        if (equal) {
            // The known link keeps its record and its chain and takes over only the class code,
            // which may differ within one kind, for example 18 in place of 17.
            k->classCode = equal->classCode;
            ++i;
            continue;
        }
        // Covers a device that answered on the same chain with other fields, such as a new type
        // code. DropKnownLink would be wrong here, as it would delete both the chain and the scan
        // record that carries it.
        const bool chainCarried =
            k->pChain && std::any_of(m_scanLinks.begin(), m_scanLinks.end(),
                                     [k](const SDiscoveryRecord* n) { return n && n->pChain == k->pChain; });
        if (chainCarried) {
            // The scan record carries the chain into the known list below.
            delete k;
            m_knownLinks.erase(m_knownLinks.begin() + long(i));
            continue;
        }
        DropKnownLink(i);
    }
    // Cleared only in search mode 2. In the other modes the change stays noted until a run in that
    // mode has taken it into account.
    if (sweepMode && m_pManager->IsIpListChanged())
        m_pManager->SetIpListChanged(false);

    for (const SDiscoveryRecord* n : m_scanLinks) {
        if (!n)
            continue;
        // The chain is part of this test, so a record with equal fields but another chain becomes
        // a link of its own, and the known list then owns that chain as well.
        const bool present = std::any_of(m_knownLinks.begin(), m_knownLinks.end(), [n](const SDiscoveryRecord* k) {
            return k == n || (k->classCode == n->classCode && SameFields(k, n) && k->pChain == n->pChain);
        });
        if (!present)
            m_knownLinks.push_back(CopyRecord(n));
    }
}

// Adds a set for each known link that no set stands for yet. A set added for one link is seen by
// the links after it, so two links of one device need not produce two sets.
void CDetectionRuns::BuildSetsFromLinks()
{
    std::vector<CDeviceSet*>& sets = m_pManager->DeviceSetList();
    const bool alt = m_pManager->GetAltClassFlag();
    for (const SDiscoveryRecord* l : m_knownLinks) {
        bool represented = false;
        for (CDeviceSet* s : sets) {
            if (!s || !s->GetInfoObject())
                continue;
            const int32_t sc = s->GetDeviceClass();
            const int32_t lc = l->classCode;
            const bool sameType = s->GetProcessorType() == l->processorType && s->GetTypeCode() == l->typeCode;
            if (!sameType || !SameLinkKind(s, l))
                continue;
            const bool sameFirstAddress = l->ip != 0 && FirstChainIp(s) == l->ip;
            // With the alternative-class flag off, one shared first address is enough. With it on,
            // bit 1 of the link's class leads to a plain set at the same address, while bit 2
            // leads to an alternative set whatever the address, so links from several addresses
            // can share that set.
            if ((sc == kClassSingle && lc == kClassSingle) || (sc == kClassRawProcessor && lc == kClassRawProcessor)
                || (!alt && sc != kClassRawProcessor && lc != kClassSingle && sameFirstAddress)
                || (alt && (sc == kClassNetTcp || sc == kClassNetUdp) && (lc & 1) && sameFirstAddress)
                || (alt && (sc == kClassNetTcpAlt || sc == kClassNetUdpAlt) && (lc & 2))) {
                represented = true;
                break;
            }
        }
        if (represented)
            continue;
        SDeviceLink link;
        link.altClass = alt;
        link.deviceClass = l->classCode;
        link.processorType = l->processorType;
        link.subType = l->subType;
        link.typeCode = l->typeCode;
        link.pChain = l->pChain;
        link.pDetectData = new uint8_t[kDetectDataSize];
        // Reads kDetectDataSize bytes starting at info, so that field must be at least this long.
        std::memcpy(link.pDetectData, &l->info, size_t(kDetectDataSize));
        sets.push_back(new CDeviceSet(link));
    }
}

// Empties each set that can hold chains and refills it from the known links, so a set whose links
// are gone ends up empty and is destroyed. Earlier sets in the list choose first.
size_t CDetectionRuns::PruneDeviceSets()
{
    size_t destroyed = 0;
    std::vector<CDeviceSet*>& sets = m_pManager->DeviceSetList();
    const bool alt = m_pManager->GetAltClassFlag();
    const bool sweepMode = m_pManager->GetSearchMode() == 2;
    // Refreshed here as well, because RemoveLink calls this step without ReconcileLinks.
    m_searchList = m_host.GetSearchIpList();
    // Links already given to a set in this pass, so that no link serves two sets.
    std::vector<const SDiscoveryRecord*> attached;

    for (size_t i = 0; i < sets.size();) {
        CDeviceSet* s = sets[i];
        if (!s || !s->GetInfoObject()) {
            // A null entry is removed but not counted; the count covers real sets only.
            destroyed += s ? 1 : 0;
            delete s;
            sets.erase(sets.begin() + long(i));
            continue;
        }
        const int32_t sc = s->GetDeviceClass();
        CDeviceSetIO* io = s->GetSetIO();
        if (sc == kClassInfoOnly || !io) {
            ++i;
            continue;
        }
        io->ClearChains();
        for (const SDiscoveryRecord* l : m_knownLinks) {
            if (!l || !l->pChain || std::find(attached.begin(), attached.end(), l) != attached.end())
                continue;
            if (sweepMode && !m_searchList.empty() && !InSearchList(l->ip))
                continue;
            if (l->processorType != s->GetProcessorType() || l->typeCode != s->GetTypeCode() || !SameLinkKind(s, l))
                continue;
            if (!alt) {
                std::vector<CDeviceChainIO*> chains;
                io->GetChains(chains);
                // With the flag off, the first chain fixes the set's address, and links from other
                // addresses are passed over.
                if (chains.size() == 1 && chains[0] && chains[0]->GetIp() != l->ip)
                    continue;
            }
            const int32_t lc = l->classCode;
            // With the flag on, the classes must be equal. With it off, the kind bit decides:
            // class 18 is 0x12, so 0x10 is set and the link fits a kClassNetTcp set, provided its
            // address equals the set's link id.
            const bool attach = (lc == kClassSingle && sc == kClassSingle)
                                || (lc == kClassRawProcessor && sc == kClassRawProcessor)
                                || (alt && lc == sc
                                    && (sc == kClassNetTcp || sc == kClassNetUdp || sc == kClassNetTcpAlt
                                        || sc == kClassNetUdpAlt))
                                || (!alt
                                    && (((lc & 0x10) && sc == kClassNetTcp) || ((lc & 0x20) && sc == kClassNetUdp))
                                    && l->ip == io->GetLinkId());
            if (!attach)
                continue;
            io->AddChain(l->pChain);
            attached.push_back(l);
            // These sets take a single chain; further matching links stay free for later sets.
            if (sc == kClassNetTcp || sc == kClassNetUdp || s->GetSubType() == kSubTypePlayer)
                break;
        }
        if (ChainCount(s) == 0) {
            ++destroyed;
            delete s;
            sets.erase(sets.begin() + long(i));
            continue;
        }
        ++i;
    }
    return destroyed;
}

// Lower keys come first. A null set gives 0, and so does a player set whose detection data has a
// nonzero byte at the default-address offset, whatever its class.
int32_t CDetectionRuns::SortKey(CDeviceSet* set)
{
    if (!set)
        return 0;
    if (set->GetSubType() == kSubTypePlayer && set->GetDeviceInfo()) {
        const uint8_t* data = set->GetDeviceInfo()->GetDetectData();
        if (data && data[kDiscoveryInfoDefaultAddressOffset] != 0)
            return 0;
    }
    // The low four bits of the class: 0 for 0, 1 for 17 and 33, 2 for 18
    // and 34, 3 for 51, 4 for 68.
    return set->GetDeviceClass() & 0x0F;
}

void CDetectionRuns::SortDeviceSets()
{
    std::vector<CDeviceSet*>& sets = m_pManager->DeviceSetList();
    // The stable sort keeps sets with equal keys in their present order, so they do not change
    // places from run to run.
    std::stable_sort(sets.begin(), sets.end(), [](CDeviceSet* a, CDeviceSet* b) { return SortKey(a) < SortKey(b); });
}

void CDetectionRuns::RebuildDeviceSets()
{
    // Must come first: it takes closed chains out of the sets and settles the links that the next
    // two steps read.
    ReconcileLinks(true);
    BuildSetsFromLinks();
    // A set that a link still matched but could not keep (its class changed
    // with the alternative-class flag) is gone now: give such links their
    // set in this run rather than the next.
    if (PruneDeviceSets() > 0) {
        // An example is an alternative-class set whose link now has the plain class while the flag
        // is off. The shared address counts as a match, so no new set is built, yet pruning
        // attaches nothing and destroys the old one. This second pass then builds the plain set.
        BuildSetsFromLinks();
        PruneDeviceSets();
    }
    SortDeviceSets();
}

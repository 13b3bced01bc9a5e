// CRcvLayout: the sender table, port areas, the three kinds of backup
// relation, sender identifiers and the card lists by sender and port.
#include "TQHVNDevice/RcvLayout.h"

#include "tqcommon/Assert.h"
#include "tqcommon/OwnedPtrs.h"

#include <algorithm>

namespace {

// Keeps the table of senders and their ports, records which port or sender stands in for another,
// and derives lists and counts of cards from m_regions. A relation is stored on the backup's own
// entry, so finding a source is a direct lookup, while finding a backup means scanning the table.
// Port-level and sender-level relations share backupSrcSender and backupSrcPort, so each setter
// cancels older relations before it writes a new one. The card queries take only regions that pass
// isInited, and several then widen the result with the backups found through the relation lookups.
constexpr uint8_t kNoBackup = 0xFF;
// Consistency checks of this class report under the layout's own unit name.
constexpr const char* kUnit = "RcvLayout";

// Ports are checked against the fixed array size, not against a sender's portCount, so an entry
// above portCount can still be read and written.
bool validPort(int port)
{
    return port >= 0 && port < RCV_MAX_PORTS;
}

// The sender and port an entry backs up, given the source port field in use
// (the sender-level or the card-level one): a named port, or the same port
// when only the sender is named. False when the entry backs up nothing.
bool backupSourceOf(const SSenderPortInfo& e, uint8_t sourcePort, int port, int* srcSender, int* srcPort)
{
    // The sender mark is tested first: with 0xFF there, the entry has no source, whatever its port
    // field holds.
    if (e.backupSrcSender == kNoBackup)
        return false;
    // For port 5, a sourcePort of 2 yields port 2, while the 0xFF case below yields port 5 itself.
    if (sourcePort < RCV_MAX_PORTS) {
        *srcSender = e.backupSrcSender;
        *srcPort = sourcePort;
        return true;
    }
    if (sourcePort == kNoBackup) {
        *srcSender = e.backupSrcSender;
        *srcPort = port;
        return true;
    }
    // A port value between the limit and 0xFF names nothing, and the outputs stay untouched.
    return false;
}

} // namespace

// The returned pointer leads into m_senders, so it must not be kept across a call that resizes,
// clears or reassigns the table. Null means the sender or port is out of range.
SSenderPortInfo* CRcvLayout::entry(int sender, int port)
{
    if (sender < 0 || size_t(sender) >= m_senders.size() || !validPort(port))
        return nullptr;
    return &m_senders[size_t(sender)].ports[port];
}

const SSenderPortInfo* CRcvLayout::entry(int sender, int port) const
{
    if (sender < 0 || size_t(sender) >= m_senders.size() || !validPort(port))
        return nullptr;
    return &m_senders[size_t(sender)].ports[port];
}

// ---------------------------------------------------------------------------
// Sender table

bool CRcvLayout::ChangeSenderInfoV2(uint16_t count)
{
    if (count > RCV_MAX_SENDERS)
        return false;
    // Shrinking drops the trailing senders with their port entries. Relations on the remaining
    // senders that name a dropped one are not cleared here.
    m_senders.resize(count);
    return true;
}

int CRcvLayout::ClearSenderInfoV2()
{
    m_senders.clear();
    return 0;
}

// Applies to the senders present now. One added later by a resize starts with its default count
// until this is called again.
void CRcvLayout::ChangeSenderPort(uint16_t portCount)
{
    const uint16_t n = std::min<uint16_t>(portCount, RCV_MAX_PORTS);
    for (auto& s : m_senders)
        s.portCount = n;
}

int CRcvLayout::GetPortCount(int sender) const
{
    if (sender < 0 || size_t(sender) >= m_senders.size())
        return 0;
    return m_senders[size_t(sender)].portCount;
}

SSenderInfo* CRcvLayout::GetSenderInfoV2(uint16_t sender)
{
    return sender < m_senders.size() ? &m_senders[sender] : nullptr;
}

SSenderPortInfo* CRcvLayout::GetSenderInfo(int sender, int port)
{
    return entry(sender, port);
}

const SSenderPortInfo* CRcvLayout::GetSenderInfo(int sender, int port) const
{
    return entry(sender, port);
}

bool CRcvLayout::GetSenderInfo(int sender, int port, SSenderPortInfo& out) const
{
    const SSenderPortInfo* e = entry(sender, port);
    if (!e)
        return false;
    out = *e;
    return true;
}

// Runs the relation named in info through SetBackupPort before storing, and stores nothing if that
// call refuses it. The whole entry is then overwritten by info, including position and size.
bool CRcvLayout::SetSenderInfo(int sender, int port, SSenderPortInfo& info)
{
    if (sender < 0 || sender > 255 || !validPort(port))
        return false;
    // The table grows on demand: sender 5 with two senders present resizes it to six. This comes
    // before the write below, which indexes m_senders directly.
    if (size_t(sender) >= m_senders.size() && !ChangeSenderInfoV2(uint16_t(sender + 1)))
        return false;
    if (!SetBackupPort(info.backupSrcSender, info.backupSrcPort, port))
        return false;
    m_senders[size_t(sender)].ports[port] = info;
    return true;
}

bool CRcvLayout::SetSenderInfo(int sender, int port, SSenderPortInfo* info)
{
    return info && SetSenderInfo(sender, port, *info);
}

// Trims card-less senders from the end, so a gap in the middle survives and the indexes of the
// remaining senders do not shift. The loop never removes the last remaining sender.
int CRcvLayout::ClearInvalidSenderInfoV2()
{
    while (m_senders.size() > 1) {
        const int last = int(m_senders.size()) - 1;
        const int src = GetBackupSrcSender(last);
        // A backup sender is judged by its source's cards, because it may have none of its own and
        // still be needed.
        const int look = src >= 0 ? src : last;
        if (GetSenderRcvCount(look) > 0)
            break;
        m_senders.pop_back();
    }
    // The current sender may have just been removed, so the selection falls back to 0.
    if (m_curSender < 0 || size_t(m_curSender) >= m_senders.size())
        m_curSender = 0;
    return 0;
}

void CRcvLayout::SetSenderIndexIPList(std::vector<unsigned long>& ids)
{
    m_senderIdList.clear();
    m_senderIdList.reserve(ids.size());
    // Each identifier is narrowed to 32 bits, which drops the upper half where unsigned long is 64
    // bits wide.
    for (unsigned long id : ids)
        m_senderIdList.push_back(uint32_t(id));
}

// Returns 0 for an index outside the list, which a caller cannot tell apart from a stored 0.
uint32_t CRcvLayout::GetSenderIDByIndex(int index) const
{
    if (index < 0 || size_t(index) >= m_senderIdList.size())
        return 0;
    return m_senderIdList[size_t(index)];
}

void CRcvLayout::SetFixedSender(uint8_t flag, uint32_t senderId)
{
    m_fixedSenderFlag = flag;
    m_fixedSenderId = senderId;
}

// ---------------------------------------------------------------------------
// Per-port show count

bool CRcvLayout::checkSenderForShowCount(int sender, int line) const
{
    if (sender >= 0 && size_t(sender) < m_senders.size())
        return true;
    tq::ReportAssert("senderIndex<m_totalSenderInfoCount", kUnit, line);
    return false;
}

void CRcvLayout::SetPortMultiCntShow(int sender, int port, int value)
{
    // A bad sender is reported through the assert, while a bad port is ignored silently.
    if (!checkSenderForShowCount(sender, __LINE__) || !validPort(port))
        return;
    // The count is kept in eight bits, so values belong in 0 to 255; 300 would be stored as 44.
    m_senders[size_t(sender)].ports[port].multiCntShow = uint8_t(value);
}

int CRcvLayout::GetPortMultiCntShow(int sender, int port) const
{
    if (!checkSenderForShowCount(sender, __LINE__) || !validPort(port))
        return 0;
    return m_senders[size_t(sender)].ports[port].multiCntShow;
}

void CRcvLayout::ClearPortMultiCntShow(int sender, int port)
{
    if (!checkSenderForShowCount(sender, __LINE__) || !validPort(port))
        return;
    // The cleared state is 1, not 0, and the other two clearing methods use the same value.
    m_senders[size_t(sender)].ports[port].multiCntShow = 1;
}

void CRcvLayout::ClearSendMuliCntShow(int sender)
{
    if (!checkSenderForShowCount(sender, __LINE__))
        return;
    for (auto& p : m_senders[size_t(sender)].ports)
        p.multiCntShow = 1;
}

void CRcvLayout::ClearPortMultiCntShow()
{
    for (auto& s : m_senders)
        for (auto& p : s.ports)
            p.multiCntShow = 1;
}

// ---------------------------------------------------------------------------
// Port backup

int CRcvLayout::GetBackupSrcPort(int sender, int port) const
{
    const SSenderPortInfo* e = entry(sender, port);
    return (e && e->backupSrcPort <= RCV_MAX_PORTS) ? e->backupSrcPort : -1;
}

// Returns only the port number, not the sender that holds it. The break leaves just the inner
// loop, so the lowest match within a sender is taken and a later sender replaces an earlier one:
// matches at sender 0 port 3 and sender 1 port 5 give 5.
int CRcvLayout::GetBackupDestPort(int sender, int port) const
{
    int found = -1;
    for (const auto& s : m_senders) {
        for (int j = 0; j < RCV_MAX_PORTS; ++j) {
            if (s.ports[j].backupSrcSender == sender && s.ports[j].backupSrcPort == port) {
                found = j;
                break;
            }
        }
    }
    return found;
}

// Handles both named-port and same-port relations, unlike GetBackupSrcPort. The outputs are
// written only when the result is true.
bool CRcvLayout::GetBackupSrcSendAndPort(int sender, int port, int* srcSender, int* srcPort) const
{
    if (!srcSender || !srcPort) {
        tq::ReportAssert("srcPortIndex && srcPortIndex", kUnit, __LINE__);
        return false;
    }
    const SSenderPortInfo* e = entry(sender, port);
    return e && backupSourceOf(*e, e->backupSrcPort, port, srcSender, srcPort);
}

// Makes destPort a backup of srcPort on one sender. The checks run before any write so that
// relations stay one level deep: a source may not be a backup itself, and a destination may not
// keep backups of its own.
bool CRcvLayout::SetBackupPort(int sender, int srcPort, int destPort)
{
    // A port that already backs up another is refused as a source; accepting it would form a
    // chain, which the lookups do not follow.
    if (GetBackupSrcPort(sender, srcPort) != -1)
        return false;
    if (GetBackupDestPort(sender, srcPort) != -1)
        CancelBackupBySrc(sender, srcPort);
    if (GetBackupSrcPort(sender, destPort) != -1)
        CancelBackupByDest(sender, destPort);
    // Ports that relied on destPort are released, since destPort is about to become a backup
    // itself.
    if (GetBackupDestPort(sender, destPort) != -1)
        CancelBackupBySrc(sender, destPort);
    SSenderPortInfo* src = entry(sender, srcPort);
    SSenderPortInfo* dst = entry(sender, destPort);
    // Success is returned although nothing was written. SetSenderInfo depends on this: an entry
    // with 0xFF as its source port finds no source here and can still be stored.
    if (!src || !dst)
        return true;
    dst->backupSrcSender = uint8_t(sender);
    dst->backupSrcPort = uint8_t(srcPort);
    // The backup takes over the source's area by a one-time copy; nothing here links the two areas
    // afterwards.
    dst->x = src->x;
    dst->y = src->y;
    dst->width = src->width;
    dst->height = src->height;
    return true;
}

// Searches every sender, because an entry may name a source on a sender other than its own.
void CRcvLayout::CancelBackupBySrc(int sender, int port)
{
    for (auto& s : m_senders)
        for (auto& e : s.ports)
            if (e.backupSrcSender == sender && e.backupSrcPort == port)
                e.backupSrcSender = e.backupSrcPort = kNoBackup;
}

void CRcvLayout::CancelBackupByDest(int sender, int port)
{
    if (SSenderPortInfo* e = entry(sender, port))
        e->backupSrcSender = e->backupSrcPort = kNoBackup;
}

void CRcvLayout::CancleAllBackupInfo()
{
    for (auto& s : m_senders)
        for (auto& e : s.ports)
            e.backupSrcSender = e.backupSrcPort = kNoBackup;
}

// ---------------------------------------------------------------------------
// Sender backup

int CRcvLayout::GetBackupSrcSender(int sender) const
{
    if (sender < 0 || size_t(sender) >= m_senders.size())
        return -1;
    // The size test skips both the 0xFF mark in a smaller table and a source that has since been
    // cut from it.
    for (const auto& e : m_senders[size_t(sender)].ports)
        if (e.backupSrcSender < m_senders.size() && e.backupSrcPort == kNoBackup)
            return e.backupSrcSender;
    return -1;
}

// With several backups of the same sender, the highest-numbered one is returned, because the outer
// loop runs on after a match.
int CRcvLayout::GetBackupDestSender(int sender) const
{
    // 0xFF in backupSrcSender means "no source"; it never names a sender.
    if (sender < 0 || sender >= kNoBackup)
        return -1;
    int found = -1;
    for (size_t b = 0; b < m_senders.size(); ++b)
        for (const auto& e : m_senders[b].ports)
            if (e.backupSrcSender == sender && e.backupSrcPort == kNoBackup) {
                found = int(b);
                break;
            }
    return found;
}

// Makes a whole sender the backup of another, port by port. As in SetBackupPort, a source that is
// already a backup is refused, and older sender-level relations of both sides are dropped first.
bool CRcvLayout::SetBackupSender(int srcSender, int destSender)
{
    if (GetBackupSrcSender(srcSender) != -1)
        return false;
    if (GetBackupDestSender(srcSender) != -1)
        CancelBackupBySrcSender(srcSender);
    if (GetBackupSrcSender(destSender) != -1)
        CancelBackupByDestSender(destSender);
    if (GetBackupDestSender(destSender) != -1)
        CancelBackupBySrcSender(destSender);
    // Port-level relations use the same two fields, so those from or to either sender are cleared
    // before the sender-level marks go in.
    for (int i = 0; i < RCV_MAX_PORTS; ++i) {
        for (int s : {srcSender, destSender}) {
            CancelBackupBySrc(s, i);
            if (GetBackupSrcPort(s, i) != -1)
                CancelBackupByDest(s, i);
        }
    }
    // An index outside the table skips the write below, but the method still returns true and the
    // cancellations above stay in effect.
    const bool valid = srcSender >= 0 && size_t(srcSender) < m_senders.size() && destSender >= 0 &&
                       size_t(destSender) < m_senders.size();
    if (valid) {
        const SSenderInfo& a = m_senders[size_t(srcSender)];
        SSenderInfo& b = m_senders[size_t(destSender)];
        for (int j = 0; j < RCV_MAX_PORTS; ++j) {
            b.ports[j].backupSrcSender = uint8_t(srcSender);
            // The 0xFF port means "same port number": with source sender 1, port 3 here resolves
            // to sender 1, port 3 in backupSourceOf.
            b.ports[j].backupSrcPort = kNoBackup;
            b.ports[j].x = a.ports[j].x;
            b.ports[j].y = a.ports[j].y;
            b.ports[j].width = a.ports[j].width;
            b.ports[j].height = a.ports[j].height;
            b.ports[j].multiCntShow = a.ports[j].multiCntShow;
        }
    }
    return true;
}

// Ignores the source port, so it clears port-level relations that name this sender as well as
// sender-level ones.
void CRcvLayout::CancelBackupBySrcSender(int sender)
{
    for (auto& s : m_senders)
        for (auto& e : s.ports)
            if (e.backupSrcSender == sender)
                e.backupSrcSender = e.backupSrcPort = kNoBackup;
}

// Returns the fixed port limit even when the sender does not exist, so the result does not tell
// whether anything changed.
int CRcvLayout::CancelBackupByDestSender(int sender)
{
    if (sender >= 0 && size_t(sender) < m_senders.size())
        for (auto& e : m_senders[size_t(sender)].ports)
            e.backupSrcSender = e.backupSrcPort = kNoBackup;
    return RCV_MAX_PORTS;
}

// ---------------------------------------------------------------------------
// Card-level backup

int CRcvLayout::GetBackupSrcPort_Rcv(int sender, int port) const
{
    const SSenderPortInfo* e = entry(sender, port);
    return (e && e->rcvBackupSrcPort <= RCV_MAX_PORTS) ? e->rcvBackupSrcPort : -1;
}

int CRcvLayout::GetBackupDestPort_Rcv(int sender, int port) const
{
    int found = -1;
    for (const auto& s : m_senders) {
        for (int j = 0; j < RCV_MAX_PORTS; ++j) {
            if (s.ports[j].rcvBackupSrcPort == port) {
                found = j;
                break;
            }
        }
    }
    return found;
}

bool CRcvLayout::SetBackupPort_Rcv(int sender, int srcPort, int destPort)
{
    // The source is tested at both levels, so a port that is a backup under either field cannot
    // serve as a source.
    if (GetBackupSrcPort(sender, srcPort) != -1 || GetBackupSrcPort_Rcv(sender, srcPort) != -1)
        return false;
    if (GetBackupDestPort_Rcv(sender, srcPort) != -1)
        CancelBackupBySrc(sender, srcPort);
    if (GetBackupSrcPort_Rcv(sender, destPort) != -1)
        CancelBackupByDest(sender, destPort);
    if (GetBackupDestPort_Rcv(sender, destPort) != -1)
        CancelBackupBySrc(sender, destPort);
    SSenderPortInfo* src = entry(sender, srcPort);
    SSenderPortInfo* dst = entry(sender, destPort);
    if (!src || !dst)
        return true;
    dst->backupSrcPort = kNoBackup;
    // The source port goes into the card-level field, which is the one that GetBackupSrcPort_Rcv
    // and GetBackupSrcSendAndPort_Rcv read.
    dst->rcvBackupSrcPort = uint8_t(srcPort);
    dst->x = src->x;
    dst->y = src->y;
    dst->width = src->width;
    dst->height = src->height;
    return true;
}

bool CRcvLayout::GetBackupSrcSendAndPort_Rcv(int sender, int port, int* srcSender, int* srcPort) const
{
    if (!srcSender || !srcPort) {
        tq::ReportAssert("srcPortIndex && srcPortIndex", kUnit, __LINE__);
        return false;
    }
    const SSenderPortInfo* e = entry(sender, port);
    return e && backupSourceOf(*e, e->rcvBackupSrcPort, port, srcSender, srcPort);
}

// ---------------------------------------------------------------------------
// Derived maxima

int CRcvLayout::GetMaxPortIndex() const
{
    int best = -1;
    for (const auto& r : m_regions) {
        if (!isInited(r))
            continue;
        best = std::max<int>(best, r.portIndex);
        best = std::max(best, GetBackupDestPort(r.senderIndex, r.portIndex));
    }
    return best;
}

int CRcvLayout::GetMaxShowScIndex() const
{
    int best = -1;
    for (const auto& r : m_regions) {
        if (!isInited(r))
            continue;
        best = std::max<int>(best, r.senderIndex);
        // A backup sender above those with cards raises the result; GetBackupDestSender gives -1
        // when there is none, which leaves the maximum alone.
        best = std::max(best, GetBackupDestSender(r.senderIndex));
    }
    return best;
}

// ---------------------------------------------------------------------------
// Card lists by sender and port

void CRcvLayout::GetInitedSenderList(std::vector<int>& out) const
{
    std::vector<int> seen;
    for (const auto& r : m_regions) {
        if (!isInited(r) || std::find(seen.begin(), seen.end(), int(r.senderIndex)) != seen.end())
            continue;
        seen.push_back(r.senderIndex);
    }
    out.insert(out.end(), seen.begin(), seen.end());
}

int CRcvLayout::GetInitedSenderCount() const
{
    std::vector<int> list;
    GetInitedSenderList(list);
    return int(list.size());
}

void CRcvLayout::GetInitedPortList(int sender, std::vector<int>& out) const
{
    std::vector<int> seen;
    for (const auto& r : m_regions) {
        if (!isInited(r) || r.senderIndex != sender ||
            std::find(seen.begin(), seen.end(), int(r.portIndex)) != seen.end())
            continue;
        seen.push_back(r.portIndex);
    }
    out.insert(out.end(), seen.begin(), seen.end());
}

int CRcvLayout::GetInitedPortCount(int sender) const
{
    std::vector<int> list;
    GetInitedPortList(sender, list);
    return int(list.size());
}

// Places each card at the slot given by its index, holding its position in m_regions. Regions 4
// and 7 with indexes 2 and 0 give 7, -1, 4 in an empty out. If two cards share an index, the later
// region wins.
void CRcvLayout::GetInitedSenderPortRcvList(int sender, int port, std::vector<int>& out) const
{
    for (size_t i = 0; i < m_regions.size(); ++i) {
        const SRcvRegionData& r = m_regions[i];
        if (!isInited(r) || r.senderIndex != sender || r.portIndex != port)
            continue;
        // The bound keeps a stray index from growing out beyond the number of regions.
        if (r.index < 0 || size_t(r.index) >= m_regions.size())
            continue;
        if (out.size() < size_t(r.index) + 1)
            out.resize(size_t(r.index) + 1, -1);
        out[size_t(r.index)] = int(i);
    }
}

void CRcvLayout::GetInitedSenderPortRcvCount(std::vector<SenderPortRcvCount>& out) const
{
    const size_t n = std::min<size_t>(m_senders.size(), RCV_MAX_SENDERS);
    // Existing elements survive the resize and the counts below are added to them, so out should
    // be empty on entry.
    out.resize(n);
    for (size_t i = 0; i < n; ++i)
        out[i].senderIndex = int(i);
    for (const auto& r : m_regions)
        if (isInited(r) && r.senderIndex < n && r.portIndex < RCV_MAX_PORTS)
            ++out[r.senderIndex].portRcvCount[r.portIndex];
    // Senders without cards are removed, after which a position in out no longer equals the sender
    // index; read senderIndex instead.
    out.erase(std::remove_if(out.begin(), out.end(),
                             [](const SenderPortRcvCount& c) {
                                 long sum = 0;
                                 for (int v : c.portRcvCount)
                                     sum += v;
                                 return sum <= 0;
                             }),
              out.end());
}

// Unlike the plain variant, this gives a backup sender its source's counts and cuts only the tail,
// so out[i] still describes sender i.
void CRcvLayout::GetInitedSenderPortRcvCountEx(std::vector<SenderPortRcvCount>& out) const
{
    const size_t n = std::min<size_t>(m_senders.size(), RCV_MAX_SENDERS);
    out.resize(n);
    for (size_t i = 0; i < n; ++i)
        out[i].senderIndex = int(i);
    for (const auto& r : m_regions)
        if (isInited(r) && r.senderIndex < n && r.portIndex < RCV_MAX_PORTS)
            ++out[r.senderIndex].portRcvCount[r.portIndex];
    auto sum = [](const SenderPortRcvCount& c) {
        long s = 0;
        for (int v : c.portRcvCount)
            s += v;
        return s;
    };
    int highest = -1;
    for (int s = int(n) - 1; s >= 0; --s) {
        const int src = GetBackupSrcSender(s);
        if (src >= 0 && size_t(src) < n)
            std::copy(std::begin(out[size_t(src)].portRcvCount), std::end(out[size_t(src)].portRcvCount),
                      std::begin(out[size_t(s)].portRcvCount));
        // The walk runs downwards, so the first non-zero total marks the highest sender to keep.
        // With four senders, cards on 0 and sender 2 backing it up, highest is 2 and three entries
        // remain, sender 1 with zeros.
        if (highest < 0 && sum(out[size_t(s)]) != 0)
            highest = s;
    }
    // Behind the highest sender with cards only empty entries remain; entry 0
    // stays when there are no cards at all.
    const size_t keep = size_t(std::max(highest, 0)) + 1;
    if (out.size() > keep)
        out.resize(keep);
}

// Fills out with objects allocated by new; those left at the end are for the caller to release.
// Entry i describes sender i, and each port list maps a card's index to its region position, with
// -1 for gaps.
void CRcvLayout::GetInitedSenderPortRcvList(std::vector<SenderPortRcvList*>& out) const
{
    ClearOwnedPtrs(out);
    const size_t n = std::min<size_t>(m_senders.size(), RCV_MAX_SENDERS);
    for (size_t i = 0; i < n; ++i) {
        out.push_back(new SenderPortRcvList);
        out.back()->senderIndex = int(i);
    }
    for (size_t i = 0; i < m_regions.size(); ++i) {
        const SRcvRegionData& r = m_regions[i];
        if (!isInited(r) || r.senderIndex >= n || r.portIndex >= RCV_MAX_PORTS)
            continue;
        if (r.index < 0 || size_t(r.index) + 1 > m_regions.size())
            continue;
        std::vector<int>& v = out[r.senderIndex]->portRcvList[r.portIndex];
        if (v.size() < size_t(r.index) + 1)
            v.resize(size_t(r.index) + 1, -1);
        v[size_t(r.index)] = int(i);
    }
    int highest = -1;
    for (int s = int(n) - 1; s >= 0; --s) {
        SenderPortRcvList& list = *out[size_t(s)];
        const int src = GetBackupSrcSender(s);
        if (src >= 0 && size_t(src) < n) {
            for (int p = 0; p < RCV_MAX_PORTS; ++p) {
                const size_t want = out[size_t(src)]->portRcvList[p].size();
                if (list.portRcvList[p].size() < want)
                    list.portRcvList[p].resize(want, -1);
            }
        }
        if (highest < 0) {
            for (const auto& v : list.portRcvList)
                if (!v.empty()) {
                    highest = s;
                    break;
                }
        }
    }
    // Trimming waits until the loop above is done, because a backup may read the list of a
    // higher-numbered source. With no cards, highest stays -1 and out ends up empty.
    while (int(out.size()) - 1 > highest) {
        delete out.back();
        out.pop_back();
    }
}

// Rebuilds the table with one single-port sender per card counted on sender 0, up to the sender
// limit. Assigning fresh entries also discards the previous backup relations and port areas.
void CRcvLayout::ResetRealMV260Layout()
{
    size_t n = 0;
    for (const auto& r : m_regions)
        if (isInited(r) && r.senderIndex == 0)
            ++n;
    n = std::min<size_t>(n, RCV_MAX_SENDERS);
    m_senders.assign(n, SSenderInfo());
    for (auto& s : m_senders)
        s.portCount = 1;
    for (size_t i = 0; i < n && i < m_regions.size(); ++i) {
        // The card's index becomes its sender before it is reset: index 3 on sender 0 turns into
        // sender 3, index 0. Swapping these two lines would send every card to sender 0.
        m_regions[i].senderIndex = uint16_t(m_regions[i].index);
        m_regions[i].index = 0;
    }
    m_curSender = 0;
}

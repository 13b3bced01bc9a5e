// Card area records: the layout flattened into one record per card and port,
// forward (numbered from the processor side) and backup (numbered from the
// far end), the per-port card limits of each family, the automatic
// multi-count and the limit queries.
#include "rcvpacket/RcvLayoutSendAndWriter.h"

#include "TQHVNDevice/IDeviceInfo.h"
#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/IProcessorSInfo.h"
#include "TQHVNDevice/IProcessorVInfo.h"
#include "TQHVNDevice/IProcessorZInfo.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ProcessorVRecords.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ZProcessorRecord.h"

#include "tqcommon/Assert.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

// The codes are compared with m_family as whole values and not tested as bits, so a value such as
// 3 would match none of the family branches.
constexpr int32_t kFamilyS = 1;
constexpr int32_t kFamilyZ = 2;
constexpr int32_t kFamilyV = 4;
// The backup records are as many as the builders find: a backup sender's
// cards are not among the forward count, so that count is no bound here.
constexpr int32_t kBackupCapacity = INT32_MAX;

// S record: bit 0 of byte 286 turns the 256-card limit on, byte 294 makes
// it strict.
constexpr size_t kSLimitFlags = 286;
constexpr size_t kSStrict = 294;
constexpr int32_t kSLimit = 256;
// Z record: the strict byte, the frame-rate byte, the byte that with the
// model values 17 and 36 cuts the capacity by a quarter.
constexpr size_t kZStrict = 21853;
constexpr size_t kZFrameRate = 21742;
constexpr size_t kZReducedByte = 21734;
constexpr size_t kZModelValue = 4;
// The Z offsets are used on raw bytes, so these asserts tie them to the struct: moving a field
// stops the build instead of letting a rate or limit come from the wrong byte. kZStrict has no
// such tie and has to be compared by hand when SZProcessorRecord changes.
static_assert(offsetof(SZProcessorRecord, status) + offsetof(SZStatusGroup, frameRateIndex) == kZFrameRate,
              "Z frame-rate byte");
static_assert(offsetof(SZProcessorRecord, status) + offsetof(SZStatusGroup, bitDepthCode) == kZReducedByte,
              "Z reduced-capacity byte");
static_assert(offsetof(SZProcessorRecord, typeCode) == kZModelValue, "Z model value");
constexpr int32_t kVLimit = 128;
// S record: the 32-bit value at 168 chooses the larger capacity.
constexpr size_t kSCapacityValue = 168;

// Picks the models whose ports take 100 cards; BuildCardRecords and BuildCardRecordsZ use 128 for
// the rest. A model with the smaller limit that is not listed here would pass with up to 128 cards
// on a port.
bool IsZ100Model(int32_t model)
{
    switch (model) {
    case 21: case 22: case 30: case 34: case 42: case 43: case 45: case 54:
        return true;
    default:
        return false;
    }
}

// Gives byte access for the flags that are read by offset. C++ lets any object be read through
// uint8_t, and the pointer owns nothing, so it is good only as long as the record lives.
const uint8_t* Bytes(const void* record)
{
    return static_cast<const uint8_t*>(record);
}

// The limit rule of one port: 0 when within or not strict (then the
// overflow flag is set), else the code.
int32_t CheckPortLimit(int32_t cards, int32_t multi, int32_t limit, bool strict, int32_t codeL, int32_t codeM,
                       bool& overflow)
{
    // A limit of zero or less turns the check off. The overflow flag is only raised in this
    // function, not lowered, so one port over the limit stays noted while later ports pass.
    if (limit <= 0)
        return 0;
    // The product is formed in 64 bits so that a large multi-count cannot wrap round to a value
    // below the limit. With a limit of 128, 130 cards give codeL, 100 cards with a multi-count of
    // 2 make 200 and give codeM, and 64 cards with 2 make exactly 128 and pass.
    const int64_t m = int64_t(cards) * multi;
    if (cards > limit) {
        if (strict)
            return codeL;
        overflow = true;
    } else if (m > limit) {
        if (strict)
            return codeM;
        overflow = true;
    }
    return 0;
}

// Gaps are counted too: a negative entry still holds its place in the chain, so it uses up a card
// number and counts towards the limits. The list 5, -1, 7 counts as 3.
int32_t CountListed(const std::vector<int>& cards)
{
    return int32_t(cards.size());
}

} // namespace

// --- building blocks ------------------------------------------------------------------------

void CRcvLayoutSendAndWriter::PortOrigin(CRcvLayout* layout, bool manual, int32_t infoSender, int32_t infoPort,
                                         int32_t cardSender, int32_t cardPort, bool boundOnly, int32_t& x,
                                         int32_t& y) const
{
    // The info pair names the port whose manual entry is used, the card pair the port whose cards
    // are placed. They differ only for a backup sender in BuildBackupCardRecords. The corner of
    // the card port's bound is set first, so every early return leaves a usable origin.
    const SRect bound = layout->GetInitedPortBound(cardSender, cardPort);
    x = bound.left;
    y = bound.top;
    if (boundOnly || !manual || layout->IsSimpleStyle())
        return;
    const SSenderPortInfo* info = layout->GetSenderInfo(infoSender, infoPort);
    if (!info)
        return;
    // The manual corner counts only when the port's smallest card x and y are both at or beyond
    // it. AppendRecords stores the distances in 16 unsigned bits, so a card at x 100 under a
    // manual x of 128 would come out as 65508 instead of -28.
    if (layout->GetValidRcvMinX(cardSender, cardPort) >= info->x && layout->GetValidRcvMinY(cardSender, cardPort) >= info->y) {
        x = info->x;
        y = info->y;
    }
}

// Works in two stages: each listed card becomes one record in a local set, then the set is copied
// to out once per multi-count with new card numbers. A card the layout cannot resolve ends the
// call before out is touched, so no part of that port is left behind, while the records of earlier
// ports stay.
int32_t CRcvLayoutSendAndWriter::AppendRecords(std::vector<SRcvAreaRecord>& out, int32_t capacity,
                                               const std::vector<int>& cards, int32_t multi, int32_t sender,
                                               int32_t port, int32_t originX, int32_t originY, bool backup)
{
    const int32_t L = CountListed(cards);
    // A multi-count below 1 still gives one full set, so a port with cards does not vanish from
    // the records.
    const int32_t m = multi < 1 ? 1 : multi;
    std::vector<SRcvAreaRecord> once;
    once.reserve(size_t(L));
    for (int32_t n = 0; n < L; ++n) {
        if (cards[size_t(n)] < 0)
            continue;   // a gap in the chain: no card there
        SRcvRegionData region;
        const bool bOk = m_pLayout->GetRcvRegion(uint16_t(cards[size_t(n)]), region);
        TQ_ASSERT(bOk);
        if (!bOk)
            return hvn::E_NULL_ARG;
        SRcvAreaRecord r;
        r.sender = sender & 0xFF;
        r.port = uint8_t(port);
        // The number is the position in the chain with gaps included, so cards behind a gap keep
        // their place: the list 5, -1, 7 yields cards 0 and 2.
        r.card = n;
        // Coordinates are relative to the port origin, and x1 and y1 lie one past the card. A
        // region at x 640, 128 wide, with an origin of 512 gives x0 = 128 and x1 = 256.
        r.x0 = uint16_t(int32_t(region.x) - originX);
        r.y0 = uint16_t(int32_t(region.y) - originY);
        r.x1 = uint16_t(r.x0 + region.width);
        r.y1 = uint16_t(r.y0 + region.height);
        r.reserved = 0;
        std::memcpy(r.region, region.outputOffset, sizeof r.region);
        once.push_back(r);
    }
    for (int32_t k = 0; k < m; ++k) {
        for (const SRcvAreaRecord& base : once) {
            // Reaching the capacity ends the copy with 0, so the caller is not told that records
            // were left out. For the forward build this keeps m_forward within m_forwardCount.
            if (int32_t(out.size()) >= capacity)
                return 0;
            SRcvAreaRecord r = base;
            // Each further copy moves the numbers up by L. With L = 4 and two copies, chain
            // position 1 becomes cards 1 and 5 going forward; counted from the far end it becomes
            // 2 and 6, because position 3 is then card 0.
            r.card = backup ? (k + 1) * L - 1 - base.card : base.card + k * L;
            out.push_back(r);
        }
    }
    return 0;
}

// The Z, V and backup builders and CheckCardsDetected apply this one number to every sender, so in
// a mixed layout the first sender decides how many ports of the others are walked. An empty layout
// counts as one port.
int32_t CRcvLayoutSendAndWriter::GetFirstSenderPortCount()
{
    if (m_lists.empty() || !m_lists.front())
        return 1;
    return SenderPortCount(m_lists.front()->senderIndex);
}

// --- counting --------------------------------------------------------------------------------

int32_t CRcvLayoutSendAndWriter::CountCardRecords()
{
    // On the mirror-port models backup senders are counted as well, because BuildCardRecordsZ and
    // BuildCardRecordsV write records for them, while BuildCardRecords passes them over. The count
    // and the builder have to agree on this, since the count is the builder's capacity.
    const bool mirrored = IsMirrorPortModelZ() || IsMirrorPortModelV();
    int64_t count = 0;
    for (const SenderPortRcvCount& row : m_portCounts) {
        const int32_t s = row.senderIndex;
        if (m_pLayout->GetBackupSrcSender(s) != -1 && !mirrored)
            continue;
        for (int c : row.portRcvCount)
            count += c;
        const int32_t ports = SenderPortCount(s);
        for (int32_t j = 0; j < ports; ++j) {
            // A port fed by another port adds that port's cards once more, because the builders
            // write them under both port numbers.
            const int32_t rcv = m_pLayout->GetBackupSrcPort_Rcv(s, j);
            if (rcv != -1)
                count += PortCardCount(s, rcv);
            const int32_t e = rcv != -1 ? rcv : j;
            const int32_t m = MultiCount(s, e);
            // The sums above hold each set once, so only the m - 1 further sets are added: 10
            // cards with a multi-count of 3 add 20, which makes the 30 records AppendRecords
            // produces.
            if (m > 1)
                count += int64_t(PortCardCount(s, e)) * (m - 1);
        }
    }
    // The sum is kept in 64 bits and capped, because a count that wrapped to a negative number
    // would act as a capacity that admits no record. A total of zero is reported as an error, not
    // as an empty layout.
    m_forwardCount = int32_t(std::min<int64_t>(count, INT32_MAX));
    if (m_forwardCount == 0)
        return hvn::E_NO_CARD_RECORD;
    return 0;
}

// --- forward records -------------------------------------------------------------------------

int32_t CRcvLayoutSendAndWriter::BuildCardRecords()
{
    m_forward.clear();
    // CountCardRecords has to run first: its result is both the reservation and the cap. With a
    // count still at 0, AppendRecords would add nothing and yet return success.
    m_forward.reserve(size_t(m_forwardCount));
    int32_t maxPorts = m_pProcessorInfo ? m_pProcessorInfo->GetFamilyCapacity() : 1;
    // The clamp keeps p a valid index into portRcvList. Without processor information only port 0
    // is walked.
    maxPorts = std::clamp(maxPorts, 1, int32_t(RCV_MAX_PORTS));
    const int32_t model = GetProcessorModel();
    for (const auto& list : m_lists) {
        if (!list) {
            TQ_ASSERT_MSG(false, "pRcvList");
            return hvn::E_NULL_ARG;
        }
        const int32_t s = list->senderIndex;
        // Backup senders get no forward records in this builder; BuildBackupCardRecords writes
        // theirs from the list of the source sender.
        if (m_pLayout->GetBackupSrcSender(s) != -1)
            continue;
        for (int32_t p = 0; p < maxPorts; ++p) {
            const int32_t rcv = m_pLayout->GetBackupSrcPort_Rcv(s, p);
            // e is the port whose cards, multi-count and origin are used, p the port the records
            // are filed under. If port 2 is fed by port 0, port 0's cards appear again as port 2.
            // A source outside the valid range means the port uses its own list.
            const int32_t e = (rcv >= 0 && rcv < RCV_MAX_PORTS) ? rcv : p;
            const std::vector<int>& cards = list->portRcvList[e];
            if (cards.empty())
                continue;
            const int32_t m = MultiCount(s, e);
            const int32_t L = CountListed(cards);
            int32_t rc = 0;
            if (m_family == kFamilyS) {
                const uint8_t* rec = Bytes(&SenderRecord(s));
                // For S the limit applies only while the flag bit is set; with the bit clear even
                // a port of 300 cards leaves m_portOverflow alone.
                if (rec[kSLimitFlags] & 0x01)
                    rc = CheckPortLimit(L, m, kSLimit, rec[kSStrict] != 0, hvn::E_SENDER_FLAG_A,
                                        hvn::E_SENDER_FLAG_B, m_portOverflow);
            } else if (m_family == kFamilyZ) {
                const SZProcessorRecord* z = ZRecord(s);
                TQ_ASSERT_MSG(z != nullptr, "pSNewSenderCardInfo");
                // A sender with no Z record is treated as not strict: too many cards then set
                // m_portOverflow but do not end the build.
                const bool strict = z && Bytes(z)[kZStrict] != 0;
                const bool small = IsZ100Model(model);
                rc = CheckPortLimit(L, m, small ? 100 : 128, strict, small ? hvn::E_LIMIT_100_A : hvn::E_LIMIT_128_A,
                                    small ? hvn::E_LIMIT_100_B : hvn::E_LIMIT_128_B, m_portOverflow);
            } else if (m_family == kFamilyV) {
                // For V the limit cannot end this build, which is why both codes are 0; it only
                // sets the overflow flag. BuildCardRecordsV is the builder that can refuse a port.
                rc = CheckPortLimit(L, m, kVLimit, false, 0, 0, m_portOverflow);
            }
            if (rc != 0)
                return rc;
            int32_t ox = 0;
            int32_t oy = 0;
            PortOrigin(m_pLayout, m_manualPortArea, s, e, s, e, false, ox, oy);
            if (const int32_t rc = AppendRecords(m_forward, m_forwardCount, cards, m, s, p, ox, oy, false))
                return rc;
        }
    }
    return 0;
}

// Unlike BuildCardRecords this keeps backup senders. The cards come from the sender's own list and
// the records carry its own index s, while port mapping, multi-count, strict byte and origin are
// those of the source c. For a sender without a source, c equals s.
int32_t CRcvLayoutSendAndWriter::BuildCardRecordsZ()
{
    m_forward.clear();
    m_forward.reserve(size_t(m_forwardCount));
    const int32_t P = std::min(GetFirstSenderPortCount(), int32_t(RCV_MAX_PORTS));
    const int32_t model = GetProcessorModel();
    for (const auto& list : m_lists) {
        if (!list) {
            TQ_ASSERT_MSG(false, "pRcvList");
            return hvn::E_NULL_ARG;
        }
        const int32_t s = list->senderIndex;
        const int32_t b = m_pLayout->GetBackupSrcSender(s);
        const int32_t c = b != -1 ? b : s;
        for (int32_t p = 0; p < P; ++p) {
            const int32_t rcv = m_pLayout->GetBackupSrcPort_Rcv(c, p);
            const int32_t e = (rcv >= 0 && rcv < RCV_MAX_PORTS) ? rcv : p;
            const std::vector<int>& cards = list->portRcvList[e];
            if (cards.empty())
                continue;
            const int32_t m = MultiCount(c, e);
            const SZProcessorRecord* z = ZRecord(c);
            TQ_ASSERT_MSG(z != nullptr, "pSNewSenderCardInfo");
            const bool strict = z && Bytes(z)[kZStrict] != 0;
            const bool small = IsZ100Model(model);
            const int32_t rc = CheckPortLimit(CountListed(cards), m, small ? 100 : 128, strict,
                                              small ? hvn::E_LIMIT_100_A : hvn::E_LIMIT_128_A,
                                              small ? hvn::E_LIMIT_100_B : hvn::E_LIMIT_128_B, m_portOverflow);
            // An error here leaves the records of the ports already done in m_forward, so its
            // contents are complete only when the method returns 0.
            if (rc != 0)
                return rc;
            int32_t ox = 0;
            int32_t oy = 0;
            PortOrigin(m_pLayout, m_manualPortArea, c, e, c, e, false, ox, oy);
            if (const int32_t rc = AppendRecords(m_forward, m_forwardCount, cards, m, s, p, ox, oy, false))
                return rc;
        }
    }
    return 0;
}

// Walks senders and ports as BuildCardRecordsZ does, but with one limit of 128 whatever the model.
// Strictness is looked up once per sender, by the ID of the source sender and not by its index,
// and then holds for all its ports.
int32_t CRcvLayoutSendAndWriter::BuildCardRecordsV()
{
    m_forward.clear();
    m_forward.reserve(size_t(m_forwardCount));
    const int32_t P = std::min(GetFirstSenderPortCount(), int32_t(RCV_MAX_PORTS));
    for (const auto& list : m_lists) {
        if (!list) {
            TQ_ASSERT_MSG(false, "pRcvList");
            return hvn::E_NULL_ARG;
        }
        const int32_t s = list->senderIndex;
        const int32_t b = m_pLayout->GetBackupSrcSender(s);
        const int32_t c = b != -1 ? b : s;
        // A sender the processor keeps no other-information record for is
        // not strict.
        const SVOtherInfo* other = m_pVInfo ? m_pVInfo->GetProcessorOtherInfo(uint32_t(SenderId(c))) : nullptr;
        const bool strict = other && Bytes(other)[0] != 0;
        for (int32_t p = 0; p < P; ++p) {
            const int32_t rcv = m_pLayout->GetBackupSrcPort_Rcv(c, p);
            const int32_t e = (rcv >= 0 && rcv < RCV_MAX_PORTS) ? rcv : p;
            const std::vector<int>& cards = list->portRcvList[e];
            if (cards.empty())
                continue;
            const int32_t m = MultiCount(c, e);
            const int32_t rc = CheckPortLimit(CountListed(cards), m, kVLimit, strict, hvn::E_LIMIT_128_A,
                                              hvn::E_LIMIT_128_B, m_portOverflow);
            if (rc != 0)
                return rc;
            int32_t ox = 0;
            int32_t oy = 0;
            PortOrigin(m_pLayout, m_manualPortArea, c, e, c, e, false, ox, oy);
            if (const int32_t rc = AppendRecords(m_forward, m_forwardCount, cards, m, s, p, ox, oy, false))
                return rc;
        }
    }
    return 0;
}

// --- backup records --------------------------------------------------------------------------

int32_t CRcvLayoutSendAndWriter::BuildBackupCardRecords()
{
    m_backup.clear();
    // Z and V walk as many ports as the first sender has; the other families walk a fixed 6,
    // whatever port count the sender reports.
    const int32_t P = (m_family == kFamilyZ || m_family == kFamilyV)
                          ? std::min(GetFirstSenderPortCount(), int32_t(RCV_MAX_PORTS))
                          : 6;
    for (const auto& list : m_lists) {
        if (!list) {
            TQ_ASSERT_MSG(false, "pRcvList");
            return hvn::E_NULL_ARG;
        }
        const int32_t s = list->senderIndex;
        const int32_t b = m_pLayout->GetBackupSrcSender(s);
        if (b != -1) {
            // A backup sender repeats the cards of its source, so the source's list is read and
            // not its own. A source without a list is passed over without an error.
            const SenderPortRcvList* source = ListOf(b);
            if (!source)
                continue;
            for (int32_t p = 0; p < P; ++p) {
                const int32_t rcv = m_pLayout->GetBackupSrcPort_Rcv(s, p);
                const int32_t e = (rcv >= 0 && rcv < RCV_MAX_PORTS) ? rcv : p;
                const std::vector<int>& cards = source->portRcvList[e];
                if (cards.empty())
                    continue;
                int32_t ox = 0;
                int32_t oy = 0;
                // The backup sender's own port entry gives a manual origin;
                // without one the source port's bound.
                if (m_pLayout->GetSenderInfo(s, e))
                    PortOrigin(m_pLayout, m_manualPortArea, s, e, b, e, false, ox, oy);
                else
                    PortOrigin(m_pLayout, false, b, e, b, e, true, ox, oy);
                // The cards and multi-count are the source's, but the records are filed under the
                // backup sender s and port p, with the numbers running from the far end.
                const int32_t rc =
                    AppendRecords(m_backup, kBackupCapacity, cards, MultiCount(b, e), s, p, ox, oy, true);
                // The count is brought up to date before leaving, so on this path it still agrees
                // with the records already in m_backup.
                if (rc != 0) {
                    m_backupCount = int32_t(m_backup.size());
                    return rc;
                }
            }
        } else {
            for (int32_t p = 0; p < P; ++p) {
                // For a sender that backs up no other, the redundancy lies between its own ports:
                // p takes part only if it backs up some port d. If port 3 backs up port 1, port
                // 1's cards are written as port 3 in reverse order. The lookup below then follows
                // d to the port that feeds it, if there is one.
                const int32_t d = m_pLayout->GetBackupSrcPort(s, p);
                if (d < 0 || d >= RCV_MAX_PORTS)
                    continue;
                const int32_t rcv = m_pLayout->GetBackupSrcPort_Rcv(s, d);
                const int32_t e = (rcv >= 0 && rcv < RCV_MAX_PORTS) ? rcv : d;
                const std::vector<int>& cards = list->portRcvList[e];
                if (cards.empty())
                    continue;
                int32_t ox = 0;
                int32_t oy = 0;
                PortOrigin(m_pLayout, false, s, e, s, e, true, ox, oy);
                const int32_t rc =
                    AppendRecords(m_backup, kBackupCapacity, cards, MultiCount(s, e), s, p, ox, oy, true);
                if (rc != 0) {
                    m_backupCount = int32_t(m_backup.size());
                    return rc;
                }
            }
        }
    }
    m_backupCount = int32_t(m_backup.size());
    return 0;
}

// Writes each port's cards a second time under port P + p, numbered from the far end: with P = 4,
// the cards of port 1 return as port 5. No card limit is checked here; BuildCardRecordsZ does that
// over the same lists.
int32_t CRcvLayoutSendAndWriter::BuildBackupCardRecordsZ()
{
    m_backup.clear();
    const int32_t P = std::min(GetFirstSenderPortCount(), int32_t(RCV_MAX_PORTS));
    for (const auto& list : m_lists) {
        if (!list) {
            TQ_ASSERT_MSG(false, "pRcvList");
            return hvn::E_NULL_ARG;
        }
        const int32_t s = list->senderIndex;
        const int32_t b = m_pLayout->GetBackupSrcSender(s);
        const int32_t c = b != -1 ? b : s;
        for (int32_t p = 0; p < P; ++p) {
            const int32_t rcv = m_pLayout->GetBackupSrcPort_Rcv(c, p);
            const int32_t e = (rcv >= 0 && rcv < RCV_MAX_PORTS) ? rcv : p;
            const std::vector<int>& cards = list->portRcvList[e];
            if (cards.empty())
                continue;
            int32_t ox = 0;
            int32_t oy = 0;
            // boundOnly is set, so the coordinates start at the bound of the cards even when
            // manual port areas are in use.
            PortOrigin(m_pLayout, false, c, e, c, e, true, ox, oy);
            const int32_t rc =
                AppendRecords(m_backup, kBackupCapacity, cards, MultiCount(c, e), s, P + p, ox, oy, true);
            if (rc != 0) {
                m_backupCount = int32_t(m_backup.size());
                return rc;
            }
        }
    }
    m_backupCount = int32_t(m_backup.size());
    return 0;
}

// Covers two kinds of redundancy in two passes: a real port p that backs up port f of the same
// sender, and the mirrored number P + p for ports without such a backup. Both read the list of the
// current sender and use the settings of the source c.
int32_t CRcvLayoutSendAndWriter::BuildBackupCardRecordsV()
{
    m_backup.clear();
    const int32_t P = std::min(GetFirstSenderPortCount(), int32_t(RCV_MAX_PORTS));
    for (const auto& list : m_lists) {
        if (!list) {
            TQ_ASSERT_MSG(false, "pRcvList");
            return hvn::E_NULL_ARG;
        }
        const int32_t s = list->senderIndex;
        const int32_t b = m_pLayout->GetBackupSrcSender(s);
        const int32_t c = b != -1 ? b : s;
        // First pass: the ports that back up another port of the source.
        for (int32_t p = 0; p < P; ++p) {
            const int32_t f = m_pLayout->GetBackupSrcPort(c, p);
            if (f < 0 || f >= RCV_MAX_PORTS)
                continue;
            const int32_t rcv = m_pLayout->GetBackupSrcPort_Rcv(c, f);
            const int32_t e = (rcv >= 0 && rcv < RCV_MAX_PORTS) ? rcv : f;
            const std::vector<int>& cards = list->portRcvList[e];
            if (cards.empty())
                continue;
            int32_t ox = 0;
            int32_t oy = 0;
            PortOrigin(m_pLayout, false, c, e, c, e, true, ox, oy);
            const int32_t rc =
                AppendRecords(m_backup, kBackupCapacity, cards, MultiCount(c, e), c, p, ox, oy, true);
            if (rc != 0) {
                m_backupCount = int32_t(m_backup.size());
                return rc;
            }
        }
        // Second pass: the mirrored ports behind the first P.
        for (int32_t p = 0; p < P; ++p) {
            // A port with a backup port has had its cards written by the first pass under that
            // port, so a mirrored copy would enter them twice.
            if (m_pLayout->GetBackupDestPort(c, p) != -1)
                continue;
            const int32_t rcv = m_pLayout->GetBackupSrcPort_Rcv(c, p);
            const int32_t e = (rcv >= 0 && rcv < RCV_MAX_PORTS) ? rcv : p;
            const std::vector<int>& cards = list->portRcvList[e];
            if (cards.empty())
                continue;
            int32_t ox = 0;
            int32_t oy = 0;
            PortOrigin(m_pLayout, false, c, e, c, e, true, ox, oy);
            const int32_t rc =
                AppendRecords(m_backup, kBackupCapacity, cards, MultiCount(c, e), s, P + p, ox, oy, true);
            if (rc != 0) {
                m_backupCount = int32_t(m_backup.size());
                return rc;
            }
        }
    }
    m_backupCount = int32_t(m_backup.size());
    return 0;
}

// --- automatic multi-count -----------------------------------------------------------------

void CRcvLayoutSendAndWriter::ResolveAutoMultiCount(PortList& changed)
{
    // Only port entries holding 255 are worked on; that value asks for a multi-count derived from
    // detection. Each port altered is added to the list, which RestoreAutoMultiCount needs to put
    // the 255 back.
    const int32_t ports = m_family == kFamilyZ ? 16 : 6;
    // Without receiver information nothing counts as detected, and ApplyMultiCount then settles on
    // 1.
    auto detected = [&](int32_t sender, int32_t port) {
        return m_pReceiverInfo ? m_pReceiverInfo->GetCountEx(SenderId(sender), port) : 0;
    };
    auto listed = [&](int32_t sender, int32_t port) {
        const SenderPortRcvList* list = ListOf(sender);
        return list ? CountListed(list->portRcvList[port]) : 0;
    };
    for (const auto& list : m_lists) {
        if (!list)
            continue;
        const int32_t b = list->senderIndex;
        for (int32_t j = 0; j < ports; ++j) {
            const SSenderPortInfo* info = m_pLayout->GetSenderInfo(b, j);
            if (!info || info->multiCntShow != 255)
                continue;
            const int32_t L = CountListed(list->portRcvList[j]);
            if (L > 0) {
                ApplyMultiCount(b, j, detected(b, j), L, changed);
                continue;
            }
            const int32_t d = m_pLayout->GetBackupSrcSender(b);
            const int32_t e = m_pLayout->GetBackupSrcPort(b, j);
            // An empty port takes the ratio from where its cards are: the same port of the source
            // sender, or else the source port on the same sender. Detected and listed counts are
            // both read there, since a ratio between two different ports would mean nothing.
            if (d != -1) {
                const int32_t n = listed(d, j);
                ApplyMultiCount(b, j, detected(d, j), n, changed);
            } else if (e >= 0 && e < RCV_MAX_PORTS) {
                ApplyMultiCount(b, j, detected(b, e), listed(b, e), changed);
            } else {
                // With no cards and no source there is no ratio to form, so the port gets 1 and
                // the marker 255 does not stay in the entry.
                m_pLayout->SetPortMultiCntShow(b, j, 1);
                changed.emplace_back(b, j);
            }
        }
    }
}

void CRcvLayoutSendAndWriter::ApplyMultiCount(int32_t sender, int32_t port, int32_t detected, int32_t listed,
                                              PortList& changed)
{
    // The ratio is rounded up, so a part set counts as a whole one: 250 detected against 100
    // listed gives 2.5 and thus 3, while 60 against 100 stays at 1. With nothing listed the
    // division is skipped and 1 is kept.
    int32_t m = 1;
    if (listed > 0) {
        const float ratio = float(detected) / float(listed);
        if (ratio > 1.0f)
            m = int32_t(std::ceil(ratio));
    }
    // The top is 254 because 255 is the marker for automatic; a result of 255 would be taken for
    // an unresolved port on the next run.
    m = std::clamp(m, 1, 254);
    m_pLayout->SetPortMultiCntShow(sender, port, m);
    changed.emplace_back(sender, port);
}

// Expects the list filled by ResolveAutoMultiCount. Each port named there goes back to 255,
// whatever value it holds by now.
void CRcvLayoutSendAndWriter::RestoreAutoMultiCount(const PortList& changed)
{
    for (const auto& sp : changed)
        m_pLayout->SetPortMultiCntShow(sp.first, sp.second, 255);
}

// --- limit queries ---------------------------------------------------------------------------

void CRcvLayoutSendAndWriter::GetMaxPortSize(int32_t sender, int32_t* width, int32_t* height)
{
    // 0xFFFF means that no limit is known, and CheckLayoutLimits leaves out the comparison for it.
    // An index out of range, no devices or a model not listed below all end up here.
    int32_t w = 0xFFFF;
    int32_t h = 0xFFFF;
    const int32_t devices = m_pProcessorInfo ? m_pProcessorInfo->GetDeviceCount() : 0;
    if (sender >= 0 && sender <= 255 && devices > 0 && sender < devices) {
        switch (GetProcessorModel()) {
        case 16: case 23: case 24: case 31: case 38: case 63: case 0x20008:
            w = h = 4096;
            break;
        case 17: case 26: case 27: case 28: case 29: case 35: case 36: case 37: case 39: case 40: case 41: case 44:
        case 46: case 49: case 53: case 62: case 68: case 73:
            w = h = 8192;
            break;
        case 19: case 20: case 30: case 34: case 42: case 43: case 60: case 61: case 64: case 65:
            w = 4096;
            h = 2560;
            break;
        case 51: case 66: case 69: case 0x20002: case 0x20003: case 0x20005: case 0x20009: case 0x2000A:
        case 0x2000B: case 0x2000C:
            w = h = 16384;
            break;
        case 72: case 74:
            w = 3840;
            h = 2000;
            break;
        case 0x20004:
            w = h = 32767;
            break;
        default:
            break;
        }
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
}

int32_t CRcvLayoutSendAndWriter::GetMaxPixelCapacity(int32_t sender)
{
    constexpr int32_t kDefault = 0xA0000;
    const int32_t devices = m_pProcessorInfo ? m_pProcessorInfo->GetDeviceCount() : 0;
    if (sender < 0 || sender > 255 || devices <= 0)
        return kDefault;
    if (m_family == kFamilyS) {
        const SRcvLayoutSenderRecord* r = m_pSInfo ? m_pSInfo->GetInfo(sender) : nullptr;
        if (!r)
            return kDefault;
        // The value 30 doubles the capacity from 655360 to 1310720 pixels; any other value keeps
        // the default.
        return int32_t(tq::LoadU32LE(Bytes(r) + kSCapacityValue)) == 30 ? 0x140000 : kDefault;
    }
    if (m_family == kFamilyZ) {
        const SZProcessorRecord* r = m_pZInfo ? m_pZInfo->GetInfo(sender) : nullptr;
        if (!r)
            return kDefault;
        const uint8_t* b = Bytes(r);
        int32_t rate = 0;
        // A byte other than 1, 2 or 3 returns the default at once, so the division below cannot
        // meet a rate of 0.
        switch (b[kZFrameRate]) {
        case 1: rate = 30; break;
        case 2: rate = 50; break;
        case 3: rate = 60; break;
        default: return kDefault;
        }
        // A fixed pixel budget of 39321600 a second is shared among the frames: 1310720 pixels at
        // 30, 786432 at 50 and 655360 at 60, the last being equal to the default.
        int32_t capacity = 0x2580000 / rate;
        const uint32_t value = tq::LoadU32LE(b + kZModelValue);
        // The cut needs both the model value and the byte. At rate 60 it takes 655360 down to
        // 491520.
        if ((value == 17 || value == 36) && b[kZReducedByte] == 1)
            capacity = int32_t(double(capacity) * 0.75);
        return capacity;
    }
    return kDefault;
}

// Stops at the first rule broken, in list and port order, so one returned code does not mean that
// the later ports are within their limits.
int32_t CRcvLayoutSendAndWriter::CheckLayoutLimits()
{
    const int32_t devices = m_pProcessorInfo ? m_pProcessorInfo->GetDeviceCount() : 0;
    for (const auto& list : m_lists) {
        if (!list) {
            TQ_ASSERT_MSG(false, "pRcvList");
            return hvn::E_NULL_ARG;
        }
        const int32_t s = list->senderIndex;
        // With m_useSenderId set an index may exceed the device count. GetMaxPortSize then answers
        // 0xFFFF for it, so the width and height tests drop out for that sender.
        if (s >= devices && !m_useSenderId)
            return hvn::E_SENDER_INDEX;
        const int32_t id = SenderId(s);
        const int32_t ports = SenderPortCount(s);
        int32_t maxW = 0xFFFF;
        int32_t maxH = 0xFFFF;
        GetMaxPortSize(s, &maxW, &maxH);
        const bool familyView = m_pSInfo || m_pZInfo || m_pVInfo;
        for (int32_t i = 0; i < ports; ++i) {
            if (!list->portRcvList[i].empty()) {
                SLayoutArea a = m_manualPortArea ? ManualArea(s, i, SLayoutArea{}) : BoundArea(s, i);
                if (!familyView)
                    continue;
                // 1.0 is full load, and a port at exactly 1.0 still passes.
                if (m_pProcessorInfo->GetPortUsePercent(id, a.width, a.height) > 1.0)
                    return hvn::E_PORT_LOAD;
                // The far edge is compared, not the width alone: an area 200 wide at x 4000 ends
                // at 4200 and breaks a limit of 4096.
                if (maxW != 0xFFFF && a.x + a.width > maxW)
                    return hvn::E_AREA_WIDTH;
                if (maxH != 0xFFFF && a.y + a.height > maxH)
                    return hvn::E_AREA_HEIGHT;
            } else {
                int32_t srcSender = -1;
                int32_t srcPort = -1;
                // Concerns an empty port that repeats a filled port of the same sender. As i stays
                // below ports in this loop, the source port decides: with 4 ports, a source port 5
                // that holds cards is refused.
                if (m_pLayout->GetBackupSrcSendAndPort(s, i, &srcSender, &srcPort) && srcSender == s
                    && srcPort >= 0 && srcPort < RCV_MAX_PORTS && !list->portRcvList[srcPort].empty()
                    && (i >= ports || srcPort >= ports))
                    return hvn::E_PORT_INDEX;
            }
        }
    }
    return 0;
}

// Starts a detection on each filled port of the senders that are not backups. Without a receiver
// operation object nothing can be asked, and the result is 0 even when cards are required.
int32_t CRcvLayoutSendAndWriter::CheckCardsDetected(bool required)
{
    if (!m_pReceiverOP)
        return 0;
    const int32_t P = std::min(GetFirstSenderPortCount(), int32_t(RCV_MAX_PORTS));
    for (const auto& list : m_lists) {
        if (!list)
            continue;
        const int32_t s = list->senderIndex;
        if (m_pLayout->GetBackupSrcSender(s) != -1)
            continue;
        for (int32_t j = 0; j < P; ++j) {
            if (list->portRcvList[j].empty())
                continue;
            auto block = std::make_unique<SQuickDetectRcvsParam>();
            block->detectType = 5;
            block->count = RCV_DETECT_RESULT_ENTRIES;
            m_pReceiverOP->DetectAll(SenderId(s), j, *block);
            // The flag governs only the verdict; the detection above goes out in either case. The
            // count is read from m_pReceiverInfo and not from the block, so it has to come after
            // DetectAll.
            if (required && m_pReceiverInfo && m_pReceiverInfo->GetCountEx(SenderId(s), j) <= 0)
                return hvn::E_COUNT_AFTER_FLAG;
        }
    }
    return 0;
}

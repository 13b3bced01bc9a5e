// Card-area frames (one table per port that every card of the chain reads,
// with the output-offset packs when the write is send-only) and the per-card
// area packs written into each card's memory and saved to its flash.
#include "rcvpacket/RcvLayoutSendAndWriter.h"

#include "link/SendControl.h"
#include "manager/DeviceSetIO.h"

#include "TQHVNDevice/IReceiverOP.h"

#include "tqcommon/Assert.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t kSendMode = 2;
// Waited after each record written to kEveryCard in SendCardPacks; writes to a single card go on
// without it.
constexpr int32_t kBroadcastPauseMs = 103;
// Waited once after each of the two write phases, so it also falls between the last write and the
// flash save.
constexpr int32_t kPhasePauseMs = 100;
constexpr uint8_t kSaveSelection = 4;
// Card number that stands for all cards at once, both for register writes and for the final save.
constexpr uint16_t kEveryCard = 0xFFFF;

} // namespace

// --- packs ---------------------------------------------------------------------------------

int32_t CRcvLayoutSendAndWriter::BuildTablePacks(CRcvLayout* layout, uint8_t* packs, int32_t* count, int32_t sender,
                                                 int32_t port, bool backup, bool multi)
{
    if (!layout || !packs || !count) {
        TQ_ASSERT_MSG(false, "pOutputOffsetPack && pPackCount");
        return hvn::E_NULL_ARG;
    }
    // Positions in chain order, since an entry's place in the table is what ties it to a card. A
    // negative position keeps its slot, so the cards after a gap don't move up.
    std::vector<int> once;
    layout->GetInitedSenderPortRcvList(sender, port, once);
    int32_t m = 1;
    if (multi) {
        const SSenderPortInfo* info = layout->GetSenderInfo(sender, port);
        // Counts of 0, 1 and 255 all mean a single pass. With 3 cards and a count of 2 the list
        // becomes A B C A B C, giving 6 entries.
        m = (info && info->multiCntShow > 1 && info->multiCntShow != 255) ? info->multiCntShow : 1;
    }
    std::vector<int> cards;
    cards.reserve(once.size() * size_t(m));
    for (int32_t k = 0; k < m; ++k)
        cards.insert(cards.end(), once.begin(), once.end());
    // The backup feed enters the chain from the far end, so the whole repeated list is turned
    // round: A B C A B C becomes C B A C B A.
    if (backup)
        std::reverse(cards.begin(), cards.end());

    // Origin subtracted from every card's corner below, so the table holds positions relative to
    // the port's area.
    int32_t ox = 0;
    int32_t oy = 0;
    // The layout's own flag decides the manual origin of the forward packs.
    PortOrigin(layout, !layout->GetAutoCalPortArea(), sender, port, sender, port, backup, ox, oy);

    const int32_t E = int32_t(cards.size());
    const int32_t capacity = std::max(0, *count);
    // Rounds up, so one entry more than a full pack takes a second pack. Entries beyond the
    // caller's capacity are dropped and the call still returns 0; an empty port gives no packs.
    const int32_t used = std::min((E + kAreaPackEntries - 1) / kAreaPackEntries, capacity);
    for (int32_t k = 0; k < used; ++k) {
        uint8_t* pack = packs + size_t(k) * kAreaPackBytes;
        std::memset(pack, 0, kAreaPackBytes);
        pack[0] = kAreaPackKind;
        pack[3] = uint8_t(k);
        // Four header bytes, then entries of 10 bytes each. Only the first 8 bytes of an entry are
        // filled; the last two stay zero from the memset.
        uint8_t* entries = pack + 4;
        const int32_t first = k * kAreaPackEntries;
        const int32_t n = std::min(kAreaPackEntries, E - first);
        for (int32_t j = 0; j < n; ++j) {
            const int pos = cards[size_t(first + j)];
            if (pos < 0)
                continue;   // a gap in the chain: a zero entry
            SRcvRegionData region;
            const bool bOk = layout->GetRcvRegion(uint16_t(pos), region);
            TQ_ASSERT(bOk);
            // One unreadable region gives up the whole table, because skipping it would leave its
            // card with a zero area.
            if (!bOk)
                return hvn::E_NULL_ARG;
            const uint16_t x0 = uint16_t(int32_t(region.x) - ox);
            const uint16_t y0 = uint16_t(int32_t(region.y) - oy);
            uint8_t* e = entries + 10 * j;
            tq::StoreU16BE(e, x0);
            tq::StoreU16BE(e + 2, y0);
            // Right and bottom are exclusive edges: a card at x 128 with origin 64 and width 128
            // is stored as 64 to 192.
            tq::StoreU16BE(e + 4, uint16_t(x0 + region.width));
            tq::StoreU16BE(e + 6, uint16_t(y0 + region.height));
        }
        // A short pack repeats its own entries.
        for (int32_t j = n; j < kAreaPackEntries && n > 0; ++j)
            std::memcpy(entries + 10 * j, entries + 10 * (j % n), 10);
    }
    *count = used;
    return 0;
}

// Picks the repeated table when the port shows its cards more than once. A null layout skips the
// lookup and is reported by BuildTablePacks.
int32_t CRcvLayoutSendAndWriter::BuildAreaTablePacks(CRcvLayout* layout, uint8_t* packs, int32_t* count,
                                                     int32_t sender, int32_t port)
{
    const SSenderPortInfo* info = layout ? layout->GetSenderInfo(sender, port) : nullptr;
    if (info && info->multiCntShow > 1 && info->multiCntShow != 255)
        return BuildAreaTablePacksMulti(layout, packs, count, sender, port);
    return BuildTablePacks(layout, packs, count, sender, port, false, false);
}

// The repeat count is read again in BuildTablePacks, so calling this directly for a port without
// repetition gives the plain table.
int32_t CRcvLayoutSendAndWriter::BuildAreaTablePacksMulti(CRcvLayout* layout, uint8_t* packs, int32_t* count,
                                                          int32_t sender, int32_t port)
{
    return BuildTablePacks(layout, packs, count, sender, port, false, true);
}

// Same choice as BuildAreaTablePacks, but with the card order reversed for a chain fed from its
// other end.
int32_t CRcvLayoutSendAndWriter::BuildBackupAreaTablePacks(CRcvLayout* layout, uint8_t* packs, int32_t* count,
                                                           int32_t sender, int32_t port)
{
    const SSenderPortInfo* info = layout ? layout->GetSenderInfo(sender, port) : nullptr;
    if (info && info->multiCntShow > 1 && info->multiCntShow != 255)
        return BuildBackupAreaTablePacksMulti(layout, packs, count, sender, port);
    return BuildTablePacks(layout, packs, count, sender, port, true, false);
}

int32_t CRcvLayoutSendAndWriter::BuildBackupAreaTablePacksMulti(CRcvLayout* layout, uint8_t* packs, int32_t* count,
                                                                int32_t sender, int32_t port)
{
    return BuildTablePacks(layout, packs, count, sender, port, true, true);
}

// Writes one pack per card, unlike the area table that packs many cards together. *count is
// capacity on entry and packs written on return. Repetition plays no part here: each card gets its
// offsets once.
int32_t CRcvLayoutSendAndWriter::BuildOffsetPacks(CRcvLayout* layout, uint8_t* packs, int32_t* count, int32_t sender,
                                                  int32_t port, bool backup)
{
    if (!layout || !packs || !count) {
        TQ_ASSERT_MSG(false, "pOutputOffsetPack && pPackCount");
        return hvn::E_NULL_ARG;
    }
    std::vector<int> cards;
    layout->GetInitedSenderPortRcvList(sender, port, cards);
    const int32_t listed = int32_t(cards.size());
    // The smallest of the three bounds the writes, so the caller's buffer is never overrun even if
    // more regions match than the port list holds.
    const int32_t limit = std::min({listed, int32_t(layout->GetValidRcvCount()), std::max(0, *count)});
    int32_t filled = 0;
    // Packs come out in region order, not chain order; the card number inside each pack tells
    // which card it is for.
    for (uint16_t i = 0; i < layout->GetTotalCount() && filled < limit; ++i) {
        const SRcvRegionData* r = layout->GetRcvRegion(i);
        // Only placed cards of this port; a region with sender and port left
        // at zero is not a card of port 0.
        if (!r || r->senderIndex != sender || r->portIndex != port || (r->flags & RCV_REGION_NOUSE) != 0
            || (r->flags & RCV_REGION_INITED) == 0)
            continue;
        uint8_t* pack = packs + size_t(filled) * kOffsetPackBytes;
        std::memset(pack, 0, kOffsetPackBytes);
        pack[0] = kOffsetPackKind;
        // Numbers from the far end for a backup feed, matching the reversed area table: with 5
        // listed positions, index 0 becomes 4 and index 4 becomes 0. Gaps count in listed, which
        // keeps both numberings aligned.
        const int32_t number = backup ? listed - 1 - r->index : r->index;
        tq::StoreU16BE(pack + 3, uint16_t(number));
        std::memcpy(pack + 5, r->outputOffset, sizeof r->outputOffset);
        ++filled;
    }
    *count = filled;
    return 0;
}

int32_t CRcvLayoutSendAndWriter::BuildOutputOffsetPacks(CRcvLayout* layout, uint8_t* packs, int32_t* count,
                                                        int32_t sender, int32_t port)
{
    return BuildOffsetPacks(layout, packs, count, sender, port, false);
}

int32_t CRcvLayoutSendAndWriter::BuildBackupOutputOffsetPacks(CRcvLayout* layout, uint8_t* packs, int32_t* count,
                                                              int32_t sender, int32_t port)
{
    return BuildOffsetPacks(layout, packs, count, sender, port, true);
}

// --- frames ---------------------------------------------------------------------------------

int32_t CRcvLayoutSendAndWriter::AppendPortFrames(CRcvLayout* layout, std::vector<CSendControl*>& frames,
                                                  bool sendOnly, int32_t sourceSender, int32_t sourcePort,
                                                  int32_t targetSender, int32_t targetPort, bool backup)
{
    std::vector<uint8_t> packs(size_t(kAreaPacksPerPort) * kAreaPackBytes);
    // Passed as capacity and must match the buffer size above; the builder replaces it with the
    // number of packs used.
    int32_t count = kAreaPacksPerPort;
    int32_t result = backup ? BuildBackupAreaTablePacks(layout, packs.data(), &count, sourceSender, sourcePort)
                            : BuildAreaTablePacks(layout, packs.data(), &count, sourceSender, sourcePort);
    if (result != 0)
        return result;
    const int32_t target = SenderId(targetSender);
    auto add = [&](const uint8_t* pack, size_t length) {
        auto* frame = new CSendControl(pack, uint32_t(length));
        frame->m_target = target;
        frame->m_param2 = uint8_t(targetPort);
        frames.push_back(frame);
    };
    for (int32_t k = 0; k < count; ++k)
        add(packs.data() + size_t(k) * kAreaPackBytes, kAreaPackBytes);
    // The area table always precedes the offset packs, which are added only for a send-only write.
    if (!sendOnly)
        return 0;
    std::vector<int> cards;
    layout->GetInitedSenderPortRcvList(sourceSender, sourcePort, cards);
    int32_t offsets = int32_t(cards.size());
    // At least one pack is allocated even for an empty port, since data() of an empty vector may
    // be null and the builder rejects a null buffer.
    std::vector<uint8_t> offsetPacks(size_t(std::max(offsets, 1)) * kOffsetPackBytes);
    result = backup ? BuildBackupOutputOffsetPacks(layout, offsetPacks.data(), &offsets, sourceSender, sourcePort)
                    : BuildOutputOffsetPacks(layout, offsetPacks.data(), &offsets, sourceSender, sourcePort);
    if (result != 0)
        return result;
    for (int32_t k = 0; k < offsets; ++k)
        add(offsetPacks.data() + size_t(k) * kOffsetPackBytes, kOffsetPackBytes);
    return 0;
}

// Makes forward-order frames for every initialised port. Frames are appended to what the vector
// already holds, and the first failure ends the walk with earlier ports' frames still in it.
int32_t CRcvLayoutSendAndWriter::BuildAreaFrames(CRcvLayout* layout, std::vector<CSendControl*>& frames, bool sendOnly)
{
    if (!layout)
        return hvn::E_NULL_ARG;
    // Runs before any table is built, because the tables are computed from the layout's positions.
    layout->ReCalSimpleTopLeft();
    std::vector<int> senders;
    layout->GetInitedSenderList(senders);
    for (int s : senders) {
        std::vector<int> ports;
        layout->GetInitedPortList(s, ports);
        for (int p : ports) {
            // A port that backs up another one gets its source port's table, still addressed to
            // itself. If port 5 has source 1, the cards of port 1 are sent to port 5; with -1 the
            // port uses its own cards.
            const int e = layout->GetBackupSrcPort_Rcv(s, p);
            const int32_t rc = AppendPortFrames(layout, frames, sendOnly, s, e != -1 ? e : p, s, p, false);
            if (rc != 0)
                return rc;
        }
    }
    return 0;
}

// Covers only ports that have a source port, and addresses the frames to that source rather than
// to the port being visited. If port 5 has source 1, port 1's forward table goes to port 1.
int32_t CRcvLayoutSendAndWriter::BuildRcvBackupAreaFrames(CRcvLayout* layout, std::vector<CSendControl*>& frames,
                                                          bool sendOnly)
{
    if (!layout)
        return hvn::E_NULL_ARG;
    layout->ReCalSimpleTopLeft();
    std::vector<int> senders;
    layout->GetInitedSenderList(senders);
    for (int s : senders) {
        std::vector<int> ports;
        layout->GetInitedPortList(s, ports);
        for (int p : ports) {
            const int c = layout->GetBackupSrcPort_Rcv(s, p);
            if (c == -1)
                continue;
            const int32_t rc = AppendPortFrames(layout, frames, sendOnly, s, c, s, c, false);
            if (rc != 0)
                return rc;
        }
    }
    return 0;
}

// Sends each port's reversed table to where its backup feed comes from, so that cards numbered
// from the far end find their own entries.
int32_t CRcvLayoutSendAndWriter::BuildBackupAreaFrames(CRcvLayout* layout, std::vector<CSendControl*>& frames,
                                                       bool sendOnly)
{
    if (!layout)
        return hvn::E_NULL_ARG;
    layout->ReCalSimpleTopLeft();
    std::vector<int> senders;
    layout->GetInitedSenderList(senders);
    for (int s : senders) {
        std::vector<int> ports;
        layout->GetInitedPortList(s, ports);
        const int dest = layout->GetBackupDestSender(s);
        for (int p : ports) {
            int targetSender = dest;
            int targetPort = p;
            // A backup sender takes precedence and keeps the port number. Only without one is a
            // backup port on the same sender looked up, and a port that has neither gets no
            // frames.
            if (dest == -1) {
                targetSender = s;
                targetPort = layout->GetBackupDestPort(s, p);
                if (targetPort == -1)
                    continue;
            }
            const int32_t rc = AppendPortFrames(layout, frames, sendOnly, s, p, targetSender, targetPort, true);
            if (rc != 0)
                return rc;
        }
    }
    return 0;
}

// Like BuildBackupAreaFrames, except that no port is skipped: the backup port is derived by a
// fixed shift instead of being looked up in the layout.
int32_t CRcvLayoutSendAndWriter::BuildMirrorAreaFramesZ(CRcvLayout* layout, std::vector<CSendControl*>& frames,
                                                        bool sendOnly)
{
    if (!layout)
        return hvn::E_NULL_ARG;
    layout->ReCalSimpleTopLeft();
    std::vector<int> senders;
    layout->GetInitedSenderList(senders);
    for (int s : senders) {
        std::vector<int> ports;
        layout->GetInitedPortList(s, ports);
        const int dest = layout->GetBackupDestSender(s);
        for (int p : ports) {
            const int targetSender = dest != -1 ? dest : s;
            // Without a backup sender the mirror sits 20 ports higher on the same sender, so port
            // 3 is mirrored on port 23.
            const int targetPort = dest != -1 ? p : p + 20;
            const int32_t rc = AppendPortFrames(layout, frames, sendOnly, s, p, targetSender, targetPort, true);
            if (rc != 0)
                return rc;
        }
    }
    return 0;
}

int32_t CRcvLayoutSendAndWriter::BuildMirrorAreaFramesV(CRcvLayout* layout, std::vector<CSendControl*>& frames,
                                                        bool sendOnly)
{
    // The configured backups come first. This call also rejects a null layout and recalculates the
    // positions, which the second pass below relies on.
    int32_t rc = BuildBackupAreaFrames(layout, frames, sendOnly);
    if (rc != 0)
        return rc;
    // The shift follows the first sender's port count: with 16 ports, port 2 is mirrored on port
    // 18.
    const int32_t shift = GetFirstSenderPortCount();
    std::vector<int> senders;
    layout->GetInitedSenderList(senders);
    for (int s : senders) {
        std::vector<int> ports;
        layout->GetInitedPortList(s, ports);
        const int dest = layout->GetBackupDestSender(s);
        for (int p : ports) {
            const int targetSender = dest != -1 ? dest : s;
            const int targetPort = dest != -1 ? p : p + shift;
            rc = AppendPortFrames(layout, frames, sendOnly, s, p, targetSender, targetPort, true);
            if (rc != 0)
                return rc;
        }
    }
    return 0;
}

// Sends m_frames in the order they were built and stops at the first negative result, leaving the
// later frames unsent. Progress advances only for frames that went out.
int32_t CRcvLayoutSendAndWriter::SendAreaFrames()
{
    if (!m_pIO)
        return hvn::E_NULL_ARG;
    for (CSendControl* frame : m_frames) {
        // The first 12 bytes of a frame's buffer are left out of the command data, so a 268-byte
        // frame passes on 256 bytes. The subtraction is unsigned and needs a frame of at least 12
        // bytes.
        const uint32_t length = frame->GetLength() - 12;
        const int32_t result = m_pIO->SendCmd(frame->m_target, kCardCommand, 0, frame->m_param2, kSendMode,
                                              frame->GetBuffer() + 12, int32_t(length));
        if (result < 0)
            return result;
        Step(float(kFrameWeight));
    }
    return 0;
}

// --- per-card packs ---------------------------------------------------------------------------

int32_t CRcvLayoutSendAndWriter::SendCardPacks(const std::vector<const SRcvAreaRecord*>& records)
{
    if (!m_pReceiverOP)
        return hvn::E_NULL_ARG;
    // Card 0 without an address list means every card when frames are built as well, and the
    // literal card 0 otherwise. With an address list the record's own number is always used.
    auto cardOf = [&](const SRcvAreaRecord& r) -> int32_t {
        if (r.card == 0 && m_addressed.empty())
            return m_buildFrames ? kEveryCard : 0;
        return r.card;
    };
    // Addressed: the records of the addressed cards alone.
    std::vector<const SRcvAreaRecord*> sent;
    for (const SRcvAreaRecord* r : records) {
        if (m_addressed.empty() || Addressed(r->card))
            sent.push_back(r);
    }
    // All cards get the area and the first half of the region before any card gets the second
    // half.
    for (int phase = 0; phase < 2; ++phase) {
        for (const SRcvAreaRecord* r : sent) {
            uint8_t payload[kAreaPayload] = {};
            int32_t length;
            uint32_t address;
            if (phase == 0) {
                // Ten bytes of big-endian coordinates, then region bytes 0 to 31, making 42 bytes
                // in use.
                tq::StoreU16BE(payload, r->x0);
                tq::StoreU16BE(payload + 2, r->y0);
                tq::StoreU16BE(payload + 4, r->x1);
                tq::StoreU16BE(payload + 6, r->y1);
                tq::StoreU16BE(payload + 8, r->reserved);
                std::memcpy(payload + 10, r->region, 32);
                length = kAreaPayload;
                address = kAreaAddress;
            } else {
                // Region bytes 32 to 63, without the coordinates, go to their own address.
                std::memcpy(payload, r->region + 32, 32);
                length = kRegionPayload;
                address = kRegionAddress;
            }
            const int32_t card = cardOf(*r);
            const int32_t result =
                m_pReceiverOP->WriteRegisters(SenderId(r->sender), r->port, card, address, payload, length);
            if (result < 0)
                return result;
            if (card == kEveryCard)
                Pause(kBroadcastPauseMs);
            Step(float(kPackWeight));
        }
        Pause(kPhasePauseMs);
    }
    const uint8_t selection = kSaveSelection;
    // Addressed cards are saved one by one so that other cards' flash is left alone. A card with
    // several records is saved once per record.
    if (!m_addressed.empty()) {
        for (const SRcvAreaRecord* r : sent) {
            const int32_t saved = m_pReceiverOP->SaveToFlash(SenderId(r->sender), r->port, r->card, &selection);
            if (saved < 0)
                return saved;
        }
        return 0;
    }
    // One save for every sender, port and card. Non-negative results are folded to 0 for the
    // caller.
    const int32_t saved = m_pReceiverOP->SaveToFlash(-1, 0xFF, kEveryCard, &selection);
    return saved < 0 ? saved : 0;
}

// Returns false for an empty list, although an empty list means no restriction; SendCardPacks
// therefore tests for empty first.
bool CRcvLayoutSendAndWriter::Addressed(int32_t card) const
{
    return std::find(m_addressed.begin(), m_addressed.end(), card) != m_addressed.end();
}

// Turns an empty address list into the single entry 0xFFFF, so a caller can loop over the result
// without a special case.
std::vector<int32_t> CRcvLayoutSendAndWriter::ImageCards() const
{
    return m_addressed.empty() ? std::vector<int32_t>{kEveryCard} : m_addressed;
}

int32_t CRcvLayoutSendAndWriter::SendCardAreaPacks()
{
    // Holds pointers into m_forward, so that container must not change until the send returns.
    std::vector<const SRcvAreaRecord*> records;
    for (const SRcvAreaRecord& r : m_forward)
        records.push_back(&r);
    return SendCardPacks(records);
}

int32_t CRcvLayoutSendAndWriter::SendBackupCardAreaPacks()
{
    std::vector<const SRcvAreaRecord*> records;
    // Walks the backup records from last to first, so the writes and any per-card saves also run
    // in that order.
    for (auto it = m_backup.rbegin(); it != m_backup.rend(); ++it)
        records.push_back(&*it);
    return SendCardPacks(records);
}

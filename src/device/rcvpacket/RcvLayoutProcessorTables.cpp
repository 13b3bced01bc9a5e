// What the processors keep of a layout, in each family's language: the
// backup-port flags, the port areas and the card tables of every port.
#include "rcvpacket/RcvLayoutSendAndWriter.h"

#include "processor/s/ProcessorSOP.h"

#include "TQHVNDevice/IDeviceInfo.h"
#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/IProcessorSInfo.h"
#include "TQHVNDevice/IProcessorVOP.h"
#include "TQHVNDevice/IProcessorZInfo.h"
#include "TQHVNDevice/IProcessorZOP.h"
#include "TQHVNDevice/ProcessorSRecords.h"
#include "TQHVNDevice/ProcessorVSettings.h"
#include "TQHVNDevice/ProcessorZParams.h"
#include "TQHVNDevice/ZProcessorRecord.h"

#include "tqcommon/Assert.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// m_family is compared with these to choose the S, Z or V command object, and a branch is taken
// only if that object is present too.
constexpr int32_t kFamilyS = 1;
constexpr int32_t kFamilyZ = 2;
constexpr int32_t kFamilyV = 4;
constexpr size_t kSFlagsByte = 286;   // bit 2: the processor takes backup flags
constexpr int32_t kSPorts = 6;
// Entries one card table can hold. Past this the S form goes on to a further page, while the Z and
// V forms leave the remaining records of the port out.
constexpr int32_t kEntries = 128;
constexpr int32_t kFlagPauseMs = 300;
constexpr int32_t kMirrorFlagPauseMs = 1000;
constexpr int32_t kAreaPauseMs = 50;
constexpr int32_t kVAreaPauseMs = 12;
constexpr int32_t kVTablePauseMs = 12;
constexpr int32_t kVResetPauses = 30;
constexpr int32_t kVResetPauseMs = 100;
// The V table: 21 header bytes, 128 big-endian entries; 1290 bytes sent.
constexpr uint16_t kVTableLength = 1290;
constexpr size_t kVEntriesInFrame = 10;   // area byte 21 is frame byte 10
constexpr int32_t kMinArea = 128;
constexpr int32_t kOverloadSide = 512;

// Only the models listed here can have a port judged overloaded; for any other model
// IsPortOverloaded answers false without asking for the port use.
bool IsOverloadModel(int32_t model)
{
    switch (model) {
    case 6: case 7: case 8: case 14: case 18: case 19: case 20: case 47: case 72: case 74:
        return true;
    default:
        return false;
    }
}

// Fixes the word order that the three table forms share. S and Z keep the words in native order,
// and V stores each one big-endian afterwards.
void Entry(const SRcvAreaRecord& r, uint16_t out[5])
{
    out[0] = r.x0;
    out[1] = r.y0;
    out[2] = r.x1;
    out[3] = r.y1;
    out[4] = r.reserved;
}

} // namespace

// --- areas --------------------------------------------------------------------------------

SLayoutArea CRcvLayoutSendAndWriter::ManualArea(int32_t sender, int32_t port, const SLayoutArea& unchanged) const
{
    // A port without sender info gives back the caller's area, which lets the sending loops carry
    // the previous port's rectangle forward.
    const SSenderPortInfo* info = m_pLayout->GetSenderInfo(sender, port);
    if (!info)
        return unchanged;
    return SLayoutArea{info->x, info->y, info->width, info->height};
}

// Turns the edges of the bound into a size: left 128 and right 384 give x 128 and width 256.
SLayoutArea CRcvLayoutSendAndWriter::BoundArea(int32_t sender, int32_t port) const
{
    const SRect b = m_pLayout->GetInitedPortBound(sender, port);
    return SLayoutArea{b.left, b.top, b.right - b.left, b.bottom - b.top};
}

// Grows the area only when both sides are short: 64x64 becomes 128x128, but 64x256 stays as it is.
// The position is kept.
SLayoutArea CRcvLayoutSendAndWriter::MinimumArea(const SLayoutArea& area)
{
    SLayoutArea a = area;
    if (a.width < kMinArea && a.height < kMinArea) {
        a.width = kMinArea;
        a.height = kMinArea;
    }
    return a;
}

// The use is a ratio in which 1.0 is a full port, so exactly 1.0 still passes. Without processor
// info the answer is false.
void CRcvLayoutSendAndWriter::IsPortOverloaded(bool& overloaded, int32_t sender, const SLayoutArea& area)
{
    overloaded = IsOverloadModel(GetProcessorModel()) && m_pProcessorInfo
              && m_pProcessorInfo->GetPortUsePercent(SenderId(sender), area.width, area.height) > 1.0;
}

// Starts from the area the processor info holds for the port. If that area would overload the
// port, a 512x512 square at the origin replaces it.
void CRcvLayoutSendAndWriter::GetDefaultPortArea(SLayoutArea& area, int32_t sender, int32_t port)
{
    area = SLayoutArea{};
    if (m_pProcessorInfo) {
        const SPortArea a = m_pProcessorInfo->GetPortArea(SenderId(sender), port);
        area = SLayoutArea{a.x, a.y, a.width, a.height};
    }
    bool overloaded = false;
    IsPortOverloaded(overloaded, sender, area);
    if (overloaded)
        area = SLayoutArea{0, 0, kOverloadSide, kOverloadSide};
}

// --- backup flags ---------------------------------------------------------------------------

int32_t CRcvLayoutSendAndWriter::SendBackupPortFlags()
{
    // Cleared for the whole run and raised again below as soon as a Z or S port proves to have a
    // backup source.
    m_hasBackup = false;
    int32_t result = 0;
    bool paced = false;
    for (const auto& list : m_lists) {
        if (!list) {
            TQ_ASSERT_MSG(false, "pRcvList");
            return hvn::E_NULL_ARG;
        }
        const int32_t s = list->senderIndex;
        const int32_t id = SenderId(s);
        const int32_t n = SenderPortCount(s);
        auto hasSource = [&](int32_t j) {
            int32_t cs = -1;
            int32_t cp = -1;
            return m_pLayout->GetBackupSrcSendAndPort(s, j, &cs, &cp);
        };
        if (m_family == kFamilyV && m_pVOP) {
            for (int32_t j = 0; j < n; ++j) {
                SVPortBackup flag{j, hasSource(j) ? 1 : 0};
                result = m_pVOP->SetOutputPortBackUp(uint32_t(id), &flag);
            }
        } else if (m_family == kFamilyZ && m_pZOP) {
            uint64_t mask = 0;
            // The limit of 64 keeps the shift inside the mask. If ports 1 and 3 have a source, the
            // mask is 0x0A.
            for (int32_t j = 0; j < n && j < 64; ++j)
                if (hasSource(j)) {
                    mask |= uint64_t(1) << j;
                    m_hasBackup = true;
                }
            SZStoredBytes<8> bytes;
            // Low byte first, so ports 0 to 7 are in bytes[0] whatever the byte order of the host.
            for (int k = 0; k < 8; ++k)
                bytes.bytes[k] = uint8_t(mask >> (8 * k));
            result = m_pZOP->SetPortBackupFlags(&id, 1, &bytes);
            paced = true;
        } else if (m_family == kFamilyS && m_pSOP) {
            const auto* rec = reinterpret_cast<const uint8_t*>(&SenderRecord(s));
            // A sender whose record lacks this bit is sent nothing and does not by itself cause
            // the pause at the end.
            if ((rec[kSFlagsByte] & 0x04) == 0)
                continue;
            uint8_t mask = 0;
            for (int32_t j = 0; j < kSPorts; ++j)
                if (hasSource(j)) {
                    mask = uint8_t(mask | (1u << j));
                    m_hasBackup = true;
                }
            result = m_pSOP->SetParam8023(&id, 1, mask);
            paced = true;
        }
    }
    // One pause serves all senders, and it is left out when no Z or S flags were sent.
    if (paced)
        Pause(kFlagPauseMs);
    return result;
}

// Flags the upper half of a doubled port range as backups without looking at the layout's
// relations. With 4 ports on the first sender, bits 4 to 7 are set and the mask is 0xF0.
int32_t CRcvLayoutSendAndWriter::SendMirrorPortFlagsZ()
{
    const int32_t P = GetFirstSenderPortCount();
    for (const auto& list : m_lists) {
        if (!list || !m_pZOP)
            continue;
        const int32_t id = SenderId(list->senderIndex);
        uint64_t mask = 0;
        for (int32_t b = P; b < 2 * P && b < 64; ++b)
            mask |= uint64_t(1) << b;
        m_hasBackup = true;
        SZStoredBytes<8> bytes;
        for (int k = 0; k < 8; ++k)
            bytes.bytes[k] = uint8_t(mask >> (8 * k));
        const int32_t result = m_pZOP->SetPortBackupFlags(&id, 1, &bytes);
        // A failure ends the run at once, without the pause; senders already handled keep their
        // new flags.
        if (result < 0)
            return result;
    }
    Pause(kMirrorFlagPauseMs);
    return 0;
}

// --- card tables ----------------------------------------------------------------------------

namespace {

// The records of one sender in the order a table takes them.
std::vector<const SRcvAreaRecord*> RecordsOf(const std::vector<SRcvAreaRecord>& all, int32_t sender, bool reversed)
{
    // The pointers lead into the caller's vector, which must not change while they are in use. For
    // senders 0, 1, 0 the reversed list for sender 0 holds the third record, then the first.
    std::vector<const SRcvAreaRecord*> out;
    if (reversed) {
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->sender == sender)
                out.push_back(&*it);
    } else {
        for (const SRcvAreaRecord& r : all)
            if (r.sender == sender)
                out.push_back(&r);
    }
    return out;
}

} // namespace

// Expects each port's records to stand together, since a change of port closes the current table.
// Only the forward form treats an empty record set as an error.
int32_t CRcvLayoutSendAndWriter::SendCardTableSFrom(int32_t sender, bool backup)
{
    const std::vector<SRcvAreaRecord>& all = backup ? m_backup : m_forward;
    if (!backup && m_forwardCount == 0)
        return hvn::E_NO_CARD_RECORD;
    if (!m_pSOP)
        return hvn::E_NULL_ARG;
    // The table starts on the port of the array's first record (the last
    // for the backup form), whoever's it is.
    uint8_t port = 0;
    if (!all.empty())
        port = backup ? all.back().port : all.front().port;
    auto table = std::make_unique<SSTable8067>();
    int32_t entries = 0;
    int32_t result = 0;
    auto send = [&]() { return m_pSOP->SetTable8067(sender, port, *table); };
    for (const SRcvAreaRecord* r : RecordsOf(all, sender, backup)) {
        if (r->port != port) {
            // The table of the port just finished must go out before it is cleared. Clearing also
            // puts the page byte back to its first value for the new port.
            if ((result = send()) < 0)
                return result;
            *table = SSTable8067{};
            port = r->port;
            entries = 0;
        } else if (entries == kEntries) {
            if ((result = send()) < 0)
                return result;
            // Read before the table is cleared, because clearing resets byte0. With 130 records on
            // one port, the first table carries 128 and the second carries 2 with the page one
            // higher.
            const uint8_t page = uint8_t(table->byte0 + 1);
            *table = SSTable8067{};
            table->byte0 = page;
            entries = 0;
        }
        // The entries are one flat array of words, five to a card, so entry 3 begins at word 15.
        Entry(*r, &table->entries[5 * entries]);
        ++entries;
    }
    // Sends the last, partly filled table. Unlike the Z and V forms there is no test for zero
    // entries, so a sender without records still gets a table.
    return send();
}

int32_t CRcvLayoutSendAndWriter::SendCardTableS(int32_t sender)
{
    return SendCardTableSFrom(sender, false);
}

int32_t CRcvLayoutSendAndWriter::SendBackupCardTableS(int32_t sender)
{
    return SendCardTableSFrom(sender, true);
}

// Sends one table for each run of records on the same port; the backup form walks the backup
// records from the end.
int32_t CRcvLayoutSendAndWriter::SendCardTableZFrom(int32_t sender, bool backup)
{
    if (!m_pZOP)
        return hvn::E_NULL_ARG;
    const int32_t id = SenderId(sender);
    auto table = std::make_unique<SZComplexLayout>();
    int32_t entries = 0;
    int32_t lastCard = -1;
    int32_t port = -1;
    auto send = [&]() -> int32_t {
        // Covers the first change away from port -1 and a sender without records. It also
        // guarantees that entry 0 exists for the filling below.
        if (entries == 0)
            return 0;
        // The port is in the low byte and 1 in the high byte, so port 3 gives 0x0103.
        table->first = uint16_t(uint8_t(port) | 0x0100);
        table->second = 0;
        table->third = uint16_t(lastCard + 1);
        // Unused slots repeat entry 0, so no slot goes out blank.
        for (int32_t k = entries; k < kEntries; ++k)
            std::memcpy(table->entries[k], table->entries[0], sizeof table->entries[0]);
        return m_pZOP->SetComplexLayout(&id, 1, table.get());
    };
    int32_t result = 0;
    for (const SRcvAreaRecord* r : RecordsOf(backup ? m_backup : m_forward, sender, backup)) {
        if (r->port != port) {
            if ((result = send()) < 0)
                return result;
            *table = SZComplexLayout{};
            entries = 0;
            port = r->port;
        }
        // A record past the 128th is dropped before lastCard is set, so the count sent follows the
        // last card that got a slot.
        if (entries >= kEntries)
            continue;
        Entry(*r, table->entries[entries]);
        lastCard = r->card;
        ++entries;
    }
    return send();
}

int32_t CRcvLayoutSendAndWriter::SendCardTableZ(int32_t sender)
{
    return SendCardTableZFrom(sender, false);
}

int32_t CRcvLayoutSendAndWriter::SendBackupCardTableZ(int32_t sender)
{
    return SendCardTableZFrom(sender, true);
}

int32_t CRcvLayoutSendAndWriter::SendCardTableVFrom(int32_t sender, bool backup)
{
    if (!m_pVOP)
        return hvn::E_NULL_ARG;
    int32_t result = 0;
    // Only a forward run that is not send-only sets the batch flag, and it then goes through 30
    // steps of 100 ms, 3000 ms in all, before the first table.
    if (!backup && !m_sendOnly) {
        result = m_pVOP->SetBatchOperationFlag(uint32_t(sender));
        if (result < 0)
            return result;
        for (int32_t k = 0; k < kVResetPauses; ++k)
            Step(float(kVResetPauseMs), kVResetPauseMs);
    }
    // The backup tables go to the sender index as given.
    const uint32_t target = backup ? uint32_t(sender) : uint32_t(SenderId(sender));
    auto table = std::make_unique<SVComplexLayout>();
    int32_t entries = 0;
    int32_t lastCard = -1;
    int32_t port = -1;
    // Wipes the whole structure, frame included, so that nothing of the previous port's table
    // remains in the next one.
    auto start = [&](int32_t p) {
        std::memset(table.get(), 0, sizeof(SVComplexLayout));
        port = p;
        entries = 0;
        lastCard = -1;
    };
    auto send = [&]() -> int32_t {
        // Nothing goes out for the initial port -1 or for a sender without records.
        if (entries == 0)
            return 0;
        // The flag is 1 only for a forward run that is not send-only. Port 2 then gives a =
        // 0x01010002.
        const uint8_t flag = (backup || m_sendOnly) ? 0 : 1;
        // Area bytes 0-4: port (LE), the flag, 1 (LE); 6-7 the count.
        table->a = uint32_t(uint16_t(port)) | (uint32_t(flag) << 16) | (uint32_t(1) << 24);
        table->b = 0;
        table->c = uint16_t(lastCard + 1);
        uint8_t* first = table->frame + kVEntriesInFrame;
        // entries can run past 128 here, so it is limited first; a full table needs no filling.
        // Otherwise the free slots repeat the ten bytes of entry 0.
        for (int32_t k = std::min(entries, kEntries); k < kEntries; ++k)
            std::memcpy(first + 10 * k, first, 10);
        table->length = kVTableLength;
        const int32_t rc = m_pVOP->SetComplexLayout(target, table.get());
        // Only forward tables are paced after sending; backup tables follow each other without a
        // step.
        if (!backup)
            Step(float(kVTablePauseMs), kVTablePauseMs);
        return rc;
    };
    start(-1);
    for (const SRcvAreaRecord* r : RecordsOf(backup ? m_backup : m_forward, sender, backup)) {
        if (r->port != port) {
            if ((result = send()) < 0)
                return result;
            start(r->port);
        }
        if (entries < kEntries) {
            uint16_t e[5];
            Entry(*r, e);
            uint8_t* at = table->frame + kVEntriesInFrame + 10 * entries;
            for (int v = 0; v < 5; ++v)
                tq::StoreU16BE(at + 2 * v, e[v]);
        }
        // Counted even for a record that found no slot. If a port's records end with card 129, the
        // table carries 128 entries but a count of 130, where the Z form would stop at the last
        // stored card.
        lastCard = r->card;
        ++entries;
    }
    return send();
}

int32_t CRcvLayoutSendAndWriter::SendCardTableV(int32_t sender)
{
    return SendCardTableVFrom(sender, false);
}

int32_t CRcvLayoutSendAndWriter::SendBackupCardTableV(int32_t sender)
{
    return SendCardTableVFrom(sender, true);
}

// --- port areas -----------------------------------------------------------------------------

int32_t CRcvLayoutSendAndWriter::SendPortAreas()
{
    Pause(kAreaPauseMs);
    SLayoutArea rect;   // carried from port to port within the call
    const int32_t senders = m_pLayout->GetSenderInfoCount();
    for (const auto& list : m_lists) {
        if (!list) {
            TQ_ASSERT_MSG(false, "pRcvList");
            return hvn::E_NULL_ARG;
        }
        // A sender without cards gets no area table at all, not even one with default areas.
        if (!ListHasCards(*list))
            continue;
        const int32_t s = list->senderIndex;
        const int32_t id = SenderId(s);
        const int32_t n = SenderPortCount(s);
        auto zTable = std::make_unique<SZAllPortAreas>();
        SSPortAreas sTable;
        // Asks the sender-side relation first and the card-side one only if that finds nothing. c
        // and q are reset to -1 so that no earlier answer is taken for a new one.
        auto source = [&](int32_t i, int32_t& c, int32_t& q) {
            c = -1;
            q = -1;
            return m_pLayout->GetBackupSrcSendAndPort(s, i, &c, &q)
                || m_pLayout->GetBackupSrcSendAndPort_Rcv(s, i, &c, &q);
        };
        // q may be -1 and the source sender may have no list, so both are tested before the port's
        // list is indexed.
        auto hasCards = [&](int32_t sender, int32_t port) {
            const SenderPortRcvList* l = ListOf(sender);
            return l && port >= 0 && port < RCV_MAX_PORTS && !l->portRcvList[port].empty();
        };
        for (int32_t i = 0; i < n; ++i) {
            int32_t c = -1;
            int32_t q = -1;
            if (!list->portRcvList[i].empty()) {
                // For a port with cards a manual area goes before any backup relation; the source
                // is not even looked up.
                if (m_manualPortArea) {
                    rect = MinimumArea(ManualArea(s, i, rect));
                } else if (source(i, c, q)) {
                    TQ_ASSERT_MSG(c <= senders, "srcScIndex<=senderCount");
                    // Only a source on another sender sets a new rectangle, that sender's bound on
                    // the same port number. Otherwise the carried one is used again.
                    if (c != s)
                        rect = BoundArea(c, i);
                    rect = MinimumArea(rect);
                } else {
                    rect = MinimumArea(BoundArea(s, i));
                }
            } else if (source(i, c, q)) {
                TQ_ASSERT_MSG(c <= senders, "srcScIndex<=senderCount");
                // A port without cards takes the area of its source port if cards hang there, and
                // else the source port's default area.
                if (hasCards(c, q))
                    rect = MinimumArea(m_manualPortArea ? ManualArea(c, q, rect) : BoundArea(c, q));
                else
                    GetDefaultPortArea(rect, c, q);
            } else {
                GetDefaultPortArea(rect, s, i);
            }
            if (m_family == kFamilyZ) {
                if (i < int32_t(kZPortCapacity)) {
                    zTable->areas[i] = SZPortArea{uint16_t(rect.x), uint16_t(rect.y), uint16_t(rect.width),
                                                  uint16_t(rect.height)};
                    // The kept record is updated along with the table and before the send, so it
                    // holds the new areas even if the send then fails.
                    if (SZProcessorRecord* z = ZRecord(s))
                        z->portAreas[i] = zTable->areas[i];
                }
            } else {
                TQ_ASSERT_MSG(i < kSPorts, "portIndex < 6");
                // The S table has six slots, so a higher port must be skipped after the assert or
                // the writes below would run past it.
                if (i >= kSPorts)
                    continue;
                sTable.ports[i].x = uint16_t(rect.x);
                sTable.ports[i].y = uint16_t(rect.y);
                sTable.ports[i].width = uint16_t(rect.width);
                sTable.ports[i].height = uint16_t(rect.height);
                if (m_pSInfo)
                    if (SRcvLayoutSenderRecord* r = m_pSInfo->FindById(id)) {
                        r->portAreas[i][0] = rect.x;
                        r->portAreas[i][1] = rect.y;
                        r->portAreas[i][2] = rect.width;
                        r->portAreas[i][3] = rect.height;
                    }
            }
        }
        int32_t result = 0;
        // Family V matches neither branch, so its result stays 0; its areas go out through
        // SendPortAreasV.
        if (m_family == kFamilyZ && m_pZOP)
            result = m_pZOP->SetAllPortAreas(&id, 1, zTable.get());
        else if (m_family == kFamilyS && m_pSOP)
            result = m_pSOP->SetPrcPortArea(id, sTable);
        if (result < 0)
            return result;
        Step(float(kFrameWeight));
    }
    return 0;
}

int32_t CRcvLayoutSendAndWriter::SendAllPortAreasZ()
{
    Pause(kAreaPauseMs);
    for (const auto& list : m_lists) {
        if (!list) {
            TQ_ASSERT_MSG(false, "pRcvList");
            return hvn::E_NULL_ARG;
        }
        if (!ListHasCards(*list))
            continue;
        // The second argument names the sender whose areas are to be used; -1 means the sender's
        // own.
        const int32_t result =
            SendPortAreasZSender(list->senderIndex, m_pLayout->GetBackupSrcSender(list->senderIndex), list.get());
        if (result < 0)
            return result;
    }
    return 0;
}

int32_t CRcvLayoutSendAndWriter::SendPortAreasZSender(int32_t sender, int32_t backupSrc,
                                                     const SenderPortRcvList* list)
{
    if (m_family != kFamilyZ)
        return hvn::E_NO_PRC_ANSWER;
    if (!list) {
        TQ_ASSERT_MSG(false, "pRcvList");
        return hvn::E_NULL_ARG;
    }
    // The areas are read from the source sender, but the table and the kept record are those of
    // the sender itself, and its own list decides which ports have cards.
    const int32_t c = backupSrc != -1 ? backupSrc : sender;
    const int32_t id = SenderId(sender);
    const int32_t n = SenderPortCount(sender);
    auto table = std::make_unique<SZAllPortAreas>();
    for (int32_t i = 0; i < n; ++i) {
        // Made anew for each port, so nothing is carried over from the port before as in
        // SendPortAreas.
        SLayoutArea rect;
        if (!list->portRcvList[i].empty())
            rect = MinimumArea(m_manualPortArea ? ManualArea(c, i, SLayoutArea{}) : BoundArea(c, i));
        else
            GetDefaultPortArea(rect, c, i);
        const SZPortArea area{uint16_t(rect.x), uint16_t(rect.y), uint16_t(rect.width), uint16_t(rect.height)};
        if (i < int32_t(kZPortCapacity))
            table->areas[i] = area;
        // Repeats the area for the mirrored port in the upper half: with 4 ports, port 1 fills
        // slots 1 and 5. This fits the ports that SendMirrorPortFlagsZ marks as backups. The kept
        // record takes the lower half only.
        if (i + n < int32_t(kZPortCapacity))
            table->areas[i + n] = area;
        if (SZProcessorRecord* z = ZRecord(sender))
            if (i < int32_t(kZPortCapacity))
                z->portAreas[i] = area;
    }
    const int32_t result = m_pZOP ? m_pZOP->SetAllPortAreas(&id, 1, table.get()) : hvn::E_NULL_ARG;
    Step(float(kFrameWeight));
    return result;
}

void CRcvLayoutSendAndWriter::SendPortAreasV()
{
    Pause(kAreaPauseMs);
    SLayoutArea rect;
    int32_t position = -1;
    for (const auto& list : m_lists) {
        // Advances for skipped lists too, because the port count is asked for by the position of
        // the list and not by its sender index.
        ++position;
        if (!list) {
            TQ_ASSERT_MSG(false, "pRcvList");
            return;
        }
        if (!ListHasCards(*list))
            continue;
        const int32_t d = list->senderIndex;
        // Limited to RCV_MAX_PORTS because i indexes portRcvList. Without processor info there are
        // no ports to send.
        const int32_t n = m_pProcessorInfo ? std::min(m_pProcessorInfo->GetPortCount(position, 0), int32_t(RCV_MAX_PORTS))
                                           : 0;
        for (int32_t i = 0; i < n; ++i) {
            int32_t c = -1;
            int32_t q = -1;
            const bool found = m_pLayout->GetBackupSrcSendAndPort(d, i, &c, &q)
                            || m_pLayout->GetBackupSrcSendAndPort_Rcv(d, i, &c, &q);
            if (list->portRcvList[i].empty()) {
                // A port without cards is sent only when its source is a port of this same sender
                // that has cards. If port 1 is empty and backs up port 0, it gets port 0's bound;
                // with a source on another sender it is skipped.
                const bool ownSource = found && c == d && q >= 0 && q < RCV_MAX_PORTS && !list->portRcvList[q].empty();
                if (!ownSource)
                    continue;
            }
            if (m_manualPortArea)
                rect = ManualArea(d, i, rect);
            else if (found)
                rect = c == d ? BoundArea(d, q) : BoundArea(c, i);
            else
                rect = BoundArea(d, i);
            if (m_pVOP) {
                SVPortArea area{i, {rect.x, rect.y, rect.width, rect.height}};
                m_pVOP->SetPortControlArea(uint32_t(SenderId(d)), &area);
            }
            // Paces the port commands one by one, and runs even when there is no V command object
            // to send with.
            Pause(kVAreaPauseMs);
        }
        Step(float(kFrameWeight));
    }
}

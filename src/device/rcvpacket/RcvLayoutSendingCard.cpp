// The S sending-card block rebuilt from the layout: port areas and backup
// ports from the layout, every other setting carried over from the
// processor's own record, so that writing a layout changes nothing else.
#include "rcvpacket/RcvLayoutSendAndWriter.h"

#include "processor/s/ProcessorSOP.h"
#include "rcvparam/HWParamSendingCard.h"

#include "TQHVNDevice/ProcessorSRecords.h"

#include "tqcommon/Assert.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"

#include <cstring>
#include <memory>

namespace {

// Sender records of other families are not read: FillSendingCardParam returns 0 for them before it
// touches an offset below.
constexpr int32_t kFamilyS = 1;
// Bound of both port loops. It also indexes portRcvList directly, so it must not exceed
// RCV_MAX_PORTS.
constexpr int32_t kPorts = 6;
// An area is enlarged only when both sides are below this: 100 by 100 goes through MinimumArea,
// 100 by 200 stays as it is.
constexpr int32_t kMinArea = 128;

// Offsets of the S record the block takes its settings from.
namespace rec {
// All offsets count bytes from the start of the record. Multi-byte fields are read as
// little-endian through the u16 and u32 helpers, so an offset needs no alignment.
constexpr size_t kFlags = 4;          // bit 2, 3, 5 carried
constexpr size_t kOptionByte = 132;
constexpr size_t kMarker = 144;
constexpr size_t kModeJ = 148;
constexpr size_t kOptionB = 152;
constexpr size_t kOptionA = 156;
constexpr size_t kLinkLow = 160;
constexpr size_t kLinkHigh = 164;
constexpr size_t kFrameRate = 168;
constexpr size_t kWordA = 184;
constexpr size_t kWordB = 186;
constexpr size_t kModeBits = 204;
constexpr size_t kYear = 222;
constexpr size_t kMonth = 224;
constexpr size_t kDayOfWeek = 226;
constexpr size_t kDay = 228;
constexpr size_t kHour = 230;
constexpr size_t kMinute = 232;
constexpr size_t kSecond = 234;
constexpr size_t kOptionD = 238;
constexpr size_t kOptionH = 248;
constexpr size_t kOptionH16 = 252;
constexpr size_t kOptionH64 = 253;
constexpr size_t kColorDepth = 256;
constexpr size_t kBackupFlags = 286;  // bit 2: the layout gives the backup mask
constexpr size_t kOptionM = 290;
constexpr size_t kOptionL = 291;
constexpr size_t kOptionN = 294;
constexpr size_t kOptionO = 322;
constexpr size_t kBackupMask = 324;
} // namespace rec

// Packs the last two decimal digits into one byte, tens in the high half. For 2024 the remainder
// is 24, giving 4 + 16 * 2 = 36, which is 0x24.
uint8_t Bcd(uint32_t v)
{
    v %= 100;
    return uint8_t((v % 10) + 16 * (v / 10));
}

} // namespace

// Builds and sends one block for each sender whose list has cards, one after the other. The first
// failure ends the call, so blocks sent before it stay sent.
int32_t CRcvLayoutSendAndWriter::FillSendingCardParam(bool sendPortAreas)
{
    // Having nothing to do counts as success, so 0 does not prove that a block went out.
    if (!sendPortAreas || m_family != kFamilyS)
        return 0;
    const int32_t senders = m_pLayout->GetSenderInfoCount();
    SLayoutArea rect;   // carried from port to port over the whole call
    for (const auto& list : m_lists) {
        if (!list) {
            TQ_ASSERT_MSG(false, "pRcvList");
            return hvn::E_NULL_ARG;
        }
        if (!ListHasCards(*list))
            continue;
        const int32_t s = list->senderIndex;
        const int32_t id = SenderId(s);
        const uint8_t* r = reinterpret_cast<const uint8_t*>(&SenderRecord(s));
        auto u16 = [&](size_t at) { return tq::LoadU16LE(r + at); };
        auto u32 = [&](size_t at) { return tq::LoadU32LE(r + at); };
        const uint32_t flags = u32(rec::kFlags);

        auto block = std::make_unique<CHWParamSendingCard>();

        // Backup ports: from the layout, unless the processor keeps its own.
        uint8_t mask = 0;
        // One bit per port that the layout marks as a backup: ports 0 and 2 give 0x05. The source
        // found in c and q is not needed here; the area loop asks for it again.
        for (int32_t k = 0; k < kPorts; ++k) {
            int32_t c = -1;
            int32_t q = -1;
            if (m_pLayout->GetBackupSrcSendAndPort(s, k, &c, &q))
                mask = uint8_t(mask | (1u << k));
        }
        // With bit 2 clear the record's own mask replaces the collected one entirely; the two are
        // not merged.
        if ((r[rec::kBackupFlags] & 0x04) == 0)
            mask = r[rec::kBackupMask];

        block->SetOptionA(u32(rec::kOptionA) != 0 ? 1 : 0);
        block->SetOptionB(r[rec::kOptionB] != 0);
        block->SetOptionC((flags & 0x04) != 0);
        block->SetFrameRate(r[rec::kFrameRate]);
        block->SetOptionD(r[rec::kOptionD]);
        block->SetOptionE(r[rec::kMarker]);
        // Six bytes in one value: four in bits 0 to 31, two in bits 32 to 47, the top 16 bits
        // zero. The cast must come before the shift, since shifting a 32-bit value by 32 is
        // undefined.
        block->SetLinkBytes(uint64_t(u32(rec::kLinkLow)) | (uint64_t(u16(rec::kLinkHigh)) << 32));
        block->SetWords(u16(rec::kWordA), u16(rec::kWordB));
        block->SetOptionF((flags & 0x20) != 0 ? 1 : 0);
        // Date and time: 0, then BCD of year, month, day, hour, minute,
        // second, then the day of the week.
        const uint8_t dt[8] = {0,
                               Bcd(u16(rec::kYear)),
                               Bcd(u16(rec::kMonth)),
                               Bcd(u16(rec::kDay)),
                               Bcd(u16(rec::kHour)),
                               Bcd(u16(rec::kMinute)),
                               Bcd(u16(rec::kSecond)),
                               uint8_t(u16(rec::kDayOfWeek))};
        uint64_t dateTime = 0;
        // Running from 7 down leaves dt[0] in the lowest byte, so the year takes bits 8 to 15 and
        // the day of the week the top byte.
        for (int k = 7; k >= 0; --k)
            dateTime = (dateTime << 8) | dt[k];
        block->SetDateTime(dateTime);
        block->SetOptionG((flags & 0x08) != 0 ? 1 : 0);
        const int32_t depth = int32_t(u32(rec::kColorDepth));
        block->SetColorDepth(depth == 10 ? 1 : depth == 12 ? 2 : 0);
        // One record byte feeds two options: any nonzero value sets the first, bit 2 alone decides
        // the second, so 0x04 sets both.
        block->SetOptionBit0(r[rec::kOptionByte] != 0);
        block->SetOptionBit2((r[rec::kOptionByte] & 0x04) != 0);
        // A sum of three independent flags. The first counts when its field is not 1, the other
        // two when their bytes are 0; all three together give 81.
        uint8_t h = 0;
        if (int32_t(u32(rec::kOptionH)) != 1)
            h = uint8_t(h + 1);
        if (r[rec::kOptionH16] == 0)
            h = uint8_t(h + 16);
        if (r[rec::kOptionH64] == 0)
            h = uint8_t(h + 64);
        block->SetOptionH(h);
        const uint8_t mode = r[rec::kModeBits];
        // 0, 1 and 2 pass unchanged and 3 becomes 2. Above 3 the setter is not called and the
        // block keeps the value it was constructed with.
        if (mode <= 3)
            block->SetModeBits(mode == 3 ? 2 : mode);
        block->SetOptionJ(r[rec::kModeJ] == 0);
        block->SetOptionL(r[rec::kOptionL]);
        block->SetOptionM(r[rec::kOptionM] == 2);
        block->SetOptionN(r[rec::kOptionN] != 0 ? 1 : 0);
        block->SetBackupPortMask(mask);
        block->SetOptionO(r[rec::kOptionO]);

        // Sender and port come from the layout here, so a missing list or a port out of range
        // answers false instead of being indexed.
        auto hasCards = [&](int32_t sender, int32_t port) {
            const SenderPortRcvList* l = ListOf(sender);
            return l && port >= 0 && port < RCV_MAX_PORTS && !l->portRcvList[port].empty();
        };
        for (int32_t j = 0; j < kPorts; ++j) {
            int32_t c = -1;
            int32_t q = -1;
            const bool found = m_pLayout->GetBackupSrcSendAndPort(s, j, &c, &q);
            if (!list->portRcvList[j].empty()) {
                if (m_manualPortArea) {
                    rect = ManualArea(s, j, rect);
                } else if (found) {
                    TQ_ASSERT_MSG(c <= senders, "srcScIndex<=senderCount");
                    if (c != s)
                        rect = BoundArea(c, j);
                } else {
                    rect = BoundArea(s, j);
                }
                if (rect.width < kMinArea && rect.height < kMinArea)
                    rect = MinimumArea(rect);
            } else if (found) {
                // A backup port without cards of its own takes the area of the port it backs up.
                // If that port has no cards either, its default area is used.
                if (hasCards(c, q))
                    rect = MinimumArea(m_manualPortArea ? ManualArea(c, q, rect) : BoundArea(c, q));
                else
                    GetDefaultPortArea(rect, c, q);
            } else {
                GetDefaultPortArea(rect, s, j);
            }
            // From the lowest 16 bits up: y, height, x, width. The uint16_t casts keep a negative
            // value from spreading into its neighbours. With x 256, y 0 and 128 by 128 the result
            // is 0x0080010000800000.
            const uint64_t area = uint64_t(uint16_t(rect.y)) | (uint64_t(uint16_t(rect.height)) << 16)
                                | (uint64_t(uint16_t(rect.x)) << 32) | (uint64_t(uint16_t(rect.width)) << 48);
            block->SetPortArea(j, area);
        }

        SSSendingCardParam param;
        block->SaveToBuffer(param.block, int(sizeof param.block));
        param.length = uint32_t(block->GetBufferLength());
        // Without card operations nothing is sent. Any negative result reaches the caller as
        // E_SENDER_PARAM, so the original code is lost.
        const int32_t result = m_pSOP ? m_pSOP->SendSendingCardParam(id, param) : hvn::E_NULL_ARG;
        if (result < 0)
            return hvn::E_SENDER_PARAM;
        // The time is added before the report, so the reported progress includes this sender.
        // Senders skipped for having no cards add nothing.
        m_done += float(kSendingCardMs);
        Pause(kSendingCardMs);
        ReportLayoutProgress(true);
    }
    return 0;
}

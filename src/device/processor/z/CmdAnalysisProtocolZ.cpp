/*
 * Turns a command parameter block into a complete request frame on a transaction and, once the
 * reply is in, strips the extra reply header where one was asked for. BuildRequest looks the code
 * up first among the plain commands and then among the frame rules, sizes the frame by its kind,
 * fills header, optional mask and payload, and finally sets the wait flag and reply matching from
 * the rule. The two constant tables hold what differs between codes, and a code found in neither
 * is refused. AnalyzeReply relies on the reply header kind that BuildRequest stored on the same
 * transaction.
 */
#include "processor/z/CmdAnalysisProtocolZ.h"

#include <cstring>
#include <vector>

#include "core/CmdParam.h"
#include "core/DeviceLink.h"
#include "core/Transaction.h"
#include "tqcommon/Assert.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

namespace {

struct SCommandByte {
    uint16_t cmd;
    uint8_t z;
};

// Plain command codes and their Z command bytes; sent without a reply.
const SCommandByte kCommandBytes[] = {
    {0x8004, 0x6E}, {0x8005, 0x29}, {0x8006, 0x12}, {0x8007, 0x11}, {0x8008, 0x2C}, {0x8009, 0x2D},
    {0x800A, 0x21}, {0x800D, 0x72}, {0x8011, 0x22}, {0x8012, 0x9C}, {0x8013, 0x24}, {0x8014, 0x25},
    {0x8015, 0x26}, {0x8016, 0x27}, {0x8017, 0x33}, {0x8018, 0xB1}, {0x8019, 0x34}, {0x801A, 0x36},
    {0x801B, 0x37}, {0x801C, 0x35}, {0x801D, 0x3F}, {0x801E, 0x68}, {0x801F, 0x92}, {0x8020, 0x91},
    {0x8021, 0x66}, {0x8022, 0x67}, {0x8023, 0x69}, {0x8024, 0x6A}, {0x8025, 0x60}, {0x8026, 0x61},
    {0x8027, 0x6F}, {0x8028, 0x32}, {0x8029, 0x90}, {0x802A, 0x1C}, {0x802B, 0x93}, {0x802C, 0x94},
    {0x802D, 0x1D}, {0x802E, 0x1F}, {0x802F, 0x20}, {0x8030, 0x1E}, {0x8031, 0x23}, {0x8032, 0x95},
    {0x8033, 0x10}, {0x8034, 0x64}, {0x8035, 0x1A}, {0x8036, 0x2F}, {0x8037, 0x16}, {0x8038, 0x59},
    {0x8039, 0x58}, {0x803A, 0x5B}, {0x803C, 0x5E}, {0x803D, 0x5F}, {0x803E, 0x19}, {0x803F, 0x48},
    {0x8040, 0x28}, {0x8041, 0x8D}, {0x8042, 0x14}, {0x8043, 0x38}, {0x8044, 0x3D}, {0x8045, 0x3E},
    {0x8046, 0x40}, {0x8047, 0x15}, {0x8048, 0x13}, {0x8049, 0x62}, {0x804B, 0x80}, {0x804C, 0x81},
    {0x804D, 0x18}, {0x804E, 0x65}, {0x804F, 0x50}, {0x8050, 0x70}, {0x8051, 0x76}, {0x8054, 0x2A},
    {0x8055, 0x2B}, {0x8056, 0xBB}, {0x8057, 0xBA}, {0x8058, 0x87}, {0x805D, 0x73}, {0x805E, 0x74},
    {0x805F, 0x75}, {0x8060, 0x2E}, {0x8061, 0x17}, {0x8062, 0x84}, {0x8064, 0x8B}, {0x806D, 0x97},
    {0x806E, 0x98}, {0x806F, 0x9A}, {0x8070, 0x9B}, {0x8071, 0x96}, {0x8072, 0x79}, {0x8073, 0xC0},
    {0x8074, 0xC1}, {0x8075, 0xC2}, {0x8076, 0xC3}, {0x8077, 0xC4}, {0x8078, 0xC5}, {0x8079, 0xC6},
    {0x807A, 0xC7}, {0x807B, 0x8E}, {0x807C, 0xA2}, {0x807D, 0xA5}, {0x807E, 0xA6}, {0x807F, 0xA8},
    {0x8080, 0xDB}, {0x8089, 0xDD}, {0x808A, 0xAE},
};

enum class EKind { Command, Query, Card, Transfer };

// Which preconditions a frame kind checks.
enum ECheck : uint8_t { kNone = 0, kSingleId = 1, kCountOne = 2, kBoth = 3 };

// One row describes how a code that is not a plain command is framed and how its reply is
// recognised. No code stands in both this table and kCommandBytes, and the plain table would win
// if one did.
struct SFrameRule {
    uint16_t cmd;
    EKind kind;
    uint8_t type;         // byte 0
    bool wait;
    int8_t headerKind;    // -1: not set
    // Sixteen bits wide so that -1 stays apart from real byte values such as 0xF1, which a signed
    // byte could not hold.
    int16_t match0;       // expected byte 0 of the reply; -1 none
    bool matchCode;       // also byte 16 = low byte of the code
    int8_t replyCount;    // bytes 14-15: 0, 1, or -1 for the expected reply count
    bool expectReplies;   // expected reply count, 1024 bytes each
    uint8_t check;
};

const SFrameRule kRules[] = {
    {0x8000, EKind::Query, 0x01, true, 1, 0xF1, false, 1, false, kSingleId},
    {0x8003, EKind::Query, 0x01, true, 1, 0xF1, false, 1, false, kBoth},
    {0x8063, EKind::Query, 0x85, true, -1, 0x86, false, 1, false, kSingleId},
    {0x8081, EKind::Card, 0xCD, true, -1, 0xEE, false, 0, false, kBoth},
    {0x8082, EKind::Card, 0xCD, false, -1, -1, false, 0, false, kCountOne},
    {0x8083, EKind::Card, 0xCD, true, -1, 0xEE, false, -1, true, kBoth},
    {0xFF08, EKind::Card, 0xCD, true, 1, 0xEE, true, 1, false, kBoth},
    {0xFF09, EKind::Card, 0xCD, true, 1, 0xEE, true, 1, false, kBoth},
    {0xFF0D, EKind::Card, 0xCD, true, -1, 0xEE, true, 1, false, kBoth},
    {0xFF14, EKind::Card, 0xCD, true, -1, 0xEE, true, 1, false, kBoth},
    {0xFF59, EKind::Card, 0xCD, true, 1, 0xEE, true, 1, false, kBoth},
    {0xFF71, EKind::Card, 0xCD, true, -1, 0xEE, true, 1, false, kBoth},
    {0xFFD4, EKind::Card, 0xCD, true, 1, 0xEE, true, 1, false, kBoth},
    {0xFFE8, EKind::Card, 0xCD, true, -1, 0xEE, true, 1, false, kBoth},
    {0xFFE9, EKind::Card, 0xCD, true, -1, 0xEE, true, 1, false, kBoth},
    {0xFFF2, EKind::Card, 0xCD, true, -1, 0xEE, true, 1, false, kBoth},
    {0xFFF4, EKind::Card, 0xCD, true, -1, 0xEE, true, 1, false, kBoth},
    {0xFFF6, EKind::Card, 0xCD, true, -1, 0xEE, true, 1, false, kBoth},
    {0xFFF8, EKind::Card, 0xCD, true, -1, 0xEE, true, 1, false, kBoth},
    {0x8059, EKind::Transfer, 0x06, false, -1, 0x07, false, 0, false, kBoth},
    {0x805A, EKind::Transfer, 0x06, false, -1, 0x07, false, 0, false, kBoth},
    {0x805C, EKind::Transfer, 0x06, false, -1, 0x07, false, 0, false, kBoth},
    {0x805B, EKind::Transfer, 0x06, true, 1, 0x07, false, 1, false, kBoth},
    {0x8087, EKind::Transfer, 0xDE, false, -1, -1, false, 0, false, kCountOne},
    {0x8088, EKind::Transfer, 0xDF, false, -1, -1, false, 0, false, kCountOne},
    {0x808D, EKind::Transfer, 0x9F, false, -1, -1, false, 0, false, kCountOne},
    {0x808E, EKind::Transfer, 0x9F, false, -1, -1, false, 0, false, kCountOne},
    {0x808F, EKind::Transfer, 0x9F, false, -1, -1, false, 0, false, kCountOne},
    {0x8090, EKind::Transfer, 0x9F, false, -1, -1, false, 0, false, kCountOne},
    {0x808C, EKind::Transfer, 0x9F, false, -1, -1, false, -1, true, kBoth},
    {0x8098, EKind::Transfer, 0x06, false, -1, -1, false, 0, false, kCountOne},
};

// Linear search in which the first row with the code wins; null means the code has no rule.
const SFrameRule* FindRule(uint32_t cmd)
{
    for (const SFrameRule& r : kRules) {
        if (r.cmd == cmd)
            return &r;
    }
    return nullptr;
}

void Match(STransaction* t, uint8_t offset, uint8_t value)
{
    // Offset and expected value are packed into one 16-bit condition, which the transaction takes
    // by pointer.
    const uint16_t c = MakeMatchCondition(offset, value);
    t->AddMatchCondition(&c);
}

} // namespace

CCmdAnalysisProtocolZ::CCmdAnalysisProtocolZ(const SDeviceLink& link) : CCmdAnalysis(link) {}

CCmdAnalysisProtocolZ::CCmdAnalysisProtocolZ(int32_t subType, int32_t typeCode)
    : CCmdAnalysis(subType, std::string(), typeCode)
{
}

int32_t CCmdAnalysisProtocolZ::CommandByte(uint32_t cmd)
{
    for (const SCommandByte& c : kCommandBytes) {
        if (c.cmd == cmd)
            return c.z;
    }
    // The result is a signed 32-bit value so that -1 cannot be mistaken for a command byte such as
    // 0xDD.
    return -1;
}

bool CCmdAnalysisProtocolZ::BuildRequest(const SCmdParam& param, STransaction* t)
{
    if (!t)
        return false;
    // The reset comes before the checks, so a transaction whose build fails has already lost its
    // former contents and must not be sent.
    t->Reset();
    t->SetProtocolType(kProcessorZ);
    t->SetMatchMode(m_subType);
    t->SetCommand(param.cmd);

    const int32_t commandByte = CommandByte(param.cmd);
    // From here on a null rule means a plain command, because a code found in neither table is
    // refused next.
    const SFrameRule* rule = commandByte < 0 ? FindRule(param.cmd) : nullptr;
    if (commandByte < 0 && !rule)
        return false;
    if (param.dataLen < 0 || (param.dataLen > 0 && !param.pData))
        return false;

    // The first ID is read only when the list exists and is not empty; otherwise the target field
    // stays 0.
    const bool hasTarget = param.pID && param.count > 0;
    const uint32_t first = hasTarget ? static_cast<uint32_t>(param.pID[0]) : 0;
    // This check and the next one only report; neither returns, and the frame is built from the
    // same parameters.
    if (rule && (rule->check & kSingleId) && hasTarget && param.pID[0] == -1)
        tq::ReportAssert("param.pID[0] != 0xFFFFFFFF", __FILE__, __LINE__);
    if (rule && (rule->check & kCountOne) && param.count != 1)
        tq::ReportAssert("param.count == 1", __FILE__, __LINE__);

    const EKind kind = rule ? rule->kind : EKind::Command;
    const uint8_t flags = param.param2;
    // A mask needs flag bit 0 and a command or query frame other than 0x8003. Card and transfer
    // frames carry none even with the bit set, although byte 9 still repeats the flags.
    const bool withMask = (kind == EKind::Command || (kind == EKind::Query && param.cmd != 0x8003)) && (flags & 1);
    const int32_t payloadAt = kHeaderSize + (withMask ? kMaskSize : 0);
    int32_t total = 0;
    int32_t copied = param.dataLen;
    switch (kind) {
    case EKind::Command:
    case EKind::Query:
        if (param.cmd == 0x8003) {
            // The frame is 62 bytes whatever the payload, so at most 62 - 16 = 46 payload bytes
            // fit; a shorter payload is followed by zeros.
            if (param.dataLen > kQueryFrameSize - kHeaderSize)
                return false;
            total = kQueryFrameSize;
        } else {
            // With 10 payload bytes this gives 26 without a mask and 58 with one.
            total = payloadAt + param.dataLen;
        }
        break;
    case EKind::Card:
        // Card frames end in four zero bytes after the payload, and the length field counts them:
        // 10 payload bytes give 16 + 10 + 4 = 30.
        total = kHeaderSize + param.dataLen + 4;
        break;
    case EKind::Transfer:
        if (param.cmd == 0x8098) {
            // The length counts a 4-byte CRC trailer in place of the last payload bytes.
            if (param.dataLen < 4)
                return false;
            copied = param.dataLen - 4;
        }
        total = kHeaderSize + param.dataLen;
        break;
    }
    // The limit of 2048 also keeps the total within the 16-bit length field.
    if (total > kFrameCapacity)
        return false;

    // The buffer starts as zeros, so header bytes that a kind does not set, such as 4-5 and 10-13,
    // go out as zero.
    std::vector<uint8_t> frame(static_cast<size_t>(total), 0);
    frame[0] = rule ? rule->type : static_cast<uint8_t>(commandByte);
    if (kind == EKind::Command || (kind == EKind::Query && param.cmd != 0x8003))
        frame[1] = param.option;
    tq::StoreU16LE(frame.data() + 2, static_cast<uint16_t>(total));
    // Only the low 16 bits of the first ID are sent, so -1 appears as 0xFFFF.
    tq::StoreU16LE(frame.data() + 6, static_cast<uint16_t>(first));
    if (kind == EKind::Card || kind == EKind::Transfer)
        frame[8] = static_cast<uint8_t>(param.param1);
    frame[9] = flags;
    if (rule) {
        // A replyCount of -1 sends param3, the same number that is given to SetExpectedReplies
        // below; both rows with -1 also have expectReplies set.
        const uint16_t replies = rule->replyCount < 0 ? param.param3 : static_cast<uint16_t>(rule->replyCount);
        tq::StoreU16LE(frame.data() + 14, replies);
    }
    if (withMask) {
        uint16_t highest = 0;
        // The highest index reported by the mask builder is not needed here.
        CCmdAnalysis::BuildTargetMask(param.pID, param.count, frame.data() + kHeaderSize, &highest);
    }
    if (copied > 0)
        std::memcpy(frame.data() + payloadAt, param.pData, static_cast<size_t>(copied));
    if (param.cmd == 0x8098) {
        // The CRC covers the header and the copied payload. For dataLen 100, 96 bytes are copied,
        // the CRC is taken over bytes 0-111 and stored in 112-115, which ends the 116-byte frame.
        const size_t covered = static_cast<size_t>(param.dataLen + 12);
        tq::StoreU32LE(frame.data() + covered, Crc32(frame.data(), covered));
    }
    t->SetRequest(frame.data(), static_cast<uint32_t>(frame.size()));

    // Plain commands have no rule, so no wait flag, header kind or match condition is set for
    // them.
    if (!rule)
        return true;
    t->SetWaitReply(rule->wait);
    if (rule->headerKind >= 0)
        t->SetReplyHeaderKind(rule->headerKind);
    if (rule->match0 >= 0)
        Match(t, 0, static_cast<uint8_t>(rule->match0));
    // For 0xFF08, byte 16 of the reply must be 0x08. This tells apart the card replies, which
    // share 0xEE as byte 0.
    if (rule->matchCode)
        Match(t, 16, static_cast<uint8_t>(param.cmd & 0xFF));
    if (rule->expectReplies)
        t->SetExpectedReplies(param.param3, 1024);
    return true;
}

bool CCmdAnalysisProtocolZ::AnalyzeReply(STransaction* t)
{
    if (!t)
        return false;
    // Kind 1 is the value that rules such as 0x8000 and 0xFF08 store when the request is built;
    // replies of another kind are left as received.
    if (t->GetReplyHeaderKind() == 1)
        t->StripReplyHeader4();
    return true;
}

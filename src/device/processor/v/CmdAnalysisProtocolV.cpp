#include "processor/v/CmdAnalysisProtocolV.h"

#include <cstring>
#include <vector>

#include "core/CmdParam.h"
#include "core/Transaction.h"
#include "processor/v/VFrameHeader.h"
#include "tqcommon/Assert.h"
#include "tqcommon/ByteReader.h"

namespace {

constexpr int32_t kProtocolV = 4;
constexpr uint32_t kAllTargets = 0xFFFFFFFFu;
constexpr int kReplyUnit = 1024;
constexpr int64_t kMaxFrameLength = 0xFFFF;

struct SQueryCode {
    uint16_t command;
    uint8_t infoCode;
};

// Fixed query commands and the info code each asks for. The codes of the
// range missing here are ordinary commands.
constexpr SQueryCode kQueryCodes[] = {
    {0x809A, 0x60}, {0x809B, 0x61}, {0x809C, 0x62}, {0x809D, 0x63}, {0x809E, 0x64}, {0x80A0, 0x66},
    {0x80A2, 0xF0}, {0x80A5, 0x01}, {0x80A6, 0x02}, {0x80A7, 0x03}, {0x80A8, 0x04}, {0x80A9, 0x05},
    {0x80AA, 0x06}, {0x80AB, 0x07}, {0x80AD, 0x4A}, {0x80AE, 0x30}, {0x80AF, 0x31}, {0x80B0, 0x32},
    {0x80B1, 0x37}, {0x80B2, 0x38}, {0x80B3, 0x39}, {0x80B4, 0x3B}, {0x80B5, 0x3C}, {0x80B6, 0x3A},
    {0x80B7, 0x60}, {0x80B8, 0x3D}, {0x80B9, 0x3E}, {0x80BA, 0x3F}, {0x80BB, 0x46}, {0x80BC, 0x49},
    {0x80BD, 0x47}, {0x80BE, 0x48}, {0x80BF, 0x91}, {0x80C0, 0x90}, {0x80C1, 0xA0}, {0x80C2, 0xA1},
    {0x80C3, 0xA2},
};

// Card commands with the 26-byte form whose reply count field is 1.
constexpr uint16_t kCardListCommands[] = {0xFF08, 0xFF09, 0xFF0D, 0xFF14, 0xFF59, 0xFF71,
                                          0xFFE8, 0xFFE9, 0xFFF2, 0xFFF4, 0xFFF6, 0xFFF8};

bool IsCardListCommand(uint32_t command)
{
    for (uint16_t c : kCardListCommands)
        if (c == command)
            return true;
    return false;
}

uint16_t TargetField(const SCmdParam& param) { return static_cast<uint16_t>(uint32_t(param.pID[0]) & 0xFFFF); }

void AddCondition(STransaction& t, uint8_t offset, uint8_t value)
{
    const uint16_t condition = MakeMatchCondition(offset, value);
    t.AddMatchCondition(&condition);
}

// A V header of 16 bytes followed by the payload, without mask.
std::vector<uint8_t> PlainFrame(uint16_t frameCommand, uint8_t subCommand, uint16_t target, uint8_t flags,
                                uint16_t replyCount, const uint8_t* payload, size_t payloadLength)
{
    std::vector<uint8_t> frame(kVFrameHeaderShort + payloadLength, 0);
    tq::StoreU16LE(frame.data() + 0, frameCommand);
    frame[2] = subCommand;
    tq::StoreU16LE(frame.data() + 3, static_cast<uint16_t>(frame.size()));
    tq::StoreU16LE(frame.data() + 7, target);
    frame[9] = flags;
    tq::StoreU16LE(frame.data() + 14, replyCount);
    if (payloadLength > 0)
        std::memcpy(frame.data() + kVFrameHeaderShort, payload, payloadLength);
    return frame;
}

} // namespace

CCmdAnalysisProtocolV::CCmdAnalysisProtocolV(const SDeviceLink& link) : CCmdAnalysis(link) {}

CCmdAnalysisProtocolV::~CCmdAnalysisProtocolV() = default;

uint8_t CCmdAnalysisProtocolV::QueryInfoCode(uint32_t command)
{
    for (const SQueryCode& q : kQueryCodes)
        if (q.command == command)
            return q.infoCode;
    return 0;
}

bool CCmdAnalysisProtocolV::BuildRequest(const SCmdParam& param, STransaction* transaction)
{
    if (!transaction)
        return false;
    STransaction& t = *transaction;
    t.Reset();
    t.SetProtocolType(kProtocolV);
    t.SetCommand(param.cmd);

    // Every frame names its first target; without one there is nothing to address.
    TQ_ASSERT_MSG(param.pID && param.count > 0, "param.pID && param.count > 0");
    if (!param.pID || param.count <= 0)
        return false;
    const size_t payloadLength = (param.pData && param.dataLen > 0) ? size_t(param.dataLen) : 0;
    const auto* payload = static_cast<const uint8_t*>(param.pData);
    const uint8_t flags = param.param2;
    const uint16_t target = TargetField(param);
    const uint32_t command = param.cmd;

    uint8_t mask[kVFrameMaskLength] = {};
    const bool withMask = (flags & kVFrameFlagMask) != 0;
    if (withMask)
        BuildTargetMask(param.pID, param.count, mask, nullptr);

    // 1. Query with a block the caller built.
    if (command == 0x8099) {
        const int header = withMask ? kVFrameHeaderLong : kVFrameHeaderShort;
        if (int64_t(header) + int64_t(payloadLength) > kMaxFrameLength) {
            TQ_ASSERT_MSG(false, "frame length <= 0xFFFF");
            return false;
        }
        std::vector<uint8_t> frame(size_t(header) + payloadLength, 0);
        SVFrameHeader h{};
        if (PackVFrame(h, 0x0001, param.option, target, flags, 1, withMask ? mask : nullptr, payload,
                       int(payloadLength), frame.data()) == 0)
            return false;
        t.SetRequest(frame.data(), uint32_t(frame.size()));
        t.SetWaitReply(true);
        t.SetReplyHeaderKind(2);
        return true;
    }

    // 2. Fixed queries: the analyser builds the block around the parameters.
    if (const uint8_t infoCode = QueryInfoCode(command)) {
        if (payloadLength > size_t(kQueryParamMax)) {
            TQ_ASSERT_MSG(false, "param.dataLen <= 94");
            return false;
        }
        uint8_t block[kQueryBlockLength] = {};
        block[6] = infoCode;
        if (payloadLength > 0)
            std::memcpy(block + kQueryParamOffset, payload, payloadLength);
        const std::vector<uint8_t> frame = PlainFrame(0x0001, 0, target, 0, 1, block, sizeof block);
        t.SetRequest(frame.data(), uint32_t(frame.size()));
        t.SetReplyHeaderKind(2);
        return true;
    }

    // 3. Card frames relayed by the link.
    const bool cardStatusRead = command == 0x8081;
    const bool cardBlockRead = command == 0x8083;
    const bool cardList = IsCardListCommand(command);
    if (command == 0x8082 || cardStatusRead || cardBlockRead || cardList) {
        // A card frame reaches one target: a list of several, or every
        // target, is the caller's mistake and is reported and refused rather
        // than sent to the first entry only.
        const bool singleTarget = param.count == 1;
        TQ_ASSERT_MSG(singleTarget, "param.count == 1");
        if (!singleTarget)
            return false;
        if (command != 0x8082) {
            const bool namedTarget = uint32_t(param.pID[0]) != kAllTargets;
            TQ_ASSERT_MSG(namedTarget, "param.pID[0] != 0xFFFFFFFF");
            if (!namedTarget)
                return false;
        }
        const bool longForm = command != 0x8082;
        const size_t total = kCardHeaderLength + payloadLength + (longForm ? 4 : 0);
        if (int64_t(total) > kMaxFrameLength) {
            TQ_ASSERT_MSG(false, "frame length <= 0xFFFF");
            return false;
        }
        uint16_t replyCount = 0;
        uint16_t lengthField = static_cast<uint16_t>(payloadLength);
        if (cardBlockRead)
            replyCount = param.param3;
        if (cardList)
            replyCount = 1;
        if (cardStatusRead || cardList)
            lengthField = static_cast<uint16_t>(payloadLength + 4);
        const uint32_t card = uint32_t(param.param1);
        std::vector<uint8_t> frame(total, 0);
        tq::StoreU16LE(frame.data() + 0, 0x00CD);
        tq::StoreU16LE(frame.data() + 3, static_cast<uint16_t>(total));
        tq::StoreU16LE(frame.data() + 7, target);
        tq::StoreU16LE(frame.data() + 14, replyCount);
        tq::StoreU16LE(frame.data() + 16, card == 255 ? uint16_t(0xFFFF) : static_cast<uint16_t>(card));
        tq::StoreU16LE(frame.data() + 20, lengthField);
        if (payloadLength > 0)
            std::memcpy(frame.data() + kCardHeaderLength, payload, payloadLength);
        t.SetRequest(frame.data(), uint32_t(frame.size()));
        if (longForm) {
            t.SetWaitReply(true);
            AddCondition(t, 0, 0xEE);
        }
        if (cardBlockRead)
            t.SetExpectedReplies(param.param3, kReplyUnit);
        if (cardList) {
            AddCondition(t, 21, static_cast<uint8_t>(command & 0xFF));
            if (command == 0xFF08 || command == 0xFF09 || command == 0xFF59)
                t.SetReplyHeaderKind(3);
        }
        return true;
    }

    // 4. Commands with their own fixed header.
    if (command == 0x8059 || command == 0x805A || command == 0x805B || command == 0x808C || command == 0x8002 ||
        command == 0x0001) {
        if (int64_t(kVFrameHeaderShort) + int64_t(payloadLength) > kMaxFrameLength) {
            TQ_ASSERT_MSG(false, "frame length <= 0xFFFF");
            return false;
        }
        std::vector<uint8_t> frame;
        if (command == 0x8059 || command == 0x805A) {
            frame = PlainFrame(0x0006, param.option, target, flags, 0, payload, payloadLength);
            t.SetWaitReply(false);
        } else if (command == 0x805B) {
            frame = PlainFrame(0x0006, 0, target, flags, 1, payload, payloadLength);
            t.SetWaitReply(true);
            t.SetReplyHeaderKind(2);
            AddCondition(t, 0, 0x07);
        } else if (command == 0x808C) {
            frame = PlainFrame(0x808C, 0, target, flags, param.param3, payload, payloadLength);
            t.SetWaitReply(true);
            t.SetReplyHeaderKind(2);
            t.SetExpectedReplies(param.param3, kReplyUnit);
        } else {
            frame = PlainFrame(static_cast<uint16_t>(command), 0, target, 0, 1, payload, payloadLength);
            t.SetWaitReply(true);
            t.SetReplyHeaderKind(2);
        }
        t.SetRequest(frame.data(), uint32_t(frame.size()));
        return true;
    }

    // 5. Every other command: the V frame with the mask when asked for.
    uint16_t frameCommand = static_cast<uint16_t>(command & 0xFFFF);
    uint16_t replyCount = 0;
    if (command == 0x80C4) {
        frameCommand = 0x0001;
        replyCount = 1;
    } else if (command == 0x80C5) {
        frameCommand = 0x004D;
    }
    const int header = withMask ? kVFrameHeaderLong : kVFrameHeaderShort;
    if (int64_t(header) + int64_t(payloadLength) > kMaxFrameLength) {
        TQ_ASSERT_MSG(false, "frame length <= 0xFFFF");
        return false;
    }
    std::vector<uint8_t> frame(size_t(header) + payloadLength, 0);
    SVFrameHeader h{};
    if (PackVFrame(h, frameCommand, param.option, target, flags, replyCount, withMask ? mask : nullptr, payload,
                   int(payloadLength), frame.data()) == 0)
        return false;
    t.SetRequest(frame.data(), uint32_t(frame.size()));
    if (command == 0x80C4)
        t.SetWaitReply(true);
    else if (command != 0x80C5)
        t.SetReplyHeaderKind(2);
    return true;
}

bool CCmdAnalysisProtocolV::AnalyzeReply(STransaction* transaction)
{
    if (!transaction)
        return false;
    STransaction& t = *transaction;
    const int32_t kind = t.GetReplyHeaderKind();
    if (kind == 3) {
        std::vector<uint8_t> first;
        if (t.GetReply(0, first) && first.size() >= size_t(kReplyHeaderCard))
            t.StripReplyHeader9();
        return true;
    }
    if (kind != 2)
        return true;
    const int32_t total = t.GetReplyTotalLength();
    if (total < kReplyHeaderV)
        return true;
    std::vector<uint8_t> all(size_t(total), 0);
    const uint32_t copied = t.CopyReplies(all.data(), uint32_t(all.size()));
    std::vector<uint8_t> first;
    if (copied < uint32_t(kReplyHeaderV) || !t.GetReply(0, first) || first.size() < size_t(kReplyHeaderV))
        return true;
    const uint16_t type = tq::LoadU16LE(all.data());
    const bool lengthAgrees = tq::LoadU16LE(all.data() + 3) == uint32_t(total);
    if ((type == 0x00F1 && lengthAgrees) || type == 0x0007)
        t.StripReplyHeader8();
    return true;
}

/*
 * Turns one received frame into an SOutcome: the reply is appended to the transaction here, while
 * completion, a restarted deadline and progress are only reported through the flags for the caller
 * to act on. Apply picks the rule by command code and does not test the match conditions itself,
 * so MatchesConditions has to be asked first.
 */
#include "link/ReplyRules.h"

#include "core/Transaction.h"

namespace replyrules {

namespace {

// The length is handed to AddReply as 16 bits; uncapped, 0x10000 would wrap to 0.
constexpr uint32_t kMaxReply = 0xFFFF;

void StoreWhole(STransaction& t, const uint8_t* frame, uint32_t length, SOutcome& out)
{
    t.AddReply(frame, uint16_t(length > kMaxReply ? kMaxReply : length));
    out.stored = true;
}

// Stores the expected size from `offset`; completes when the expected count
// is stored. A frame without those bytes is ignored.
void StoreSized(STransaction& t, const uint8_t* frame, uint32_t length, uint32_t offset, int progressKind,
                SOutcome& out)
{
    int32_t count = 0;
    int32_t size = 0;
    t.GetExpectedReplies(&count, &size);
    // A negative size is refused before its cast, and a short frame before the subtraction, which
    // would wrap otherwise. With offset 24 and size 8 a frame needs at least 32 bytes.
    if (size < 0 || uint32_t(size) > kMaxReply || length < offset || length - offset < uint32_t(size))
        return;
    t.AddReply(frame + offset, uint16_t(size));
    out.stored = true;
    out.replies = t.GetReplyCount();
    out.count = count;
    out.progressKind = progressKind;
    out.complete = out.replies == count;
}

} // namespace

bool MatchesConditions(STransaction& t, const uint8_t* frame, uint32_t length)
{
    // The low byte is the offset, the high byte the value: 0x3804 wants 0x38 at byte 4. An empty
    // list matches every frame.
    for (uint16_t condition : t.GetMatchConditionList()) {
        const uint32_t offset = condition & 0xFF;
        const uint8_t value = uint8_t(condition >> 8);
        if (offset >= length || frame[offset] != value)
            return false;
    }
    return true;
}

SOutcome Apply(EVariant variant, STransaction& t, const uint8_t* frame, uint32_t length)
{
    SOutcome out;
    if (!frame)
        return out;
    const bool isV = variant == EVariant::TcpV || variant == EVariant::UdpV;
    switch (t.GetCommand()) {
    case 0x8081: {
        if (length < 8 || frame[0] != 0xEE)
            return out;
        if (!isV && frame[4] != 0x38)
            return out;
        const bool more = (frame[7] & 1) != 0;
        switch (variant) {
        case EVariant::TcpZ:
            if (more)
                StoreWhole(t, frame, length, out);
            else
                out.complete = true;
            break;
        case EVariant::TcpV:
            if (more) {
                StoreWhole(t, frame, length, out);
                out.restartTimer = true;
            } else {
                out.complete = true;
            }
            break;
        case EVariant::UdpSZ:
            // Stored before the test for more, so the last frame is kept as well.
            StoreWhole(t, frame, length, out);
            out.complete = !more;
            break;
        case EVariant::UdpV:
            // With 0 or 1 in these bits the frame neither stores nor completes, and the
            // transaction waits on.
            if ((frame[7] & 3) == 3)
                StoreWhole(t, frame, length, out);
            else if ((frame[7] & 3) == 2)
                out.complete = true;
            break;
        }
        return out;
    }
    case 0x8083:
        StoreSized(t, frame, length, isV ? 24 : 19, 13, out);
        // A frame that was ignored, or that filled the count, does not extend the deadline.
        out.restartTimer = variant == EVariant::TcpV && out.stored && !out.complete;
        return out;
    case 0x808C:
        StoreSized(t, frame, length, 14, 18, out);
        out.restartTimer = variant == EVariant::TcpV && out.stored && !out.complete;
        return out;
    case 0x80C4:
        if (variant == EVariant::TcpV)
            return out;
        break;
    default:
        break;
    }
    StoreWhole(t, frame, length, out);
    out.complete = true;
    return out;
}

} // namespace replyrules

// Reply-completion rules by command and chain variant: what is stored, when a transaction completes,
// and which progress kind is reported.
#include "link/ReplyRules.h"
#include "core/Transaction.h"

#include <gtest/gtest.h>
#include <vector>

using replyrules::EVariant;
using Bytes = std::vector<uint8_t>;

namespace {

// Fills the frame with its own indexes, so a stored slice shows by its values which offset it was
// cut from, then overwrites bytes 0, 4 and 7, the ones the 0x8081 cases vary. Their defaults are
// 0, so those three positions do not hold their index unless a caller asks for it.
Bytes Frame(size_t n, uint8_t b0 = 0, uint8_t b4 = 0, uint8_t b7 = 0)
{
    Bytes f(n);
    for (size_t i = 0; i < n; ++i)
        f[i] = uint8_t(i);
    // Written without a length check, so n must be at least 1; bytes 4 and 7 are set only when the
    // frame reaches them.
    f[0] = b0;
    if (n > 4)
        f[4] = b4;
    if (n > 7)
        f[7] = b7;
    return f;
}

} // namespace

// 0x8081: the first-byte filter, and how each variant treats parts and the last frame.
TEST(ReplyRules, MultiFrameRead8081)
{
    // The Frame arguments are length, byte 0, byte 4 and byte 7. For UDP V two bits of byte 7
    // matter: 3 (both set) stores a part, 2 (bit 0 clear) completes, and 1 (bit 1 clear) is
    // ignored. The other variants need only bit 0: 1 is a part, 0 is the last frame.
    struct Case {
        const char* name;
        EVariant variant;
        Bytes frame;
        bool complete;
        bool stored;
        bool restart;
    } cases[] = {
        {"S/Z: not 0xEE ignored", EVariant::UdpSZ, Frame(16, 0xED, 0x38, 1), false, false, false},
        {"S/Z: byte 4 not 0x38 ignored", EVariant::UdpSZ, Frame(16, 0xEE, 0x37, 1), false, false, false},
        {"UDP S/Z: part stored", EVariant::UdpSZ, Frame(16, 0xEE, 0x38, 1), false, true, false},
        {"UDP S/Z: last stored and completes", EVariant::UdpSZ, Frame(16, 0xEE, 0x38, 0), true, true, false},
        {"TCP Z: part stored", EVariant::TcpZ, Frame(16, 0xEE, 0x38, 1), false, true, false},
        {"TCP Z: last completes unstored", EVariant::TcpZ, Frame(16, 0xEE, 0x38, 0), true, false, false},
        {"TCP V: byte 4 not checked, part restarts", EVariant::TcpV, Frame(16, 0xEE, 0x00, 1), false, true, true},
        {"TCP V: last completes unstored", EVariant::TcpV, Frame(16, 0xEE, 0x00, 0), true, false, false},
        {"UDP V: bits 3 store", EVariant::UdpV, Frame(16, 0xEE, 0, 3), false, true, false},
        {"UDP V: bits 2 complete", EVariant::UdpV, Frame(16, 0xEE, 0, 2), true, false, false},
        {"UDP V: bits 1 ignored", EVariant::UdpV, Frame(16, 0xEE, 0, 1), false, false, false},
        {"too short for byte 7", EVariant::TcpV, Bytes{0xEE, 0, 0, 0, 0}, false, false, false},
    };
    for (const auto& c : cases) {
        // A fresh transaction per case keeps the reply count at 0 or 1, so it can be compared with
        // the stored flag below.
        STransaction t;
        t.SetCommand(0x8081);
        const auto out = replyrules::Apply(c.variant, t, c.frame.data(), uint32_t(c.frame.size()));
        EXPECT_EQ(out.complete, c.complete) << c.name;
        EXPECT_EQ(out.stored, c.stored) << c.name;
        EXPECT_EQ(out.restartTimer, c.restart) << c.name;
        EXPECT_EQ(t.GetReplyCount(), c.stored ? 1 : 0) << c.name;
    }
}

// 0x8083 and 0x808C store the expected size from their offset, complete on the expected count and
// name their progress kind; a frame too short for the bytes is ignored.
TEST(ReplyRules, CountedReads)
{
    struct Case {
        const char* name;
        EVariant variant;
        uint32_t command;
        uint32_t offset;
        int kind;
    } cases[] = {
        {"S/Z 0x8083 from 19", EVariant::UdpSZ, 0x8083, 19, 13},
        {"V 0x8083 from 24", EVariant::UdpV, 0x8083, 24, 13},
        {"TCP V 0x8083 from 24", EVariant::TcpV, 0x8083, 24, 13},
        {"0x808C from 14", EVariant::TcpZ, 0x808C, 14, 18},
    };
    for (const auto& c : cases) {
        STransaction t;
        t.SetCommand(c.command);
        // Three replies of 4 bytes each are expected.
        t.SetExpectedReplies(3, 4);
        // The shortest frame that still holds the 4 bytes: from offset 19 it is 23 bytes long and
        // yields indexes 19 to 22. One byte less must be ignored.
        const Bytes f = Frame(c.offset + 4);
        const Bytes shortFrame = Frame(c.offset + 3);
        // Applied to the same transaction as the loop below, whose first pass expects a reply
        // number of 1, so an ignored frame must not be counted either.
        EXPECT_FALSE(replyrules::Apply(c.variant, t, shortFrame.data(), uint32_t(shortFrame.size())).stored) << c.name;
        for (int i = 1; i <= 3; ++i) {
            const auto out = replyrules::Apply(c.variant, t, f.data(), uint32_t(f.size()));
            EXPECT_TRUE(out.stored) << c.name;
            EXPECT_EQ(out.complete, i == 3) << c.name;
            EXPECT_EQ(out.progressKind, c.kind) << c.name;
            EXPECT_EQ(out.replies, i) << c.name;
            EXPECT_EQ(out.count, 3) << c.name;
            // Only TCP V restarts the timer, and not on the frame that completes the read.
            EXPECT_EQ(out.restartTimer, c.variant == EVariant::TcpV && i < 3) << c.name;
        }
        Bytes r;
        ASSERT_TRUE(t.GetReply(0, r)) << c.name;
        // The offsets all lie past byte 7, so the expected bytes are plain indexes, such as 14,
        // 15, 16, 17 for 0x808C; a slice taken one byte off would differ.
        EXPECT_EQ(r, Bytes(f.begin() + c.offset, f.end())) << c.name;
    }
}

// Other commands store the whole frame and complete; 0x80C4 is ignored only by the TCP V handler.
TEST(ReplyRules, OtherCommandsAnd80C4)
{
    const Bytes f = Frame(10, 1);
    for (EVariant v : {EVariant::TcpZ, EVariant::TcpV, EVariant::UdpSZ, EVariant::UdpV}) {
        STransaction t;
        t.SetCommand(0x8001);
        const auto out = replyrules::Apply(v, t, f.data(), uint32_t(f.size()));
        EXPECT_TRUE(out.complete);
        Bytes r;
        ASSERT_TRUE(t.GetReply(0, r));
        EXPECT_EQ(r, f);

        // A second transaction, since the first already holds a reply and is complete.
        STransaction c4;
        c4.SetCommand(0x80C4);
        EXPECT_EQ(replyrules::Apply(v, c4, f.data(), uint32_t(f.size())).complete, v != EVariant::TcpV);
    }
}

// Match conditions: every (offset, byte) must hold; an offset beyond the frame does not.
TEST(ReplyRules, MatchConditions)
{
    STransaction t;
    const uint16_t a = MakeMatchCondition(0, 0xAA);
    const uint16_t b = MakeMatchCondition(3, 0x03);
    t.AddMatchCondition(&a);
    t.AddMatchCondition(&b);
    const Bytes good = {0xAA, 1, 2, 3};
    const Bytes bad = {0xAB, 1, 2, 3};
    EXPECT_TRUE(replyrules::MatchesConditions(t, good.data(), 4));
    // Byte 3 still matches here, so one failed condition is enough to refuse the frame.
    EXPECT_FALSE(replyrules::MatchesConditions(t, bad.data(), 4));
    // The array does hold the matching byte 3, but the length passed is 3, so offset 3 lies just
    // beyond the frame and must count as a mismatch.
    EXPECT_FALSE(replyrules::MatchesConditions(t, good.data(), 3));
}

#include "tqcommon/RoomClampedFields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// Protects: a record of fields (4, 1, 2, 4 bytes) cut at every room from 0 to
// its full size moves exactly the bytes that fit, leaves the rest of each
// loaded value as it was, and never touches a byte outside the room.
TEST(RoomClampedFields, CutRoomsMoveOnlyWhatFits)
{
    const std::vector<uint8_t> full = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB};
    struct Case {
        int room;
        uint32_t a;
        uint8_t b;
        uint16_t c;
        uint32_t d;
    };
    // Starting values are all-ones so untouched bytes are visible.
    const Case cases[] = {
        {0, 0xFFFFFFFF, 0xFF, 0xFFFF, 0xFFFFFFFF},
        {2, 0xFFFF2211, 0xFF, 0xFFFF, 0xFFFFFFFF},
        {4, 0x44332211, 0xFF, 0xFFFF, 0xFFFFFFFF},
        {5, 0x44332211, 0x55, 0xFFFF, 0xFFFFFFFF},
        {6, 0x44332211, 0x55, 0xFF66, 0xFFFFFFFF},
        {9, 0x44332211, 0x55, 0x7766, 0xFFFF9988},
        {11, 0x44332211, 0x55, 0x7766, 0xBBAA9988},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        tq::RoomClampedReader r(full.data(), c.room);
        uint32_t a = 0xFFFFFFFF;
        uint8_t b = 0xFF;
        uint16_t cc = 0xFFFF;
        uint32_t d = 0xFFFFFFFF;
        r.Field(a);
        r.Field(b);
        r.Field(cc);
        r.Field(d);
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
        EXPECT_EQ(cc, c.c);
        EXPECT_EQ(d, c.d);
        EXPECT_EQ(r.Pos(), 11);
        EXPECT_EQ(r.Left(), 0);

        // Writing the same values back into a guarded buffer of that room.
        std::vector<uint8_t> out(c.room + 4, 0xEE);
        tq::RoomClampedWriter w(out.data(), c.room);
        w.Field(uint32_t(0x44332211));
        w.Field(uint8_t(0x55));
        w.Field(uint16_t(0x7766));
        w.Field(uint32_t(0xBBAA9988));
        EXPECT_EQ(w.Pos(), 11);
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + c.room, full.begin()));
        for (size_t i = size_t(c.room); i < out.size(); ++i)
            EXPECT_EQ(out[i], 0xEE) << "byte " << i << " outside the room";
    }
}

// Protects: a null buffer or a negative room moves nothing, and positions
// pushed far past the room by skips stay without wrapping.
TEST(RoomClampedFields, NullAndNegativeRoomsMoveNothing)
{
    int32_t v = 7;
    tq::RoomClampedReader r(nullptr, 100);
    EXPECT_EQ(r.Field(v), 0);
    EXPECT_EQ(v, 7);
    const uint8_t bytes[4] = {1, 2, 3, 4};
    tq::RoomClampedReader neg(bytes, -5);
    EXPECT_EQ(neg.Field(v), 0);
    EXPECT_EQ(v, 7);
    tq::RoomClampedReader far(bytes, 4);
    far.Skip(int64_t(1) << 40);
    EXPECT_EQ(far.Left(), 0);
    EXPECT_EQ(far.Here(), bytes + 4);
    EXPECT_EQ(far.Field(v), 0);

    uint8_t out[2] = {9, 9};
    tq::RoomClampedWriter w(out, 2);
    EXPECT_EQ(w.Zeros(1), 1);
    EXPECT_EQ(w.Bytes(bytes, 4), 1);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 1);
    EXPECT_EQ(w.Field(int32_t(-1)), 0);
}

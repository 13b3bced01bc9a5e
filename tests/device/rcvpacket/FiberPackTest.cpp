/*
 * Checks the bytes that BuildFiberPack lays out for each pack kind. Build turns one call into a
 * vector, and ExpectHead checks the head fields common to all kinds. The tests then compare size,
 * command fields and payload per kind, and finish with the null-pointer rejections.
 */
#include "rcvpacket/FiberPack.h"

#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::vector<uint8_t> Build(uint8_t kind, uint8_t command, int address, int byte20, const void* data)
{
    int length = 0;
    uint8_t* pack = nullptr;
    // The three selectors differ, so a swapped pair shows up in ExpectHead.
    EXPECT_EQ(0, BuildFiberPack(&length, &pack, kind, 0xA1, command, address, byte20, 0xB2, 0xC3, data));
    // The builder's array is owned here, so it is freed once its bytes are copied into the
    // returned vector.
    std::unique_ptr<uint8_t[]> owned(pack);
    return std::vector<uint8_t>(pack, pack + length);
}

void ExpectHead(const std::vector<uint8_t>& p, uint8_t kind)
{
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_GE(p.size(), 17u);
    EXPECT_EQ(0xD4, p[0]);
    EXPECT_EQ(0xB2, p[1]); // selector B
    // The total length is stored high byte first: 278 is 0x0116, giving 0x01 then 0x16.
    EXPECT_EQ(p.size() >> 8, p[9]);
    EXPECT_EQ(p.size() & 0xFF, p[10]);
    EXPECT_EQ(0xA1, p[11]); // selector A
    EXPECT_EQ(0xC3, p[12]); // selector C
    EXPECT_EQ(kind, p[16]);
}

} // namespace

// Kind-6 packs: 278 bytes with command, big-endian address, byte 20 and 256 or 8 data bytes.
TEST(FiberPack, Kind6Images)
{
    std::vector<uint8_t> data(256);
    for (int i = 0; i < 256; ++i)
        data[i] = uint8_t(255 - i);

    auto page = Build(6, 0x86, 0x1234, 0x56, data.data());
    ASSERT_EQ(278u, page.size());
    ExpectHead(page, 6);
    EXPECT_EQ(0x86, page[17]);
    EXPECT_EQ(0x12, page[18]);
    EXPECT_EQ(0x34, page[19]);
    EXPECT_EQ(0x56, page[20]);
    EXPECT_EQ(0, page[21]);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), page.begin() + 22));

    auto close = Build(6, 0x87, 0x0010, 0, data.data());
    ExpectHead(close, 6);
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + 8, close.begin() + 22));
    // data[8] is 247, so a zero here proves the copy stopped.
    EXPECT_EQ(0, close[30]); // only 8 data bytes

    auto erase = Build(6, 0x32, 0x0011, 0, data.data());
    EXPECT_EQ(0x32, erase[17]);
    EXPECT_EQ(0, erase[22]); // no data for the erase
}

// Pattern packs are 273 bytes with the data from byte 17; other kinds are 44-byte heads.
TEST(FiberPack, PatternAndShortKinds)
{
    std::vector<uint8_t> pattern(256, 0x3C);
    for (uint8_t kind : {uint8_t(10), uint8_t(11)}) {
        auto p = Build(kind, 0, 0, 0, pattern.data());
        ASSERT_EQ(273u, p.size());
        ExpectHead(p, kind);
        EXPECT_TRUE(std::equal(pattern.begin(), pattern.end(), p.begin() + 17));
    }
    auto noData = Build(10, 0, 0, 0, nullptr);
    EXPECT_EQ(0, noData[17]);

    for (uint8_t kind : {uint8_t(7), uint8_t(9), uint8_t(0)}) {
        // Command, address and byte 20 are nonzero so that the zero check below proves these kinds
        // ignore them.
        auto p = Build(kind, 0x86, 0x1234, 9, pattern.data());
        ASSERT_EQ(44u, p.size());
        ExpectHead(p, kind);
        for (size_t i = 17; i < p.size(); ++i)
            EXPECT_EQ(0, p[i]) << i;
    }

    int length = 0;
    uint8_t* pack = nullptr;
    EXPECT_EQ(hvn::E_BAD_ARG, BuildFiberPack(nullptr, &pack, 6, 0, 0, 0, 0, 0, 0, nullptr));
    EXPECT_EQ(hvn::E_BAD_ARG, BuildFiberPack(&length, nullptr, 6, 0, 0, 0, 0, 0, 0, nullptr));
    // The rejected first call must leave the caller's pointer untouched.
    EXPECT_EQ(nullptr, pack);
}

// Z-family block chain splitting: valid chains, malformed and short replies.
#include "processor/z/ZBlockChain.h"

#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// One block of the given type and total length; payload bytes count up.
Bytes Block(uint8_t type, uint16_t length, uint16_t announced = 0)
{
    Bytes b(length, 0);
    const uint16_t field = announced ? announced : length;
    if (length > 4)
        b[4] = type;
    if (length > 7) {
        b[6] = uint8_t(field);
        b[7] = uint8_t(field >> 8);
    }
    for (size_t i = 8; i < b.size(); ++i)
        b[i] = uint8_t(i);
    return b;
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

// A basic reply of a type-1 and a type-2 block splits into both, in order.
TEST(ZBlockChain, SplitsBlocksInOrder)
{
    Bytes b1 = Block(1, 17);
    b1[8] = 51; // type code
    const Bytes reply = Join({b1, Block(2, 138)});
    std::vector<SZBlockView> blocks;
    ASSERT_EQ(SplitZBlockChain(reply.data(), reply.size(), &blocks), 0);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].type, 1);
    EXPECT_EQ(blocks[0].length, 17u);
    EXPECT_EQ(blocks[0].data, reply.data());
    EXPECT_EQ(blocks[0].data[8], 51);
    EXPECT_EQ(blocks[1].type, 2);
    EXPECT_EQ(blocks[1].length, 138u);
    EXPECT_EQ(blocks[1].data, reply.data() + 17);
}

// Up to 8 trailing bytes after the last block are ignored.
TEST(ZBlockChain, TrailingBytesIgnored)
{
    for (size_t tail : {1u, 5u, 8u}) {
        Bytes reply = Block(2, 138);
        reply.resize(reply.size() + tail, 0xEE);
        std::vector<SZBlockView> blocks;
        ASSERT_EQ(SplitZBlockChain(reply.data(), reply.size(), &blocks), 0) << tail;
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0].type, 2);
    }
}

// Malformed, short and truncated chains are refused and give no blocks.
TEST(ZBlockChain, MalformedChainsRefused)
{
    struct Case { const char* what; Bytes reply; };
    const Case cases[] = {
        {"empty", {}},
        {"8 bytes", Block(1, 8)},
        {"first announces 7", Join({Block(1, 12, 7)})},
        {"first announces more than sent", Block(1, 20, 21)},
        {"second announces more than left", Join({Block(1, 17), Block(2, 20, 40)})},
        {"second announces 0xFFFF", Join({Block(1, 17), Block(2, 20, 0xFFFF), Bytes(1)})},
        {"second announces below 8", Join({Block(1, 17), Block(3, 12, 4)})},
    };
    for (const Case& c : cases) {
        std::vector<SZBlockView> blocks(1);
        EXPECT_EQ(SplitZBlockChain(c.reply.data(), c.reply.size(), &blocks), hvn::E_MALFORMED) << c.what;
        EXPECT_TRUE(blocks.empty()) << c.what;
    }
}

// A header is never read past the given length: a chain cut inside the
// second header (9 bytes left) is refused from the bytes present alone.
TEST(ZBlockChain, NoReadPastLength)
{
    Bytes full = Join({Block(1, 17), Block(2, 138)});
    // The second header (announcing 138 bytes) lies inside the cut.
    const size_t cut = 17 + 9;
    std::vector<SZBlockView> blocks;
    EXPECT_EQ(SplitZBlockChain(full.data(), cut, &blocks), hvn::E_MALFORMED);
    EXPECT_EQ(SplitZBlockChain(full.data(), 17 + 8, &blocks), 0);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(SplitZBlockChain(nullptr, 20, &blocks), hvn::E_MALFORMED);
}

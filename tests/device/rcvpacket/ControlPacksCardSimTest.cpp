// Control packs from the builders against the card simulator program behind
// its virtual adapter, through the raw-Ethernet analyser and chain: card
// queries, flash blocks, card memory and the quick detection of module
// state, and a long burst of page writes that must all arrive.
#include "rcvpacket/ControlPacks.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "hvnnic/HvnNic.h"
#include "support/CardSimChild.h"
#include "support/CardSimCommand.h"
#include "support/TempHome.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Takes a built pack over into a byte vector; empty when the builder failed.
Bytes Pack(const std::function<int32_t(int*, uint8_t**)>& build)
{
    int length = 0;
    uint8_t* pack = nullptr;
    if (build(&length, &pack) != 0)
        return {};
    std::unique_ptr<uint8_t[]> owned(pack);
    return Bytes(pack, pack + length);
}

Bytes PageBytes(uint8_t block, uint8_t page)
{
    Bytes p(256);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = uint8_t(block * 31 + page * 7 + i);
    return p;
}

Bytes ParamPack(uint16_t card, uint8_t command, uint8_t block, uint8_t page, const Bytes& body = {})
{
    const uint8_t option = command == cardpack::kParamRead ? 1 : 0;
    return Pack([&](int* l, uint8_t** p) {
        return BuildParamPack(l, p, card, command, block, page, option, body.empty() ? nullptr : body.data(),
                              int(body.size()));
    });
}

// The 1024 bytes of a read at (block, page) from one card; empty on failure.
Bytes ReadPages(uint16_t card, uint8_t block, uint8_t page)
{
    const tqtest::Exchange e
        = tqtest::RunCommand(cardpack::kCmdMemoryRead, ParamPack(card, cardpack::kParamRead, block, page));
    if (e.result != 0 || e.replies.size() != 1
        || e.replies[0].size() != cardpack::kReplyReadData + cardpack::kReadChunk)
        return {};
    return Bytes(e.replies[0].begin() + long(cardpack::kReplyReadData), e.replies[0].end());
}

// The card's information record through a card query; empty when it is silent.
Bytes QueryCard(uint16_t card, int32_t timeoutMs = 500)
{
    const tqtest::Exchange e = tqtest::RunCommand(
        cardpack::kCmdCardQuery, Pack([&](int* l, uint8_t** p) { return BuildCardQueryPack(l, p, card); }), timeoutMs);
    if (e.result != 0 || e.replies.size() != 1
        || e.replies[0].size() != cardpack::kReplyDetectData + RCV_DETECT_DATA_SIZE)
        return {};
    return Bytes(e.replies[0].begin() + long(cardpack::kReplyDetectData), e.replies[0].end());
}

uint32_t FrameErrors(uint16_t card)
{
    const Bytes record = QueryCard(card);
    return record.empty() ? 0xFFFFFFFFu : tq::LoadU32BE(record.data() + rcvdetect::kFrameErrorsBE);
}

// Four cards behind a virtual adapter of their own, the sender on it.
class PacksOnCards : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string name = "packs";
        ASSERT_TRUE(sim.Start(name, {"--cards=4"}));
        ASSERT_EQ(0, Nic_SenderStart(("\\Device\\NPF_velmora-cards-" + name).c_str()));
    }
    void TearDown() override { Nic_SenderStop(); }

    tqtest::TempHome home;
    tqtest::CardSimChild sim;
};

} // namespace

// A card query answers for cards 0 to 3 with each card's own record; card 4
// is past the chain's end and stays silent.
TEST_F(PacksOnCards, CardQueries)
{
    for (uint16_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const Bytes record = QueryCard(k);
        ASSERT_EQ(RCV_DETECT_DATA_SIZE, record.size());
        EXPECT_EQ(k, tq::LoadU16BE(record.data() + rcvdetect::kCardIndexBE));
        EXPECT_EQ(RCV_DETECT_DATA_SIZE, tq::LoadU16BE(record.data() + rcvdetect::kValidLengthBE));
    }
    const tqtest::Exchange silent = tqtest::RunCommand(
        cardpack::kCmdCardQuery, Pack([](int* l, uint8_t** p) { return BuildCardQueryPack(l, p, 4); }), 100);
    EXPECT_EQ(E_FAIL, silent.result);
    EXPECT_TRUE(silent.replies.empty());
}

// A block erased with 0x23, written in 0x85 pages and read with 0x44 reads
// back as written, for a block of kind-6 packs (7) and one of kind-38 packs
// (31); what the erase removed reads as erased.
TEST_F(PacksOnCards, FlashBlockEraseWriteRead)
{
    for (uint8_t block : {7, 31}) {
        SCOPED_TRACE(int(block));
        const uint16_t card = 2;
        ASSERT_EQ(0,
            tqtest::RunCommand(
                cardpack::kCmdNoReply, ParamPack(card, cardpack::kParamWrite, block, 200, PageBytes(0, 0)))
                .result);
        const Bytes erase = ParamPack(card, cardpack::kParamEraseBlock, block, 0);
        ASSERT_FALSE(erase.empty());
        EXPECT_EQ(block > 7 ? cardpack::kKindParam : cardpack::kKindParamShort, erase[cardpack::kKind]);
        ASSERT_EQ(0, tqtest::RunCommand(cardpack::kCmdNoReply, erase).result);
        for (uint8_t page = 0; page < 8; ++page) {
            const Bytes write = ParamPack(card, cardpack::kParamWrite, block, page, PageBytes(block, page));
            ASSERT_EQ(266u, write.size());
            ASSERT_EQ(0, tqtest::RunCommand(cardpack::kCmdNoReply, write).result);
        }
        for (uint8_t first : {0, 4}) {
            const Bytes read = ReadPages(card, block, first);
            ASSERT_EQ(1024u, read.size());
            for (uint8_t i = 0; i < 4; ++i)
                EXPECT_EQ(
                    PageBytes(block, uint8_t(first + i)), Bytes(read.begin() + 256 * i, read.begin() + 256 * (i + 1)));
        }
        EXPECT_EQ(Bytes(1024, 0xFF), ReadPages(card, block, 200));
        // The other cards were not written.
        EXPECT_EQ(Bytes(1024, 0xFF), ReadPages(1, block, 0));
    }
}

// A card-memory write at 64 reads back through a 0x44 memory read of that card only.
TEST_F(PacksOnCards, MemoryWriteReadBack)
{
    const Bytes value = {0x77, 0x01, 0x02, 0xFE};
    const Bytes write
        = Pack([&](int* l, uint8_t** p) { return BuildMemoryAccessPack(l, p, 3, 0x85, 64, value.data(), 4); });
    ASSERT_EQ(0, tqtest::RunCommand(cardpack::kCmdNoReply, write).result);
    for (uint16_t card : {3, 0}) {
        const Bytes read
            = Pack([&](int* l, uint8_t** p) { return BuildMemoryAccessPack(l, p, card, 0x44, 64, nullptr, 4); });
        const tqtest::Exchange e = tqtest::RunCommand(cardpack::kCmdMemoryRead, read);
        ASSERT_EQ(0, e.result);
        ASSERT_EQ(1u, e.replies.size());
        ASSERT_EQ(cardpack::kReplyReadData + 4, e.replies[0].size());
        EXPECT_EQ(card == 3 ? value : Bytes(4, 0),
            Bytes(e.replies[0].begin() + long(cardpack::kReplyReadData), e.replies[0].end()));
    }
}

// The quick detection of module state answers with one frame per card; a
// pack with the old signature is refused by every card (its frame-error
// count goes up) and answered by none.
TEST_F(PacksOnCards, QuickDetectionSignature)
{
    const uint8_t list[5] = {1, 0, 0, 0, 0};
    const Bytes request
        = Pack([&](int* l, uint8_t** p) { return BuildQuickDetectPack(l, p, cardpack::kQuickModuleState, list, 5); });
    ASSERT_EQ(cardpack::kQueryPackSize, request.size());
    const tqtest::Exchange e = tqtest::RunCommand(cardpack::kCmdModuleState, request, 500, 4 * 1024);
    ASSERT_EQ(0, e.result);
    ASSERT_EQ(4u, e.replies.size());
    for (const Bytes& f : e.replies) {
        EXPECT_EQ(cardpack::kModuleStateFrameSize, f.size());
        EXPECT_EQ(0x08, f[cardpack::kReplyType]);
    }

    std::vector<uint32_t> before;
    for (uint16_t k = 0; k < 4; ++k)
        before.push_back(FrameErrors(k));
    Bytes old = request;
    const uint8_t oldSignature[4] = {0x56, 0x51, 0x43, 0x53};
    std::copy(oldSignature, oldSignature + 4, old.begin() + cardpack::kQuickSignature);
    const tqtest::Exchange refused = tqtest::RunCommand(cardpack::kCmdModuleState, old, 100, 4 * 1024);
    EXPECT_EQ(E_FAIL, refused.result);
    EXPECT_TRUE(refused.replies.empty());
    for (uint16_t k = 0; k < 4; ++k)
        EXPECT_EQ(before[k] + 1, FrameErrors(k)) << k;
}

// 4,096 page writes (16 blocks) sent back to back to every card arrive:
// every card reads every page back as written.
TEST_F(PacksOnCards, PageBurstArrives)
{
    constexpr uint8_t kFirstBlock = 0x40;
    constexpr int kBlocks = 16;
    for (int b = 0; b < kBlocks; ++b) {
        const uint8_t block = uint8_t(kFirstBlock + b);
        ASSERT_EQ(0,
            tqtest::RunCommand(
                cardpack::kCmdNoReply, ParamPack(cardpack::kAllCards, cardpack::kParamEraseBlock, block, 0))
                .result);
        for (int page = 0; page < 256; ++page) {
            const Bytes write = ParamPack(
                cardpack::kAllCards, cardpack::kParamWrite, block, uint8_t(page), PageBytes(block, uint8_t(page)));
            ASSERT_EQ(0, tqtest::RunCommand(cardpack::kCmdNoReply, write).result);
        }
    }
    for (uint16_t card = 0; card < 4; ++card) {
        int wrong = 0;
        for (int b = 0; b < kBlocks; ++b) {
            const uint8_t block = uint8_t(kFirstBlock + b);
            for (int page = 0; page < 256; page += 4) {
                const Bytes read = ReadPages(card, block, uint8_t(page));
                ASSERT_EQ(1024u, read.size()) << card << "/" << b << "/" << page;
                for (int i = 0; i < 4; ++i) {
                    if (Bytes(read.begin() + 256 * i, read.begin() + 256 * (i + 1))
                        != PageBytes(block, uint8_t(page + i)))
                        ++wrong;
                }
            }
        }
        EXPECT_EQ(0, wrong) << "card " << card;
    }
}

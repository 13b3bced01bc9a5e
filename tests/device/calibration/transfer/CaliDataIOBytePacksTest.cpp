// Card-level sends by parameter packs on a scripted path: the region ids of
// the byte and word forms, every chunk of the largest image to every card,
// the planned waits and the progress estimate, and how a send stops.
#include "CoefSendFixture.h"

#include "TQHVNDevice/ResultCodes.h"
#include "core/OperationTable.h"
#include "tqcommon/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using coefsendtest::Bytes;
using coefsendtest::SendFixture;
using coefsendtest::OfCard;
using coefsendtest::SSent;

namespace {

constexpr uint8_t kRegionErase = cardpack::kParamEraseBlock;
constexpr uint8_t kChunkWrite = cardpack::kParamWrite;

std::vector<int> Regions(const std::vector<SSent>& packs)
{
    std::vector<int> ids;
    for (const SSent& s : packs)
        ids.push_back(s.Region());
    return ids;
}

// The bytes the chunks of one card carry, in order.
Bytes Carried(const std::vector<SSent>& chunks)
{
    Bytes bytes;
    for (const SSent& s : chunks) {
        const Bytes body = s.Body();
        bytes.insert(bytes.end(), body.begin(), body.end());
    }
    return bytes;
}

// The builder's images of an area, `size` bytes each.
coefsendtest::SImagePair ByteImages(CaliDataIO& io, bool chroma, const SRect& area, size_t size)
{
    SCoefBufPair pair;
    EXPECT_TRUE(pair.Allocate(size));
    std::vector<S9WordCoef> s9(size_t(area.right - area.left) * size_t(area.bottom - area.top));
    std::vector<S3WordCoef> s3(s9.size());
    EXPECT_LE(0, chroma ? io.BuildChromaBytePixels(pair, s9.data(), area, false)
                        : io.BuildBrightBytePixels(pair, s3.data(), area, false));
    return {Bytes(pair.first, pair.first + size), Bytes(pair.second, pair.second + size)};
}

} // namespace

// Protects: the region ids of the byte forms (three banks), the count of
// chunks, which region and chunk number a chunk goes to, and the cut of an
// image past 0xC0000 bytes, also when its area's image is larger than the
// cut (the image buffer holds it; only the cut goes out).
TEST(CaliDataIOBytePacks, RegionIdsOfTheByteForms)
{
    struct SRow {
        const char* name;
        bool chroma;
        int32_t length;
        int32_t side;   // the item's area is side x side
        std::vector<int> firstIds;
        std::vector<int> secondIds;
        size_t chunks;
    };
    const std::vector<int> bright12 = {3, 4, 5, 6, 24, 25, 26, 27, 49, 50, 51, 52};
    const SRow rows[] = {
        {"brightness 0xC0000", false, 0xC0000, 8, bright12, {}, 3072},
        {"brightness 0xC0001", false, 0xC0001, 8, bright12, {}, 3072},
        {"brightness past the cut", false, 448 * 448 * 4, 448, bright12, {}, 3072},
        {"chroma 0x30000", true, 0x30000, 8, {3, 4, 24}, {5, 6, 26}, 768},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        tq::VirtualClock clock;
        tq::ScopedClock scoped(&clock);
        SendFixture s;
        s.MakeCoef(row.chroma, false, row.side, row.side);
        s.HandCards();
        const SRect area{0, 0, row.side, row.side};
        s.io->Items().SetItem(0, 0, area, row.length);
        if (row.chroma)
            s.io->SecondItems().SetItem(0, 0, area, row.length);
        ASSERT_EQ(0, s.io->EstimateByteSendUnits(row.chroma, false));
        EXPECT_EQ(0, row.chroma ? s.io->SendChromaBytePacks() : s.io->SendBrightBytePacks());

        const std::vector<SSent> erases = s.SentParam(kRegionErase);
        std::vector<int> expected = row.firstIds;
        expected.insert(expected.end(), row.secondIds.begin(), row.secondIds.end());
        EXPECT_EQ(expected, Regions(erases));
        const std::vector<SSent> chunks = s.SentParam(kChunkWrite);
        ASSERT_EQ(row.chunks * (row.chroma ? 2 : 1), chunks.size());
        // Chunk k lies in region k / 256 at chunk number k mod 256.
        for (size_t k = 0; k < row.chunks; k += 37) {
            EXPECT_EQ(row.firstIds[k / 256], chunks[k].Region()) << k;
            EXPECT_EQ(k % 256, chunks[k].Chunk()) << k;
            if (row.chroma) {
                EXPECT_EQ(row.secondIds[k / 256], chunks[row.chunks + k].Region()) << k;
            }
        }
        if (!row.chroma) {
            EXPECT_EQ(4, chunks[300].Region());
            EXPECT_EQ(44, chunks[300].Chunk());
        }
        // Every erase pass precedes the first chunk of its image.
        EXPECT_LT(erases[row.firstIds.size() - 1].atUs, chunks.front().atUs);
        const coefsendtest::SImagePair image = ByteImages(*s.io, row.chroma, area, size_t(row.side * row.side * 4));
        const Bytes carried = Carried(chunks);
        const size_t shown = std::min(image.first.size(), row.chunks * 256);
        EXPECT_TRUE(std::equal(image.first.begin(), image.first.begin() + long(shown), carried.begin()));
        if (row.chroma) {
            EXPECT_TRUE(std::equal(image.second.begin(), image.second.end(), carried.begin() + long(row.chunks * 256)));
        }
    }
}

// Protects: the packs are taken without a word, so the card is read back
// after the sends: a chunk lost on the way goes out again (to its own
// region and chunk number) until the card holds it, at most three times
// more; a chunk the card never takes fails the send as read back
// different, naming the card; a card that answers no read fails it by the
// read's code with nothing sent again. Oracle: the card memory the packs
// left, against the chunks the first pass carried.
TEST(CaliDataIOBytePacks, LostChunksAreSentAgainUntilTheCardHoldsThem)
{
    struct SRow {
        const char* name;
        bool chroma;
        uint8_t lostRegion;   // chunk 5 of this region is lost ...
        int lostTimes;        // ... the first so many times
        int32_t readResult;   // every memory read answers with this
        int32_t result;
        size_t sendsOfLost;
    };
    const SRow rows[] = {
        {"a chunk lost once", false, 3, 1, 0, 0, 2},
        {"a chunk of the second chroma image lost twice", true, 5, 2, 0, 0, 3},
        {"a chunk the card never takes", false, 3, 100, 0, hvn::E_CHECK_FAILED, 4},
        {"a card that answers no read", false, 3, 1, hvn::E_REPLY_TIMEOUT, hvn::E_REPLY_TIMEOUT, 1},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        tq::VirtualClock clock;
        tq::ScopedClock scoped(&clock);
        SendFixture s(2);
        s.MakeCoef(row.chroma, false, 32, 16);
        s.HandCards();
        // Card 1 of 32 x 16 pixels: 8 chunks an image.
        const SRect area{0, 0, 32, 16};
        s.io->Items().SetItem(0, 1, area, 32 * 16 * 4);
        if (row.chroma)
            s.io->SecondItems().SetItem(0, 1, area, 32 * 16 * 4);
        int lost = 0;
        s.lose = [&](const SSent& p) {
            return p.IsParam(kChunkWrite) && p.Region() == row.lostRegion && p.Chunk() == 5 && lost++ < row.lostTimes;
        };
        s.memoryReadResult = row.readResult;
        ASSERT_EQ(0, s.io->EstimateByteSendUnits(row.chroma, false));
        EXPECT_EQ(row.result, row.chroma ? s.io->SendChromaBytePacks() : s.io->SendBrightBytePacks());

        const std::vector<SSent> chunks = s.SentParam(kChunkWrite);
        size_t sendsOfLost = 0;
        for (const SSent& c : chunks)
            sendsOfLost += c.Region() == row.lostRegion && c.Chunk() == 5 ? 1 : 0;
        EXPECT_EQ(row.sendsOfLost, sendsOfLost);
        // The first pass: every chunk of each image once, in order.
        const size_t images = row.chroma ? 2 : 1;
        ASSERT_LE(8 * images, chunks.size());
        for (size_t k = 0; k < 8 * images; ++k) {
            const SSent& first = chunks[k];
            EXPECT_EQ(1, first.Card());
            EXPECT_EQ(k % 8, first.Chunk());
            const Bytes held = s.Held(1, first.Region(), first.Chunk());
            const bool never = row.lostTimes > 3 && first.Region() == row.lostRegion && first.Chunk() == 5;
            const bool unread = row.readResult != 0 && first.Region() == row.lostRegion && first.Chunk() == 5;
            EXPECT_EQ(never || unread ? Bytes(256, 0xFF) : first.Body(), held) << "chunk " << k;
        }
        if (row.result != 0) {
            EXPECT_EQ(1u, s.io->FailingCard());   // port 0, card 1
        }
    }
}

// Protects: every card gets every chunk of the largest image, the bytes
// past its own image zero; each card's chunks carry its own area's image.
TEST(CaliDataIOBytePacks, EveryCardGetsEveryChunk)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SendFixture s(2);
    s.MakeCoef(false, false, 256, 128);
    s.HandCards();
    const SRect big{0, 0, 128, 128};
    const SRect small{128, 0, 256, 64};
    s.io->Items().SetItem(0, 0, big, 65536);
    s.io->Items().SetItem(0, 1, small, 32768);
    ASSERT_EQ(0, s.io->EstimateByteSendUnits(false, false));
    EXPECT_EQ(4, s.io->m_packDelayMs);
    ASSERT_EQ(0, s.io->SendBrightBytePacks());

    const std::vector<SSent> chunks = s.SentParam(kChunkWrite);
    const std::vector<SSent> first = OfCard(chunks, 0);
    const std::vector<SSent> second = OfCard(chunks, 1);
    ASSERT_EQ(256u, first.size());
    ASSERT_EQ(256u, second.size());
    EXPECT_EQ(ByteImages(*s.io, false, big, 65536).first, Carried(first));
    const Bytes carried = Carried(second);
    const Bytes own = ByteImages(*s.io, false, small, 32768).first;
    EXPECT_EQ(own, Bytes(carried.begin(), carried.begin() + 32768));
    EXPECT_EQ(Bytes(32768, 0), Bytes(carried.begin() + 32768, carried.end()));
    // The erase goes to both cards before the wait.
    EXPECT_EQ((std::vector<int>{3, 3}), Regions(s.SentParam(kRegionErase)));
}

// Protects: the planned waits of one 256 x 256 card on one port (4 erase
// waits of 3000 ms, 1024 pack delays of 5 ms, 10 ms before command 102, in
// all 17,130 ms), the estimate they are counted against (37,610) and the
// pack delay by card count; command 102 goes to every card of the port.
TEST(CaliDataIOBytePacks, PlannedWaitsOfOneCard)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SendFixture s;
    s.SetCardArea(0, 0, 256, 256);
    s.MakeCoef(false, false, 256, 256);
    s.HandCards();
    ASSERT_EQ(0, s.io->PrepareByteCardItems(false));
    s.io->AddPendingPort(0);
    ASSERT_EQ(0, s.io->EstimateByteSendUnits(false, false));
    EXPECT_EQ(5, s.io->m_packDelayMs);
    EXPECT_FLOAT_EQ(37610.0f, s.io->ProgressTotal());
    const int64_t before = clock.TotalSleptUs();
    ASSERT_EQ(0, s.io->SendBrightBytePacks());
    // The erase waits, the pack delays, command 102's pause and the pause
    // before the card's answer read; the reads that read the card back go
    // one after the other's answer, without a pause.
    EXPECT_EQ((4 * 3000 + 1024 * 5 + 10 + CReceiverOP::kRegisterPauseMs) * 1000, clock.TotalSleptUs() - before);
    std::vector<int32_t> delays(1024, 5);
    delays.push_back(10);
    EXPECT_EQ(delays, s.pacer.delays);
    const std::vector<SSent> last = s.SentParam(cardpack::kParamCommand102);
    ASSERT_EQ(1u, last.size());
    EXPECT_EQ(0xFFFF, last[0].Card());
    EXPECT_EQ(0, last[0].port);
    // Waits and packs counted as they pass: the erase waits in full, 20 a chunk, 10 a port.
    EXPECT_FLOAT_EQ(12000.0f + 1024 * 20 + 10, s.io->ProgressDone());

    // The estimates: the pack delay by cards, chroma over both lists, a flash send by memory.
    for (int32_t k = 1; k < 8; ++k)
        s.io->Items().SetItem(0, k, {0, 0, 1, 1}, 4);
    ASSERT_EQ(0, s.io->EstimateByteSendUnits(false, false));
    EXPECT_EQ(0, s.io->m_packDelayMs);
    EXPECT_EQ(hvn::E_BAD_ARG, s.io->EstimateByteSendUnits(true, false));   // no second list
    s.io->ClearAllItems();
    s.io->Items().SetItem(0, 0, {0, 0, 256, 256}, 0x40000);
    s.io->SecondItems().SetItem(0, 0, {0, 0, 256, 256}, 0x10000);
    ASSERT_EQ(0, s.io->EstimateByteSendUnits(true, false));
    EXPECT_FLOAT_EQ((4 + 1) * 3000 + (1024 + 256) * 25 + 10, s.io->ProgressTotal());
    ASSERT_EQ(0, s.io->EstimateByteSendUnits(true, true));
    EXPECT_FLOAT_EQ(100.0f, s.io->ProgressTotal());
    s.io->ClearAllItems();
    EXPECT_EQ(hvn::E_BAD_ARG, s.io->EstimateByteSendUnits(false, false));
}

// Protects: the word forms' linear region ids (64 + u; 111 + u for the
// second chroma image), both chroma passes over the first list's items, the
// second list only sizing the second image.
TEST(CaliDataIOBytePacks, WordFormRegions)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SendFixture s(2);
    s.MakeCoef(true, false, 64, 64);
    s.HandCards();
    const SRect area{0, 0, 64, 64};   // 0x8000 bytes a word image
    s.io->Items().SetItem(0, 0, area, 0x20000);
    s.io->SecondItems().SetItem(0, 1, area, 0x10001);
    ASSERT_EQ(0, s.io->SendChromaWordPacks());
    EXPECT_EQ((std::vector<int>{64, 65, 111, 112}), Regions(s.SentParam(kRegionErase)));
    const std::vector<SSent> chunks = s.SentParam(kChunkWrite);
    ASSERT_EQ(512u + 257u, chunks.size());
    for (const SSent& c : chunks)
        EXPECT_EQ(0, c.Card());
    EXPECT_EQ(65, chunks[511].Region());
    EXPECT_EQ(112, chunks[768].Region());
    EXPECT_EQ(0, chunks[768].Chunk());
    SCoefBufPair pair;
    ASSERT_TRUE(pair.Allocate(0x8000));
    std::vector<S9WordCoef> scratch(64 * 64);
    ASSERT_EQ(0, s.io->BuildChromaWordPixels(pair, scratch.data(), area, false));
    const Bytes first = Carried(std::vector<SSent>(chunks.begin(), chunks.begin() + 512));
    const Bytes second = Carried(std::vector<SSent>(chunks.begin() + 512, chunks.end()));
    EXPECT_EQ(Bytes(pair.first, pair.first + 0x8000), Bytes(first.begin(), first.begin() + 0x8000));
    EXPECT_EQ(Bytes(pair.second, pair.second + 0x8000), Bytes(second.begin(), second.begin() + 0x8000));

    s.MakeCoef(false, false, 64, 64);
    s.ClearSent();
    s.io->ClearAllItems();
    s.io->Items().SetItem(0, 1, area, 0x8000);
    ASSERT_EQ(0, s.io->SendBrightWordPacks());
    EXPECT_EQ((std::vector<int>{64}), Regions(s.SentParam(kRegionErase)));
    EXPECT_EQ(128u, s.SentParam(kChunkWrite).size());
}

// Protects: how a send stops: nothing to send (0xE0830000 for the byte
// forms, E_FAIL for the word forms, nothing sent), the first failing pack
// (nothing after it), a cancel after the erases and after a data pack.
TEST(CaliDataIOBytePacks, StopsAndRefusals)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SendFixture s;
    s.MakeCoef(false, false, 32, 32);
    s.HandCards();
    EXPECT_EQ(hvn::E_BAD_ARG, s.io->SendBrightBytePacks());
    EXPECT_EQ(hvn::E_BAD_ARG, s.io->SendChromaBytePacks());
    EXPECT_EQ(E_FAIL, s.io->SendBrightWordPacks());
    EXPECT_EQ(E_FAIL, s.io->SendChromaWordPacks());
    s.io->Items().SetItem(0, 0, {0, 0, 32, 32}, 0);
    EXPECT_EQ(hvn::E_BAD_ARG, s.io->SendBrightBytePacks());
    EXPECT_TRUE(s.Sent().empty());

    s.io->Items().SetItem(0, 0, {0, 0, 32, 32}, 4096);
    s.failAt = {5};
    s.failure = hvn::E_SENDER_NOT_RUNNING;
    EXPECT_EQ(hvn::E_SENDER_NOT_RUNNING, s.io->SendBrightBytePacks());
    EXPECT_EQ(6u, s.Sent().size());   // the erase and five chunks
    s.failAt = {0};
    s.ClearSent();
    EXPECT_EQ(hvn::E_SENDER_NOT_RUNNING, s.io->SendBrightWordPacks());
    EXPECT_EQ(1u, s.Sent().size());
    s.failAt.clear();

    // A cancel while the send runs: kind 11 takes none, so the send is
    // cancelled through the read-back kind it may run under.
    ASSERT_EQ(0, s.f.table.Begin(CaliDataIO::kOpReadCoef));
    ASSERT_TRUE(s.f.table.Cancel(CaliDataIO::kOpReadCoef));
    s.ClearSent();
    EXPECT_EQ(hvn::E_CANCELLED, s.io->SendBrightBytePacks());
    EXPECT_EQ(1u, s.Sent().size());   // the erase pass only
    s.f.table.End(CaliDataIO::kOpReadCoef, true);
    ASSERT_EQ(0, s.f.table.Begin(CaliDataIO::kOpReadCoef));
    s.onSend = [&s](size_t n) {
        if (n == 3)
            s.f.table.Cancel(CaliDataIO::kOpReadCoef);
    };
    s.ClearSent();
    EXPECT_EQ(hvn::E_CANCELLED, s.io->SendBrightBytePacks());
    EXPECT_EQ(4u, s.Sent().size());   // the erase and three chunks
    s.f.table.End(CaliDataIO::kOpReadCoef, true);
}

// Card-level stores by flash packs on a scripted path, on a virtual clock:
// where the second chroma image goes, the area codes and lengths of the
// erase and save packs, cards past the limit, when the saves go out, the
// module switch around a send (also when it fails), the end waits, the
// card-memory block writer and the picture write.
#include "CoefSendFixture.h"

#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using coefsendtest::Bytes;
using coefsendtest::SendFixture;
using coefsendtest::OfCard;
using coefsendtest::SSent;

namespace {

constexpr uint8_t kFlashErase = cardpack::kFlashOpen;
constexpr uint8_t kFlashDataPack = cardpack::kFlashData;
constexpr uint8_t kFlashSave = cardpack::kFlashClose;

uint64_t DataBytes(const std::vector<SSent>& data)
{
    uint64_t n = 0;
    for (const SSent& s : data)
        n += s.Length();
    return n;
}

// Bytes 6 and 7 of a pack.
std::pair<int, int> AreaBytes(const SSent& s)
{
    return {s.pack[6], s.pack[7]};
}

} // namespace

// Protects: the second chroma image's flash address: 0x40000 for images up
// to 0x40000 bytes on cards without the large memory, 1 MiB above it or on
// a large-memory card (the two-list send); the card's own offset code x
// 0x20000, or 0x200000 for code 0 (the chroma word send); the first image
// at the block's own address, both in one area of twice the item length.
TEST(CaliDataIOFlashPacks, SecondImagePlaces)
{
    struct SRow {
        const char* name;
        bool twoLists;      // SendChromaCoefToFlash, else FlashChromaImages
        int32_t length;
        uint8_t extFlags;   // record byte 0xA1: bits 2-1 the large memory
        uint8_t code;       // record byte 0x51: the second-image offset code
        uint32_t second;
    };
    const SRow rows[] = {
        {"two lists, 0x40000", true, 0x40000, 0, 0, 0x40000},
        {"two lists, 0x40001", true, 0x40001, 0, 0, 0x100000},
        {"two lists, large memory", true, 0x40000, 0x02, 0, 0x100000},
        {"word images, code 3", false, 0x8000, 0, 3, 0x60000},
        {"word images, code 0", false, 0x8000, 0, 0, 0x200000},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        tq::VirtualClock clock;
        tq::ScopedClock scoped(&clock);
        SendFixture s;
        s.SetCardByte(0, rcvdetect::kExtFlags, row.extFlags);
        s.SetCardByte(0, rcvdetect::kCaliFlashRegion, row.code);
        s.MakeCoef(true, false, 64, 64);
        s.HandCards();
        const SRect area{0, 0, 64, 64};
        s.io->Items().SetItem(0, 0, area, row.length);
        s.io->SecondItems().SetItem(0, 0, area, row.length);
        ASSERT_EQ(0, s.io->EstimateByteSendUnits(true, true));
        if (row.twoLists)
            ASSERT_EQ(0, s.io->SendChromaCoefToFlash(false, 0));
        else
            ASSERT_EQ(0, s.io->FlashChromaImages(s.io->Items(), row.length, 64, 64, false, 0, 0));
        const std::vector<SSent> data = s.SentFlash(kFlashDataPack);
        const size_t blocks = size_t((row.length + 1023) / 1024);
        ASSERT_EQ(2 * blocks, data.size());
        for (size_t b = 0; b < blocks; b += 17) {
            EXPECT_EQ(b * 1024, data[2 * b].Address()) << b;
            EXPECT_EQ(row.second + b * 1024, data[2 * b + 1].Address()) << b;
        }
        EXPECT_EQ(uint32_t(row.length - (blocks - 1) * 1024), data.back().Length());
        const std::vector<SSent> erase = s.SentFlash(kFlashErase);
        ASSERT_EQ(1u, erase.size());
        EXPECT_EQ(uint32_t(2 * row.length), erase[0].Length());
        EXPECT_EQ((std::pair<int, int>{1, 1}), AreaBytes(erase[0]));
        // The images: the builder's, the first at the block's address, the second beside it.
        SCoefBufPair pair;
        ASSERT_TRUE(pair.Allocate(0x8000));
        std::vector<S9WordCoef> scratch(64 * 64);
        if (row.twoLists)
            ASSERT_EQ(0, s.io->BuildChromaBytePixels(pair, scratch.data(), area, false));
        else
            ASSERT_EQ(0, s.io->BuildChromaWordPixels(pair, scratch.data(), area, false));
        EXPECT_EQ(Bytes(pair.first, pair.first + 1024), data[0].Data());
        EXPECT_EQ(Bytes(pair.second + 1024, pair.second + 2048), data[3].Data());
    }
}

// Protects: the area codes and lengths of the brightness word sends: codes
// 1 and 3 with the two sub-values in byte 7, codes 9 and 10 with half of
// each item's length in the erase, data and save packs.
TEST(CaliDataIOFlashPacks, AreaCodesAndHalfLengths)
{
    struct SRow {
        bool modulePath;
        bool half;
        std::pair<int, int> area;
        uint32_t length;
    };
    const SRow rows[] = {
        {false, false, {1, 3 * 2 + 32}, 0x8000},
        {true, false, {2, 3 * 2}, 0x8000},
        {false, true, {11, 0}, 0x4000},
        {true, true, {12, 0}, 0x4000},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.modulePath) + std::to_string(row.half));
        tq::VirtualClock clock;
        tq::ScopedClock scoped(&clock);
        SendFixture s(2);
        s.MakeCoef(false, false, 64, 64);
        s.HandCards();
        s.io->Items().SetItem(0, 0, {0, 0, 64, 64}, 0x8000);
        s.io->Items().SetItem(0, 1, {0, 0, 64, 64}, 0x8000);
        ASSERT_EQ(0, s.io->EstimateByteSendUnits(false, true));
        ASSERT_EQ(0, s.io->SendCardCoefToFlashEx(row.modulePath, row.half, 3, 1));
        for (uint8_t command : {kFlashErase, kFlashSave}) {
            const std::vector<SSent> packs = s.SentFlash(command);
            ASSERT_EQ(2u, packs.size());
            for (const SSent& p : packs) {
                EXPECT_EQ(row.area, AreaBytes(p));
                EXPECT_EQ(row.length, p.Length());
            }
        }
        EXPECT_EQ(row.length, DataBytes(OfCard(s.SentFlash(kFlashDataPack), 1)));
    }
}

// Protects: a card whose item passes the limit of the card-level store
// (0x200000 on word-format cards) gets no erase and no data, but its save;
// the wait after the loop then counts from the last erase sent (it was the
// first card's), (units + 1) seconds.
TEST(CaliDataIOFlashPacks, CardPastTheLimitGetsOnlyItsSave)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SendFixture s(2);
    for (int k = 0; k < 2; ++k)
        s.SetCardByte(k, rcvdetect::kFeatureFlags, 0x80);   // word format
    s.MakeCoef(false, false, 32, 32);
    s.HandCards();
    s.io->Items().SetItem(0, 0, {0, 0, 32, 32}, 0x2000);
    s.io->Items().SetItem(0, 1, {0, 0, 32, 32}, 0x200001);
    ASSERT_EQ(0, s.io->SendCardCoefToFlash(false, false, false));
    const std::vector<SSent> erase = s.SentFlash(kFlashErase);
    ASSERT_EQ(1u, erase.size());
    EXPECT_EQ(0, erase[0].Card());
    EXPECT_EQ((std::pair<int, int>{8, 0}), AreaBytes(erase[0]));
    EXPECT_TRUE(OfCard(s.SentFlash(kFlashDataPack), 1).empty());
    EXPECT_EQ(8u, OfCard(s.SentFlash(kFlashDataPack), 0).size());
    const std::vector<SSent> saves = s.SentFlash(kFlashSave);
    ASSERT_EQ(2u, saves.size());
    EXPECT_EQ(0, saves[0].Card());
    EXPECT_EQ(1, saves[1].Card());
    EXPECT_EQ(0x200001u, saves[1].Length());
    // 32 units of 64 KiB: the saves wait 33 s from the erase, in 200 ms steps.
    const int64_t waited = saves[0].atUs - erase[0].atUs;
    EXPECT_GE(waited, 33 * 1000000);
    EXPECT_LT(waited, 33 * 1000000 + 200000);
    // Five milliseconds before each data pack; none before the saves after the wait.
    EXPECT_EQ(std::vector<int32_t>(8, 5), std::vector<int32_t>(s.pacer.delays.begin(), s.pacer.delays.begin() + 8));
    EXPECT_FLOAT_EQ(100.0f, s.io->ProgressTotal());
}

// Protects: when the saves go out. One card: after the wait on the time
// since its erase (units seconds, or units + 1 in 200 ms sleeps); several:
// a card's save goes out after a later card's data once units seconds have
// passed since the first erase.
TEST(CaliDataIOFlashPacks, SavesFollowTheirTime)
{
    struct SRow {
        const char* name;
        std::function<int32_t(CaliDataIO&)> send;
        int64_t leastUs;
        int64_t mostUs;
    };
    const SRow rows[] = {
        {"bright bytes", [](CaliDataIO& io) { return io.SendBrightCoefToFlash(false, 0); }, 2000000, 2000000},
        {"bright words", [](CaliDataIO& io) { return io.SendCardCoefToFlashEx(false, false, 0, 0); }, 3000000,
         3200000},
        {"card images", [](CaliDataIO& io) { return io.SendCardCoefToFlash(false, false, false); }, 3000000,
         3200000},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        tq::VirtualClock clock;
        tq::ScopedClock scoped(&clock);
        SendFixture s;
        s.MakeCoef(false, false, 128, 128);
        s.HandCards();
        s.io->Items().SetItem(0, 0, {0, 0, 128, 128}, 0x20000);   // two units of 64 KiB
        ASSERT_EQ(0, s.io->EstimateByteSendUnits(false, true));
        ASSERT_EQ(0, row.send(*s.io));
        const std::vector<SSent> erase = s.SentFlash(kFlashErase);
        const std::vector<SSent> saves = s.SentFlash(kFlashSave);
        ASSERT_EQ(1u, erase.size());
        ASSERT_EQ(1u, saves.size());
        EXPECT_GE(saves[0].atUs - erase[0].atUs, row.leastUs);
        EXPECT_LE(saves[0].atUs - erase[0].atUs, row.mostUs);
        EXPECT_LT(s.SentFlash(kFlashDataPack).back().atUs, saves[0].atUs);
    }

    // Five cards paced 5 ms a pack (640 ms a card, two units): the first
    // save goes out after the fourth card's data, when more than 2 s have
    // passed since the first erase, the second after the fifth's; each
    // such save after a 2 ms delay.
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SendFixture s(5);
    s.MakeCoef(false, false, 128, 128);
    s.HandCards();
    for (int k = 0; k < 5; ++k)
        s.io->Items().SetItem(0, k, {0, 0, 128, 128}, 0x20000);
    ASSERT_EQ(0, s.io->SendCardCoefToFlash(false, false, false));
    std::vector<int> order;
    for (const SSent& p : s.Sent())
        if (p.IsFlash(kFlashErase) || p.IsFlash(kFlashSave))
            order.push_back(p.Command() * 16 + p.Card());
    EXPECT_EQ((std::vector<int>{0x50, 0x51, 0x52, 0x53, 0x30, 0x54, 0x31, 0x32, 0x33, 0x34}), order);
    EXPECT_EQ(2, std::count(s.pacer.delays.begin(), s.pacer.delays.end(), 2));
    EXPECT_GT(s.SentFlash(kFlashSave)[0].atUs - s.SentFlash(kFlashErase)[0].atUs, 2000000);
}

// Protects: the module switch around a module-path send: on (every module:
// port 255, card 0xFFFF, 255, 255) before the first erase, off after the
// final wait; once on, a failure switches the modules off and the first
// failure is the result; a failing switch-on sends nothing else. The
// sends after the first use the records the first one's wait detected
// anew (the old ones are gone).
TEST(CaliDataIOFlashPacks, SwitchAroundTheModulePath)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SendFixture s;
    s.MakeCoef(false, false, 32, 32);
    s.HandCards();
    s.io->Items().SetItem(0, 0, {0, 0, 32, 32}, 0x1000);
    s.io->AddPendingPort(0);
    ASSERT_EQ(0, s.io->EstimateByteSendUnits(false, true));
    const auto isSwitch = [](const SSent& p, uint8_t command) {
        return p.Kind() == cardpack::kKindCommand && p.Command() == command && p.Card() == 0xFFFF && p.port == 255
               && p.pack[7] == 255 && p.pack[8] == 255;
    };
    ASSERT_EQ(0, s.io->SendBrightCoefToFlash(true, 0));
    std::vector<SSent> sent = s.Sent();
    ASSERT_GE(sent.size(), 4u);
    EXPECT_TRUE(isSwitch(sent.front(), 52));
    EXPECT_TRUE(sent[1].IsFlash(kFlashErase));
    EXPECT_EQ((std::pair<int, int>{2, 0}), AreaBytes(sent[1]));
    EXPECT_TRUE(isSwitch(sent.back(), 51));
    // The final wait (the long form, 1000 ms asked) lies between the last save and the switch-off.
    EXPECT_GE(sent.back().atUs - s.SentFlash(kFlashSave).back().atUs, 1000000 + 100000);
    // Its polls detected the card anew: the record in hand is the store's new one.
    ASSERT_EQ(1u, s.io->CardRecords().size());
    EXPECT_EQ(s.f.store.FindReceiver(0, 0, 0), s.io->CardRecords()[0]);

    s.ClearSent();
    s.failAt = {3};   // the second data pack
    s.failure = hvn::E_PARTIAL_WRITE;
    EXPECT_EQ(hvn::E_PARTIAL_WRITE, s.io->SendBrightCoefToFlash(true, 0));
    sent = s.Sent();
    ASSERT_EQ(5u, sent.size());
    EXPECT_TRUE(isSwitch(sent.back(), 51));

    s.ClearSent();
    s.failAt = {0};
    EXPECT_EQ(hvn::E_PARTIAL_WRITE, s.io->SendChromaCoefToFlash2(true));
    EXPECT_EQ(1u, s.Sent().size());
}

// Protects: an end wait whose timer read 0 when it began (no pack delay,
// virtual time standing still) adds no progress instead of dividing by it;
// nothing to send is refused before any pack.
TEST(CaliDataIOFlashPacks, EndWaitWithoutElapsedTime)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SendFixture s;
    s.SetCardByte(0, rcvdetect::kCaliFlashRegion, 1);
    s.MakeCoef(true, false, 32, 32);
    s.HandCards();
    s.io->Items().SetItem(0, 0, {0, 0, 32, 32}, 0x2000);
    ASSERT_EQ(0, s.io->EstimateByteSendUnits(true, true));
    const int64_t before = clock.TotalSleptUs();
    ASSERT_EQ(0, s.io->FlashChromaFirstImage(s.io->Items(), 0x2000, 32, 32, false, 0, 0));
    EXPECT_FLOAT_EQ(70.0f, s.io->ProgressDone());
    EXPECT_EQ(1000000, clock.TotalSleptUs() - before);   // one unit, in 200 ms sleeps
    EXPECT_EQ(1, s.SentFlash(kFlashErase)[0].pack[14]);
    s.ClearSent();
    ASSERT_EQ(0, s.io->FlashChromaSecondImage(s.io->Items(), 0x2000, 32, 32, false, 0, 0));
    const std::vector<SSent> data = s.SentFlash(kFlashDataPack);
    ASSERT_EQ(8u, data.size());
    EXPECT_EQ(0u, data[0].Address());
    EXPECT_EQ(0x81, s.SentFlash(kFlashSave)[0].pack[14]);

    s.ClearSent();
    s.io->ClearAllItems();
    CCCoefData none;
    EXPECT_EQ(0, s.io->FlashChromaImages(none, 0, 0, 0, false, 0, 0));
    s.io->Items().SetItem(0, 0, {0, 0, 32, 32}, 0);
    EXPECT_EQ(hvn::E_BAD_ARG, s.io->FlashChromaImages(s.io->Items(), 0, 32, 32, false, 0, 0));
    EXPECT_EQ(hvn::E_BAD_ARG, s.io->SendCardCoefToFlash(true, false, false));
    EXPECT_EQ(hvn::E_BAD_ARG, s.io->SendChromaCoefToFlash(true, 0));
    EXPECT_EQ(hvn::E_BAD_ARG, s.io->SendMarkedCoefToFlash(true, false, false));
    EXPECT_TRUE(s.Sent().empty());
}

// Protects: the dispatcher: flash packs on flash-capable cards, else byte packs.
TEST(CaliDataIOFlashPacks, DispatcherChoosesThePath)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SendFixture s;
    s.MakeCoef(false, false, 16, 16);
    s.HandCards();
    s.io->Items().SetItem(0, 0, {0, 0, 16, 16}, 1024);
    ASSERT_EQ(0, s.io->EstimateByteSendUnits(false, true));
    ASSERT_EQ(0, s.io->SendCoefToFlash(false, true, 1));
    EXPECT_EQ((std::pair<int, int>{1, 32}), AreaBytes(s.SentFlash(kFlashErase).at(0)));
    s.ClearSent();
    ASSERT_EQ(0, s.io->SendCoefToFlash(false, false, 1));
    EXPECT_TRUE(s.SentFlash(kFlashErase).empty());
    EXPECT_EQ(4u, s.SentParam(cardpack::kParamWrite).size());
}

// Protects: the card-memory block writer: the image sized by the form it is
// built in (8 bytes a pixel on word-format cards, else 3 for brightness and
// 6 for chroma), blocks 16 + i / 256 at i mod 256, 20 ms before each, the
// area at the card's offset plus its port's origin, and refusals before
// anything is sent (a card the object does not hold whole among them).
TEST(CaliDataIOFlashPacks, CardCoefBlocks)
{
    struct SRow {
        const char* name;
        bool chroma;
        bool word;
        size_t blocks;
        size_t imageBytes;   // of the form's own pixels
    };
    const SRow rows[] = {
        {"brightness", false, false, 3 * 16 * 12 / 256 + 1, 3 * 16 * 12},
        {"chroma", true, false, 6 * 16 * 12 / 256 + 1, 3 * 16 * 12},
        {"chroma, word format", true, true, 8 * 16 * 12 / 256, 8 * 16 * 12},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        tq::VirtualClock clock;
        tq::ScopedClock scoped(&clock);
        SendFixture s;
        s.SetCardArea(0, 8, 16, 12);   // at x 8: its screen place (12, 2) ends at the object's edge
        s.SetCardByte(0, rcvdetect::kFeatureFlags, row.word ? 0x80 : 0);
        s.f.processorInfo.areas[{0, 0}] = SPortArea{4, 2, 256, 256};
        s.MakeCoef(row.chroma, false, 28, 40);
        s.HandCards();
        ASSERT_EQ(0, s.io->WriteCardCoefBlocks(0, row.chroma, false));
        const std::vector<SSent> blocks = s.SentParam(cardpack::kParamWrite);
        ASSERT_EQ(row.blocks, blocks.size());
        Bytes written;
        for (size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_EQ(16, blocks[i].Region());
            EXPECT_EQ(i, blocks[i].Chunk());
            const Bytes body = blocks[i].Body();
            written.insert(written.end(), body.begin(), body.end());
        }
        Bytes image(row.imageBytes);
        std::vector<S9WordCoef> s9(16 * 12);
        std::vector<S3WordCoef> s3(16 * 12);
        ASSERT_EQ(0, row.chroma ? s.io->BuildChromaCardImage(image.data(), s9.data(), 12, 2, 16, 12, false)
                                : s.io->BuildBrightCardImage(image.data(), s3.data(), 12, 2, 16, 12, false, false));
        EXPECT_EQ(image, Bytes(written.begin(), written.begin() + long(image.size())));
        EXPECT_EQ(Bytes(written.size() - image.size(), 0), Bytes(written.begin() + long(image.size()), written.end()));
        EXPECT_EQ(std::vector<int32_t>(row.blocks, 20), s.pacer.delays);
        EXPECT_FLOAT_EQ(float(16 * 16 * row.blocks), s.io->ProgressDone());
    }

    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SendFixture s;
    s.SetCardArea(0, 0, 256, 128);   // 32768 pixels of chroma: 768 blocks
    EXPECT_EQ(hvn::E_BAD_ARG, s.io->WriteCardCoefBlocks(0, true, false));   // no card in hand
    s.HandCards();
    EXPECT_EQ(hvn::E_NULL_ARG, s.io->WriteCardCoefBlocks(0, true, false));  // no coefficient object
    s.MakeCoef(true, false, 256, 129);
    EXPECT_EQ(hvn::E_BAD_ARG, s.io->WriteCardCoefBlocks(1, true, false));
    ASSERT_EQ(0, s.io->WriteCardCoefBlocks(0, true, false));
    EXPECT_EQ(768u, s.Sent().size());
    s.ClearSent();
    s.SetCardArea(0, 0, 256, 129);   // a 769th block
    s.HandCards();
    EXPECT_EQ(hvn::E_BAD_ARG, s.io->WriteCardCoefBlocks(0, true, false));
    s.SetCardArea(0, 256, 16, 16);   // outside the object
    s.HandCards();
    EXPECT_EQ(hvn::E_COEF_NOT_HELD, s.io->WriteCardCoefBlocks(0, false, false));
    s.SetCardArea(0, 250, 16, 16);   // partly outside it
    s.HandCards();
    EXPECT_EQ(hvn::E_COEF_NOT_HELD, s.io->WriteCardCoefBlocks(0, false, false));
    EXPECT_TRUE(s.Sent().empty());
}

// Protects: the picture write: the open and close of area 9 named by the
// picture number with the picture's length, 1 KiB data packs at rising
// offsets, the record's percent by 10, 50 and 10 with rising reports, the
// card polled until it reports itself ready (or 0xE083120E after one second
// per started 64 KiB and one more); one card meant, nothing sent otherwise.
TEST(CaliDataIOFlashPacks, PictureWrite)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SendFixture s(3);
    s.HandCards();
    Bytes picture(2500);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = uint8_t(i * 3);
    SProgressRange window;
    SPictureSaveParam param;
    param.number = 7;
    param.data = picture.data();
    param.length = int32_t(picture.size());
    param.percent = 5;
    param.progress = &window;
    ASSERT_EQ(0, s.io->WritePicture(0, 0, 2, param));
    EXPECT_EQ(75, param.percent);
    const std::vector<SSent> sent = s.Sent();
    ASSERT_EQ(5u, sent.size());
    for (const SSent* p : {&sent.front(), &sent.back()}) {
        EXPECT_EQ((std::pair<int, int>{11, 0}), AreaBytes(*p));
        EXPECT_EQ(7, p->pack[14]);
        EXPECT_EQ(2500u, p->Length());
        EXPECT_EQ(2, p->Card());
    }
    EXPECT_TRUE(sent.front().IsFlash(kFlashErase));
    EXPECT_TRUE(sent.back().IsFlash(kFlashSave));
    Bytes carried;
    for (size_t k = 1; k < 4; ++k) {
        EXPECT_TRUE(sent[k].IsFlash(kFlashDataPack));
        EXPECT_EQ((k - 1) * 1024, sent[k].Address());
        const Bytes d = sent[k].Data();
        carried.insert(carried.end(), d.begin(), d.end());
    }
    EXPECT_EQ(picture, carried);
    const std::vector<float> reports = s.f.progress.Of(CReceiverOP::kOpPicture);
    ASSERT_FALSE(reports.empty());
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_FLOAT_EQ(0.75f, reports.back());
    EXPECT_EQ(sent.back().atUs + 200000, tq::NowUs());   // ready at the first poll

    // A card that stays busy: two seconds for one started 64 KiB and one more.
    s.cards[2].bytes[rcvdetect::kStatusFlags] = 0x01;
    s.ClearSent();
    const int64_t start = tq::NowUs();
    EXPECT_EQ(hvn::E_CARD_NOT_FINISHED, s.io->WritePicture(0, 0, 2, param));
    EXPECT_EQ(2000000, tq::NowUs() - start);

    struct SRow {
        const char* name;
        int32_t sc, port, card, length;
        bool data;
        int32_t result;
    };
    const SRow refused[] = {
        {"no data", 0, 0, 2, 100, false, hvn::E_BAD_ARG},
        {"no length", 0, 0, 2, 0, true, hvn::E_BAD_ARG},
        {"every sending unit", -1, 0, 2, 100, true, hvn::E_BAD_ARG},
        {"every port", 0, 255, 2, 100, true, hvn::E_BAD_ARG},
        {"every card", 0, 0, 0xFFFF, 100, true, hvn::E_BAD_ARG},
        {"card -1", 0, 0, -1, 100, true, hvn::E_BAD_ARG},
        {"port past a byte", 0, 256, 2, 100, true, hvn::E_VALUE_TOO_WIDE},
        {"past 24-bit addresses", 0, 0, 2, 0x1000001, true, hvn::E_VALUE_TOO_WIDE},
    };
    s.ClearSent();
    for (const SRow& row : refused) {
        SCOPED_TRACE(row.name);
        SPictureSaveParam p;
        p.data = row.data ? picture.data() : nullptr;
        p.length = row.length;
        EXPECT_EQ(row.result, s.io->WritePicture(row.sc, row.port, row.card, p));
        EXPECT_EQ(0, p.percent);
    }
    EXPECT_TRUE(s.Sent().empty());
}

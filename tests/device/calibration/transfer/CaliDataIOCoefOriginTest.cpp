// Where the ways read a card's rectangle from the coefficient object: with
// the origin flag set (the default) at the card's place on the screen, its
// place in its port plus the port's origin plus the coefficient origin, or
// at (0, 0) for an object of the card's own size; with it clear at (0, 0),
// the object then holding only that card, and a module at its place inside
// the card. The card under test sits at (6, 3) of a port
// whose origin is (1, 1), with the coefficient origin (2, 3): its screen
// place is (9, 7).
#include "calibration/transfer/CaliDataIO.h"

#include "CoefSendFixture.h"
#include "ModuleFlashFixture.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using coefsendtest::Bytes;
using coefsendtest::SendFixture;
using coefsendtest::SSent;

constexpr int32_t kOriginCardX = 6;
constexpr int32_t kOriginCardY = 3;
constexpr int32_t kOriginCardSide = 4;
constexpr int32_t kOriginScreenX = kOriginCardX + 1 + 2;
constexpr int32_t kOriginScreenY = kOriginCardY + 1 + 3;

// Card k at (x, y) of port 0, side x side pixels.
void PlaceOriginCard(SendFixture& s, int32_t k, uint16_t x, uint16_t y, uint16_t side)
{
    uint8_t* r = s.cards[size_t(k)].bytes;
    tq::StoreU16BE(r + rcvdetect::kAreaLeftBE, x);
    tq::StoreU16BE(r + rcvdetect::kAreaTopBE, y);
    tq::StoreU16BE(r + rcvdetect::kAreaRightBE, uint16_t(x + side));
    tq::StoreU16BE(r + rcvdetect::kAreaBottomBE, uint16_t(y + side));
}

// Card 0 at (0, 0), card 1 at (6, 3) of port 0 at (1, 1); a 16 x 12 object
// of distinct words, the coefficient origin (2, 3).
void OriginCards(SendFixture& s)
{
    PlaceOriginCard(s, 0, 0, 0, kOriginCardSide);
    PlaceOriginCard(s, 1, uint16_t(kOriginCardX), uint16_t(kOriginCardY), kOriginCardSide);
    s.f.processorInfo.areas[{0, 0}] = SPortArea{1, 1, 256, 256};
    s.HandCards();
    s.MakeCoef(false, false, 16, 12);
    ASSERT_EQ(0, s.io->SetCoefOrigin(2, 3));
}

// The brightness card image of the card's rectangle from (x, y), in the
// form of each way.
Bytes OriginImage(CaliDataIO& io, int32_t x, int32_t y, bool sixBitRecords)
{
    const int32_t side = kOriginCardSide;
    std::vector<S3WordCoef> scratch(size_t(side * side));
    Bytes image(size_t(side * side) * 4, 0);
    const int32_t built = sixBitRecords
                              ? io.BuildBrightSixBitRecords(image.data(), scratch.data(), x, y, side, side)
                              : io.BuildBrightCardImage(image.data(), scratch.data(), x, y, side, side, false, false);
    EXPECT_LE(0, built);
    image.resize(size_t(side * side) * (sixBitRecords ? 4 : 3));
    return image;
}

// The bytes card 1 was sent by the block way (256-byte pages), the pack way
// (flash data packs) and the direct way (frames of one row).
Bytes BlockWayBytes(SendFixture& s, size_t length)
{
    Bytes out;
    for (const SSent& p : s.SentParam(cardpack::kParamWrite)) {
        if (p.Card() != 1)
            continue;
        const Bytes body = p.Body();
        out.insert(out.end(), body.begin(), body.end());
    }
    out.resize(std::min(out.size(), length));
    return out;
}

Bytes PackWayBytes(SendFixture& s)
{
    Bytes out;
    for (const SSent& p : s.Sent()) {
        if (p.Card() != 1 || !p.IsFlash(cardpack::kFlashData))
            continue;
        const Bytes data = p.Data();
        out.insert(out.end(), data.begin(), data.end());
    }
    return out;
}

Bytes DirectWayBytes(SendFixture& s)
{
    Bytes out;
    for (const SSent& p : s.Sent()) {
        if (p.Kind() != CaliDataIO::kDirectBrightKind)
            continue;
        const size_t count = tq::LoadU16BE(p.pack.data() + 5);
        out.insert(out.end(), p.pack.begin() + 9, p.pack.begin() + long(9 + count * 3));
    }
    return out;
}

// The card ways with what each sent card 1.
struct SWay {
    const char* name;
    bool sixBitRecords;
    std::function<int32_t(CaliDataIO&)> send;
    std::function<Bytes(SendFixture&)> sent;
};

std::vector<SWay> CardWays()
{
    const size_t imageBytes = size_t(kOriginCardSide * kOriginCardSide) * 3;
    return {
        {"block way", false, [](CaliDataIO& io) { return io.SaveCardsPrepared(0, 1, false, false, false); },
         [imageBytes](SendFixture& s) { return BlockWayBytes(s, imageBytes); }},
        {"pack way", true, [](CaliDataIO& io) { return io.SendOrSaveCaliCoefByPack(0, 1, false); }, PackWayBytes},
        {"direct way", false, [](CaliDataIO& io) { return io.SendOrSaveCaliCoefDirect(0, 1, false, false); },
         DirectWayBytes},
    };
}

} // namespace

// Each card way, with the flag set and clear, sends card 1 the image of its
// screen place or of (0, 0); the two differ, so a way that ignores the flag
// (or takes the screen place without it) fails its row.
TEST(CaliDataIOCoefOrigin, CardWaysTakeTheScreenPlaceOrTheStoreOrigin)
{
    for (const SWay& way : CardWays()) {
        for (bool useOrigin : {true, false}) {
            SCOPED_TRACE(std::string(way.name) + (useOrigin ? ", flag set" : ", flag clear"));
            tq::VirtualClock clock;
            tq::ScopedClock scoped(&clock);
            SendFixture s(2);
            OriginCards(s);
            CaliDataIO& io = *s.io;
            EXPECT_TRUE(io.UsesCoefOrigin()) << "set by default";
            io.SetUseCoefOrigin(useOrigin);
            const Bytes atScreen = OriginImage(io, kOriginScreenX, kOriginScreenY, way.sixBitRecords);
            const Bytes atZero = OriginImage(io, 0, 0, way.sixBitRecords);
            ASSERT_NE(atScreen, atZero);
            EXPECT_LE(0, way.send(io));
            EXPECT_EQ(useOrigin ? atScreen : atZero, way.sent(s));
        }
    }
}

// The object's size against the card: an object of the card's own size
// holds that card and is read from (0, 0) whatever the flag (the card's
// screen place lies outside it); one smaller than the card is refused; one
// larger that does not hold the card's screen place whole is refused with
// the flag set and read from (0, 0) with it clear. A refusal sends nothing.
TEST(CaliDataIOCoefOrigin, ObjectSizesAgainstTheCard)
{
    struct SObject {
        const char* name;
        int32_t width, height;
        bool useOrigin;
        int32_t result;   // 0: sent from (0, 0)
    };
    const SObject objects[] = {
        {"card-sized, flag set", kOriginCardSide, kOriginCardSide, true, 0},
        {"card-sized, flag clear", kOriginCardSide, kOriginCardSide, false, 0},
        {"narrower than the card", kOriginCardSide - 1, 16, true, hvn::E_COEF_NOT_HELD},
        {"narrower, flag clear", kOriginCardSide - 1, 16, false, hvn::E_COEF_NOT_HELD},
        {"lower than the card", 16, kOriginCardSide - 1, true, hvn::E_COEF_NOT_HELD},
        {"screen place leaves it", kOriginScreenX + kOriginCardSide - 1, 16, true, hvn::E_COEF_NOT_HELD},
        {"screen place leaves it, flag clear", kOriginScreenX + kOriginCardSide - 1, 16, false, 0},
    };
    for (const SWay& way : CardWays()) {
        for (const SObject& object : objects) {
            SCOPED_TRACE(std::string(way.name) + ", " + object.name);
            tq::VirtualClock clock;
            tq::ScopedClock scoped(&clock);
            SendFixture s(2);
            PlaceOriginCard(s, 0, 0, 0, kOriginCardSide);
            PlaceOriginCard(s, 1, uint16_t(kOriginCardX), uint16_t(kOriginCardY), kOriginCardSide);
            s.f.processorInfo.areas[{0, 0}] = SPortArea{1, 1, 256, 256};
            s.HandCards();
            s.MakeCoef(false, false, object.width, object.height);
            CaliDataIO& io = *s.io;
            ASSERT_EQ(0, io.SetCoefOrigin(2, 3));
            io.SetUseCoefOrigin(object.useOrigin);
            EXPECT_EQ(object.result, way.send(io));
            if (object.result != 0) {
                EXPECT_TRUE(s.Sent().empty());
                continue;
            }
            EXPECT_EQ(OriginImage(io, 0, 0, way.sixBitRecords), way.sent(s));
        }
    }
}

// A module registered for the module ways: inside its card's screen place
// with the flag set, at its place inside the card with it clear.
TEST(CaliDataIOCoefOrigin, ModuleItemsInsideTheCardsRectangle)
{
    for (bool useOrigin : {true, false}) {
        SCOPED_TRACE(useOrigin ? "flag set" : "flag clear");
        moduleflashtest::ModuleFlashFixture m(2);
        m.s.MakeCoef(false, false, 16, 12);
        PlaceOriginCard(m.s, 0, 0, 0, kOriginCardSide);
        PlaceOriginCard(m.s, 1, uint16_t(kOriginCardX), uint16_t(kOriginCardY), kOriginCardSide);
        m.s.f.processorInfo.areas[{0, 0}] = SPortArea{1, 1, 256, 256};
        m.Start();
        m.AddModules(1, kOriginCardSide, kOriginCardSide, {moduleflashtest::ModuleEntry(0, 0, true, 2, 1, 4, 3)});
        CaliDataIO& io = *m.s.io;
        ASSERT_EQ(0, io.SetCoefOrigin(2, 3));
        io.SetUseCoefOrigin(useOrigin);
        const int32_t ports[] = {0};
        const int32_t cards[] = {1};
        const uint16_t ids[] = {0x000};
        ASSERT_EQ(0, io.AddModuleItems8(false, 1, ports, cards, ids));
        ASSERT_EQ(1, io.Items().GetCount());
        const SRcvCoefItem* item = io.Items().GetItem(0);
        ASSERT_EQ(1u, item->m_itemMoudleDatas.size());
        const SRect& r = item->m_itemMoudleDatas[0]->rect;
        const int32_t x = useOrigin ? kOriginScreenX : 0;
        const int32_t y = useOrigin ? kOriginScreenY : 0;
        EXPECT_EQ(x + 2, r.left);
        EXPECT_EQ(y + 1, r.top);
        EXPECT_EQ(x + 4, r.right);
        EXPECT_EQ(y + 3, r.bottom);
    }
}

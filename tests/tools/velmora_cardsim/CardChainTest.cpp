// The card chain's frame handler and its state files, in-process: what the
// cards answer, what they keep, and that untrusted frames change nothing.
#include "CardChain.h"
#include "CardLayout.h"
#include "CardProgram.h"
#include "CardSimOptions.h"
#include "CardSimTestSupport.h"

#include "TQHVNDevice/CardFlashBlocks.h"
#include "hvnnic/NicFrame.h"
#include "tqcommon/ByteReader.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace cardsimtest;

namespace {

Bytes FrameOf(const Bytes& pack)
{
    Bytes f(12);
    hvnnic::WriteCardAddresses(f.data());
    f.insert(f.end(), pack.begin(), pack.end());
    return f;
}

std::vector<cardsim::Frame> Handle(cardsim::CCardChain& chain, const Bytes& frame)
{
    return chain.HandleFrame(frame.data(), frame.size());
}

// What a card keeps, without its frame counters.
Bytes Kept(const cardsim::SSimCard& card)
{
    cardsim::SSimCard copy = card;
    copy.framesReceived = 0;
    copy.frameErrors = 0;
    return cardsim::SaveCard(copy);
}

Bytes PageBytes(const cardsim::SSimCard& card, uint16_t key)
{
    const cardsim::Page page = card.ReadPage(key);
    return Bytes(page.begin(), page.end());
}

cardsim::SChainShape Shape()
{
    cardsim::SChainShape s;
    s.cards = 3;
    return s;
}

} // namespace

// Short, misaddressed, unknown and self-contradicting frames get no answer
// and change nothing a card keeps.
TEST(CardChain, UntrustedFramesChangeNothing)
{
    Bytes misaddressed = FrameOf(CardQueryPack(0));
    misaddressed[0] = 0x10;
    Bytes wrongSource = FrameOf(CardQueryPack(0));
    wrongSource[11] = 0x00;
    Bytes unknownKind = FrameOf(CardQueryPack(0));
    unknownKind[12] = 0x99;
    Bytes countBeyondFrame = FrameOf(RegisterWritePack(0, 64, {1, 2, 3}));
    tq::StoreU32BE(countBeyondFrame.data() + 12 + cardpack::kRegisterCountBE, 5000);
    Bytes countPastArea = FrameOf(RegisterWritePack(0, 1020, {1, 2, 3, 4, 5, 6, 7, 8}));
    Bytes addressWraps = FrameOf(RegisterWritePack(0, 0xFFFFFFFF, {1, 2}));
    Bytes bigRead = FrameOf(RegisterReadPack(0, 0, 0xFFFFFFFF));
    Bytes shortPage = FrameOf(ParamPack(0, cardpack::kParamWrite, 0x93, 0));   // 128 bytes: no whole page
    shortPage.resize(12 + 200);
    Bytes broadcastQuery = FrameOf(CardQueryPack(cardpack::kAllCards));
    Bytes pastChain = FrameOf(CardQueryPack(3));
    Bytes shortMarks = FrameOf(TestModePack(0, 3, 1000));
    shortMarks.resize(12 + 8);
    Bytes headOnly = FrameOf(CardQueryPack(0));
    headOnly.resize(12 + 5);
    const struct {
        const char* name;
        Bytes frame;
    } cases[] = {
        {"empty", {}},
        {"addresses only", FrameOf({})},
        {"head cut", headOnly},
        {"misaddressed", misaddressed},
        {"wrong source", wrongSource},
        {"unknown kind", unknownKind},
        {"count beyond frame", countBeyondFrame},
        {"count past register area", countPastArea},
        {"address wraps", addressWraps},
        {"read beyond a chunk", bigRead},
        {"page write without a page", shortPage},
        {"card query to every card", broadcastQuery},
        {"card past the chain", pastChain},
        {"marks cut", shortMarks},
    };
    cardsim::CCardChain chain("untrusted", Shape());
    std::vector<Bytes> before;
    for (int k = 0; k < chain.CardCount(); ++k)
        before.push_back(Kept(chain.Card(k)));
    for (const auto& c : cases) {
        EXPECT_TRUE(Handle(chain, c.frame).empty()) << c.name;
        for (int k = 0; k < chain.CardCount(); ++k)
            EXPECT_EQ(before[size_t(k)], Kept(chain.Card(k))) << c.name << " card " << k;
    }
    EXPECT_TRUE(chain.TakeChanged().empty());
    EXPECT_TRUE(chain.HandleFrame(nullptr, 100).empty());
}

// Card memory: a page write lands in its page only, an erase clears the
// 16-page sector around its page (or the 256-page block for 0x23), reads
// run four pages on and into the next block.
TEST(CardChain, CardMemorySectorsAndReads)
{
    cardsim::CCardChain chain("memory", Shape());
    auto write = [&chain](uint8_t block, uint8_t page, uint8_t fill) {
        Handle(chain, FrameOf(ParamPack(1, cardpack::kParamWrite, block, page, Bytes(256, fill))));
    };
    for (int p = 0; p < 18; ++p)
        write(0x30, uint8_t(p), uint8_t(p + 1));
    write(0x30, 255, 0xAB);
    write(0x31, 0, 0xCD);
    EXPECT_EQ(std::set<int>{1}, chain.TakeChanged());

    Handle(chain, FrameOf(ParamPack(1, cardpack::kParamErasePage, 0x30, 5)));
    const cardsim::SSimCard& card = chain.Card(1);
    EXPECT_EQ(Bytes(256, 0xFF), PageBytes(card, 0x3000));
    EXPECT_EQ(Bytes(256, 0xFF), PageBytes(card, 0x300F));
    EXPECT_EQ(17, card.ReadPage(0x3010)[0]);

    // A read at page 254 of block 0x30 runs on into block 0x31.
    const auto read = Handle(chain, FrameOf(ParamPack(1, cardpack::kParamRead, 0x30, 254, {}, 1)));
    ASSERT_EQ(1u, read.size());
    ASSERT_EQ(15u + 1024u, read[0].size());
    EXPECT_EQ(0x09, read[0][12]);
    EXPECT_EQ(0xFF, read[0][15]);               // page 254: never written
    EXPECT_EQ(0xAB, read[0][15 + 256]);         // page 255
    EXPECT_EQ(0xCD, read[0][15 + 512]);         // block 0x31, page 0
    EXPECT_EQ(0xFF, read[0][15 + 768]);         // block 0x31, page 1

    Handle(chain, FrameOf(ParamPack(1, cardpack::kParamEraseBlock, 0x30, 77)));
    EXPECT_EQ(0xFF, chain.Card(1).ReadPage(0x3010)[0]);
    EXPECT_EQ(0xFF, chain.Card(1).ReadPage(0x30FF)[0]);
    EXPECT_EQ(0xCD, chain.Card(1).ReadPage(0x3100)[0]);
    // The other cards were never touched.
    EXPECT_EQ(0xFF, chain.Card(0).ReadPage(0x3100)[0]);
}

// Register writes to every card (index 0xFFFF) reach each card; reads give
// the bytes asked for, zero beyond the register area.
TEST(CardChain, RegistersForOneAndForAllCards)
{
    cardsim::CCardChain chain("registers", Shape());
    EXPECT_TRUE(Handle(chain, FrameOf(RegisterWritePack(cardpack::kAllCards, 125, {1, 2}))).empty());
    for (int k = 0; k < 3; ++k) {
        const auto r = Handle(chain, FrameOf(RegisterReadPack(uint16_t(k), 125, 2)));
        ASSERT_EQ(1u, r.size());
        EXPECT_EQ((Bytes{1, 2}), Bytes(r[0].begin() + 15, r[0].end()));
    }
    const auto edge = Handle(chain, FrameOf(RegisterReadPack(0, 1022, 4)));
    ASSERT_EQ(1u, edge.size());
    EXPECT_EQ((Bytes{0, 0, 0, 0}), Bytes(edge[0].begin() + 15, edge[0].end()));
}

// A port's area table reaches every card: card k takes entry k mod 128 of
// pack k / 128 as the area of its record; an offset pack gives the card it
// numbers its 64 bytes, kept through the state file. Short packs of either
// kind change nothing a card keeps.
TEST(CardChain, AreaTablesAndOutputOffsets)
{
    cardsim::SChainShape shape;
    shape.cards = 130;
    cardsim::CCardChain chain("areas", shape);
    // Pack p gives entry j the area (1000 p + j, 2 j, 1000 p + j + 8, 2 j + 4).
    auto table = [](uint8_t number) {
        Bytes pack(1284, 0);
        pack[0] = 2;
        pack[3] = number;
        for (int j = 0; j < 128; ++j) {
            uint8_t* e = pack.data() + 4 + 10 * j;
            tq::StoreU16BE(e, uint16_t(1000 * number + j));
            tq::StoreU16BE(e + 2, uint16_t(2 * j));
            tq::StoreU16BE(e + 4, uint16_t(1000 * number + j + 8));
            tq::StoreU16BE(e + 6, uint16_t(2 * j + 4));
        }
        return pack;
    };
    auto area = [&chain](int k) {
        const SRcvDetectData record = chain.DetectRecord(k);
        const uint8_t* r = record.bytes;
        return std::vector<unsigned>{tq::LoadU16BE(r + 0x11), tq::LoadU16BE(r + 0x13), tq::LoadU16BE(r + 0x15),
                                     tq::LoadU16BE(r + 0x17)};
    };
    const std::vector<unsigned> before129 = area(129);
    EXPECT_TRUE(Handle(chain, FrameOf(table(0))).empty());
    EXPECT_EQ(area(0), (std::vector<unsigned>{0, 0, 8, 4}));
    EXPECT_EQ(area(127), (std::vector<unsigned>{127, 254, 135, 258}));
    EXPECT_EQ(area(129), before129);   // pack 1 is its table
    Handle(chain, FrameOf(table(1)));
    EXPECT_EQ(area(129), (std::vector<unsigned>{1001, 2, 1009, 6}));
    EXPECT_EQ(area(0), (std::vector<unsigned>{0, 0, 8, 4}));

    Bytes offsets(69, 0);
    offsets[0] = 17;
    tq::StoreU16BE(offsets.data() + 3, 5);
    for (int i = 0; i < 64; ++i)
        offsets[5 + size_t(i)] = uint8_t(i + 1);
    EXPECT_TRUE(Handle(chain, FrameOf(offsets)).empty());
    EXPECT_EQ(cardsim::OutputOffset(chain.Card(5)), Bytes(offsets.begin() + 5, offsets.end()));
    EXPECT_TRUE(cardsim::OutputOffset(chain.Card(4)).empty());
    cardsim::SSimCard loaded;
    ASSERT_TRUE(cardsim::LoadCard(cardsim::SaveCard(chain.Card(5)), loaded));
    EXPECT_EQ(cardsim::OutputOffset(loaded), Bytes(offsets.begin() + 5, offsets.end()));

    const Bytes kept0 = Kept(chain.Card(0));
    const Bytes kept5 = Kept(chain.Card(5));
    Bytes shortTable = table(0);
    shortTable[4] = 0x7F;
    shortTable.resize(1283);
    Bytes shortOffsets = offsets;
    shortOffsets[6] = 0x7F;
    shortOffsets.resize(68);
    Handle(chain, FrameOf(shortTable));
    Handle(chain, FrameOf(shortOffsets));
    EXPECT_EQ(Kept(chain.Card(0)), kept0);
    EXPECT_EQ(Kept(chain.Card(5)), kept5);
}

// A card's state file reads back to the same card; truncated, altered or
// oversized files are refused and leave the card as it was.
TEST(CardChain, StateFileRoundTripAndRefusals)
{
    cardsim::CCardChain chain("files", Shape());
    Handle(chain, FrameOf(ParamPack(2, cardpack::kParamWrite, 0xF2, 0, Bytes(256, 0x42))));
    Handle(chain, FrameOf(RegisterWritePack(2, 64, {153})));
    Handle(chain, FrameOf(TestModePack(2, 3, 1234)));
    const Bytes saved = cardsim::SaveCard(chain.Card(2));

    cardsim::SSimCard loaded;
    ASSERT_TRUE(cardsim::LoadCard(saved, loaded));
    EXPECT_EQ(saved, cardsim::SaveCard(loaded));

    const cardsim::SSimCard untouched = cardsim::MakeDefaultCard("files", 0, Shape());
    Bytes badMagic = saved;
    badMagic[0] = 'X';
    Bytes tooManyPages = saved;
    const size_t pagesAt = 4 + 4 + RCV_DETECT_DATA_SIZE + cardsim::kRegisterBytes + cardsim::kRegisterAreaBBytes + 10;
    tq::StoreU32LE(tooManyPages.data() + pagesAt, 0xFFFFFFFF);
    Bytes trailing = saved;
    trailing.push_back(0);
    std::vector<Bytes> refused = {badMagic, tooManyPages, trailing, {}};
    for (size_t cut : {size_t(3), size_t(8), size_t(100), pagesAt + 2, saved.size() - 1})
        refused.push_back(Bytes(saved.begin(), saved.begin() + long(cut)));
    for (const Bytes& bytes : refused) {
        cardsim::SSimCard card = untouched;
        EXPECT_FALSE(cardsim::LoadCard(bytes, card)) << bytes.size();
        EXPECT_EQ(cardsim::SaveCard(untouched), cardsim::SaveCard(card));
    }
}

// A version-1 state file (a byte image laid out by hand: the record, the
// register areas, counters, marks, one page, nothing after) loads; its card
// counts as running and ready; saved again it is a version-2 file that loads
// to the same card.
TEST(CardChain, VersionOneStateFileLoads)
{
    Bytes v1 = {'V', 'C', 'S', 'C', 1, 0, 0, 0};
    Bytes record(RCV_DETECT_DATA_SIZE, 0);
    record[rcvdetect::kTypeCode] = 56;
    record[rcvdetect::kStatusFlags] = 0x04;
    v1.insert(v1.end(), record.begin(), record.end());
    Bytes registers(cardsim::kRegisterBytes, 0);
    registers[90] = 'N';
    v1.insert(v1.end(), registers.begin(), registers.end());
    v1.insert(v1.end(), cardsim::kRegisterAreaBBytes, 0x11);
    v1.insert(v1.end(), {0x00, 0x01, 0x00, 0x00}); // frames received 256
    v1.insert(v1.end(), {0x07, 0x00, 0x00, 0x00}); // frame errors 7
    v1.insert(v1.end(), {1, 2});                   // marks
    v1.insert(v1.end(), {1, 0, 0, 0});             // one page
    v1.insert(v1.end(), {0x05, 0x1D});             // block 0x1D page 5
    v1.insert(v1.end(), cardflash::kPageSize, 0x33);

    cardsim::SSimCard card;
    ASSERT_TRUE(cardsim::LoadCard(v1, card));
    EXPECT_EQ(56, card.detect.bytes[rcvdetect::kTypeCode]);
    EXPECT_EQ(0x07, card.detect.bytes[rcvdetect::kStatusFlags]);
    EXPECT_EQ('N', card.registers[90]);
    EXPECT_EQ(0x11, card.registersB[255]);
    EXPECT_EQ(256u, card.framesReceived);
    EXPECT_EQ(7u, card.frameErrors);
    EXPECT_EQ(1, card.markNumber);
    EXPECT_EQ(2, card.markPosition);
    EXPECT_EQ(Bytes(cardflash::kPageSize, 0x33), PageBytes(card, 0x1D05));
    EXPECT_TRUE(card.sections.empty());

    const Bytes v2 = cardsim::SaveCard(card);
    EXPECT_EQ(2, v2[4]);
    cardsim::SSimCard again;
    ASSERT_TRUE(cardsim::LoadCard(v2, again));
    EXPECT_EQ(v2, cardsim::SaveCard(again));

    // A version-1 file has nothing after its pages.
    Bytes trailing = v1;
    trailing.insert(trailing.end(), {1, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_FALSE(cardsim::LoadCard(trailing, card));
}

// New cards are running and ready. Tagged sections round-trip in kind order;
// a file with a repeated kind, a section longer than what follows or beyond
// its cap, or more sections than a card keeps is refused.
TEST(CardChain, StateSections)
{
    cardsim::SSimCard card = cardsim::MakeDefaultCard("sections", 0, Shape());
    EXPECT_EQ(cardsim::kStatusRunning | cardsim::kStatusReady, card.detect.bytes[rcvdetect::kStatusFlags]);
    const Bytes plain = cardsim::SaveCard(card);
    card.sections[9] = {1, 2, 3};
    card.sections[2] = {};
    card.sections[5] = Bytes(300, 0xA5);
    const Bytes saved = cardsim::SaveCard(card);
    cardsim::SSimCard loaded;
    ASSERT_TRUE(cardsim::LoadCard(saved, loaded));
    EXPECT_EQ(card.sections, loaded.sections);
    EXPECT_EQ(saved, cardsim::SaveCard(loaded));
    // The sections follow the version-1 part, kind 2 first.
    ASSERT_GT(saved.size(), plain.size() + 8);
    EXPECT_EQ(2u, tq::LoadU32LE(saved.data() + plain.size()));
    EXPECT_EQ(0u, tq::LoadU32LE(saved.data() + plain.size() + 4));

    auto section = [](uint32_t kind, uint32_t length, size_t bytes) {
        Bytes s(8 + bytes, 0);
        tq::StoreU32LE(s.data(), kind);
        tq::StoreU32LE(s.data() + 4, length);
        return s;
    };
    auto with = [&plain](std::initializer_list<Bytes> parts) {
        Bytes out = plain;
        for (const Bytes& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    std::vector<Bytes> many;
    for (uint32_t k = 0; k <= cardsim::kMaxSections; ++k)
        many.push_back(section(k, 0, 0));
    Bytes tooMany = plain;
    for (const Bytes& p : many)
        tooMany.insert(tooMany.end(), p.begin(), p.end());
    const std::vector<Bytes> refused = {
        with({section(1, 1, 1), section(1, 1, 1)}),
        with({section(1, 10, 9)}),
        with({section(1, uint32_t(cardsim::kMaxSectionBytes + 1), 0)}),
        with({section(1, 0, 0), Bytes{1, 2, 3}}),
        tooMany,
    };
    for (const Bytes& bytes : refused) {
        cardsim::SSimCard untouched = cardsim::MakeDefaultCard("sections", 1, Shape());
        const Bytes before = cardsim::SaveCard(untouched);
        EXPECT_FALSE(cardsim::LoadCard(bytes, untouched)) << bytes.size();
        EXPECT_EQ(before, cardsim::SaveCard(untouched));
    }
}

// The options refuse values the chain cannot show as given.
TEST(CardChain, OptionsRefuseWhatCannotBeShown)
{
    const std::vector<std::vector<std::string>> refused = {
        {"--cards=0"}, {"--cards=257"}, {"--type=8"}, {"--type=2"}, {"--type=136"}, {"--type=300"},
        {"--name=../x"}, {"--name="}, {"--width=0"}, {"--modules=65"}, {"--drop=7,x"}, {"--late=-1"},
        {"--module-groups=0"}, {"--module-groups=9"},
        {"--cards=256", "--width=4096"}, {"--bogus"}, {"--journal=1"},
        {"--record=372:1"}, {"--record=0x80"}, {"--record=0x80:256"}, {"--record=-1:0"}, {"--record=0x80:1@x"},
        {"--record=0x80:1@4"}, {"--cards=2", "--record=0x80:1@2"}, {"--record=:1"}, {"--reload-queries=-1"},
        {"--reload-queries=1001"}, {"--save-busy"}, {"--save-busy=-1"}, {"--save-busy=1001"}, {"--save-busy=always"},
    };
    for (const auto& args : refused) {
        cardsim::SCardSimOptions o;
        std::string error;
        EXPECT_FALSE(cardsim::ParseCardSimOptions(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
    cardsim::SCardSimOptions o;
    std::string error;
    ASSERT_TRUE(cardsim::ParseCardSimOptions({"--name=west_2", "--cards=8", "--type=0x21", "--corrupt", "--drop=7,25",
                                              "--silent-from=3", "--late=20", "--journal", "--reload-queries=0",
                                              "--save-busy=12"},
                                             o, error))
        << error;
    EXPECT_EQ("west_2", o.name);
    EXPECT_EQ(8, o.shape.cards);
    EXPECT_EQ(33, o.shape.type);
    EXPECT_TRUE(o.switches.corruptAll);
    EXPECT_EQ((std::set<int>{7, 25}), o.switches.dropKinds);
    EXPECT_EQ(3, o.switches.silentFrom);
    EXPECT_EQ(20, o.switches.lateMs);
    EXPECT_EQ(0, o.switches.reloadQueries);
    EXPECT_TRUE(o.journal);
    EXPECT_EQ(1, cardsim::SCardSimOptions{}.switches.reloadQueries);
    EXPECT_EQ(12, o.switches.saveBusy);
    EXPECT_EQ(0, cardsim::SCardSimOptions{}.switches.saveBusy);
    ASSERT_TRUE(cardsim::ParseCardSimOptions({"--save-busy=never"}, o, error));
    EXPECT_EQ(cardsim::CCardChain::kSaveBusyNever, o.switches.saveBusy);
}

// Record bytes set every card, or one card, in the order given, at any
// offset of the record.
TEST(CardChain, RecordBytesFromTheCommandLine)
{
    cardsim::SCardSimOptions o;
    std::string error;
    ASSERT_TRUE(cardsim::ParseCardSimOptions({"--record=0x85:0xC4", "--record=0x80:1@2", "--record=371:7@0",
                                              "--record=0x85:0x04@3", "--cards=4"},
                                             o, error))
        << error;
    ASSERT_EQ(4u, o.records.size());
    EXPECT_EQ(0x80, o.records[1].offset);
    EXPECT_EQ(2, o.records[1].card);
    EXPECT_EQ(-1, o.records[0].card);
    cardsim::CCardChain chain("records", o.shape);
    cardsim::ApplyRecordBytes(o.records, chain);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const SRcvDetectData r = chain.DetectRecord(k);
        EXPECT_EQ(k == 3 ? 0x04 : 0xC4, r.bytes[0x85]);
        EXPECT_EQ(k == 2 ? 0x01 : 0x03, r.bytes[rcvdetect::kStatusFlags]);
        EXPECT_EQ(k == 0 ? 7 : 0, r.bytes[371]);
    }
}

// A card mask (kind 114, bitmap from byte 5, bit k for card k) speaks to the
// whole chain, whatever card index it carries: cards left out take no pack
// until a later mask selects them again, but answer the card queries and
// update queries that reach them, so a detection still walks the whole
// chain; a mask cut short is refused and leaves the selection. Upgrade
// mode, item lists, command 102 and the restart are taken without a frame
// error.
TEST(CardChain, CardMaskSelectsTheCardsThatListen)
{
    auto mask = [](std::initializer_list<int> cards, uint16_t index) {
        Bytes pack(268, 0);
        pack[0] = cardpack::kKindCardMask;
        tq::StoreU16BE(pack.data() + cardpack::kCardIndexBE, index);
        for (int k : cards)
            pack[5 + size_t(k / 8)] |= uint8_t(1u << (k % 8));
        return pack;
    };
    auto fill = [](uint8_t value) {
        return ParamPack(cardpack::kAllCards, cardpack::kParamWrite, 0x40, 0, Bytes(256, value));
    };
    cardsim::CCardChain chain("mask", Shape());
    const uint32_t taken = chain.Card(1).framesReceived;
    EXPECT_TRUE(Handle(chain, FrameOf(mask({0, 2}, 1))).empty());
    Handle(chain, FrameOf(fill(0x11)));
    Bytes cut = mask({1}, 0);
    cut.resize(200);
    Handle(chain, FrameOf(cut));
    Handle(chain, FrameOf(fill(0x22)));
    EXPECT_EQ(Bytes(256, 0x22), PageBytes(chain.Card(0), 0x4000));
    EXPECT_EQ(Bytes(256, 0xFF), PageBytes(chain.Card(1), 0x4000));
    EXPECT_EQ(Bytes(256, 0x22), PageBytes(chain.Card(2), 0x4000));
    EXPECT_EQ(taken, chain.Card(1).framesReceived);
    // Card 1, left out, and the cards beside it answer their card queries
    // with their own records, and all three the update query.
    for (int k = 0; k < 3; ++k) {
        const std::vector<cardsim::Frame> answer = Handle(chain, FrameOf(CardQueryPack(uint16_t(k))));
        ASSERT_EQ(1u, answer.size()) << k;
        EXPECT_EQ(0, std::memcmp(answer.front().data() + cardpack::kReplyDetectData, chain.DetectRecord(k).bytes,
                                 RCV_DETECT_DATA_SIZE))
            << k;
    }
    EXPECT_EQ(3u, Handle(chain, FrameOf(UpdateQueryPack())).size());
    EXPECT_EQ(Bytes(256, 0xFF), PageBytes(chain.Card(1), 0x4000)) << "a query writes nothing";

    Bytes all(268, 0);
    all[0] = cardpack::kKindCardMask;
    std::fill(all.begin() + 5, all.begin() + 261, 0xFF);
    Handle(chain, FrameOf(all));
    Handle(chain, FrameOf(fill(0x33)));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Bytes(256, 0x33), PageBytes(chain.Card(k), 0x4000)) << k;

    const uint32_t errors[3] = {chain.Card(0).frameErrors, chain.Card(1).frameErrors, chain.Card(2).frameErrors};
    Bytes upgradeMode(134, 0);
    upgradeMode[0] = cardpack::kKindSetting35;
    tq::StoreU16BE(upgradeMode.data() + cardpack::kCardIndexBE, cardpack::kAllCards);
    upgradeMode[5] = 0xFF;
    for (const Bytes& pack : {upgradeMode, ParamPack(cardpack::kAllCards, cardpack::kItemListSet, 0, 0),
                              ParamPack(cardpack::kAllCards, cardpack::kItemListClear, 0, 0),
                              ParamPack(cardpack::kAllCards, cardpack::kParamCommand102, 0, 0),
                              ParamPack(cardpack::kAllCards, cardpack::kParamRestart, 0, 0)})
        EXPECT_TRUE(Handle(chain, FrameOf(pack)).empty());
    // The three masks (the cut one counted by card 0, its index) aside.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(errors[k], chain.Card(k).frameErrors) << k;
}

// Protects the settings a card shows back: after an FPGA reload a card
// leaves as many card queries unanswered as it was told, then answers with
// status bit 2 until the next reload; a brightness ratio for every module
// becomes the card's brightness, one for a single module is only kept; the
// beacon reads as the identify mode and, off, leaves the test mode as sent.
TEST(CardChain, ReloadBrightnessAndBeacon)
{
    cardsim::CCardChain chain("settings", Shape());
    chain.SetReloadQueries(2);
    const auto status = [&](int k) { return chain.DetectRecord(k).bytes[rcvdetect::kStatusFlags]; };
    const uint8_t before = status(0);
    EXPECT_EQ(0, before & 0x04);
    const Bytes reload = ParamPack(0, cardpack::kParamRestart, 0, 0);
    EXPECT_TRUE(Handle(chain, FrameOf(reload)).empty());
    EXPECT_TRUE(Handle(chain, FrameOf(CardQueryPack(0))).empty());
    EXPECT_EQ(1u, Handle(chain, FrameOf(CardQueryPack(1))).size());   // card 1 was not reloaded
    EXPECT_TRUE(Handle(chain, FrameOf(CardQueryPack(0))).empty());
    const std::vector<cardsim::Frame> back = Handle(chain, FrameOf(CardQueryPack(0)));
    ASSERT_EQ(1u, back.size());
    EXPECT_EQ(before | 0x04, back[0][cardpack::kReplyDetectData + rcvdetect::kStatusFlags]);
    EXPECT_EQ(1u, Handle(chain, FrameOf(CardQueryPack(0))).size());
    chain.SetReloadQueries(0);
    Handle(chain, FrameOf(reload));
    EXPECT_EQ(before, status(0));
    EXPECT_EQ(1u, Handle(chain, FrameOf(CardQueryPack(0))).size());
    EXPECT_EQ(before | 0x04, status(0));

    const auto ratios = [](uint16_t module, uint16_t word) {
        Bytes pack(cardpack::kBrightRatioPackSize, 0);
        pack[0] = cardpack::kKindBrightRatio;
        tq::StoreU16BE(pack.data() + cardpack::kCardIndexBE, module);
        for (size_t m = 0; m < cardpack::kBrightRatioModules; ++m)
            if (module == 0xFFFF || m == module)
                for (size_t c = 0; c < 3; ++c)
                    tq::StoreU16LE(pack.data() + cardpack::kBrightRatioEntries + 8 * m + 2 * c, word);
        return pack;
    };
    Handle(chain, FrameOf(ratios(0xFFFF, 2048)));
    Handle(chain, FrameOf(ratios(5, 1000)));
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(2048, tq::LoadU16LE(chain.DetectRecord(k).bytes + rcvdetect::kCurrentBrightness));
        const Bytes& kept = chain.Card(k).sections.at(cardsim::kSectionBrightRatios);
        ASSERT_EQ(1024u, kept.size());
        EXPECT_EQ(1000, tq::LoadU16LE(kept.data() + 8 * 5 + 4));
        EXPECT_EQ(0, tq::LoadU16LE(kept.data()));
    }
    Bytes cut = ratios(0xFFFF, 4096);
    cut.resize(1032);
    const uint32_t errors = chain.Card(2).frameErrors;
    Handle(chain, FrameOf(cut));
    EXPECT_EQ(errors + 1, chain.Card(2).frameErrors);
    EXPECT_EQ(2048, tq::LoadU16LE(chain.DetectRecord(2).bytes + rcvdetect::kCurrentBrightness));

    Handle(chain, FrameOf(TestModePack(1, 0x0A, 2083333)));
    Bytes beacon(263, 0);
    beacon[0] = cardpack::kKindMarks;
    beacon[cardpack::kCommand] = cardpack::kMarkPosition;
    tq::StoreU16BE(beacon.data() + cardpack::kCardIndexBE, 1);
    beacon[6] = 1;
    Handle(chain, FrameOf(beacon));
    EXPECT_EQ(0x0B, chain.DetectRecord(1).bytes[rcvdetect::kTestMode]);
    beacon[6] = 0;
    Handle(chain, FrameOf(beacon));
    EXPECT_EQ(0x0A, chain.DetectRecord(1).bytes[rcvdetect::kTestMode]);
}

// Protects what a card's record shows of two writes: the luminance block
// (0xF1) gives the maximum brightness once written, to that card alone;
// the mode byte stands as it comes, mode 1 with the pattern bit and the code
// of byte 11 above it, and the beacon still shows over a pattern.
TEST(CardChain, LuminanceBlockAndTestPatternShowInTheRecord)
{
    cardsim::CCardChain chain("shown", Shape());
    EXPECT_EQ(1000, tq::LoadU16LE(chain.DetectRecord(1).bytes + rcvdetect::kMaxBrightness));
    Bytes luminance(256, 0);
    tq::StoreU16LE(luminance.data(), 3000);
    Handle(chain, FrameOf(ParamPack(1, cardpack::kParamWrite, cardflash::kColorBlock2, 0, luminance)));
    EXPECT_EQ(3000, tq::LoadU16LE(chain.DetectRecord(1).bytes + rcvdetect::kMaxBrightness));
    EXPECT_EQ(1000, tq::LoadU16LE(chain.DetectRecord(0).bytes + rcvdetect::kMaxBrightness));

    struct Row {
        uint8_t mode;
        uint8_t code;
        uint8_t shown;
    } rows[] = {{1, 19, 0x9D}, {1, 0, 0x05}, {1, 21, 0xAD}, {0, 21, 0x00}, {3, 0, 0x03}, {0x0A, 7, 0x0A}};
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.mode) * 100 + r.code);
        Bytes pack = TestModePack(2, r.mode, 2083333);
        pack[11] = r.code;
        Handle(chain, FrameOf(pack));
        EXPECT_EQ(r.shown, chain.DetectRecord(2).bytes[rcvdetect::kTestMode]);
        EXPECT_EQ(0x1F, chain.DetectRecord(2).bytes[rcvdetect::kTestPeriodBE]);
    }
    Bytes pattern = TestModePack(2, 1, 2083333);
    pattern[11] = 19;
    Handle(chain, FrameOf(pattern));
    Bytes beacon(263, 0);
    beacon[0] = cardpack::kKindMarks;
    beacon[cardpack::kCommand] = cardpack::kMarkPosition;
    tq::StoreU16BE(beacon.data() + cardpack::kCardIndexBE, 2);
    beacon[6] = 1;
    Handle(chain, FrameOf(beacon));
    EXPECT_EQ(0x9F, chain.DetectRecord(2).bytes[rcvdetect::kTestMode]);
}

// Protects the single packs a card takes: none of them counts as a frame
// error, and none changes what the card keeps.
TEST(CardChain, ControlPacksTaken)
{
    cardsim::CCardChain chain("controls", Shape());
    const Bytes keptBefore = Kept(chain.Card(0));
    std::vector<Bytes> packs;
    for (uint8_t kind : {18, 27, 47, 64, 0x61, 99, 124, 0x80, 0x81, 234}) {
        Bytes p(270, 0);
        p[0] = kind;
        packs.push_back(p);
    }
    Bytes area(263, 0);
    area[0] = cardpack::kKindMarks;
    area[cardpack::kCommand] = cardpack::kMarkArea;
    area[6] = 1;
    area[7] = 0x08;
    packs.push_back(area);
    for (const Bytes& p : packs) {
        SCOPED_TRACE(int(p[0]));
        EXPECT_TRUE(Handle(chain, FrameOf(p)).empty());
    }
    EXPECT_EQ(0u, chain.Card(0).frameErrors);
    EXPECT_EQ(keptBefore, Kept(chain.Card(0)));
}

// A processor's quick detection: every answering card gives the bytes of
// its information record (or, for sub-code 10, its module-state record, for
// sub-code 9 its update information) at the listed addresses, in chain
// order, whatever the card mask selected; a record the cards do not know is
// no quick detection; a list running past the pack is refused.
TEST(CardChain, QuickDetectionOfAProcessor)
{
    cardsim::CCardChain chain("quick", Shape());
    chain.SetSilentFrom(2);
    std::vector<std::vector<uint8_t>> answers;
    const std::vector<uint16_t> addresses = {rcvdetect::kTypeCode, rcvdetect::kSerialNumber, 371, 372, 0xFFFF};
    ASSERT_TRUE(chain.QuickDetect(QuickPack(addresses, -1, 1).data(), QuickPack(addresses, -1, 1).size(), answers));
    ASSERT_EQ(answers.size(), 2u);   // card 2 is silent
    for (int k = 0; k < 2; ++k) {
        const SRcvDetectData record = chain.DetectRecord(k);
        EXPECT_EQ(answers[size_t(k)], (std::vector<uint8_t>{record.bytes[rcvdetect::kTypeCode],
                                                            record.bytes[rcvdetect::kSerialNumber], record.bytes[371],
                                                            0, 0}));
    }

    const Bytes state = QuickPack({0, 8, 39}, cardpack::kQuickModuleState);
    ASSERT_TRUE(chain.QuickDetect(state.data(), state.size(), answers));
    ASSERT_EQ(answers.size(), 2u);
    const std::vector<uint8_t> record = chain.ModuleStateRecord(0);
    EXPECT_EQ(answers[0], (std::vector<uint8_t>{record[0], record[8], record[39]}));

    // A card mask that leaves card 0 out changes none of this: the records
    // still come from every answering card in chain order.
    Bytes mask(268, 0);
    mask[0] = cardpack::kKindCardMask;
    mask[5] = 0x02;
    Handle(chain, FrameOf(mask));
    ASSERT_TRUE(chain.QuickDetect(QuickPack(addresses, -1, 1).data(), QuickPack(addresses, -1, 1).size(), answers));
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0][0], chain.DetectRecord(0).bytes[rcvdetect::kTypeCode]);
    EXPECT_EQ(answers[0][1], chain.DetectRecord(0).bytes[rcvdetect::kSerialNumber]);
    EXPECT_EQ(answers[1][1], chain.DetectRecord(1).bytes[rcvdetect::kSerialNumber]);

    // The update information tells the program area: start 0x050000 and
    // length 0x123400 at bytes 21-22 and 23-24 (high bytes first).
    cardsim::SProgramOptions program;
    program.start = 0x050000;
    program.length = 0x123400;
    chain.SetProgramOptions(program);
    const Bytes update = QuickPack({21, 22, 23, 24}, cardpack::kQuickUpdateInfo);
    ASSERT_TRUE(chain.QuickDetect(update.data(), update.size(), answers));
    ASSERT_EQ(answers.size(), 2u);
    for (const std::vector<uint8_t>& answer : answers)
        EXPECT_EQ(answer, (std::vector<uint8_t>{0x05, 0x00, 0x12, 0x34}));

    const Bytes other = QuickPack({0}, 0x33);
    EXPECT_FALSE(chain.QuickDetect(other.data(), other.size(), answers));
    EXPECT_TRUE(answers.empty());
    const Bytes card = CardQueryPack(0);
    EXPECT_FALSE(chain.QuickDetect(card.data(), card.size(), answers));

    Bytes cut = QuickPack({1, 2, 3});
    cut.resize(cut.size() - 1);
    const uint32_t errors = chain.Card(0).frameErrors;
    EXPECT_TRUE(chain.QuickDetect(cut.data(), cut.size(), answers));
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(chain.Card(0).frameErrors, errors + 1);
}

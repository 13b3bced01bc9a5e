// The card chain's flash areas (kind-26 packs), its EEPROM packs and the
// parameter packs of a parameter send, in-process: what a card keeps of
// them, in its state file, and what it refuses.
#include "CardChain.h"
#include "CardFlashAreas.h"
#include "CardSimTestSupport.h"

#include "hvnnic/NicFrame.h"
#include "tqcommon/ByteReader.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Frame(const Bytes& pack)
{
    Bytes f(12);
    hvnnic::WriteCardAddresses(f.data());
    f.insert(f.end(), pack.begin(), pack.end());
    return f;
}

void Send(cardsim::CCardChain& chain, const Bytes& pack)
{
    const Bytes f = Frame(pack);
    chain.HandleFrame(f.data(), f.size());
}

// A kind-26 pack laid out by hand: command, bytes 6-7, length, then either
// the area byte at 14 or the data at 14 behind its 24-bit address at 7-9.
Bytes FlashPack(uint16_t card, uint8_t command, uint8_t b6, uint8_t b7, uint32_t length, uint8_t b14 = 0)
{
    Bytes p(128, 0);
    p[0] = 26;
    tq::StoreU16BE(p.data() + 3, card);
    p[5] = command;
    p[6] = b6;
    p[7] = b7;
    tq::StoreU32BE(p.data() + 10, length);
    p[14] = b14;
    return p;
}

Bytes DataPack(uint16_t card, uint32_t address, const Bytes& data)
{
    Bytes p(14 + std::max<size_t>(data.size(), 1024), 0);
    p[0] = 26;
    tq::StoreU16BE(p.data() + 3, card);
    p[5] = 1;
    p[7] = uint8_t(address >> 16);
    tq::StoreU16BE(p.data() + 8, uint16_t(address));
    tq::StoreU32BE(p.data() + 10, uint32_t(data.size()));
    std::copy(data.begin(), data.end(), p.begin() + 14);
    return p;
}

Bytes EepromPack(uint8_t kind, uint32_t address, const Bytes& data)
{
    Bytes p(270, 0);
    p[0] = kind;
    p[3] = p[4] = 0xFF;
    tq::StoreU32BE(p.data() + 6, address);
    tq::StoreU32BE(p.data() + 10, uint32_t(data.size()));
    std::copy(data.begin(), data.end(), p.begin() + 14);
    return p;
}

cardsim::SChainShape FlashShape()
{
    cardsim::SChainShape s;
    s.cards = 2;
    return s;
}

} // namespace

// Protects: an area opened on one card is cleared to 0xFF over its length,
// takes data ANDed in from the address of its first data pack, is kept on
// its close (over an earlier area of its name) and survives the state file;
// the other card keeps nothing.
TEST(CardFlashAreas, OpenDataCloseKeeps)
{
    cardsim::CCardChain chain("areas", FlashShape());
    Send(chain, FlashPack(1, 5, 15, 0, 3000));
    Send(chain, DataPack(1, 0x400000, Bytes(1024, 0x0F)));
    Send(chain, DataPack(1, 0x400000 + 1024, {0xF3, 0x3C}));
    EXPECT_TRUE(cardsim::LoadFlashAreas(chain.Card(1)).empty());   // open: nothing kept yet
    Send(chain, FlashPack(1, 3, 15, 0, 3000));
    cardsim::FlashAreas areas = cardsim::LoadFlashAreas(chain.Card(1));
    ASSERT_EQ(1u, areas.size());
    const Bytes& area = areas.at(cardsim::FlashAreaKey(15, 0, 0));
    ASSERT_EQ(3000u, area.size());
    EXPECT_EQ(Bytes(1024, 0x0F), Bytes(area.begin(), area.begin() + 1024));
    EXPECT_EQ((Bytes{0xF3, 0x3C, 0xFF}), Bytes(area.begin() + 1024, area.begin() + 1027));
    EXPECT_EQ(0xFF, area.back());
    EXPECT_TRUE(cardsim::LoadFlashAreas(chain.Card(0)).empty());
    EXPECT_EQ(1u, chain.TakeChanged().count(1));

    // A second table of the same name replaces the first; another name sits beside it.
    Send(chain, FlashPack(1, 5, 15, 0, 10));
    Send(chain, DataPack(1, 0x400000, Bytes(10, 0)));
    Send(chain, FlashPack(1, 3, 15, 0, 10));
    Send(chain, FlashPack(1, 5, 7, 1, 4));
    Send(chain, DataPack(1, 0x800000, {1, 2, 3, 4}));
    Send(chain, FlashPack(1, 3, 7, 1, 4));
    areas = cardsim::LoadFlashAreas(chain.Card(1));
    ASSERT_EQ(2u, areas.size());
    EXPECT_EQ(Bytes(10, 0), areas.at(cardsim::FlashAreaKey(15, 0, 0)));
    EXPECT_EQ((Bytes{1, 2, 3, 4}), areas.at(cardsim::FlashAreaKey(7, 1, 0)));

    cardsim::SSimCard loaded;
    ASSERT_TRUE(cardsim::LoadCard(cardsim::SaveCard(chain.Card(1)), loaded));
    EXPECT_EQ(areas, cardsim::LoadFlashAreas(loaded));
    EXPECT_EQ(0u, chain.Card(1).frameErrors - cardsim::MakeDefaultCard("areas", 1, FlashShape()).frameErrors);
}

// The ready bit (status bit 1) of card k's answer to a card query.
bool ReadyInAnswer(cardsim::CCardChain& chain, uint16_t k)
{
    const Bytes f = Frame(cardsimtest::CardQueryPack(k));
    const std::vector<cardsim::Frame> answers = chain.HandleFrame(f.data(), f.size());
    if (answers.size() != 1 || answers[0].size() <= cardpack::kReplyDetectData + rcvdetect::kStatusFlags)
        return false;
    return (answers[0][cardpack::kReplyDetectData + rcvdetect::kStatusFlags] & cardsim::kStatusReady) != 0;
}

// Protects: a card that kept an area answers the next N card queries not
// ready, then ready again; "never" keeps it not ready; the other card, and
// a close that keeps nothing, are not busy; without the switch a card is
// ready at once.
TEST(CardFlashAreas, BusyAfterKeepingAnArea)
{
    const auto keepArea = [](cardsim::CCardChain& chain, uint16_t card) {
        Send(chain, FlashPack(card, 5, 1, 1, 4));
        Send(chain, DataPack(card, 0, {1, 2, 3, 4}));
        Send(chain, FlashPack(card, 3, 1, 1, 4));
    };
    cardsim::CCardChain chain("busy", Shape());
    keepArea(chain, 1);
    EXPECT_TRUE(ReadyInAnswer(chain, 1));

    chain.SetSaveBusy(2);
    Send(chain, FlashPack(0, 3, 1, 1, 4));   // nothing open: nothing stored
    EXPECT_TRUE(ReadyInAnswer(chain, 0));
    keepArea(chain, 1);
    EXPECT_TRUE(ReadyInAnswer(chain, 0));
    EXPECT_FALSE(ReadyInAnswer(chain, 1));
    EXPECT_FALSE(ReadyInAnswer(chain, 1));
    EXPECT_TRUE(ReadyInAnswer(chain, 1));
    EXPECT_EQ(cardsim::kStatusRunning | cardsim::kStatusReady,
              chain.Card(1).detect.bytes[rcvdetect::kStatusFlags]);   // the kept record is untouched

    chain.SetSaveBusy(cardsim::CCardChain::kSaveBusyNever);
    keepArea(chain, 0);
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(ReadyInAnswer(chain, 0));
    EXPECT_TRUE(ReadyInAnswer(chain, 1));
}

// Protects: what a card refuses (a frame error, nothing kept): an area
// beyond the 32 MiB a card holds, data outside the open area, a close of
// another name; data and closes without an open area are taken and keep
// nothing; an area never closed is not in the card's state.
TEST(CardFlashAreas, RefusalsAndUnkeptTables)
{
    cardsim::CCardChain chain("refusals", FlashShape());
    const uint32_t before = chain.Card(0).frameErrors;
    Send(chain, DataPack(0, 0, {1, 2}));
    Send(chain, FlashPack(0, 3, 15, 0, 2));
    EXPECT_EQ(before, chain.Card(0).frameErrors);

    Send(chain, FlashPack(0, 5, 15, 0, uint32_t(cardsim::kMaxFlashAreaBytes) + 1));
    EXPECT_EQ(before + 1, chain.Card(0).frameErrors);
    Send(chain, FlashPack(0, 5, 15, 0, 16));
    Send(chain, DataPack(0, 0x100, Bytes(8, 0)));
    Send(chain, DataPack(0, 0x100 + 12, Bytes(8, 0)));   // past the area's 16 bytes
    Send(chain, DataPack(0, 0x0FF, Bytes(1, 0)));         // before its first data
    Send(chain, FlashPack(0, 3, 7, 0, 16));               // not the open area
    EXPECT_EQ(before + 4, chain.Card(0).frameErrors);
    EXPECT_TRUE(cardsim::LoadFlashAreas(chain.Card(0)).empty());
    EXPECT_EQ(0u, chain.Card(0).sections.count(cardsim::kSectionFlashAreas));

    // A section that is not whole, or claims more than it holds, is no area store.
    cardsim::FlashAreas out;
    Bytes section(8, 0);
    tq::StoreU32LE(section.data(), 1);
    EXPECT_FALSE(cardsim::ParseFlashAreaSection(section, out));
    section.resize(12, 0);
    tq::StoreU32LE(section.data() + 8, 5);
    EXPECT_FALSE(cardsim::ParseFlashAreaSection(section, out));
    section.insert(section.end(), 5, 0xAB);
    ASSERT_TRUE(cardsim::ParseFlashAreaSection(section, out));
    EXPECT_EQ(Bytes(5, 0xAB), out.at(0));
}

// Protects: the EEPROM packs write their data at their register address
// into every card; the parameter packs of a send are taken without a frame
// error; an EEPROM pack past the registers is refused.
TEST(CardFlashAreas, ParameterAndEepromPacks)
{
    cardsim::CCardChain chain("params", FlashShape());
    const uint32_t before = chain.Card(1).frameErrors;
    Send(chain, EepromPack(cardsim::kKindEepromParams, 77, {1, 2, 3, 4}));
    Send(chain, EepromPack(cardsim::kKindEepromInfo, 295, Bytes(22, 0x5A)));
    for (int k = 0; k < 2; ++k) {
        const auto& r = chain.Card(k).registers;
        EXPECT_EQ((Bytes{1, 2, 3, 4}), Bytes(r.begin() + 77, r.begin() + 81));
        EXPECT_EQ(Bytes(22, 0x5A), Bytes(r.begin() + 295, r.begin() + 317));
    }
    for (uint8_t kind : {0x03, 0x05, 0x10, 0x17, 0x18, 0x1C, 0x1F, 0x32, 0x37, 0x41, 0x73, 0x76, 0x7B, 0x7F, 0x83,
                         0x85, 0x86, 0x87}) {
        Bytes pack(300, 0);
        pack[0] = kind;
        pack[3] = pack[4] = 0xFF;
        Send(chain, pack);
    }
    EXPECT_EQ(before, chain.Card(1).frameErrors);
    Send(chain, EepromPack(cardsim::kKindEepromParams, 1020, {1, 2, 3, 4, 5}));
    EXPECT_EQ(before + 1, chain.Card(1).frameErrors);
}

// Protects: data packs that come with no area open are kept, at their
// addresses from 0 (0xFF between), as the pack-way area once a close pack of
// command 10 names the length, for the card they were sent to only; a
// second send replaces it; a close with nothing held keeps nothing; data
// past the named length is refused and counted. Direct frames of pixels
// (kinds 0x51 and 0x57) name no card: taken without an error.
TEST(CardFlashAreas, PackWayAreaAndDirectFrames)
{
    cardsim::CCardChain chain("packway", FlashShape());
    const uint32_t errors0 = chain.Card(0).frameErrors;
    const uint32_t errors1 = chain.Card(1).frameErrors;
    Send(chain, DataPack(1, 0, Bytes(1024, 0x11)));
    Send(chain, DataPack(1, 2048, {0x22, 0x33}));
    EXPECT_TRUE(cardsim::LoadFlashAreas(chain.Card(1)).empty());
    Bytes close = FlashPack(1, 10, 1, 0, 2050);
    Send(chain, close);
    cardsim::FlashAreas areas = cardsim::LoadFlashAreas(chain.Card(1));
    ASSERT_EQ(1u, areas.size());
    const Bytes& area = areas.at(cardsim::kPackWayAreaKey);
    ASSERT_EQ(2050u, area.size());
    EXPECT_EQ(Bytes(1024, 0x11), Bytes(area.begin(), area.begin() + 1024));
    EXPECT_EQ(Bytes(1024, 0xFF), Bytes(area.begin() + 1024, area.begin() + 2048));
    EXPECT_EQ((Bytes{0x22, 0x33}), Bytes(area.begin() + 2048, area.end()));
    EXPECT_TRUE(cardsim::LoadFlashAreas(chain.Card(0)).empty());
    EXPECT_EQ(1u, chain.TakeChanged().count(1));

    Send(chain, DataPack(1, 0, {0, 1, 2, 3}));
    Send(chain, FlashPack(1, 10, 1, 0, 4));
    EXPECT_EQ((Bytes{0, 1, 2, 3}), cardsim::LoadFlashAreas(chain.Card(1)).at(cardsim::kPackWayAreaKey));
    Send(chain, FlashPack(0, 10, 1, 0, 4));   // nothing held: nothing kept
    EXPECT_TRUE(cardsim::LoadFlashAreas(chain.Card(0)).empty());
    EXPECT_EQ(errors0, chain.Card(0).frameErrors);
    EXPECT_EQ(errors1, chain.Card(1).frameErrors);

    Send(chain, DataPack(0, 8, {1, 2, 3, 4}));
    Send(chain, FlashPack(0, 10, 1, 0, 10));   // the data ends past the length
    EXPECT_EQ(errors0 + 1, chain.Card(0).frameErrors);
    EXPECT_EQ(Bytes(10, 0xFF), cardsim::LoadFlashAreas(chain.Card(0)).at(cardsim::kPackWayAreaKey));

    for (uint8_t kind : {uint8_t(0x51), uint8_t(0x57)}) {
        Bytes direct(kind == 0x51 ? 1500 : 1497, 0);
        direct[0] = kind;
        tq::StoreU16BE(direct.data() + 3, 1);   // a column, not a card
        tq::StoreU16BE(direct.data() + 5, 3);
        Send(chain, direct);
    }
    EXPECT_EQ(errors0 + 1, chain.Card(0).frameErrors);
    EXPECT_EQ(errors1, chain.Card(1).frameErrors);
}

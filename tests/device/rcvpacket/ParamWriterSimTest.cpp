// The parameter writer end to end: the card simulator program's chain of
// four cards behind its virtual adapter, the raw-Ethernet device set on it,
// the card operations detecting the cards first, the writer on a virtual
// clock. What the cards kept is read back over the wire (flash blocks,
// registers) and from their state files, what went out from the journal,
// once the simulator stopped.
#include "rcvpacket/BasicParamSendAndWriter.h"

#include "../rcvlayout/shape/ShapeTestModels.h"

#include "support/CardSimChild.h"
#include "support/CardSimState.h"
#include "support/ReceiverOPFixture.h"
#include "support/TempHome.h"

#include "CardFlashAreas.h"
#include "SimCard.h"

#include "TQHVNDevice/CardFlashBlocks.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "receiver/ReceiverOP.h"
#include "manager/DeviceInfo.h"
#include "manager/DeviceSet.h"
#include "core/OperationTable.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using W = CBasicParamSendAndWriter;
constexpr int kCards = 4;

// One register write the writers make: address and bytes.
struct SRegisterWrite {
    uint32_t address;
    Bytes bytes;
};

Bytes Swapped(const uint8_t* e, size_t at) { return {e[at + 1], e[at]}; }
Bytes Range(const uint8_t* e, size_t from, size_t to) { return Bytes(e + from, e + to + 1); }
Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The registers a card holds after the EEPROM writers, laid out here from
// the EEPROM image and the parameter set as the card protocol gives them.
std::vector<SRegisterWrite> EepromRegisters(const uint8_t* e, CHWParamRcvGeneral& p, bool listedCard, bool current)
{
    uint8_t coef[2] = {};
    p.GetBrightAdjCoefForEeprom(coef);
    const bool relay = (p.frameParamBlock.flags & 1) != 0;
    std::vector<SRegisterWrite> w = {
        {64, Range(e, 19, 24)},
        {75, relay ? Bytes{e[25], e[88]} : Bytes{e[25]}},
        {77, Join({listedCard ? Bytes{0, 0, 0, e[30]} : Range(e, 27, 30), Swapped(e, 32), Swapped(e, 34),
                   Range(e, 36, 40)})},
        {111, {e[42]}},
        {113, {e[122]}},
        {124, {e[123]}},
        {125, {e[95]}},
        {126, Join({{e[98]}, Swapped(e, 100)})},
        {178, {e[75]}},
        {179, Range(e, 118, 121)},
        {206, Join({Swapped(e, 102), Swapped(e, 104), Swapped(e, 106), Swapped(e, 108), Swapped(e, 110),
                    Swapped(e, 112), Swapped(e, 114), Swapped(e, 116)})},
        {222, {coef[0], coef[1]}},
        {224, {e[124]}},
        {226, Join({Range(e, 66, 74), Range(e, 76, 87), Range(e, 89, 93), {0}, {e[94]}})},
    };
    Bytes thermal(22, 0);
    p.GetRcvThermalCaliInfoForEeprom(thermal.data(), 22);
    if (current) {
        Bytes info(24, 0);
        p.GetRcvCurrentInfoForEeprom(info.data());
        w.push_back({256, info});
    }
    w.push_back({295, thermal});
    return w;
}

// A fresh card's registers with the writes laid over them.
std::array<uint8_t, cardsim::kRegisterBytes> Overlay(const cardsim::SSimCard& fresh,
                                                      const std::vector<SRegisterWrite>& writes)
{
    std::array<uint8_t, cardsim::kRegisterBytes> r = fresh.registers;
    for (const SRegisterWrite& w : writes)
        std::copy(w.bytes.begin(), w.bytes.end(), r.begin() + w.address);
    return r;
}

class ParamWriterOnSim : public ::testing::Test {
protected:
    void TearDown() override
    {
        op.reset();
        set.Close();
        clock.reset();
    }

    // The chain `name` of four cards (with `extra` switches), journalled, the
    // set on it and every card detected; the virtual clock from then on.
    bool Start(const std::string& name, std::vector<std::string> extra = {})
    {
        chain = name;
        extra.push_back("--cards=4");
        extra.push_back("--journal");
        if (!sim.Start(name, extra) || !set.Open(name))
            return false;
        op = std::make_unique<CReceiverOP>(nullptr, set.Set()->GetInfoObject(), set.Set()->GetSetIO(), &table,
                                           [this](int32_t kind, float f) { progress.Add(kind, f); });
        SQuickDetectRcvsParam block;
        block.detectType = 5;
        block.count = 16;
        if (op->DetectAll(-1, -1, block) != 0 || block.count != kCards)
            return false;
        clock = std::make_unique<Clock>();
        return true;
    }
    // Stops the simulator; the cards' state and the journal.
    void Finish(std::vector<cardsim::SSimCard>& cards, std::vector<Bytes>* frames = nullptr)
    {
        op.reset();
        set.Close();
        ASSERT_EQ(0, sim.Stop());
        cards.assign(kCards, cardsim::SSimCard{});
        for (int k = 0; k < kCards; ++k)
            ASSERT_TRUE(tqtest::LoadCardState(chain, k, cards[size_t(k)]));
        if (frames) {
            ASSERT_TRUE(tqtest::ReadCardJournal(chain, *frames));
        }
    }
    cardsim::SSimCard Fresh(int k) { return cardsim::MakeDefaultCard(chain, k, cardsim::SChainShape{}); }

    // Each image the writer wrote reads back from its block of `card`.
    void ExpectBlocks(W& writer, int32_t card, const std::vector<std::pair<W::EFlashImage, uint8_t>>& images)
    {
        SBasicParamImages& i = writer.Images();
        auto read = [&](uint8_t block, const std::vector<uint8_t>& pages, const uint8_t* data) {
            for (uint8_t page : pages) {
                Bytes got(256, 0);
                ASSERT_EQ(0, op->ReadRcvBlock(0, 0, card, block, page, 256, got.data()));
                ASSERT_EQ(Bytes(data + 256 * page, data + 256 * (page + 1)), got) << "block " << int(block) << " page " << int(page);
            }
        };
        read(7, writer.ParamImagePages(), i.param.data);
        for (const auto& [image, block] : images) {
            const uint8_t* data = nullptr;
            unsigned pages = 0;
            switch (image) {
            case W::EFlashImage::Gamma: data = i.gamma.data; pages = i.gamma.PageCount(); break;
            case W::EFlashImage::HlgInterpolation: data = i.hlgInterpolation.data; pages = i.hlgInterpolation.PageCount(); break;
            case W::EFlashImage::BackupExOne: data = i.backupExOne.data; pages = i.backupExOne.PageCount(); break;
            case W::EFlashImage::DataRemapping: data = i.dataRemapping.data; pages = i.dataRemapping.PageCount(); break;
            case W::EFlashImage::AntiPixelSequence: data = i.antiPixelSequence.data; pages = i.antiPixelSequence.PageCount(); break;
            case W::EFlashImage::MultiModuleRoute: data = i.multiModuleRoute.data; pages = i.multiModuleRoute.PageCount(); break;
            default: FAIL() << "no reader for the image";
            }
            ASSERT_GT(pages, 0u) << "block " << int(block);
            std::vector<uint8_t> list;
            for (unsigned p = 0; p < pages; ++p)
                list.push_back(uint8_t(p));
            read(block, list, data);
        }
    }
    // Registers 64-253, 256-279 and 295-316 of `card` as read over the wire.
    void ExpectRegisters(int32_t card, const std::array<uint8_t, cardsim::kRegisterBytes>& expected)
    {
        for (const auto& [from, count] : {std::make_pair(64, 190), std::make_pair(256, 24), std::make_pair(295, 22)}) {
            Bytes got(size_t(count), 0);
            ASSERT_EQ(0, op->ReadRegisters(0, 0, card, uint32_t(from), count, got.data()));
            EXPECT_EQ(Bytes(expected.begin() + from, expected.begin() + from + count), got)
                << "card " << card << " registers from " << from;
        }
    }

    struct Clock {
        Clock() : scoped(&virt) {}
        tq::VirtualClock virt;
        tq::ScopedClock scoped;
    };

    tqtest::TempHome home;
    tqtest::CardSimChild sim;
    tqtest::CCardSimSet set;
    COperationTable table;
    tqtest::CProgressLog progress;
    std::string chain;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<CReceiverOP> op;
};

SProgressRange SendAndSave(uint32_t mode = W::kModeSendAndSave)
{
    SProgressRange w;
    w.id1 = mode;
    return w;
}

} // namespace

// Protects: send and save to every card of cards that announce both
// backups, the remapping sheet, multi-module routes and current
// information: the complete pack set arrives without a frame error, every
// image reads back from its block, the registers hold what the EEPROM
// writers sent, kind 7 ends at 1.0.
TEST_F(ParamWriterOnSim, SendAndSaveToEveryCard)
{
    ASSERT_TRUE(Start("pw-every", {"--record=0x40:1", "--record=0x41:8", "--record=0x50:0x83", "--record=0x70:1",
                                   "--record=0x1D:4"}));
    CHWParamRcvGeneral param;
    W writer(op.get());
    SProgressRange watcher = SendAndSave();
    ASSERT_EQ(0, writer.WriteBasicParam(&param, &watcher, -1, 0, nullptr, 0, 0));
    ASSERT_TRUE(writer.SupportsParamBackupExTwo());
    ASSERT_TRUE(writer.SupportsCurrentExchange());

    const std::vector<float> kind7 = progress.Of(W::kOperationKind);
    ASSERT_FALSE(kind7.empty());
    EXPECT_FLOAT_EQ(1.0f, kind7.back());
    EXPECT_TRUE(std::is_sorted(kind7.begin(), kind7.end()));

    ExpectBlocks(writer, 0,
                 {{W::EFlashImage::Gamma, 9}, {W::EFlashImage::HlgInterpolation, 215},
                  {W::EFlashImage::BackupExOne, 214}, {W::EFlashImage::DataRemapping, 59}, {W::EFlashImage::AntiPixelSequence, 231},
                  {W::EFlashImage::MultiModuleRoute, 233}});
    const uint8_t* e = writer.Images().eeprom.bytes;
    for (int32_t k : {0, 3})
        ExpectRegisters(k, Overlay(Fresh(int(k)), EepromRegisters(e, param, false, true)));

    std::vector<cardsim::SSimCard> cards;
    std::vector<Bytes> frames;
    Finish(cards, &frames);
    std::set<uint8_t> kinds;
    for (const Bytes& f : frames)
        if (f.size() > 12)
            kinds.insert(f[12]);
    for (uint8_t kind : {0x05, 0x10, 0x03, 0x1F, 0x32, 0x76, 0x73, 0x41, 0x83, 0x17, 0x37, 0x86, 0x1B, 0x2B})
        EXPECT_EQ(1u, kinds.count(kind)) << "kind " << int(kind);
    for (int k = 0; k < kCards; ++k) {
        EXPECT_EQ(uint32_t(k), cards[size_t(k)].frameErrors) << k;   // a fresh card's count
        for (uint8_t block : {7, 9, 215, 59, 231, 233})
            EXPECT_EQ(1u, cards[size_t(k)].flash.count(uint16_t(block << 8))) << "card " << k << " block " << int(block);
    }
}

// Protects: send and save to cards 1 and 3 of the port: they take the
// images, the card-memory block and the EEPROM data (address 77 in the
// listed-card form); cards 0 and 2 keep everything they had; no pack set
// goes out.
TEST_F(ParamWriterOnSim, SendAndSaveToListedCards)
{
    ASSERT_TRUE(Start("pw-listed"));
    CHWParamRcvGeneral param;
    W writer(op.get());
    SProgressRange watcher = SendAndSave();
    const int32_t listed[] = {1, 3};
    ASSERT_EQ(0, writer.WriteBasicParam(&param, &watcher, 0, 0, listed, 2, 0));
    EXPECT_FLOAT_EQ(1.0f, progress.Of(W::kOperationKind).back());
    ExpectBlocks(writer, 3, {{W::EFlashImage::Gamma, 9}, {W::EFlashImage::HlgInterpolation, 215}});
    const uint8_t* e = writer.Images().eeprom.bytes;
    for (int32_t k : {1, 3})
        ExpectRegisters(k, Overlay(Fresh(int(k)), EepromRegisters(e, param, true, false)));

    std::vector<cardsim::SSimCard> cards;
    std::vector<Bytes> frames;
    Finish(cards, &frames);
    for (const Bytes& f : frames) {
        if (f.size() > 12) {
            EXPECT_TRUE(f[12] == 6 || f[12] == 38 || f[12] == 25 || f[12] == 7) << "kind " << int(f[12]);
        }
    }
    // The cards not listed take nothing, the card-memory block included.
    for (int k : {0, 2}) {
        SCOPED_TRACE(k);
        cardsim::SSimCard kept = cards[size_t(k)];
        cardsim::SSimCard fresh = Fresh(k);
        kept.framesReceived = fresh.framesReceived = 0;
        kept.frameErrors = fresh.frameErrors = 0;
        EXPECT_EQ(cardsim::SaveCard(fresh), cardsim::SaveCard(kept));
    }
    for (int k : {1, 3})
        EXPECT_EQ(1u, cards[size_t(k)].flash.count(uint16_t((cardflash::kParamAreaBlock << 8) | 48))) << k;
}

// Protects: the EEPROM writers on one card chain and the send-only write's
// EEPROM packs on another leave equal registers but for 64 (the marker the
// packs do not carry); the send-only write changes no flash but the
// card-memory block.
TEST_F(ParamWriterOnSim, EepromWritersMatchTheEepromPacks)
{
    CHWParamRcvGeneral param;
    param.chipControlFactor = 2.2f;
    ASSERT_FALSE(param.IsSupportCurrentBrightAdj());
    std::vector<cardsim::SSimCard> byWriters;
    {
        ASSERT_TRUE(Start("pw-eeprom-a", {"--record=0x1D:4"}));
        W writer(op.get());
        SProgressRange watcher = SendAndSave();
        writer.SetWatcher(&watcher);
        writer.SetParamSet(&param);
        writer.SetTarget(-1, 0xFF, {0xFFFF});
        ASSERT_EQ(0, writer.PrepareFlashImages());
        ASSERT_EQ(0, writer.WriteEepromImage());
        ASSERT_EQ(0, writer.WriteEepromItems());
        ASSERT_EQ(0, writer.WriteEepromCurrentInfo());
        Finish(byWriters);
    }
    std::vector<cardsim::SSimCard> byPacks;
    {
        ASSERT_TRUE(Start("pw-eeprom-b", {"--record=0x1D:4"}));
        W writer(op.get());
        SProgressRange watcher = SendAndSave(W::kModeSendOnly);
        ASSERT_EQ(0, writer.WriteBasicParam(&param, &watcher, -1, 0, nullptr, 0, 0));
        EXPECT_FLOAT_EQ(1.0f, progress.Of(W::kOperationKind).back());
        Finish(byPacks);
    }
    for (int k = 0; k < kCards; ++k) {
        SCOPED_TRACE(k);
        std::array<uint8_t, cardsim::kRegisterBytes> a = byWriters[size_t(k)].registers;
        std::array<uint8_t, cardsim::kRegisterBytes> b = byPacks[size_t(k)].registers;
        EXPECT_NE(Fresh(k).registers, a);
        a[64] = b[64] = 0;
        EXPECT_EQ(a, b);
        std::set<uint16_t> fresh, now;
        for (const auto& [key, page] : Fresh(k).flash)
            fresh.insert(key);
        for (const auto& [key, page] : byPacks[size_t(k)].flash)
            if ((key >> 8) != cardflash::kParamAreaBlock)
                now.insert(key);
        EXPECT_EQ(fresh, now);
        EXPECT_TRUE(cardsim::LoadFlashAreas(byPacks[size_t(k)]).empty());
    }
}

// Protects: send and save of a shaped-module set: every card keeps the
// mapping table in its kind-26 area, byte for byte.
TEST_F(ParamWriterOnSim, ShapedModulesKeepTheirMappingTable)
{
    ASSERT_TRUE(Start("pw-shaped"));
    CHWParamRcvGeneral param;
    param.cabinetKind = 2;
    param.scanMode = 16;
    CShapeModuleData& d = *param.shapeModuleData;
    d.GetLayout()->GetTypeList()->Add(RowType(1, 20, 16, 20));
    d.GetLayout()->GetModuleList()->Add(Module(1, 0, 0, 20, 1, 5, 1, 20));
    W writer(op.get());
    SProgressRange watcher = SendAndSave();
    ASSERT_EQ(0, writer.WriteBasicParam(&param, &watcher, -1, 0, nullptr, 0, 0));
    const int64_t size = d.GetLayout()->GetMapTableSize();
    ASSERT_GT(size, 0);
    Bytes table(static_cast<size_t>(size), 0);
    d.GetLayout()->FillMapTable(table.data(), size);

    std::vector<cardsim::SSimCard> cards;
    Finish(cards);
    for (int k = 0; k < kCards; ++k) {
        const cardsim::FlashAreas areas = cardsim::LoadFlashAreas(cards[size_t(k)]);
        ASSERT_EQ(1u, areas.count(cardsim::FlashAreaKey(15, 0, 0))) << k;
        EXPECT_EQ(table, areas.at(cardsim::FlashAreaKey(15, 0, 0))) << k;
        EXPECT_EQ(uint32_t(k), cards[size_t(k)].frameErrors) << k;
    }
}

// What each card of a transfer takes: the capability tests over the cards in
// hand, the card memory limits, the card items made from card records and
// the module items made from module records.
#include "calibration/transfer/CaliDataIO.h"

#include "support/ReceiverOPFixture.h"

#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A card record with the bytes the transfer reads.
struct SCard {
    int32_t port = 0;
    int32_t card = 0;
    int32_t type = 33;
    int32_t width = 128;
    int32_t height = 64;
    uint8_t features = 0;   // 0xCC: bit 7 word format, bit 6 new format, bit 2 flash reads
    uint8_t memoryHigh = 0; // bits 2-1 of 0xD6
    uint8_t second = 0;     // 0xD7: bits 2-1 memory code, bit 4 high area
    uint8_t highModule = 0; // 0x100
    uint8_t shape = 0;      // 0x104: bit 6 extended module layout
};

SRcvCardRecord Make(const SCard& c)
{
    SRcvCardRecord r{};
    rcvcard::SetKeys(r, 0, c.port, c.card);
    rcvcard::SetI32(r, rcvcard::kTypeCode, c.type);
    rcvcard::SetI32(r, rcvcard::kWidth, c.width);
    rcvcard::SetI32(r, rcvcard::kHeight, c.height);
    rcvcard::SetU8(r, rcvcard::kFeatureFlags, c.features);
    rcvcard::SetU8(r, rcvcard::kLoadCodeBits, uint8_t(c.memoryHigh << 1));
    rcvcard::SetU8(r, rcvcard::kExtFlags, c.second);
    rcvcard::SetU8(r, rcvcard::kCapBit3, c.highModule);
    r.bytes[0x104] = c.shape;
    return r;
}

// Memory-size code c of a card: high half into 0xD6, low half into 0xD7.
SCard WithCode(SCard c, int code)
{
    c.memoryHigh = uint8_t(code / 4);
    c.second = uint8_t((c.second & ~0x06) | ((code % 4) << 1));
    return c;
}

// The transfer object of a fixture with the given cards in hand.
struct ItemsFixture {
    tqtest::CReceiverOPFixture f;
    CaliDataIO* io = nullptr;
    std::vector<SRcvCardRecord> records;

    ItemsFixture() { io = f.op->GetCaliDataIO(); }
    void Hand(const std::vector<SCard>& cards)
    {
        records.clear();
        for (const SCard& c : cards)
            records.push_back(Make(c));
        io->CardRecords().clear();
        for (SRcvCardRecord& r : records)
            io->CardRecords().push_back(&r);
    }
};

// A module entry of a module record.
SRcvModuleStateEntry Entry(uint8_t index, uint8_t group, uint8_t present, int32_t l, int32_t t, int32_t r, int32_t b)
{
    SRcvModuleStateEntry e{};
    e.bytes[rcvmodulestate::kModuleIndex] = index;
    e.bytes[rcvmodulestate::kModuleGroup] = group;
    e.bytes[rcvmodulestate::kPresent] = present;
    tq::StoreU32LE(e.bytes + rcvmodulestate::kLeft, uint32_t(l));
    tq::StoreU32LE(e.bytes + rcvmodulestate::kTop, uint32_t(t));
    tq::StoreU32LE(e.bytes + rcvmodulestate::kRight, uint32_t(r));
    tq::StoreU32LE(e.bytes + rcvmodulestate::kBottom, uint32_t(b));
    return e;
}

void AddModuleRecord(IReceiverInfo& store, int32_t port, int32_t card, int32_t width, int32_t height,
                     std::vector<SRcvModuleStateEntry> entries)
{
    auto* record = new SRcvModuleStateRecord;
    record->portIndex = port;
    record->rcvIndex = card;
    record->x = 100;
    record->y = 50;
    record->right = 100 + width;
    record->bottom = 50 + height;
    record->entries = std::move(entries);
    store.AddModuleState(record);
}

} // namespace

// Module items of both formats: the bounds of their byte counts, the length
// they come to, and which lists take them.
TEST(CaliDataIOItems, ModuleItemBuilders)
{
    ItemsFixture s;
    CaliDataIO& io = *s.io;
    const SRect rect{0, 0, 10, 7};
    EXPECT_EQ(hvn::E_BAD_ARG, io.AddModuleCoefItem(0, 2048, 0, 0, 10, 7, rect, 18));
    EXPECT_EQ(hvn::E_BAD_ARG, io.AddModuleCoefItem(0, 1, 0, 0, 10, 7, rect, 294930));
    EXPECT_EQ(hvn::E_BAD_ARG, io.AddModuleCoefItem(0, 1, 0, 0, 10, 7, rect, 0));
    EXPECT_EQ(hvn::E_BAD_ARG, io.AddModuleCoefItem(256, 1, 0, 0, 10, 7, rect, 18));
    EXPECT_EQ(0, io.Items().GetCount());

    ASSERT_EQ(0, io.AddModuleCoefItem(3, 2047, 1, 2, 10, 7, rect, 294929));
    ASSERT_EQ(1, io.Items().GetCount());
    EXPECT_EQ(131072u + 4 * 7, io.Items().GetItem(0)->m_itemMoudleDatas[0]->length);
    EXPECT_EQ(0, io.SecondItems().GetCount());

    // Both lists; the 4-byte form reaches further.
    EXPECT_EQ(hvn::E_BAD_ARG, io.AddModuleCoefItemBoth(3, 5, 0, 0, 10, 7, rect, 294930));
    ASSERT_EQ(0, io.AddModuleCoefItemBoth4(3, 5, 0, 0, 10, 7, rect, 589841));
    EXPECT_EQ(hvn::E_BAD_ARG, io.AddModuleCoefItemBoth4(3, 5, 0, 0, 10, 7, rect, 589842));
    EXPECT_EQ(32768u * 4 + 28, io.SecondItems().GetItem(0)->m_itemMoudleDatas[0]->length);
    ASSERT_EQ(0, io.AddModuleCoefItemBoth(3, 5, 0, 0, 10, 7, rect, 180)); // same ids: replaced, last
    const SRcvCoefItem* card = io.Items().GetItem(io.Items().FindItemIndex(3, 5));
    ASSERT_EQ(1u, card->m_itemMoudleDatas.size());
    EXPECT_EQ(10u * 8 + 28, card->m_itemMoudleDatas[0]->length);

    // Old format: 4 bytes a pixel, 8 on word-format cards (with wider bounds).
    s.Hand({{}});
    EXPECT_EQ(hvn::E_BAD_ARG, io.AddOldFormatModuleItem(0, 0, 0, 0, 1, 1, rect, 0x90012));
    ASSERT_EQ(0, io.AddOldFormatModuleItem(0, 0, 0, 0, 1, 1, rect, 0x90011));
    EXPECT_EQ(0x8000u * 4 + 4, io.Items().GetItem(io.Items().FindItemIndex(0, 0))->m_itemMoudleDatas[0]->length);
    SCard word;
    word.features = 0x80;
    s.Hand({word});
    ASSERT_EQ(0, io.AddOldFormatModuleItem(0, 0, 0, 0, 1, 1, rect, 0x480011));
    EXPECT_EQ(0x40000u * 8 + 4, io.Items().GetItem(io.Items().FindItemIndex(0, 0))->m_itemMoudleDatas[0]->length);
    EXPECT_EQ(hvn::E_BAD_ARG, io.AddOldFormatModuleItem(0, 0, 0, 0, 1, 1, rect, 0x480012));
}

// The two limits of a card's coefficient areas, from the card types or the
// cards' memory-size codes.
TEST(CaliDataIOItems, CardMemoryLimits)
{
    struct SRow {
        std::string name;
        std::vector<SCard> cards;
        int32_t first;
        int32_t second;
    };
    auto typed = [](int type, uint8_t features, int code) {
        SCard c;
        c.type = type;
        c.features = features;
        return WithCode(c, code);
    };
    const uint8_t kNew = 0x40;
    const std::vector<SRow> rows = {
        {"no card", {}, 0xC0000, 0xC0000},
        {"all 47/48/51/52 by type", {typed(47, kNew, 0), typed(52, kNew, 0), typed(48, kNew, 0), typed(51, kNew, 0)},
         0x200000, 0x180000},
        {"all 53/55 by type", {typed(53, kNew, 0), typed(55, kNew, 0)}, 0x200000, 0x200000},
        {"a code 0 among new-format 53/55", {typed(53, kNew, 0), typed(55, kNew, 3)}, 0x200000, 0x200000},
        {"mixed types, a code 0", {typed(53, kNew, 0), typed(47, kNew, 1)}, 1048576, 0xC0000},
        {"codes 2, new format", {typed(60, kNew, 2), typed(61, kNew, 2)}, 0x180000, 0x180000},
        {"smallest code holds", {typed(60, kNew, 5), typed(61, kNew, 2)}, 0x180000, 0x180000},
        {"codes 2, old format", {typed(60, 0, 2), typed(61, kNew, 2)}, 0xC0000, 0xC0000},
        {"code 15, old format", {typed(20, 0, 15)}, 0x400000, 0x400000},
        {"old format with a code 0", {typed(47, 0, 0), typed(48, 0, 0)}, 0xC0000, 0xC0000},
        {"new-format bit below type 28", {typed(27, kNew, 0)}, 0xC0000, 0xC0000},
    };
    ItemsFixture s;
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        s.Hand(row.cards);
        int32_t first = -1;
        int32_t second = -1;
        s.io->GetCardCoefLimits(first, second);
        EXPECT_EQ(row.first, first);
        EXPECT_EQ(row.second, second);
    }
    s.Hand({typed(47, 0, 0), typed(51, 0, 0)});
    int32_t first = 0;
    int32_t second = 0;
    s.io->GetTypeCoefLimits(first, second);
    EXPECT_EQ(0x200000, first);
    EXPECT_EQ(0x180000, second);
    s.io->GetDefaultCardCoefLimits(first, second);
    EXPECT_EQ(0xC0000, first);
    EXPECT_EQ(0xC0000, second);
}

// Card items: which cards get one, their length, and which are refused for
// their card's memory.
TEST(CaliDataIOItems, CardItemPreparations)
{
    ItemsFixture s;
    CaliDataIO& io = *s.io;
    SCard fits;
    fits.card = 0;
    fits.width = 1024;
    fits.height = 512;
    SCard tooLarge = fits;
    tooLarge.card = 1;
    tooLarge.width = 1025;
    SCard empty = fits;
    empty.card = 2;
    empty.height = 0;
    SCard huge = fits; // w x h beyond 32 bits
    huge.card = 3;
    huge.width = 0x10000;
    huge.height = 0x10000;
    s.Hand({fits, tooLarge, empty, huge});
    // Every card here lies inside this object from (0, 0), where its item is read.
    ASSERT_EQ(0, io.CaliInit(1024, 512, 0, false, false));
    EXPECT_EQ(0, io.PrepareStoreCardItems(false));
    ASSERT_EQ(1, io.Items().GetCount());
    EXPECT_EQ(0x80000 * 3, io.Items().GetItem(0)->length);
    EXPECT_EQ(1024, io.Items().GetItem(0)->rect.right);
    EXPECT_EQ(0, io.Items().GetItem(0)->rect.left);
    EXPECT_EQ(0, io.PrepareStoreCardItems(true));
    EXPECT_EQ(0x80000 * 4, io.Items().GetItem(0)->length);
    io.ClearAllItems();
    // Large cards pass the word and byte forms unrefused too (the limit is
    // never reached by a card that is skipped).
    s.Hand({WithCode(tooLarge, 15), WithCode(huge, 15)});
    EXPECT_EQ(0, io.PrepareWordCardItems(true));
    EXPECT_EQ(0, io.PrepareByteCardItems(true));
    EXPECT_EQ(0, io.Items().GetCount());

    // Word items: 256 x 256 brightness with every code 2.
    SCard word;
    word.width = 256;
    word.height = 256;
    word.type = 60;
    word.features = 0xC0;
    s.Hand({WithCode(word, 2)});
    ASSERT_EQ(0, io.PrepareWordCardItems(false));
    ASSERT_EQ(1, io.Items().GetCount());
    EXPECT_EQ(0x80000, io.Items().GetItem(0)->length);
    EXPECT_EQ(0, io.SecondItems().GetCount());
    EXPECT_EQ(0, io.PrepareStoreCardItems(false)); // word-format cards store 8 bytes a pixel
    EXPECT_EQ(0x80000, io.Items().GetItem(0)->length);
    io.ClearAllItems();

    // Byte items: brightness always fits; chroma is held to the first limit
    // (code 0, old format: 0xC0000 / 4 = 196608 pixels), earlier items kept.
    SCard small;
    small.card = 0;
    small.width = 256;
    small.height = 256;
    SCard big = small;
    big.card = 1;
    big.width = 1024;
    big.height = 512;
    s.Hand({small, big});
    EXPECT_EQ(0, io.PrepareByteCardItems(false));
    EXPECT_EQ(2, io.Items().GetCount());
    io.ClearAllItems();
    EXPECT_EQ(hvn::E_CHIP_UNSUPPORTED, io.PrepareByteCardItems(true));
    ASSERT_EQ(1, io.Items().GetCount());
    EXPECT_EQ(1, io.SecondItems().GetCount());
    EXPECT_EQ(256 * 256 * 4, io.Items().GetItem(0)->length);
    io.ClearAllItems();
    // Word chroma against the second limit.
    SCard wordChroma = word;
    wordChroma.width = 512;
    wordChroma.height = 512; // 0x40000 pixels, above 0x180000 / 8
    s.Hand({WithCode(word, 2), WithCode(wordChroma, 2)});
    s.records[1].bytes[rcvcard::kRcvIndex] = 1;
    EXPECT_EQ(hvn::E_CHIP_UNSUPPORTED, io.PrepareWordCardItems(true));
    EXPECT_EQ(1, io.Items().GetCount());
    EXPECT_EQ(1, io.SecondItems().GetCount());
}

// One module's area: the first usable entry with the module id becomes a
// module item (its byte budget capped by the format), a pair of the set and
// the one pending port.
TEST(CaliDataIOItems, ModuleAreaPreparation)
{
    ItemsFixture s;
    CaliDataIO& io = *s.io;
    AddModuleRecord(s.f.store, 2, 4, 400, 200,
                    {Entry(1, 3, 0, 0, 0, 200, 100),     // the id, but absent
                     Entry(1, 3, 1, 200, 0, 100, 100),   // the id, inverted
                     Entry(1, 3, 1, 200, 100, 400, 200), // the id, usable
                     Entry(2, 0, 1, 0, 0, 401, 10),      // past the card's width
                     Entry(40, 0, 1, 0, 0, 10, 10)});    // an id no transfer addresses
    io.AddPendingPort(9);
    ASSERT_EQ(0, io.PrepareModuleArea(false, true, 2, 4, 0x0103));
    ASSERT_EQ(1, io.Items().GetCount());
    const SRcvCoefItem* card = io.Items().GetItem(0);
    EXPECT_EQ(2, card->port);
    EXPECT_EQ(4, card->card);
    ASSERT_EQ(1u, card->m_itemMoudleDatas.size());
    EXPECT_EQ(94608u, card->m_itemMoudleDatas[0]->length); // 11776 x 8 + 100 x 4
    EXPECT_EQ(200, card->m_itemMoudleDatas[0]->rect.left);
    EXPECT_EQ(1, io.ModulePairs().Contains(1, 3));
    EXPECT_EQ(std::vector<int32_t>{2}, io.PendingPorts());
    EXPECT_EQ(0, io.SecondItems().GetCount());

    // The other builders by format and kind.
    ASSERT_EQ(0, io.PrepareModuleArea(true, false, 2, 4, 0x0103));
    EXPECT_EQ(20000u * 4 + 400, io.SecondItems().GetItem(0)->m_itemMoudleDatas[0]->length);
    ASSERT_EQ(0, io.PrepareModuleArea(true, true, 2, 4, 0x0103));
    EXPECT_EQ(94608u, io.SecondItems().GetItem(0)->m_itemMoudleDatas[0]->length);
    ASSERT_EQ(0, io.PrepareModuleArea(false, false, 2, 4, 0x0103));
    EXPECT_EQ(20000u * 4 + 400, io.Items().GetItem(0)->m_itemMoudleDatas[0]->length);
    EXPECT_EQ(1, io.ModulePairs().Size());

    // Refusals: no usable module with the id, ids past the pair range, no record.
    EXPECT_EQ(hvn::E_NO_USABLE_MODULE, io.PrepareModuleArea(false, true, 2, 4, 0x0200));
    EXPECT_EQ(hvn::E_NO_USABLE_MODULE, io.PrepareModuleArea(false, true, 2, 4, 0x2800));
    EXPECT_EQ(hvn::E_NO_USABLE_MODULE, io.PrepareModuleArea(false, true, 2, 4, 0x0109));
    EXPECT_EQ(hvn::E_NO_USABLE_MODULE, io.PrepareModuleArea(false, true, 2, 5, 0x0103));
    EXPECT_TRUE(io.PendingPorts().empty());
    EXPECT_EQ(0, io.ModulePairs().Contains(0, 40));

    // A card rectangle without area lists nothing usable.
    AddModuleRecord(s.f.store, 3, 0, 0, 10, {Entry(0, 0, 1, 0, 0, 1, 1)});
    EXPECT_EQ(hvn::E_NO_USABLE_MODULE, io.PrepareModuleArea(false, true, 3, 0, 0));
}

// The capability tests: every listed card must have the flag; an empty list
// (or one of null entries only) has none; the processor decides flash reads
// on network links.
TEST(CaliDataIOItems, CapabilityTests)
{
    struct SRow {
        std::string name;
        std::function<bool(const CaliDataIO&)> test;
        SCard with;
    };
    SCard flash;
    flash.features = 0x04;
    SCard wordFormat;
    wordFormat.features = 0x80;
    SCard newFormat;
    newFormat.type = 28;
    newFormat.features = 0x40;
    SCard highArea;
    highArea.second = 0x10;
    SCard highModule;
    highModule.highModule = 1;
    SCard large;
    large.second = 0x04;
    SCard type45;
    type45.type = 45;
    SCard extendedLayout;
    extendedLayout.shape = 0x40 | 0x01;
    const std::vector<SRow> rows = {
        {"flash reads", [](const CaliDataIO& io) { return io.AreRcvsFlashReadCapable(); }, flash},
        {"word format", [](const CaliDataIO& io) { return io.IsWordCoefFormat(); }, wordFormat},
        {"new format", [](const CaliDataIO& io) { return io.IsNewCoefFormat(); }, newFormat},
        {"high area", [](const CaliDataIO& io) { return io.IsHighCoefArea(); }, highArea},
        {"high module address", [](const CaliDataIO& io) { return io.IsHighModuleAddress(); }, highModule},
        {"large memory", [](const CaliDataIO& io) { return io.IsLargeCoefMemory(); }, large},
        {"type 45", [](const CaliDataIO& io) { return io.AreAllType45Cards(); }, type45},
        {"extended module layout", [](const CaliDataIO& io) { return io.IsAllExtendedModuleLayout(); },
         extendedLayout},
    };
    ItemsFixture s;
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        s.Hand({});
        EXPECT_FALSE(row.test(*s.io));
        s.io->CardRecords().push_back(nullptr);
        EXPECT_FALSE(row.test(*s.io));
        SCard other = row.with;
        other.card = 1;
        s.Hand({row.with, other});
        s.io->CardRecords().push_back(nullptr);
        EXPECT_TRUE(row.test(*s.io));
        s.Hand({row.with, SCard{}});
        EXPECT_FALSE(row.test(*s.io));
    }
    // The high coefficient area and the high module address are two flags.
    s.Hand({highArea});
    EXPECT_FALSE(s.io->IsHighModuleAddress());
    s.Hand({highModule});
    EXPECT_FALSE(s.io->IsHighCoefArea());
    // The layout flag is bit 6 alone: the shape byte's other bits are not it.
    SCard otherShapeBits;
    otherShapeBits.shape = 0xBF;
    s.Hand({otherShapeBits});
    EXPECT_FALSE(s.io->IsAllExtendedModuleLayout());

    s.Hand({type45, SCard{}});
    s.records[1].bytes[rcvcard::kRcvIndex] = 1;
    EXPECT_TRUE(s.io->IsType45Card(0, 0, 0));
    EXPECT_FALSE(s.io->IsType45Card(0, 0, 1));
    EXPECT_FALSE(s.io->IsType45Card(0, 0, 7));
}

// Flash reads need cards that serve them and, on a network link, a
// processor that passes them: Z and V always, S only when every unit says so.
TEST(CaliDataIOItems, FlashReadPath)
{
    struct SRow {
        int32_t deviceClass;
        int32_t processorType;
        bool available;
    };
    const SRow rows[] = {
        {51, 16, true},  // raw link: the cards decide
        {17, 2, true},
        {33, 4, true},
        {17, 1, false},  // S processor whose units are not known
        {17, 16, false},
    };
    SCard flash;
    flash.features = 0x04;
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.deviceClass * 100 + row.processorType);
        tqtest::CReceiverOPFixture f(row.deviceClass, row.processorType);
        CaliDataIO& io = *f.op->GetCaliDataIO();
        SRcvCardRecord card = Make(flash);
        io.CardRecords().push_back(&card);
        EXPECT_EQ(row.available, io.IsFlashReadAvailable());
        rcvcard::SetU8(card, rcvcard::kFeatureFlags, 0);
        EXPECT_FALSE(io.IsFlashReadAvailable());
    }
    tqtest::CReceiverOPFixture none(17, 2);
    none.processorInfo.ports = {};
    EXPECT_FALSE(none.op->GetCaliDataIO()->IsProcessorFlashReadCapable());
}

// The cards in hand come from the store by the sending unit, port and card.
TEST(CaliDataIOItems, SelectCardsFromTheStore)
{
    ItemsFixture s;
    s.f.processorInfo.ports = {1, 1};
    for (int32_t sender = 0; sender < 2; ++sender) {
        for (int32_t k = 0; k < 3; ++k) {
            auto* r = new SRcvCardRecord{};
            rcvcard::SetKeys(*r, sender, 0, k);
            s.f.store.AddReceiver(r);
        }
    }
    AddModuleRecord(s.f.store, 0, 1, 10, 10, {});
    ASSERT_EQ(0, s.io->SetSenderIndex(1));
    s.io->SelectCards(0, -1);
    EXPECT_EQ(3u, s.io->CardRecords().size());
    EXPECT_EQ(0u, s.io->ModuleRecords().size()); // the module record is sending unit 0's
    EXPECT_EQ(-1, s.io->CurrentCard());
    ASSERT_EQ(0, s.io->SetSenderIndex(0));
    s.io->SelectCards(0, 1);
    ASSERT_EQ(1u, s.io->CardRecords().size());
    EXPECT_EQ(1, rcvcard::RcvIndex(*s.io->CardRecords()[0]));
    EXPECT_EQ(1u, s.io->ModuleRecords().size());
}

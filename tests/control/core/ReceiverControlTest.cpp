// Protects the receiver control's names and queries: the card-type names
// and their groups, the driver-IC table derived from the device library's
// (four ids left out, one renamed, the order kept) and its predicates; the
// card lists, counts and maps copied out of the model (a later port of one
// global index replacing an earlier one, fibres and their fixed backups,
// negative ports), a card not held leaving the caller's record, and the
// parameter ids each once in ascending order.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "PortScene.h"
#include "TQHVNDevice/ChipTypeNames.h"

namespace {

using tqtest::CPortScene;

TEST(ReceiverNames, CardTypesShareNamesOnlyInTheirGroups)
{
    CReceiverControl c;
    EXPECT_NE(c.GetRcvTypeName(25), c.GetRcvTypeName(35));
    EXPECT_EQ(c.GetRcvTypeName(35), c.GetRcvTypeName(71));
    EXPECT_EQ(c.GetRcvTypeName(41), c.GetRcvTypeName(45));
    EXPECT_EQ(c.GetRcvTypeName(45), c.GetRcvTypeName(107));
    for (int32_t unknown : {26, 0, -1, 108, 1 << 30})
        EXPECT_EQ(c.GetRcvTypeName(unknown), "Unknown") << unknown;
    // Fifteen names for the eighteen codes.
    std::set<QString> names;
    for (int32_t code : {25, 27, 29, 31, 35, 41, 45, 53, 71, 72, 79, 84, 87, 89, 94, 95, 101, 107}) {
        EXPECT_NE(c.GetRcvTypeName(code), "Unknown") << code;
        names.insert(c.GetRcvTypeName(code));
    }
    EXPECT_EQ(names.size(), 15u);
}

TEST(ReceiverNames, DriverIcTableIsTheDeviceTableWithoutFourIds)
{
    CReceiverControl c;
    const auto& table = tqctl::ChipTypeNames();
    ASSERT_EQ(table.size(), 271u);
    EXPECT_EQ(table[0].id, 0);
    EXPECT_EQ(table[1].name, "Conventional serial(RGB)");
    EXPECT_EQ(table[2].name, "Conventional serial(R8G8B8)");
    // The device table's order, record for record, past the ids left out.
    const SChipTypeEntries device = GetChipTypeEntries();
    ASSERT_EQ(device.count, 275u);
    size_t k = 0;
    for (size_t i = 0; i < device.count; ++i) {
        const uint16_t id = device.items[i].id;
        if (id == 305 || id == 307 || id == 308 || id == 309)
            continue;
        ASSERT_LT(k, table.size());
        EXPECT_EQ(table[k].id, id);
        if (id != 95) {
            EXPECT_EQ(table[k].name, QString::fromUtf16(device.items[i].name)) << id;
        }
        ++k;
    }
    EXPECT_EQ(k, table.size());

    EXPECT_EQ(c.GetChipTypeName(0), "Conventional chip");
    EXPECT_EQ(c.GetChipTypeName(95), "DP5125/DP5125H");
    for (int32_t absent : {304, 305, 307, 308, 309, -1, 65536, 65536 + 95})
        EXPECT_TRUE(c.GetChipTypeName(absent).isEmpty()) << absent;
}

TEST(ReceiverNames, DriverIcGroupsAreExactlyTheirIds)
{
    CReceiverControl c;
    const std::set<int32_t> fccl{21, 22, 23, 26, 53, 58, 59, 215};
    const std::set<int32_t> special{26, 53, 58};
    const std::set<int32_t> xm{114, 269};
    for (int32_t id = -2; id <= 400; ++id) {
        EXPECT_EQ(c.IsFCCLChip(id), fccl.count(id) > 0) << id;
        EXPECT_EQ(c.IsFCCLChipSpecial(id), special.count(id) > 0) << id;
        EXPECT_EQ(c.IsXMChip(id), xm.count(id) > 0) << id;
    }
}

std::vector<std::string> Serials(const RcvStatusQList& list)
{
    std::vector<std::string> serials;
    for (const SReceiverStatus& card : list)
        serials.push_back(card.sSerialNum);
    return serials;
}

TEST(ReceiverQueries, ListsAndCountsOfTheModelsCards)
{
    CPortScene s;
    RcvStatusQList list{SReceiverStatus()};
    EXPECT_EQ(s.receivers.GetRcvList(list), 0);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(s.receivers.GetRcvCount(-1), 0);

    // Filed out of global order: port 3 (slot 1) sorts before port 2 (slot 2).
    for (int32_t i : {1, 0})
        s.AddCard(CPortScene::Mask(2, 5, 0, 2), i);
    s.AddCard(CPortScene::Mask(1, 134, 2, 3), 0);
    for (int32_t i : {0, 1, 2})
        s.AddCard(CPortScene::Mask(1, 134, 0, 0), i);
    EXPECT_EQ(s.receivers.GetRcvList(list), 6);
    EXPECT_EQ(Serials(list), (std::vector<std::string>{"card 0.0", "card 0.1", "card 0.2", "card 2.0", "card 2.1",
                                                        "card 3.0"}));
    EXPECT_EQ(s.receivers.GetRcvCount(-1), list.size());
    EXPECT_EQ(s.receivers.GetPrcRcvList(s.processor.QId(), list), 6);
    EXPECT_EQ(s.receivers.GetRcvCount(0), 3);
    EXPECT_EQ(s.receivers.GetRcvCount(1), 0);
    EXPECT_EQ(s.receivers.GetRcvCount(9), 0);

    // A later port (in port order) of the same global index replaces the
    // earlier one's cards in the list; the count still sees both.
    s.AddCard(CPortScene::Mask(5, 1, 0, 0), 7);
    EXPECT_EQ(s.receivers.GetRcvList(list), 4);
    EXPECT_EQ(Serials(list), (std::vector<std::string>{"card 0.7", "card 2.0", "card 2.1", "card 3.0"}));
    EXPECT_EQ(s.receivers.GetRcvCount(-1), 7);

    // Maps of one port; a negative port empties the caller's map.
    RcvStatusQMap map;
    EXPECT_EQ(s.receivers.GetPortRcvMap(2, map), 2);
    EXPECT_EQ(map.keys(), (QList<int32_t>{0, 1}));
    EXPECT_EQ(s.receivers.GetPrcPortRcvMap(s.processor.QId(), 3, map), 1);
    EXPECT_EQ(s.receivers.GetPortRcvMap(-1, map), 0);
    EXPECT_TRUE(map.isEmpty());
    s.receivers.GetPortRcvMap(2, map);
    EXPECT_EQ(s.receivers.GetPrcPortRcvMap(QUuid::createUuid(), 2, map), 0);
    EXPECT_TRUE(map.isEmpty());

    // One card: found, or the caller's record left as it was.
    SReceiverStatus card;
    EXPECT_TRUE(s.receivers.GetRcvInfo(2, 1, card));
    EXPECT_EQ(card.sSerialNum, "card 2.1");
    card.sSerialNum = "mine";
    EXPECT_FALSE(s.receivers.GetRcvInfo(2, 5, card));
    EXPECT_FALSE(s.receivers.GetRcvInfo(-1, 0, card));
    EXPECT_FALSE(s.receivers.GetRcvInfo(8, 0, card));
    EXPECT_EQ(card.sSerialNum, "mine");

    // Without a current processor: nothing.
    tqtest::SelectProcessors({});
    EXPECT_EQ(s.receivers.GetRcvList(list), 0);
    EXPECT_EQ(s.receivers.GetRcvCount(-1), 0);
    EXPECT_EQ(s.receivers.GetFiberRcvCount(0), 0);
    EXPECT_FALSE(s.receivers.GetRcvInfo(2, 1, card));
    EXPECT_EQ(s.receivers.GetPrcRcvList(s.processor.QId(), list), 4);  // named: still there
}

TEST(ReceiverQueries, FibresCountTheCardsOfTheirPorts)
{
    CPortScene s;
    for (int32_t i : {0, 1})
        s.AddCard(CPortScene::Mask(1, 134, 0, 0), i);
    s.AddCard(CPortScene::Mask(1, 134, 1, 1), 0);
    s.AddCard(CPortScene::Mask(2, 5, 0, 2), 0);
    for (int32_t i : {0, 1, 2, 3})
        s.AddCard(CPortScene::Mask(1, 134, 2, 3), i);
    EXPECT_EQ(s.receivers.GetFiberRcvCount(-1), 8);
    EXPECT_EQ(s.receivers.GetFiberRcvCount(0), 3);  // ports 0 and 1
    EXPECT_EQ(s.receivers.GetFiberRcvCount(1), 1);  // port 2
    EXPECT_EQ(s.receivers.GetFiberRcvCount(4), 4);  // fibre 1's fixed backup: port 3
    EXPECT_EQ(s.receivers.GetFiberRcvCount(2), 0);  // no fibre

    // The backup's list counts only while the fibre has its fixed backup.
    std::vector<SFiberPortInfo> fibers = CPortScene::Fibers();
    fibers[1].bHasFixedBackup = false;
    s.output->SetFiberPortList(fibers);
    EXPECT_EQ(s.receivers.GetFiberRcvCount(4), 0);
    EXPECT_EQ(s.receivers.GetFiberRcvCount(1), 1);
}

SReceiverStatus Typed(int32_t maker, int32_t family, int32_t product)
{
    SReceiverStatus card;
    card.manufacturerID = maker;
    card.productFamily = family;
    card.vardenKQSID = product;
    return card;
}

TEST(ReceiverQueries, ParamIdsOnceAscendingWithoutZero)
{
    CPortScene s;
    QList<int32_t> ids{99};
    s.receivers.GetParamIdList(ids);
    EXPECT_TRUE(ids.isEmpty());

    const SOutputMask port = CPortScene::Mask(1, 134, 0, 0);
    std::vector<SReceiverStatus> cards = {Typed(0x000A, 3, 0x45), Typed(0, 0, 0), Typed(0x000A, 3, 0x45),
                                          Typed(0x0002, 0x1FF, 0x12)};
    // A valid module with its own product id stands for the card's.
    SPModuleInfo module;
    module.bValid = true;
    module.vardenKQSID = 0x21;
    cards.push_back(Typed(0x000A, 3, 0x45));
    cards.back().moduleInfos[0] = module;
    for (size_t i = 0; i < cards.size(); ++i) {
        cards[i].sPortMask = port;
        cards[i].index = int32_t(i);
        s.cards->SetRcvStatus(port, cards[i]);
    }
    s.receivers.GetParamIdList(ids);
    EXPECT_EQ(ids, (QList<int32_t>{0x0002FF12, 0x000A0321, 0x000A0345}));
}

} // namespace

// The card and module items of a transfer: one card item per (port, card),
// module items replaced by id, and the largest lengths the senders size
// their buffers by.
#include "calibration/transfer/CoefItemList.h"

#include <gtest/gtest.h>

namespace {

SRect Rect(int32_t l, int32_t t, int32_t r, int32_t b) { return {l, t, r, b}; }

} // namespace

// Setting a card item again replaces it (modules and all) and puts it last.
TEST(CoefItemList, CardItemsReplacedByKey)
{
    CCCoefData list;
    list.SetItem(0, 1, Rect(0, 0, 10, 10), 100);
    list.SetItem(1, 1, Rect(0, 0, 20, 20), 400);
    list.AddModuleItem(0, 1, 2, 3, Rect(0, 0, 5, 5), 7);
    ASSERT_EQ(2, list.GetCount());
    ASSERT_EQ(1u, list.GetItem(0)->m_itemMoudleDatas.size());

    list.SetItem2(0, 1, Rect(0, 0, 30, 30), 900);
    ASSERT_EQ(2, list.GetCount());
    EXPECT_EQ(1, list.FindItemIndex(0, 1));
    EXPECT_EQ(900, list.GetItem(1)->length);
    EXPECT_TRUE(list.GetItem(1)->m_itemMoudleDatas.empty());
    EXPECT_EQ(0, list.FindItemIndex(1, 1));
    EXPECT_EQ(-1, list.FindItemIndex(1, 2));
    EXPECT_EQ(nullptr, list.GetItem(2));
    EXPECT_EQ(nullptr, list.GetItem(-1));
    for (uint64_t tick : list.GetItem(1)->m_lastSendTicks)
        EXPECT_EQ(0u, tick);
    EXPECT_EQ(32u, sizeof(list.GetItem(1)->m_lastSendTicks) / sizeof(uint64_t));

    list.Clear();
    EXPECT_EQ(0, list.GetCount());
}

// A module added twice with the same ids stays once: the newer item, last.
// A module of a card without an item makes one (length 0, no area).
TEST(CoefItemList, ModuleItemsReplacedByIds)
{
    CCCoefData list;
    list.AddModuleItem(2, 5, 1, 0, Rect(0, 0, 8, 8), 10);
    list.AddModuleItem(2, 5, 4, 0, Rect(8, 0, 16, 8), 20);
    list.AddModuleItem(2, 5, 1, 0, Rect(0, 8, 8, 16), 30);
    ASSERT_EQ(1, list.GetCount());
    const SRcvCoefItem* card = list.GetItem(0);
    EXPECT_EQ(0, card->length);
    ASSERT_EQ(2u, card->m_itemMoudleDatas.size());
    EXPECT_EQ(4, card->m_itemMoudleDatas[0]->idHigh);
    EXPECT_EQ(1, card->m_itemMoudleDatas[1]->idHigh);
    EXPECT_EQ(30u, card->m_itemMoudleDatas[1]->length);
    ASSERT_NE(nullptr, card->FindModuleItem(1, 0));
    EXPECT_EQ(8, card->FindModuleItem(1, 0)->rect.top);
    EXPECT_EQ(nullptr, card->FindModuleItem(1, 1));

    list.RemoveModuleItems(2, 5, 4, 0);
    EXPECT_EQ(1u, list.GetItem(0)->m_itemMoudleDatas.size());
}

// The largest lengths and the area of the first item that has them; a list
// without modules has a largest module length of 0.
TEST(CoefItemList, LargestLengths)
{
    CCCoefData list;
    SRect rect = Rect(9, 9, 9, 9);
    EXPECT_EQ(0, list.GetMaxItemLength(&rect));
    EXPECT_EQ(0u, list.GetMaxModuleLength(&rect));
    EXPECT_EQ(9, rect.left);

    list.SetItem(0, 0, Rect(0, 0, 1, 1), 50);
    list.SetItem(0, 1, Rect(0, 0, 2, 2), 80);
    list.SetItem(0, 2, Rect(0, 0, 3, 3), 80);
    EXPECT_EQ(0u, list.GetMaxModuleLength(&rect));
    EXPECT_EQ(80, list.GetMaxItemLength(&rect));
    EXPECT_EQ(2, rect.right);

    list.AddModuleItem(0, 0, 0, 0, Rect(0, 0, 4, 4), 64);
    list.AddModuleItem(0, 2, 0, 0, Rect(0, 0, 5, 5), 96);
    list.AddModuleItem(0, 2, 1, 0, Rect(0, 0, 6, 6), 96);
    EXPECT_EQ(96u, list.GetMaxModuleLength(&rect));
    EXPECT_EQ(5, rect.right);
}

#include "funccard/FuncCardInfo.h"
#include "core/FamilyFactories.h"

#include <gtest/gtest.h>

namespace {

SFuncCardInfo* Record(uint32_t processor, uint8_t port, int32_t card)
{
    auto* r = new SFuncCardInfo{};
    r->processorIndex = processor;
    r->port = port;
    r->cardIndex = card;
    return r;
}

} // namespace

// Adding a record with an existing key replaces it: the others keep their positions, the new one goes last.
TEST(FuncCardInfo, AddReplacesByKey)
{
    CFuncCardInfo info;
    EXPECT_EQ(0, info.AddInfo(nullptr));
    SFuncCardInfo* a = Record(0, 1, 0);
    SFuncCardInfo* b = Record(0, 1, 1);
    SFuncCardInfo* c = Record(0, 1, 2);
    EXPECT_EQ(1, info.AddInfo(a));
    EXPECT_EQ(1, info.AddInfo(b));
    EXPECT_EQ(1, info.AddInfo(c));
    SFuncCardInfo* b2 = Record(0, 1, 1);
    EXPECT_EQ(1, info.AddInfo(b2));
    ASSERT_EQ(3, info.GetCount());
    EXPECT_EQ(a, info.GetInfo(0));
    EXPECT_EQ(c, info.GetInfo(1));
    EXPECT_EQ(b2, info.GetInfo(2));
    EXPECT_EQ(nullptr, info.GetInfo(3));
    EXPECT_EQ(nullptr, info.GetInfo(-1));
    EXPECT_EQ(1, info.AddInfo(b2)); // the same record again is kept once
    EXPECT_EQ(3, info.GetCount());
}

// GetInfoEx matches by key with -1 as wildcard; RemoveInfos also takes 0xFF and 0xFFFF as wildcards.
TEST(FuncCardInfo, LookupAndRemoveByKey)
{
    CFuncCardInfo info;
    info.AddInfo(Record(0, 0, 0));
    info.AddInfo(Record(0, 2, 0));
    info.AddInfo(Record(1, 2, 3));
    info.AddInfo(Record(1, 3, 3));

    EXPECT_EQ(2u, info.GetInfoEx(-1, 2, -1)->port);
    EXPECT_EQ(1u, info.GetInfoEx(1, -1, 3)->processorIndex);
    EXPECT_EQ(nullptr, info.GetInfoEx(2, -1, -1));
    EXPECT_EQ(nullptr, info.GetInfoEx(0, 0xFF, -1)); // 0xFF is not a wildcard for the lookup

    EXPECT_EQ(0, info.RemoveInfos(5, -1, -1));
    EXPECT_EQ(1, info.RemoveInfos(0xFFFF, 0xFF, 3));
    EXPECT_EQ(2, info.GetCount());
    EXPECT_EQ(1, info.RemoveInfos(0, 0xFFFF, -1));
    EXPECT_EQ(0, info.GetCount());

    info.AddInfo(Record(0, 0, 0));
    EXPECT_EQ(1, info.ClearInfos());
    EXPECT_EQ(0, info.GetCount());
}

// The device set's factory hands out the record list and a clean-up that empties it.
TEST(FuncCardInfo, FactoryWithClearHook)
{
    SFuncCardInfoObject obj = CreateFuncCardInfo();
    ASSERT_NE(nullptr, obj.iface);
    auto* info = static_cast<CFuncCardInfo*>(obj.iface);
    info->AddInfo(Record(0, 0, 0));
    EXPECT_EQ(1, obj.iface->GetCount());
    obj.clearInfos();
    EXPECT_EQ(0, obj.iface->GetCount());
}

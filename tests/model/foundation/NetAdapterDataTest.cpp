#include <gtest/gtest.h>

#include "netadapter/NetAdapterData.h"

namespace {
SNetAdapterInfo Adapter(const char* name, const char* description, int32_t status)
{
    return SNetAdapterInfo{name, description, status};
}
const SNetAdapterInfo kEth0 = Adapter("eth0", "Wired (up)", 1000);
const SNetAdapterInfo kEth1 = Adapter("eth1", "Second (down)", 0xFFFF);
} // namespace

// The list reports a change only when entries or their order differ, and
// the stored list always becomes the new one.
TEST(NetAdapterData, ListChangeDetection)
{
    CNetAdapterData data;
    EXPECT_FALSE(data.SetAdapterList({}));
    EXPECT_TRUE(data.SetAdapterList({kEth0, kEth1}));
    EXPECT_FALSE(data.SetAdapterList({kEth0, kEth1}));
    EXPECT_TRUE(data.SetAdapterList({kEth1, kEth0}));  // same adapters, other order
    std::vector<SNetAdapterInfo> out{kEth0};
    EXPECT_EQ(data.GetAdapterList(out), (std::vector<SNetAdapterInfo>{kEth1, kEth0}));
    EXPECT_EQ(out.size(), 2u);
}

// A cable unplugged changes an entry's status: the list differs and the
// chosen adapter of that name takes the new description and status.
TEST(NetAdapterData, CurrentAdapterFollowsItsEntry)
{
    CNetAdapterData data;
    data.SetAdapterList({kEth0, kEth1});
    data.SetCurAdapter(kEth0);
    const SNetAdapterInfo unplugged = Adapter("eth0", "Wired (cable unplugged)", 0xFFFE);
    EXPECT_TRUE(data.SetAdapterList({unplugged, kEth1}));
    SNetAdapterInfo out;
    EXPECT_TRUE(data.GetCurAdapter(out));
    EXPECT_EQ(out, unplugged);
}

// Without a choice, or with a chosen adapter missing from the list, the
// result is false; the argument is untouched only when nothing was chosen.
TEST(NetAdapterData, CurrentAdapterAbsentCases)
{
    CNetAdapterData data;
    SNetAdapterInfo out = kEth1;
    EXPECT_FALSE(data.GetCurAdapter(out));
    EXPECT_EQ(out, kEth1);

    data.SetCurAdapter(kEth0);  // empty list
    EXPECT_FALSE(data.GetCurAdapter(out));
    EXPECT_EQ(out, kEth0);

    data.SetAdapterList({kEth1});
    out = SNetAdapterInfo{};
    EXPECT_FALSE(data.GetCurAdapter(out));
    EXPECT_EQ(out, kEth0);
}

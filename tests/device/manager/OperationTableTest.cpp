// Tests of the long-operation table.
#include <gtest/gtest.h>

#include "TQHVNDevice/ResultCodes.h"
#include "core/OperationTable.h"

namespace {

// A fresh table reports every kind idle, progress 0.0, result 1, not cancelled.
TEST(OperationTable, Defaults)
{
    COperationTable table;
    for (int32_t k = 0; k < kOperationKindCount; ++k) {
        EXPECT_TRUE(table.IsIdle(k));
        EXPECT_EQ(0.0f, table.GetProgress(k));
        EXPECT_EQ(1, table.GetResult(k));
        EXPECT_FALSE(table.IsCancelled(k));
    }
    EXPECT_TRUE(table.IsAllIdle());
}

// Begin resets the record; End keeps progress and result; begin + end reads as neutral idle.
TEST(OperationTable, BeginEndKeepsProgressAndResult)
{
    COperationTable table;
    ASSERT_EQ(0, table.Begin(5));
    EXPECT_FALSE(table.IsIdle(5));
    EXPECT_FALSE(table.IsAllIdle());
    table.SetProgress(5, 0.5f);
    table.SetResult(5, hvn::E_REPLY_TIMEOUT);
    ASSERT_EQ(0, table.End(5, true));
    EXPECT_TRUE(table.IsIdle(5));
    EXPECT_EQ(0.5f, table.GetProgress(5));
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, table.GetResult(5));
    EXPECT_TRUE(table.IsAllIdle());

    // End(kind, false) leaves it running.
    table.Begin(6);
    table.End(6, false);
    EXPECT_FALSE(table.IsIdle(6));
    // The control layer's reset: begin then end.
    table.Begin(6);
    table.End(6, true);
    EXPECT_TRUE(table.IsIdle(6));
    EXPECT_EQ(0.0f, table.GetProgress(6));
    EXPECT_EQ(1, table.GetResult(6));
}

// Only kind 13 can be cancelled, once; Begin and End clear the flag.
TEST(OperationTable, CancelOnlyKind13Once)
{
    COperationTable table;
    EXPECT_TRUE(table.Cancel(13));
    EXPECT_TRUE(table.IsCancelled(13));
    EXPECT_FALSE(table.Cancel(13));
    EXPECT_FALSE(table.Cancel(11));
    EXPECT_FALSE(table.IsCancelled(11));
    table.Begin(13);
    EXPECT_FALSE(table.IsCancelled(13));
    EXPECT_TRUE(table.Cancel(13));
    table.End(13, true);
    EXPECT_FALSE(table.IsCancelled(13));
}

// Test-and-begin refuses a second operation of a kind and reports whether all others were idle.
TEST(OperationTable, TryBeginIsAtomicTestAndBegin)
{
    COperationTable table;
    bool othersIdle = false;
    EXPECT_EQ(0, table.TryBegin(3, &othersIdle));
    EXPECT_TRUE(othersIdle);
    EXPECT_EQ(hvn::E_OP_RUNNING, table.TryBegin(3, &othersIdle));
    EXPECT_EQ(0, table.TryBegin(4, &othersIdle));
    EXPECT_FALSE(othersIdle);
}

// A kind outside 0..27 is refused and never used as an index.
TEST(OperationTable, KindOutsideTableIsRefused)
{
    COperationTable table;
    for (int32_t bad : {-1, 28, 1000, INT32_MIN}) {
        EXPECT_EQ(hvn::E_BAD_ARG, table.Begin(bad));
        EXPECT_EQ(hvn::E_BAD_ARG, table.TryBegin(bad, nullptr));
        EXPECT_EQ(hvn::E_BAD_ARG, table.End(bad, true));
        EXPECT_FALSE(table.IsIdle(bad));
        EXPECT_EQ(hvn::E_BAD_ARG, table.GetResult(bad));
        EXPECT_EQ(0.0f, table.GetProgress(bad));
        EXPECT_FALSE(table.Cancel(bad));
        EXPECT_FALSE(table.IsCancelled(bad));
        table.SetProgress(bad, 0.7f);
        table.SetResult(bad, 9);
    }
    EXPECT_TRUE(table.IsAllIdle());
}

} // namespace

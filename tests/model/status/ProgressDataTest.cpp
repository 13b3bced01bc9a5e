// The per-card progress table: fresh entries, the changed rules of the
// progress, state and finished setters, the phases, and keys never created
// by a setter.
#include <gtest/gtest.h>

#include "status/ProgressData.h"

namespace {

SRcvCardKey Key(int32_t slot, int32_t board, int32_t same, int32_t global, int32_t index)
{
    SRcvCardKey k;
    k.sPortMask = SOutputMask{slot, board, same, global};
    k.index = index;
    return k;
}

} // namespace

// A fresh entry reads -1 for states, 0 for progress and phases, not finished.
TEST(ProgressDataTest, FreshEntry)
{
    CProgressData table;
    const SRcvCardKey k = Key(0, 1, 0, 2, 3);
    table.InitProgressList({k, k});
    std::vector<SRcvCardKey> keys;
    table.GetProgressList(keys);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(table.GetRcvUpgradeState(&k), -1);
    EXPECT_EQ(table.GetRcvUpgradeCheckState(&k), -1);
    EXPECT_EQ(table.GetRcvConfigState(&k), -1);
    EXPECT_EQ(table.GetRcvConfigCheckState(&k), -1);
    EXPECT_EQ(table.GetRcvOverallState(&k), -1);
    EXPECT_EQ(table.GetRcvResultCode(&k), -1);
    EXPECT_EQ(table.GetRcvRetryCount(&k), -1);
    EXPECT_EQ(table.GetRcvUpgradeProgress(&k), 0.0f);
    EXPECT_EQ(table.GetRcvConfigCheckProgress(&k), 0.0f);
    EXPECT_EQ(table.GetRcvUpgradePhase(&k), 0);
    EXPECT_EQ(table.GetRcvConfigPhase(&k), 0);
    EXPECT_FALSE(table.IsRcvFinished(&k));

    // Re-initialising resets what was set.
    table.SetRcvResultCode(&k, 0);
    table.SetRcvConfigProgress(&k, 1.0f);
    table.InitProgressList({k});
    EXPECT_EQ(table.GetRcvResultCode(&k), -1);
    EXPECT_EQ(table.GetRcvConfigPhase(&k), 0);
    table.InitProgressList({});
    table.GetProgressList(keys);
    EXPECT_TRUE(keys.empty());
}

// Progress values and the phases they give, step by step.
TEST(ProgressDataTest, ProgressAndPhases)
{
    CProgressData table;
    const SRcvCardKey k = Key(0, 0, 0, 0, 0);
    table.InitProgressList({k});
    EXPECT_FALSE(table.SetRcvConfigProgress(&k, 0.0f));
    EXPECT_EQ(table.GetRcvConfigPhase(&k), 0);
    EXPECT_TRUE(table.SetRcvConfigProgress(&k, 0.5f));
    EXPECT_EQ(table.GetRcvConfigPhase(&k), 1);
    EXPECT_FALSE(table.SetRcvConfigProgress(&k, 0.5000005f));
    EXPECT_EQ(table.GetRcvConfigProgress(&k), 0.5f);
    EXPECT_TRUE(table.SetRcvConfigProgress(&k, 1.0f));
    EXPECT_EQ(table.GetRcvConfigPhase(&k), 2);
    EXPECT_TRUE(table.SetRcvConfigProgress(&k, 0.5f));
    EXPECT_EQ(table.GetRcvConfigPhase(&k), 1);
    // Values at or below 0 and above 1 leave the phase.
    EXPECT_TRUE(table.SetRcvConfigProgress(&k, -1.0f));
    EXPECT_TRUE(table.SetRcvConfigProgress(&k, 1.5f));
    EXPECT_EQ(table.GetRcvConfigPhase(&k), 1);

    table.InitProgressList({k});
    EXPECT_TRUE(table.SetRcvConfigCheckProgress(&k, 1.0f));
    EXPECT_EQ(table.GetRcvConfigCheckPhase(&k), 2);
    EXPECT_EQ(table.GetRcvConfigPhase(&k), 0);
    EXPECT_TRUE(table.SetRcvConfigProgress(&k, 0.9999995f));
    EXPECT_EQ(table.GetRcvConfigPhase(&k), 2);

    // The upgrade task's progress never finishes a card; the card's own does.
    EXPECT_TRUE(table.SetRcvUpgradeProgress(&k, 1.0f));
    EXPECT_EQ(table.GetRcvUpgradePhase(&k), 0);
    EXPECT_TRUE(table.SetRcvUpgradeProgress(&k, 0.3f));
    EXPECT_EQ(table.GetRcvUpgradePhase(&k), 1);
    EXPECT_TRUE(table.SetRcvUpgradeCheckProgress(&k, 1.0f));
    EXPECT_EQ(table.GetRcvUpgradePhase(&k), 2);
    EXPECT_TRUE(table.SetRcvUpgradeProgress(&k, 0.4f));
    EXPECT_EQ(table.GetRcvUpgradePhase(&k), 1);
}

// Integer and finished setters answer true exactly when they store.
TEST(ProgressDataTest, StateAndFinishedSetters)
{
    CProgressData table;
    const SRcvCardKey k = Key(1, 1, 1, 1, 1);
    table.InitProgressList({k});
    EXPECT_FALSE(table.SetRcvFinished(&k, false));
    EXPECT_TRUE(table.SetRcvFinished(&k, true));
    EXPECT_FALSE(table.SetRcvFinished(&k, true));
    EXPECT_TRUE(table.IsRcvFinished(&k));
    EXPECT_TRUE(table.SetRcvFinished(&k, false));
    EXPECT_FALSE(table.SetRcvUpgradeState(&k, -1));
    EXPECT_TRUE(table.SetRcvUpgradeState(&k, 0));
    EXPECT_TRUE(table.SetRcvUpgradeCheckState(&k, 4));
    EXPECT_TRUE(table.SetRcvConfigState(&k, 0));
    EXPECT_TRUE(table.SetRcvConfigCheckState(&k, 0));
    EXPECT_TRUE(table.SetRcvOverallState(&k, 0));
    EXPECT_TRUE(table.SetRcvRetryCount(&k, 2));
    EXPECT_FALSE(table.SetRcvRetryCount(&k, 2));
    EXPECT_EQ(table.GetRcvUpgradeCheckState(&k), 4);
    EXPECT_EQ(table.GetRcvRetryCount(&k), 2);
}

// Keys that InitProgressList did not list (and a null key): setters answer
// false, getters 0, and no entry appears.
TEST(ProgressDataTest, UnknownKeysAreNeverCreated)
{
    CProgressData table;
    const SRcvCardKey known = Key(0, 0, 0, 0, 0);
    const SRcvCardKey unknown = Key(0, 0, 0, 0, 1);
    table.InitProgressList({known});
    for (const SRcvCardKey* k : {&unknown, static_cast<const SRcvCardKey*>(nullptr)}) {
        EXPECT_FALSE(table.SetRcvUpgradeProgress(k, 0.5f));
        EXPECT_FALSE(table.SetRcvConfigCheckProgress(k, 0.5f));
        EXPECT_FALSE(table.SetRcvResultCode(k, 3));
        EXPECT_FALSE(table.SetRcvFinished(k, true));
        EXPECT_EQ(table.GetRcvResultCode(k), 0);
        EXPECT_EQ(table.GetRcvUpgradeState(k), 0);
        EXPECT_EQ(table.GetRcvConfigProgress(k), 0.0f);
        EXPECT_FALSE(table.IsRcvFinished(k));
    }
    std::vector<SRcvCardKey> keys;
    table.GetProgressList(keys);
    EXPECT_EQ(keys.size(), 1u);
    table.ClearProgressList();
    EXPECT_FALSE(table.SetRcvResultCode(&known, 3));
}

// Keys come out sorted field by field as signed numbers.
TEST(ProgressDataTest, KeysInOrder)
{
    CProgressData table;
    table.InitProgressList({Key(1, 0, 0, 0, 0), Key(0, 2, 0, 0, 0), Key(0, -1, 0, 0, 0), Key(0, 2, 0, 0, -3),
                            Key(-1, 9, 9, 9, 9), Key(0, 2, 0, -1, 5)});
    std::vector<SRcvCardKey> keys;
    table.GetProgressList(keys);
    const std::vector<SRcvCardKey> expected = {Key(-1, 9, 9, 9, 9), Key(0, -1, 0, 0, 0), Key(0, 2, 0, -1, 5),
                                               Key(0, 2, 0, 0, -3), Key(0, 2, 0, 0, 0), Key(1, 0, 0, 0, 0)};
    EXPECT_EQ(keys, expected);
}

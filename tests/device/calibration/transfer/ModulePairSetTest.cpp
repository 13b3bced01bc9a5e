// The module pair set: the fixed walking order every module programming
// phase relies on, the range of pairs it keeps, and the walk's edges.
#include "calibration/transfer/ModulePairSet.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Every pair the documented pattern (Begin, then GetNext until it says no
// more) delivers.
std::vector<std::pair<int, int>> Walk(CModulePairSet& set)
{
    std::vector<std::pair<int, int>> out;
    if (!set.Begin(CModulePairSet::kWalkInOrder))
        return out;
    SModulePair pair;
    bool more = true;
    for (int guard = 0; more && guard < 300; ++guard) {
        more = set.GetNext(pair);
        out.emplace_back(pair.index, pair.group);
    }
    return out;
}

} // namespace

// Groups from 7 down to 0, indexes ascending within a group, whatever the
// order of insertion; the last pair comes with the call that says no more.
TEST(ModulePairSet, WalksInFixedOrder)
{
    CModulePairSet set;
    EXPECT_EQ(1, set.Add(5, 0));
    EXPECT_EQ(1, set.Add(0, 7));
    EXPECT_EQ(1, set.Add(3, 7));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 7}, {3, 7}, {5, 0}}), Walk(set));

    CModulePairSet corners;
    corners.Add(31, 0);
    corners.Add(31, 7);
    corners.Add(0, 0);
    corners.Add(uint64_t(4) << 32 | 17); // packed: index 17, group 4
    EXPECT_EQ((std::vector<std::pair<int, int>>{{31, 7}, {17, 4}, {0, 0}, {31, 0}}), Walk(corners));

    // From a given pair on.
    ASSERT_TRUE(corners.Begin(CModulePairSet::kWalkInOrder));
    EXPECT_TRUE(corners.NextFrom(17, 4));
    EXPECT_EQ(0, corners.Cursor().index);
    EXPECT_EQ(0, corners.Cursor().group);
    EXPECT_FALSE(corners.NextFrom(31, 0));
}

// Pairs outside index 0..31 or group 0..7 are refused; a pair is held once.
TEST(ModulePairSet, RangeAndDuplicates)
{
    CModulePairSet set;
    const std::pair<int, int> refused[] = {{32, 0}, {0, 8}, {-1, 0}, {0, -1}, {1 << 30, 3}};
    for (const auto& p : refused) {
        SCOPED_TRACE(p.first);
        EXPECT_EQ(0, set.Add(p.first, p.second));
    }
    EXPECT_EQ(0, set.Size());
    EXPECT_EQ(1, set.Add(2, 3));
    EXPECT_EQ(1, set.Add(2, 3));
    EXPECT_EQ(1, set.Size());
    EXPECT_EQ(1, set.Contains(2, 3));
    EXPECT_EQ(0, set.Contains(3, 2));
}

// The walk's edges: an empty set, a single last pair, a mode that walks
// nothing; Clear keeps the storage, Free lets it go, both reset the walk.
TEST(ModulePairSet, EdgesOfTheWalk)
{
    CModulePairSet set;
    EXPECT_FALSE(set.Begin(CModulePairSet::kWalkInOrder));
    SModulePair pair{5, 5};
    EXPECT_FALSE(set.GetNext(pair));
    EXPECT_EQ(-1, pair.index);
    EXPECT_EQ(-1, pair.group);

    set.Add(31, 0);
    ASSERT_TRUE(set.Begin(CModulePairSet::kWalkInOrder));
    EXPECT_FALSE(set.GetNext(pair));
    EXPECT_EQ(31, pair.index);
    EXPECT_EQ(0, pair.group);
    EXPECT_EQ(31, set.Cursor().index); // the cursor stays on the pair handed out

    EXPECT_FALSE(set.Begin(0));
    EXPECT_FALSE(set.GetNext(pair));
    EXPECT_FALSE(set.NextFrom(-1, -1));
    EXPECT_EQ(-1, set.Cursor().index);

    for (int i = 0; i < 20; ++i)
        set.Add(i, 1);
    ASSERT_TRUE(set.Begin(CModulePairSet::kWalkInOrder));
    set.Clear();
    EXPECT_EQ(0, set.Size());
    EXPECT_EQ(0, set.Mode());
    EXPECT_EQ(-1, set.Cursor().index);
    EXPECT_GE(set.Capacity(), 21u);
    set.Add(1, 1);
    set.Free();
    EXPECT_EQ(0, set.Size());
    EXPECT_EQ(0u, set.Capacity());
}

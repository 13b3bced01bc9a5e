// The cabinet store against an ordered map: after any mix of additions,
// replacements that move a cabinet to another port, and removals, the id
// order, the per-port lists and the lookups agree with the map.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "cabinet/CabinetStore.h"

namespace {

// Walks the map in key order and expects At(n) to give the same sequence, then rebuilds the id
// list of each port from that walk, so ForPort has to visit ids in ascending order too. Ports -1
// and 5 lie outside the 0 to 4 used by the test and must come out empty.
void ExpectSameAs(const CCabinetStore& store, const std::map<SUUID, SCabinetInfo>& reference)
{
    ASSERT_EQ(store.Size(), reference.size());
    size_t n = 0;
    std::map<int32_t, std::vector<SUUID>> ports;
    for (const auto& entry : reference) {
        EXPECT_EQ(store.At(n).id, entry.first);
        EXPECT_EQ(store.At(n).PortIndex, entry.second.PortIndex);
        ports[entry.second.PortIndex].push_back(entry.first);
        ++n;
    }
    for (int32_t port = -1; port < 6; ++port) {
        std::vector<SUUID> listed;
        store.ForPort(port, [&](const SCabinetInfo& c) { listed.push_back(c.id); });
        EXPECT_EQ(listed, ports[port]) << port;
        EXPECT_EQ(store.CountOnPort(port), ports[port].size());
    }
}

} // namespace

TEST(CabinetStoreTest, AgreesWithAnOrderedMap)
{
    std::mt19937 rng(7);
    CCabinetStore store;
    std::map<SUUID, SCabinetInfo> reference;
    for (int step = 0; step < 3000; ++step) {
        SUUID id;
        // 200 values times 2 give 400 possible ids for 3000 steps, so replacements and successful
        // removals are frequent. Ids equal in Data1 but not in Data4 also test the ordering beyond
        // the first field.
        id.Data1 = rng() % 200;
        id.Data4[0] = uint8_t(rng() % 2);
        if (rng() % 3 == 0) {
            SCabinetInfo removed;
            const bool had = reference.erase(id) > 0;
            EXPECT_EQ(store.Remove(id, &removed), had);
            if (had) {
                EXPECT_EQ(removed.id, id);
            }
        } else {
            SCabinetInfo c;
            c.id = id;
            c.PortIndex = int32_t(rng() % 5);
            // The step number identifies the latest Put, so the lookup below detects a stale
            // record.
            c.ZOrder = step;
            store.Put(c);
            reference[id] = c;
        }
        const SCabinetInfo* found = store.Find(id);
        ASSERT_EQ(found != nullptr, reference.count(id) > 0);
        if (found) {
            EXPECT_EQ(found->ZOrder, reference[id].ZOrder);
        }
        if (step % 500 == 0)
            ExpectSameAs(store, reference);
    }
    ExpectSameAs(store, reference);

    std::vector<SCabinetInfo> sorted;
    for (const auto& entry : reference)
        sorted.push_back(entry.second);
    CCabinetStore copy;
    // The map hands out its records in ascending id order, so the list is already sorted when it
    // is loaded in bulk.
    copy.AssignSorted(sorted);
    ExpectSameAs(copy, reference);
    copy.Clear();
    EXPECT_TRUE(copy.Empty());
    EXPECT_EQ(copy.Find(sorted.front().id), nullptr);
}

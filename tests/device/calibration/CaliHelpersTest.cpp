#include "calibration/CaliOperation.h"
#include "calibration/CoefBufPair.h"
#include "calibration/ModuleItemSearch.h"

#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Stand-in store that counts destructions through its base.
struct FakeStoreBase {
    virtual ~FakeStoreBase() = default;
};
struct FakeStore : FakeStoreBase {
    explicit FakeStore(int* counter) : m_counter(counter) {}
    ~FakeStore() override { ++*m_counter; }
    int* m_counter;
};
struct FakeRecord {
    uint16_t w[3];
};

struct ModuleItem {
    uint8_t idHigh;
    uint8_t idLow;
    int rect[4];
};

} // namespace

// The holder deletes its store through the virtual destructor, and only when it holds one.
TEST(CaliOperation, DeletesHeldStore)
{
    int destroyed = 0;
    {
        CCaliOperation<FakeRecord, FakeStoreBase> holder;
        holder.m_pCaliBuf = new FakeStore(&destroyed);
    }
    EXPECT_EQ(1, destroyed);
    {
        std::unique_ptr<CCaliOperation<FakeRecord, FakeStoreBase>> empty(
            new CCaliOperation<FakeRecord, FakeStoreBase>());
    }
    EXPECT_EQ(1, destroyed);
}

// A pair allocates zero-filled buffers and releasing frees both, once, skipping a missing one.
TEST(CoefBufPair, AllocateAndRelease)
{
    SCoefBufPair pair;
    ASSERT_TRUE(pair.Allocate(1024));
    ASSERT_NE(nullptr, pair.first);
    ASSERT_NE(nullptr, pair.second);
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ(0, pair.first[i] | pair.second[i]);
    pair.Release();
    EXPECT_EQ(nullptr, pair.first);
    EXPECT_EQ(nullptr, pair.second);
    pair.Release(); // a second release is harmless

    // Only the first buffer was ever allocated: releasing frees just that one (checked under ASan).
    SCoefBufPair half;
    half.first = new uint8_t[16]();
    half.Release();
    EXPECT_EQ(nullptr, half.first);
}

// The search returns the first matching item and compares ids as bytes, so 256 never matches.
TEST(ModuleItemSearch, FirstMatchAndByteRange)
{
    ModuleItem a{1, 2, {}}, b{3, 7, {}}, c{3, 7, {}};
    std::vector<ModuleItem*> items{&a, &b, &c};
    EXPECT_EQ(&b, FindModuleItem(items, 3, 7));
    EXPECT_EQ(&a, FindModuleItem(items, 1, 2));
    EXPECT_EQ(nullptr, FindModuleItem(items, 256, 7));
    EXPECT_EQ(nullptr, FindModuleItem(items, 3, 7 + 256));
    EXPECT_EQ(nullptr, FindModuleItem(items, -253, 7));
    EXPECT_EQ(nullptr, FindModuleItem(std::vector<ModuleItem*>{}, 0, 0));

    ModuleItem high{255, 0, {}};
    items.push_back(&high);
    EXPECT_EQ(&high, FindModuleItem(items, 255, 0));
}

// A null entry is reported as a consistency failure and skipped instead of being dereferenced.
TEST(ModuleItemSearch, NullEntryReported)
{
    tqtest::AssertCapture capture;
    ModuleItem b{3, 7, {}};
    std::vector<ModuleItem*> items{nullptr, &b};
    EXPECT_EQ(&b, FindModuleItem(items, 3, 7));
    const auto reports = capture.Reports();
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ("m_itemMoudleDatas[i]", reports[0].expression);
    EXPECT_EQ("CCCoefData", reports[0].file);
    EXPECT_EQ(81, reports[0].line);
}

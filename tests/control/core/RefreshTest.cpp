// Protects the device access every control starts with: no current device
// set fails without touching anything, a replaced set is never served from
// a stale cache, and the manager's recursive lock is taken and given back.
#include <gtest/gtest.h>

#include "TQHVNDevice/IDeviceManager.h"
#include "base/InterfaceControl.h"
#include "support/control/ScopedFakeManager.h"
#include "support/control/FakePelorinOP.h"

namespace {

// Shows the cached interfaces.
class ProbeControl : public CInterfaceControl {
public:
    IPelorinOP* Pelorin() const { return m_pPelorinOP; }
    IReceiverOP* ReceiverOP() const { return m_pReceiverOP; }
    IReceiverUpgrade* ReceiverUpgrade() const { return m_pReceiverUpgrade; }
    IReceiverInfo* ReceiverInfo() const { return m_pReceiverInfo; }
    IDeviceManager* Manager() const { return m_pDeviceManager; }
};

class RefreshTest : public ::testing::Test {
protected:
    tqtest::CFakeDeviceManager manager;
    tqtest::CScopedFakeManager installed{&manager};
};

TEST_F(RefreshTest, WithoutCurrentSetFailsAndSendsNothing)
{
    tqtest::CFakePelorinOP pelorin;
    ProbeControl control;
    EXPECT_FALSE(control.Refresh());
    EXPECT_EQ(control.Manager(), &manager);
    EXPECT_EQ(control.Pelorin(), nullptr);
    EXPECT_TRUE(pelorin.Calls().empty());
    EXPECT_EQ(manager.LockCalls(), 1);
    EXPECT_EQ(manager.UnlockCalls(), 1);
    EXPECT_EQ(manager.LockDepth(), 0);
}

TEST_F(RefreshTest, ReplacedSetGivesTheNewPointersAndAVanishedSetClearsThem)
{
    tqtest::CFakePelorinOP first, second;
    tqtest::CFakeDeviceSet setA(GUID(), &first), setB(GUID(), &second);
    ProbeControl control;

    manager.SetCurrentSet(&setA);
    ASSERT_TRUE(control.Refresh());
    EXPECT_EQ(control.Pelorin(), &first);

    manager.SetCurrentSet(&setB);
    ASSERT_TRUE(control.Refresh());
    EXPECT_EQ(control.Pelorin(), &second);
    // No receiving-card interfaces were handed to the manager.
    EXPECT_EQ(control.ReceiverOP(), nullptr);
    EXPECT_EQ(control.ReceiverUpgrade(), nullptr);
    EXPECT_EQ(control.ReceiverInfo(), nullptr);

    manager.SetCurrentSet(nullptr);
    EXPECT_FALSE(control.Refresh());
    EXPECT_EQ(control.Pelorin(), nullptr);
}

TEST_F(RefreshTest, InsideAnOuterLockDoesNotDeadlockAndLeavesTheOuterLockHeld)
{
    tqtest::CFakePelorinOP pelorin;
    tqtest::CFakeDeviceSet set(GUID(), &pelorin);
    manager.SetCurrentSet(&set);
    ProbeControl control;
    {
        R7AutoLock outer(&manager);
        ASSERT_EQ(manager.LockDepth(), 1);
        EXPECT_TRUE(control.Refresh());
        EXPECT_EQ(manager.LockDepth(), 1);
    }
    EXPECT_EQ(manager.LockDepth(), 0);
}

} // namespace

// Protects the slot order of the link-event interface and the relative order
// of the Pelorin link operations (the command families take their places
// between them, so only the order, not the numbers, is fixed here).
#include "TQHVNDevice/IPelorinOP.h"
#include "link/IPelorinAsyncRecallBack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>
#include "support/InterfaceSlot.h"

namespace {

using tqtest::Slot;

} // namespace

TEST(PelorinInterface, LinkEventSlots)
{
    EXPECT_EQ(0, Slot(&IPelorinAsyncRecallBack::OnLinkTimeout));
    EXPECT_EQ(1, Slot(&IPelorinAsyncRecallBack::OnAsyncProgress));
    EXPECT_EQ(2, Slot(&IPelorinAsyncRecallBack::OnAsyncNotify));
}

TEST(PelorinInterface, LinkOperationsInTableOrder)
{
    const std::vector<long> slots = {
        Slot(&IPelorinOP::GetDeviceIp),       Slot(&IPelorinOP::GetDevicePort),
        Slot(&IPelorinOP::GetDeviceLinkKind), Slot(&IPelorinOP::GetGuidByIndex),
        Slot(&IPelorinOP::SendLinkHello),     Slot(&IPelorinOP::NotSupported),
        Slot(&IPelorinOP::OnLinkTimeout),     Slot(&IPelorinOP::OnAsyncProgress),
        Slot(&IPelorinOP::OnAsyncTransferState), Slot(&IPelorinOP::OnAsyncNotify),
        Slot(&IPelorinOP::SendSync),          Slot(&IPelorinOP::SendAsync),
        Slot(&IPelorinOP::SendFileChunked),
    };
    EXPECT_EQ(slots.front(), 0);
    for (size_t i = 1; i < slots.size(); ++i)
        EXPECT_LT(slots[i - 1], slots[i]) << "operation " << i;
    // The link events and the three sends are the table's last rows, together.
    for (size_t i = 7; i < slots.size(); ++i)
        EXPECT_EQ(slots[i], slots[6] + long(i - 6)) << "operation " << i;
}

// Tests of the chain base: its defaults and the progress it reports for multi-reply reads.
#include <gtest/gtest.h>

#include "TQHVNDevice/ResultCodes.h"
#include "link/DeviceChainIO.h"
#include "core/OperationTable.h"
#include "core/Transaction.h"

namespace {

class ProgressChain : public CDeviceChainIO {
public:
    using CDeviceChainIO::ReportReplyProgress13;
    using CDeviceChainIO::ReportReplyProgress18;
};

struct CountingSink : IProgressSink {
    void OnStarted(uint32_t, uint32_t) override {}
    void OnProgress(uint32_t, uint32_t, float, int32_t) override {}
    void OnNotify(uint32_t, uint32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void OnFinished(uint32_t, uint32_t, int32_t, int32_t, int32_t) override {}
};

// The base chain offers nothing: no address, not connected, every transaction finished at once.
TEST(DeviceChainIO, BaseDefaults)
{
    CDeviceChainIO chain;
    STransaction t;
    EXPECT_EQ(0u, chain.GetIp());
    EXPECT_EQ(0, chain.GetPort());
    EXPECT_EQ(0, chain.GetChannelId());
    EXPECT_FALSE(chain.IsConnected());
    EXPECT_FALSE(chain.Execute(&t));
    EXPECT_EQ(E_FAIL, t.GetResult());
    EXPECT_FALSE(chain.HandleReplyS(&t));
    EXPECT_FALSE(chain.HandleReplyZ(&t));
    EXPECT_FALSE(chain.HandleReplyV(&t));
    EXPECT_EQ(nullptr, chain.GetProgressRange());
}

// Read-back progress goes to kind 13 only with a sink, inside the caller's window, and only when it moved by more than 0.01.
TEST(DeviceChainIO, ReadBackProgressFilteredIntoKind13)
{
    COperationTable& table = COperationTable::Global();
    table.SetProgress(kOpReadCaliCoef, 0.0f);
    ProgressChain chain;
    SProgressRange range;
    range.startPercent = 20;
    range.endPercent = 60;
    chain.SetProgressRange(&range);
    chain.ReportReplyProgress13(1, 3); // no sink: nothing
    EXPECT_EQ(0.0f, table.GetProgress(kOpReadCaliCoef));

    CountingSink sink;
    range.pSink = &sink;
    chain.ReportReplyProgress13(1, 3); // 20 + 40 * 1 / 3 = 33 %
    EXPECT_FLOAT_EQ(0.33f, table.GetProgress(kOpReadCaliCoef));
    table.SetProgress(kOpReadCaliCoef, 0.5f);
    chain.ReportReplyProgress13(1, 3); // unchanged since the last report: not stored again
    EXPECT_FLOAT_EQ(0.5f, table.GetProgress(kOpReadCaliCoef));
    chain.ReportReplyProgress13(3, 3);
    EXPECT_FLOAT_EQ(0.6f, table.GetProgress(kOpReadCaliCoef));

    chain.ReportReplyProgress18(1, 4);
    EXPECT_FLOAT_EQ(0.25f, table.GetProgress(kOpFirmware));
    chain.ReportReplyProgress18(1, 4);
    EXPECT_FLOAT_EQ(0.25f, table.GetProgress(kOpFirmware));
    chain.SetProgressRange(nullptr);
    chain.ReportReplyProgress18(4, 4);
    EXPECT_FLOAT_EQ(0.25f, table.GetProgress(kOpFirmware));
    table.ResetAll();
}

} // namespace

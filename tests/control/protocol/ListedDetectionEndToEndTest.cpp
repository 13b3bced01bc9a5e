// Protects listed detection against simulators on two device sets: the
// Pelorin detect-all of DetectListedProcessors reaches every Pelorin set the
// device manager holds, not only the current one, so every listed simulator
// is online again afterwards.
#include "SimulatorFixture.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "base/ModelAccess.h"
#include "prcbasic/ProcessorBasicControl.h"

#include <gtest/gtest.h>

namespace {

using ListedDetectionEndToEnd = tqtest::CSimulatorFixture;

TEST_F(ListedDetectionEndToEnd, DetectAllReachesEveryPelorinSet)
{
    // A model-22 processor is of another kind than the first (model 12): the
    // device library keeps it in a set of its own.
    const GUID second = AddSimulator({"--model=22"});
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(PelorinOPs().size(), 2u);
    for (const GUID& prc : {id, second})
        ASSERT_TRUE(g_pPrcListData->IsProcessorOnline(ToQUuid(prc)));

    CProcessorBasicControl basic;
    ASSERT_TRUE(basic.DetectListedProcessors());
    EXPECT_EQ(PelorinOPs().size(), 2u);
    for (const GUID& prc : {id, second})
        EXPECT_TRUE(g_pPrcListData->IsProcessorOnline(ToQUuid(prc))) << tq::GuidToText(prc);
}

} // namespace

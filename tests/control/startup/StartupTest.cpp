// Protects the control library as the program loads it: all fifteen
// singletons are published, each exported pointer the address of its
// interface part.
#include <gtest/gtest.h>

#include <set>

#include "VelmoraTQControl/ICanvasControl.h"
#include "VelmoraTQControl/IConfigControl.h"
#include "VelmoraTQControl/IInputSignalControl.h"
#include "VelmoraTQControl/IPreferenceControl.h"
#include "VelmoraTQControl/IProcessorBasicControl.h"
#include "VelmoraTQControl/IProcessorListControl.h"
#include "VelmoraTQControl/IProtocalControl.h"
#include "VelmoraTQControl/IProcessorOtherControl.h"
#include "VelmoraTQControl/IRcvOperationControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQModel/IConfigData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "TQHVNDevice/IHostCallBack.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

namespace {

TEST(ControlStartup, EveryControlIsPublished)
{
    const std::set<const void*> built{g_pRuntimeControl, g_pPrcOtherControl, g_pPreferenceControl,
                                      g_pInputSignalControl, g_pConfigControl, g_pCabinetLibControl,
                                      g_pProtocalControl, g_pPrcListControl, g_pPrcBasicControl,
                                      g_pProjectManageControl, g_pCabinetControl, g_pCanvasControl,
                                      g_pReceiverControl, g_pOutputPortControl, g_pRcvOpControl};
    EXPECT_EQ(built.size(), 15u);
    EXPECT_EQ(built.count(nullptr), 0u);

    // The QObject-based controls are what their pointers say.
    EXPECT_NE(qobject_cast<IRuntimeControl*>(static_cast<QObject*>(g_pRuntimeControl)), nullptr);
    EXPECT_NE(qobject_cast<IProcessorOtherControl*>(static_cast<QObject*>(g_pPrcOtherControl)), nullptr);
    EXPECT_NE(qobject_cast<ICanvasControl*>(static_cast<QObject*>(g_pCanvasControl)), nullptr);
    // Network-interface mode is the stored default: the placeholder
    // processor is current from load on, with its own run-time object.
    ASSERT_TRUE(g_pConfigData->GetDefaultNetworkMode());
    EXPECT_FALSE(g_pRuntimeControl->GetCurPrcId().isNull());
    EXPECT_EQ(g_pRuntimeControl->GetPrcMode(), 40);
    EXPECT_EQ(g_pRcvOpControl->GetPortInfo(0), (SOutputMask{0, 0, 0, 0}));
}

// The protocol control's pointer is its observer part, and the whole object
// is the device manager's host callback from library load on.
TEST(ControlStartup, ProtocolControlIsTheRegisteredHostCallback)
{
    auto* whole = dynamic_cast<QObject*>(g_pProtocalControl);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(std::string(whole->metaObject()->className()), "CProtocalControl");
    IHostCallBack* sink = dynamic_cast<IHostCallBack*>(g_pProtocalControl);
    ASSERT_NE(sink, nullptr);
    EXPECT_TRUE(sink->GetStatusFlag());
}

} // namespace

// Protects the control library as the program loads it: the singletons this
// build holds are published (each exported pointer the address of its
// interface part), the places of controls not built yet stay null.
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
#include "VelmoraTQControl/IRuntimeControl.h"
#include "TQHVNDevice/IHostCallBack.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

namespace {

TEST(ControlStartup, BuiltControlsArePublishedAndTheOthersStayNull)
{
    const std::set<const void*> built{g_pRuntimeControl, g_pPrcOtherControl, g_pPreferenceControl,
                                      g_pInputSignalControl, g_pConfigControl, g_pCabinetLibControl,
                                      g_pProtocalControl, g_pPrcListControl, g_pPrcBasicControl,
                                      g_pProjectManageControl, g_pCabinetControl, g_pCanvasControl,
                                      g_pReceiverControl, g_pOutputPortControl};
    EXPECT_EQ(built.size(), 14u);
    EXPECT_EQ(built.count(nullptr), 0u);

    EXPECT_EQ(g_pRcvOpControl, nullptr);

    // The QObject-based controls are what their pointers say.
    EXPECT_NE(qobject_cast<IRuntimeControl*>(static_cast<QObject*>(g_pRuntimeControl)), nullptr);
    EXPECT_NE(qobject_cast<IProcessorOtherControl*>(static_cast<QObject*>(g_pPrcOtherControl)), nullptr);
    EXPECT_NE(qobject_cast<ICanvasControl*>(static_cast<QObject*>(g_pCanvasControl)), nullptr);
    EXPECT_EQ(g_pRuntimeControl->GetPrcMode(), 44);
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

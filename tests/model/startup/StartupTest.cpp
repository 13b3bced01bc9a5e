#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "VelmoraTQModel/IConfigData.h"
#include "VelmoraTQModel/IDeviceBase.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IPrcRuntimeData.h"
#include "VelmoraTQModel/INetAdapterData.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IProgressData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"

namespace {
std::string Home()
{
    const char* home = std::getenv("HOME");
    return home ? home : "";
}
} // namespace

// The program runs with its own HOME, so loading the model never touches
// the real user's preference files.
TEST(ModelStartup, RunsWithItsOwnHome)
{
    EXPECT_NE(Home().find("/tests/model/startup/home"), std::string::npos) << Home();
}

// After loading, every exported singleton exists and they are distinct
// objects; the configuration answers from the Documents folder of HOME.
TEST(ModelStartup, SingletonsArePublished)
{
    ASSERT_NE(g_pRuntimeData, nullptr);
    ASSERT_NE(g_pPrcListData, nullptr);
    ASSERT_NE(g_pNetAdapterData, nullptr);
    ASSERT_NE(g_pConfigData, nullptr);
    ASSERT_NE(g_pDevicesData, nullptr);
    ASSERT_NE(g_pRcvProgressData, nullptr);
    const std::set<const void*> distinct{g_pRuntimeData, g_pPrcListData, g_pNetAdapterData,
                                         g_pConfigData,  g_pDevicesData, g_pRcvProgressData};
    EXPECT_EQ(distinct.size(), 6u);
    EXPECT_EQ(g_pConfigData->GetAppFolder(""), Home() + "/Documents/Halvane/VelmoraTQ/");
    EXPECT_EQ(g_pConfigData->GetProcessorTypeName(22), "W7j");
    std::vector<SNetAdapterInfo> none;
    EXPECT_TRUE(g_pNetAdapterData->GetAdapterList(none).empty());
    // The list and the run-time data find each other through the pointers.
    SProcessorNode node;
    node.id = QUuid::createUuid();
    g_pPrcListData->AddProcessor(node, false);
    g_pPrcListData->SetProcessorNodeType(node.id, 22);
    SProcessorNode back;
    ASSERT_TRUE(g_pPrcListData->GetProcessor(node.id, back));
    EXPECT_EQ(back.modelText, "W7j");
    EXPECT_TRUE(g_pRuntimeData->SetSelectedNodes({ToGuid(node.id)}));
    EXPECT_EQ(g_pRuntimeData->GetCurPrcID(), ToGuid(node.id));
    // The registry finds the current processor through the run-time data,
    // and its history snapshots through the registry.
    const SUUID id = ToGuid(node.id);
    g_pDevicesData->AddDevice(id, 22, "Stage", 0);
    g_pRuntimeData->AddPrcRuntime(id);
    IDeviceBase* current = nullptr;
    ASSERT_TRUE(g_pDevicesData->GetCurDevice(&current));
    EXPECT_EQ(current->GetDeviceId(), id);
    ASSERT_NE(g_pRuntimeData->GetCurPrcRuntime(), nullptr);
    EXPECT_TRUE(g_pRuntimeData->GetCurPrcRuntime()->AddHistoryForCurrent(0));
    CVelmoraTQModel nothing;
    (void)nothing;
}

// The preference file is written once more when the library unloads; the
// follow-up test checks it is there again.
TEST(ModelStartup, RemovesThePreferenceFileForTheExitCheck)
{
    std::remove((Home() + "/Documents/Halvane/VelmoraTQ/Config/Preference.cfg").c_str());
}

// The receiving-card progress table is published empty and works through
// its pointer.
TEST(ModelStartup, ProgressTableIsPublished)
{
    ASSERT_NE(g_pRcvProgressData, nullptr);
    std::vector<SRcvCardKey> keys;
    g_pRcvProgressData->GetProgressList(keys);
    EXPECT_TRUE(keys.empty());
    SRcvCardKey key;
    key.index = 3;
    g_pRcvProgressData->InitProgressList({key});
    EXPECT_TRUE(g_pRcvProgressData->SetRcvConfigProgress(&key, 1.0f));
    EXPECT_EQ(g_pRcvProgressData->GetRcvConfigPhase(&key), 2);
    g_pRcvProgressData->ClearProgressList();
}

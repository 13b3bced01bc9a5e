#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IPrcRuntimeData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "startup/ModelSingletons.h"
#include "support/TempHome.h"

// The six singletons are created in the order later ones rely on and
// deleted in the reverse order, each published once built; deleting them
// frees every registered device and every run-time object with its history
// (the sanitizer build finds anything left).
TEST(ModelStartupOrder, CreatedAndDeletedInOrder)
{
    tqtest::TempHome home;
    std::vector<std::pair<std::string, bool>> steps;
    {
        CModelSingletons singletons([&](const char* name, bool created) { steps.emplace_back(name, created); });
        const std::set<const void*> distinct{g_pRuntimeData, g_pRcvProgressData, g_pPrcListData,
                                             g_pNetAdapterData, g_pDevicesData,     g_pConfigData};
        EXPECT_EQ(distinct.size(), 6u);
        EXPECT_EQ(distinct.count(nullptr), 0u);

        // A registered device with a run-time object and a history entry.
        SUUID id;
        id.Data1 = 0x51;
        g_pDevicesData->AddDevice(id, 12, "P", 0);
        g_pRuntimeData->AddPrcRuntime(id);
        EXPECT_TRUE(g_pRuntimeData->GetPrcRuntime(id)->AddHistory(id, 0));
    }
    const std::vector<std::pair<std::string, bool>> expected{
        {"CRuntimeData", true},    {"CProgressData", true},    {"CPrcListData", true},
        {"CNetAdapterData", true}, {"CDevicesData", true},     {"CConfigData", true},
        {"CConfigData", false},    {"CDevicesData", false},    {"CNetAdapterData", false},
        {"CPrcListData", false},   {"CProgressData", false},   {"CRuntimeData", false},
    };
    EXPECT_EQ(steps, expected);
}

// Protects the cabinet packs kept for a V processor in processor mode, end
// to end on a test network: the simulated V processor runs in the second of
// two namespaces, the real device library, model and controls in the first.
// A pack imported for the processor, which keeps none and refuses it, is
// listed in the processor's library; the processor stopped, it stays listed
// through one refresh and the second drops it with its models; started
// again it is registered under the id it had, with the pack listed again
// from its file and its cabinet type there.
// A pack deleted meanwhile does not come back. Skipped when not root.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ProcessorModeScene.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "support/control/CabinetPackFixture.h"

namespace rcvop_e2e_vpacks {

using rcvop_e2e::ProcessorModeEndToEnd;

const std::vector<std::string> kChains = {"--chain=1:2", "--modules=0"};

class PacksProcessorMode : public ProcessorModeEndToEnd {
protected:
    void TearDown() override
    {
        // The processor found here leaves the models with the test.
        ForgetProcessors();
        ProcessorModeEndToEnd::TearDown();
    }

    // The ids of the packs the current processor's library lists.
    std::vector<SUUID> Listed()
    {
        QList<SCabinetPackInfo> packs;
        std::vector<SUUID> ids;
        if (cabinetLibrary.GetPackList(packs)) {
            for (const SCabinetPackInfo& pack : packs)
                ids.push_back(pack.PackId);
        }
        return ids;
    }

    // Stopped, then detected twice: listed through the first refresh, the
    // processor and its models gone at the second.
    void StopAndLoseIt()
    {
        ASSERT_EQ(m_vsim.Stop(), 0) << m_vsim.Log();
        basic.DetectProcessors();
        EXPECT_EQ(g_pDevicesData->GetDeviceCount(), 1);
        basic.DetectProcessors();
        EXPECT_EQ(g_pDevicesData->GetDeviceCount(), 0);
    }
};

TEST_F(PacksProcessorMode, APackKeptHereComesBackWithTheProcessor)
{
    const tqtest::SFixturePackage package;
    const uint32_t type = package.cabinets.front().TypeKey();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("stage.cbp"));
    ASSERT_TRUE(tqtest::WriteFixturePackageFile(file, package));

    ASSERT_TRUE(StartSim(kChains));
    ASSERT_EQ(FindCards().size(), 2u) << m_vsim.Log();
    const QUuid first = m_processor;
    EXPECT_FALSE(cabinetLibrary.ImportPack(ToGuid(first), file, true));
    EXPECT_EQ(cabinetLibrary.GetImportFault(), ICabinetLibraryControl::enImportProcessorRefused);
    EXPECT_EQ(Listed(), std::vector<SUUID>{package.id});

    ASSERT_NO_FATAL_FAILURE(StopAndLoseIt());
    ASSERT_TRUE(StartSim(kChains));
    ASSERT_EQ(FindCards().size(), 2u) << m_vsim.Log();
    EXPECT_EQ(m_processor, first);
    EXPECT_EQ(Listed(), std::vector<SUUID>{package.id});
    EXPECT_EQ(cabinetLibrary.GetCabinetType(type).paramID, type);

    // Deleted: it stays away.
    EXPECT_TRUE(cabinetLibrary.DeletePack(package.id));
    ASSERT_NO_FATAL_FAILURE(StopAndLoseIt());
    ASSERT_TRUE(StartSim(kChains));
    ASSERT_EQ(FindCards().size(), 2u) << m_vsim.Log();
    EXPECT_TRUE(Listed().empty());
}

} // namespace rcvop_e2e_vpacks

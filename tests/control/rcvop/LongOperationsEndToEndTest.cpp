// Protects the two long card operations end to end in network-interface
// mode, against the card simulator program and the real device library:
// a firmware upgrade of all four cards from a cabinet package's firmware
// (found through the cabinet library, sized to the cards' update records)
// ends with every card done and well and the raised FPGA version in the
// next detection; a cabinet configuration from a package whose parameter
// package the parameter set saved ends with every card done and well, the
// detection showing the type's maker, family and redora-ZAZ id and the
// cards holding the parameters and the luminance.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include "CardReadback.h"
#include "EndToEndScene.h"
#include "TQHVNDevice/HWParamReceiver.h"
#include "VelmoraTQModel/IProgressData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "cabinetlib/LibraryFolder.h"
#include "support/control/CabinetPackFixture.h"
#include "support/control/SavedParameterPackage.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

namespace rcvop_e2e_long {

using rcvop_e2e::EndToEnd;
using rcvop_e2e::LoadCardState;

constexpr uint32_t kType = 0x000A0345;
const SOutputMask kPort{0, 0, 0, 0};

// The simulator's program: 128 KiB, filling its file; the marker and the
// CRC over the image up to the marker.
QByteArray FirmwareImage(uint32_t length = 0x20000)
{
    QByteArray image(int(length), '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = char(i * 13 + 5);
    image[int(length) - 5] = 1;
    uint8_t crc[4];
    tq::StoreU32BE(crc, Crc32(image.constData(), length - 4));
    image.replace(int(length) - 4, 4, reinterpret_cast<const char*>(crc), 4);
    return image;
}

class LongOperations : public EndToEnd {
protected:
    // The chain started, its adapter chosen, its cards detected.
    RcvStatusPortMap StartChain(const std::string& name)
    {
        if (!sim.StartFresh(name, {"--cards=4", "--modules=2"}))
            return {};
        SNetAdapterInfo adapter;
        if (!FindAdapter(name, adapter))
            return {};
        control->SetCurNetAdapter(adapter);
        return Detected();
    }
    void SelectAll()
    {
        std::vector<SRcvCardKey> keys;
        for (int32_t card = 0; card < 4; ++card)
            keys.push_back(SRcvCardKey{kPort, card});
        g_pRuntimeData->SetSelectedRcvList(keys);
    }
};

TEST_F(LongOperations, FirmwareUpgradeOfEveryCardRaisesItsFpgaVersion)
{
    const RcvStatusPortMap before = StartChain("e2e-upgrade");
    ASSERT_EQ(before.size(), 4u);
    tqtest::SFixturePackage package;
    package.cabinets.front().cardType = before.at(0).type;
    package.firmware = FirmwareImage();
    ASSERT_TRUE(InstallPackage(package));

    SelectAll();
    control->InitRcvProgress();
    control->SendRcvPreUpgradePack(0, 0xFFFF);
    uint32_t size = 0;
    ASSERT_EQ(control->CheckRcvUpgrade(size), 0);
    EXPECT_EQ(size, 0x20000u);
    const std::string path = control->GetRcvFirmwarePath(kType, ToQUuid(package.id));
    ASSERT_FALSE(path.empty());
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    const QByteArray image = file.readAll();
    ASSERT_EQ(uint32_t(image.size()), size);

    control->StartRcvUpgrade(reinterpret_cast<const uint8_t*>(image.constData()), uint32_t(image.size()));
    EXPECT_FALSE(control->IsOperationFinished());
    ASSERT_TRUE(FollowUntilFinished(true));
    EXPECT_TRUE(control->IsOperationFinished());
    for (int32_t card = 0; card < 4; ++card) {
        const SRcvCardKey key{kPort, card};
        EXPECT_EQ(control->GetRcvOperationResult(key), 0) << card;
        EXPECT_EQ(g_pRcvProgressData->GetRcvUpgradeState(&key), 0) << card;
        EXPECT_EQ(g_pRcvProgressData->GetRcvUpgradePhase(&key), 2) << card;
        EXPECT_FLOAT_EQ(control->GetRcvProgressValue(key), 1.0f) << card;
    }
    const RcvStatusPortMap after = Detected();
    ASSERT_EQ(after.size(), 4u);
    for (const auto& [card, status] : after) {
        EXPECT_EQ(status.iFPGAVersionMain, before.at(card).iFPGAVersionMain) << card;
        EXPECT_EQ(status.iFPGAVersionSub, before.at(card).iFPGAVersionSub + 1) << card;
    }
}

TEST_F(LongOperations, CabinetConfigurationOfEveryCardFromAPackage)
{
    const std::string chain = "e2e-config";
    const RcvStatusPortMap before = StartChain(chain);
    ASSERT_EQ(before.size(), 4u);
    tqtest::SFixturePackage package;
    package.cabinets.front().parameters = tqtest::SavedParameterPackage(128, 128);
    ASSERT_FALSE(package.cabinets.front().parameters.isEmpty());
    ASSERT_TRUE(InstallPackage(package));
    const SCabinetParam cabinet = cabinetLibrary.GetCabinetType(kType);
    ASSERT_EQ(cabinet.paramID, kType);
    ASSERT_EQ(cabinet.maxLuminance, 1500);

    SelectAll();
    control->InitRcvProgress();
    control->StartCabinetConfig(cabinet, true);
    ASSERT_TRUE(FollowUntilFinished(false));
    EXPECT_TRUE(control->IsOperationFinished());
    for (int32_t card = 0; card < 4; ++card) {
        const SRcvCardKey key{kPort, card};
        EXPECT_TRUE(g_pRcvProgressData->IsRcvFinished(&key)) << card;
        EXPECT_EQ(g_pRcvProgressData->GetRcvConfigState(&key), 0) << card;
        EXPECT_EQ(g_pRcvProgressData->GetRcvConfigCheckState(&key), 0) << card;
        EXPECT_EQ(control->GetRcvOperationResult(key), 0) << card;
    }

    // The next detection shows the type and the luminance.
    const RcvStatusPortMap after = Detected();
    ASSERT_EQ(after.size(), 4u);
    for (const auto& [card, status] : after) {
        SCOPED_TRACE(card);
        EXPECT_EQ(status.manufacturerID, 0x000A);
        EXPECT_EQ(status.productFamily, 0x03);
        EXPECT_EQ(status.vardenKQSID, 0x45);
        EXPECT_EQ(status.GetParamID(), kType);
        EXPECT_EQ(status.maxBrightness, 1500);
    }

    // The cards keep the parameters and the luminance.
    ASSERT_TRUE(sim.Stop());
    cardsim::SChainShape shape;
    shape.modules = 2;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        cardsim::SSimCard state;
        ASSERT_TRUE(LoadCardState(chain, k, state));
        const cardsim::SSimCard fresh = cardsim::MakeDefaultCard(chain, k, shape);
        EXPECT_NE(state.registers, fresh.registers) << "the parameters' EEPROM part";
        SRcvDetectData shown = state.detect;
        cardsim::ApplyReadback(state, shown);
        EXPECT_EQ(tq::LoadU16LE(shown.bytes + rcvdetect::kMaxBrightness), 1500);
    }
}

} // namespace rcvop_e2e_long

// Protects the two long card operations end to end in network-interface
// mode, against the card simulator program and the real device library:
// a firmware upgrade of all four cards from a cabinet package's firmware
// (found through the cabinet library, sized to the cards' update records)
// ends with every card done and well and the raised FPGA version in the
// next detection; a cabinet configuration from a package whose parameter
// package the parameter set saved ends with every card done and well, the
// detection showing the type's maker, family and redora-ZAZ id and the
// cards holding the parameters and the luminance. An upgrade of some
// cards of a chain (one card anywhere in it, two without and with its first
// card) ends with every chosen card running the image, every row
// "Succeeded", every card of the chain selected again and detectable.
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

#include <fstream>
#include <iterator>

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

// The card packs of the chain's journal (each frame without its 12 bytes of
// addresses and type), in the order taken; empty when there is none.
std::vector<std::vector<uint8_t>> JournalPacks(const std::string& chain)
{
    std::ifstream in(rcvop_e2e::CardFolder(chain) + cardsim::kJournalFile, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::vector<uint8_t>> packs;
    constexpr size_t kHead = 12;
    for (size_t at = 0; bytes.size() - at >= 4;) {
        const size_t length = tq::LoadU32LE(bytes.data() + at);
        at += 4;
        if (bytes.size() - at < length)
            break;
        if (length > kHead)
            packs.emplace_back(bytes.begin() + long(at + kHead), bytes.begin() + long(at + length));
        at += length;
    }
    return packs;
}

// The bytes a card's state file keeps of its program area (area code 4):
// its section "AREA" holds a 32-bit count, then per area its 32-bit key
// (area code in bits 16-23), its 32-bit length and its bytes. False when
// the card keeps none.
bool ProgramArea(const cardsim::SSimCard& card, std::vector<uint8_t>& program)
{
    const auto section = card.sections.find(0x41455241u);
    if (section == card.sections.end() || section->second.size() < 4)
        return false;
    const std::vector<uint8_t>& b = section->second;
    size_t at = 4;
    for (uint32_t n = tq::LoadU32LE(b.data()); n > 0 && b.size() - at >= 8; --n) {
        const uint32_t key = tq::LoadU32LE(b.data() + at);
        const size_t length = tq::LoadU32LE(b.data() + at + 4);
        at += 8;
        if (b.size() - at < length)
            return false;
        if ((key >> 16) == 4) {
            program.assign(b.begin() + long(at), b.begin() + long(at + length));
            return true;
        }
        at += length;
    }
    return false;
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

// Protects an upgrade of some cards of a chain: whatever cards are chosen
// (one in the middle or at the end of the chain, two without the first card,
// two with it), every chosen card ends "Succeeded" holding the image and
// running it, the others keep their firmware, the last card mask the chain
// took selects every card, and a detection finds the whole chain.
TEST_F(LongOperations, AnUpgradeOfSomeCardsRunsTheImageOnEachAndLeavesTheChainSelected)
{
    constexpr int kCards = 4;
    const std::vector<std::vector<int32_t>> selections = {{1}, {3}, {1, 2}, {0, 2}};
    for (size_t s = 0; s < selections.size(); ++s) {
        const std::vector<int32_t>& chosen = selections[s];
        std::string label;
        for (int32_t card : chosen)
            label += std::to_string(card + 1) + " ";
        SCOPED_TRACE("rows " + label);
        const std::string chain = "e2e-some-" + std::to_string(s);
        ASSERT_TRUE(sim.StartFresh(chain, {"--cards=" + std::to_string(kCards), "--journal"}));
        SNetAdapterInfo adapter;
        ASSERT_TRUE(FindAdapter(chain, adapter));
        control->SetCurNetAdapter(adapter);
        const RcvStatusPortMap before = Detected();
        ASSERT_EQ(before.size(), size_t(kCards));
        tqtest::SFixturePackage package;
        package.cabinets.front().cardType = before.at(0).type;
        package.firmware = FirmwareImage();
        ASSERT_TRUE(InstallPackage(package));

        std::vector<SRcvCardKey> keys;
        for (int32_t card : chosen)
            keys.push_back(SRcvCardKey{kPort, card});
        g_pRuntimeData->SetSelectedRcvList(keys);
        control->InitRcvProgress();
        control->SendRcvPreUpgradePack(0, 0xFFFF);
        uint32_t size = 0;
        ASSERT_EQ(control->CheckRcvUpgrade(size), 0);
        QFile file(QString::fromStdString(control->GetRcvFirmwarePath(kType, ToQUuid(package.id))));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray image = file.readAll();
        ASSERT_EQ(uint32_t(image.size()), size);
        control->StartRcvUpgrade(reinterpret_cast<const uint8_t*>(image.constData()), uint32_t(image.size()));
        ASSERT_TRUE(FollowUntilFinished(true));
        for (const SRcvCardKey& key : keys)
            EXPECT_EQ(control->GetRcvOperationResult(key), 0) << "card " << key.index;
        EXPECT_EQ(Detected().size(), size_t(kCards)) << "the whole chain answers a detection";

        ASSERT_TRUE(sim.Stop());
        const std::vector<std::vector<uint8_t>> masks = JournalPacks(chain);
        std::vector<uint8_t> last;
        for (const std::vector<uint8_t>& pack : masks) {
            if (pack[0] == 0x72)
                last = pack;
        }
        ASSERT_GE(last.size(), 261u) << "the chain took card masks";
        EXPECT_EQ(std::vector<uint8_t>(last.begin() + 5, last.begin() + 261), std::vector<uint8_t>(256, 0xFF))
            << "the last card mask selects every card";
        cardsim::SChainShape shape;
        shape.cards = kCards;
        for (int k = 0; k < kCards; ++k) {
            SCOPED_TRACE("card " + std::to_string(k));
            cardsim::SSimCard state;
            ASSERT_TRUE(LoadCardState(chain, k, state));
            const cardsim::SSimCard fresh = cardsim::MakeDefaultCard(chain, k, shape);
            const bool taken = std::find(chosen.begin(), chosen.end(), k) != chosen.end();
            std::vector<uint8_t> program;
            EXPECT_EQ(ProgramArea(state, program), taken);
            if (taken) {
                EXPECT_TRUE(program == std::vector<uint8_t>(image.begin(), image.end())) << "the image byte for byte";
            }
            EXPECT_EQ(state.detect.bytes[rcvdetect::kStatusFlags], cardsim::kStatusRunning | cardsim::kStatusReady);
            EXPECT_EQ(state.detect.bytes[rcvdetect::kFpgaMinor], fresh.detect.bytes[rcvdetect::kFpgaMinor] + (taken ? 1 : 0));
        }
    }
}

// Protects the chain after an upgrade that fails: cards that never come
// back ready fail the upgrade of two of them (each sent the image again,
// addressed alone), the chain is never narrowed to some of its cards (every
// card mask it took selects every card), and every card answers a
// detection.
TEST_F(LongOperations, AFailedUpgradeOfSomeCardsLeavesEveryCardSelected)
{
    const std::string chain = "e2e-some-failed";
    ASSERT_TRUE(sim.StartFresh(chain, {"--cards=4", "--journal", "--upgrade-queries=100000"}));
    SNetAdapterInfo adapter;
    ASSERT_TRUE(FindAdapter(chain, adapter));
    control->SetCurNetAdapter(adapter);
    const RcvStatusPortMap before = Detected();
    ASSERT_EQ(before.size(), 4u);
    tqtest::SFixturePackage package;
    package.cabinets.front().cardType = before.at(0).type;
    package.firmware = FirmwareImage();
    ASSERT_TRUE(InstallPackage(package));

    const std::vector<SRcvCardKey> keys = {SRcvCardKey{kPort, 1}, SRcvCardKey{kPort, 2}};
    g_pRuntimeData->SetSelectedRcvList(keys);
    control->InitRcvProgress();
    control->SendRcvPreUpgradePack(0, 0xFFFF);
    uint32_t size = 0;
    ASSERT_EQ(control->CheckRcvUpgrade(size), 0);
    QFile file(QString::fromStdString(control->GetRcvFirmwarePath(kType, ToQUuid(package.id))));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray image = file.readAll();
    control->StartRcvUpgrade(reinterpret_cast<const uint8_t*>(image.constData()), uint32_t(image.size()));
    ASSERT_TRUE(FollowUntilFinished(true));
    for (const SRcvCardKey& key : keys)
        EXPECT_EQ(control->GetRcvOperationResult(key), -1) << "card " << key.index;
    EXPECT_EQ(Detected().size(), 4u);

    ASSERT_TRUE(sim.Stop());
    std::vector<std::vector<uint8_t>> masks;
    for (const std::vector<uint8_t>& pack : JournalPacks(chain)) {
        if (pack[0] == 0x72)
            masks.push_back(pack);
    }
    ASSERT_FALSE(masks.empty()) << "the update's card mask of every card first";
    for (const std::vector<uint8_t>& mask : masks) {
        ASSERT_GE(mask.size(), 261u);
        EXPECT_EQ(std::vector<uint8_t>(mask.begin() + 5, mask.begin() + 261), std::vector<uint8_t>(256, 0xFF))
            << "no card mask of some cards: the cards were addressed";
    }
}

// Protects the bars of an update whose chain stops while the cards take
// the image: from the stop on a bar grows at most by the image's frames
// still to go out (a few per cent), never by the time waited for cards
// that do not answer, and never fills; every card ends failed.
TEST_F(LongOperations, TheBarsOfAnUpdateWhoseChainStoppedShowOnlyWhatTheCardsConfirmed)
{
    const RcvStatusPortMap before = StartChain("e2e-stopped");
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
    QFile file(QString::fromStdString(control->GetRcvFirmwarePath(kType, ToQUuid(package.id))));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray image = file.readAll();
    std::vector<SRcvCardKey> keys;
    for (int32_t card = 0; card < 4; ++card)
        keys.push_back(SRcvCardKey{kPort, card});

    control->StartRcvUpgrade(reinterpret_cast<const uint8_t*>(image.constData()), uint32_t(image.size()));
    float atStop = 0.0f;
    const float highest = HighestBarAfterStop(true, keys, 0.0f, [this] { sim.Stop(); }, atStop);
    ASSERT_GE(highest, 0.0f) << "the bars ran";
    EXPECT_LT(highest, atStop + 0.1f) << "at the stop " << atStop;
    ASSERT_TRUE(control->WaitForWorkers(0));
    for (const SRcvCardKey& key : keys)
        EXPECT_EQ(control->GetRcvOperationResult(key), -1) << key.index;
}

TEST_F(LongOperations, CabinetConfigurationOfEveryCardFromAPackage)
{
    const std::string chain = "e2e-config";
    const RcvStatusPortMap before = StartChain(chain);
    ASSERT_EQ(before.size(), 4u);
    tqtest::SFixturePackage package;
    tqtest::GiveParameterPackage(package.cabinets.front(), 128, 128);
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

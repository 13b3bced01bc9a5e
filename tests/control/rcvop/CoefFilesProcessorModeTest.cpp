// Protects the coefficient-file transfers in processor mode, end to end on a
// test network: the simulated V processor runs in the second of two
// namespaces with two cards of 64 x 32 side by side on its port 1, the real
// device library and control in the first. The processor's set is current,
// its cards detected, and the model's processor (selected alone) names the
// processor's address as its link, as detection leaves them.
//
// A cabinet read of card 0 puts into its file exactly the bytes card 0's state
// file was seeded with (every pixel's red and green its place on the card,
// blue the card); a cabinet write of a file to card 1 lands in card 1's memory
// alone, every pixel at its place. The cards' bytes are decoded here from the
// simulator's state files. Skipped when not root.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QFile>
#include <QTemporaryDir>

#include "EndToEndScene.h"
#include "SimCard.h"
#include "TQHVNDevice/CNewBrightCorrectCoef.h"
#include "TQHVNDevice/CaliOperationData.h"
#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IProcessorVInfo.h"
#include "TQHVNDevice/IProcessorVOP.h"
#include "TQHVNDevice/ModuleDataParams.h"
#include "TQHVNDevice/ProcessorDetectParam.h"
#include "TQHVNDevice/RcvLayoutTypes.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "support/NamespacePair.h"
#include "support/TempHome.h"
#include "support/VSimChild.h"
#include "support/control/ModelProcessor.h"

#include <arpa/inet.h>

namespace rcvop_e2e_vcoef {

using rcvop_e2e::EndToEnd;

constexpr int32_t kPort = 1;
constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 32;
constexpr int32_t kPixels = kWidth * kHeight;
// The cards' brightness image: 4 bytes a pixel (blue, green, red, unused),
// row by row, in the 256-byte pages of card memory block 3.
constexpr uint16_t kImageBlock = 3;
constexpr size_t kPageBytes = 256;

uint8_t RedOf(int32_t x) { return uint8_t(4 * x + 1); }
uint8_t GreenOf(int32_t y) { return uint8_t(8 * y + 3); }
uint8_t BlueOf(int32_t card) { return uint8_t(0x40 + 0x20 * card); }

uint64_t SizeOf(int32_t w, int32_t h) { return uint64_t(uint32_t(w)) | uint64_t(uint32_t(h)) << 32; }

const uint8_t* PixelOf(const cardsim::SSimCard& card, int32_t x, int32_t y, cardsim::Page& page)
{
    const size_t at = size_t(y * kWidth + x) * 4;
    page = card.ReadPage(uint16_t(kImageBlock << 8 | at / kPageBytes));
    return page.data() + at % kPageBytes;
}

struct SStore {
    CCaliOperationData data{65536};
    CCNewBrightCorrectCoef coef{&data};
};

class CoefProcessorMode : public EndToEnd {
protected:
    void SetUp() override
    {
        EndToEnd::SetUp();
        if (IsSkipped())
            return;
        // The control of processor mode (it searches the network).
        g_pConfigData->SetDefaultNetworkMode(false);
        control = std::make_unique<CRcvOperationControl>();
        m_pair = std::make_unique<tqtest::CNamespacePair>();
        if (!m_pair->SkipReason().empty())
            GTEST_SKIP() << m_pair->SkipReason();
    }

    void TearDown() override
    {
        if (IDeviceManager* manager = GetHwDeviceManager())
            manager->DisconnectAllDevice();
        m_processor.reset();
        m_enter.reset();
        m_vsim.Stop();
        EndToEnd::TearDown();
    }

    bool StartSim()
    {
        const bool started = m_vsim.Start(m_pair->SecondPath(), m_home.Path(),
                                          {"--chain=1:2", "--width=64", "--height=32", "--modules=0"});
        EXPECT_TRUE(started) << m_vsim.Log();
        return started;
    }

    std::string CardFile(int card) const { return tqtest::VSimCardFile(m_home.Path(), "velmora-v", kPort, card); }

    bool LoadState(int card, cardsim::SSimCard& state) const
    {
        std::ifstream in(CardFile(card), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return cardsim::LoadCard(bytes, state);
    }

    // Card 0 keeps its own image in card memory, card 1 none.
    bool SeedCard0(cardsim::SSimCard& seeded)
    {
        if (!StartSim() || m_vsim.Stop() != 0 || !LoadState(0, seeded))
            return false;
        for (int32_t i = 0; i < kPixels; ++i) {
            const size_t at = size_t(i) * 4;
            const uint16_t key = uint16_t(kImageBlock << 8 | at / kPageBytes);
            cardsim::Page page = seeded.ReadPage(key);
            uint8_t* p = page.data() + at % kPageBytes;
            p[0] = BlueOf(0);
            p[1] = GreenOf(i / kWidth);
            p[2] = RedOf(i % kWidth);
            p[3] = 0;
            seeded.flash[key] = page;
        }
        const std::vector<uint8_t> bytes = cardsim::SaveCard(seeded);
        std::ofstream out(CardFile(0), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return out.good();
    }

    // From the first namespace: the processor's set made current, the
    // processor and its cards detected as the control's detection leaves
    // them, the model's processor linked to the processor's address.
    void FindProcessor()
    {
        m_enter = std::make_unique<tqtest::CScopedNetns>(m_pair->FirstPath());
        ASSERT_TRUE(m_enter->Entered());
        IDeviceManager* manager = GetHwDeviceManager();
        const uint32_t address = inet_addr(tqtest::CNamespacePair::kSecondAddress);
        ASSERT_EQ(manager->SearchAllDevice(false, nullptr), 0);
        ASSERT_EQ(manager->SetCurDeviceByIp(address), 0);
        IProcessorVOP* v = manager->GetProcessorVOP();
        IProcessorVInfo* vInfo = manager->GetProcessorVInfo();
        IReceiverOP* op = manager->GetReceiverOP();
        ASSERT_TRUE(v && vInfo && op);
        SDetectParam request{};
        request.mode = 4;
        ASSERT_EQ(v->DetectAll(&request), 0);
        ASSERT_EQ(uint32_t(vInfo->GetIdByIndex(0)), address);
        auto quick = std::make_unique<SQuickDetectRcvsParam>();
        quick->detectType = 13;
        quick->count = RCV_DETECT_RESULT_ENTRIES;
        auto search = std::make_unique<SDetectPortRcvParam>();
        search->count = RCV_MODULE_RESULT_ENTRIES;
        const int32_t link = int32_t(address);
        ASSERT_GE(op->DetectAll(link, kPort, *quick), 0);
        ASSERT_EQ(quick->count, 2);
        ASSERT_EQ(op->DetectPortReceivers(link, kPort, *search), 0);
        ASSERT_EQ(search->count, 2);
        m_processor = std::make_unique<tqtest::CModelProcessor>();
        IPrcStatusData* status = m_processor->Feature<IPrcStatusData>(tqiid::IPrcStatusData);
        ASSERT_NE(status, nullptr);
        SPrcNetworkParam network = status->GetNetworkParam();
        network.ipAddress = address;
        status->SetNetworkParam(network);
    }

    static SRcvCardKey Card(int32_t index)
    {
        SOutputMask port;
        port.globalPortIndex = kPort;
        return SRcvCardKey{port, index};
    }

    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    std::unique_ptr<tqtest::CNamespacePair> m_pair;
    tqtest::TempHome m_home;
    tqtest::VSimChild m_vsim;
    std::unique_ptr<tqtest::CScopedNetns> m_enter;
    std::unique_ptr<tqtest::CModelProcessor> m_processor;
    QTemporaryDir m_dir;
};

TEST_F(CoefProcessorMode, CabinetFilesAreReadFromAndWrittenToTheCardNamed)
{
    cardsim::SSimCard seeded;
    ASSERT_TRUE(SeedCard0(seeded));
    ASSERT_TRUE(StartSim());
    ASSERT_NO_FATAL_FAILURE(FindProcessor());
    const SCaliCoefFileOption option{false, false, false, false, false, true, ""};

    // Card 0 into a file: the file holds card 0's bytes, every pixel.
    ASSERT_EQ(control->ReadCabinetCaliCoef(Card(0), SizeOf(kWidth, kHeight), Path("card0.3wCoef"), option, 50.0), 0);
    {
        SStore back;
        ASSERT_EQ(back.coef.SetSize(kWidth, kHeight), 0);
        SRect rect{0, 0, kWidth, kHeight};
        ASSERT_EQ(back.coef.LoadCoefFile(QFile::encodeName(Path("card0.3wCoef")).constData(), &rect, 1), 0);
        int unread = 0;
        const float half = 0.5f / 255.0f;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                if (std::fabs(back.coef.GetCoefValue(0, x, y) - float(RedOf(x)) / 255.0f) > half
                    || std::fabs(back.coef.GetCoefValue(4, x, y) - float(GreenOf(y)) / 255.0f) > half
                    || std::fabs(back.coef.GetCoefValue(8, x, y) - float(BlueOf(0)) / 255.0f) > half)
                    ++unread;
        EXPECT_EQ(unread, 0);
    }

    // A file of card 1's own image (each gain the middle of its byte's step)
    // into card 1.
    {
        SStore file;
        ASSERT_EQ(file.coef.SetSize(kWidth, kHeight), 0);
        std::vector<float> cells(size_t(kPixels) * 9, 0.0f);
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                float* c = &cells[size_t(y * kWidth + x) * 9];
                c[0] = (float(RedOf(x)) + 0.5f) / 255.0f;
                c[4] = (float(GreenOf(y)) + 0.5f) / 255.0f;
                c[8] = (float(BlueOf(1)) + 0.5f) / 255.0f;
            }
        ASSERT_EQ(file.coef.SetCoef(0, 0, kWidth, kHeight, cells.data()), 0);
        const SRect rect{0, 0, kWidth, kHeight};
        ASSERT_EQ(file.coef.SaveCoefFile(QFile::encodeName(Path("card1.3wCoef")).constData(), &rect, nullptr, 0), 0);
    }
    ASSERT_EQ(control->WriteCabinetCaliCoef(Card(1), SizeOf(kWidth, kHeight), Path("card1.3wCoef"), option, 50.0), 0);

    ASSERT_EQ(m_vsim.Stop(), 0);
    cardsim::SSimCard card0;
    cardsim::SSimCard card1;
    ASSERT_TRUE(LoadState(0, card0));
    ASSERT_TRUE(LoadState(1, card1));
    EXPECT_EQ(card0.flash, seeded.flash);
    int misplaced = 0;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            cardsim::Page page;
            const uint8_t* p = PixelOf(card1, x, y, page);
            if (p[2] != RedOf(x) || p[1] != GreenOf(y) || p[0] != BlueOf(1))
                ++misplaced;
        }
    EXPECT_EQ(misplaced, 0);
}

} // namespace rcvop_e2e_vcoef

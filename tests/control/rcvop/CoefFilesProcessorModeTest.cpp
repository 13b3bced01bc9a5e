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
// simulator's state files. A transfer that goes unanswered is told by what
// went silent: the card, or the processor. Skipped when not root.
#include <gtest/gtest.h>

#include <memory>

#include <QFile>
#include <QTemporaryDir>

#include "ProcessorModeScene.h"
#include "TQHVNDevice/CNewBrightCorrectCoef.h"
#include "TQHVNDevice/CaliOperationData.h"
#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/RcvLayoutTypes.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "support/VSimCardImage.h"
#include "support/control/ModelProcessor.h"
#include "tqcommon/ResultCodes.h"

#include <arpa/inet.h>

namespace rcvop_e2e_vcoef {

using namespace tqtest::vsimimage;

uint64_t SizeOf(int32_t w, int32_t h) { return uint64_t(uint32_t(w)) | uint64_t(uint32_t(h)) << 32; }

struct SStore {
    CCaliOperationData data{65536};
    CCNewBrightCorrectCoef coef{&data};
};

class CoefProcessorMode : public rcvop_e2e::ProcessorModeEndToEnd {
protected:
    void TearDown() override
    {
        m_processor.reset();
        ProcessorModeEndToEnd::TearDown();
    }

    bool StartSim() { return ProcessorModeEndToEnd::StartSim(SimArguments()); }

    // From the first namespace: the processor's set made current, the
    // processor and its cards detected, the model's processor (selected
    // alone) linked to the processor's address.
    void FindProcessor()
    {
        ASSERT_NO_FATAL_FAILURE(EnterFirst());
        IDeviceManager* manager = GetHwDeviceManager();
        const uint32_t address = inet_addr(tqtest::CNamespacePair::kSecondAddress);
        ASSERT_EQ(manager->SearchAllDevice(false, nullptr), 0);
        ASSERT_EQ(manager->SetCurDeviceByIp(address), 0);
        ASSERT_EQ(uint32_t(DetectCards(*manager)), address);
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

    std::unique_ptr<tqtest::CModelProcessor> m_processor;
    QTemporaryDir m_dir;
};

TEST_F(CoefProcessorMode, CabinetFilesAreReadFromAndWrittenToTheCardNamed)
{
    // Card 0 is seeded with its own image; card 1 keeps none.
    ASSERT_TRUE(StartSim());
    ASSERT_EQ(m_vsim.Stop(), 0);
    cardsim::SSimCard seeded;
    ASSERT_TRUE(LoadCard(m_home.Path(), 0, seeded));
    SeedImage(seeded, 0);
    ASSERT_TRUE(SaveCard(m_home.Path(), 0, seeded));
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
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                if (!ReadsOwnBytes(back.coef.GetCoefValue(tqtest::kRedElement, x, y),
                                   back.coef.GetCoefValue(tqtest::kGreenElement, x, y),
                                   back.coef.GetCoefValue(tqtest::kBlueElement, x, y), x, y, 0))
                    ++unread;
        EXPECT_EQ(unread, 0);
    }

    // A file of card 1's own image into card 1.
    {
        SStore file;
        ASSERT_EQ(file.coef.SetSize(kWidth, kHeight), 0);
        ASSERT_EQ(file.coef.SetCoef(0, 0, kWidth, kHeight, ImageCells(1).data()), 0);
        const SRect rect{0, 0, kWidth, kHeight};
        ASSERT_EQ(file.coef.SaveCoefFile(QFile::encodeName(Path("card1.3wCoef")).constData(), &rect, nullptr, 0), 0);
    }
    ASSERT_EQ(control->WriteCabinetCaliCoef(Card(1), SizeOf(kWidth, kHeight), Path("card1.3wCoef"), option, 50.0), 0);

    ASSERT_EQ(m_vsim.Stop(), 0);
    cardsim::SSimCard card0;
    cardsim::SSimCard card1;
    ASSERT_TRUE(LoadCard(m_home.Path(), 0, card0));
    ASSERT_TRUE(LoadCard(m_home.Path(), 1, card1));
    EXPECT_EQ(card0.flash, seeded.flash);
    EXPECT_EQ(Misplaced(card1, 1), 0);
}

// A transfer that goes unanswered is told by what went silent, for writes
// and reads alike: a card behind a processor that answers (reply time-out),
// and every card once the processor has stopped (no processor answers).
TEST_F(CoefProcessorMode, AnUnansweredTransferIsToldByWhatWentSilent)
{
    ASSERT_TRUE(StartSim());
    ASSERT_NO_FATAL_FAILURE(FindProcessor());
    // The processor starts again with its second card silent.
    ASSERT_EQ(m_vsim.Stop(), 0);
    std::vector<std::string> silent = SimArguments();
    silent.push_back("--silent-from=1");
    ASSERT_TRUE(m_vsim.Start(m_pair->SecondPath(), m_home.Path(), silent)) << m_vsim.Log();
    {
        SStore file;
        ASSERT_EQ(file.coef.SetSize(kWidth, kHeight), 0);
        ASSERT_EQ(file.coef.SetCoef(0, 0, kWidth, kHeight, ImageCells(1).data()), 0);
        const SRect rect{0, 0, kWidth, kHeight};
        ASSERT_EQ(file.coef.SaveCoefFile(QFile::encodeName(Path("card.3wCoef")).constData(), &rect, nullptr, 0), 0);
    }
    const SCaliCoefFileOption option{false, false, false, false, false, true, ""};
    auto write = [&](int32_t card) {
        return control->WriteCabinetCaliCoef(Card(card), SizeOf(kWidth, kHeight), Path("card.3wCoef"), option, 10.0);
    };
    auto read = [&](int32_t card) {
        return control->ReadCabinetCaliCoef(Card(card), SizeOf(kWidth, kHeight), Path("back.3wCoef"), option, 10.0);
    };
    EXPECT_EQ(write(1), hvn::E_REPLY_TIMEOUT);
    EXPECT_EQ(read(1), hvn::E_REPLY_TIMEOUT);
    EXPECT_EQ(write(0), 0);

    ASSERT_EQ(m_vsim.Stop(), 0);
    EXPECT_EQ(write(0), hvn::E_NO_PRC_ANSWER);
    EXPECT_EQ(read(0), hvn::E_NO_PRC_ANSWER);
}

} // namespace rcvop_e2e_vcoef

// Protects the coefficient transfers of processor mode and the card records a
// running transfer works on, end to end on a test network: the simulated V
// processor runs in the second of two namespaces with two cards of 64 x 32
// side by side on its port 1, the device library in the first. The card
// operations are called as the control's coefficient-file transfers call
// them: the processor's address as the sending unit, a card-sized store read
// from (0, 0), the transfer on the operations' worker.
//
// A write to card 1 lands in card 1's memory alone, every pixel carrying its
// own place; a read of card 0 gives back the bytes its state file was seeded
// with, every pixel. Both are checked against the state files, decoded here
// byte by byte. A detection of the port started while a write runs waits for
// the write: it returns only once the write is idle, finds both cards, and the
// write lands whole. Skipped when not root.
#include "SimCard.h"
#include "support/CardImageCoefs.h"
#include "support/NamespacePair.h"
#include "support/TempHome.h"
#include "support/VSimChild.h"

#include "TQHVNDevice/CNewBrightCorrectCoef.h"
#include "TQHVNDevice/CaliOperationData.h"
#include "TQHVNDevice/IProcessorVInfo.h"
#include "TQHVNDevice/IProcessorVOP.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ModuleDataParams.h"
#include "TQHVNDevice/ProcessorDetectParam.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "manager/DeviceManager.h"
#include "manager/OperationTable.h"
#include "receiver/ReceiverOP.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kPort = 1;
constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 32;
constexpr int32_t kPixels = kWidth * kHeight;
// The cards' brightness image: 4 bytes a pixel, row by row, in the 256-byte
// pages of card memory block 3.
constexpr uint16_t kImageBlock = 3;
constexpr size_t kPageBytes = 256;
constexpr int kImagePages = kPixels * 4 / int(kPageBytes);
// A transfer is done well within this (it waits 3 s for the card's erase).
constexpr auto kTransferLimit = std::chrono::seconds(30);

// The bytes a pixel of card `card` holds: red and green give its place on the
// card, blue the card.
uint8_t RedOf(int32_t x) { return uint8_t(4 * x + 1); }
uint8_t GreenOf(int32_t y) { return uint8_t(8 * y + 3); }
uint8_t BlueOf(int32_t card) { return uint8_t(0x40 + 0x20 * card); }

// Its gain as a store holds it: the middle of the byte's step, so that the
// byte comes back whether the card form rounds or cuts.
float Gain(uint8_t byte) { return (float(byte) + 0.5f) / 255.0f; }

// The card operations run a transfer on their worker when given a sink.
class CQuietSink final : public IProgressSink {
public:
    void OnStarted(uint32_t, uint32_t) override {}
    void OnProgress(uint32_t, uint32_t, float, int32_t) override {}
    void OnNotify(uint32_t, uint32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void OnFinished(uint32_t, uint32_t, int32_t, int32_t, int32_t) override {}
};

class VProcessorCoefs : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pair = std::make_unique<tqtest::CNamespacePair>();
        if (!m_pair->SkipReason().empty())
            GTEST_SKIP() << m_pair->SkipReason();
    }

    void TearDown() override
    {
        m_manager.reset();
        m_enter.reset();
        m_sim.Stop();
    }

    bool StartSim()
    {
        const bool started = m_sim.Start(m_pair->SecondPath(), m_home.Path(),
                                         {"--chain=1:2", "--width=64", "--height=32", "--modules=0"});
        EXPECT_TRUE(started) << m_sim.Log();
        return started;
    }

    std::string CardFile(int card) const { return tqtest::VSimCardFile(m_home.Path(), "velmora-v", kPort, card); }

    bool LoadState(int card, cardsim::SSimCard& state) const
    {
        std::ifstream in(CardFile(card), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return cardsim::LoadCard(bytes, state);
    }

    // The device library in the first namespace finds the processor and its
    // cards as the control's detection does (the quick detection, then the
    // card-by-card search that brings each card's area).
    bool FindCards()
    {
        m_enter = std::make_unique<tqtest::CScopedNetns>(m_pair->FirstPath());
        m_manager = std::make_unique<CDeviceManager>(nullptr);
        if (!m_enter->Entered() || m_manager->SearchAllDevice(false, nullptr) != 0
            || m_manager->DeviceSetList().size() != 1)
            return false;
        SDetectParam request{};
        request.mode = 4;
        if (m_manager->GetProcessorVOP()->DetectAll(&request) != 0)
            return false;
        m_link = m_manager->GetProcessorVInfo()->GetIdByIndex(0);
        m_op = m_manager->GetReceiverOP();
        auto quick = QuickBlock();
        auto search = std::make_unique<SDetectPortRcvParam>();
        search->count = RCV_MODULE_RESULT_ENTRIES;
        return m_link != 0 && m_op && m_op->DetectAll(m_link, kPort, *quick) >= 0 && quick->count == 2
               && m_op->DetectPortReceivers(m_link, kPort, *search) == 0 && search->count == 2;
    }

    static std::unique_ptr<SQuickDetectRcvsParam> QuickBlock()
    {
        auto quick = std::make_unique<SQuickDetectRcvsParam>();
        quick->detectType = 13;
        quick->count = RCV_DETECT_RESULT_ENTRIES;
        return quick;
    }

    // Card `card`'s coefficients into the card-sized store, attached for a
    // transfer from (0, 0) to the processor's address.
    void PrepareWrite(int32_t card)
    {
        m_store = std::make_unique<CCNewBrightCorrectCoef>(&m_data);
        ASSERT_EQ(m_store->SetSize(kWidth, kHeight), 0);
        std::vector<float> cells(size_t(kPixels) * 9, 0.0f);
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                float* c = &cells[size_t(y * kWidth + x) * 9];
                c[tqtest::kRedElement] = Gain(RedOf(x));
                c[tqtest::kGreenElement] = Gain(GreenOf(y));
                c[tqtest::kBlueElement] = Gain(BlueOf(card));
            }
        ASSERT_EQ(m_store->SetCoef(0, 0, kWidth, kHeight, cells.data()), 0);
        ASSERT_EQ(m_op->CaliAttachCoef(m_link, m_store.get()), 0);
        ASSERT_EQ(m_op->CaliSetUseCoefOrigin(false), 0);
        ASSERT_EQ(m_op->CaliSelectDevice(m_link), 0);
        ASSERT_EQ(m_op->CaliSetCoefOrigin(0, 0), 0);
    }

    // Launches the send of card `card` on the worker (kind 11).
    int32_t LaunchWrite(int32_t card)
    {
        m_range.pSink = &m_sink;
        m_write.progress = &m_range;
        m_ports[0] = kPort;
        m_cards[0] = card;
        return m_op->RunCaliCoefTransfer(m_ports, m_cards, 1, m_write);
    }

    // The result of the operation of `kind` once it is idle.
    static int32_t Finished(int32_t kind)
    {
        COperationTable& table = COperationTable::Global();
        const auto end = std::chrono::steady_clock::now() + kTransferLimit;
        while (!table.IsIdle(kind) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return table.IsIdle(kind) ? table.GetResult(kind) : E_FAIL;
    }

    // How many pixels of card `card`'s kept image do not hold their place.
    int Misplaced(const cardsim::SSimCard& state, int32_t card) const
    {
        int off = 0;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                const size_t at = size_t(y * kWidth + x) * 4;
                const cardsim::Page page = state.ReadPage(uint16_t(kImageBlock << 8 | at / kPageBytes));
                const uint8_t* p = page.data() + at % kPageBytes;
                if (p[2] != RedOf(x) || p[1] != GreenOf(y) || p[0] != BlueOf(card))
                    ++off;
            }
        return off;
    }

    // Whether the card keeps any page of the image block.
    static bool HoldsImage(const cardsim::SSimCard& state)
    {
        for (const auto& page : state.flash)
            if (page.first >> 8 == kImageBlock)
                return true;
        return false;
    }

    std::unique_ptr<tqtest::CNamespacePair> m_pair;
    tqtest::TempHome m_home;
    tqtest::VSimChild m_sim;
    std::unique_ptr<tqtest::CScopedNetns> m_enter;
    std::unique_ptr<CDeviceManager> m_manager;
    IReceiverOP* m_op = nullptr;
    int32_t m_link = 0;
    CCaliOperationData m_data{65536};
    std::unique_ptr<CCNewBrightCorrectCoef> m_store;
    CQuietSink m_sink;
    SProgressRange m_range;
    SSendOrSaveCaliCoefParam m_write;
    int32_t m_ports[1] = {};
    int32_t m_cards[1] = {};
};

TEST_F(VProcessorCoefs, ProcessorModeReadsAndWritesTheCardItNames)
{
    // Card 0 is seeded with its own image; card 1 keeps none.
    ASSERT_TRUE(StartSim());
    ASSERT_EQ(m_sim.Stop(), 0);
    cardsim::SSimCard seeded;
    ASSERT_TRUE(LoadState(0, seeded));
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
    {
        const std::vector<uint8_t> bytes = cardsim::SaveCard(seeded);
        std::ofstream out(CardFile(0), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ASSERT_TRUE(out.good());
    }
    ASSERT_TRUE(StartSim());
    ASSERT_TRUE(FindCards());

    // The read of card 0, into a card-sized buffer of identity cells.
    PrepareWrite(0);
    std::vector<float> cells(size_t(kPixels) * 9, 0.0f);
    for (int32_t i = 0; i < kPixels; ++i)
        cells[size_t(i) * 9] = cells[size_t(i) * 9 + 4] = cells[size_t(i) * 9 + 8] = 1.0f;
    SReadCaliCoefParamEx read;
    m_range.pSink = &m_sink;
    read.progress = &m_range;
    read.target = cells.data();
    const int32_t ports[1] = {kPort};
    const int32_t cards[1] = {0};
    ASSERT_EQ(m_op->ReadbackCaliCoef(ports, cards, 1, read), 0);
    ASSERT_EQ(Finished(CReceiverOP::kOpCaliRead), 0);
    int unread = 0;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            const float* c = &cells[size_t(y * kWidth + x) * 9];
            const float half = 0.5f / 255.0f;
            if (std::fabs(c[tqtest::kRedElement] - float(RedOf(x)) / 255.0f) > half
                || std::fabs(c[tqtest::kGreenElement] - float(GreenOf(y)) / 255.0f) > half
                || std::fabs(c[tqtest::kBlueElement] - float(BlueOf(0)) / 255.0f) > half)
                ++unread;
        }
    EXPECT_EQ(unread, 0);

    // The write of card 1: it reports success only once the card took it.
    PrepareWrite(1);
    ASSERT_EQ(LaunchWrite(1), 0);
    EXPECT_EQ(Finished(CReceiverOP::kOpCaliSend), 0);
    m_op->CaliSetUseCoefOrigin(true);
    m_manager.reset();

    ASSERT_EQ(m_sim.Stop(), 0);
    cardsim::SSimCard card0;
    cardsim::SSimCard card1;
    ASSERT_TRUE(LoadState(0, card0));
    ASSERT_TRUE(LoadState(1, card1));
    EXPECT_EQ(Misplaced(card1, 1), 0);
    EXPECT_EQ(Misplaced(card0, 0), 0);
    EXPECT_EQ(card0.flash, seeded.flash);
}

TEST_F(VProcessorCoefs, ADetectionStartedDuringATransferWaitsForIt)
{
    ASSERT_TRUE(StartSim());
    ASSERT_TRUE(FindCards());
    PrepareWrite(1);
    ASSERT_EQ(LaunchWrite(1), 0);
    // The transfer has its cards in hand once it shows progress (its wait
    // for the card's erase).
    COperationTable& table = COperationTable::Global();
    const auto end = std::chrono::steady_clock::now() + kTransferLimit;
    while (!(table.GetProgress(CReceiverOP::kOpCaliSend) > 0.0f) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GT(table.GetProgress(CReceiverOP::kOpCaliSend), 0.0f);
    ASSERT_FALSE(table.IsIdle(CReceiverOP::kOpCaliSend));

    // The caller's own detection of the port replaces its card records.
    auto quick = QuickBlock();
    EXPECT_GE(m_op->DetectAll(m_link, kPort, *quick), 0);
    EXPECT_TRUE(table.IsIdle(CReceiverOP::kOpCaliSend));
    EXPECT_EQ(quick->count, 2);
    EXPECT_EQ(Finished(CReceiverOP::kOpCaliSend), 0);
    m_op->CaliSetUseCoefOrigin(true);
    m_manager.reset();

    ASSERT_EQ(m_sim.Stop(), 0);
    cardsim::SSimCard card0;
    cardsim::SSimCard card1;
    ASSERT_TRUE(LoadState(0, card0));
    ASSERT_TRUE(LoadState(1, card1));
    EXPECT_EQ(Misplaced(card1, 1), 0);
    EXPECT_FALSE(HoldsImage(card0));
}

} // namespace

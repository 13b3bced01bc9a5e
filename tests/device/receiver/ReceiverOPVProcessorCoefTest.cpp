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
#include "support/CardImageCoefs.h"
#include "support/RecordingProgressSink.h"
#include "support/VSimCardImage.h"
#include "support/VSimDeviceTest.h"

#include "TQHVNDevice/CNewBrightCorrectCoef.h"
#include "TQHVNDevice/CaliOperationData.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "assembly/DeviceManager.h"
#include "core/OperationTable.h"
#include "receiver/ReceiverOP.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace tqtest::vsimimage;

// A transfer is done well within this (it waits 3 s for the card's erase).
constexpr auto kTransferLimit = std::chrono::seconds(30);

class VProcessorCoefs : public tqtest::VSimDeviceTest {
protected:
    bool StartSim()
    {
        const bool started = m_sim.Start(m_pair->SecondPath(), m_home.Path(), SimArguments());
        EXPECT_TRUE(started) << m_sim.Log();
        return started;
    }

    // The device library in the first namespace finds the processor and
    // its cards.
    bool FindCards()
    {
        if (!SearchTheProcessor())
            return false;
        m_link = DetectCards(*m_manager);
        m_op = m_manager->GetReceiverOP();
        return m_link != 0;
    }

    // Card `card`'s own image into the card-sized store, attached for a
    // transfer from (0, 0) with the processor's address as the sending unit.
    void AttachStore(int32_t card)
    {
        m_store = std::make_unique<CCNewBrightCorrectCoef>(&m_data);
        ASSERT_EQ(m_store->SetSize(kWidth, kHeight), 0);
        ASSERT_EQ(m_store->SetCoef(0, 0, kWidth, kHeight, ImageCells(card).data()), 0);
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

    // Once the transfers are done: the simulator stopped, both cards' states.
    void StopAndLoad(cardsim::SSimCard& card0, cardsim::SSimCard& card1)
    {
        m_op->CaliSetUseCoefOrigin(true);
        m_manager.reset();
        ASSERT_EQ(m_sim.Stop(), 0);
        ASSERT_TRUE(LoadCard(m_home.Path(), 0, card0));
        ASSERT_TRUE(LoadCard(m_home.Path(), 1, card1));
    }

    IReceiverOP* m_op = nullptr;
    int32_t m_link = 0;
    CCaliOperationData m_data{65536};
    std::unique_ptr<CCNewBrightCorrectCoef> m_store;
    // The card operations run a transfer on their worker when given a sink.
    tqtest::CRecordingProgressSink m_sink;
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
    ASSERT_TRUE(LoadCard(m_home.Path(), 0, seeded));
    SeedImage(seeded, 0);
    ASSERT_TRUE(SaveCard(m_home.Path(), 0, seeded));
    ASSERT_TRUE(StartSim());
    ASSERT_TRUE(FindCards());

    // The read of card 0, into a card-sized buffer of identity cells.
    ASSERT_NO_FATAL_FAILURE(AttachStore(0));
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
            if (!ReadsOwnBytes(c[tqtest::kRedElement], c[tqtest::kGreenElement], c[tqtest::kBlueElement], x, y, 0))
                ++unread;
        }
    EXPECT_EQ(unread, 0);

    // The write of card 1: it reports success only once the card took it.
    ASSERT_NO_FATAL_FAILURE(AttachStore(1));
    ASSERT_EQ(LaunchWrite(1), 0);
    EXPECT_EQ(Finished(CReceiverOP::kOpCaliSend), 0);

    cardsim::SSimCard card0;
    cardsim::SSimCard card1;
    ASSERT_NO_FATAL_FAILURE(StopAndLoad(card0, card1));
    EXPECT_EQ(Misplaced(card1, 1), 0);
    EXPECT_EQ(card0.flash, seeded.flash);
}

TEST_F(VProcessorCoefs, ADetectionStartedDuringATransferWaitsForIt)
{
    ASSERT_TRUE(StartSim());
    ASSERT_TRUE(FindCards());
    ASSERT_NO_FATAL_FAILURE(AttachStore(1));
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
    auto quick = std::make_unique<SQuickDetectRcvsParam>();
    quick->detectType = 13;
    quick->count = RCV_DETECT_RESULT_ENTRIES;
    EXPECT_GE(m_op->DetectAll(m_link, kPort, *quick), 0);
    EXPECT_TRUE(table.IsIdle(CReceiverOP::kOpCaliSend));
    EXPECT_EQ(quick->count, 2);
    EXPECT_EQ(Finished(CReceiverOP::kOpCaliSend), 0);

    cardsim::SSimCard card0;
    cardsim::SSimCard card1;
    ASSERT_NO_FATAL_FAILURE(StopAndLoad(card0, card1));
    EXPECT_EQ(Misplaced(card1, 1), 0);
    EXPECT_FALSE(HoldsImage(card0));
}

} // namespace

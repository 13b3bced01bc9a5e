// Protects the card-memory writes of processor mode, whose every write
// behind a processor ends with the link command on the processor's own
// chain: the simulated V processor runs in the second of two namespaces
// with three cards on port 1 and two on port 0, the device library in the
// first. Three rounds of the colour record, as the cabinet configuration
// writes the cabinet parameter id (erase every card, wait once, write every
// card), each record made of its card's place and the round: every call
// returns within its bound, and each card's colour block then holds the
// record of the last round, decoded from the card's state file. Skipped
// when not root.
#include "support/VSimCardImage.h"
#include "support/VSimDeviceTest.h"

#include "SimCard.h"
#include "TQHVNDevice/CardFlashBlocks.h"
#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IProcessorVInfo.h"
#include "TQHVNDevice/IProcessorVOP.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ProcessorDetectParam.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "assembly/DeviceManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct SCard {
    int32_t port;
    int32_t index;
};
const std::vector<SCard> kCards = {{1, 0}, {1, 1}, {1, 2}, {0, 0}, {0, 1}};
constexpr int kRounds = 3;
// Each round takes well under a second; a call that never returns fails the
// test here instead of hanging it.
constexpr auto kRunLimit = std::chrono::seconds(30);

SColorBlockRecord RecordOf(const SCard& card, int round)
{
    SColorBlockRecord record;
    for (int i = 0; i < 8; ++i)
        record.colorData[i] = uint8_t(0x10 * card.port + card.index + 0x40 * round + i);
    record.value = 0xA0000000u | uint32_t(card.port << 8 | card.index) << 4 | uint32_t(round);
    record.value16 = uint16_t(0xC000 | round << 8 | card.port << 4 | card.index);
    return record;
}

std::vector<uint8_t> BytesOf(const SColorBlockRecord& record)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(p, p + sizeof record);
}

class VProcessorLinkCommand : public tqtest::VSimDeviceTest {
protected:
    // The processor found from the first namespace and its ports detected;
    // its key (address), or 0.
    int32_t FindProcessor()
    {
        if (!SearchTheProcessor())
            return 0;
        IProcessorVOP* v = m_manager->GetProcessorVOP();
        IProcessorVInfo* info = m_manager->GetProcessorVInfo();
        m_op = m_manager->GetReceiverOP();
        SDetectParam request{};
        request.mode = 4;
        if (!v || !info || !m_op || v->DetectAll(&request) != 0)
            return 0;
        const int32_t link = info->GetIdByIndex(0);
        for (int32_t port : {0, 1}) {
            auto quick = std::make_unique<SQuickDetectRcvsParam>();
            quick->detectType = 13;
            quick->count = RCV_DETECT_RESULT_ENTRIES;
            if (m_op->DetectAll(link, port, *quick) < 0)
                return 0;
        }
        return link;
    }

    bool LoadCard(const SCard& card, cardsim::SSimCard& state)
    {
        return tqtest::vsimimage::LoadCard(m_home.Path(), card.port, card.index, state);
    }

    IReceiverOP* m_op = nullptr;
};

TEST_F(VProcessorLinkCommand, ColourRecordsOfEveryCardLandAndEveryCallReturns)
{
    ASSERT_TRUE(m_sim.Start(m_pair->SecondPath(), m_home.Path(), {"--chain=1:3", "--chain=0:2"})) << m_sim.Log();
    const int32_t link = FindProcessor();
    ASSERT_NE(link, 0) << m_sim.Log();

    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    std::vector<int32_t> results;
    std::thread writer([&] {
        std::vector<int32_t> got;
        for (int round = 0; round < kRounds; ++round) {
            for (const SCard& card : kCards)
                got.push_back(m_op->EraseColorBlock(link, card.port, card.index));
            got.push_back(m_op->WaitAfterErase());
            for (const SCard& card : kCards) {
                const SColorBlockRecord record = RecordOf(card, round);
                got.push_back(m_op->WriteColorBlockNoErase(link, card.port, card.index, &record));
            }
        }
        std::lock_guard<std::mutex> lock(mutex);
        results = got;
        done = true;
        cv.notify_all();
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (!cv.wait_for(lock, kRunLimit, [&] { return done; })) {
            // The writer is stuck inside the library: it cannot be joined.
            std::fprintf(stderr, "the card writes did not return within %lld s\n",
                         static_cast<long long>(kRunLimit.count()));
            std::fflush(stderr);
            std::abort();
        }
    }
    writer.join();
    EXPECT_EQ(results, std::vector<int32_t>(size_t(kRounds) * (2 * kCards.size() + 1), 0));

    m_manager.reset();
    ASSERT_EQ(m_sim.Stop(), 0) << m_sim.Log();
    for (const SCard& card : kCards) {
        SCOPED_TRACE(testing::Message() << "port " << card.port << " card " << card.index);
        cardsim::SSimCard state;
        ASSERT_TRUE(LoadCard(card, state));
        const cardsim::Page page = state.ReadPage(uint16_t(cardflash::kColorBlock << 8));
        EXPECT_EQ(std::vector<uint8_t>(page.begin(), page.begin() + sizeof(SColorBlockRecord)),
                  BytesOf(RecordOf(card, kRounds - 1)));
    }
}

} // namespace

// Protects the pass that reads every card's module serial numbers before a
// calibration-data dialog opens: the cards in list order, the progress
// record after each and its end record, also without cards.
#include "MenuBarFixture.h"

#include "bar/ModuleSerialPass.h"

#include "support/gui/GuiTest.h"

#include "VelmoraTQControl/ObserverPattern.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace tqtest {
namespace {

// Every progress record the run-time control stored, in order.
class CaliPassProgressLog : public CObserver {
public:
    explicit CaliPassProgressLog(CFakeRuntimeControl& runtime) : m_runtime(runtime) { m_runtime.Attach(this); }
    ~CaliPassProgressLog() { m_runtime.Detach(this); }
    void Update(int code) override
    {
        if (code != CFakeRuntimeControl::kProgressEvent)
            return;
        const SProgressInfo record = m_runtime.StoredRecord();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_records.push_back({record.type, record.state, record.value});
    }
    std::vector<std::vector<int>> Records() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_records;
    }

private:
    CFakeRuntimeControl& m_runtime;
    mutable std::mutex m_mutex;
    std::vector<std::vector<int>> m_records;
};

class MenuCaliDataTest : public MenuBarTest {
protected:
    void SetUp() override
    {
        MenuBarTest::SetUp();
        receivers.moduleReadHook = [this](const std::string& read, int32_t port, int32_t card) {
            std::lock_guard<std::mutex> lock(readsMutex);
            reads.push_back(read + " " + std::to_string(port) + ":" + std::to_string(card));
        };
    }
    std::vector<std::string> Reads()
    {
        std::lock_guard<std::mutex> lock(readsMutex);
        return reads;
    }
    std::mutex readsMutex;
    std::vector<std::string> reads;
};

// Three cards: each card's serials read in list order, 33, 66 and 100 after
// them, then the end record.
TEST_F(MenuCaliDataTest, SerialPassReadsEveryCardInListOrderWithProgress)
{
    QList<SReceiverStatus> cards = CFakeCardWall::Make(2, 2, 1);
    cards.removeAt(1);
    std::swap(cards[0], cards[1]);
    receivers.wall.SetCards(cards);
    CaliPassProgressLog log(runtime);
    tqmenubar::ReadModuleSerials();
    EXPECT_EQ(Reads(), (std::vector<std::string>{"ReadModuleUIDs 1:0", "ReadModuleUIDs 0:0", "ReadModuleUIDs 1:1"}));
    EXPECT_EQ(log.Records(),
              (std::vector<std::vector<int>>{{10, 0, 0}, {10, 0, 33}, {10, 0, 66}, {10, 0, 100}, {10, 1, 100}}));
}

// Without cards the pass only opens and closes its record.
TEST_F(MenuCaliDataTest, SerialPassWithoutCardsEndsAtOnce)
{
    CaliPassProgressLog log(runtime);
    tqmenubar::ReadModuleSerials();
    EXPECT_TRUE(Reads().empty());
    EXPECT_EQ(log.Records(), (std::vector<std::vector<int>>{{10, 0, 0}, {10, 1, 100}}));
}

} // namespace
} // namespace tqtest

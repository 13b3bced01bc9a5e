// Protects the pass that reads every card's module serial numbers before a
// calibration-data dialog opens: the cards in list order, the progress
// record after each and its end record, also without cards; and the read
// entries of the calibration-data submenus, which run the pass off the GUI
// thread under the tool-dialog flag and then their dialog.
#include "MenuBarFixture.h"

#include "bar/ModuleSerialPass.h"

#include "support/gui/GuiTest.h"
#include "support/gui/ModalAnswer.h"

#include "TQModuleDialog/ReadCaliDataDialog.h"
#include "VelmoraTQControl/ObserverPattern.h"

#include <QAction>
#include <QThreadPool>
#include <QTimer>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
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
    void TearDown() override
    {
        MenuBarTest::TearDown();
        QThreadPool::globalInstance()->waitForDone();
    }
    std::vector<std::string> Reads()
    {
        std::lock_guard<std::mutex> lock(readsMutex);
        return reads;
    }
    std::mutex readsMutex;
    std::vector<std::string> reads;
    CFakeRcvOpControl rcvop;
    ScopedControl<IRcvOperationControl> scopedRcvOp{g_pRcvOpControl, &rcvop};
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

// Both read entries: the pass reads the three cards while a 10-ms timer of
// the GUI thread keeps firing, reports 33, 66, 100 and its end, and only then
// the entry's dialog opens; the flag is up from the pass to the close.
TEST_F(MenuCaliDataTest, ReadEntriesRunThePassOffTheGuiThreadThenTheirDialog)
{
    receivers.wall.SetCards(CFakeCardWall::Make(1, 3, 1));
    receivers.moduleReadHook = [this](const std::string& read, int32_t port, int32_t card) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::lock_guard<std::mutex> lock(readsMutex);
        reads.push_back(read + " " + std::to_string(port) + ":" + std::to_string(card));
    };
    CTQMenuBar& menu = Make();
    Select(1);
    for (int id : {CTQMenuBar::enActBrightnessRead, CTQMenuBar::enActChromaRead}) {
        SCOPED_TRACE(id);
        {
            std::lock_guard<std::mutex> lock(readsMutex);
            reads.clear();
        }
        ASSERT_TRUE(menu.Action(id)->isEnabled());
        CaliPassProgressLog log(runtime);
        struct Seen {
            bool opened = false;
            bool chroma = false;
            bool flag = false;
            size_t reads = 0;
            std::vector<std::vector<int>> records;
            int ticks = 0;
        };
        auto seen = std::make_shared<Seen>();
        int ticks = 0;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&ticks]() { ++ticks; });
        timer.start();
        ModalAnswer::Then([&, seen](QDialog* d) {
            auto* dialog = qobject_cast<CReadCaliDataDialog*>(d);
            seen->opened = dialog != nullptr;
            seen->chroma = dialog && dialog->IsChroma();
            seen->flag = runtime.IsModalDialogOpen();
            seen->reads = Reads().size();
            // A progress overlay clears an ended record to zeros; left out.
            for (const auto& r : log.Records()) {
                if (r[0] != 0)
                    seen->records.push_back(r);
            }
            seen->ticks = ticks;
            d->close();
        });
        menu.Action(id)->trigger();
        // Back at once: the pass runs on the pool.
        EXPECT_TRUE(runtime.IsModalDialogOpen());
        EXPECT_TRUE(menu.IsCaliDataBusy());
        EXPECT_LT(Reads().size(), 3u);
        ASSERT_TRUE(WaitFor([&]() { return seen->opened && !menu.IsCaliDataBusy(); }));
        timer.stop();
        EXPECT_EQ(seen->chroma, id == CTQMenuBar::enActChromaRead);
        EXPECT_TRUE(seen->flag);
        EXPECT_EQ(seen->reads, 3u);
        EXPECT_EQ(Reads(), (std::vector<std::string>{"ReadModuleUIDs 0:0", "ReadModuleUIDs 0:1", "ReadModuleUIDs 0:2"}));
        EXPECT_EQ(seen->records,
                  (std::vector<std::vector<int>>{{10, 0, 0}, {10, 0, 33}, {10, 0, 66}, {10, 0, 100}, {10, 1, 100}}));
        // 150 ms of reads: the GUI thread was free meanwhile.
        EXPECT_GE(seen->ticks, 5);
        EXPECT_FALSE(runtime.IsModalDialogOpen());
    }
}

} // namespace
} // namespace tqtest

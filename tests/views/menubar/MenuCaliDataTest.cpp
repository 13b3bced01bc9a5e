// Protects the read entries of the calibration-data submenus: their dialog
// opens at once under the tool-dialog flag and reads every card's module
// serial numbers off the GUI thread under its overlay, in list order, with
// the progress of its own kind after each card and its end record; it does
// not close before that has ended, and the flag goes down when it closes.
#include "MenuBarFixture.h"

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

// Both read entries: the dialog is up before the three cards are read
// (50 ms each), a close meanwhile keeps it, the reads come in list order
// with 33, 66, 100 and the end record of the dialog's kind (11 brightness,
// 12 chroma) while a 10-ms timer of the GUI thread keeps firing; the flag
// is up from the entry to the close.
TEST_F(MenuCaliDataTest, ReadEntriesOpenTheirDialogAtOnceWhichReadsTheCards)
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
            bool opening = false;
            size_t readsAtOpen = 0;
            bool keptOpen = false;
            bool readEnabled = true;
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
            if (!dialog)
                return;
            seen->chroma = dialog->IsChroma();
            seen->flag = runtime.IsModalDialogOpen();
            seen->opening = dialog->IsOpening();
            seen->readsAtOpen = Reads().size();
            seen->readEnabled = dialog->ReadButton()->isEnabled();
            d->close();
            seen->keptOpen = d->isVisible();
            WaitFor([&]() { return !dialog->IsOpening(); });
            // A progress overlay clears an ended record to zeros; left out.
            for (const auto& r : log.Records()) {
                if (r[0] != 0)
                    seen->records.push_back(r);
            }
            seen->ticks = ticks;
            d->close();
        });
        menu.Action(id)->trigger();
        ASSERT_TRUE(WaitFor([&]() { return seen->opened && !menu.IsCaliDataBusy(); }));
        timer.stop();
        EXPECT_EQ(seen->chroma, id == CTQMenuBar::enActChromaRead);
        EXPECT_TRUE(seen->flag);
        EXPECT_TRUE(seen->opening);
        EXPECT_LT(seen->readsAtOpen, 3u) << "the dialog is up before the cards are read";
        EXPECT_FALSE(seen->readEnabled);
        EXPECT_TRUE(seen->keptOpen) << "no close while the cards are read";
        EXPECT_EQ(Reads(), (std::vector<std::string>{"ReadModuleUIDs 0:0", "ReadModuleUIDs 0:1", "ReadModuleUIDs 0:2"}));
        const int type = id == CTQMenuBar::enActChromaRead ? 12 : 11;
        EXPECT_EQ(seen->records, (std::vector<std::vector<int>>{
                                     {type, 0, 0}, {type, 0, 33}, {type, 0, 66}, {type, 0, 100}, {type, 1, 100}}));
        // 150 ms of reads: the GUI thread was free meanwhile.
        EXPECT_GE(seen->ticks, 5);
        EXPECT_FALSE(runtime.IsModalDialogOpen());
    }
}

} // namespace
} // namespace tqtest

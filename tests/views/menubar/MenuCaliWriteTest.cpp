// Protects the write entries of the two calibration-data submenus: like
// the read entries they open the write dialog of their kind at once under
// the tool-dialog flag; it reads every card's module serial numbers off
// the GUI thread before anything can be written, and the flag goes down
// when it closes.
#include "MenuBarFixture.h"

#include "support/gui/GuiTest.h"
#include "support/gui/ModalAnswer.h"

#include "TQModuleDialog/WriteCaliDataDialog.h"

#include <QAction>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace tqtest {
namespace {

class MenuCaliWriteTest : public MenuBarTest {
protected:
    void TearDown() override
    {
        MenuBarTest::TearDown();
        QThreadPool::globalInstance()->waitForDone();
    }
    CFakeRcvOpControl writeRcvOp;
    ScopedControl<IRcvOperationControl> scopedWriteRcvOp{g_pRcvOpControl, &writeRcvOp};
};

TEST_F(MenuCaliWriteTest, WriteEntriesOpenTheirDialogAtOnceWhichReadsTheCards)
{
    receivers.wall.SetCards(CFakeCardWall::Make(1, 3, 1));
    std::atomic<int> reads{0};
    // 50 ms a card: the dialog is up before the cards are read.
    receivers.moduleReadHook = [&reads](const std::string&, int32_t, int32_t) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ++reads;
    };
    CTQMenuBar& menu = Make();
    Select(1);
    for (int id : {CTQMenuBar::enActBrightnessWrite, CTQMenuBar::enActChromaWrite}) {
        SCOPED_TRACE(id);
        reads = 0;
        ASSERT_TRUE(menu.Action(id)->isEnabled());
        struct Seen {
            bool opened = false;
            bool chroma = false;
            bool flag = false;
            bool opening = false;
            bool keptOpen = false;
            int reads = 0;
        };
        auto seen = std::make_shared<Seen>();
        ModalAnswer::Then([&, seen](QDialog* d) {
            auto* dialog = qobject_cast<CWriteCaliDataDialog*>(d);
            seen->opened = dialog != nullptr;
            if (!dialog)
                return;
            seen->chroma = dialog->IsChroma();
            seen->flag = runtime.IsModalDialogOpen();
            seen->opening = dialog->IsOpening();
            d->close();
            seen->keptOpen = d->isVisible();
            WaitFor([&]() { return !dialog->IsOpening(); });
            seen->reads = reads;
            d->close();
        });
        menu.Action(id)->trigger();
        ASSERT_TRUE(WaitFor([&]() { return seen->opened && !menu.IsCaliDataBusy(); }));
        EXPECT_EQ(seen->chroma, id == CTQMenuBar::enActChromaWrite);
        EXPECT_TRUE(seen->flag);
        EXPECT_TRUE(seen->opening);
        EXPECT_TRUE(seen->keptOpen) << "no close while the cards are read";
        EXPECT_EQ(seen->reads, 3);
        EXPECT_FALSE(runtime.IsModalDialogOpen());
    }
}

} // namespace
} // namespace tqtest

// Protects the write entries of the two calibration-data submenus: like
// the read entries they run the module serial-number pass off the GUI
// thread under the tool-dialog flag, and then open the write dialog of
// their kind, lowering the flag when it closes.
#include "MenuBarFixture.h"

#include "support/gui/GuiTest.h"
#include "support/gui/ModalAnswer.h"

#include "TQModuleDialog/WriteCaliDataDialog.h"

#include <QAction>
#include <QThreadPool>

#include <atomic>
#include <memory>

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

TEST_F(MenuCaliWriteTest, WriteEntriesRunThePassThenTheirDialog)
{
    receivers.wall.SetCards(CFakeCardWall::Make(1, 3, 1));
    std::atomic<int> reads{0};
    receivers.moduleReadHook = [&reads](const std::string&, int32_t, int32_t) { ++reads; };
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
            int reads = 0;
        };
        auto seen = std::make_shared<Seen>();
        ModalAnswer::Then([&, seen](QDialog* d) {
            auto* dialog = qobject_cast<CWriteCaliDataDialog*>(d);
            seen->opened = dialog != nullptr;
            seen->chroma = dialog && dialog->IsChroma();
            seen->flag = runtime.IsModalDialogOpen();
            seen->reads = reads;
            d->close();
        });
        menu.Action(id)->trigger();
        EXPECT_TRUE(runtime.IsModalDialogOpen());
        ASSERT_TRUE(WaitFor([&]() { return seen->opened && !menu.IsCaliDataBusy(); }));
        EXPECT_EQ(seen->chroma, id == CTQMenuBar::enActChromaWrite);
        EXPECT_TRUE(seen->flag);
        EXPECT_EQ(seen->reads, 3);
        EXPECT_FALSE(runtime.IsModalDialogOpen());
    }
}

} // namespace
} // namespace tqtest

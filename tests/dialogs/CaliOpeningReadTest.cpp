// The calibration-data windows made to read the cards when they open, as
// the tools entries make them: the read of every card's module serial
// numbers in list order and then of the chip type, with the progress of
// the window's kind after each card and its end record (also without
// cards); the window shows before it has read and holds still meanwhile
// (nothing read or written, no close, its overlay telling what it does),
// and then lists the modules with the serial numbers the cards gave and
// offers the low-brightness data of the chip read.
#include "GamutDialogFixture.h"
#include "WriteCaliFixture.h"

#include "TQModuleDialog/ReadCaliDataDialog.h"
#include "TQModuleDialog/WriteCaliDataDialog.h"
#include "calibration/CaliOpeningRead.h"
#include "calibration/ReadCaliListView.h"

#include "support/gui/GuiTest.h"

#include "TQCustomControl/MainOperationProgressBar.h"
#include "TQCustomControl/ToolButton.h"

#include <QPushButton>
#include <QtTest/QTest>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tqtest {
namespace {

class CaliOpeningReadTest : public WriteCaliTest {
protected:
    void SetUp() override
    {
        WriteCaliTest::SetUp();
        // Each card's read renames its first module "<old>-READ", 30 ms a card.
        receivers.moduleReadHook = [this](const std::string& read, int32_t port, int32_t card) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            receivers.wall.Edit(port, card, [](SReceiverStatus& s) { s.moduleInfos[0].id += "-READ"; });
            std::lock_guard<std::mutex> lock(m_readsMutex);
            m_reads.push_back(read + " " + std::to_string(port) + ":" + std::to_string(card));
        };
    }
    std::vector<std::string> Reads()
    {
        std::lock_guard<std::mutex> lock(m_readsMutex);
        return m_reads;
    }
    // The records of a read, without the zeros an overlay leaves after one.
    static std::vector<std::vector<int>> Records(const GamutProgressLog& log)
    {
        std::vector<std::vector<int>> records;
        for (const SProgressInfo& p : log.Records()) {
            if (p.type != 0)
                records.push_back({p.type, p.state, p.value});
        }
        return records;
    }

private:
    std::mutex m_readsMutex;
    std::vector<std::string> m_reads;
};

// Three cards in list order (port 1 first): each read, 33, 66 and 100
// after them, the chip type, the end record; no card: only the two ends.
TEST_F(CaliOpeningReadTest, ThePassReadsEveryCardInListOrderWithProgressThenTheChip)
{
    QList<SReceiverStatus> cards;
    cards << CaliCard(1, 0, "A", {CaliModule(1, 0, "A-M", 0, 0)}) << CaliCard(0, 0, "B", {CaliModule(1, 0, "B-M", 0, 0)})
          << CaliCard(1, 1, "C", {CaliModule(1, 0, "C-M", 0, 0)});
    receivers.wall.SetCards(cards);
    rcvOp.chipType = 21;
    {
        GamutProgressLog log(runtime);
        EXPECT_EQ(tqcali::ReadCardsOnOpening(11), 21);
        EXPECT_EQ(Reads(), (std::vector<std::string>{"ReadModuleUIDs 1:0", "ReadModuleUIDs 0:0", "ReadModuleUIDs 1:1"}));
        EXPECT_EQ(Records(log), (std::vector<std::vector<int>>{{11, 0, 0}, {11, 0, 33}, {11, 0, 66}, {11, 0, 100},
                                                              {11, 1, 100}}));
    }
    receivers.wall.SetCards({});
    GamutProgressLog log(runtime);
    EXPECT_EQ(tqcali::ReadCardsOnOpening(10), 21);
    EXPECT_EQ(Records(log), (std::vector<std::vector<int>>{{10, 0, 0}, {10, 1, 100}}));
}

// The read window: before its read it lists the modules as the model held
// them, with Read off, the list off and no close; the overlay tells that
// it reads; then the serial numbers as read, the chip read, Read on once a
// row is checked. Made without the read, it asks the chip at once.
TEST_F(CaliOpeningReadTest, TheReadWindowShowsAtOnceAndListsTheModulesAsRead)
{
    WallOfCards(2);
    rcvOp.chipType = 7;
    CReadCaliDataDialog dialog(false, nullptr, true);
    EXPECT_EQ(ControlCallLog::CountOf("RcvOp.ReadRcvChipType"), 0) << "the chip is read with the cards";
    EXPECT_TRUE(dialog.IsOpening());
    dialog.show();
    EXPECT_TRUE(dialog.IsOpening());
    EXPECT_EQ(dialog.ProgressBar()->TipText(), tqcali::OpeningReadTip());
    EXPECT_FALSE(dialog.ReadButton()->isEnabled());
    EXPECT_FALSE(dialog.ListView()->isEnabled());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    dialog.close();
    EXPECT_TRUE(dialog.isVisible()) << "no close while the cards are read";
    ASSERT_TRUE(WaitFor([&]() { return !dialog.IsOpening(); }));
    EXPECT_EQ(Reads().size(), 2u);
    EXPECT_EQ(dialog.ChipType(), 7);
    EXPECT_TRUE(dialog.ListView()->isEnabled());
    EXPECT_NE(dialog.ProgressBar()->TipText(), tqcali::OpeningReadTip());
    EXPECT_EQ(SnColumn(*dialog.ListView()), (QStringList{"C0-M0-READ", "C0-M1", "C1-M0-READ", "C1-M1"}));
    CheckRows(dialog, {0});
    EXPECT_TRUE(dialog.ReadButton()->isEnabled());
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());

    CReadCaliDataDialog at(false, nullptr);
    EXPECT_FALSE(at.IsOpening());
    EXPECT_EQ(ControlCallLog::CountOf("RcvOp.ReadRcvChipType"), 2);
}

// The write window: no low-brightness tab before the chip is read, nothing
// written or closed meanwhile; then the FCCL tab of the chip read and the
// rows of the serial numbers as read.
TEST_F(CaliOpeningReadTest, TheWriteWindowShowsAtOnceAndOffersTheChipsDataOnceRead)
{
    WallOfCards(2);
    rcvOp.chipType = 21;
    CWriteCaliDataDialog dialog(false, nullptr, true);
    CToolButton* option = dialog.TabButton(CWriteCaliDataDialog::enTabLowBright);
    EXPECT_TRUE(option->isHidden());
    dialog.show();
    EXPECT_TRUE(dialog.IsOpening());
    EXPECT_EQ(dialog.ProgressBar()->TipText(), tqcali::OpeningReadTip());
    CheckAll(dialog);
    EXPECT_FALSE(dialog.Button(CWriteCaliDataDialog::enBtnWrite)->isEnabled());
    EXPECT_FALSE(dialog.ListView()->isEnabled());
    dialog.close();
    EXPECT_TRUE(dialog.isVisible()) << "no close while the cards are read";
    ASSERT_TRUE(WaitFor([&]() { return !dialog.IsOpening(); }));
    EXPECT_TRUE(dialog.ListView()->isEnabled());
    EXPECT_FALSE(option->isHidden());
    EXPECT_EQ(dialog.OptionTabText(), QStringLiteral("SCL IC FCCL"));
    QStringList serials;
    for (const SCaliRowInfo& row : dialog.ListView()->TabRows(dialog.CurrentTab()))
        serials << QString::fromStdString(row.sModuleSN);
    EXPECT_EQ(serials, (QStringList{"C0-M0-READ", "C0-M1", "C1-M0-READ", "C1-M1"}));
    EXPECT_TRUE(rcvOp.CoefWrites().empty());
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
} // namespace tqtest

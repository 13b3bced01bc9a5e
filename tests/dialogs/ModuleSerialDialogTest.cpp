// Protects the module serial-number dialog: the cursor of each scan order
// walks the grid as its name says, from the front and mirrored from the
// back, skipping placeholders; a scanned code followed by Return fills the
// cursor's cell and moves on, and an over-long code is dropped at its
// Return so the next code still goes in; repeated S/Ns are refused and the
// card read again; automatic names fill the gaps; Save is offered only for
// a complete, changed grid; a write stops at the first refused module and
// is checked by reading back; the view side and scan order persist.
#include "ModuleDialogFixture.h"
#include "TQCustomControl/MessageBox.h"

#include "TQModuleDialog/RWModuleUIDDialog.h"
#include "module/ModuleUIDWidget.h"

#include "support/gui/GuiTest.h"
#include "tqcommon/Clock.h"

#include "TQCustomControl/DropDownCombox.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest/QTest>

#include <memory>

namespace {

using tqtest::ControlCallLog;
using tqtest::ModuleDialogTest;
using SerialDialog = CRWModuleUIDDialog;
using CellPos = QPair<int, int>;
using CursorPath = std::vector<CellPos>;

class ModuleSerialDialogTest : public ModuleDialogTest {
protected:
    std::unique_ptr<SerialDialog> Open()
    {
        auto dialog = std::make_unique<SerialDialog>(nullptr, 0, 0);
        EXPECT_TRUE(WaitIdle(*dialog));
        return dialog;
    }
    // A 3 x 4 card whose modules hold no S/N yet.
    void SetBlankGrid()
    {
        SetFullGrid(3, 4);
        receivers.wall.EditCard(0, 0, [](SReceiverStatus& s) {
            for (auto& entry : s.moduleInfos)
                entry.second.id.clear();
        });
    }
    static void ChooseScanMode(SerialDialog& d, int mode)
    {
        d.ScanCombox()->menu()->actions().at(mode + mode / 4)->trigger();
    }
    static void ChooseView(SerialDialog& d, int entry) { d.ViewCombox()->menu()->actions().at(entry)->trigger(); }
    // The cells the cursor visits from the start of the order.
    static CursorPath Visit(SerialDialog& d, int mode)
    {
        CursorPath path{d.Cursor()};
        for (int i = 0; i < 20; ++i) {
            if (mode < 4)
                d.MoveColumnOrder();
            else if (mode < 8)
                d.MoveRowOrder();
            else if (mode < 12)
                d.MoveColumnSnakeOrder();
            else
                d.MoveRowSnakeOrder();
            if (d.Cursor() == path.back())
                break;
            path.push_back(d.Cursor());
        }
        return path;
    }
    static void Scan(SerialDialog& d, const QString& code)
    {
        QTest::keyClicks(&d, code);
        QTest::keyClick(&d, Qt::Key_Return);
    }
    static QStringList Texts(SerialDialog& d)
    {
        QStringList texts;
        for (int r = 0; r <= d.MaxRow(); ++r)
            for (int c = 0; c <= d.MaxCol(); ++c)
                texts << d.Module(r, c)->GetUID();
        return texts;
    }
    bool SaveEnabled(SerialDialog& d) const { return d.Button(SerialDialog::enBtnSave)->isEnabled(); }
};

TEST_F(ModuleSerialDialogTest, EachScanOrderWalksTheGridAsSeen)
{
    SetFullGrid(3, 4);
    auto d = Open();
    const struct {
        int mode;
        bool back;
        CursorPath path;
    } cases[] = {
        {0, false, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}, {0, 3}, {1, 3}, {2, 3}}},
        {8, false, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 3}, {1, 3}, {0, 3}}},
        {12, false, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {1, 2}, {1, 1}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {2, 3}}},
        {0, true, {{0, 3}, {1, 3}, {2, 3}, {0, 2}, {1, 2}, {2, 2}, {0, 1}, {1, 1}, {2, 1}, {0, 0}, {1, 0}, {2, 0}}},
        {7, false, {{2, 3}, {2, 2}, {2, 1}, {2, 0}, {1, 3}, {1, 2}, {1, 1}, {1, 0}, {0, 3}, {0, 2}, {0, 1}, {0, 0}}},
        {11, false, {{2, 3}, {1, 3}, {0, 3}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {1, 1}, {0, 1}, {0, 0}, {1, 0}, {2, 0}}},
        {15, true, {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {1, 3}, {1, 2}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {0, 2}, {0, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.back ? " back" : " front"));
        ChooseView(*d, c.back ? 1 : 0);
        ChooseScanMode(*d, c.mode);
        // Choosing the order again restarts it.
        d->DealScanMode(c.mode);
        EXPECT_EQ(Visit(*d, c.mode), c.path);
    }
    EXPECT_EQ(preference.moveMode, 15);
    EXPECT_TRUE(preference.showBackView);

    // The next opening restores both.
    auto again = Open();
    EXPECT_EQ(again->ScanMode(), 15);
    EXPECT_EQ(again->ViewCombox()->GetCurSelData().toInt(), 1);
    EXPECT_EQ(again->Cursor(), CellPos(2, 0));
}

TEST_F(ModuleSerialDialogTest, APlaceholderIsSkipped)
{
    SetFullGrid(3, 4);
    receivers.wall.EditCard(0, 0, [](SReceiverStatus& s) { s.moduleInfos[4].bValid = false; });  // (1, 0)
    auto d = Open();
    EXPECT_FALSE(d->Module(1, 0)->IsEnable());
    const CursorPath path = Visit(*d, 0);
    ASSERT_GE(path.size(), 3u);
    EXPECT_EQ(path[0], CellPos(0, 0));
    EXPECT_EQ(path[1], CellPos(2, 0));
    EXPECT_EQ(path.size(), 11u);
}

TEST_F(ModuleSerialDialogTest, ScannedCodesFillTheCursorCellAndAnOverlongOneIsDroppedAtItsReturn)
{
    SetBlankGrid();
    auto d = Open();
    d->show();
    ASSERT_EQ(d->Cursor(), CellPos(0, 0));
    Scan(*d, QStringLiteral("AB12"));
    EXPECT_EQ(d->Module(0, 0)->GetUID(), QStringLiteral("AB12"));
    EXPECT_EQ(d->Cursor(), CellPos(1, 0));

    // Nothing typed: nothing happens.
    QTest::keyClick(d.get(), Qt::Key_Return);
    EXPECT_EQ(d->Cursor(), CellPos(1, 0));

    Scan(*d, QStringLiteral("ABCDEFGHIJ1234567"));
    EXPECT_EQ(d->Module(1, 0)->GetUID(), QString());
    EXPECT_EQ(d->Cursor(), CellPos(1, 0));
    Scan(*d, QStringLiteral("CD34"));
    EXPECT_EQ(d->Module(1, 0)->GetUID(), QStringLiteral("CD34"));
    EXPECT_EQ(d->Cursor(), CellPos(2, 0));

    // A press on a cell of the second column, snake order: on downward.
    ChooseScanMode(*d, 8);
    QTest::mouseClick(d->Module(0, 1)->LineEdit(), Qt::LeftButton);
    EXPECT_EQ(d->Cursor(), CellPos(0, 1));
    Scan(*d, QStringLiteral("EF56"));
    EXPECT_EQ(d->Module(0, 1)->GetUID(), QStringLiteral("EF56"));
    EXPECT_EQ(d->Cursor(), CellPos(1, 1));

    // At the order's last cell the code goes in and the cursor stays.
    ChooseScanMode(*d, 4);
    QTest::mouseClick(d->Module(2, 3)->LineEdit(), Qt::LeftButton);
    Scan(*d, QStringLiteral("LAST1"));
    EXPECT_EQ(d->Module(2, 3)->GetUID(), QStringLiteral("LAST1"));
    EXPECT_EQ(d->Cursor(), CellPos(2, 3));
}

TEST_F(ModuleSerialDialogTest, SaveIsOfferedOnlyForACompleteChangedGrid)
{
    SetFullGrid(1, 3);
    auto d = Open();
    EXPECT_EQ(Texts(*d), (QStringList{"M0", "M1", "M2"}));
    EXPECT_FALSE(SaveEnabled(*d));
    d->Module(0, 1)->SetUID(QStringLiteral("NEW1"));
    EXPECT_TRUE(SaveEnabled(*d));
    d->Module(0, 2)->SetUID(QString());
    EXPECT_FALSE(SaveEnabled(*d)) << "a valid module without S/N";
    d->Module(0, 2)->SetUID(QStringLiteral("M2"));
    EXPECT_TRUE(SaveEnabled(*d));
    d->Module(0, 1)->SetUID(QStringLiteral("M1"));
    EXPECT_FALSE(SaveEnabled(*d)) << "nothing differs from what was read";
}

TEST_F(ModuleSerialDialogTest, AutomaticNamesFillTheGapsInRowOrder)
{
    SetFullGrid(1, 5);
    receivers.wall.EditCard(0, 0, [](SReceiverStatus& s) {
        const char* ids[] = {"", "test1", "", "test3", ""};
        for (int i = 0; i < 5; ++i)
            s.moduleInfos[i].id = ids[i];
    });
    auto d = Open();
    d->Button(SerialDialog::enBtnPopulate)->click();
    EXPECT_EQ(Texts(*d), (QStringList{"test2", "test1", "test4", "test3", "test5"}));
    EXPECT_TRUE(SaveEnabled(*d));
}

TEST_F(ModuleSerialDialogTest, RepeatedSerialsAreRefusedAndTheCardReadAgain)
{
    SetFullGrid(1, 3);
    auto d = Open();
    d->Module(0, 2)->SetUID(QStringLiteral("M0"));
    const int reads = ControlCallLog::CountOf("Receiver.ReadModuleUIDs");
    auto box = AnswerNextBox();
    d->SaveModules();
    ASSERT_TRUE(WaitForBox(box));
    ASSERT_TRUE(WaitIdle(*d));
    EXPECT_EQ(box->title, QStringLiteral("Write module S/N"));
    EXPECT_EQ(box->texts, QStringList{QStringLiteral("Fail to write module S/N to cabinet SN-0-0 due to repeated S/N.")});
    EXPECT_EQ(ControlCallLog::CountOf("RcvOp.WriteModuleUID"), 0);
    EXPECT_EQ(ControlCallLog::CountOf("Receiver.ReadModuleUIDs"), reads + 1);
    EXPECT_EQ(d->Module(0, 2)->GetUID(), QStringLiteral("M2"));
    EXPECT_FALSE(SaveEnabled(*d));
}

TEST_F(ModuleSerialDialogTest, AWriteIsCheckedByReadingBackAndStopsAtARefusedModule)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SetBlankGrid();
    auto d = Open();
    EXPECT_EQ(clock.TotalSleptUs(), 100000) << "the card gets its time before the read";
    d->Button(SerialDialog::enBtnPopulate)->click();
    ASSERT_TRUE(SaveEnabled(*d));
    auto box = AnswerNextBox();
    d->Button(SerialDialog::enBtnSave)->click();
    ASSERT_TRUE(WaitForBox(box));
    ASSERT_TRUE(WaitIdle(*d));
    EXPECT_EQ(box->texts, QStringList{QStringLiteral("Successfully wrote module S/N.")});
    EXPECT_EQ(box->type, CMessageBox::enInformation);
    EXPECT_FALSE(SaveEnabled(*d));
    const SReceiverStatus card = Card();
    for (int key = 0; key < 12; ++key)
        EXPECT_EQ(card.moduleInfos.at(key).id, "test" + std::to_string(key + 1)) << key;

    // The second module refuses: no third write, the check still reads.
    operations.ClearModuleWrites();
    operations.failModuleWrite = 1;
    d->Module(0, 0)->SetUID(QStringLiteral("X1"));
    d->Module(0, 1)->SetUID(QStringLiteral("X2"));
    ASSERT_TRUE(SaveEnabled(*d));
    const int reads = ControlCallLog::CountOf("Receiver.ReadModuleUIDs");
    box = AnswerNextBox();
    d->SaveModules();
    ASSERT_TRUE(WaitForBox(box));
    ASSERT_TRUE(WaitIdle(*d));
    EXPECT_EQ(operations.ModuleWrites().size(), 2u);
    EXPECT_EQ(ControlCallLog::CountOf("Receiver.ReadModuleUIDs"), reads + 1);
    // Module 2 kept its S/N: the reason says how many do not hold theirs.
    EXPECT_EQ(box->texts, QStringList{QStringLiteral(
                              "Failed to write module S/N.\n1 module of 12 does not hold the S/N typed.")});
    EXPECT_EQ(box->type, CMessageBox::enError);
    EXPECT_TRUE(SaveEnabled(*d)) << "Save keeps its state after a failure";
}

// A write whose read-back does not show what was typed is told as failed
// with why on a second line: the card gone from the read-back, the modules
// that read back another S/N or none, or those whose read-back was lost.
TEST_F(ModuleSerialDialogTest, AFailedWriteSaysWhyOnASecondLine)
{
    struct SCase {
        const char* name;
        std::function<void(tqtest::CFakeCardWall&)> readBack;
        const char* reason;
        int unanswered = 0;   // modules whose read-back is lost
    };
    const SCase cases[] = {
        {"card gone", [](tqtest::CFakeCardWall& wall) { wall.SetCards({}); }, "The cabinet does not answer."},
        {"two modules read back another S/N",
         [](tqtest::CFakeCardWall& wall) {
             wall.EditCard(0, 0, [](SReceiverStatus& s) {
                 s.moduleInfos[4].id = "other";
                 s.moduleInfos[7].id.clear();
             });
         },
         "2 modules of 12 do not hold the S/N typed."},
        {"a module no longer reported",
         [](tqtest::CFakeCardWall& wall) { wall.EditCard(0, 0, [](SReceiverStatus& s) { s.moduleInfos.erase(11); }); },
         "1 module of 12 does not hold the S/N typed."},
        // Two modules' read-backs lost: they keep what the record held, and
        // nothing claims they do not hold the S/N.
        {"two modules do not answer the read-back",
         [](tqtest::CFakeCardWall& wall) {
             wall.EditCard(0, 0, [](SReceiverStatus& s) {
                 s.moduleInfos[2].id.clear();
                 s.moduleInfos[5].id.clear();
             });
         },
         "2 modules of 12 do not answer the read-back.", 2},
        {"one module reads back another S/N, one does not answer",
         [](tqtest::CFakeCardWall& wall) {
             wall.EditCard(0, 0, [](SReceiverStatus& s) {
                 s.moduleInfos[3].id = "other";
                 s.moduleInfos[6].id.clear();
             });
         },
         "1 module of 12 does not hold the S/N typed. 1 module of 12 does not answer the read-back.", 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        receivers.unansweredModules = c.unanswered;
        receivers.moduleReadHook = nullptr;
        SetBlankGrid();
        auto d = Open();
        d->Button(SerialDialog::enBtnPopulate)->click();
        ASSERT_TRUE(SaveEnabled(*d));
        receivers.moduleReadHook = [&](const std::string& read, int32_t, int32_t) {
            if (read == "ReadModuleUIDs")
                c.readBack(receivers.wall);
        };
        auto box = AnswerNextBox();
        d->Button(SerialDialog::enBtnSave)->click();
        ASSERT_TRUE(WaitForBox(box));
        ASSERT_TRUE(WaitIdle(*d));
        receivers.moduleReadHook = nullptr;
        EXPECT_EQ(box->texts,
                  QStringList{QStringLiteral("Failed to write module S/N.\n") + QString::fromUtf8(c.reason)});
        EXPECT_EQ(box->type, CMessageBox::enError);
    }
    receivers.unansweredModules = 0;
}

// A card that does not answer its detection after the write has its
// modules not read back: the save fails as unanswered whatever they would
// give, and each module's read would wait out its own time-out.
TEST_F(ModuleSerialDialogTest, ACardThatDoesNotAnswerItsDetectionIsNotReadBack)
{
    SetBlankGrid();
    auto d = Open();
    d->Button(SerialDialog::enBtnPopulate)->click();
    ASSERT_TRUE(SaveEnabled(*d));
    const int reads = ControlCallLog::CountOf("Receiver.ReadModuleUIDs");
    operations.detectOneAnswers = false;
    auto box = AnswerNextBox();
    d->Button(SerialDialog::enBtnSave)->click();
    ASSERT_TRUE(WaitForBox(box));
    ASSERT_TRUE(WaitIdle(*d));
    operations.detectOneAnswers = true;
    EXPECT_EQ(ControlCallLog::CountOf("Receiver.ReadModuleUIDs"), reads);
    EXPECT_EQ(box->texts, QStringList{QStringLiteral("Failed to write module S/N.\nThe cabinet does not answer.")});
    EXPECT_EQ(box->type, CMessageBox::enError);
    EXPECT_TRUE(SaveEnabled(*d)) << "Save keeps its state after a failure";
}

TEST_F(ModuleSerialDialogTest, CardSerialsAreShownAsReadAndAnUnknownCardLeavesOnlyTheScanOrder)
{
    const std::string odd = "\xC3\x84-any length, any bytes: 0123456789abcdef";
    SetFullGrid(1, 2);
    receivers.wall.EditCard(0, 0, [&](SReceiverStatus& s) { s.moduleInfos[1].id = odd; });
    auto d = Open();
    EXPECT_EQ(d->Module(0, 1)->GetUID(), QString::fromStdString(odd));
    EXPECT_EQ(d->size(), QSize(530, 248));

    receivers.wall.SetCards({});
    auto empty = Open();
    EXPECT_FALSE(empty->Button(SerialDialog::enBtnPopulate)->isEnabled());
    EXPECT_FALSE(empty->Button(SerialDialog::enBtnReread)->isEnabled());
    EXPECT_FALSE(SaveEnabled(*empty));
    EXPECT_FALSE(empty->ViewCombox()->isEnabled());
    EXPECT_TRUE(empty->ScanCombox()->isEnabled());
}

} // namespace

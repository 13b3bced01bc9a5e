// Protects the module current-gain dialog: one cell per grid place of the
// card, placeholders where no valid module sits, a log line per place in
// grid order naming the module found at that place (also on cards keyed
// otherwise than row by row), the size the grid asks for, the mirrored back
// view kept in the preferences, the same-gain mode; a per-module write
// that stops at the first refused module and still checks what the
// modules hold, an all-modules write checked by place; and the window
// painting on while the card is written.
#include "ModuleDialogFixture.h"
#include "TQCustomControl/MessageBox.h"

#include "TQModuleDialog/RWModuleCurrentGainDialog.h"
#include "module/ModuleCurrentGainWidget.h"

#include "support/gui/GuiTest.h"
#include "tqcommon/Clock.h"

#include "TQCustomControl/DropDownCombox.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

#include <memory>

namespace {

using tqtest::ControlCallLog;
using tqtest::ModuleDialogTest;
using GainDialog = CRWModuleCurrentGainDialog;

class ModuleGainDialogTest : public ModuleDialogTest {
protected:
    std::unique_ptr<GainDialog> Open()
    {
        auto dialog = std::make_unique<GainDialog>(nullptr, 0, 0);
        EXPECT_TRUE(WaitIdle(*dialog));
        return dialog;
    }
    static QStringList LogLines(GainDialog& d)
    {
        return d.Logs()->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The grid column a cell is laid out in.
    static int LaidColumn(GainDialog& d, int row, int column)
    {
        auto* grid = qobject_cast<QGridLayout*>(d.ModuleArea()->layout());
        const int index = grid ? grid->indexOf(d.Module(row, column)) : -1;
        if (index < 0)
            return -1;
        int r = 0, c = 0, rs = 0, cs = 0;
        grid->getItemPosition(index, &r, &c, &rs, &cs);
        return c;
    }
    static SPModuleGain Gains(const CModuleCurrentGainWidget* cell)
    {
        return SPModuleGain{cell->GetRGain(), cell->GetGGain(), cell->GetBGain(), cell->GetGlobalGain()};
    }
    static void ChooseView(GainDialog& d, int entry) { d.ViewCombox()->menu()->actions().at(entry)->trigger(); }
};

TEST_F(ModuleGainDialogTest, BuildsTheGridWithPlaceholdersLogsEachPlaceAndSizesItself)
{
    SetModules({{0, ModuleAt(0, 0, 0)}, {1, ModuleAt(1, 0, 1)}, {3, ModuleAt(3, 1, 1)}});
    auto d = Open();
    EXPECT_EQ(d->MaxRow(), 1);
    EXPECT_EQ(d->MaxCol(), 1);
    ASSERT_NE(d->Module(1, 0), nullptr);
    EXPECT_FALSE(d->Module(1, 0)->IsEnable());
    for (auto pos : {qMakePair(0, 0), qMakePair(0, 1), qMakePair(1, 1)}) {
        CModuleCurrentGainWidget* cell = d->Module(pos.first, pos.second);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->IsEnable());
    }
    EXPECT_EQ(Gains(d->Module(1, 1)), (SPModuleGain{103, 203, 303, 403}));
    EXPECT_EQ(d->Module(1, 1)->GetModuleIndex(), qMakePair(3, 0));

    const QStringList lines = LogLines(*d);
    ASSERT_EQ(lines.size(), 4) << d->Logs()->toPlainText().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Read success: Panel SN-0-0 module at row 1, column 1."));
    EXPECT_EQ(lines[1], QStringLiteral("Read success: Panel SN-0-0 module at row 1, column 2."));
    EXPECT_EQ(lines[2], QStringLiteral("Read failed: Panel SN-0-0 hasn't got the 'Module current gains' parameter "
                                       "enabled for the module at row 2, column 1."));
    EXPECT_EQ(lines[3], QStringLiteral("Read success: Panel SN-0-0 module at row 2, column 2."));
    EXPECT_EQ(d->size(), QSize(884, 534));
    EXPECT_TRUE(d->Button(GainDialog::enBtnWrite)->isEnabled());
    EXPECT_TRUE(d->SameGainCheck()->isEnabled());
    EXPECT_EQ(ControlCallLog::CallsOf("Receiver.ReadModule"), std::vector<std::string>{"Receiver.ReadModuleCurrentGains"});
    const std::vector<std::string> calls = ControlCallLog::Calls();
    const auto at = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
    EXPECT_LT(at("RcvOp.DetectOneReceiver"), at("Receiver.ReadModuleCurrentGains"));
    EXPECT_LT(at("Receiver.ReadModuleCurrentGains"), at("Receiver.GetRcvInfo"));
}

// Reopened, the dialog comes back where the last one was left (its
// centre), also once the read has grown it for the card; a place that
// would put the grown dialog past the screen's edge is pulled back onto
// the screen.
TEST_F(ModuleGainDialogTest, ReopenedItComesBackWhereTheLastWasLeftAndStaysOnTheScreen)
{
    SetFullGrid(2, 1);  // grown from 460 x 410 to 460 x 534 by the read
    const auto centreAt = [](QWidget& w, const QPoint& centre) {
        QRect place(QPoint(0, 0), w.size());
        place.moveCenter(centre);
        w.move(place.topLeft());
    };
    auto first = std::make_unique<GainDialog>(nullptr, 0, 0);
    first->show();
    ASSERT_TRUE(WaitIdle(*first));
    tqtest::ProcessEvents();
    ASSERT_EQ(first->size(), QSize(460, 534));
    const QRect area = first->screen()->availableGeometry();
    ASSERT_GE(area.height(), 560) << "the screen is too small for the cases";
    EXPECT_TRUE(area.contains(first->geometry())) << "grown on the screen";
    const QPoint left(area.left() + 300, area.top() + 290);
    centreAt(*first, left);
    first->reject();
    first.reset();

    auto second = std::make_unique<GainDialog>(nullptr, 0, 0);
    second->show();
    EXPECT_EQ(second->geometry().center(), left) << "at its place before the read";
    ASSERT_TRUE(WaitIdle(*second));
    tqtest::ProcessEvents();
    EXPECT_EQ(second->size(), QSize(460, 534));
    EXPECT_EQ(second->geometry().center(), left) << "and after the read grew it";

    // Left low on the screen: the grown dialog would cross the bottom edge.
    const QPoint low(area.left() + 300, area.bottom() - 220);
    centreAt(*second, low);
    second->reject();
    second.reset();
    auto third = std::make_unique<GainDialog>(nullptr, 0, 0);
    third->show();
    EXPECT_EQ(third->geometry().center(), low) << "the empty dialog fits there";
    ASSERT_TRUE(WaitIdle(*third));
    tqtest::ProcessEvents();
    EXPECT_TRUE(area.contains(third->geometry())) << "pulled back onto the screen";
    EXPECT_EQ(third->geometry().bottom(), area.bottom());
    EXPECT_EQ(third->geometry().center().x(), low.x());
    third->reject();
}

TEST_F(ModuleGainDialogTest, AnUnknownCardGivesAnEmptyGridAndOnlyReread)
{
    auto d = Open();
    EXPECT_EQ(d->size(), QSize(460, 410));
    EXPECT_TRUE(d->Logs()->toPlainText().isEmpty());
    EXPECT_TRUE(d->Button(GainDialog::enBtnReread)->isEnabled());
    EXPECT_FALSE(d->Button(GainDialog::enBtnWrite)->isEnabled());
    EXPECT_FALSE(d->SameGainCheck()->isEnabled());
    EXPECT_FALSE(d->ViewCombox()->isEnabled());
}

TEST_F(ModuleGainDialogTest, CardFiguresOutOfReachGetNoCellsAndAReadKeepsTheLargerGrid)
{
    SPModuleInfo far = ModuleAt(7, 0, 0);
    far.offsetX = 2147483647;  // column 33554431
    far.width = 64;
    SPModuleInfo flat = ModuleAt(8, 0, 0);
    flat.height = 0;
    SPModuleInfo negative = ModuleAt(9, 0, 0);
    negative.offsetY = -64;
    SetModules({{0, ModuleAt(0, 0, 0)}, {1, ModuleAt(1, 1, 2)}, {7, far}, {8, flat}, {9, negative}});
    auto d = Open();
    EXPECT_EQ(d->MaxRow(), 1);
    EXPECT_EQ(d->MaxCol(), 2);
    EXPECT_EQ(d->ModuleArea()->findChildren<CModuleCurrentGainWidget*>().size(), 6);
    const QStringList lines = LogLines(*d);
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[6],
              QStringLiteral("Not shown: Panel SN-0-0 module at row 1, column 33554432 lies outside the module grid."));
    EXPECT_EQ(lines[7], QStringLiteral("Not shown: Panel SN-0-0 module at row -1, column 1 lies outside the module grid."));

    // The card now reports one module: the grid keeps its extent.
    SetModules({{0, ModuleAt(0, 0, 0)}});
    d->Button(GainDialog::enBtnReread)->click();
    ASSERT_TRUE(WaitIdle(*d));
    EXPECT_EQ(d->MaxRow(), 1);
    EXPECT_EQ(d->MaxCol(), 2);
    EXPECT_FALSE(d->Module(1, 2)->IsEnable());
    EXPECT_EQ(LogLines(*d).size(), 8 + 6) << "the log keeps the earlier reads";
}

TEST_F(ModuleGainDialogTest, TheBackViewMirrorsTheColumnsAndIsStoredWithoutReading)
{
    SetFullGrid(2, 3);
    auto d = Open();
    EXPECT_EQ(LaidColumn(*d, 0, 0), 0);
    const int reads = ControlCallLog::CountOf("Receiver.ReadModuleCurrentGains");
    ChooseView(*d, 1);
    EXPECT_TRUE(preference.showBackView);
    EXPECT_EQ(LaidColumn(*d, 0, 0), 2);
    EXPECT_EQ(LaidColumn(*d, 1, 2), 0);
    EXPECT_EQ(ControlCallLog::CountOf("Receiver.ReadModuleCurrentGains"), reads);

    // The next opening starts from the back.
    auto again = Open();
    EXPECT_EQ(again->ViewCombox()->GetCurSelData().toInt(), 1);
    EXPECT_EQ(LaidColumn(*again, 0, 0), 2);
}

TEST_F(ModuleGainDialogTest, SameGainsShowOnlyTheFirstValidCellAndLockReread)
{
    SetModules({{0, ModuleAt(0, 0, 0, false)}, {1, ModuleAt(1, 0, 1)}, {2, ModuleAt(2, 1, 0)}});
    auto d = Open();
    d->show();
    d->SameGainCheck()->click();
    EXPECT_FALSE(d->Button(GainDialog::enBtnReread)->isEnabled());
    int visible = 0;
    for (CModuleCurrentGainWidget* cell : d->ModuleArea()->findChildren<CModuleCurrentGainWidget*>())
        visible += cell->isVisible() ? 1 : 0;
    EXPECT_EQ(visible, 1);
    EXPECT_TRUE(d->Module(0, 1)->isVisible());
    EXPECT_EQ(LaidColumn(*d, 0, 1), 0);
    d->SameGainCheck()->click();
    EXPECT_TRUE(d->Button(GainDialog::enBtnReread)->isEnabled());
    EXPECT_TRUE(d->Module(1, 1)->isVisible());
}

TEST_F(ModuleGainDialogTest, APerModuleWriteStopsAtTheRefusedModuleAndStillChecks)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SetFullGrid(1, 4);
    auto d = Open();
    d->Module(0, 0)->SetRGain(1000);
    operations.failModuleWrite = 2;
    const int reads = ControlCallLog::CountOf("Receiver.ReadModuleCurrentGains");
    auto box = AnswerNextBox();
    d->Button(GainDialog::enBtnWrite)->click();
    ASSERT_TRUE(WaitForBox(box));
    ASSERT_TRUE(WaitIdle(*d));
    const auto writes = operations.ModuleWrites();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].gain, (SPModuleGain{1000, 200, 300, 400}));
    EXPECT_EQ(writes[2].jxIndex, 2);
    EXPECT_EQ(clock.TotalSleptUs(), 3 * 300000);
    EXPECT_EQ(ControlCallLog::CountOf("Receiver.ReadModuleCurrentGains"), reads + 1);
    EXPECT_EQ(box->title, QStringLiteral("Write current gains"));
    EXPECT_EQ(box->texts, QStringList{QStringLiteral("Failed to write current gains to module.")});
    EXPECT_EQ(box->type, CMessageBox::enError);

    // With every module taking its gains the check passes.
    operations.failModuleWrite = -1;
    operations.ClearModuleWrites();
    box = AnswerNextBox();
    d->SaveModules();
    ASSERT_TRUE(WaitForBox(box));
    EXPECT_EQ(operations.ModuleWrites().size(), 4u);
    EXPECT_EQ(box->texts, QStringList{QStringLiteral("Successfully wrote current gains to module.")});
    EXPECT_EQ(box->type, CMessageBox::enInformation);
    EXPECT_EQ(Card().moduleInfos.at(0).gain.rGain, 1000);
}

TEST_F(ModuleGainDialogTest, AReadBackThatDiffersFailsTheWrite)
{
    SetFullGrid(1, 2);
    auto d = Open();
    receivers.moduleReadHook = [this](const std::string&, int32_t, int32_t) {
        receivers.wall.EditCard(0, 0, [](SReceiverStatus& s) { s.moduleInfos[1].gain.bGain = 7; });
    };
    auto box = AnswerNextBox();
    d->SaveModules();
    ASSERT_TRUE(WaitForBox(box));
    EXPECT_EQ(box->texts, QStringList{QStringLiteral("Failed to write current gains to module.")});
    EXPECT_EQ(box->type, CMessageBox::enError);
}

// A read that some module does not answer shows no gains it did not read:
// a first read shows no cells, a Reread keeps the cells it showed; both
// are told failed (log and box) with how many did not answer, and Write
// stays off without a read that held. A write's read-back that a module
// does not answer does not confirm the write, though the gains kept are
// the ones typed.
TEST_F(ModuleGainDialogTest, AReadThatAModuleDoesNotAnswerShowsNothingUnreadAndSaysSo)
{
    SetFullGrid(1, 2);
    receivers.unansweredModules = 1;
    auto first = AnswerNextBox();
    auto d = std::make_unique<GainDialog>(nullptr, 0, 0);
    ASSERT_TRUE(WaitForBox(first));
    ASSERT_TRUE(WaitIdle(*d));
    const QString told = QStringLiteral("1 module of 2 does not answer the read.");
    EXPECT_EQ(first->texts, QStringList{QStringLiteral("Failed to read current gains from module.\n") + told});
    EXPECT_EQ(first->type, CMessageBox::enError);
    EXPECT_TRUE(d->ModuleArea()->findChildren<CModuleCurrentGainWidget*>().isEmpty());
    EXPECT_EQ(LogLines(*d), QStringList{QStringLiteral("Read failed: Panel SN-0-0. ") + told});
    EXPECT_FALSE(d->Button(GainDialog::enBtnWrite)->isEnabled());

    receivers.unansweredModules = 0;
    d->Button(GainDialog::enBtnReread)->click();
    ASSERT_TRUE(WaitIdle(*d));
    const SPModuleGain read = Gains(d->Module(0, 1));
    ASSERT_TRUE(d->Button(GainDialog::enBtnWrite)->isEnabled());

    // The card's gains change behind the window; the Reread is not answered.
    receivers.wall.EditCard(0, 0, [](SReceiverStatus& s) { s.moduleInfos[1].gain.bGain = 7; });
    receivers.unansweredModules = 2;
    auto again = AnswerNextBox();
    d->Button(GainDialog::enBtnReread)->click();
    ASSERT_TRUE(WaitForBox(again));
    ASSERT_TRUE(WaitIdle(*d));
    EXPECT_EQ(again->texts, QStringList{QStringLiteral("Failed to read current gains from module.\n2 modules of 2 do "
                                                       "not answer the read.")});
    EXPECT_EQ(Gains(d->Module(0, 1)), read);

    receivers.unansweredModules = 1;
    auto write = AnswerNextBox();
    d->SaveModules();
    ASSERT_TRUE(WaitForBox(write));
    EXPECT_EQ(write->texts, QStringList{QStringLiteral("Failed to write current gains to module.")});
    receivers.unansweredModules = 0;
}

TEST_F(ModuleGainDialogTest, SameGainsGoToAllModulesAndFailWhereAPlaceHasNoValidModule)
{
    SetFullGrid(2, 2);
    auto d = Open();
    d->Module(0, 0)->SetRGain(1000);
    d->Module(0, 0)->SetGGain(1100);
    d->Module(0, 0)->SetBGain(1200);
    d->Module(0, 0)->SetGlobalGain(1300);
    d->SameGainCheck()->click();
    auto box = AnswerNextBox();
    d->SaveModules();
    ASSERT_TRUE(WaitForBox(box));
    ASSERT_TRUE(WaitIdle(*d));
    EXPECT_EQ(box->texts, QStringList{QStringLiteral("Successfully wrote current gains to module.")});
    EXPECT_EQ(box->type, CMessageBox::enInformation);
    EXPECT_EQ(ControlCallLog::CountOf("RcvOp.WriteAllModuleCurrentGain"), 1);
    EXPECT_EQ(ControlCallLog::CountOf("RcvOp.WriteModuleCurrentGain"), 0);
    const SPModuleGain common{1000, 1100, 1200, 1300};
    for (const auto& entry : Card().moduleInfos)
        EXPECT_EQ(entry.second.gain, common) << entry.first;
    for (auto pos : {qMakePair(0, 1), qMakePair(1, 0), qMakePair(1, 1)})
        EXPECT_EQ(Gains(d->Module(pos.first, pos.second)), common);

    // A place without a valid module: the write is sent and reported failed.
    SetModules({{0, ModuleAt(0, 0, 0)}, {1, ModuleAt(1, 0, 1)}, {3, ModuleAt(3, 1, 1)}});
    d->SameGainCheck()->click();
    d->Button(GainDialog::enBtnReread)->click();
    ASSERT_TRUE(WaitIdle(*d));
    d->SameGainCheck()->click();
    d->Module(0, 0)->SetRGain(5);
    box = AnswerNextBox();
    d->SaveModules();
    ASSERT_TRUE(WaitForBox(box));
    EXPECT_EQ(ControlCallLog::CountOf("RcvOp.WriteAllModuleCurrentGain"), 2);
    EXPECT_EQ(box->texts, QStringList{QStringLiteral("Failed to write current gains to module.")});
    EXPECT_EQ(box->type, CMessageBox::enError);
    EXPECT_EQ(d->Module(0, 1)->GetRGain(), 101) << "a failed write copies nothing";
}

TEST_F(ModuleGainDialogTest, CardsKeyedOtherwiseAreLoggedAndCheckedByPlace)
{
    SetModules({{10, ModuleAt(10, 0, 0)}, {11, ModuleAt(11, 0, 1)}, {12, ModuleAt(12, 1, 0)}, {13, ModuleAt(13, 1, 1)}});
    auto d = Open();
    const QStringList lines = LogLines(*d);
    ASSERT_EQ(lines.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lines[i], QStringLiteral("Read success: Panel SN-0-0 module at row %1, column %2.").arg(i / 2 + 1).arg(i % 2 + 1));
    d->SameGainCheck()->click();
    auto box = AnswerNextBox();
    d->SaveModules();
    ASSERT_TRUE(WaitForBox(box));
    EXPECT_EQ(box->texts, QStringList{QStringLiteral("Successfully wrote current gains to module.")});
    EXPECT_EQ(box->type, CMessageBox::enInformation);
}

// A card whose groups repeat the module indices (each group a row): every
// line of the log names another module, by its place, whichever index or
// group it has, in the front view as in the back view.
TEST_F(ModuleGainDialogTest, ModulesOfGroupsSharingTheirIndicesAreLoggedApart)
{
    std::map<int32_t, SPModuleInfo> modules;
    for (int group = 0; group < 3; ++group) {
        for (int index = 0; index < 2; ++index) {
            SPModuleInfo module = ModuleAt(index, group, index, !(group == 1 && index == 0));
            module.inIndex = group;
            modules[group * 2 + index] = module;
        }
    }
    SetModules(modules);
    const QString read = QStringLiteral("Read success: Panel SN-0-0 module at row %1, column %2.");
    const QStringList expected = {
        read.arg(1).arg(1),
        read.arg(1).arg(2),
        QStringLiteral("Read failed: Panel SN-0-0 hasn't got the 'Module current gains' parameter enabled for the "
                       "module at row 2, column 1."),
        read.arg(2).arg(2),
        read.arg(3).arg(1),
        read.arg(3).arg(2),
    };
    for (int view : {0, 1}) {
        SCOPED_TRACE(view == 0 ? "front" : "back");
        auto d = Open();
        ChooseView(*d, view);
        d->Logs()->clear();
        d->Button(GainDialog::enBtnReread)->click();
        ASSERT_TRUE(WaitIdle(*d));
        EXPECT_EQ(LogLines(*d), expected);
    }
}

TEST_F(ModuleGainDialogTest, TheWindowKeepsPaintingWhileTheModulesAreWritten)
{
    // The waits between modules cost nothing here; each write takes 50 ms.
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SetFullGrid(2, 4);
    auto d = Open();
    d->show();
    operations.moduleWriteMs = 50;
    QElapsedTimer since;
    qint64 worst = 0;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&]() {
        const qint64 gap = since.restart();
        if (d->IsBusy())
            worst = qMax(worst, gap);
    });
    auto box = AnswerNextBox();
    since.start();
    tick.start();
    d->SaveModules();
    EXPECT_TRUE(d->IsBusy());
    EXPECT_FALSE(d->Button(GainDialog::enBtnWrite)->isEnabled());
    EXPECT_FALSE(d->ModuleArea()->isEnabled());
    ASSERT_TRUE(WaitForBox(box));
    tick.stop();
    EXPECT_EQ(operations.ModuleWrites().size(), 8u);
    EXPECT_LT(worst, 100) << "the GUI thread was held";
    EXPECT_TRUE(d->Button(GainDialog::enBtnWrite)->isEnabled());
    EXPECT_TRUE(d->ModuleArea()->isEnabled());
}

} // namespace

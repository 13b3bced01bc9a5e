// Protects the tools entry of the cabinet gamut data: with cards selected
// it raises the tool-dialog flag and runs one gamut dialog at once, made
// once and kept, which reads the gamuts on the thread pool under its
// overlay (no value shown, no close, until the read has ended), lowering
// the flag only when it closes; a read that cards did not answer shows no
// value and says so; without a selection it does nothing; a language change
// retitles the kept dialog and rebuilds its mode menu.
#include "MenuBarFixture.h"

#include "support/gui/GuiTest.h"
#include "support/gui/ModalAnswer.h"

#include "TQModuleDialog/RWChromaDataDialog.h"

#include "TQCustomControl/DropDownCombox.h"
#include "TQCustomControl/MessageBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QTableWidget>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <memory>

namespace tqtest {
namespace {

class MenuGamutTest : public MenuBarTest {
protected:
    void SetUp() override
    {
        MenuBarTest::SetUp();
        receivers.wall.SetCards(CFakeCardWall::Make(1, 2, 1));
        rcvop.UseWall(&receivers.wall);
    }
    void TearDown() override
    {
        rcvop.gamutGate.Open();
        MenuBarTest::TearDown();
        rcvop.UseWall(nullptr);
        // The pool's threads end with the test (see the gamut dialog's tests).
        QThreadPool::globalInstance()->waitForDone();
    }
    CFakeRcvOpControl rcvop;
    ScopedControl<IRcvOperationControl> scopedRcvOp{g_pRcvOpControl, &rcvop};
};

// The dialog is up at once, the read held on the pool: no value shown, Write
// off, and a close kept until the read has ended, then done; the flag
// stays up until the dialog closes. The second time the same dialog runs
// and shows the values read once the read has ended.
TEST_F(MenuGamutTest, GamutEntryRunsOneKeptDialogAtOnceWhichReadsUnderTheToolFlag)
{
    for (int card : {0, 1})
        receivers.wall.Edit(0, card, [](SReceiverStatus& s) { s.moduleInfos[0].origin.rx = 0.64f; });
    CTQMenuBar& menu = Make();
    Select(2);
    ASSERT_TRUE(menu.Action(CTQMenuBar::enActCabinetGamut)->isEnabled());
    rcvop.gamutGate.Close();
    runtime.ClearCalls();
    struct Seen {
        QString opened;
        bool flag = false;
        bool reading = false;
        int inside = -1;
        QString cellWhileReading;
        bool writeWhileReading = true;
        bool keptOpen = false;
        bool closedAfterRead = false;
        QString cellRead;
    };
    auto seen = std::make_shared<Seen>();
    auto cell = [](QDialog* d) {
        QTableWidget* table = d->findChildren<QTableWidget*>(QString(), Qt::FindDirectChildrenOnly).value(0);
        return table ? table->item(0, 2)->text() : QString();
    };
    ModalAnswer::Then([&, seen](QDialog* d) {
        seen->opened = QString::fromLatin1(d->metaObject()->className());
        auto* dialog = qobject_cast<CRWChromaDataDialog*>(d);
        if (!dialog)
            return;
        seen->flag = runtime.IsModalDialogOpen();
        seen->reading = dialog->IsOpeningRead();
        WaitFor([&]() { return rcvop.gamutGate.Inside() == 1; });
        seen->inside = rcvop.gamutGate.Inside();
        seen->cellWhileReading = cell(d);
        seen->writeWhileReading = dialog->Button(CRWChromaDataDialog::enBtnWrite)->isEnabled();
        d->close();
        seen->keptOpen = d->isVisible();
        rcvop.gamutGate.Open();
        seen->closedAfterRead = WaitFor([&]() { return !d->isVisible(); });
    });
    menu.Action(CTQMenuBar::enActCabinetGamut)->trigger();
    ASSERT_TRUE(WaitFor([&]() { return !seen->opened.isEmpty() && !runtime.IsModalDialogOpen(); }));
    EXPECT_EQ(seen->opened, QStringLiteral("CRWChromaDataDialog"));
    EXPECT_TRUE(seen->flag);
    EXPECT_TRUE(seen->reading);
    EXPECT_EQ(seen->inside, 1) << "the read runs while the dialog is up";
    EXPECT_EQ(seen->cellWhileReading, QStringLiteral("--"));
    EXPECT_FALSE(seen->writeWhileReading);
    EXPECT_TRUE(seen->keptOpen) << "a close waits for the read";
    EXPECT_TRUE(seen->closedAfterRead);
    CRWChromaDataDialog* first = menu.ChromaDataDialog();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), &menu);
    EXPECT_EQ(rcvop.gamutDetections(), 1);

    ModalAnswer::Then([&, seen](QDialog* d) {
        auto* dialog = qobject_cast<CRWChromaDataDialog*>(d);
        if (dialog)
            WaitFor([&]() { return !dialog->IsOpeningRead(); });
        seen->cellRead = cell(d);
        d->close();
    });
    menu.Action(CTQMenuBar::enActCabinetGamut)->trigger();
    ASSERT_TRUE(WaitFor([&]() { return !seen->cellRead.isEmpty() && !runtime.IsModalDialogOpen(); }));
    EXPECT_EQ(menu.ChromaDataDialog(), first);
    EXPECT_EQ(rcvop.gamutDetections(), 2);
    EXPECT_EQ(seen->cellRead, QStringLiteral("0.6400"));
}

// The side panel is told when the dialog's calibration mode was sent to
// the cards (while the dialog is open) and when the dialog has closed; a
// dialog closed without a pick tells once.
TEST_F(MenuGamutTest, ModePickedInTheDialogAndItsCloseTellTheCardStatesChanged)
{
    CTQMenuBar& menu = Make();
    Select(2);
    QSignalSpy told(&menu, &CTQMenuBar::CardStatesChanged);
    auto whileOpen = std::make_shared<int>(-1);
    ModalAnswer::Then([&, whileOpen](QDialog* d) {
        auto* dialog = qobject_cast<CRWChromaDataDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        const int before = told.count();
        for (QAction* action : dialog->ModeCombox()->menu()->actions()) {
            if (action->text() == QStringLiteral("Chroma(from receiver)"))
                action->trigger();
        }
        *whileOpen = told.count() - before;
        d->close();
    });
    menu.Action(CTQMenuBar::enActCabinetGamut)->trigger();
    ASSERT_TRUE(WaitFor([&]() { return *whileOpen >= 0 && !runtime.IsModalDialogOpen(); }));
    EXPECT_EQ(*whileOpen, 1) << "told at once, the dialog still open";
    EXPECT_EQ(told.count(), 2) << "and once more when it closed";
    ASSERT_EQ(rcvop.CardCommandsNamed("SetRcvCaliMode").size(), 1u);
    EXPECT_EQ(rcvop.CardCommandsNamed("SetRcvCaliMode").front().value, double(enRcvColorCabi));

    ModalAnswer::Then([](QDialog* d) { d->close(); });
    menu.Action(CTQMenuBar::enActCabinetGamut)->trigger();
    ASSERT_TRUE(WaitFor([&]() { return told.count() == 3 && !runtime.IsModalDialogOpen(); }));
    EXPECT_EQ(rcvop.CardCommandsNamed("SetRcvCaliMode").size(), 1u);
}

// What the gamut dialog of the tools entry showed when it opened: the texts
// of the box over it (when one was awaited), and the cells of its tables.
struct SGamutOpening {
    bool done = false;
    QStringList boxTexts;
    QStringList cells;
    bool writeEnabled = true;
};

// Answers the gamut dialog of the next tools entry: with `box` the box that
// comes up over it is read and answered first; the dialog is then closed.
std::shared_ptr<SGamutOpening> AnswerGamutOpening(bool box)
{
    auto seen = std::make_shared<SGamutOpening>();
    auto closeDialog = [seen](CRWChromaDataDialog* dialog) {
        for (QTableWidget* table : dialog->findChildren<QTableWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            for (int row = 0; row < 4; ++row) {
                for (int column = 1; column <= 3; ++column)
                    seen->cells << table->item(row, column)->text();
            }
        }
        seen->writeEnabled = dialog->Button(CRWChromaDataDialog::enBtnWrite)->isEnabled();
        seen->done = true;
        dialog->close();
    };
    auto answerBox = [seen, closeDialog](QDialog* d) {
        for (QLabel* label : d->findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                seen->boxTexts << label->text();
        }
        auto* owner = qobject_cast<CRWChromaDataDialog*>(d->parentWidget());
        if (QAbstractButton* ok = FindButton(d, QStringLiteral("OK")))
            ok->click();
        else
            d->reject();
        if (owner)
            QTimer::singleShot(0, owner, [owner, closeDialog]() { closeDialog(owner); });
    };
    ModalAnswer::Then([box, closeDialog, answerBox](QDialog* d) {
        auto* dialog = qobject_cast<CRWChromaDataDialog*>(d);
        if (!dialog) {
            answerBox(d);
            return;
        }
        if (box) {
            ModalAnswer::Then(answerBox);  // the box is posted when the read ends
            return;
        }
        WaitFor([dialog]() { return !dialog->IsOpeningRead(); });
        closeDialog(dialog);
    });
    return seen;
}

// A gamut read that cards did not answer (all or some of them) opens the
// dialog with no value, never the records' values that were not read, and
// says how many cards did not answer; Write stays off. Once the cards
// answer, the next opening shows what they hold and says nothing.
TEST_F(MenuGamutTest, AnUnansweredReadOpensTheDialogWithNoValueAndSaysSo)
{
    receivers.wall.SetCards(CFakeCardWall::Make(1, 2, 1));
    for (int card : {0, 1})
        receivers.wall.Edit(0, card, [](SReceiverStatus& s) { s.moduleInfos[0].origin.rx = 0.64f; });
    CTQMenuBar& menu = Make();
    Select(2);
    for (const int unanswered : {2, 1}) {
        SCOPED_TRACE(unanswered);
        rcvop.gamutReadUnanswered = unanswered;
        auto seen = AnswerGamutOpening(true);
        menu.Action(CTQMenuBar::enActCabinetGamut)->trigger();
        ASSERT_TRUE(WaitFor([&]() { return seen->done && !runtime.IsModalDialogOpen(); }));
        const QString counted = unanswered == 1 ? QStringLiteral("1 cabinet of 2 does not answer")
                                                : QStringLiteral("2 cabinets of 2 do not answer");
        EXPECT_TRUE(seen->boxTexts.contains(QStringLiteral("Failed to read gamut data from cabinet.\n") + counted +
                                            QStringLiteral(" the gamut read. No values are shown.")))
            << seen->boxTexts.join('|').toStdString();
        ASSERT_EQ(seen->cells.size(), 24);
        for (const QString& cell : seen->cells)
            EXPECT_EQ(cell, QStringLiteral("--"));
        EXPECT_FALSE(seen->writeEnabled);
    }
    rcvop.gamutReadUnanswered = 0;
    auto seen = AnswerGamutOpening(false);
    menu.Action(CTQMenuBar::enActCabinetGamut)->trigger();
    ASSERT_TRUE(WaitFor([&]() { return seen->done && !runtime.IsModalDialogOpen(); }));
    EXPECT_TRUE(seen->boxTexts.isEmpty()) << seen->boxTexts.join('|').toStdString();
    ASSERT_EQ(seen->cells.size(), 24);
    EXPECT_EQ(seen->cells.value(1), QStringLiteral("0.6400"));
}

// Without a selected card the entry reads nothing and opens nothing.
TEST_F(MenuGamutTest, GamutEntryWithoutSelectedCardsDoesNothing)
{
    CTQMenuBar& menu = Make();
    Select(0);
    menu.DealMenuBar(CTQMenuBar::enActCabinetGamut);
    ProcessEvents();
    EXPECT_EQ(runtime.CountOf("SetModalDialogOpen"), 0);
    EXPECT_EQ(rcvop.gamutDetections(), 0);
    EXPECT_EQ(menu.ChromaDataDialog(), nullptr);
}

// A language change reaches the kept dialog: its texts set again (the
// tables rebuilt, empty until shown) and its mode menu built again.
TEST_F(MenuGamutTest, LanguageChangeRetitlesTheKeptDialogAndRebuildsItsModeMenu)
{
    CTQMenuBar& menu = Make();
    Select(1);
    ModalAnswer::Then([](QDialog* d) { d->close(); });
    menu.Action(CTQMenuBar::enActCabinetGamut)->trigger();
    ASSERT_TRUE(WaitFor([&]() { return menu.ChromaDataDialog() && !runtime.IsModalDialogOpen(); }));
    CRWChromaDataDialog* dialog = menu.ChromaDataDialog();
    QPointer<QMenu> modesBefore = dialog->ModeCombox()->menu();
    ASSERT_FALSE(modesBefore.isNull());
    QTableWidget* table = dialog->findChildren<QTableWidget*>(QString(), Qt::FindDirectChildrenOnly).value(0);
    ASSERT_NE(table, nullptr);
    ASSERT_FALSE(table->item(0, 1)->text().isEmpty());
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&menu, &change);
    // The old menu went, a new one took its place.
    EXPECT_TRUE(modesBefore.isNull());
    EXPECT_NE(dialog->ModeCombox()->menu(), nullptr);
    table = dialog->findChildren<QTableWidget*>(QString(), Qt::FindDirectChildrenOnly).value(0);
    EXPECT_TRUE(table->item(0, 1)->text().isEmpty());
    EXPECT_TRUE(rcvop.CardCommandsNamed("SetRcvCaliMode").empty());
}

} // namespace
} // namespace tqtest

// Protects the gamut dialog: the merge of the selected cabinets (their
// valid modules alone when they have some; a value they do not share, or
// no finite number, as "--"), Export and Write by the tables and the
// as-read pair, the write's progress and its read-back of every card, the
// cards written side by side with the cards left shown, a close during a
// write kept until it has ended, one read-back or write at a time, the calibration-mode menu that shows the
// cards' common mode and sends only what the operator picks, and the
// gamut files (a refused import or export told, nothing changed).
#include "GamutDialogFixture.h"

#include "support/gui/GuiTest.h"
#include "support/gui/ModalAnswer.h"
#include "support/gui/ScriptedFileDialogs.h"

#include "TQCustomControl/DropDownCombox.h"
#include "TQCustomControl/MainOperationProgressBar.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <cmath>
#include <iterator>
#include <limits>

namespace {

using tqtest::ControlCallLog;
using tqtest::GamutDialogTest;
using tqtest::ModalAnswer;
using tqtest::ProcessEvents;

constexpr int kOrigin = CRWChromaDataDialog::enTableOrigin;
constexpr int kTarget = CRWChromaDataDialog::enTableTarget;
constexpr int kExport = CRWChromaDataDialog::enBtnExport;
constexpr int kWrite = CRWChromaDataDialog::enBtnWrite;
constexpr int kReread = CRWChromaDataDialog::enBtnReread;
constexpr int kImport = CRWChromaDataDialog::enBtnImport;

// The visible texts of a message box, then its OK pressed.
std::shared_ptr<QStringList> AnswerGamutBox()
{
    auto texts = std::make_shared<QStringList>();
    ModalAnswer::Then([texts](QDialog* box) {
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                *texts << label->text();
        }
        if (QAbstractButton* ok = tqtest::FindButton(box, QStringLiteral("OK")))
            ok->click();
        else
            box->reject();
    });
    return texts;
}

// The texts of the dialog's progress overlay.
QStringList OverlayTexts(CRWChromaDataDialog& dialog)
{
    QStringList texts;
    for (QLabel* label : dialog.Progress()->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// The entries of the calibration-mode menu that are shown.
QStringList ShownModes(CRWChromaDataDialog& dialog)
{
    QStringList texts;
    for (QAction* action : dialog.ModeCombox()->menu()->actions()) {
        if (action->isVisible())
            texts << action->text();
    }
    return texts;
}

// The frame, its parts and one cabinet's default gamut in both tables.
TEST_F(GamutDialogTest, OneCabinetShowsItsPairWithExportOnAndWriteOff)
{
    UseCards(Cards(1, 0));
    CRWChromaDataDialog& dialog = Make();
    EXPECT_EQ(dialog.size(), QSize(576, 310));
    QLabel* title = dialog.findChild<QLabel*>(QStringLiteral("Header"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Read/Write cabinet gamut data"));
    EXPECT_EQ(dialog.Button(kReread)->text(), QStringLiteral("Reread"));
    EXPECT_EQ(dialog.Button(kWrite)->text(), QStringLiteral("Write"));
    EXPECT_EQ(dialog.Button(kImport)->toolTip(), QStringLiteral("Import"));
    EXPECT_EQ(dialog.ModeLabel()->text(), QStringLiteral("Calibration mode"));
    // 182 x 24 at the least, wider where an entry needs it.
    EXPECT_GE(dialog.ModeCombox()->width(), 182);
    EXPECT_EQ(dialog.ModeCombox()->height(), 24);
    EXPECT_EQ(dialog.ModeCombox()->text(), dialog.ModeCombox()->FullText());
    const QStringList defaults = {"244.000", "0.6870", "0.3128", "584.000", "0.1880", "0.7110",
                                  "55.000",  "0.1370", "0.0510", "883.000", "0.3127", "0.3295"};
    EXPECT_EQ(Cells(kOrigin), defaults);
    EXPECT_EQ(Cells(kTarget), defaults);
    EXPECT_TRUE(Enabled(kExport));
    EXPECT_TRUE(dialog.ExportIconEnabled());
    EXPECT_FALSE(Enabled(kWrite));
}

// Two cabinets whose red x differ: "--", neither Export nor Write until a
// value is typed in; then both.
TEST_F(GamutDialogTest, DifferingCabinetsShowNoValueUntilOneIsTyped)
{
    QList<SReceiverStatus> cards = Cards(2, 0);
    cards[1].origin.rx = 0.690f;
    UseCards(cards);
    CRWChromaDataDialog& dialog = Shown();
    EXPECT_EQ(Cell(kOrigin, 0, 2), QStringLiteral("--"));
    EXPECT_EQ(Cell(kTarget, 0, 2), QStringLiteral("0.6870"));
    EXPECT_FALSE(Enabled(kExport));
    EXPECT_FALSE(dialog.ExportIconEnabled());
    EXPECT_FALSE(Enabled(kWrite));
    Edit(kOrigin, 0, 2, QStringLiteral("0.6880"));
    EXPECT_EQ(Cell(kOrigin, 0, 2), QStringLiteral("0.6880"));
    EXPECT_TRUE(Enabled(kExport));
    EXPECT_TRUE(dialog.ExportIconEnabled());
    EXPECT_TRUE(Enabled(kWrite));
}

// A cabinet with valid modules: only the modules count, an invalid
// module and the card's own pair do not; values that are no finite
// number (from a card) have no common value.
TEST_F(GamutDialogTest, ValidModulesMergeAloneAndNonFiniteValuesShowNoValue)
{
    QList<SReceiverStatus> cards = Cards(1, 3);
    cards[0].origin.rx = 0.5f;  // the card's own pair
    for (auto& entry : cards[0].moduleInfos) {
        entry.second.origin.rx = 0.65f;
        entry.second.after.gb = 600.0f;
    }
    SPModuleInfo broken = tqtest::CFakeCardWall::Module(3, false);
    broken.origin.rx = 0.1f;
    cards[0].moduleInfos[3] = broken;
    cards[0].moduleInfos[1].after.wy = std::numeric_limits<float>::quiet_NaN();
    cards[0].moduleInfos[2].origin.bb = std::numeric_limits<float>::infinity();
    UseCards(cards);
    CRWChromaDataDialog& dialog = Shown();
    EXPECT_EQ(Cell(kOrigin, 0, 2), QStringLiteral("0.6500"));
    EXPECT_EQ(Cell(kTarget, 1, 1), QStringLiteral("600.000"));
    EXPECT_EQ(Cell(kTarget, 3, 3), QStringLiteral("--"));
    EXPECT_EQ(Cell(kOrigin, 2, 1), QStringLiteral("--"));
    EXPECT_EQ(dialog.Target().wy, -1.0f);
    EXPECT_FALSE(Enabled(kWrite));
    EXPECT_FALSE(Enabled(kExport));

    // The same module alone, with its infinity: "--" too.
    cards[0].moduleInfos.clear();
    cards[0].origin.gx = std::numeric_limits<float>::infinity();
    UseCards(cards);
    dialog.hide();
    dialog.show();
    ProcessEvents();
    EXPECT_EQ(Cell(kOrigin, 1, 2), QStringLiteral("--"));
    EXPECT_EQ(Cell(kOrigin, 0, 2), QStringLiteral("0.5000"));
}

// Write follows the tables within the records' tolerance: 0.0001 more in
// x enables it, the old value disables it again.
TEST_F(GamutDialogTest, WriteIsOfferedOnlyWhileTheTablesDifferFromTheCabinets)
{
    UseCards(Cards(1, 2));
    Shown();
    EXPECT_FALSE(Enabled(kWrite));
    Edit(kTarget, 1, 2, QStringLiteral("0.1881"));
    EXPECT_TRUE(Enabled(kWrite));
    Edit(kTarget, 1, 2, QStringLiteral("0.1880"));
    EXPECT_FALSE(Enabled(kWrite));
}

// A write to six cards with two modules each: every card and module gets
// the pair, the progress climbs with each card's pair, each module and each
// card read back (24 steps), every card is read back, success is told and
// Write goes off.
TEST_F(GamutDialogTest, WriteToSixCardsPublishesItsStepsAndReadsEveryCardBack)
{
    UseCards(Cards(6, 2));
    CRWChromaDataDialog& dialog = Shown();
    Edit(kOrigin, 0, 2, QStringLiteral("0.7000"));
    Edit(kTarget, 3, 1, QStringLiteral("900"));
    ASSERT_TRUE(Enabled(kWrite));
    tqtest::GamutProgressLog progress(runtime);
    auto texts = AnswerGamutBox();
    ClickAndWait(kWrite);
    ASSERT_TRUE(tqtest::WaitFor([&]() { return !texts->isEmpty(); }));
    EXPECT_TRUE(texts->contains(QStringLiteral("Successfully wrote gamut data to cabinet.")));

    // The dialog's records (the overlay clears a finished one afterwards).
    std::vector<std::pair<int, int>> records;
    for (const SProgressInfo& p : progress.Records()) {
        if (p.type == 8)
            records.emplace_back(p.state, p.value);
    }
    EXPECT_EQ(records, (std::vector<std::pair<int, int>>{
                           {0, 0},  {0, 4},  {0, 8},  {0, 12}, {0, 16}, {0, 20}, {0, 25}, {0, 29}, {0, 33},
                           {0, 37}, {0, 41}, {0, 45}, {0, 50}, {0, 54}, {0, 58}, {0, 62}, {0, 66}, {0, 70},
                           {0, 75}, {0, 79}, {0, 83}, {0, 87}, {0, 91}, {0, 95}, {0, 100}, {1, 100}}));

    for (const SReceiverStatus& card : receivers.wall.Cards()) {
        EXPECT_FLOAT_EQ(card.origin.rx, 0.7f);
        EXPECT_FLOAT_EQ(card.after.wb, 900.0f);
        for (const auto& module : card.moduleInfos) {
            EXPECT_FLOAT_EQ(module.second.origin.rx, 0.7f);
            EXPECT_FLOAT_EQ(module.second.after.wb, 900.0f);
        }
    }
    EXPECT_EQ(Rereads(), (std::vector<std::string>{"0:0", "0:1", "0:2", "0:3", "0:4", "0:5"}));
    EXPECT_EQ(ControlCallLog::CountOf("RcvOp.WriteModuleColorGamut"), 12);
    EXPECT_FLOAT_EQ(dialog.OriginRead().rx, 0.7f);
    EXPECT_FALSE(Enabled(kWrite));
}

// Three cards of two modules step by 8.33…; a later card whose module read
// back another value fails the write, which leaves Write on.
TEST_F(GamutDialogTest, AModuleOfALaterCardReadingBackOtherwiseFailsTheWrite)
{
    UseCards(Cards(3, 2));
    CRWChromaDataDialog& dialog = Shown();
    Edit(kOrigin, 1, 3, QStringLiteral("0.7000"));
    rcvop.DistortModuleWrite(0, 2, 1);
    tqtest::GamutProgressLog progress(runtime);
    auto texts = AnswerGamutBox();
    ClickAndWait(kWrite);
    ASSERT_TRUE(tqtest::WaitFor([&]() { return !texts->isEmpty(); }));
    EXPECT_TRUE(texts->contains(
        QStringLiteral("Failed to write gamut data to cabinet.\n1 module of 6 reads back other gamut data.")))
        << texts->join('|').toStdString();
    std::vector<std::pair<int, int>> records;
    for (const SProgressInfo& p : progress.Records()) {
        if (p.type == 8)
            records.emplace_back(p.state, p.value);
    }
    EXPECT_EQ(records, (std::vector<std::pair<int, int>>{{0, 0},  {0, 8},  {0, 16}, {0, 25}, {0, 33},
                                                         {0, 41}, {0, 50}, {0, 58}, {0, 66}, {0, 75},
                                                         {0, 83}, {0, 91}, {0, 100}, {1, 100}}));
    EXPECT_TRUE(Enabled(kWrite));
    EXPECT_FLOAT_EQ(dialog.OriginRead().gy, 0.711f);
}

// A module write lost on the way and not confirmed (the module keeps what
// it held) is told as the read-back finds it: the module reads back other
// gamut data; it is not told unanswered, as the module answered.
TEST_F(GamutDialogTest, ALostModuleWriteIsToldAsTheReadBackFindsIt)
{
    UseCards(Cards(3, 2));
    Shown();
    Edit(kOrigin, 1, 3, QStringLiteral("0.7000"));
    rcvop.LoseModuleWrite(0, 1, 0);
    auto texts = AnswerGamutBox();
    ClickAndWait(kWrite);
    ASSERT_TRUE(tqtest::WaitFor([&]() { return !texts->isEmpty(); }));
    EXPECT_TRUE(texts->contains(
        QStringLiteral("Failed to write gamut data to cabinet.\n1 module of 6 reads back other gamut data.")))
        << texts->join('|').toStdString();
    EXPECT_TRUE(Enabled(kWrite));
}

// A card whose module writes are not confirmed twice in a row and that then
// does not answer its detection has gone: its later modules are not
// written, each of which would wait out its read-backs.
TEST_F(GamutDialogTest, ACardGoneDuringItsModuleWritesIsNotWrittenFurther)
{
    UseCards(Cards(1, 6));
    Shown();
    Edit(kOrigin, 1, 3, QStringLiteral("0.7000"));
    for (int jx = 0; jx < 6; ++jx)
        rcvop.LoseModuleWrite(0, 0, jx);
    rcvop.detectOneAnswers = false;
    ControlCallLog::Clear();
    auto texts = AnswerGamutBox();
    ClickAndWait(kWrite);
    ASSERT_TRUE(tqtest::WaitFor([&]() { return !texts->isEmpty(); }));
    EXPECT_EQ(ControlCallLog::CountOf("RcvOp.WriteModuleColorGamut"), 2);
    EXPECT_TRUE(texts->contains(
        QStringLiteral("Failed to write gamut data to cabinet.\n1 cabinet of 1 does not answer the read-back.")))
        << texts->join('|').toStdString();
    rcvop.detectOneAnswers = true;
}

// A write the cards do not answer, or whose read-back they do not answer,
// fails with that reason, claiming nothing of what they hold; Write stays
// on for another try.
TEST_F(GamutDialogTest, AnUnansweredWriteOrReadBackSaysSo)
{
    UseCards(Cards(3, 2));
    Shown();
    Edit(kOrigin, 1, 3, QStringLiteral("0.7000"));
    const struct {
        bool writes;
        bool readBacks;
        bool gamutReads;  // the gamut read of the read-back
        const char* reason;
    } cases[] = {
        {false, true, true, "3 cabinets of 3 do not answer the gamut write."},
        {true, false, true, "3 cabinets of 3 do not answer the read-back."},
        {true, true, false, "3 cabinets of 3 do not answer the read-back."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        rcvop.gamutWriteResult = c.writes;
        rcvop.detectOneAnswers = c.readBacks;
        rcvop.gamutReadAnswers = c.gamutReads;
        auto texts = AnswerGamutBox();
        ClickAndWait(kWrite);
        ASSERT_TRUE(tqtest::WaitFor([&]() { return !texts->isEmpty(); }));
        EXPECT_TRUE(texts->contains(QStringLiteral("Failed to write gamut data to cabinet.\n") + QString::fromUtf8(c.reason)))
            << texts->join('|').toStdString();
        EXPECT_TRUE(Enabled(kWrite));
    }
    rcvop.gamutWriteResult = true;
    rcvop.detectOneAnswers = true;
    rcvop.gamutReadAnswers = true;
}

// A read-back whose card detection goes unanswered asks it again, three
// askings in all: two lost answers still end in a success; a card that
// answers none of them is told unanswered, and only that card.
TEST_F(GamutDialogTest, AReadBackWhoseDetectionIsLostAsksAgain)
{
    UseCards(Cards(3, 2));
    Shown();
    const struct {
        int lost;
        const char* value;
        const char* answer;
        std::vector<std::string> rereads;
    } cases[] = {
        {2, "0.7000", "Successfully wrote gamut data to cabinet.", {"0:0", "0:0", "0:0", "0:1", "0:2"}},
        {3, "0.6000", "Failed to write gamut data to cabinet.\n1 cabinet of 3 does not answer the read-back.",
         {"0:0", "0:0", "0:0", "0:1", "0:2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Edit(kOrigin, 1, 3, QString::fromUtf8(c.value));
        rcvop.ClearCardCommands();
        rcvop.detectOneLost = c.lost;
        auto texts = AnswerGamutBox();
        ClickAndWait(kWrite);
        ASSERT_TRUE(tqtest::WaitFor([&]() { return !texts->isEmpty(); }));
        EXPECT_TRUE(texts->contains(QString::fromUtf8(c.answer))) << texts->join('|').toStdString();
        EXPECT_EQ(Rereads(), c.rereads);
    }
    rcvop.detectOneLost = 0;
}

// A write reaches its cards side by side and the overlay tells how many
// are left; a close while it runs is told once (the window stays), and the
// window closes once the write has ended and its answer was told.
TEST_F(GamutDialogTest, AWriteGoesToTheCardsSideBySideAndAClosingWaitsForItsEnd)
{
    UseCards(Cards(3, 2));
    CRWChromaDataDialog& dialog = Shown();
    Edit(kOrigin, 0, 2, QStringLiteral("0.7000"));
    rcvop.moduleWriteGate.Close();
    dialog.Button(kWrite)->click();
    // The first module write of every card is under way at once.
    ASSERT_TRUE(tqtest::WaitFor([&]() { return rcvop.moduleWriteGate.Inside() == 3; }));
    EXPECT_TRUE(tqtest::WaitFor([&]() {
        return OverlayTexts(dialog).contains(QStringLiteral("Writing gamut data,\ncabinets left: 3"));
    })) << OverlayTexts(dialog).join('|').toStdString();

    // Escape, then the title bar's close: told once, the window stays.
    auto notice = AnswerGamutBox();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    ASSERT_TRUE(tqtest::WaitFor([&]() { return !notice->isEmpty(); }));
    EXPECT_TRUE(notice->contains(
        QStringLiteral("Gamut data are being written to the cabinets.\nThe window closes when the write has ended.")))
        << notice->join('|').toStdString();
    dialog.close();
    ProcessEvents();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Rereads(), std::vector<std::string>{});

    // The write ends: its answer, then the window closes (and reads its
    // first card again, as a close does).
    auto answer = AnswerGamutBox();
    rcvop.moduleWriteGate.Open();
    ASSERT_TRUE(tqtest::WaitFor([&]() { return !answer->isEmpty(); }));
    EXPECT_TRUE(answer->contains(QStringLiteral("Successfully wrote gamut data to cabinet.")));
    EXPECT_TRUE(tqtest::WaitFor([&]() { return !dialog.isVisible(); }));
    EXPECT_EQ(Rereads(), (std::vector<std::string>{"0:0", "0:1", "0:2", "0:0"}));
    EXPECT_EQ(ControlCallLog::CountOf("RcvOp.WriteModuleColorGamut"), 6);
    EXPECT_FALSE(OverlayTexts(dialog).join('|').contains(QLatin1String("cabinets left")));
}

// A write that ends while the close notice is still up: the notice goes by
// itself, the answer is told and the window closes.
TEST_F(GamutDialogTest, AWriteEndingUnderTheCloseNoticeTakesItAwayAndCloses)
{
    UseCards(Cards(2, 1));
    CRWChromaDataDialog& dialog = Shown();
    Edit(kOrigin, 0, 2, QStringLiteral("0.7000"));
    rcvop.moduleWriteGate.Close();
    dialog.Button(kWrite)->click();
    ASSERT_TRUE(tqtest::WaitFor([&]() { return rcvop.moduleWriteGate.Inside() == 2; }));
    // The notice, once up, lets the write end and is left unanswered.
    auto answer = std::make_shared<QStringList>();
    auto noticeUp = std::make_shared<bool>(false);
    ModalAnswer::Then([this, answer, noticeUp](QDialog*) {
        *noticeUp = true;
        ModalAnswer::Then([answer](QDialog* box) {
            for (QLabel* label : box->findChildren<QLabel*>())
                *answer << label->text();
            box->reject();
        });
        rcvop.moduleWriteGate.Open();
    });
    dialog.reject();
    EXPECT_TRUE(*noticeUp);
    ASSERT_TRUE(tqtest::WaitFor([&]() { return !answer->isEmpty(); }));
    EXPECT_TRUE(answer->contains(QStringLiteral("Successfully wrote gamut data to cabinet.")))
        << answer->join('|').toStdString();
    EXPECT_TRUE(tqtest::WaitFor([&]() { return !dialog.isVisible(); }));
}

// While a read-back runs neither a second one nor a write starts; once it
// is back the values read replace the edited ones.
TEST_F(GamutDialogTest, RereadAndWriteWaitForTheRunningOneAndRereadReplacesEdits)
{
    UseCards(Cards(2, 1));
    CRWChromaDataDialog& dialog = Shown();
    Edit(kOrigin, 2, 1, QStringLiteral("60"));
    ASSERT_TRUE(Enabled(kWrite));
    rcvop.gamutGate.Close();
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    dialog.Button(kReread)->click();
    ASSERT_TRUE(tqtest::WaitFor([&]() { return rcvop.gamutGate.Inside() == 1; }));
    // The pointer shows the dialog at work while the cards are read.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    dialog.Button(kReread)->click();
    dialog.Button(kWrite)->click();
    EXPECT_TRUE(dialog.IsWorking());
    // The cards changed behind the dialog meanwhile.
    receivers.wall.Edit(0, 0, [](SReceiverStatus& s) { s.moduleInfos[0].origin.bb = 56.0f; });
    receivers.wall.Edit(0, 1, [](SReceiverStatus& s) { s.moduleInfos[0].origin.bb = 56.0f; });
    rcvop.gamutGate.Open();
    ASSERT_TRUE(tqtest::WaitFor([&]() { return !dialog.IsWorking(); }));
    ProcessEvents();
    EXPECT_EQ(rcvop.gamutDetections(), 1);
    EXPECT_EQ(ControlCallLog::CountOf("RcvOp.WriteCabinetColorGamut"), 0);
    EXPECT_EQ(Cell(kOrigin, 2, 1), QStringLiteral("56.000"));
    EXPECT_FALSE(Enabled(kWrite));
    // The values are in: the pointer is the plain one again (once, though
    // Reread was pressed twice).
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A Reread that a card does not answer keeps what the window showed (an
// edit too) and says how many did not answer; a card the model no longer
// holds shows no value, never the empty record's; a Reread answered by
// every card shows what they hold.
TEST_F(GamutDialogTest, AnUnansweredRereadKeepsTheValuesShownAndSaysSo)
{
    UseCards(Cards(2, 1));
    CRWChromaDataDialog& dialog = Shown();
    Edit(kOrigin, 2, 1, QStringLiteral("60"));
    const QStringList shown = Cells(kOrigin);
    // What the cards would show, were they read.
    receivers.wall.Edit(0, 0, [](SReceiverStatus& s) { s.moduleInfos[0].origin.bb = 56.0f; });
    receivers.wall.Edit(0, 1, [](SReceiverStatus& s) { s.moduleInfos[0].origin.bb = 56.0f; });
    for (const int unanswered : {2, 1}) {
        SCOPED_TRACE(unanswered);
        rcvop.gamutReadUnanswered = unanswered;
        auto texts = AnswerGamutBox();
        ClickAndWait(kReread);
        ASSERT_TRUE(tqtest::WaitFor([&]() { return !texts->isEmpty(); }));
        const QString counted = unanswered == 1 ? QStringLiteral("1 cabinet of 2 does not answer")
                                                : QStringLiteral("2 cabinets of 2 do not answer");
        EXPECT_TRUE(texts->contains(QStringLiteral("Failed to read gamut data from cabinet.\n") + counted +
                                    QStringLiteral(" the gamut read. The values shown are kept.")))
            << texts->join('|').toStdString();
        EXPECT_EQ(Cells(kOrigin), shown);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    rcvop.gamutReadUnanswered = 0;
    ClickAndWait(kReread);
    EXPECT_EQ(Cell(kOrigin, 2, 1), QStringLiteral("56.000"));

    // Both cards gone from the list: nothing is read, nothing shown.
    receivers.wall.SetCards({});
    ClickAndWait(kReread);
    for (const QString& cell : Cells(kOrigin) + Cells(kTarget))
        EXPECT_EQ(cell, QStringLiteral("--"));
    EXPECT_FALSE(Enabled(kWrite));
    (void)dialog;
}

// The calibration-mode menu: the common mode shown (none when the cards
// differ), the module entries only with valid modules, and a mode sent
// only when the operator picks one.
TEST_F(GamutDialogTest, ModeMenuShowsTheCommonModeAndSendsOnlyWhatIsPicked)
{
    QList<SReceiverStatus> cards = Cards(2, 1);
    cards[0].eRcvCaliMode = enRcvColorCabi;
    cards[1].eRcvCaliMode = enCaliOff;
    UseCards(cards);
    CRWChromaDataDialog& dialog = Shown();
    EXPECT_EQ(dialog.ModeCombox()->FullText(), QString());
    EXPECT_EQ(ShownModes(dialog).size(), 5);
    // Showing again rebuilds the menu and sends nothing.
    QSignalSpy told(&dialog, &CRWChromaDataDialog::CalibrationModeChanged);
    dialog.hide();
    dialog.show();
    ProcessEvents();
    EXPECT_TRUE(rcvop.CardCommandsNamed("SetRcvCaliMode").empty());
    EXPECT_EQ(told.count(), 0) << "a rebuilt menu changes no mode";

    dialog.ModeCombox()->menu()->actions().at(4)->trigger();
    ASSERT_EQ(rcvop.CardCommandsNamed("SetRcvCaliMode").size(), 1u);
    // Told after the cards have it, so a view reading their records shows it.
    EXPECT_EQ(told.count(), 1);
    const auto call = rcvop.CardCommandsNamed("SetRcvCaliMode").front();
    EXPECT_EQ(call.value, double(enRcvColorCabi));
    EXPECT_EQ(call.extra, 0.0);
    EXPECT_EQ(call.cards, KeysOf(cards));

    struct Case {
        const char* name;
        int modules;
        ERcvCaliMode mode;
        QString shown;
        int entries;
        int pick;  // menu position
        ERcvCaliMode sent;
        int source;
    } cases[] = {
        {"module chroma, hidden entry", 0, enModuleColorCali, QStringLiteral("Chroma(from module)"), 3, 4,
         enRcvColorCabi, 0},
        {"receiver brightness", 1, enRcvBrightCali, QStringLiteral("Brightness(from receiver)"), 5, 0, enCaliOff, 0},
        {"off", 0, enCaliOff, QStringLiteral("Disable"), 3, 2, enRcvBrightCali, 0},
        {"module brightness", 2, enModuleBrightCali, QStringLiteral("Brightness(from module)"), 5, 3,
         enModuleColorCali, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<SReceiverStatus> same = Cards(2, c.modules);
        for (SReceiverStatus& s : same)
            s.eRcvCaliMode = c.mode;
        UseCards(same);
        const size_t before = rcvop.CardCommandsNamed("SetRcvCaliMode").size();
        dialog.hide();
        dialog.show();
        ProcessEvents();
        EXPECT_EQ(dialog.ModeCombox()->FullText(), c.shown);
        if (c.entries == 3) {
            EXPECT_EQ(ShownModes(dialog), (QStringList{QStringLiteral("Disable"), QStringLiteral("Brightness(from receiver)"),
                                                       QStringLiteral("Chroma(from receiver)")}));
        } else {
            EXPECT_EQ(ShownModes(dialog).size(), 5);
        }
        ASSERT_EQ(rcvop.CardCommandsNamed("SetRcvCaliMode").size(), before);
        dialog.ModeCombox()->menu()->actions().at(c.pick)->trigger();
        ASSERT_EQ(rcvop.CardCommandsNamed("SetRcvCaliMode").size(), before + 1);
        EXPECT_EQ(rcvop.CardCommandsNamed("SetRcvCaliMode").back().value, double(c.sent));
        EXPECT_EQ(rcvop.CardCommandsNamed("SetRcvCaliMode").back().extra, double(c.source));
    }
}

// Export asks for a file on the desktop and writes the tables; a refused
// export is told. Import fills the tables and offers Write; a refused one,
// one the whole-file read refuses (a field missing or no number) or one
// with values the tables cannot hold, is told and changes neither
// the tables nor the records; a cancelled question does nothing.
TEST_F(GamutDialogTest, GamutFilesExportAndImportAndTheirRefusalsChangeNothing)
{
    UseCards(Cards(1, 0));
    CRWChromaDataDialog& dialog = Shown();
    tqtest::ScriptedFileDialogs files;
    files.Answer(tqtest::ScriptedFileDialogs::SaveFile, QStringLiteral("/tmp/out.tqcgf"))
        .Answer(tqtest::ScriptedFileDialogs::SaveFile, QStringLiteral("/tmp/refused.tqcgf"))
        .Answer(tqtest::ScriptedFileDialogs::SaveFile, QString())
        .Answer(tqtest::ScriptedFileDialogs::OpenFile, QStringLiteral("/tmp/in.tqcgf"))
        .Answer(tqtest::ScriptedFileDialogs::OpenFile, QStringLiteral("/tmp/noafter.tqcgf"))
        .Answer(tqtest::ScriptedFileDialogs::OpenFile, QString());

    Edit(kTarget, 0, 1, QStringLiteral("250"));
    dialog.Button(kExport)->click();
    ASSERT_EQ(rcvop.exports().size(), 1u);
    EXPECT_EQ(rcvop.exports()[0].path, QStringLiteral("/tmp/out.tqcgf"));
    EXPECT_FLOAT_EQ(rcvop.exports()[0].after.rb, 250.0f);
    EXPECT_FLOAT_EQ(rcvop.exports()[0].origin.rb, 244.0f);
    ASSERT_FALSE(files.Asked().isEmpty());
    EXPECT_EQ(files.Asked()[0].dir,
              QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + QStringLiteral("/New"));
    EXPECT_EQ(files.Asked()[0].filter, QStringLiteral("File(*.tqcgf)"));

    rcvop.exportResult = false;
    auto exportTexts = AnswerGamutBox();
    dialog.Button(kExport)->click();
    ASSERT_TRUE(tqtest::WaitFor([&]() { return !exportTexts->isEmpty(); }));
    EXPECT_TRUE(exportTexts->contains(QStringLiteral("Fail to export the file.")));
    dialog.Button(kExport)->click();  // cancelled
    EXPECT_EQ(rcvop.exports().size(), 2u);

    SPColorGamutInfo fileOrigin;
    fileOrigin.rx = 0.7f;
    SPColorGamutInfo fileAfter;
    fileAfter.wy = 0.33f;
    rcvop.importOrigin = fileOrigin;
    rcvop.importAfter = fileAfter;
    dialog.Button(kImport)->click();
    EXPECT_EQ(Cell(kOrigin, 0, 2), QStringLiteral("0.7000"));
    EXPECT_EQ(Cell(kTarget, 3, 3), QStringLiteral("0.3300"));
    EXPECT_EQ(Cell(kTarget, 0, 1), QStringLiteral("244.000"));
    EXPECT_TRUE(Enabled(kWrite));
    // Through the whole-file read: a field missing or no number is refused
    // there rather than shown as 0.
    ASSERT_EQ(rcvop.imports().size(), 1u);
    EXPECT_TRUE(rcvop.imports()[0].whole);

    const QStringList originBefore = Cells(kOrigin);
    const QStringList targetBefore = Cells(kTarget);
    const SPColorGamutInfo recordBefore = dialog.Origin();
    rcvop.importResult = false;
    auto importTexts = AnswerGamutBox();
    dialog.Button(kImport)->click();
    ASSERT_TRUE(tqtest::WaitFor([&]() { return !importTexts->isEmpty(); }));
    EXPECT_TRUE(importTexts->contains(QStringLiteral("Fail to import the file.")));
    EXPECT_EQ(Cells(kOrigin), originBefore);
    EXPECT_EQ(Cells(kTarget), targetBefore);
    EXPECT_TRUE(dialog.Origin() == recordBefore);
    dialog.Button(kImport)->click();  // cancelled
    EXPECT_EQ(rcvop.imports().size(), 2u);

    // A file the lenient read would take with zeros (a missing element, a
    // text that is no number, an empty text; the control's own tests read
    // those files): the whole-file read refuses it, told the same way,
    // nothing changed.
    rcvop.importOrigin = SPColorGamutInfo();
    rcvop.importAfter = SPColorGamutInfo();
    rcvop.wholeImportResult = false;
    files.Answer(tqtest::ScriptedFileDialogs::OpenFile, QStringLiteral("/tmp/nonumber.tqcgf"));
    auto wholeTexts = AnswerGamutBox();
    dialog.Button(kImport)->click();
    ASSERT_TRUE(tqtest::WaitFor([&]() { return !wholeTexts->isEmpty(); }));
    EXPECT_TRUE(wholeTexts->contains(QStringLiteral("Fail to import the file.")));
    EXPECT_EQ(Cells(kOrigin), originBefore);
    EXPECT_EQ(Cells(kTarget), targetBefore);
    EXPECT_TRUE(dialog.Origin() == recordBefore);
    EXPECT_TRUE(rcvop.imports().back().whole);
    rcvop.wholeImportResult = true;

    // Read, but with values the tables cannot hold: refused the same way.
    rcvop.importResult = true;
    struct Case {
        const char* name;
        float SPColorGamutInfo::*field;
        float value;
        bool origin;
    } bad[] = {
        {"x above 0.8", &SPColorGamutInfo::gx, 0.85f, true},
        {"y above 0.9", &SPColorGamutInfo::wy, 0.95f, false},
        {"Lv above 9999", &SPColorGamutInfo::bb, 10000.0f, true},
        {"negative", &SPColorGamutInfo::ry, -0.1f, false},
        {"not a number", &SPColorGamutInfo::rb, std::numeric_limits<float>::quiet_NaN(), true},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        SPColorGamutInfo o;
        SPColorGamutInfo a;
        SPColorGamutInfo& changed = c.origin ? o : a;
        changed.*c.field = c.value;
        rcvop.importOrigin = o;
        rcvop.importAfter = a;
        files.Answer(tqtest::ScriptedFileDialogs::OpenFile, QStringLiteral("/tmp/bad.tqcgf"));
        auto texts = AnswerGamutBox();
        dialog.Button(kImport)->click();
        ASSERT_TRUE(tqtest::WaitFor([&]() { return !texts->isEmpty(); }));
        EXPECT_TRUE(texts->contains(QStringLiteral("Fail to import the file.\nA value is out of range: Lv takes 0 to "
                                                   "9999, x 0 to 0.8 and y 0 to 0.9.")))
            << texts->join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Cells(kOrigin), originBefore);
        EXPECT_EQ(Cells(kTarget), targetBefore);
    }
    // The bounds themselves are taken.
    SPColorGamutInfo edge;
    edge.rx = 0.8f;
    edge.ry = 0.9f;
    edge.rb = 9999.0f;
    rcvop.importOrigin = edge;
    rcvop.importAfter = SPColorGamutInfo();
    files.Answer(tqtest::ScriptedFileDialogs::OpenFile, QStringLiteral("/tmp/edge.tqcgf"));
    dialog.Button(kImport)->click();
    EXPECT_EQ(Cell(kOrigin, 0, 1), QStringLiteral("9999.000"));
    EXPECT_EQ(Cell(kOrigin, 0, 2), QStringLiteral("0.8000"));
    EXPECT_EQ(Cell(kOrigin, 0, 3), QStringLiteral("0.9000"));
}

// A file the control refuses is told with the control's reason on a second
// line, one kind of bad file after the other, and nothing changes; a refusal
// without a reason keeps the first line alone.
TEST_F(GamutDialogTest, ARefusedImportSaysWhyOnASecondLine)
{
    UseCards(Cards(1, 0));
    CRWChromaDataDialog& dialog = Shown();
    tqtest::ScriptedFileDialogs files;
    const QStringList originBefore = Cells(kOrigin);
    const QStringList targetBefore = Cells(kTarget);
    const QString lead = QStringLiteral("Fail to import the file.");
    const struct {
        int32_t fault;
        const char* why;
    } cases[] = {
        {IRcvOperationControl::enGamutImportUnreadable, "The file cannot be read."},
        {IRcvOperationControl::enGamutImportNoGamut, "The file is not a gamut file."},
        {IRcvOperationControl::enGamutImportCutShort, "The file is cut short or damaged."},
        {IRcvOperationControl::enGamutImportMissing, "A field of the gamut data is missing."},
        {IRcvOperationControl::enGamutImportNotNumber, "A field of the gamut data is not a number."},
        {IRcvOperationControl::enGamutImportDone, nullptr},
    };
    rcvop.importResult = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        rcvop.gamutImportFault = c.fault;
        files.Answer(tqtest::ScriptedFileDialogs::OpenFile, QStringLiteral("/tmp/bad.tqcgf"));
        auto texts = AnswerGamutBox();
        dialog.Button(kImport)->click();
        ASSERT_TRUE(tqtest::WaitFor([&]() { return !texts->isEmpty(); }));
        const QString told = c.why ? lead + QLatin1Char('\n') + QString::fromLatin1(c.why) : lead;
        EXPECT_TRUE(texts->contains(told)) << texts->join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Cells(kOrigin), originBefore);
        EXPECT_EQ(Cells(kTarget), targetBefore);
    }
}

// An export answer without a suffix is saved as a gamut file, one with a
// suffix of its own as given; the import's filter then finds the file.
TEST_F(GamutDialogTest, ExportAddsTheGamutSuffixToANameWithoutOne)
{
    const struct {
        const char* answer;
        const char* saved;
    } cases[] = {
        {"/tmp/gamut1", "/tmp/gamut1.tqcgf"},
        {"/tmp/gamut1.", "/tmp/gamut1.tqcgf"},
        {"/tmp/gamut1.tqcgf", "/tmp/gamut1.tqcgf"},
        {"/tmp/gamut1.TQCGF", "/tmp/gamut1.TQCGF"},
        {"/tmp/gamut1.xml", "/tmp/gamut1.xml"},
        {"/tmp/a.dir/gamut1", "/tmp/a.dir/gamut1.tqcgf"},
        {"/tmp/Rot Grün 色域", "/tmp/Rot Grün 色域.tqcgf"},
    };
    UseCards(Cards(1, 0));
    CRWChromaDataDialog& dialog = Shown();
    tqtest::ScriptedFileDialogs files;
    for (const auto& c : cases)
        files.Answer(tqtest::ScriptedFileDialogs::SaveFile, QString::fromUtf8(c.answer));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].answer);
        dialog.Button(kExport)->click();
        ASSERT_EQ(rcvop.exports().size(), i + 1);
        EXPECT_EQ(rcvop.exports()[i].path, QString::fromUtf8(cases[i].saved));
    }
}

// Closing the dialog reads its first card again.
TEST_F(GamutDialogTest, ClosingReadsTheFirstCardAgain)
{
    QList<SReceiverStatus> cards = Cards(2, 0);
    UseCards(cards);
    CRWChromaDataDialog& dialog = Shown();
    dialog.close();
    EXPECT_EQ(Rereads(), (std::vector<std::string>{"0:0"}));
}

} // namespace

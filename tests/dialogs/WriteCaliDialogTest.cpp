// The write-calibration dialog: its tabs and low-brightness option, the
// files a folder offers, the target switch and the write button.
#include "WriteCaliFixture.h"

#include "TQModuleDialog/WriteCaliDataDialog.h"
#include "calibration/CaliDataListView.h"

#include "support/gui/GuiTest.h"

#include "TQCustomControl/MultiSelectOneBtn.h"
#include "TQCustomControl/SearchBox.h"
#include "TQCustomControl/ToolButton.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>

namespace tqtest {
namespace {

class WriteCaliDialogTest : public WriteCaliTest {
protected:
    static void PressOptionTab(CWriteCaliDataDialog& dialog, QPoint at)
    {
        CToolButton* option = dialog.TabButton(CWriteCaliDataDialog::enTabLowBright);
        QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(option, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(option, &release);
    }
};

// The option tab by dialog kind and chip: hidden for chroma and for a chip
// without low-brightness option; one option names it without arrow, two
// start with FCCL and the arrow.
TEST_F(WriteCaliDialogTest, OptionTabFollowsTheKindAndTheChip)
{
    WallOfCards(1);
    receivers.extraXMChip = 26;
    struct Case {
        bool chroma;
        int chip;
        bool shown;
        const char* text;
        bool arrow;
    };
    const Case cases[] = {
        {true, 26, false, "", false},
        {false, -1, false, "", false},
        {false, 21, true, "SCL IC FCCL", false},
        {false, 114, true, "XM low brightness", false},
        {false, 26, true, "SCL IC FCCL", true},
    };
    for (const Case& c : cases) {
        rcvOp.chipType = c.chip;
        auto dialog = MakeDialog(c.chroma);
        CToolButton* option = dialog->TabButton(CWriteCaliDataDialog::enTabLowBright);
        EXPECT_EQ(!option->isHidden(), c.shown) << c.chip;
        if (c.shown) {
            EXPECT_EQ(dialog->HasArrow(), c.arrow) << c.chip;
            EXPECT_EQ(dialog->OptionTabText(), QString::fromLatin1(c.text)) << c.chip;
            EXPECT_EQ(option->TextLabel()->text(), QString::fromLatin1(c.text)) << c.chip;
            EXPECT_EQ(dialog->IsFCCL(), c.chip != 114);
            EXPECT_EQ(dialog->ListView()->LowBrightMode(), c.chip == 114 ? 1 : 0);
        }
    }
}

// With one option a press anywhere selects tab 3; with two, a press in the
// arrow zone (right - 50 to right - 29) opens the menu and leaves the tab
// alone, a press elsewhere selects the tab.
TEST_F(WriteCaliDialogTest, ArrowZoneOpensTheMenuOtherPressesSelectTheTab)
{
    WallOfCards(1);
    rcvOp.chipType = 21;
    {
        auto single = MakeDialog();
        single->show();
        PressOptionTab(*single, QPoint(single->TabButton(3)->width() - 40, 10));
        EXPECT_EQ(single->CurrentTab(), 3);
    }

    receivers.extraXMChip = 26;
    rcvOp.chipType = 26;
    auto dialog = MakeDialog();
    dialog->show();
    ProcessEvents();
    CToolButton* option = dialog->TabButton(3);
    const int right = option->rect().right();
    EXPECT_EQ(dialog->ArrowRect().left(), right - 50);
    EXPECT_EQ(dialog->ArrowRect().right(), right - 29);
    bool menuSeen = false;
    QTimer::singleShot(50, [&]() {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            menuSeen = popup == dialog->OptionMenu();
            // XM from the menu.
            dialog->OptionMenu()->actions().at(1)->trigger();
            popup->close();
        }
    });
    PressOptionTab(*dialog, QPoint(right - 40, 10));
    EXPECT_TRUE(WaitFor([&]() { return menuSeen; }));
    EXPECT_EQ(dialog->CurrentTab(), 0);
    EXPECT_EQ(dialog->OptionTabText(), QStringLiteral("XM low brightness"));
    EXPECT_FALSE(dialog->IsFCCL());

    PressOptionTab(*dialog, QPoint(10, 10));
    EXPECT_EQ(dialog->CurrentTab(), 3);
}

// The files a folder offers: by suffix (case-sensitive, per tab and kind)
// and by the header's module flag against the target; unreadable files
// never.
TEST_F(WriteCaliDialogTest, FolderOffersTheFilesOfTabKindAndTarget)
{
    WallOfCards(1);
    rcvOp.chipType = 21;
    const QString dir = QStringLiteral("f");
    const QString w = CoefFile(dir, "a.3wCoef", 1, "x");
    const QString b = CoefFile(dir, "b.3BCoef", 1, "x");
    CoefFile(dir, "c.3bCoef", 1, "x");
    const QString f = CoefFile(dir, "d.3fCoef", 1, "x");
    const QString low = CoefFile(dir, "e.3wLowCoef", 1, "x");
    CoefFile(dir, "g.9wCoef", 1, "x");
    const QString cabinet = CoefFile(dir, "h.3wCoef", 0, "x");
    CoefFile(dir, "i.3wCoef", 255, "x");
    QDir().mkpath(FolderPath(dir) + "/sub.3wCoef");

    auto dialog = MakeDialog();
    const QString folder = FolderPath(dir) + "/";
    dialog->DealImportFile(folder);
    EXPECT_EQ(dialog->ImportFiles(), (QStringList{w, b, f}));
    dialog->TabButton(3)->click();
    dialog->DealImportFile(folder);
    EXPECT_EQ(dialog->ImportFiles(), (QStringList{b, f, low}));

    auto chroma = MakeDialog(true);
    chroma->DealImportFile(folder);
    const QString nine = FolderPath(dir) + "/g.9wCoef";
    EXPECT_EQ(chroma->ImportFiles(), (QStringList{nine}));

    // Cabinet target: only the cabinet file.
    dialog->TargetSelector()->SetBtnChecked(CWriteCaliDataDialog::enTargetCabinet);
    emit dialog->TargetSelector()->SignalChecked(CWriteCaliDataDialog::enTargetCabinet);
    ASSERT_FALSE(dialog->IsModuleTarget());
    dialog->TabButton(0)->click();
    dialog->DealImportFile(folder);
    EXPECT_EQ(dialog->ImportFiles(), (QStringList{cabinet}));

    for (const auto& c : {std::make_pair("T/cal", "T/cal/"), std::make_pair("/T/cal", "/T/cal/"),
                          std::make_pair("/T/cal/", "/T/cal/")})
        EXPECT_EQ(CWriteCaliDataDialog::NormalisedFolder(QString::fromLatin1(c.first)), QString::fromLatin1(c.second));
}

// A target switch after an import asks; No keeps the selector, the folders
// and the rows; Yes clears the folders; a later switch asks nothing. The
// write button follows a check on any tab.
TEST_F(WriteCaliDialogTest, TargetSwitchAsksAfterAnImportAndWriteFollowsChecks)
{
    WallOfCards(2, true);
    CoefFile("m", "a.3wCoef", 1, "C0-M0");
    auto dialog = MakeDialog();
    ASSERT_EQ(dialog->CurrentTab(), 1);
    EXPECT_FALSE(dialog->Button(CWriteCaliDataDialog::enBtnWrite)->isEnabled());
    Browse(*dialog, FolderPath("m"));
    EXPECT_EQ(dialog->Folder(1), FolderPath("m") + "/");
    EXPECT_EQ(dialog->PathEdit()->text(), FolderPath("m") + "/");
    EXPECT_TRUE(dialog->Button(CWriteCaliDataDialog::enBtnClear)->isEnabled());
    EXPECT_FALSE(dialog->IsAllWritten());
    CheckAll(*dialog);
    EXPECT_TRUE(dialog->Button(CWriteCaliDataDialog::enBtnWrite)->isEnabled());
    // Another tab shown: the check on tab 1 still enables writing.
    dialog->TabButton(2)->click();
    EXPECT_TRUE(dialog->Button(CWriteCaliDataDialog::enBtnWrite)->isEnabled());
    dialog->TabButton(1)->click();

    auto no = AnswerBox(false);
    dialog->TargetSelector()->SetBtnChecked(CWriteCaliDataDialog::enTargetCabinet);
    emit dialog->TargetSelector()->SignalChecked(CWriteCaliDataDialog::enTargetCabinet);
    ASSERT_TRUE(no->answered);
    EXPECT_EQ(no->title, QStringLiteral("Options switching"));
    EXPECT_TRUE(no->texts.contains(QStringLiteral("There are calibration data not written. Continue switching?")));
    EXPECT_TRUE(dialog->IsModuleTarget());
    EXPECT_EQ(dialog->Folder(1), FolderPath("m") + "/");
    EXPECT_TRUE(dialog->ListView()->TabRows(1)[0].bFileFound);
    EXPECT_TRUE(dialog->Button(CWriteCaliDataDialog::enBtnWrite)->isEnabled());

    auto yes = AnswerBox(true);
    emit dialog->TargetSelector()->SignalChecked(CWriteCaliDataDialog::enTargetCabinet);
    ASSERT_TRUE(yes->answered);
    EXPECT_FALSE(dialog->IsModuleTarget());
    EXPECT_TRUE(dialog->Folder(1).isEmpty());
    EXPECT_EQ(dialog->Button(CWriteCaliDataDialog::enBtnWrite)->text(), QStringLiteral("Write to cabinet"));
    EXPECT_FALSE(dialog->Button(CWriteCaliDataDialog::enBtnWrite)->isEnabled());

    // No import since: no question (a box would stay unanswered here).
    emit dialog->TargetSelector()->SignalChecked(CWriteCaliDataDialog::enTargetModule);
    EXPECT_TRUE(dialog->IsModuleTarget());
}

// The question before a write says what is written: with one tab shown it
// names that tab (the option tab by its option), with several all tabs.
TEST_F(WriteCaliDialogTest, WriteQuestionNamesTheOneTabShown)
{
    receivers.extraXMChip = 26;
    struct Case {
        bool multiCali;
        bool chroma;
        int chip;
        const char* question;
    };
    const char* const allTabs = "This will simultaneously write the calibration data in all tabs. Continue?";
    const Case cases[] = {
        {false, false, -1, "This will write the calibration data in the Normal tab. Continue?"},
        {false, true, 21, "This will write the calibration data in the Normal tab. Continue?"},
        {false, false, 21, allTabs},
        {true, false, -1, allTabs},
        {true, true, 26, allTabs},
    };
    for (const Case& c : cases) {
        WallOfCards(1, c.multiCali);
        CoefFile(c.chroma ? "q9" : "q3", c.chroma ? "a.9wCoef" : "a.3wCoef", 1, "C0-M0");
        rcvOp.chipType = c.chip;
        auto dialog = MakeDialog(c.chroma);
        Browse(*dialog, FolderPath(c.chroma ? "q9" : "q3"));
        CheckAll(*dialog);
        auto box = AnswerBox(false);
        dialog->Button(CWriteCaliDataDialog::enBtnWrite)->click();
        ASSERT_TRUE(box->answered) << c.chip;
        EXPECT_EQ(box->title, QStringLiteral("Write to module")) << c.chip;
        EXPECT_EQ(box->texts, QStringList{QString::fromLatin1(c.question)}) << c.multiCali << " " << c.chip;
        EXPECT_TRUE(rcvOp.CoefWrites().empty());
    }
}

// Clearing the current tab's folder empties the path, disables Clear and
// rebuilds that tab only.
TEST_F(WriteCaliDialogTest, ClearForgetsTheCurrentTabsFolder)
{
    WallOfCards(1, true);
    CoefFile("m", "a.3wCoef", 1, "C0-M0");
    auto dialog = MakeDialog();
    Browse(*dialog, FolderPath("m"));
    dialog->TabButton(2)->click();
    Browse(*dialog, FolderPath("m"));
    dialog->Button(CWriteCaliDataDialog::enBtnClear)->click();
    EXPECT_TRUE(dialog->Folder(2).isEmpty());
    EXPECT_TRUE(dialog->PathEdit()->text().isEmpty());
    EXPECT_FALSE(dialog->Button(CWriteCaliDataDialog::enBtnClear)->isEnabled());
    EXPECT_FALSE(dialog->ListView()->TabRows(2)[0].bFileFound);
    EXPECT_EQ(dialog->Folder(1), FolderPath("m") + "/");
    EXPECT_TRUE(dialog->ListView()->TabRows(1)[0].bFileFound);
}

// A folder a read wrote into offers the files of the tab's kind from the
// read's tree ("CalibrationParam/<kind>/"), after the chosen folder's own;
// the read's "CalibrationParam/" chosen itself offers its kind folder too.
// Other kinds' folders are not looked into.
TEST_F(WriteCaliDialogTest, AReadsFolderOffersTheFilesOfTheTabsKind)
{
    WallOfCards(2);
    const QString own = CoefFile("r", "own.3wCoef", 1, "C1-M0");
    const QString normal = CoefFile("r/CalibrationParam/Normal", "M_C0-M0.3wCoef", 1, "C0-M0");
    CoefFile("r/CalibrationParam/HighLayer", "M_C0-M1.3wCoef", 1, "C0-M1");
    const QString low = CoefFile("r/CalibrationParam/LowBrightness", "M_C1-M1.3wLowCoef", 1, "C1-M1");
    rcvOp.chipType = 21;

    auto dialog = MakeDialog();
    ASSERT_TRUE(dialog->IsSingleLayer());
    Browse(*dialog, FolderPath("r"));
    EXPECT_EQ(dialog->ImportFiles(), (QStringList{own, normal}));
    QStringList matched;
    for (const SCaliRowInfo& row : dialog->ListView()->TabRows(0))
        matched << QString::fromStdString(row.sModuleSN) + " " + (row.bFileFound ? row.strFilePath : row.strFileName);
    EXPECT_EQ(matched, (QStringList{"C0-M0 " + normal, "C0-M1 Not found", "C1-M0 " + own, "C1-M1 Not found"}));
    dialog->DealImportFile(FolderPath("r/CalibrationParam/"));
    EXPECT_EQ(dialog->ImportFiles(), QStringList{normal});
    dialog->TabButton(CWriteCaliDataDialog::enTabLowBright)->click();
    dialog->DealImportFile(FolderPath("r") + "/");
    EXPECT_EQ(dialog->ImportFiles(), QStringList{low});

    WallOfCards(2, true);
    auto layers = MakeDialog();
    ASSERT_FALSE(layers->IsSingleLayer());
    layers->DealImportFile(FolderPath("r") + "/");
    EXPECT_EQ(layers->ImportFiles(), (QStringList{own, FolderPath("r") + "/CalibrationParam/HighLayer/M_C0-M1.3wCoef"}));
    layers->TabButton(CWriteCaliDataDialog::enTabLowLayer)->click();
    layers->DealImportFile(FolderPath("r") + "/");
    EXPECT_EQ(layers->ImportFiles(), QStringList{own});
}

// A file that cannot be read: the row named after it says so in its file
// cell and tool tip and cannot be checked; files named after no row are
// listed in a message. Besides a header that cannot be read, a whole header
// that is no calibration file's of the dialog's kind (random bytes, whose
// module flag then means nothing) cannot be read either, of whatever
// target its flag byte seems to name; a header whose area no card has is
// kept (its write says why it fails).
TEST_F(WriteCaliDialogTest, FilesThatCannotBeReadSaySo)
{
    WallOfCards(5);
    const QString broken = CoefFile("u", "C_C0.3wCoef", 255, "");
    CoefFile("u", "stray.3wCoef", 255, "");
    CoefFile("u", "C1.3wCoef", 255, "");
    CoefFile("u", "good.3wCoef", 0, "C2");
    const QString random = CoefFile("u", "C_random.3wCoef", 1, "");
    rcvOp.SetCoefFileArea(random, int32_t(0xE0830010u), 0, 0);
    const QString other = CoefFile("u", "C_C3.3wCoef", 0, "");
    rcvOp.SetCoefFileArea(other, int32_t(0xE0830010u), 0, 0);
    const QString wide = CoefFile("u", "wide.3wCoef", 0, "C4");
    rcvOp.SetCoefFileArea(wide, int32_t(0xE0831234u), 70000, 32);
    auto dialog = MakeDialog();
    emit dialog->TargetSelector()->SignalChecked(CWriteCaliDataDialog::enTargetCabinet);
    auto box = AnswerBox(true);
    Browse(*dialog, FolderPath("u"));
    ASSERT_TRUE(WaitFor([&]() { return box->answered; }));
    EXPECT_EQ(box->texts.join('|'), QStringLiteral("These files cannot be read: they cannot be opened, or they are no "
                                                   "calibration files or are damaged.\nC_random.3wCoef\nstray.3wCoef"));
    EXPECT_EQ(dialog->ImportFiles(), (QStringList{FolderPath("u") + "/good.3wCoef", wide}));
    const QStandardItemModel* model = dialog->ListView()->Model();
    const int file = dialog->ListView()->FileColumn();
    ASSERT_EQ(model->rowCount(), 5);
    EXPECT_EQ(model->item(0, file)->text(), QStringLiteral("Cannot be read: C_C0.3wCoef"));
    EXPECT_EQ(model->item(0, file)->toolTip(),
              broken + QStringLiteral(" cannot be read: it cannot be opened, or it is no calibration file or is damaged."));
    EXPECT_FALSE(model->item(0, 0)->isCheckable());
    EXPECT_EQ(model->item(1, file)->text(), QStringLiteral("Cannot be read: C1.3wCoef"));
    EXPECT_EQ(model->item(2, file)->text(), QStringLiteral("good.3wCoef"));
    EXPECT_TRUE(model->item(2, 0)->isCheckable());
    EXPECT_EQ(model->item(3, file)->text(), QStringLiteral("Cannot be read: C_C3.3wCoef"));
    EXPECT_FALSE(model->item(3, 0)->isCheckable());
    EXPECT_EQ(model->item(4, file)->text(), QStringLiteral("wide.3wCoef"));
    EXPECT_TRUE(model->item(4, 0)->isCheckable());
}

} // namespace
} // namespace tqtest

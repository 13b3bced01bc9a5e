// The write run: which control calls it makes with which options, the
// progress it reports, the per-row results and the failure icons.
#include "WriteCaliFixture.h"

#include "TQModuleDialog/WriteCaliDataDialog.h"
#include "calibration/CaliDataListView.h"

#include "support/gui/GuiTest.h"

#include "TQCustomControl/MultiSelectOneBtn.h"
#include "TQCustomControl/ToolButton.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>

namespace tqtest {
namespace {

class WriteCaliRunTest : public WriteCaliTest {
protected:
    // A dialog on the cabinet target.
    std::unique_ptr<CWriteCaliDataDialog> CabinetDialog()
    {
        auto dialog = MakeDialog();
        emit dialog->TargetSelector()->SignalChecked(CWriteCaliDataDialog::enTargetCabinet);
        return dialog;
    }
    // One cabinet file per card of the wall in the folder.
    void CabinetFiles(const QString& folder, int count)
    {
        for (int i = 0; i < count; ++i)
            CoefFile(folder, QStringLiteral("C%1.3wCoef").arg(i), 0, QStringLiteral("C%1").arg(i));
    }
    // Each row of the dialog's list: "<S/N>: <status> <status tool tip>".
    static QStringList StatusTips(CWriteCaliDataDialog& dialog)
    {
        const QStandardItemModel* model = dialog.ListView()->Model();
        const int status = dialog.ListView()->StatusColumn();
        QStringList out;
        for (int r = 0; r < model->rowCount(); ++r)
            out << model->item(r, 0)->text() + ": " + model->item(r, status)->text() + " " +
                       model->item(r, status)->toolTip();
        return out;
    }
    std::vector<int> ProgressValues() const
    {
        std::vector<int> values;
        for (const SProgressInfo& record : runtime.ProgressRecords()) {
            EXPECT_EQ(record.type, 10);
            values.push_back(record.state == 1 ? -record.value : record.value);
        }
        return values;
    }
};

// Three cabinets on the high-layer tab: three cabinet writes with the high
// layer flag, each for its card and size, progress 33, 66, 100 and the end
// record; all rows succeed.
TEST_F(WriteCaliRunTest, ThreeCabinetsOnTheHighLayerTab)
{
    WallOfCards(3, true);
    CabinetFiles("c", 3);
    auto dialog = CabinetDialog();
    ASSERT_EQ(dialog->CurrentTab(), 1);
    Browse(*dialog, FolderPath("c"));
    CheckAll(*dialog);
    runtime.ClearProgressRecords();
    ASSERT_TRUE(WriteAll(*dialog));

    const auto writes = rcvOp.CoefWrites();
    ASSERT_EQ(writes.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(writes[i].module);
        EXPECT_EQ(writes[i].card.index, i);
        EXPECT_EQ(writes[i].card.sPortMask.globalPortIndex, 0);
        EXPECT_EQ(writes[i].cardSize, (uint64_t(64) << 32) | 256u);
        EXPECT_EQ(writes[i].source, FolderPath("c") + QStringLiteral("/C%1.3wCoef").arg(i));
        EXPECT_TRUE(writes[i].option.bHighLayer);
        EXPECT_FALSE(writes[i].option.bNormal || writes[i].option.bLowBright || writes[i].option.bChroma ||
                     writes[i].option.bFCCL || writes[i].option.bReserved);
        EXPECT_TRUE(writes[i].option.strSN.empty());
        EXPECT_DOUBLE_EQ(writes[i].progressStep, 100.0 / 3);
    }
    EXPECT_EQ(ProgressValues(), (std::vector<int>{0, 33, 66, 100, -100}));
    for (const SCaliRowInfo& row : dialog->ListView()->TabRows(1))
        EXPECT_EQ(row.strStatus, QStringLiteral("Succeeded"));
    EXPECT_TRUE(dialog->IsAllWritten());
    EXPECT_TRUE(dialog->Button(CWriteCaliDataDialog::enBtnWrite)->isEnabled());
}

// Protects: a dialog held to a small screen shows its list narrower than
// the columns; once a write has ended the Status column is in sight, on
// the cabinet and on the module target.
TEST_F(WriteCaliRunTest, TheStatusColumnIsInSightAfterAWrite)
{
    WallOfCards(3, true);
    CabinetFiles("c", 3);
    for (bool module : {false, true}) {
        SCOPED_TRACE(module);
        auto dialog = module ? MakeDialog() : CabinetDialog();
        if (module) {
            for (int i = 0; i < 3; ++i)
                for (int m = 0; m < 2; ++m)
                    CoefFile("m", QStringLiteral("C%1-M%2.3wCoef").arg(i).arg(m), 1, QStringLiteral("C%1-M%2").arg(i).arg(m));
        }
        // The window as on a 1024 x 700 screen with its panel.
        dialog->setFixedSize(1000, 640);
        dialog->show();
        ProcessEvents();
        Browse(*dialog, FolderPath(module ? "m" : "c"));
        CheckAll(*dialog);
        CCaliDataListView* list = dialog->ListView();
        QHeaderView* header = list->header();
        const int status = list->StatusColumn();
        const auto inSight = [&]() {
            const int left = header->sectionViewportPosition(status);
            return left >= 0 && left + header->sectionSize(status) <= list->viewport()->width();
        };
        ASSERT_FALSE(inSight()) << "the list is wide enough to show it anyway";
        ASSERT_TRUE(WriteAll(*dialog));
        EXPECT_TRUE(inSight());
        EXPECT_FALSE(rcvOp.CoefWrites().empty());
        rcvOp.ClearCoefWrites();
    }
}

// Seven rows: the total is a double truncated at each report.
TEST_F(WriteCaliRunTest, SevenRowsReportTruncatedTotals)
{
    WallOfCards(7);
    CabinetFiles("c", 7);
    auto dialog = CabinetDialog();
    Browse(*dialog, FolderPath("c"));
    CheckAll(*dialog);
    runtime.ClearProgressRecords();
    ASSERT_TRUE(WriteAll(*dialog));
    EXPECT_EQ(ProgressValues(), (std::vector<int>{0, 14, 28, 42, 57, 71, 85, 100, -100}));
    EXPECT_TRUE(rcvOp.CoefWrites()[0].option.bNormal);
}

// The second of three cabinets failing fails only its row; the third is
// still written. Three failures on a tab show its icon with their count.
TEST_F(WriteCaliRunTest, FailuresMarkTheirRowsAndCountOnTheTabIcon)
{
    WallOfCards(3, true);
    CabinetFiles("c", 3);
    auto dialog = CabinetDialog();
    Browse(*dialog, FolderPath("c"));
    CheckAll(*dialog);
    rcvOp.SetCoefWriteResult(0, 1, int32_t(0xE0830000u));
    ASSERT_TRUE(WriteAll(*dialog));
    EXPECT_EQ(rcvOp.CoefWrites().size(), 3u);
    const QList<SCaliRowInfo> rows = dialog->ListView()->TabRows(1);
    EXPECT_EQ(rows[0].iStatus, 1);
    EXPECT_EQ(rows[1].iStatus, 2);
    EXPECT_EQ(rows[2].iStatus, 1);
    EXPECT_TRUE(dialog->FailIcon(1)->isVisibleTo(dialog.get()));
    EXPECT_EQ(dialog->FailIcon(1)->toolTip(), QStringLiteral("Failed to write calibration data to 1 cabinet"));

    rcvOp.coefWriteResult = -1;
    rcvOp.SetCoefWriteResult(0, 1, -1);
    ASSERT_TRUE(WriteAll(*dialog));
    EXPECT_EQ(dialog->FailIcon(1)->toolTip(), QStringLiteral("Failed to write calibration data to 3 cabinets"));
    EXPECT_FALSE(dialog->FailIcon(2)->isVisibleTo(dialog.get()));
    // The list shows the failures with the locate icon.
    EXPECT_TRUE(dialog->ListView()->TabFailed(1));
}

// A tab's failure marker goes with the rows it counts: opening a folder
// again rebuilds the tab's rows without their results, so the tab's icon and
// the list's locate icon go; the other tab, whose rows keep theirs, keeps
// its icon.
TEST_F(WriteCaliRunTest, AFolderOpenedAgainTakesTheTabsFailureMarkerAway)
{
    WallOfCards(3, true);
    CabinetFiles("c", 3);
    CabinetFiles("d", 3);
    auto dialog = CabinetDialog();
    ASSERT_EQ(dialog->CurrentTab(), 1);
    Browse(*dialog, FolderPath("c"));
    CheckAll(*dialog);
    dialog->TabButton(2)->click();
    Browse(*dialog, FolderPath("c"));
    CheckAll(*dialog);
    dialog->TabButton(1)->click();
    rcvOp.SetCoefWriteResult(0, 1, int32_t(0xE0830000u));
    ASSERT_TRUE(WriteAll(*dialog));
    ASSERT_TRUE(dialog->FailIcon(1)->isVisibleTo(dialog.get()));
    ASSERT_TRUE(dialog->FailIcon(2)->isVisibleTo(dialog.get()));
    ASSERT_TRUE(dialog->ListView()->Header()->IsLocateShown());

    Browse(*dialog, FolderPath("d"));
    EXPECT_FALSE(dialog->FailIcon(1)->isVisibleTo(dialog.get()));
    EXPECT_FALSE(dialog->ListView()->Header()->IsLocateShown());
    for (const SCaliRowInfo& row : dialog->ListView()->TabRows(1))
        EXPECT_EQ(row.iStatus, CCaliDataListView::enNotWritten) << row.sCabinetSN;
    EXPECT_TRUE(dialog->FailIcon(2)->isVisibleTo(dialog.get()));
    EXPECT_EQ(dialog->FailIcon(2)->toolTip(), QStringLiteral("Failed to write calibration data to 1 cabinet"));
}

// Module target: one call per card with its checked modules in list
// order; tabs are written one after the other with their own flags.
TEST_F(WriteCaliRunTest, ModulesGoOneCallPerCardAndTab)
{
    WallOfCards(2, true);
    // Modules A1 (C0-M0), B1 (C1-M0), A2 (C0-M1) checked in this order.
    CoefFile("m", "a1.3wCoef", 1, "C0-M0");
    CoefFile("m", "a2.3wCoef", 1, "C0-M1");
    CoefFile("m", "b1.3wCoef", 1, "C1-M0");
    auto dialog = MakeDialog();
    Browse(*dialog, FolderPath("m"));
    QStandardItemModel* model = dialog->ListView()->Model();
    ASSERT_EQ(model->rowCount(), 4);
    // Rows sorted by card, then module: C0-M0, C0-M1, C1-M0, C1-M1.
    for (int r : {0, 2, 1})
        model->item(r, 0)->setCheckState(Qt::Checked);
    dialog->TabButton(2)->click();
    Browse(*dialog, FolderPath("m"));
    dialog->ListView()->Model()->item(0, 0)->setCheckState(Qt::Checked);
    runtime.ClearProgressRecords();
    ASSERT_TRUE(WriteAll(*dialog));

    const auto writes = rcvOp.CoefWrites();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_TRUE(writes[0].module);
    EXPECT_EQ(writes[0].card.index, 0);
    ASSERT_EQ(writes[0].modules.size(), 2);
    EXPECT_EQ(writes[0].modules[0].iJxIndex, 1);
    EXPECT_EQ(writes[0].modules[1].iJxIndex, 2);
    EXPECT_EQ(writes[0].modules[1].iOffsetX, 64);
    EXPECT_EQ(writes[0].modules[1].iWidth, 64);
    EXPECT_EQ(writes[0].modules[1].iHeight, 32);
    EXPECT_EQ(QString::fromStdString(writes[0].modules[1].strFilePath), FolderPath("m") + "/a2.3wCoef");
    EXPECT_EQ(writes[1].card.index, 1);
    ASSERT_EQ(writes[1].modules.size(), 1);
    EXPECT_TRUE(writes[0].option.bHighLayer && writes[1].option.bHighLayer);
    // The low layer: no layer flag.
    EXPECT_EQ(writes[2].card.index, 0);
    EXPECT_FALSE(writes[2].option.bHighLayer || writes[2].option.bNormal || writes[2].option.bLowBright);
    // One report per group: 2 rows, 1 row, 1 row of four.
    EXPECT_EQ(ProgressValues(), (std::vector<int>{0, 50, 75, 100, -100}));
    for (const SCaliRowInfo& row : dialog->ListView()->TabRows(1))
        EXPECT_EQ(row.iStatus, row.sModuleSN == "C1-M1" ? 0 : 1) << row.sModuleSN;
}

// A failing card fails all its modules of the tab together.
TEST_F(WriteCaliRunTest, AFailedModuleWriteFailsItsCardsRows)
{
    WallOfCards(2);
    for (const char* serial : {"C0-M0", "C0-M1", "C1-M0"})
        CoefFile("m", QString::fromLatin1(serial) + ".3wCoef", 1, QString::fromLatin1(serial));
    rcvOp.SetCoefWriteResult(0, 0, -5);
    auto dialog = MakeDialog();
    Browse(*dialog, FolderPath("m"));
    CheckAll(*dialog);
    ASSERT_TRUE(WriteAll(*dialog));
    const QList<SCaliRowInfo> rows = dialog->ListView()->TabRows(0);
    EXPECT_EQ(rows[0].iStatus, 2);
    EXPECT_EQ(rows[1].iStatus, 2);
    EXPECT_EQ(rows[2].iStatus, 1);
    EXPECT_EQ(dialog->FailIcon(0)->toolTip(), QStringLiteral("Failed to write calibration data to 2 modules"));
}

// A checked row of a tab whose folder was cleared is neither written nor
// marked; with nothing else the run ends at once with the end record.
TEST_F(WriteCaliRunTest, RowsOfATabWithoutFolderAreLeftAlone)
{
    WallOfCards(2);
    CabinetFiles("c", 2);
    auto dialog = CabinetDialog();
    Browse(*dialog, FolderPath("c"));
    CheckAll(*dialog);
    // Clearing rebuilds the rows: check one again without a folder by
    // matching the files by hand, as an import that left no folder.
    dialog->Button(CWriteCaliDataDialog::enBtnClear)->click();
    dialog->ListView()->MatchFiles(0, {FolderPath("c") + "/C0.3wCoef"});
    dialog->ListView()->ShowRows(0);
    dialog->ListView()->Model()->item(0, 0)->setCheckState(Qt::Checked);
    ASSERT_TRUE(dialog->Button(CWriteCaliDataDialog::enBtnWrite)->isEnabled());
    runtime.ClearProgressRecords();
    ASSERT_TRUE(WriteAll(*dialog));
    EXPECT_TRUE(rcvOp.CoefWrites().empty());
    EXPECT_EQ(ProgressValues(), (std::vector<int>{0, -100}));
    EXPECT_EQ(dialog->ListView()->TabRows(0)[0].iStatus, 0);
}

// While a write runs, closing, tabs, Browse, Clear and the target do
// nothing; the low-brightness tab writes with its option.
TEST_F(WriteCaliRunTest, TheDialogHoldsStillWhileWritingAndTheOptionTabWritesItsOption)
{
    WallOfCards(2);
    rcvOp.chipType = 114;
    auto dialog = CabinetDialog();
    dialog->TabButton(3)->click();
    ASSERT_EQ(dialog->CurrentTab(), 3);
    for (int i = 0; i < 2; ++i)
        CoefFile("low", QStringLiteral("C%1.3wLowCoef").arg(i), 0, QStringLiteral("C%1").arg(i));
    Browse(*dialog, FolderPath("low"));
    CheckAll(*dialog);
    rcvOp.coefWriteMs = 150;
    auto box = AnswerBox(true);
    dialog->show();
    dialog->Button(CWriteCaliDataDialog::enBtnWrite)->click();
    ASSERT_TRUE(box->answered);
    ASSERT_TRUE(dialog->IsWriting());
    dialog->close();
    dialog->reject();
    dialog->TabButton(0)->click();
    dialog->Button(CWriteCaliDataDialog::enBtnClear)->click();
    emit dialog->TargetSelector()->SignalChecked(CWriteCaliDataDialog::enTargetModule);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->CurrentTab(), 3);
    EXPECT_EQ(dialog->Folder(3), FolderPath("low") + "/");
    EXPECT_FALSE(dialog->IsModuleTarget());
    ASSERT_TRUE(WaitFor([&]() { return !dialog->IsWriting(); }));
    const auto writes = rcvOp.CoefWrites();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_TRUE(writes[0].option.bLowBright);
    EXPECT_FALSE(writes[0].option.bFCCL);
    EXPECT_FALSE(writes[0].option.bReserved);
    EXPECT_EQ(dialog->ListView()->TabRows(3)[1].iStatus, 1);
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
}

// Each failed row says why in its status tool tip: a file cut short, a
// card that does not answer, a processor that does not answer, an adapter
// that has gone, any other code by its number; a row that was written has
// no tip, and a new write forgets the old reasons.
TEST_F(WriteCaliRunTest, FailedRowsSayWhy)
{
    WallOfCards(6);
    CabinetFiles("c", 6);
    auto dialog = CabinetDialog();
    Browse(*dialog, FolderPath("c"));
    CheckAll(*dialog);
    rcvOp.SetCoefWriteResult(0, 1, int32_t(0xE0830010u));
    rcvOp.SetCoefWriteResult(0, 2, int32_t(0xE0830033u));
    rcvOp.SetCoefWriteResult(0, 3, int32_t(0x80004005u));
    rcvOp.SetCoefWriteResult(0, 4, int32_t(0xE0831222u));
    rcvOp.SetCoefWriteResult(0, 5, int32_t(0xE0831204u));
    ASSERT_TRUE(WriteAll(*dialog));
    EXPECT_EQ(StatusTips(*dialog), (QStringList{"C0: Succeeded ",
                                 "C1: Fail The file is cut short or damaged: its coefficients do not load.",
                                 "C2: Fail The receiving card does not answer.", "C3: Fail Error code 0x80004005.",
                                 "C4: Fail The processor does not answer.",
                                 "C5: Fail The network adapter of the receiving cards is gone or cannot be used."}));
    rcvOp.coefWriteResult = 0;
    for (int card = 1; card < 6; ++card)
        rcvOp.SetCoefWriteResult(0, card, 0);
    ASSERT_TRUE(WriteAll(*dialog));
    const QStandardItemModel* model = dialog->ListView()->Model();
    const int status = dialog->ListView()->StatusColumn();
    for (int r = 0; r < model->rowCount(); ++r)
        EXPECT_TRUE(model->item(r, status)->toolTip().isEmpty()) << r;
}

// A write refused for the file's area says so with both sizes: a cabinet
// file of another size than its 256 x 64 cabinet, one whose header gives a
// size no card has; on the module target, the module whose file is 32 x 32
// names both sizes and its card's other module (whose own file fits) says
// that another module's file did not; the refusal codes alone, when the
// file no longer reads, give their plain texts.
TEST_F(WriteCaliRunTest, AFileOfAnotherAreaSaysBothSizes)
{
    WallOfCards(4);
    CabinetFiles("c", 4);
    rcvOp.SetCoefFileArea(FolderPath("c") + "/C0.3wCoef", 0, 256, 64);
    rcvOp.SetCoefFileArea(FolderPath("c") + "/C1.3wCoef", 0, 64, 64);
    rcvOp.SetCoefFileArea(FolderPath("c") + "/C2.3wCoef", int32_t(0xE0831234u), 70000, 64);
    rcvOp.SetCoefFileArea(FolderPath("c") + "/C3.3wCoef", 0, 256, 64);
    auto dialog = CabinetDialog();
    Browse(*dialog, FolderPath("c"));
    CheckAll(*dialog);
    rcvOp.SetCoefWriteResult(0, 1, int32_t(0xE0831246u));
    rcvOp.SetCoefWriteResult(0, 2, int32_t(0xE0831234u));
    // The fourth is refused while its header, changed since, gives its
    // cabinet's size: the code's plain text.
    rcvOp.SetCoefWriteResult(0, 3, int32_t(0xE0831246u));
    ASSERT_TRUE(WriteAll(*dialog));
    EXPECT_EQ(StatusTips(*dialog),
              (QStringList{"C0: Succeeded ",
                           "C1: Fail The file holds 64 x 64 pixels, the cabinet 256 x 64: nothing was written to it.",
                           "C2: Fail The file gives 70000 x 64 pixels, a size no receiving card or module can have: "
                           "nothing was written.",
                           "C3: Fail The file is not of the size of its cabinet or module: nothing was written."}));

    // Modules of 64 x 32: C0-M1's file is 32 x 32, C0-M0's fits.
    CoefFile("m", "a1.3wCoef", 1, "C0-M0");
    CoefFile("m", "a2.3wCoef", 1, "C0-M1");
    rcvOp.SetCoefFileArea(FolderPath("m") + "/a1.3wCoef", 0, 64, 32);
    rcvOp.SetCoefFileArea(FolderPath("m") + "/a2.3wCoef", 0, 32, 32);
    rcvOp.SetCoefWriteResult(0, 0, int32_t(0xE0831246u));
    auto modules = MakeDialog();
    Browse(*modules, FolderPath("m"));
    CheckAll(*modules);
    ASSERT_TRUE(WriteAll(*modules));
    const QStringList moduleTips = StatusTips(*modules);
    ASSERT_GE(moduleTips.size(), 2);
    EXPECT_EQ(moduleTips.mid(0, 2),
              (QStringList{"C0-M0: Fail The file of another module of this receiving card is not of its module's "
                           "size: nothing was written to the card's modules.",
                           "C0-M1: Fail The file holds 32 x 32 pixels, the module 64 x 32: nothing was written to "
                           "the receiving card's modules."}));
}

} // namespace
} // namespace tqtest

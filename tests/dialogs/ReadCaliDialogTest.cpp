// Protects the read-calibration-data dialog and its read: the frame, Read
// enabled by checked rows and ignored while a read runs, the mode switch
// that starts afresh, the folder tree made under the chosen folder, and the
// reads themselves (files, options, order, progress, per-row results, bad
// serial numbers), run off the GUI thread while the dialog stays open.
#include "GamutDialogFixture.h"
#include "ReadCaliFixture.h"

#include "TQModuleDialog/ReadCaliDataDialog.h"
#include "calibration/ReadCaliListHeader.h"
#include "calibration/ReadCaliListView.h"

#include "support/TempHome.h"
#include "support/gui/GuiTest.h"
#include "support/gui/ScriptedFileDialogs.h"

#include "TQCustomControl/MainOperationProgressBar.h"
#include "TQCustomControl/MultiSelectOneBtn.h"
#include "TQCustomControl/SearchBox.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest/QTest>

#include <memory>
#include <vector>

namespace tqtest {
namespace {

class ReadCaliDialogTest : public ReadCaliTest {
protected:
    void SetUp() override
    {
        ReadCaliTest::SetUp();
        base = QString::fromStdString(folder.Path());
    }
    void TearDown() override
    {
        dialog.reset();
        ReadCaliTest::TearDown();
    }
    // Three cards on port 0, the second with double-layer data, each with
    // two modules M<c>-0 and M<c>-1.
    void ThreeCards()
    {
        QList<SReceiverStatus> cards;
        for (int c = 0; c < 3; ++c) {
            const std::string n = std::to_string(c);
            SReceiverStatus card = CaliCard(0, c, "CAB" + n,
                                            {CaliModule(2, 1, "M" + n + "-0", 0, 0), CaliModule(3, 1, "M" + n + "-1", 1, 0)});
            card.bSupportMultiCali = c == 1;
            cards << card;
        }
        receivers.wall.SetCards(cards);
    }
    CReadCaliDataDialog& Make(bool chroma, int chip)
    {
        rcvop.chipType = chip;
        dialog = std::make_unique<CReadCaliDataDialog>(chroma, nullptr);
        return *dialog;
    }
    QStringList Targets() const
    {
        QStringList targets;
        for (const auto& read : rcvop.CoefReads())
            targets << QDir(base).relativeFilePath(read.target);
        return targets;
    }
    QStringList Statuses() const
    {
        QStringList texts;
        for (const SCaliRowInfo& row : dialog->ListView()->Rows())
            texts << row.strStatus;
        return texts;
    }
    // The records of the read: the overlay clears an ended record to zeros
    // once it has shown it, which is left out.
    static std::vector<SProgressInfo> ReadRecords(const GamutProgressLog& log)
    {
        std::vector<SProgressInfo> records;
        for (const SProgressInfo& p : log.Records()) {
            if (p.type != 0)
                records.push_back(p);
        }
        return records;
    }
    TempDir folder;
    QString base;
    std::unique_ptr<CReadCaliDataDialog> dialog;
};

// The frame: its size and title, the chip type asked once, Read enabled
// exactly while a row is checked.
TEST_F(ReadCaliDialogTest, ReadIsEnabledOnlyWhileARowIsChecked)
{
    ThreeCards();
    CReadCaliDataDialog& d = Make(false, 21);
    EXPECT_EQ(d.size(), QSize(951, 671));
    EXPECT_EQ(d.findChild<QLabel*>("Header")->text(), "Read brightness calibration data");
    EXPECT_EQ(ControlCallLog::CountOf("RcvOp.ReadRcvChipType"), 1);
    EXPECT_EQ(d.ChipType(), 21);
    EXPECT_EQ(d.ListView()->ChipType(), 21);
    EXPECT_TRUE(d.IsModuleMode());
    EXPECT_EQ(d.ListView()->Model()->rowCount(), 6);
    EXPECT_EQ(d.ReadButton()->text(), "Read");
    EXPECT_FALSE(d.ReadButton()->isEnabled());
    CheckRows(d, {4});
    EXPECT_TRUE(d.ReadButton()->isEnabled());
    EXPECT_EQ(d.ReadRowCount(), 1);
    d.ListView()->Model()->item(4, 0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(d.ReadButton()->isEnabled());

    CReadCaliDataDialog& chroma = Make(true, -1);
    EXPECT_EQ(chroma.findChild<QLabel*>("Header")->text(), "Read chroma calibration data");
}

// A switch of the mode rebuilds the rows: search text, check marks and
// statuses go; the segment already checked changes nothing.
TEST_F(ReadCaliDialogTest, ModeSwitchStartsAfresh)
{
    ThreeCards();
    CReadCaliDataDialog& d = Make(false, 7);
    CheckRows(d, {0, 1});
    ASSERT_TRUE(ReadInto(d, base));
    ASSERT_EQ(Statuses().count("Succeeded"), 2);
    d.SearchBox()->setText("M1");
    EXPECT_EQ(d.ListView()->RowCount(), 2);

    emit d.ModeSelect()->SignalChecked(0);
    EXPECT_EQ(d.SearchBox()->text(), "M1");
    EXPECT_TRUE(d.ReadButton()->isEnabled());

    emit d.ModeSelect()->SignalChecked(1);
    EXPECT_FALSE(d.IsModuleMode());
    EXPECT_TRUE(d.SearchBox()->text().isEmpty());
    EXPECT_EQ(SnColumn(*d.ListView()), (QStringList{"CAB0", "CAB1", "CAB2"}));
    EXPECT_TRUE(d.ListView()->CheckedRows().isEmpty());
    EXPECT_FALSE(d.ReadButton()->isEnabled());
    EXPECT_EQ(Statuses(), (QStringList{"", "", ""}));
    EXPECT_EQ(d.ListView()->Model()->columnCount(), 5);
    EXPECT_EQ(d.ListView()->Header()->Labels().value(0), "Cabinet S/N");
}

// The tree made under the chosen folder, by data kind, chip and the checked
// cards; the chosen folder keeps its leading "/".
TEST_F(ReadCaliDialogTest, FolderTreeFollowsKindChipAndDoubleLayerCards)
{
    ThreeCards();
    const struct {
        const char* name;
        bool chroma;
        int chip;
        QList<int> rows;
        QStringList folders;
    } cases[] = {
        {"brightness, FCCL chip", false, 21, {0}, {"CalibrationParam", "CalibrationParam/LowBrightness", "CalibrationParam/Normal"}},
        {"brightness, XM chip", false, 114, {0}, {"CalibrationParam", "CalibrationParam/LowBrightness", "CalibrationParam/Normal"}},
        {"chroma, FCCL chip", true, 21, {0}, {"CalibrationParam", "CalibrationParam/Normal"}},
        {"brightness, other chip", false, 7, {5}, {"CalibrationParam", "CalibrationParam/Normal"}},
        {"double-layer card", false, 7, {0, 2}, {"CalibrationParam", "CalibrationParam/HighLayer", "CalibrationParam/LowLayer"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString chosen = base + "/T" + QString::number(n++) + "/data";
        ASSERT_TRUE(QDir().mkpath(chosen));
        CReadCaliDataDialog& d = Make(c.chroma, c.chip);
        CheckRows(d, c.rows);
        ASSERT_TRUE(ReadInto(d, chosen));
        EXPECT_EQ(FoldersBelow(chosen), c.folders);
        EXPECT_EQ(d.IsDoubleLayer(), c.folders.contains("CalibrationParam/HighLayer"));
    }
    // A later read of the same dialog without a double-layer card writes
    // into "Normal/" again.
    CReadCaliDataDialog& d = Make(false, 7);
    CheckRows(d, {2});
    const QString chosen = base + "/again";
    ASSERT_TRUE(QDir().mkpath(chosen));
    ASSERT_TRUE(ReadInto(d, chosen));
    EXPECT_TRUE(d.IsDoubleLayer());
    d.ListView()->Model()->item(2, 0)->setCheckState(Qt::Unchecked);
    CheckRows(d, {0});
    ASSERT_TRUE(ReadInto(d, chosen));
    EXPECT_FALSE(d.IsDoubleLayer());
    EXPECT_TRUE(QDir(chosen + "/CalibrationParam/Normal").exists());
    EXPECT_TRUE(QFile::exists(chosen + "/CalibrationParam/Normal/M_M0-0.3wCoef"));
}

// A cancelled folder question, or a tree that cannot be made, reads nothing.
TEST_F(ReadCaliDialogTest, NoFolderMeansNoRead)
{
    ThreeCards();
    CReadCaliDataDialog& d = Make(false, 7);
    CheckRows(d, {0});
    {
        ScriptedFileDialogs files;
        files.Answer(ScriptedFileDialogs::Directory, QString());
        d.ReadButton()->click();
    }
    EXPECT_FALSE(d.IsReading());
    {
        ScriptedFileDialogs files;
        files.Answer(ScriptedFileDialogs::Directory, base + "/missing/deeper");
        d.ReadButton()->click();
    }
    EXPECT_FALSE(d.IsReading());
    EXPECT_TRUE(rcvop.CoefReads().empty());
    EXPECT_FALSE(QDir(base + "/missing").exists());
}

// Brightness, module mode, a special FCCL chip, three rows: three normal
// files, then three low-brightness ones with the chip's options; progress
// after each file and the end record; the reads run off the GUI thread.
TEST_F(ReadCaliDialogTest, BrightnessModuleReadWithLowBrightnessPass)
{
    ThreeCards();
    CReadCaliDataDialog& d = Make(false, 26);
    CheckRows(d, {0, 4, 5});
    GamutProgressLog log(runtime);
    ASSERT_TRUE(ReadInto(d, base));
    EXPECT_EQ(Targets(), (QStringList{
                             "CalibrationParam/Normal/M_M0-0.3wCoef",
                             "CalibrationParam/Normal/M_M2-0.3wCoef",
                             "CalibrationParam/Normal/M_M2-1.3wCoef",
                             "CalibrationParam/LowBrightness/M_M0-0.3wLowCoef",
                             "CalibrationParam/LowBrightness/M_M2-0.3wLowCoef",
                             "CalibrationParam/LowBrightness/M_M2-1.3wLowCoef",
                         }));
    const auto reads = rcvop.CoefReads();
    for (size_t i = 0; i < reads.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& r = reads[i];
        const bool low = i >= 3;
        EXPECT_TRUE(r.module);
        EXPECT_FALSE(r.guiThread);
        EXPECT_FALSE(r.option.bChroma);
        EXPECT_EQ(r.option.bNormal, !low);
        EXPECT_EQ(r.option.bLowBright, low);
        EXPECT_EQ(r.option.bFCCL, low);
        EXPECT_EQ(r.option.bReserved, low);
        EXPECT_FALSE(r.option.bHighLayer);
        EXPECT_NEAR(r.step, 100.0 / 6, 1e-9);
        EXPECT_EQ(r.card.sPortMask.globalPortIndex, 0);
        EXPECT_EQ(r.card.sPortMask.slotNum, 0);
        EXPECT_EQ(r.cardSize, (uint64_t(64) << 32) | 256u);
    }
    // The module's own indices and place, and its S/N in the file.
    EXPECT_EQ(reads[2].option.strSN, "M2-1");
    EXPECT_EQ(reads[2].card.index, 2);
    EXPECT_EQ(reads[2].region.jxIndex, 3);
    EXPECT_EQ(reads[2].region.inIndex, 1);
    EXPECT_EQ(reads[2].region.offsetX, 64);
    EXPECT_EQ(reads[2].region.width, 64);
    EXPECT_EQ(reads[2].region.height, 32);
    EXPECT_EQ(reads[0].region.jxIndex, 2);
    std::vector<int> values;
    for (const SProgressInfo& p : ReadRecords(log)) {
        EXPECT_EQ(p.type, 11);
        values.push_back(p.state == 1 ? -p.value : p.value);
    }
    EXPECT_EQ(values, (std::vector<int>{0, 16, 33, 50, 66, 83, 100, -100}));
    EXPECT_EQ(d.ProgressBar()->DialogType(), enProgressReadBrightCali);
    EXPECT_EQ(Statuses(), (QStringList{"Succeeded", "", "", "", "Succeeded", "Succeeded"}));
    EXPECT_EQ(FilesBelow(base).size(), 6);
}

// Double-layer data, two rows of which only the first card has it: high
// layer 1, low layer 1, high layer 2; a chip without low-brightness data
// adds no second pass.
TEST_F(ReadCaliDialogTest, DoubleLayerReadsHighThenLowForCardsThatHaveIt)
{
    ThreeCards();
    CReadCaliDataDialog& d = Make(false, 7);
    CheckRows(d, {2, 0});
    GamutProgressLog log(runtime);
    ASSERT_TRUE(ReadInto(d, base));
    EXPECT_EQ(Targets(), (QStringList{
                             "CalibrationParam/HighLayer/M_M1-0.3wCoef",
                             "CalibrationParam/LowLayer/M_M1-0.3wCoef",
                             "CalibrationParam/HighLayer/M_M0-0.3wCoef",
                         }));
    const auto reads = rcvop.CoefReads();
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_TRUE(reads[0].option.bHighLayer);
    const SCaliCoefFileOption& lowLayer = reads[1].option;
    EXPECT_FALSE(lowLayer.bHighLayer || lowLayer.bNormal || lowLayer.bLowBright || lowLayer.bFCCL ||
                 lowLayer.bReserved);
    EXPECT_NEAR(reads[1].step, 100.0 / 3, 1e-9);
    EXPECT_EQ(ReadRecords(log).back().value, 100);
}

// Chroma: one ".9wCoef" file per row, whatever the chip, under type 12.
TEST_F(ReadCaliDialogTest, ChromaReadsOnePassOfNineCoefficientFiles)
{
    ThreeCards();
    CReadCaliDataDialog& d = Make(true, 26);
    CheckRows(d, {0, 4});
    GamutProgressLog log(runtime);
    ASSERT_TRUE(ReadInto(d, base));
    EXPECT_EQ(Targets(), (QStringList{"CalibrationParam/Normal/M_M0-0.9wCoef", "CalibrationParam/Normal/M_M2-0.9wCoef"}));
    for (const auto& r : rcvop.CoefReads()) {
        EXPECT_TRUE(r.option.bChroma);
        EXPECT_TRUE(r.option.bNormal);
        EXPECT_FALSE(r.option.bLowBright || r.option.bFCCL);
    }
    for (const SProgressInfo& p : ReadRecords(log))
        EXPECT_EQ(p.type, 12);
    EXPECT_EQ(ReadRecords(log).back().state, 1);
}

// Cabinet mode: "C_" + the card's S/N, cabinet reads with the card's place
// and size; the low-brightness option carries the special flag only for the
// special FCCL chips.
TEST_F(ReadCaliDialogTest, CabinetReadsNameFilesByTheCardsSerial)
{
    ThreeCards();
    for (int chip : {26, 21}) {
        SCOPED_TRACE(chip);
        rcvop.ClearCoefReads();
        CReadCaliDataDialog& d = Make(false, chip);
        emit d.ModeSelect()->SignalChecked(1);
        CheckRows(d, {2});
        ASSERT_TRUE(ReadInto(d, base));
        EXPECT_EQ(Targets(), (QStringList{"CalibrationParam/Normal/C_CAB2.3wCoef",
                                          "CalibrationParam/LowBrightness/C_CAB2.3wLowCoef"}));
        const auto reads = rcvop.CoefReads();
        ASSERT_EQ(reads.size(), 2u);
        EXPECT_FALSE(reads[0].module);
        EXPECT_EQ(reads[0].card.index, 2);
        EXPECT_EQ(reads[0].option.strSN, "CAB2");
        EXPECT_TRUE(reads[1].option.bFCCL);
        EXPECT_EQ(reads[1].option.bReserved, chip == 26);
    }
}

// A row one of whose reads failed shows "Fail" (a later success does not
// undo it) and the header offers the locate link; the others go on.
TEST_F(ReadCaliDialogTest, RowFailingOneOfItsReadsShowsFail)
{
    ThreeCards();
    CReadCaliDataDialog& d = Make(false, 21);
    CheckRows(d, {0, 1});
    rcvop.coefReadResult = [](int number, const CFakeRcvOpControl::SCoefRead&) { return number == 0 ? -5 : 0; };
    ASSERT_TRUE(ReadInto(d, base));
    EXPECT_EQ(rcvop.CoefReads().size(), 4u);
    EXPECT_EQ(Statuses().mid(0, 2), (QStringList{"Fail", "Succeeded"}));
    EXPECT_TRUE(d.ListView()->Header()->HasFailed());
    EXPECT_FALSE(QFile::exists(base + "/CalibrationParam/Normal/M_M0-0.3wCoef"));
    EXPECT_TRUE(QFile::exists(base + "/CalibrationParam/LowBrightness/M_M0-0.3wLowCoef"));
    // The statuses reach the model, and a new read starts from none.
    const SRowStatusInfo shown = tqcali::RowStatusOf(d.ListView()->Model()->item(0, 6)->data(tqcali::kStatusRole));
    EXPECT_EQ(shown.strText, "Fail");
    rcvop.coefReadResult = nullptr;
    ASSERT_TRUE(ReadInto(d, base));
    EXPECT_EQ(Statuses().mid(0, 2), (QStringList{"Succeeded", "Succeeded"}));
}

// Serial numbers that cannot name a file under the base folder fail their
// row without a read; nothing is written outside it.
TEST_F(ReadCaliDialogTest, UnsafeSerialNumbersFailTheirRowWithoutARead)
{
    receivers.wall.SetCards({CaliCard(0, 0, "CAB",
                                      {CaliModule(0, 0, "../x", 0, 0), CaliModule(1, 0, "a/b", 1, 0),
                                       CaliModule(2, 0, "GOOD", 2, 0), CaliModule(3, 0, "sp ace", 3, 0)})});
    CReadCaliDataDialog& d = Make(false, 7);
    CheckRows(d, {0, 1, 2, 3});
    ASSERT_TRUE(ReadInto(d, base));
    EXPECT_EQ(Targets(), (QStringList{"CalibrationParam/Normal/M_GOOD.3wCoef"}));
    EXPECT_EQ(Statuses(), (QStringList{"Fail", "Fail", "Succeeded", "Fail"}));
    EXPECT_EQ(FilesBelow(base), (QStringList{"CalibrationParam/Normal/M_GOOD.3wCoef"}));
    EXPECT_FALSE(QFile::exists(base + "/CalibrationParam/x.3wCoef"));
}

// With no row the read ends at once with the end record and its signal.
TEST_F(ReadCaliDialogTest, ReadWithoutRowsEndsAtOnce)
{
    CReadCaliDataDialog& d = Make(false, 26);
    QSignalSpy ended(&d, &CReadCaliDataDialog::UpdateListShow);
    GamutProgressLog log(runtime);
    d.ReadCaliData(base + "/CalibrationParam/");
    const auto records = ReadRecords(log);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].type, 11);
    EXPECT_EQ(records[1].state, 1);
    EXPECT_EQ(records[1].value, 100);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_TRUE(rcvop.CoefReads().empty());
}

// While a read runs: a second Read asks nothing and reads nothing more;
// Escape, the close button and the mode selector do nothing; the list and
// the search are held; the overlay covers the dialog.
TEST_F(ReadCaliDialogTest, WhileReadingTheDialogHoldsStill)
{
    ThreeCards();
    CReadCaliDataDialog& d = Make(false, 7);
    d.show();
    ProcessEvents();
    EXPECT_EQ(d.ProgressBar()->geometry(), d.rect());
    CheckRows(d, {0, 1, 4});
    rcvop.coefReadMs = 60;
    {
        ScriptedFileDialogs files;
        files.Answer(ScriptedFileDialogs::Directory, base);
        d.ReadButton()->click();
        ASSERT_TRUE(d.IsReading());
        // No second question: the script would fail the test.
        d.ReadButton()->click();
    }
    EXPECT_FALSE(d.ListView()->isEnabled());
    EXPECT_FALSE(d.SearchBox()->isEnabled());
    QTest::keyClick(&d, Qt::Key_Escape);
    d.close();
    EXPECT_TRUE(d.isVisible());
    emit d.ModeSelect()->SignalChecked(1);
    EXPECT_TRUE(d.IsModuleMode());
    EXPECT_EQ(d.ListView()->Model()->rowCount(), 6);
    ASSERT_TRUE(WaitFor([&]() { return !d.IsReading(); }));
    EXPECT_EQ(rcvop.CoefReads().size(), 3u);
    EXPECT_EQ(Statuses().count("Succeeded"), 3);
    EXPECT_TRUE(d.ListView()->isEnabled());
    d.close();
    EXPECT_FALSE(d.isVisible());
}

// Each failed row says why in its status tool tip: a module the card says
// holds no data, one whose rows keep failing their checks, a card that does
// not answer, a serial number that cannot name a file; the first failure
// of a row read twice is the one told.
TEST_F(ReadCaliDialogTest, FailedRowsSayWhy)
{
    receivers.wall.SetCards({CaliCard(0, 0, "CAB",
                                      {CaliModule(0, 0, "EMPTY", 0, 0), CaliModule(1, 0, "BAD", 1, 0),
                                       CaliModule(2, 0, "QUIET", 2, 0), CaliModule(3, 0, "a/b", 3, 0),
                                       CaliModule(4, 0, "GOOD", 4, 0)})});
    CReadCaliDataDialog& d = Make(false, 21);
    CheckRows(d, {0, 1, 2, 3, 4});
    rcvop.coefReadResult = [](int, const CFakeRcvOpControl::SCoefRead& read) {
        if (read.option.strSN == "EMPTY")
            return read.option.bLowBright ? int32_t(0xE0830033u) : int32_t(0xE0830035u);
        if (read.option.strSN == "BAD")
            return int32_t(0x80004005u);
        return read.option.strSN == "QUIET" ? int32_t(0xE0830033u) : 0;
    };
    ASSERT_TRUE(ReadInto(d, base));
    const QStandardItemModel* model = d.ListView()->Model();
    QStringList tips;
    for (int r = 0; r < model->rowCount(); ++r)
        tips << model->item(r, 0)->text() + ": " + model->item(r, 6)->toolTip();
    EXPECT_EQ(tips, (QStringList{"EMPTY: No calibration data on the module.",
                                 "BAD: The calibration data read from the module keeps failing its checks: the "
                                 "module holds no valid data, or its answers are lost or damaged on the way.",
                                 "QUIET: The receiving card does not answer.",
                                 "a/b: The serial number cannot be used as a file name.", "GOOD: "}));
    EXPECT_EQ(Statuses(), (QStringList{"Fail", "Fail", "Fail", "Fail", "Succeeded"}));

    // A cabinet read whose reads stayed unanswered while the card answers
    // (E_FAIL) says so; a failure of no known cause is told by its code.
    CReadCaliDataDialog& cabinets = Make(false, 7);
    emit cabinets.ModeSelect()->SignalChecked(1);
    ASSERT_FALSE(cabinets.IsModuleMode());
    CheckRows(cabinets, {0});
    rcvop.coefReadResult = [](int, const CFakeRcvOpControl::SCoefRead&) { return int32_t(0x80004005u); };
    ASSERT_TRUE(ReadInto(cabinets, base));
    EXPECT_EQ(cabinets.ListView()->Model()->item(0, 4)->toolTip(),
              QStringLiteral("The receiving card leaves reads unanswered: requests or answers are lost on the way, "
                             "or the answers come too late."));
    rcvop.coefReadResult = [](int, const CFakeRcvOpControl::SCoefRead&) { return int32_t(0x80000008u); };
    ASSERT_TRUE(ReadInto(cabinets, base));
    EXPECT_EQ(cabinets.ListView()->Model()->item(0, 4)->toolTip(), QStringLiteral("Error code 0x80000008."));
}

} // namespace
} // namespace tqtest

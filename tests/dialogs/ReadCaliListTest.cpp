// Protects the read-calibration list and its header: which cards and
// modules become rows and in what order, their types, the search filter and
// the header's check box over the visible rows, the checked rows without
// copies, the read statuses (a failure sticks) and the locate link.
#include "ReadCaliFixture.h"

#include "calibration/ReadCaliListDelegate.h"
#include "calibration/ReadCaliListHeader.h"
#include "calibration/ReadCaliListView.h"

#include "support/gui/GuiTest.h"

#include "VelmoraTQModel/CabinetRecords.h"

#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest/QTest>

#include <cstdlib>
#include <memory>

namespace tqtest {
namespace {

class ReadCaliListTest : public ReadCaliTest {
protected:
    CReadCaliListView& Make(bool moduleMode, int chipType = -1)
    {
        list = std::make_unique<CReadCaliListView>(moduleMode, nullptr);
        list->resize(951, 500);
        list->SetChipType(chipType);
        list->LoadRows();
        list->FillModel();
        return *list;
    }
    void Check(int row, bool on)
    {
        list->Model()->item(row, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    // Six cabinets on port 0, all checked, read once each: the rows at 1
    // and 4 failed.
    void ReadSixWithTwoFailures()
    {
        QList<SReceiverStatus> cards;
        for (int i = 0; i < 6; ++i)
            cards << CaliCard(0, i, "C" + std::to_string(i));
        receivers.wall.SetCards(cards);
        Make(false);
        list->OnSelectAll(true);
        list->ResetStatus();
        for (int i = 0; i < 6; ++i)
            list->SetReadResult(i, i != 1 && i != 4);
        list->InitColumns();
        list->FillModel();
    }
    std::unique_ptr<CReadCaliListView> list;
};

QString Display(const CReadCaliListView& list, int row, int column)
{
    return list.Model()->item(row, column)->data(Qt::DisplayRole).toString();
}

// Modules with an id and a valid flag give rows, ordered by port, place on
// the port, module row and module column; a card without a serial number
// gives none; in cabinet mode each card gives one.
TEST_F(ReadCaliListTest, RowsComeFromValidModulesWithIdsInPortRowColumnOrder)
{
    SPModuleInfo noId = CaliModule(2, 0, "", 0, 1);
    SPModuleInfo invalid = CaliModule(4, 0, "M-INV", 2, 0);
    invalid.bValid = false;
    receivers.wall.SetCards({
        CaliCard(1, 0, "CAB-B", {CaliModule(0, 0, "M-B0", 0, 0)}),
        CaliCard(0, 0, "CAB-A",
                 {CaliModule(1, 1, "M-A3", 1, 1), CaliModule(0, 1, "M-A1", 1, 0), noId, CaliModule(3, 0, "M-A0", 0, 0),
                  invalid}),
        CaliCard(0, 1, "", {CaliModule(0, 0, "M-X", 0, 0)}),
    });
    CReadCaliListView& modules = Make(true);
    EXPECT_EQ(SnColumn(modules), (QStringList{"M-A0", "M-A1", "M-A3", "M-B0"}));
    ASSERT_EQ(modules.Model()->columnCount(), 7);
    // Port, string position, row and column shown from 1, kept from 0.
    EXPECT_EQ(Display(modules, 2, 1), "1");
    EXPECT_EQ(Display(modules, 2, 2), "1");
    EXPECT_EQ(Display(modules, 2, 3), "2");
    EXPECT_EQ(Display(modules, 2, 4), "2");
    EXPECT_EQ(modules.Model()->item(2, 3)->data(tqcali::kStatusRole).toInt(), 1);
    EXPECT_EQ(Display(modules, 3, 1), "2");
    const SCaliRowInfo& a3 = modules.Rows()[2];
    EXPECT_EQ(a3.sCabinetSN, "CAB-A");
    EXPECT_EQ(a3.iJxIndex, 1);
    EXPECT_EQ(a3.iInIndex, 1);
    EXPECT_EQ(a3.iOffsetX, 64);
    EXPECT_EQ(a3.iOffsetY, 32);
    EXPECT_EQ(a3.iCabinetWidth, 256);
    EXPECT_EQ(a3.iCabinetHeight, 64);
    EXPECT_EQ(a3.iStatus, 0);
    EXPECT_TRUE(a3.strStatus.isEmpty());
    EXPECT_EQ(modules.Model()->item(0, 0)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(modules.Model()->item(0, 0)->isCheckable());

    CReadCaliListView& cabinets = Make(false);
    EXPECT_EQ(SnColumn(cabinets), (QStringList{"CAB-A", "CAB-B"}));
    EXPECT_EQ(cabinets.Model()->columnCount(), 5);
    EXPECT_EQ(cabinets.Rows()[0].iModuleRow, -1);
    EXPECT_TRUE(cabinets.Rows()[0].sModuleSN.empty());
}

// A module without a size has no row or column: both show 0 (-1 + 1).
TEST_F(ReadCaliListTest, ModuleWithoutSizeShowsRowAndColumnZero)
{
    SPModuleInfo flat = CaliModule(0, 0, "M-FLAT", 3, 2);
    flat.width = 0;
    receivers.wall.SetCards({CaliCard(0, 0, "CAB", {flat})});
    CReadCaliListView& view = Make(true);
    ASSERT_EQ(view.Model()->rowCount(), 1);
    EXPECT_EQ(Display(view, 0, 3), "0");
    EXPECT_EQ(Display(view, 0, 4), "0");
    EXPECT_EQ(view.Rows()[0].iModuleRow, -1);
}

// The type: the cabinet library's short name for the card's parameter id
// (the product id of the first valid module with a positive one, else the
// card's own), else the receiver control's model name.
TEST_F(ReadCaliListTest, TypeIsTheLibraryShortNameByParameterIdElseTheModelName)
{
    auto type = [](uint32_t key, const char* name) {
        SCabinetParam t;
        t.paramID = key;
        t.paramName = name;
        return t;
    };
    library.SetTypes({type(0x00020309, "Own9"), type(0x00020305, "Mod5")});
    receivers.SetTypeName(33, "RC-33");
    struct Case {
        const char* name;
        int cardProduct;
        int firstModuleProduct;
        bool firstModuleValid;
        int secondModuleProduct;
        int cardType;
        const char* expected;
    };
    const Case cases[] = {
        {"modules without product id: the card's", 9, 0, true, 0, 33, "Own9"},
        {"a valid module's product id", 9, 0, true, 5, 33, "Mod5"},
        {"an invalid module is passed over", 9, 7, false, 5, 33, "Mod5"},
        {"not in the library: model name", 1, 0, true, 0, 33, "RC-33"},
        {"no model name either", 1, 0, true, 0, 99, "Unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SPModuleInfo first = CaliModule(0, 0, "M0", 0, 0);
        first.vardenKQSID = int16_t(c.firstModuleProduct);
        first.bValid = c.firstModuleValid;
        SPModuleInfo second = CaliModule(1, 0, "M1", 1, 0);
        second.vardenKQSID = int16_t(c.secondModuleProduct);
        SReceiverStatus card = CaliCard(0, 0, "CAB", {first, second});
        card.manufacturerID = 2;
        card.productFamily = 3;
        card.vardenKQSID = c.cardProduct;
        card.type = c.cardType;
        receivers.wall.SetCards({card});
        CReadCaliListView& view = Make(false);
        ASSERT_EQ(view.Model()->rowCount(), 1);
        EXPECT_EQ(Display(view, 0, view.TypeColumn()), c.expected);
        EXPECT_EQ(view.Model()->item(0, view.TypeColumn())->toolTip(), c.expected);
    }
}

// The chip flags every row carries: FCCL and XM chips offer the
// low-brightness read, the special FCCL chips say so; others neither.
TEST_F(ReadCaliListTest, ChipFlagsComeFromTheDialogsChipType)
{
    receivers.wall.SetCards({CaliCard(0, 0, "CAB"), CaliCard(0, 1, "CAB2")});
    const struct {
        int chip;
        bool lowBright;
        bool special;
    } cases[] = {{26, true, true}, {21, true, false}, {114, true, false}, {7, false, false}, {-1, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chip);
        CReadCaliListView& view = Make(false, c.chip);
        for (const SCaliRowInfo& row : view.Rows()) {
            EXPECT_EQ(row.bFCCLChip, c.lowBright);
            EXPECT_EQ(row.bFCCLChipSpecial, c.special);
        }
    }
}

// The search matches type or S/N in any letter case; the header's box and
// select-all take the visible rows only, and rows hidden meanwhile keep
// their check marks.
TEST_F(ReadCaliListTest, SearchHidesRowsAndSelectAllTakesVisibleRowsOnly)
{
    receivers.SetTypeName(40, "AB-panel");
    receivers.SetTypeName(41, "plain");
    SReceiverStatus byType = CaliCard(0, 0, "S0");
    byType.type = 40;
    SReceiverStatus bySerial = CaliCard(0, 1, "xAb1");
    bySerial.type = 41;
    SReceiverStatus other = CaliCard(0, 2, "zz");
    other.type = 41;
    receivers.wall.SetCards({byType, bySerial, other});
    CReadCaliListView& view = Make(false);
    Check(2, true);
    view.FilterRows("ab");
    EXPECT_FALSE(view.isRowHidden(0, QModelIndex()));
    EXPECT_FALSE(view.isRowHidden(1, QModelIndex()));
    EXPECT_TRUE(view.isRowHidden(2, QModelIndex()));
    EXPECT_EQ(view.RowCount(), 2);
    EXPECT_EQ(view.CheckedCount(), 0);
    EXPECT_EQ(view.Header()->CheckState(), 0);

    view.OnSelectAll(true);
    EXPECT_EQ(view.CheckedRows().size(), 3);
    view.FilterRows("AB");
    EXPECT_EQ(view.Header()->CheckState(), 2);

    view.OnSelectAll(false);
    ASSERT_EQ(view.CheckedRows().size(), 1);
    EXPECT_EQ(view.CheckedRows()[0].sCabinetSN, "zz");
    EXPECT_EQ(view.Model()->item(2, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(view.Model()->item(0, 0)->checkState(), Qt::Unchecked);
    view.FilterRows("");
    EXPECT_EQ(view.RowCount(), 3);
    EXPECT_EQ(view.CheckedCount(), 1);
    EXPECT_EQ(view.Header()->CheckState(), 1);
}

// Checked rows are kept once each, in the order they were checked, and
// every change is signalled; FillModel keeps the marks.
TEST_F(ReadCaliListTest, CheckedRowsKeepOneCopyInCheckOrder)
{
    receivers.wall.SetCards({CaliCard(0, 0, "A"), CaliCard(0, 1, "B"), CaliCard(0, 2, "C")});
    CReadCaliListView& view = Make(false);
    QSignalSpy changes(&view, &CReadCaliListView::SignalSelectChanged);
    Check(2, true);
    Check(0, true);
    Check(0, false);
    Check(0, true);
    EXPECT_EQ(changes.count(), 4);
    QList<SCaliRowInfo> checked;
    view.GetCheckedRows(checked);
    ASSERT_EQ(checked.size(), 2);
    EXPECT_EQ(checked[0].sCabinetSN, "C");
    EXPECT_EQ(checked[1].sCabinetSN, "A");
    EXPECT_EQ(view.CheckedCount(), 2);
    EXPECT_EQ(view.Header()->CheckState(), 1);

    view.FillModel();
    EXPECT_EQ(view.Model()->item(0, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(view.Model()->item(1, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(view.Header()->CheckState(), 1);
    Check(1, true);
    EXPECT_EQ(view.Header()->CheckState(), 2);
}

// A failed read sticks through a later success of the same row; the
// statuses reach the model with the next FillModel; the locate link walks
// the failed rows 1, 4 and round to 1.
TEST_F(ReadCaliListTest, FailuresStickAndLocateCyclesThroughThem)
{
    ReadSixWithTwoFailures();
    CReadCaliListView& view = *list;
    view.SetReadResult(1, true);
    EXPECT_TRUE(view.HasFailed());
    EXPECT_TRUE(view.Header()->HasFailed());
    EXPECT_EQ(view.Rows()[1].iStatus, 2);
    EXPECT_EQ(view.Rows()[1].strStatus, "Fail");
    EXPECT_EQ(view.Rows()[0].strStatus, "Succeeded");
    EXPECT_EQ(view.CheckedRows()[1], view.Rows()[1]);
    const SRowStatusInfo shown = tqcali::RowStatusOf(view.Model()->item(4, 4)->data(tqcali::kStatusRole));
    EXPECT_EQ(shown.iStatus, 2);
    EXPECT_EQ(shown.strText, "Fail");

    std::vector<int> located;
    for (int i = 0; i < 3; ++i) {
        view.LocateNextFailed();
        located.push_back(view.currentIndex().row());
    }
    EXPECT_EQ(located, (std::vector<int>{1, 4, 1}));

    view.ResetStatus();
    EXPECT_FALSE(view.HasFailed());
    EXPECT_TRUE(view.Rows()[1].strStatus.isEmpty());
    EXPECT_EQ(view.CheckedRows()[4].iStatus, 0);
    // An index outside the checked rows changes nothing.
    view.SetReadResult(6, false);
    view.SetReadResult(-1, false);
    EXPECT_FALSE(view.HasFailed());
}

// The status cell: green for a success, red for a failure, plain for a row
// not read.
TEST_F(ReadCaliListTest, StatusColumnPaintsSuccessGreenAndFailureRed)
{
    ReadSixWithTwoFailures();
    CReadCaliListView& view = *list;
    view.show();
    ProcessEvents();
    const QImage image = view.viewport()->grab().toImage();
    auto count = [&](int row, bool green) {
        const QRect cell = view.visualRect(view.Model()->index(row, view.StatusColumn()));
        int n = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = cell.left(); x <= std::min(cell.right(), image.width() - 1); ++x) {
                const QColor c = image.pixelColor(x, y);
                const int lead = green ? c.green() : c.red();
                const int other = green ? std::max(c.red(), c.blue()) : std::max(c.green(), c.blue());
                n += lead > other + 60 ? 1 : 0;
            }
        }
        return n;
    };
    EXPECT_GT(count(0, true), 0);
    EXPECT_EQ(count(0, false), 0);
    EXPECT_GT(count(1, false), 0);
    EXPECT_EQ(count(1, true), 0);
}

// An empty list never shows the check box, whatever the state asked.
TEST_F(ReadCaliListTest, HeaderOfAnEmptyListShowsNoCheckBox)
{
    CReadCaliListView& view = Make(true);
    CReadCaliListHeader* header = view.Header();
    EXPECT_TRUE(header->IsEmpty());
    for (int state : {0, 1, 2}) {
        header->SetCheckState(state, true);
        EXPECT_EQ(header->CheckIcon(), CReadCaliListHeader::enIconNone);
    }
    EXPECT_EQ(header->Labels().value(0), "Module S/N");
    EXPECT_EQ(header->Labels().size(), 7);
}

// With rows and none of them ticked the header draws the empty box, so the
// operator sees it before ticking a row (the pointer nowhere near it); the
// grey of the empty box's frame is in the box's place.
TEST_F(ReadCaliListTest, HeaderDrawsTheEmptyBoxBeforeARowIsTicked)
{
    receivers.wall.SetCards({CaliCard(0, 0, "A"), CaliCard(0, 1, "B")});
    CReadCaliListView& view = Make(false);
    view.show();
    ProcessEvents();
    CReadCaliListHeader* header = view.Header();
    EXPECT_TRUE(view.CheckedRows().isEmpty());
    EXPECT_EQ(header->CheckState(), 0);
    EXPECT_EQ(header->CheckIcon(), CReadCaliListHeader::enIconHover);
    header->grab();
    ASSERT_TRUE(header->CheckRect().isValid());
    EXPECT_GT(EmptyBoxFramePixels(header, header->CheckRect()), 20) << "the empty box is drawn";
    // The pointer passing over the header leaves it drawn.
    QMouseEvent move(QEvent::MouseMove, QPointF(header->width() - 5, header->height() / 2), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(header->viewport(), &move);
    EXPECT_EQ(header->CheckIcon(), CReadCaliListHeader::enIconHover);
}

// The header's box: a click while all are checked unchecks them and shows
// the empty box under the pointer; any other click checks every row.
TEST_F(ReadCaliListTest, HeaderCheckBoxChecksAllThenUnchecksAll)
{
    receivers.wall.SetCards({CaliCard(0, 0, "A"), CaliCard(0, 1, "B")});
    CReadCaliListView& view = Make(false);
    CReadCaliListHeader* header = view.Header();
    header->grab();
    ASSERT_TRUE(header->CheckRect().isValid());
    EXPECT_EQ(header->CheckRect().size(), QSize(22, 22));
    Check(0, true);
    EXPECT_EQ(header->CheckIcon(), CReadCaliListHeader::enIconSome);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->CheckRect().center());
    EXPECT_EQ(view.CheckedRows().size(), 2);
    EXPECT_EQ(header->CheckState(), 2);
    EXPECT_EQ(header->CheckIcon(), CReadCaliListHeader::enIconAll);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->CheckRect().center());
    EXPECT_TRUE(view.CheckedRows().isEmpty());
    EXPECT_EQ(view.Model()->item(1, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(header->CheckState(), 0);
    EXPECT_EQ(header->CheckIcon(), CReadCaliListHeader::enIconHover);
}

// The locate icon sits 3 pixels after the "Status" label at y 11 and
// answers clicks only while failures exist; only the status section lacks
// the two separator lines.
TEST_F(ReadCaliListTest, HeaderLocateIconFollowsTheStatusLabelWhileFailuresExist)
{
    ReadSixWithTwoFailures();
    CReadCaliListView& view = *list;
    view.show();
    ProcessEvents();
    CReadCaliListHeader* header = view.Header();
    const QImage image = header->grab().toImage();
    const int status = header->StatusSection();
    const int left = header->sectionViewportPosition(status);
    QFont font(QStringLiteral("normal"));
    font.setPixelSize(12);
    font.setWeight(QFont::Bold);
    const QFontMetrics metrics(font, header->viewport());
    const QRect text(QPoint(left + 12, 0), QPoint(left + header->sectionSize(status) - 1, header->height() - 1));
    const int labelRight = metrics.boundingRect(text, Qt::AlignLeft | Qt::AlignVCenter, "Status").right();
    EXPECT_EQ(header->LocateRect(), QRect(labelRight + 3, 11, 16, 16));

    QSignalSpy locate(header, &CReadCaliListHeader::FindStatusFail);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->LocateRect().center());
    EXPECT_EQ(locate.count(), 1);
    EXPECT_EQ(view.currentIndex().row(), 1);
    view.ResetStatus();
    view.InitColumns();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->LocateRect().center());
    EXPECT_EQ(locate.count(), 1);

    const int mid = header->height() / 2;
    const int firstRight = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
    EXPECT_EQ(image.pixelColor(firstRight - 1, mid), QColor(81, 87, 95));
    EXPECT_EQ(image.pixelColor(firstRight, mid), QColor(0, 0, 0));
    const int lastRight = left + header->sectionSize(status) - 1;
    EXPECT_EQ(image.pixelColor(lastRight, mid), QColor(48, 50, 54));
    EXPECT_EQ(image.pixelColor(lastRight - 1, mid), QColor(48, 50, 54));
}

} // namespace
} // namespace tqtest

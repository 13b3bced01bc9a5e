// The write-calibration list, its header and its delegate over the fake
// wall: rows, file matching by header serial, check boxes per tab, the
// select-all, results and the locate of failed rows.
#include "WriteCaliFixture.h"

#include "calibration/CaliDataListDelegate.h"
#include "calibration/CaliDataListHeader.h"
#include "calibration/CaliDataListView.h"

#include "support/gui/GuiTest.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>

namespace tqtest {
namespace {

class CaliDataListTest : public WriteCaliTest {
protected:
    // A cabinet list on the tab with the wall's rows, files matched.
    std::unique_ptr<CCaliDataListView> CabinetList(int tab, const QStringList& files)
    {
        auto list = std::make_unique<CCaliDataListView>(tab, false, nullptr);
        list->RefreshRows(tab);
        list->MatchFiles(tab, files);
        list->SetCurrentTab(tab);
        list->ShowRows(tab);
        return list;
    }
    static QStandardItem* SerialItem(const CCaliDataListView& list, int row) { return list.Model()->item(row, 0); }
    static void Check(CCaliDataListView& list, int row)
    {
        list.Model()->item(row, 0)->setCheckState(Qt::Checked);
    }
};

// The first file of the list holding a row's serial is the row's; a row
// without one shows "Not found" (painted red) and has no check box.
TEST_F(CaliDataListTest, FirstFileWithTheSerialWinsAndUnmatchedRowsCannotBeChecked)
{
    WallOfCards(2);
    const QString first = CoefFile("t", "a.3wCoef", 0, "C0");
    const QString second = CoefFile("t", "b.3wCoef", 0, "C0");
    auto list = CabinetList(0, {first, second});

    const QList<SCaliRowInfo> rows = list->TabRows(0);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].strFilePath, first);
    EXPECT_EQ(rows[0].strFileName, QStringLiteral("a.3wCoef"));
    EXPECT_TRUE(rows[0].bFileFound);
    EXPECT_EQ(rows[1].strFileName, QStringLiteral("Not found"));
    EXPECT_FALSE(rows[1].bFileFound);
    EXPECT_TRUE(SerialItem(*list, 0)->isCheckable());
    EXPECT_FALSE(SerialItem(*list, 1)->isCheckable());
    EXPECT_FALSE(SerialItem(*list, 1)->data(Qt::CheckStateRole).isValid());
    EXPECT_EQ(list->CheckableCount(), 1);
    // Each header read once.
    EXPECT_EQ(rcvOp.HeaderReads(), 2);

    // The not-found file text is painted in #C24141.
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, 36);
    QImage image(200, 36, QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        list->Delegate()->paint(&painter, option, list->Model()->index(1, list->FileColumn()));
    }
    bool red = false;
    for (int y = 0; y < image.height() && !red; ++y)
        for (int x = 0; x < image.width() && !red; ++x)
            red = image.pixelColor(x, y) == CCaliDataListDelegate::FailedColor();
    EXPECT_TRUE(red);
}

// Untrusted headers: an empty serial (sixteen 0xFF bytes), one of
// replacement characters (bytes that are no text) and an unreadable file
// match nothing and break nothing.
TEST_F(CaliDataListTest, FilesWithoutUsableSerialsMatchNoRow)
{
    WallOfCards(1);
    const QString none = CoefFile("t", "none.3wCoef", 0, QString());
    const QString garbage = CoefFile("t", "bad.3wCoef", 0, QString(QChar(0xFFFD)).repeated(16));
    auto list = CabinetList(0, {none, garbage, FolderPath("t") + "/missing.3wCoef"});
    EXPECT_FALSE(list->TabRows(0)[0].bFileFound);
    EXPECT_EQ(list->TabRows(0)[0].strFileName, QStringLiteral("Not found"));
}

// The low-layer tab: a cabinet without double-layer support has no box and
// says why; the low-brightness tab follows the chip and the chosen option.
TEST_F(CaliDataListTest, LayerAndLowBrightnessTabsOfferOnlySupportedCabinets)
{
    WallOfCards(2);
    receivers.wall.EditCard(0, 1, [](SReceiverStatus& card) { card.bSupportMultiCali = true; });
    const QStringList files{CoefFile("t", "a.3wCoef", 0, "C0"), CoefFile("t", "b.3wCoef", 0, "C1")};
    auto list = CabinetList(2, files);
    EXPECT_FALSE(SerialItem(*list, 0)->isCheckable());
    EXPECT_EQ(SerialItem(*list, 0)->toolTip(), QStringLiteral("Double-layer calibration not supported"));
    EXPECT_TRUE(SerialItem(*list, 1)->isCheckable());
    EXPECT_TRUE(SerialItem(*list, 1)->toolTip().isEmpty());

    struct Case {
        int chip;
        int mode;
        bool checkable;
        const char* tip;
    };
    const Case cases[] = {
        {26, CCaliDataListView::enLowBrightXM, false, "XM not supported"},
        {26, CCaliDataListView::enLowBrightFCCL, true, ""},
        {114, CCaliDataListView::enLowBrightFCCL, false, "FCCL not supported"},
        {114, CCaliDataListView::enLowBrightXM, true, ""},
        {26, CCaliDataListView::enLowBrightNone, false, ""},
    };
    for (const Case& c : cases) {
        CCaliDataListView low(3, false, nullptr);
        low.SetChipType(c.chip);
        low.SetLowBrightMode(c.mode);
        low.RefreshRows(3);
        low.MatchFiles(3, files);
        low.SetCurrentTab(3);
        low.ShowRows(3);
        EXPECT_EQ(SerialItem(low, 0)->isCheckable(), c.checkable) << c.chip << " " << c.mode;
        EXPECT_EQ(SerialItem(low, 0)->toolTip(), QString::fromLatin1(c.tip)) << c.chip << " " << c.mode;
    }
}

// Results go to the first equal row; failures are located in list order,
// from the start again after the last.
TEST_F(CaliDataListTest, ResultsMarkTheFirstEqualRowAndLocateVisitsFailuresInOrder)
{
    // Two cards with equal records (same serial, same place) give equal rows.
    QList<SReceiverStatus> cards{CaliCard(0, 0, "SAME"), CaliCard(0, 0, "SAME")};
    receivers.wall.SetCards(cards);
    auto twins = CabinetList(0, {CoefFile("t", "s.3wCoef", 0, "SAME")});
    Check(*twins, 1);
    twins->SetRowResult(0, 0, false);
    EXPECT_EQ(twins->TabRows(0)[0].iStatus, CCaliDataListView::enFailed);
    EXPECT_EQ(twins->TabRows(0)[1].iStatus, CCaliDataListView::enNotWritten);
    EXPECT_TRUE(twins->TabFailed(0));
    // Checking the equal copy adds nothing.
    twins->SetCurrentTab(0);
    twins->ShowRows(0);
    Check(*twins, 0);
    QMap<int, QList<SCaliRowInfo>> checked;
    twins->GetCheckedRows(checked);
    EXPECT_EQ(checked.value(0).size(), 1);

    WallOfCards(6);
    QStringList files;
    for (int i = 0; i < 6; ++i)
        files << CoefFile("six", QStringLiteral("%1.3wCoef").arg(i), 0, QStringLiteral("C%1").arg(i));
    auto list = CabinetList(0, files);
    for (int r = 0; r < 6; ++r)
        Check(*list, r);
    for (int i = 0; i < 6; ++i)
        list->SetRowResult(0, i, i != 1 && i != 4);
    list->SetCurrentTab(0);
    list->ShowRows(0);
    EXPECT_TRUE(list->Header()->IsLocateShown());
    QList<int> visited;
    for (int click = 0; click < 3; ++click) {
        list->LocateNextFailedRow();
        visited << list->currentIndex().row();
    }
    EXPECT_EQ(visited, (QList<int>{1, 4, 1}));
    EXPECT_EQ(list->TabRows(0)[0].strStatus, QStringLiteral("Succeeded"));
    EXPECT_EQ(list->TabRows(0)[1].strStatus, QStringLiteral("Fail"));

    // A rebuild forgets the failures of every tab.
    list->RefreshRows(1);
    EXPECT_FALSE(list->TabFailed(0));
}

// Select-all checks only the rows the filter shows; unchecking keeps the
// hidden rows' marks among the checked rows (they stay written).
TEST_F(CaliDataListTest, SelectAllFollowsTheFilter)
{
    WallOfCards(3);
    QStringList files;
    for (int i = 0; i < 3; ++i)
        files << CoefFile("t", QStringLiteral("%1.3wCoef").arg(i), 0, QStringLiteral("C%1").arg(i));
    auto list = CabinetList(0, files);
    Check(*list, 0);
    list->FilterRows(QStringLiteral("c1"));
    EXPECT_EQ(list->Header()->CheckState(), 0);
    list->OnSelectAll(true);
    QMap<int, QList<SCaliRowInfo>> checked;
    list->GetCheckedRows(checked);
    ASSERT_EQ(checked.value(0).size(), 2);
    EXPECT_EQ(checked.value(0)[1].sCabinetSN, "C1");
    EXPECT_EQ(SerialItem(*list, 2)->checkState(), Qt::Unchecked);
    list->OnSelectAll(false);
    list->GetCheckedRows(checked);
    ASSERT_EQ(checked.value(0).size(), 1);
    EXPECT_EQ(checked.value(0)[0].sCabinetSN, "C0");
    list->FilterRows(QString());
    EXPECT_EQ(list->Header()->CheckState(), 1);
}

// Select-all does nothing before anything was imported.
TEST_F(CaliDataListTest, SelectAllBeforeAnImportChecksNothing)
{
    WallOfCards(2);
    CCaliDataListView list(0, false, nullptr);
    list.RefreshRows(0);
    list.ShowRows(0);
    list.OnSelectAll(true);
    QMap<int, QList<SCaliRowInfo>> checked;
    list.GetCheckedRows(checked);
    EXPECT_TRUE(checked.value(0).isEmpty());
    EXPECT_EQ(list.Header()->CheckState(), 0);
    // No box: no file, nothing checkable.
    EXPECT_FALSE(list.Header()->IsCheckBoxEnabled());
}

// Header: titles per mode; no box without rows; the box toggles between
// all and none (partly checked goes to all), and unticked it stays drawn
// empty wherever the pointer goes (nothing while no row can be ticked); the
// locate icon reacts only while shown.
TEST_F(CaliDataListTest, HeaderBoxAndLocateIcon)
{
    CCaliDataListHeader header(nullptr);
    EXPECT_EQ(header.Titles(), (QStringList{"Cabinet S/N", "Port", "String pos", "Type", "Calibration File", "Status"}));
    header.SetModuleMode(true);
    EXPECT_EQ(header.Titles(), (QStringList{"Module S/N", "Port", "String pos", "Row", "Column", "Type",
                                            "Calibration File", "Status"}));
    EXPECT_EQ(header.StatusSection(), 7);

    QStandardItemModel model(0, 8);
    header.setModel(&model);
    header.resize(900, 36);
    header.show();
    header.viewport()->repaint();
    ProcessEvents();
    ASSERT_FALSE(header.CheckBoxRect().isNull());
    const QPoint box = header.CheckBoxRect().center();
    QSignalSpy selectAll(&header, &CCaliDataListHeader::SignalSelectAll);
    auto press = [&](QPoint at) {
        QMouseEvent event(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(header.viewport(), &event);
        QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(header.viewport(), &release);
    };
    // Hidden (no rows): nothing.
    press(box);
    EXPECT_EQ(selectAll.count(), 0);

    header.SetCheckBoxHidden(false);
    header.SetCheckState(0, false);
    EXPECT_EQ(header.CheckIcon(), CCaliDataListHeader::enIconNothing);   // no row can be ticked
    header.SetCheckBoxEnabled(true);
    header.SetCheckState(0, false);
    EXPECT_EQ(header.CheckIcon(), CCaliDataListHeader::enIconEmptyBox);
    header.SetCheckState(1, false);
    press(box);
    ASSERT_EQ(selectAll.count(), 1);
    EXPECT_TRUE(selectAll.takeFirst().at(0).toBool());
    EXPECT_EQ(header.CheckIcon(), CCaliDataListHeader::enIconChecked);
    press(box);
    ASSERT_EQ(selectAll.count(), 1);
    EXPECT_FALSE(selectAll.takeFirst().at(0).toBool());
    // The empty box stays, also once the pointer has moved away.
    EXPECT_EQ(header.CheckIcon(), CCaliDataListHeader::enIconEmptyBox);
    QMouseEvent away(QEvent::MouseMove, QPoint(400, 18), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(header.viewport(), &away);
    EXPECT_EQ(header.CheckIcon(), CCaliDataListHeader::enIconEmptyBox);
    QMouseEvent over(QEvent::MouseMove, box, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(header.viewport(), &over);
    EXPECT_EQ(header.CheckIcon(), CCaliDataListHeader::enIconEmptyBox);

    QSignalSpy locate(&header, &CCaliDataListHeader::FindStatusFail);
    header.SetShowLocate(true);
    header.viewport()->repaint();
    ProcessEvents();
    ASSERT_FALSE(header.LocateRect().isNull());
    const QPoint icon = header.LocateRect().center();
    press(icon);
    EXPECT_EQ(locate.count(), 1);
    header.SetShowLocate(false);
    press(icon);
    EXPECT_EQ(locate.count(), 1);
}

// With files matched and no row ticked, the list's header draws its empty
// box before the pointer comes near it (the grey of the box's frame is in
// the box's place), as the read list does; before any file is matched no
// row can be ticked and it draws none.
TEST_F(CaliDataListTest, HeaderDrawsTheEmptyBoxBeforeARowIsTicked)
{
    WallOfCards(2);
    const QString file = CoefFile("t", "a.3wCoef", 0, "C0");
    auto framePixels = [](CCaliDataListHeader* header) { return EmptyBoxFramePixels(header, header->CheckBoxRect()); };
    auto before = CabinetList(0, {});
    before->show();
    ProcessEvents();
    EXPECT_EQ(before->Header()->CheckIcon(), CCaliDataListHeader::enIconNothing);
    ASSERT_FALSE(before->Header()->CheckBoxRect().isNull());
    EXPECT_LT(framePixels(before->Header()), 5);

    auto list = CabinetList(0, {file});
    list->show();
    ProcessEvents();
    CCaliDataListHeader* header = list->Header();
    EXPECT_EQ(header->CheckState(), 0);
    EXPECT_EQ(header->CheckIcon(), CCaliDataListHeader::enIconEmptyBox);
    ASSERT_FALSE(header->CheckBoxRect().isNull());
    EXPECT_GT(framePixels(header), 20) << "the empty box is drawn";
}

// Delegate: the tips icon follows unsupported serials on the low-layer tab
// only; a status in a column narrower than its indent draws nothing.
TEST_F(CaliDataListTest, DelegateTipsIconAndNarrowStatus)
{
    QStandardItemModel model(1, 8);
    auto* serial = new QStandardItem(QStringLiteral("SN"));
    model.setItem(0, 0, serial);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 177, 36);
    struct Case {
        int tab;
        bool supported;
        bool icon;
    };
    for (const Case& c : {Case{2, false, true}, Case{2, true, false}, Case{3, false, false}, Case{0, false, false}}) {
        serial->setData(c.tab, Qt::UserRole + 2);
        serial->setData(c.supported, Qt::UserRole + 1);
        const QRect tips = CCaliDataListDelegate::TipsRect(option, model.index(0, 0), 20);
        EXPECT_EQ(!tips.isNull(), c.icon) << c.tab << c.supported;
        if (c.icon) {
            EXPECT_EQ(tips, QRect(QPoint(60, 10), QPoint(73, 23)));
        }
    }

    CCaliDataListDelegate delegate(nullptr);
    delegate.SetModuleMode(true);
    SCaliRowInfo failed;
    failed.iStatus = 2;
    failed.strStatus = QStringLiteral("Fail");
    model.setData(model.index(0, 7), tqcali::RowStatusValue(failed), tqcali::kStatusRole);
    QImage image(40, 36, QImage::Format_ARGB32);
    image.fill(Qt::black);
    option.rect = QRect(0, 0, 11, 36);
    {
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0, 7));
    }
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_NE(image.pixelColor(x, y), CCaliDataListDelegate::FailedColor());
}

} // namespace
} // namespace tqtest

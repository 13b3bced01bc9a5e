// Protects the list's header: where the reset icon sits, the sort arrow it
// paints for the sort clicks (none on the progress column, none while a
// side-panel operation runs), and the reset: the counters cleared on the
// GUI thread, one background detection of the mode's kind even when the
// icon is pressed again meanwhile, the error column refreshed after it,
// and a worker still running when the view goes touching nothing.
#include "ListFixture.h"

#include "support/gui/GuiTest.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QSortFilterProxyModel>

namespace tqtest {
namespace {

const QColor kSectionFill(0x2D, 0x32, 0x37);

// What the header shows where the arrow of a section goes.
QImage ArrowArea(const QImage& header, const CReceiverListHeader* h, int column)
{
    const int left = h->sectionViewportPosition(column) + h->sectionSize(column) / 2 - 4;
    return header.copy(left, 3, 9, 5).convertToFormat(QImage::Format_RGB32);
}

// An arrow picture over the section fill, as the header paints it.
QImage ExpectedArrow(const char* path)
{
    QImage image(9, 5, QImage::Format_RGB32);
    image.fill(kSectionFill);
    QPainter painter(&image);
    painter.drawPixmap(0, 0, QPixmap(QString::fromLatin1(path)));
    return image;
}

// A pointer move without a button over the header (viewport coordinates).
void MoveOn(CReceiverListHeader* header, const QPoint& pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, header->viewport()->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(header->viewport(), &move);
}

QImage NoArrow()
{
    QImage image(9, 5, QImage::Format_RGB32);
    image.fill(kSectionFill);
    return image;
}

TEST_F(ListTest, ResetIconSitsThreePixelsRightOfTheErrorColumnsTitle)
{
    for (bool network : {false, true}) {
        SCOPED_TRACE(network ? "network-interface mode" : "processor mode");
        Make(network, CFakeCardWall::Make(1, 2, 1));
        PaintHeader();
        const int column = network ? 4 : 5;
        const QRect section(Header()->sectionViewportPosition(column), 0, Header()->sectionSize(column),
                            Header()->height());
        const QRect textRect(QPoint(section.left() + 12, section.top()),
                             QPoint(section.right() - 30, section.bottom()));
        // The title's extent as a painter with the header's font measures it.
        QImage scratch(section.right() + 1, section.height(), QImage::Format_RGB32);
        QPainter painter(&scratch);
        painter.setFont(CReceiverListHeader::TitleFont().resolve(Header()->font()));
        const QRect title =
            painter.boundingRect(textRect, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Error/Total packets"));
        EXPECT_EQ(Header()->ResetRect(), QRect(title.right() + 3, 6, 24, 24));
        EXPECT_GE(section.width(), 160);
        EXPECT_TRUE(section.contains(Header()->ResetRect())) << "the icon lies inside the error column";
        view.reset();
    }
}

TEST_F(ListTest, SortArrowFollowsTheClicksAndNeverShowsOnTheProgressColumn)
{
    Make(false, CFakeCardWall::Make(1, 3, 1));
    const QImage up = ExpectedArrow(":/image/treeView/headerSort/up2down.png");
    const QImage down = ExpectedArrow(":/image/treeView/headerSort/down2up.png");
    ASSERT_NE(up, down);
    EXPECT_EQ(ArrowArea(PaintHeader(), Header(), 0), up);

    ClickHeader(SectionCentre(0));
    EXPECT_FALSE(Header()->GetSortAscending());
    EXPECT_EQ(Proxy()->sortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(ArrowArea(PaintHeader(), Header(), 0), down);

    ClickHeader(SectionCentre(3));
    EXPECT_EQ(Header()->GetSortColumn(), 3);
    EXPECT_TRUE(Header()->GetSortAscending());
    QImage shown = PaintHeader();
    EXPECT_EQ(ArrowArea(shown, Header(), 3), up);
    EXPECT_EQ(ArrowArea(shown, Header(), 0), NoArrow());

    ClickHeader(SectionCentre(6));
    EXPECT_EQ(Header()->GetSortColumn(), 6);
    EXPECT_EQ(ArrowArea(PaintHeader(), Header(), 6), NoArrow());

    // A press on the edge between two sections resizes; the sort stays.
    const int edge = Header()->sectionViewportPosition(2) + Header()->sectionSize(2) - 1;
    ClickHeader(QPoint(edge, Header()->height() / 2));
    EXPECT_EQ(Header()->GetSortColumn(), 6);
}

TEST_F(ListTest, WhileAnOperationRunsTheHeaderShowsNoArrowAndTakesNoClicks)
{
    Make(false, CFakeCardWall::Make(1, 3, 1));
    PaintHeader();
    const QPoint reset = Header()->ResetRect().center();
    ASSERT_FALSE(reset.isNull());

    view->ProgressBegin();
    EXPECT_EQ(ArrowArea(PaintHeader(), Header(), 0), NoArrow());
    ClickHeader(SectionCentre(3));
    ClickHeader(reset);
    EXPECT_EQ(Header()->GetSortColumn(), 0);
    EXPECT_EQ(Proxy()->sortColumn(), 0);
    EXPECT_EQ(ControlCallLog::CountOf("RcvOp.ClearCableError"), 0);
    EXPECT_TRUE(Settle());
    EXPECT_EQ(rcvOp.detections(), 0);

    view->ProgressFinished();
    EXPECT_EQ(ArrowArea(PaintHeader(), Header(), 0), ExpectedArrow(":/image/treeView/headerSort/up2down.png"));
    ClickHeader(SectionCentre(3));
    EXPECT_EQ(Header()->GetSortColumn(), 3);
}

TEST_F(ListTest, ResetClearsTheCountersAndDetectsOnceForTheMode)
{
    struct Case {
        const char* name;
        bool network;
        int processors;  // selected in the processor list
        const char* detection;
    };
    const QUuid processor = QUuid::createUuid();
    for (const Case& c : {Case{"network-interface mode", true, 0, "RcvOp.DetectReceiversDirect"},
                          Case{"one processor", false, 1, "RcvOp.DetectReceivers"},
                          Case{"no processor", false, 0, nullptr},
                          Case{"two processors", false, 2, nullptr}}) {
        SCOPED_TRACE(c.name);
        QList<QUuid> selection;
        for (int i = 0; i < c.processors; ++i)
            selection << (i == 0 ? processor : QUuid::createUuid());
        runtime.PutSelection(selection);
        Make(c.network, CFakeCardWall::Make(1, 4, 1));
        const int column = c.network ? 4 : 5;
        ASSERT_EQ(rcvlist::ErrorsOfKey(Data(3, column, rcvlist::kSortRole).toULongLong()), 3u);
        PaintHeader();
        ControlCallLog::Clear();
        ClickHeader(Header()->ResetRect().center());
        ASSERT_TRUE(Settle());

        const std::vector<std::string> calls = ControlCallLog::CallsOf("RcvOp.");
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front(), "RcvOp.ClearCableError");
        EXPECT_EQ(ControlCallLog::CountOf("RcvOp.DetectReceiversDirect"), c.detection && c.network ? 1 : 0);
        EXPECT_EQ(ControlCallLog::CountOf("RcvOp.DetectReceivers"), c.detection && !c.network ? 1 : 0);
        if (c.detection && !c.network) {
            EXPECT_EQ(rcvOp.lastDetectedProcessor(), processor);
        }
        // The column shows the cleared counters in every case.
        EXPECT_TRUE(WaitFor([&]() {
            for (int row = 0; row < Rows(); ++row) {
                if (rcvlist::ErrorsOfKey(Data(row, column, rcvlist::kSortRole).toULongLong()) != 0)
                    return false;
            }
            return true;
        }));
        view.reset();
    }
}

TEST_F(ListTest, AResetDuringItsDetectionClearsAgainButDetectsOnce)
{
    Make(true, CFakeCardWall::Make(1, 4, 1));
    PaintHeader();
    const QPoint reset = Header()->ResetRect().center();
    rcvOp.detectGate.Close();
    int refreshes = 0;
    QObject::connect(Header(), &CReceiverListHeader::ClearCableError, view.get(), [&refreshes]() { ++refreshes; });

    ClickHeader(reset);
    ASSERT_TRUE(WaitFor([this]() { return rcvOp.detections() == 1; }));
    ClickHeader(reset);
    EXPECT_EQ(ControlCallLog::CountOf("RcvOp.ClearCableError"), 2);
    // The second worker found the first one running and ended at once.
    EXPECT_TRUE(WaitFor([]() { return CReceiverListHeader::RunningTaskCount() == 1; }));
    EXPECT_EQ(refreshes, 0);

    rcvOp.detectGate.Open();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(rcvOp.detections(), 1);
    EXPECT_EQ(refreshes, 1);

    // Once it ended, the next press detects again.
    ClickHeader(reset);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(rcvOp.detections(), 2);
}

TEST_F(ListTest, AResetStillDetectingWhenTheViewGoesTouchesNothing)
{
    Make(true, CFakeCardWall::Make(1, 2, 1));
    PaintHeader();
    rcvOp.detectGate.Close();
    ClickHeader(Header()->ResetRect().center());
    ASSERT_TRUE(WaitFor([this]() { return rcvOp.detections() == 1; }));
    view.reset();
    rcvOp.detectGate.Open();
    CTQMainView::WaitForTasks();
    EXPECT_EQ(CReceiverListHeader::RunningTaskCount(), 0);
    ProcessEvents();
}

TEST_F(ListTest, HoveringTheResetIconShowsItPressedUntilThePointerLeaves)
{
    Make(false, CFakeCardWall::Make(1, 2, 1));
    PaintHeader();
    const QPoint reset = Header()->ResetRect().center();
    MoveOn(Header(), reset);
    EXPECT_EQ(Header()->ResetIcon(), QStringLiteral(":/image/control/reset/down.svg"));
    MoveOn(Header(), SectionCentre(1));
    EXPECT_EQ(Header()->ResetIcon(), QStringLiteral(":/image/control/reset/normal.svg"));
    MoveOn(Header(), reset);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(Header(), &leave);
    EXPECT_EQ(Header()->ResetIcon(), QStringLiteral(":/image/control/reset/normal.svg"));
}

} // namespace
} // namespace tqtest

/*
 * Drives a real main view over fake controls, so tests set card data through the fakes and read
 * results back through the view's own proxy model and header. Make must run before any accessor,
 * since each one starts from the view it builds. Cell reads go through the proxy, so row numbers
 * follow the current sort.
 */
#include "ListFixture.h"

#include "support/gui/GuiTest.h"

#include <QSortFilterProxyModel>
#include <QTest>

namespace tqtest {

SReceiverStatus Card(int port, int index)
{
    SReceiverStatus s = CFakeCardWall::Make(1, 1, 2).front();
    // Port 6 gives {1, 2, 2, 6}: the third value wraps at four, the last does not.
    s.sPortMask = SOutputMask{1, 2, port % 4, port};
    s.index = index;
    return s;
}

SRcvCardKey Key(const SOutputMask& port, int index)
{
    SRcvCardKey key;
    key.sPortMask = port;
    key.index = index;
    return key;
}

void ListTest::SetUp()
{
    ControlCallLog::Clear();
    rcvOp.UseWall(&receivers.wall);
}

void ListTest::TearDown()
{
    // A worker held at a closed gate would never end, and the wait below would fail.
    rcvOp.detectGate.Open();
    view.reset();
    EXPECT_TRUE(WaitFor([]() { return CReceiverListHeader::RunningTaskCount() == 0; }));
    ProcessEvents();
}

void ListTest::Make(bool networkMode, const QList<SReceiverStatus>& cards)
{
    preference.networkMode = networkMode;
    receivers.wall.SetCards(cards);
    // On a repeated call the new view is constructed before the old one is destroyed.
    view = std::make_unique<CTQMainView>(nullptr);
    view->resize(1800, 400);
    view->show();
    view->RefreshShow();
    ProcessEvents();
}

CReceiverListView* ListTest::List() const
{
    return view->findChild<CReceiverListView*>();
}

CReceiverListHeader* ListTest::Header() const
{
    return List()->Header();
}

QSortFilterProxyModel* ListTest::Proxy() const
{
    return List()->ProxyModel();
}

int ListTest::Rows() const
{
    return Proxy()->rowCount();
}

QVariant ListTest::Data(int row, int column, int role) const
{
    return Proxy()->index(row, column).data(role);
}

QString ListTest::Text(int row, int column) const
{
    return Data(row, column, Qt::DisplayRole).toString();
}

QStringList ListTest::Column(int column) const
{
    QStringList texts;
    for (int row = 0; row < Rows(); ++row)
        texts << Text(row, column);
    return texts;
}

void ListTest::ClickHeader(const QPoint& pos)
{
    QTest::mouseClick(Header()->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
    ProcessEvents();
}

QPoint ListTest::SectionCentre(int column) const
{
    return QPoint(Header()->sectionViewportPosition(column) + Header()->sectionSize(column) / 2,
                  Header()->height() / 2);
}

QImage ListTest::PaintHeader() const
{
    return Header()->viewport()->grab().toImage();
}

bool ListTest::Settle()
{
    const bool ended = WaitFor([]() { return CReceiverListHeader::RunningTaskCount() == 0; });
    // Runs after the wait, so signals queued by the last worker are delivered too.
    ProcessEvents();
    return ended;
}

} // namespace tqtest

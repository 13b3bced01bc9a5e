// Pipeline tiles and the strip segments that hold them: the tile's checked,
// hover and switch states and what it reports; the segment's widths, the
// tiles' shadow plates, removing tiles, and which presses it reports.
#include "TQCustomControl/BaseTile.h"
#include "TQCustomControl/PipelineBkLabel.h"
#include "TQCustomControl/SwitchLight.h"

#include "support/gui/GuiTest.h"

#include <QGraphicsEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// A tile that records what it is asked to paint.
class CTestTile : public CBaseTile {
public:
    using CBaseTile::CBaseTile;
    void PaintMainWidget(QPainter&, QRectF rect) override
    {
        ++paints;
        painted = rect;
    }
    int paints = 0;
    QRectF painted;
};

QLabel* Background(CBaseTile& tile)
{
    return tile.findChild<QLabel*>("BackGroundLabel");
}

QLabel* Title(CBaseTile& tile)
{
    for (QLabel* label : tile.findChildren<QLabel*>()) {
        if (label->objectName().startsWith("LabelTitle"))
            return label;
    }
    return nullptr;
}

void Send(QWidget* target, QEvent::Type type, QPoint pos)
{
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void SendEnterLeave(QWidget* target, QEvent::Type type)
{
    QEvent event(type);
    QApplication::sendEvent(target, &event);
}

} // namespace

// Protects: a new tile is unchecked, not hovered, off with its light shown
// and its name in the large title style; checking twice reports once and
// shows the checked style and background; the CHECKED property checks.
TEST(BaseTile, NewTileAndChecking)
{
    CTestTile tile(nullptr, "Gamma");
    EXPECT_EQ(tile.size(), QSize(88, 80));
    EXPECT_EQ(tile.objectName(), "CardLabel");
    EXPECT_FALSE(tile.IsChecked());
    EXPECT_FALSE(tile.property("bHover").toBool());
    EXPECT_FALSE(tile.IsSwitchOn());
    EXPECT_FALSE(tile.findChild<CSwitchLight*>()->isHidden());
    ASSERT_NE(Title(tile), nullptr);
    EXPECT_EQ(Title(tile)->objectName(), "LabelTitle");
    EXPECT_EQ(Title(tile)->text(), "Gamma");
    EXPECT_EQ(tile.statusTip(), "Gamma");
    EXPECT_EQ(Background(tile)->property("Status").toString(), "Normal");
    EXPECT_EQ(Title(tile)->property("Status").toString(), "UnChecked");

    QSignalSpy toggled(&tile, &CBaseTile::Toggled);
    tile.SetChecked(true);
    tile.SetChecked(true);
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_TRUE(toggled.last().at(0).toBool());
    EXPECT_EQ(Background(tile)->property("Status").toString(), "Checked");
    EXPECT_EQ(Title(tile)->property("Status").toString(), "Checked");
    tile.show();
    EXPECT_EQ(tile.grab().toImage().pixelColor(44, 40), QColor(38, 40, 44));
    EXPECT_FALSE(Background(tile)->graphicsEffect()->isEnabled());

    tile.setProperty("CHECKED", false);
    EXPECT_FALSE(tile.IsChecked());
    EXPECT_EQ(toggled.count(), 2);
    tile.grab();
    EXPECT_TRUE(Background(tile)->graphicsEffect()->isEnabled());

    // The main area is painted by the derived tile over its own rectangle.
    ASSERT_GT(tile.paints, 0);
    EXPECT_EQ(tile.painted, tile.GetMainWidgetRt());
    EXPECT_FALSE(tile.painted.isEmpty());
}

// Protects: hovering shows in an unchecked tile's background only; a
// checked tile stays "Checked" through enter and leave.
TEST(BaseTile, Hover)
{
    CTestTile tile(nullptr, "Gamma");
    SendEnterLeave(&tile, QEvent::Enter);
    EXPECT_TRUE(tile.IsHover());
    EXPECT_EQ(Background(tile)->property("Status").toString(), "Hover");
    SendEnterLeave(&tile, QEvent::Leave);
    EXPECT_EQ(Background(tile)->property("Status").toString(), "Normal");

    tile.SetChecked(true);
    SendEnterLeave(&tile, QEvent::Enter);
    EXPECT_EQ(Background(tile)->property("Status").toString(), "Checked");
    SendEnterLeave(&tile, QEvent::Leave);
    EXPECT_EQ(Background(tile)->property("Status").toString(), "Checked");
    EXPECT_FALSE(tile.IsHover());
}

// Protects: the switch: on and off reported, a tile that may not be enabled
// stays off and reports off (by call and by double click), double clicks
// can be switched off; a press reports the checked state and changes it not.
TEST(BaseTile, SwitchAndPresses)
{
    CTestTile tile(nullptr, "Gamma");
    tile.show();
    QSignalSpy switched(&tile, &CBaseTile::SignalSwitchChanged);
    QSignalSpy clicked(&tile, &CBaseTile::Clicked);

    tile.SetSwitchOn(true);
    EXPECT_TRUE(tile.IsSwitchOn());
    tile.SetSwitchOn(true);
    Send(&tile, QEvent::MouseButtonDblClick, {40, 40});
    EXPECT_FALSE(tile.IsSwitchOn());
    ASSERT_EQ(switched.count(), 2);
    EXPECT_TRUE(switched.at(0).at(0).toBool());
    EXPECT_FALSE(switched.at(1).at(0).toBool());

    tile.SetCanEnable(false);
    tile.SetSwitchOn(true);
    EXPECT_FALSE(tile.IsSwitchOn());
    Send(&tile, QEvent::MouseButtonDblClick, {40, 40});
    EXPECT_FALSE(tile.IsSwitchOn());
    ASSERT_EQ(switched.count(), 4);
    EXPECT_FALSE(switched.at(2).at(0).toBool());
    EXPECT_FALSE(switched.at(3).at(0).toBool());

    tile.SetCanEnable(true);
    tile.SetDoubleClick(false);
    Send(&tile, QEvent::MouseButtonDblClick, {40, 40});
    EXPECT_FALSE(tile.IsSwitchOn());
    EXPECT_EQ(switched.count(), 4);

    Send(&tile, QEvent::MouseButtonPress, {40, 40});
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_FALSE(clicked.last().at(0).toBool());
    EXPECT_FALSE(tile.IsChecked());
    tile.SetChecked(true);
    Send(&tile, QEvent::MouseButtonPress, {40, 40});
    EXPECT_TRUE(clicked.last().at(0).toBool());

    tile.SetSwitchVisible(false);
    EXPECT_TRUE(tile.findChild<CSwitchLight*>()->isHidden());
}

// Protects: the small title style and the status tip follow the name.
TEST(BaseTile, LabelName)
{
    CTestTile tile(nullptr, "Gamma");
    tile.SetLabelName("A", false);
    EXPECT_EQ(Title(tile)->objectName(), "LabelTitle_11px");
    EXPECT_EQ(Title(tile)->text(), "A");
    EXPECT_EQ(tile.statusTip(), "A");
    tile.SetLabelName("B", true);
    EXPECT_EQ(Title(tile)->objectName(), "LabelTitle");
}

// Protects: segment widths by position, 112 high, growing by tile width + 5
// per tile added once; removing shrinks by the same and the tile can come
// back.
TEST(PipelineBkLabel, Widths)
{
    struct Case {
        CPipelineBkLabel::EnPostion position;
        int width;
    } cases[] = {{CPipelineBkLabel::enPos_First, 29}, {CPipelineBkLabel::enPos_Middle, 32},
        {CPipelineBkLabel::enPos_Last, 29}};
    for (const Case& c : cases) {
        CPipelineBkLabel segment(nullptr, c.position, "Colour");
        EXPECT_EQ(segment.width(), c.width) << c.position;
        EXPECT_EQ(segment.height(), 112) << c.position;
    }

    CPipelineBkLabel middle(nullptr, CPipelineBkLabel::enPos_Middle, "Colour");
    auto* a = new CTestTile(nullptr, "A");
    auto* b = new CTestTile(nullptr, "B");
    middle.AddTile(a);
    middle.AddTile(b);
    middle.AddTile(a);
    EXPECT_EQ(middle.width(), 218);
    EXPECT_EQ(middle.GetTiles().size(), 2);

    middle.RemoveTile(b);
    EXPECT_EQ(middle.width(), 125);
    EXPECT_EQ(middle.GetShadowPlate(b), nullptr);
    EXPECT_TRUE(b->isHidden());
    EXPECT_TRUE(middle.isAncestorOf(b));
    middle.RemoveTile(b);
    CTestTile stranger(nullptr, "C");
    middle.RemoveTile(&stranger);
    EXPECT_EQ(middle.width(), 125);
    // Toggling the removed tile touches no deleted plate.
    b->SetChecked(true);
    b->SetChecked(false);

    middle.AddTile(b);
    EXPECT_EQ(middle.width(), 218);
    EXPECT_EQ(middle.GetTiles(), (QList<CBaseTile*>{a, b}));
    EXPECT_NE(middle.GetShadowPlate(b), nullptr);
}

// Protects: a tile's plate casts its shadow while the tile is unchecked
// and none while checked; the plate sits 3 pixels inside the tile.
TEST(PipelineBkLabel, ShadowFollowsChecking)
{
    CPipelineBkLabel segment(nullptr, CPipelineBkLabel::enPos_First, "Colour");
    auto* tile = new CTestTile(nullptr, "A");
    segment.AddTile(tile);
    segment.show();
    tqtest::ProcessEvents();
    QLabel* plate = segment.GetShadowPlate(tile);
    ASSERT_NE(plate, nullptr);
    ASSERT_NE(plate->graphicsEffect(), nullptr);
    EXPECT_TRUE(plate->graphicsEffect()->isEnabled());
    tile->SetChecked(true);
    EXPECT_FALSE(plate->graphicsEffect()->isEnabled());
    tile->SetChecked(false);
    EXPECT_TRUE(plate->graphicsEffect()->isEnabled());
    const QRect t = tile->geometry();
    EXPECT_EQ(plate->geometry(), QRect(t.x() + 3, t.y() + 3, t.width() - 3, t.height() - 3));
}

// Protects: only a press on the title reports Clicked(); presses on the
// tile row and double clicks do not; the band is painted between the ends.
TEST(PipelineBkLabel, TitlePressAndPaint)
{
    CPipelineBkLabel segment(nullptr, CPipelineBkLabel::enPos_Middle, "Colour");
    segment.AddTile(new CTestTile(nullptr, "A"));
    segment.show();
    tqtest::ProcessEvents();
    QSignalSpy clicked(&segment, &CPipelineBkLabel::Clicked);
    QLabel* title = segment.findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Colour");
    Send(&segment, QEvent::MouseButtonPress, title->geometry().center());
    EXPECT_EQ(clicked.count(), 1);
    Send(&segment, QEvent::MouseButtonPress, {segment.width() / 2, 100});
    Send(&segment, QEvent::MouseButtonDblClick, title->geometry().center());
    EXPECT_EQ(clicked.count(), 1);

    // An empty first segment: the band between its ends, edged in black.
    CPipelineBkLabel empty(nullptr, CPipelineBkLabel::enPos_First, "Empty");
    const QImage image = empty.grab().toImage();
    EXPECT_EQ(image.pixelColor(9, 50), QColor(0x26, 0x28, 0x2C));
    EXPECT_EQ(image.pixelColor(9, 1), QColor(Qt::black));
}

// Icon-and-text buttons: the horizontal button's width from its content,
// middle elision with the whole caption in the tip, the hide signal; the
// vertical tile's grey caption and wrapped height.
#include "TQCustomControl/IconTextHorButton.h"
#include "TQCustomControl/IconTextVerButton.h"

#include "support/gui/GuiTest.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

// Protects: without a fixed width the button is exactly icon, caption and
// the four gaps wide, and 28 high.
TEST(IconTextHorButton, WidthFollowsContent)
{
    CIconTextHorButton btn;
    btn.SetIcon(":/image/titlebar/close.svg");
    btn.SetText("Refresh");
    EXPECT_EQ(btn.Caption()->text(), "Refresh");
    EXPECT_EQ(btn.width(), 4 + 18 + 4 + btn.Caption()->minimumSizeHint().width() + 4);
    EXPECT_EQ(btn.minimumWidth(), btn.maximumWidth());
    EXPECT_EQ(btn.height(), 28);
    EXPECT_EQ(btn.objectName(), "ToolbarPushButton");
    btn.SetBoard(true);
    EXPECT_EQ(btn.objectName(), "ToolbarPushButtonBoard");
}

// Protects: with a fixed width a long caption keeps its start and end
// around an ellipsis and the tip holds it whole; one that fits has no tip.
TEST(IconTextHorButton, FixedWidthElidesInTheMiddle)
{
    CIconTextHorButton btn;
    btn.SetFixWidth(true);
    btn.SetLayout();
    btn.setFixedWidth(90);
    btn.show();
    tqtest::ProcessEvents();

    const QString longText = "Beginning of a very long caption that cannot fit at the End";
    btn.SetText(longText);
    const QString shown = btn.Caption()->text();
    EXPECT_TRUE(shown.startsWith("Beg")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("End")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_EQ(btn.Caption()->toolTip(), longText);
    EXPECT_EQ(btn.width(), 90) << "the owner's width stays";

    btn.SetText("OK");
    EXPECT_EQ(btn.Caption()->text(), "OK");
    EXPECT_TRUE(btn.Caption()->toolTip().isEmpty());
}

// Protects: SignalHide once per hide, not on a hide of a hidden button.
TEST(IconTextHorButton, HideSignalOncePerHide)
{
    CIconTextHorButton btn;
    btn.SetText("A");
    QSignalSpy spy(&btn, &CIconTextHorButton::SignalHide);
    btn.show();
    btn.hide();
    btn.hide();
    EXPECT_EQ(spy.count(), 1);
    btn.show();
    btn.hide();
    EXPECT_EQ(spy.count(), 2);
}

// Protects: the tile's caption is grey while disabled, normal again after;
// a click on the picture is reported; a long caption wraps into more lines.
TEST(IconTextVerButton, CaptionStateClickAndWrap)
{
    CIconTextVerButton tile(":/image/msgbox/information.svg", "Info");
    EXPECT_EQ(tile.width(), 76);
    EXPECT_EQ(tile.Button()->size(), QSize(76, 76));
    EXPECT_EQ(tile.Button()->iconSize(), QSize(32, 32));
    tile.setEnabled(false);
    EXPECT_EQ(tile.Caption()->objectName(), "GrayText");
    EXPECT_FALSE(tile.isEnabled());
    tile.setEnabled(true);
    EXPECT_EQ(tile.Caption()->objectName(), "NormalText");

    QSignalSpy clicks(&tile, &CIconTextVerButton::clicked);
    tile.show();
    QTest::mouseClick(tile.Button(), Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);

    CIconTextVerButton longTile(":/image/msgbox/information.svg", "Receiving card parameters and more");
    const int oneLine = tile.Caption()->height();
    EXPECT_EQ(longTile.Caption()->width(), 71);
    EXPECT_GT(longTile.Caption()->height(), oneLine);
}

// The property panel: its height in the modes, collapse and expand, the
// switch signals, the title-bar buttons, the flash, the spin-box wheel
// filter; and, in a column of panels, reordering by dragging, exclusive
// checking in button mode and the dialog that follows the main window.
#include "PropertyTestPanel.h"

#include "support/gui/GuiTest.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

void SendMouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButtons held,
    Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void DoubleClick(QWidget* target, QPoint pos)
{
    SendMouse(target, QEvent::MouseButtonDblClick, pos, Qt::LeftButton);
}

QAbstractButton* ButtonBar(CBaseProperty& panel)
{
    return dynamic_cast<QAbstractButton*>(panel.GetTitleBar(CBaseProperty::enMode_Button)->GetWidget());
}

// Three panels of 100 pixels in a column of a main window.
struct Column {
    Column()
    {
        auto* column = new QWidget;
        box = new QVBoxLayout(column);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        main.setCentralWidget(column);
        for (int i = 0; i < 3; ++i) {
            panels[i] = new CTestPanel(column, QString("Panel %1").arg(i + 1), 34);
            box->addWidget(panels[i]);
        }
        box->addStretch();
        main.resize(400, 600);
        main.move(100, 80);
        main.show();
        exposed = QTest::qWaitForWindowExposed(&main, 3000);
        tqtest::ProcessEvents();
    }
    // Layout index of each panel, in panel order.
    std::vector<int> Order() const
    {
        return {box->indexOf(panels[0]), box->indexOf(panels[1]), box->indexOf(panels[2])};
    }
    // A title drag of one panel, the mouse given in the column's
    // coordinates (the panel moves under it).
    void Press(CTestPanel* p, QPoint inColumn) { SendMouse(p, QEvent::MouseButtonPress, inColumn - p->pos(), Qt::LeftButton); }
    void Move(CTestPanel* p, QPoint inColumn) { SendMouse(p, QEvent::MouseMove, inColumn - p->pos(), Qt::LeftButton, Qt::NoButton); }
    void Release(CTestPanel* p, QPoint inColumn) { SendMouse(p, QEvent::MouseButtonRelease, inColumn - p->pos(), Qt::NoButton); }

    QMainWindow main;
    QVBoxLayout* box = nullptr;
    CTestPanel* panels[3] = {};
    bool exposed = false;
};

} // namespace

// Protects: the panel's height is its layout's minimum plus 10 (title strip
// and margins 44 + 12), 33 collapsed in any mode, and back when expanded;
// expanding before any layout only lowers the panel.
TEST(BaseProperty, HeightExpandedAndCollapsed)
{
    QWidget owner;
    CTestPanel panel(&owner, "Gain", 100);
    EXPECT_EQ(panel.height(), 166);
    EXPECT_EQ(panel.minimumHeight(), 166);
    panel.Collapse();
    EXPECT_EQ(panel.height(), 33);
    EXPECT_FALSE(panel.IsExpanded());
    panel.ExpandAll();
    EXPECT_EQ(panel.height(), 166);

    panel.SetMode(CBaseProperty::enMode_Tab);
    panel.Collapse();
    EXPECT_EQ(panel.height(), 33);
    panel.ExpandAll();
    EXPECT_EQ(panel.height(), 166);

    CBaseProperty bare(&owner, "Bare");
    const int before = bare.height();
    bare.ExpandAll();
    EXPECT_EQ(bare.height(), before);
}

// Protects: a double click on the normal title toggles the content and
// reports the height change once; in tab or button mode, or below the
// title, nothing happens; a panel that bans the mouse ignores it.
TEST(BaseProperty, DoubleClickOnTheTitle)
{
    QWidget owner;
    CTestPanel panel(&owner, "Gain", 100);
    panel.resize(200, panel.height());
    owner.show();
    QSignalSpy changed(&panel, &CBaseProperty::SignalChangeHeight);
    DoubleClick(&panel, QPoint(20, 10));
    EXPECT_EQ(panel.height(), 33);
    EXPECT_EQ(changed.count(), 1);
    DoubleClick(&panel, QPoint(20, 31));
    EXPECT_EQ(panel.height(), 166);
    EXPECT_EQ(changed.count(), 2);
    DoubleClick(&panel, QPoint(20, 60));
    EXPECT_EQ(panel.height(), 166);
    EXPECT_EQ(changed.count(), 2);

    panel.SetMode(CBaseProperty::enMode_Tab);
    DoubleClick(&panel, QPoint(20, 10));
    EXPECT_EQ(panel.height(), 166);
    panel.SetMode(CBaseProperty::enMode_Button);
    DoubleClick(&panel, QPoint(20, 10));
    EXPECT_EQ(panel.height(), 33);
    EXPECT_EQ(changed.count(), 2);

    panel.SetMode(CBaseProperty::enMode_Normal);
    EXPECT_EQ(panel.height(), 166);
    panel.SetBanMouseEvent(true);
    DoubleClick(&panel, QPoint(20, 10));
    EXPECT_EQ(panel.height(), 166);
    EXPECT_EQ(changed.count(), 2);
}

// Protects: button mode remembers the mode before it; leaving it by
// SetButtonMode(false) unchecks the button and returns there; the title bar
// shown follows the mode.
TEST(BaseProperty, ButtonModeReturnsToTheLastMode)
{
    QWidget owner;
    CTestPanel panel(&owner, "Gain", 100);
    owner.show();
    panel.SetMode(CBaseProperty::enMode_Tab);
    panel.SetMode(CBaseProperty::enMode_Button);
    EXPECT_EQ(panel.height(), 33);
    EXPECT_TRUE(panel.GetTitleBar(CBaseProperty::enMode_Button)->GetWidget()->isVisible());
    EXPECT_FALSE(panel.GetTitleBar(CBaseProperty::enMode_Tab)->GetWidget()->isVisible());
    panel.SetCheck(true);
    EXPECT_TRUE(ButtonBar(panel)->isChecked());

    panel.SetButtonMode(false);
    EXPECT_EQ(panel.GetMode(), CBaseProperty::enMode_Tab);
    EXPECT_FALSE(ButtonBar(panel)->isChecked());
    EXPECT_EQ(panel.height(), 166);
    EXPECT_TRUE(panel.GetTitleBar(CBaseProperty::enMode_Tab)->GetWidget()->isVisible());
    EXPECT_FALSE(panel.GetTitleBar(CBaseProperty::enMode_Normal)->GetWidget()->isVisible());

    panel.SetButtonMode(true);
    EXPECT_EQ(panel.GetMode(), CBaseProperty::enMode_Button);
    panel.SetButtonMode(false);
    EXPECT_EQ(panel.GetMode(), CBaseProperty::enMode_Tab);
    EXPECT_EQ(panel.GetTitleBarUnKown(7), panel.GetTitleBar(CBaseProperty::enMode_Normal));
}

// Protects (mended): SetSwitchOn reports SignalSwitch once whether or not
// the switch moves; a blocked panel lets only SignalSwitchOn through; the
// user's toggle in the title bar is reported once.
TEST(BaseProperty, SwitchSignals)
{
    QWidget owner;
    CTestPanel panel(&owner, "Gain", 100);
    QSignalSpy switched(&panel, &CBaseProperty::SignalSwitch);
    QSignalSpy switchedOn(&panel, &CBaseProperty::SignalSwitchOn);
    ASSERT_FALSE(panel.IsSwitchOn());

    panel.SetSwitchOn(true);
    EXPECT_EQ(switched.count(), 1);
    EXPECT_TRUE(panel.IsSwitchOn());
    panel.SetSwitchOn(true);
    EXPECT_EQ(switched.count(), 2);
    EXPECT_EQ(switchedOn.count(), 0);

    panel.BlockSignals(true);
    panel.SetSwitchOn(false);
    panel.BlockSignals(false);
    EXPECT_EQ(switched.count(), 2);
    ASSERT_EQ(switchedOn.count(), 1);
    EXPECT_FALSE(switchedOn.last().at(0).toBool());
    EXPECT_FALSE(panel.signalsBlocked());

    // The user's click on the switch.
    QList<QAbstractButton*> buttons = panel.findChildren<QAbstractButton*>("BGTransparent");
    ASSERT_EQ(buttons.size(), 1);
    buttons.first()->click();
    EXPECT_EQ(switched.count(), 3);
    EXPECT_TRUE(switched.last().at(0).toBool());

    QSignalSpy enabled(&panel, &CBaseProperty::SignalEnable);
    panel.SetSwitchEnable(false);
    ASSERT_EQ(enabled.count(), 1);
    EXPECT_FALSE(panel.GetTitleStatus().bSwitchEnable);
}

// Protects: the title-bar buttons: reset and pin report, close closes a
// shown panel (out of its parent's layout) and reports, a hidden panel
// reports nothing; other ids do nothing; tool widgets are listed once.
TEST(BaseProperty, TitleBarButtons)
{
    QWidget owner;
    auto* box = new QVBoxLayout(&owner);
    CTestPanel* panel = new CTestPanel(&owner, "Gain", 100);
    box->addWidget(panel);
    QSignalSpy reset(panel, &CBaseProperty::SignalReset);
    QSignalSpy pin(panel, &CBaseProperty::SignalPin);
    QSignalSpy closed(panel, &CBaseProperty::SignalClose);

    panel->DealTitleBar(0);
    panel->DealTitleBar(1);
    panel->DealTitleBar(3);
    panel->DealTitleBar(2);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(pin.count(), 1);
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(box->indexOf(panel), 0);

    owner.show();
    panel->DealTitleBar(2);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(box->indexOf(panel), -1);

    QWidget tool;
    panel->AddToolBtn(&tool);
    panel->AddToolBtn(&tool);
    EXPECT_EQ(panel->GetAddToTitleBtn().size(), 1);
    panel->AddToolBtn(nullptr);
    EXPECT_EQ(panel->GetAddToTitleBtn().size(), 1);

    // Without a parent the panel still closes.
    CTestPanel alone(nullptr, "Alone", 10);
    alone.show();
    alone.Close(false);
    EXPECT_FALSE(alone.isVisible());
}

// Protects: a flash paints #2F3237 over the panel and fades back to
// #1C1E21 in 17 ticks of its timer.
TEST(BaseProperty, FlashFadesIn17Ticks)
{
    QWidget owner;
    CTestPanel panel(&owner, "Gain", 100);
    panel.resize(200, panel.height());
    auto pixel = [&]() { return panel.grab().toImage().pixelColor(4, 60); };
    EXPECT_EQ(pixel(), QColor(0x1C, 0x1E, 0x21));
    QTimer* timer = panel.findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(timer, nullptr);
    panel.Splash();
    EXPECT_EQ(pixel(), QColor(0x2F, 0x32, 0x37));
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 10);
    for (int tick = 1; tick <= 16; ++tick)
        QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_NE(pixel(), QColor(0x1C, 0x1E, 0x21));
    EXPECT_TRUE(timer->isActive());
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(pixel(), QColor(0x1C, 0x1E, 0x21));
    EXPECT_FALSE(timer->isActive());
}

// Protects: a wheel over a filtered spin box without focus leaves its value
// and is passed on; with focus the spin box takes it.
TEST(BaseProperty, WheelOverUnfocusedSpinBox)
{
    QWidget owner;
    CTestPanel panel(&owner, "Gain", 100);
    auto* spin = new QDoubleSpinBox(panel.content);
    spin->setRange(0, 100);
    spin->setValue(50);
    spin->installEventFilter(&panel);
    auto wheel = [&]() {
        QWheelEvent event(QPointF(5, 5), QPointF(spin->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, 120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(spin, &event);
        return event.isAccepted();
    };
    ASSERT_FALSE(spin->hasFocus());
    EXPECT_FALSE(wheel());
    EXPECT_EQ(spin->value(), 50);

    owner.show();
    owner.activateWindow();
    spin->setFocus();
    if (!tqtest::WaitFor([&]() { return spin->hasFocus(); }, 1000))
        GTEST_SKIP() << "the platform gives no keyboard focus";
    wheel();
    EXPECT_NE(spin->value(), 50);
}

// Protects: the row helper's stretches by flag (1 before, 16 between, 256
// after) around the widgets given.
TEST(BaseProperty, LeftToRightRow)
{
    struct Case {
        int flags;
        bool withLeft, withRight;
        int count;
        int leftIndex, rightIndex;
    } cases[] = {
        {0, true, true, 2, 0, 1},
        {1, true, true, 3, 1, 2},
        {16, true, true, 3, 0, 2},
        {256, true, true, 3, 0, 1},
        {1 | 16 | 256, true, true, 5, 1, 3},
        {16, false, true, 2, -1, 1},
        {1 | 256, false, false, 2, -1, -1},
    };
    for (const Case& c : cases) {
        QWidget left, right;
        QHBoxLayout* row = CBaseProperty::GetLeft2RightLayout(c.withLeft ? &left : nullptr,
            c.withRight ? &right : nullptr, c.flags);
        EXPECT_EQ(row->count(), c.count) << c.flags;
        EXPECT_EQ(row->indexOf(&left), c.leftIndex) << c.flags;
        EXPECT_EQ(row->indexOf(&right), c.rightIndex) << c.flags;
        EXPECT_EQ(row->spacing(), 0);
        EXPECT_EQ(row->contentsMargins(), QMargins());
        delete row;
    }
}

// Protects: a drag starts beyond a Manhattan distance of 4; dragging the
// third panel up over the second's middle row sends the second down by the
// dragged height, and the release writes order 1, 3, 2 and reports once.
TEST(PropertyDrag, TradePlacesAndReorder)
{
    Column col;
    ASSERT_TRUE(col.exposed);
    CTestPanel* third = col.panels[2];
    CTestPanel* second = col.panels[1];
    ASSERT_EQ(third->y(), 200);
    ASSERT_EQ(third->height(), 100);
    QSignalSpy exchanged(third, &CBaseProperty::SignalExchangedPos);

    col.Press(third, {50, 210});
    col.Move(third, {52, 212});
    EXPECT_EQ(third->y(), 200);
    col.Move(third, {50, 150});
    EXPECT_EQ(third->y(), 140);
    EXPECT_EQ(second->y(), 100);
    col.Move(third, {50, 110});
    EXPECT_EQ(third->y(), 100);
    EXPECT_EQ(second->y(), 200);
    col.Release(third, {50, 110});
    EXPECT_EQ(exchanged.count(), 1);
    EXPECT_EQ(col.Order(), (std::vector<int>{0, 2, 1}));
    tqtest::ProcessEvents();
    EXPECT_EQ(third->y(), 100);
    EXPECT_EQ(second->y(), 200);
}

// Protects: a move of (2, 2) is no drag, (3, 2) is; a drag that followed
// the mouse without a trade still reports once and keeps the order.
TEST(PropertyDrag, ThresholdAndDragWithoutTrade)
{
    Column col;
    ASSERT_TRUE(col.exposed);
    CTestPanel* second = col.panels[1];
    QSignalSpy exchanged(second, &CBaseProperty::SignalExchangedPos);
    col.Press(second, {50, 110});
    col.Move(second, {52, 112});
    EXPECT_EQ(second->y(), 100);
    col.Release(second, {52, 112});
    EXPECT_EQ(exchanged.count(), 0);

    col.Press(second, {50, 110});
    col.Move(second, {53, 112});
    EXPECT_EQ(second->y(), 102);
    col.Release(second, {53, 112});
    EXPECT_EQ(exchanged.count(), 1);
    EXPECT_EQ(col.Order(), (std::vector<int>{0, 1, 2}));
}

// Protects: the last panel dragged down snaps under its neighbour and the
// release says nothing; the first panel dragged above the top stops at 0.
TEST(PropertyDrag, SnapBelowAndStopAtTop)
{
    Column col;
    ASSERT_TRUE(col.exposed);
    CTestPanel* first = col.panels[0];
    CTestPanel* third = col.panels[2];
    QSignalSpy thirdExchanged(third, &CBaseProperty::SignalExchangedPos);
    col.Press(third, {50, 210});
    col.Move(third, {50, 260});
    EXPECT_EQ(third->y(), 200);
    col.Move(third, {50, 330});
    EXPECT_EQ(third->y(), 200);
    col.Release(third, {50, 330});
    EXPECT_EQ(thirdExchanged.count(), 0);

    col.Press(first, {50, 10});
    col.Move(first, {50, -40});
    EXPECT_EQ(first->y(), 0);
    col.Release(first, {50, -40});
    EXPECT_EQ(col.Order(), (std::vector<int>{0, 1, 2}));
}

// Protects: a click on a panel in button mode checks it and unchecks every
// other panel of the column.
TEST(PropertyDrag, ButtonModeClickChecksOne)
{
    Column col;
    ASSERT_TRUE(col.exposed);
    for (CTestPanel* p : col.panels)
        p->SetMode(CBaseProperty::enMode_Button);
    tqtest::ProcessEvents();
    for (int clicked : {1, 0, 2}) {
        CTestPanel* p = col.panels[clicked];
        SendMouse(p, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
        SendMouse(p, QEvent::MouseButtonRelease, QPoint(10, 10), Qt::NoButton);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ButtonBar(*col.panels[i])->isChecked(), i == clicked) << clicked << " " << i;
    }
    // Hiding a panel unchecks it.
    col.panels[2]->hide();
    EXPECT_FALSE(ButtonBar(*col.panels[2])->isChecked());
}

// Protects: a bound, shown dialog stays left of the panel's button bar,
// level with its top (for the first panel of the layout, with its bottom
// row), also after the main window moves.
TEST(PropertyDrag, BoundDialogFollowsTheMainWindow)
{
    Column col;
    ASSERT_TRUE(col.exposed);
    for (int index : {1, 0}) {
        CTestPanel* panel = col.panels[index];
        QDialog dialog;
        dialog.resize(120, 60);
        panel->BindDailog(&dialog);
        EXPECT_EQ(panel->GetBindDailog(), &dialog);
        EXPECT_EQ(panel->connectUpdates, 1);
        dialog.show();
        panel->MoveDialog();
        const QWidget* bar = panel->GetTitleBar(CBaseProperty::enMode_Button)->GetWidget();
        auto anchor = [&]() {
            return panel->mapToGlobal(QPoint(bar->x(), index == 0 ? bar->y() + bar->height() - 1 : bar->y()));
        };
        EXPECT_EQ(dialog.x() + dialog.width(), anchor().x()) << index;
        EXPECT_EQ(dialog.y(), anchor().y()) << index;

        col.main.move(col.main.pos() + QPoint(30, 20));
        EXPECT_TRUE(tqtest::WaitFor([&]() { return dialog.y() == anchor().y(); }, 2000)) << index;
        EXPECT_EQ(dialog.x() + dialog.width(), anchor().x()) << index;
        panel->CloseBindDialog();
        EXPECT_FALSE(dialog.isVisible());
        panel->BindDailog(nullptr);
        panel->connectUpdates = 0;
    }
}

// Protects (mended): placing the dialog while no panel is first in the
// layout (here during a drag, as the main window moves) adds no empty entry
// to the panel map, so the release reorders only panels and the heading
// stays first.
TEST(PropertyDrag, PlacementAddsNoEmptyEntry)
{
    Column col;
    ASSERT_TRUE(col.exposed);
    auto* heading = new QLabel("Heading");
    heading->setFixedHeight(20);
    col.box->insertWidget(0, heading);
    tqtest::ProcessEvents();
    CTestPanel* second = col.panels[1];
    QSignalSpy exchanged(second, &CBaseProperty::SignalExchangedPos);
    QDialog dialog;
    dialog.resize(120, 60);
    second->BindDailog(&dialog);
    dialog.show();
    const int y = second->y();
    col.Press(second, {50, y + 10});
    col.Move(second, {50, y + 3});
    const QPoint before = dialog.pos();
    col.main.move(col.main.pos() + QPoint(10, 10));
    EXPECT_TRUE(tqtest::WaitFor([&]() { return dialog.pos() != before; }, 2000));
    col.Release(second, {50, y + 3});
    EXPECT_EQ(exchanged.count(), 1);
    EXPECT_EQ(col.box->indexOf(heading), 0);
    EXPECT_EQ(col.Order(), (std::vector<int>{1, 2, 3}));
    second->BindDailog(nullptr);
}

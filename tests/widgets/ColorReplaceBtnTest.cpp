// The colour replace button: change signals, the colour taken from its
// dialog, where the dialog opens, the opacity row, and the eyedropper.
#include "TQCustomControl/ColorReplaceBtn.h"

#include "ScriptedColorPick.h"
#include "TQCustomControl/ColorDialog.h"
#include "TQCustomControl/PureImageBtn.h"
#include "support/gui/GuiTest.h"

#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

// Protects: only a different colour is announced, before it is stored; a
// colour at 50 % chosen in the dialog reaches the button opaque, once, after
// the event loop turns.
TEST(ColorReplaceBtn, ColourChanges)
{
    CColorReplaceBtn btn;
    EXPECT_EQ(btn.GetCurrentColor(), QColor(0, 0, 0));
    QColor seenDuringSignal;
    QObject::connect(&btn, &CColorReplaceBtn::SignalColorChanged, &btn,
                     [&]() { seenDuringSignal = btn.GetCurrentColor(); });
    QSignalSpy spy(&btn, &CColorReplaceBtn::SignalColorChanged);
    btn.SetCurrentColor(QColor(0, 0, 0));
    EXPECT_EQ(spy.count(), 0);
    btn.SetCurrentColor(QColor(10, 20, 30));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(seenDuringSignal, QColor(0, 0, 0));
    EXPECT_EQ(btn.GetCurrentColor(), QColor(10, 20, 30));

    btn.click();
    CColorDialog* dialog = btn.ColorDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetCurColor(), QColor(10, 20, 30));
    dialog->SpinBox(CColorDialog::enID_Opacity)->setValue(50);
    dialog->SpinBox(CColorDialog::enID_Red)->setValue(200);
    EXPECT_EQ(spy.count(), 1); // queued
    EXPECT_EQ(btn.GetCurrentColor(), QColor(10, 20, 30));
    // The opacity edit arrives as the same opaque colour (nothing to
    // announce), the red edit as a new one.
    ASSERT_TRUE(tqtest::WaitFor([&]() { return spy.count() == 2; }, 1000));
    tqtest::ProcessEvents();
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).value<QColor>(), QColor(200, 20, 30));
    EXPECT_EQ(btn.GetCurrentColor(), QColor(200, 20, 30));
    EXPECT_EQ(btn.GetCurrentColor().alpha(), 255);
    dialog->close();
    tqtest::ProcessEvents();
    EXPECT_EQ(spy.count(), 2);

    // Painted swatch in the button's left part.
    QImage image(btn.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    btn.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(image.pixel(20, 12), qRgb(200, 20, 30));
}

// Protects: the dialog's corner for the four positions, in the parent's
// coordinates mapped to global ones (buttons placed so that each dialog
// lies on the 800 x 600 test screen); a dialog that would reach below the
// screen is moved up onto it; the opacity choice made before the first
// click and ignored after it; a button without a parent widget.
TEST(ColorReplaceBtn, DialogPlacement)
{
    QWidget parent;
    parent.setGeometry(30, 40, 800, 600);
    auto* low = new CColorReplaceBtn(&parent);
    low->setGeometry(400, 520, 64, 24);
    auto* high = new CColorReplaceBtn(&parent);
    high->setGeometry(400, 5, 64, 24);
    auto* bottom = new CColorReplaceBtn(&parent);
    bottom->setGeometry(400, 500, 64, 24);
    parent.show();
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 800, 600));
    struct Case { CColorReplaceBtn* btn; int pos; QPoint at; } cases[] = {
        {low, 0, {120, -6}}, {low, 1, {463, -6}}, {high, 2, {120, 5}}, {high, 3, {463, 5}}, {low, 7, {120, -6}},
        // Below the button it would end at 1088: it ends at the screen's bottom.
        {bottom, 3, {463, 600 - 549 - 40}}};
    for (const Case& c : cases) {
        c.btn->SetShowPos(c.pos);
        c.btn->click();
        ASSERT_NE(c.btn->ColorDialog(), nullptr);
        EXPECT_EQ(c.btn->ColorDialog()->height(), 549);
        EXPECT_EQ(c.btn->ColorDialog()->pos(), parent.mapToGlobal(c.at)) << c.pos;
        c.btn->ColorDialog()->close();
    }
    low->SetShowOpacity(false); // the dialog exists: nothing changes
    low->click();
    EXPECT_EQ(low->ColorDialog()->height(), 549);
    low->ColorDialog()->close();

    auto* lean = new CColorReplaceBtn(&parent);
    lean->setGeometry(400, 520, 64, 24);
    lean->SetShowOpacity(false);
    lean->click();
    EXPECT_EQ(lean->ColorDialog()->height(), 449);
    EXPECT_EQ(lean->ColorDialog()->pos(), parent.mapToGlobal(QPoint(120, 94)));
    lean->ColorDialog()->close();

    CColorReplaceBtn alone;
    alone.move(500, 560);
    alone.show();
    alone.click();
    const QPoint corner = alone.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(alone.ColorDialog()->pos(), corner + QPoint(-280, 23 - 549));
    alone.ColorDialog()->close();
}

// Protects: a click on the dropper picks from the screen and opens no
// dialog; a pick without a sample changes nothing.
TEST(ColorReplaceBtn, Dropper)
{
    QWidget parent;
    auto* btn = new CColorReplaceBtn(&parent);
    parent.show();
    ScriptedColorPick pick;
    pick.answer = []() { return QColor(1, 2, 3); };
    QSignalSpy spy(btn, &CColorReplaceBtn::SignalColorChanged);
    CPureImageBtn* dropper = btn->DropperButton();
    QTest::mouseClick(dropper, Qt::LeftButton, Qt::NoModifier, dropper->rect().center());
    EXPECT_EQ(pick.calls, 1);
    EXPECT_EQ(btn->ColorDialog(), nullptr);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(btn->GetCurrentColor(), QColor(1, 2, 3));

    pick.answer = nullptr;
    QTest::mouseClick(dropper, Qt::LeftButton, Qt::NoModifier, dropper->rect().center());
    EXPECT_EQ(pick.calls, 2);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(btn->GetCurrentColor(), QColor(1, 2, 3));
    EXPECT_EQ(btn->ColorDialog(), nullptr);
}

// The colour dialog and its swatch: every control following a colour, the
// handlers of the hexadecimal field, the wheel, the sliders and the opacity,
// the pages, the opacity row, the eyedropper and the hide signal.
#include "TQCustomControl/ColorDialog.h"

#include "ScriptedColorPick.h"
#include "TQCustomControl/ColorVectorView.h"
#include "TQCustomControl/CustomSlider.h"
#include "TQCustomControl/PureImageBtn.h"
#include "TQCustomControl/Separator.h"
#include "color/ColorShowWidget.h"
#include "support/gui/GuiTest.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using D = CColorDialog;

void ClickWheel(CColorVectorView* view, QPoint pos)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), view->mapToGlobal(pos), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pos), view->mapToGlobal(pos), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &release);
}

void EnterHex(D& dialog, const QString& text)
{
    dialog.HexEdit()->setText(text);
    emit dialog.HexEdit()->editingFinished();
}

bool RowShown(D& dialog, int id)
{
    return !dialog.Label(id)->isHidden() && !dialog.SpinBox(id)->isHidden() && !dialog.Slider(id)->isHidden();
}

} // namespace

// Protects: one colour set quietly reaches every row, the field and the
// grooves, with the hue on its 359 scale (box rounded, slider truncated).
TEST(ColorDialog, SetCurColorFillsEveryControl)
{
    D dialog;
    QSignalSpy spy(&dialog, &D::ColorChanged);
    dialog.SetCurColor(QColor(0, 255, 0), false);
    EXPECT_EQ(spy.count(), 0);
    struct Row { int id; double box; int slider; } rows[] = {
        {D::enID_Red, 0, 0}, {D::enID_Green, 255, 255}, {D::enID_Blue, 0, 0},
        {D::enID_Hue, 120, 119}, {D::enID_Saturation, 100, 100}, {D::enID_Brightness, 100, 100},
        {D::enID_Cyan, 100, 100}, {D::enID_Magenta, 0, 0}, {D::enID_Yellow, 100, 100},
        {D::enID_Black, 0, 0}, {D::enID_Opacity, 100, 100}};
    for (const Row& r : rows) {
        EXPECT_EQ(dialog.SpinBox(r.id)->value(), r.box) << r.id;
        EXPECT_EQ(dialog.Slider(r.id)->value(), r.slider) << r.id;
    }
    EXPECT_EQ(dialog.HexEdit()->text(), "#00FF00");
    EXPECT_NE(dialog.Slider(D::enID_Red)->styleSheet().indexOf("stop: 0 #00ff00,stop: 1 #ffff00,"), -1)
        << dialog.Slider(D::enID_Red)->styleSheet().toStdString();
    EXPECT_EQ(dialog.GetCurColor(), QColor(0, 255, 0));

    // An invalid colour changes nothing.
    dialog.SetCurColor(QColor(), true);
    EXPECT_EQ(dialog.GetCurColor(), QColor(0, 255, 0));
    EXPECT_EQ(spy.count(), 0);

    // Greys show hue 0.
    dialog.SetCurColor(QColor(90, 90, 90), false);
    EXPECT_EQ(dialog.SpinBox(D::enID_Hue)->value(), 0);
    EXPECT_EQ(dialog.Slider(D::enID_Hue)->value(), 0);
}

// Protects: any text in the hexadecimal field ends in a valid colour at the
// current opacity, shown in upper case; an empty field changes nothing.
TEST(ColorDialog, HexadecimalField)
{
    D dialog;
    dialog.SetCurColor(QColor(10, 20, 30), false);
    dialog.SpinBox(D::enID_Opacity)->setValue(50);
    ASSERT_NEAR(dialog.GetCurColor().alphaF(), 0.5, 1e-4);
    struct Case { const char* text; QColor rgb; const char* shown; } cases[] = {
        {"00ff00", QColor(0, 255, 0), "#00FF00"},
        {"#12", QColor(255, 255, 255), "#FFFFFF"},
        {"#a0b1c2", QColor(0xa0, 0xb1, 0xc2), "#A0B1C2"},
        {"not a colour at all", QColor(255, 255, 255), "#FFFFFF"},
        {"#80123456", QColor(0x12, 0x34, 0x56), "#123456"},
    };
    for (const Case& c : cases) {
        QSignalSpy spy(&dialog, &D::ColorChanged);
        EnterHex(dialog, c.text);
        ASSERT_EQ(spy.count(), 1) << c.text;
        const QColor got = spy.last().at(0).value<QColor>();
        EXPECT_EQ(got.rgb(), c.rgb.rgb()) << c.text;
        EXPECT_NEAR(got.alphaF(), 0.5, 1e-4) << c.text;
        EXPECT_EQ(dialog.HexEdit()->text(), c.shown);
    }
    QSignalSpy spy(&dialog, &D::ColorChanged);
    const QColor before = dialog.GetCurColor();
    EnterHex(dialog, "");
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(dialog.GetCurColor(), before);
}

// Protects: the wheel keeps the brightness, except from black, which gives
// full brightness; the opacity stays.
TEST(ColorDialog, WheelKeepsBrightness)
{
    D dialog;
    struct Case { QColor start; double value; } cases[] = {
        {QColor(0, 0, 0), 1.0}, {QColor::fromHsvF(0, 0, 0.5), 0.5}};
    for (const Case& c : cases) {
        dialog.SetCurColor(c.start, false);
        QSignalSpy spy(&dialog, &D::ColorChanged);
        ClickWheel(dialog.VectorView(), QPoint(120, 5)); // 12 o'clock: hue 90
        ASSERT_EQ(spy.count(), 1);
        const QColor got = dialog.GetCurColor();
        EXPECT_NEAR(got.valueF(), c.value, 0.005);
        EXPECT_NEAR(got.hsvHueF(), 0.25, 0.005);
        EXPECT_NEAR(got.hsvSaturationF(), 1.0, 0.005);
        EXPECT_EQ(dialog.SpinBox(D::enID_Brightness)->value(), std::round(c.value * 100));
    }
}

// Protects: a dragged channel slider drives every other control but is
// never set by the update while held; the opacity keeps R, G and B.
TEST(ColorDialog, SlidersAndOpacity)
{
    D dialog;
    dialog.SetCurColor(QColor(10, 20, 30), false);
    CCustomSlider* red = dialog.Slider(D::enID_Red);
    red->setSliderDown(true);
    ASSERT_TRUE(red->IsPressed());
    QSignalSpy spy(&dialog, &D::ColorChanged);
    red->setValue(200);
    ASSERT_GE(spy.count(), 1);
    EXPECT_EQ(dialog.GetCurColor(), QColor(200, 20, 30));
    EXPECT_EQ(dialog.SpinBox(D::enID_Red)->value(), 200);
    EXPECT_EQ(dialog.HexEdit()->text(), "#C8141E");
    EXPECT_EQ(dialog.Slider(D::enID_Cyan)->value(), 0);
    EXPECT_EQ(dialog.SpinBox(D::enID_Magenta)->value(), std::round(QColor(200, 20, 30).magentaF() * 100));
    // While held, an update leaves it under the pointer.
    dialog.SetCurColor(QColor(0, 0, 255), false);
    EXPECT_EQ(red->value(), 200);
    EXPECT_EQ(dialog.Slider(D::enID_Blue)->value(), 255);
    red->setSliderDown(false);

    dialog.SetCurColor(QColor(10, 20, 30), false);
    dialog.SpinBox(D::enID_Opacity)->setValue(40);
    const QColor got = dialog.GetCurColor();
    EXPECT_EQ(got.red(), 10);
    EXPECT_EQ(got.green(), 20);
    EXPECT_EQ(got.blue(), 30);
    EXPECT_NEAR(got.alphaF(), 0.4, 1e-4);
    // Another channel keeps the opacity of the Opacity box.
    dialog.SpinBox(D::enID_Hue)->setValue(0);
    EXPECT_NEAR(dialog.GetCurColor().alphaF(), 0.4, 1e-4);
}

// Protects: the pages and the model rows, the CMYK choice surviving a page
// change, and the opacity row with the dialog's height.
TEST(ColorDialog, PagesAndOpacityRow)
{
    D dialog;
    EXPECT_EQ(dialog.height(), 549);
    EXPECT_FALSE(dialog.VectorView()->isHidden());
    for (int id = D::enID_Red; id <= D::enID_Saturation; ++id)
        EXPECT_FALSE(RowShown(dialog, id)) << id;
    EXPECT_TRUE(RowShown(dialog, D::enID_Brightness));

    dialog.ToolButton(D::enID_Custom)->click();
    EXPECT_TRUE(dialog.VectorView()->isHidden());
    EXPECT_TRUE(RowShown(dialog, D::enID_Red));
    dialog.Action(D::enID_CMYK)->trigger();
    const auto onlyCmyk = [&dialog]() {
        for (int id = D::enID_Red; id <= D::enID_Brightness; ++id)
            EXPECT_EQ(RowShown(dialog, id), id >= D::enID_Cyan && id <= D::enID_Black) << id;
    };
    onlyCmyk();
    dialog.ToolButton(D::enID_Standard)->click();
    EXPECT_FALSE(RowShown(dialog, D::enID_Cyan));
    dialog.ToolButton(D::enID_Custom)->click();
    onlyCmyk();

    dialog.SetShowOpacity(false);
    EXPECT_EQ(dialog.height(), 449);
    EXPECT_FALSE(RowShown(dialog, D::enID_Opacity));
    EXPECT_TRUE(dialog.Label(D::enID_Opacity)->isHidden());
    EXPECT_FALSE(dialog.Separator()->isHidden());
    dialog.SetShowOpacity(true);
    EXPECT_EQ(dialog.height(), 549);
    EXPECT_TRUE(RowShown(dialog, D::enID_Opacity));
}

// Protects: while the eyedropper runs the dialog refuses a close and does
// not report a hide; its colour takes the Opacity box's alpha; a pick
// without a sample changes nothing; every other hide is reported once.
TEST(ColorDialog, EyedropperAndHide)
{
    D dialog;
    dialog.SetCurColor(QColor(1, 2, 3, 51), false); // opacity 20
    dialog.show();
    ASSERT_TRUE(dialog.isVisible());
    QSignalSpy hides(&dialog, &D::ColorHide);
    QSignalSpy changes(&dialog, &D::ColorChanged);
    ScriptedColorPick pick;
    pick.answer = [&dialog]() {
        EXPECT_TRUE(dialog.IsPicking());
        EXPECT_FALSE(dialog.close());
        EXPECT_TRUE(dialog.isVisible());
        return QColor(100, 150, 200);
    };
    dialog.ToolButton(D::enID_Dropper)->click();
    EXPECT_EQ(pick.calls, 1);
    EXPECT_EQ(hides.count(), 0);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(dialog.GetCurColor().rgb(), QColor(100, 150, 200).rgb());
    EXPECT_NEAR(dialog.GetCurColor().alphaF(), 0.2, 1e-4);

    pick.answer = nullptr; // ended without a sample
    dialog.ToolButton(D::enID_Dropper)->click();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(dialog.GetCurColor().rgb(), QColor(100, 150, 200).rgb());

    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(hides.count(), 1);
    dialog.show();
    dialog.hide();
    EXPECT_EQ(hides.count(), 2);
}

// Protects: the swatch: opaque colour in the upper-left half, the colour
// with its alpha over the 4-pixel checkerboard in the lower-right half.
TEST(ColorDialog, SwatchHalves)
{
    CColorShowWidget swatch;
    swatch.setFixedSize(52, 28);
    EXPECT_EQ(swatch.GetColor(), QColor(255, 255, 255, 127));
    QImage image(52, 28, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    swatch.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const auto blend = [](int under) { return under + (255 - under) * 127.0 / 255.0; };
    EXPECT_EQ(image.pixel(8, 6), qRgb(255, 255, 255));
    struct Case { QPoint at; int under; } cases[] = {
        {{40, 20}, 224}, // cell (10, 5): odd
        {{44, 20}, 253}, // cell (11, 5): even
        {{45, 17}, 224}, // cell (11, 4): odd
    };
    for (const Case& c : cases) {
        const QRgb px = image.pixel(c.at);
        EXPECT_NEAR(qRed(px), blend(c.under), 1.5) << c.at.x() << "," << c.at.y();
        EXPECT_NEAR(qBlue(px), blend(c.under), 1.5);
        EXPECT_EQ(qAlpha(px), 255);
    }

    swatch.SetColor(QColor(200, 0, 0, 128));
    image.fill(Qt::transparent);
    swatch.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(image.pixel(8, 6), qRgb(200, 0, 0));
    const QRgb lower = image.pixel(40, 20);
    EXPECT_NEAR(qRed(lower), 200 * 128 / 255.0 + 224 * 127 / 255.0, 1.5);
    EXPECT_NEAR(qGreen(lower), 224 * 127 / 255.0, 1.5);
}

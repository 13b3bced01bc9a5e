// The colour wheel: hue and saturation from the marker, the marker from a
// colour, presses and drags, the pointer during a drag, and the painted disc.
#include "TQCustomControl/ColorVectorView.h"

#include "support/gui/GuiTest.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace {

void Send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}
void Press(QWidget* w, QPoint pos) { Send(w, QEvent::MouseButtonPress, pos, Qt::LeftButton); }
void Move(QWidget* w, QPoint pos) { Send(w, QEvent::MouseMove, pos, Qt::LeftButton); }
void Release(QWidget* w, QPoint pos) { Send(w, QEvent::MouseButtonRelease, pos, Qt::NoButton); }

QColor LastColor(const QSignalSpy& spy) { return spy.last().at(0).value<QColor>(); }

} // namespace

// Protects: the hue direction (counter-clockwise from 3 o'clock) and full
// saturation on the selectable rim; a press outside the disc does nothing.
TEST(ColorVectorView, RimPressesGiveHueQuarters)
{
    CColorVectorView view;
    ASSERT_EQ(view.Radius(), 115);
    struct Case { QPoint at; double hue; } cases[] = {
        {{235, 120}, 0.0}, {{120, 5}, 0.25}, {{5, 120}, 0.5}, {{120, 235}, 0.75}};
    for (const Case& c : cases) {
        QSignalSpy spy(&view, &CColorVectorView::ColorChanged);
        Press(&view, c.at);
        Release(&view, c.at);
        ASSERT_EQ(spy.count(), 1) << c.at.x() << "," << c.at.y();
        const QColor got = LastColor(spy);
        EXPECT_NEAR(got.hsvHueF(), c.hue, 1e-3);
        EXPECT_DOUBLE_EQ(got.hsvSaturationF(), 1.0);
        EXPECT_DOUBLE_EQ(got.valueF(), 1.0);
        EXPECT_DOUBLE_EQ(got.alphaF(), 1.0);
    }
    // Outside the selectable radius (116 from the centre, and a corner).
    for (QPoint outside : {QPoint(236, 120), QPoint(2, 2)}) {
        QSignalSpy spy(&view, &CColorVectorView::ColorChanged);
        const QPointF before = view.MarkerCentre();
        Press(&view, outside);
        EXPECT_EQ(spy.count(), 0);
        EXPECT_EQ(view.MarkerCentre(), before);
        Release(&view, outside);
    }
}

// Protects: a drag leaving the disc holds the marker on the rim; a press on
// the marker starts a drag without a colour and the first move emits; the
// pointer is blank during the drag and an arrow afterwards.
TEST(ColorVectorView, DragsAndPointer)
{
    CColorVectorView view;
    QSignalSpy spy(&view, &CColorVectorView::ColorChanged);
    Press(&view, QPoint(120, 120)); // on the marker at the centre
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(view.cursor().shape(), Qt::BlankCursor);
    Move(&view, QPoint(150, 120));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(view.MarkerCentre(), QPointF(30, 0));
    Move(&view, QPoint(0, 0)); // far outside, upper left
    ASSERT_EQ(spy.count(), 2);
    const QPointF c = view.MarkerCentre();
    EXPECT_NEAR(std::hypot(c.x(), c.y()), 115.0, 1e-3);
    EXPECT_NEAR(c.x(), c.y(), 1e-3);
    EXPECT_LT(c.x(), 0.0);
    EXPECT_TRUE(LastColor(spy).isValid());
    EXPECT_NEAR(LastColor(spy).hsvSaturationF(), 1.0, 1e-6);
    EXPECT_EQ(view.cursor().shape(), Qt::BlankCursor);
    Release(&view, QPoint(0, 0));
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
    // Moves without a drag are ignored.
    Move(&view, QPoint(120, 120));
    EXPECT_EQ(spy.count(), 2);
}

// Protects: a marker grabbed off its centre never leaves the disc, so every
// colour the wheel reports is valid with a saturation of at most 1.
TEST(ColorVectorView, MarkerHeldOffCentreStaysOnTheDisc)
{
    CColorVectorView view;
    Press(&view, QPoint(230, 120)); // marker centre at (110, 0)
    QSignalSpy spy(&view, &CColorVectorView::ColorChanged);
    Press(&view, QPoint(226, 120)); // grabbed 4 px left of its centre
    Move(&view, QPoint(234, 120)); // pointer inside, centre would be at 118
    ASSERT_EQ(spy.count(), 1);
    EXPECT_LE(std::hypot(view.MarkerCentre().x(), view.MarkerCentre().y()), 115.0 + 1e-9);
    EXPECT_TRUE(LastColor(spy).isValid());
    EXPECT_DOUBLE_EQ(LastColor(spy).hsvSaturationF(), 1.0);
    Release(&view, QPoint(234, 120));
}

// Protects: the marker from a colour: greys at the centre, pure blue at
// 7 o'clock on the rim, an invalid colour ignored.
TEST(ColorVectorView, SetCurColorPlacesTheMarker)
{
    CColorVectorView view;
    for (QColor grey : {QColor(Qt::white), QColor(Qt::black), QColor(128, 128, 128)}) {
        view.SetCurColor(QColor(Qt::red));
        view.SetCurColor(grey);
        EXPECT_NEAR(view.MarkerCentre().x(), 0.0, 1e-9);
        EXPECT_NEAR(view.MarkerCentre().y(), 0.0, 1e-9);
    }
    view.SetCurColor(QColor(0, 0, 255));
    const QPointF blue = view.MarkerCentre();
    EXPECT_NEAR(blue.x(), -57.5, 1e-3);
    EXPECT_NEAR(blue.y(), 115.0 * std::sqrt(3.0) / 2, 1e-3);
    EXPECT_NEAR(view.GetCurColor().hsvHueF(), 2.0 / 3, 1e-3);
    view.SetCurColor(QColor());
    EXPECT_EQ(view.MarkerCentre(), blue);
}

// Protects: the disc painter's centre and radius for the small tab button
// and for the wheel itself (painted one pixel beyond the selectable radius).
TEST(ColorVectorView, PaintedDiscGeometry)
{
    QImage small(28, 28, QImage::Format_ARGB32);
    small.fill(Qt::transparent);
    {
        QPainter painter(&small);
        CColorVectorView::DrawColorVector(painter, QRect(0, 0, 28, 28));
    }
    // Centre (14, 14), radius 10: pixels 4..23 are fully inside, 2 and 25 outside.
    for (QPoint in : {QPoint(4, 14), QPoint(23, 14), QPoint(14, 4), QPoint(14, 23)})
        EXPECT_GE(qAlpha(small.pixel(in)), 240) << in.x() << "," << in.y();
    for (QPoint out : {QPoint(2, 14), QPoint(25, 14), QPoint(14, 2), QPoint(14, 25)})
        EXPECT_EQ(qAlpha(small.pixel(out)), 0) << out.x() << "," << out.y();

    CColorVectorView view;
    QImage wheel(240, 240, QImage::Format_ARGB32);
    wheel.fill(Qt::transparent);
    view.render(&wheel, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_GE(qAlpha(wheel.pixel(235, 120)), 240);
    EXPECT_EQ(qAlpha(wheel.pixel(237, 120)), 0);
    const QRgb rim = wheel.pixel(233, 120); // 3 o'clock: red
    EXPECT_GT(qRed(rim), 240);
    EXPECT_LT(qGreen(rim), 40);
    EXPECT_LT(qBlue(rim), 40);
    const QRgb top = wheel.pixel(120, 7); // 12 o'clock: hue 90, yellow-green
    EXPECT_GT(qGreen(top), 240);
    EXPECT_LT(qBlue(top), 40);
}

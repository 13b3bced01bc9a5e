// The custom slider: gradient grooves, positions and marks, snapping to
// defaults, the double-click jump, the wheel left to the parent, the
// spin-box binding, and empty ranges.
#include "TQCustomControl/CustomSlider.h"

#include "support/gui/GuiTest.h"

#include <QDoubleSpinBox>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

class ProbeSlider : public CCustomSlider {
public:
    using CCustomSlider::CCustomSlider;
    QRect Handle()
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    }
};

// Protects: the gradient text of the list and map forms; one stop changes
// nothing; the kinds' property texts.
TEST(CustomSlider, GradientGrooveAndKinds)
{
    CCustomSlider slider(nullptr, CCustomSlider::enHue, Qt::Horizontal);
    EXPECT_EQ(slider.property("Type").toString(), "Hue");
    slider.SetLinearStyle(QList<QColor>{Qt::red, Qt::green, Qt::blue, Qt::white});
    EXPECT_EQ(slider.styleSheet().toStdString(),
              (CCustomSlider::LinearStylePrefix()
               + "stop: 0 #ff0000,stop: 0.3333333432674408 #00ff00,stop: 0.6666666865348816 #0000ff,"
                 "stop: 1 #ffffff,);}")
                  .toStdString());
    const QString before = slider.styleSheet();
    slider.SetLinearStyle(QList<QColor>{Qt::red});
    slider.SetLinearStyle(QMap<float, QColor>{{0.5f, Qt::red}});
    EXPECT_EQ(slider.styleSheet(), before);
    slider.SetLinearStyle(QMap<float, QColor>{{1.0f, Qt::blue}, {0.25f, Qt::black}});
    EXPECT_EQ(slider.styleSheet().toStdString(),
              (CCustomSlider::LinearStylePrefix() + "stop: 0.25 #000000,stop: 1 #0000ff,);}").toStdString());

    slider.SetType(CCustomSlider::enStaturation);
    EXPECT_EQ(slider.property("Type").toString(), "Staturation");
    EXPECT_EQ(CCustomSlider::GetType(CCustomSlider::EnType(42)), "");
}

// Protects: positions in whole and floating pixels, the snapping reach of
// a default value, the mark painted at its floating position, and the
// double-click jump (only on the handle, only with defaults).
TEST(CustomSlider, DefaultsSnapMarkAndJump)
{
    QWidget host;
    host.setStyleSheet("QWidget{background:black;} QSlider{background:transparent;}");
    auto* slider = new ProbeSlider(&host, CCustomSlider::enNone, Qt::Horizontal);
    slider->setRange(0, 100);
    slider->setGeometry(0, 0, 200, 30);
    host.resize(200, 30);
    host.show();
    slider->AddDefaultValue(12.7);
    EXPECT_EQ(slider->statusTip(), "Double-click handle for default value");
    EXPECT_DOUBLE_EQ(slider->Value2Pos(12), 28.0);
    EXPECT_NEAR(slider->Value2PosF(12.7), 29.876, 1e-9);

    struct Case {
        int moved;
        int expected;
    };
    for (Case c : {Case{11, 12}, Case{13, 12}, Case{10, 10}, Case{14, 14}}) {
        slider->setSliderDown(true);
        slider->setSliderPosition(c.moved);
        EXPECT_EQ(slider->sliderPosition(), c.expected) << "moved to " << c.moved;
        slider->setSliderDown(false);
    }

    slider->setValue(100); // handle far from the mark
    const QImage image = slider->grab().toImage();
    const int c = 15;
    EXPECT_NE(image.pixelColor(30, c - 6), image.pixelColor(60, c - 6)) << "mark above the groove";
    EXPECT_EQ(image.pixelColor(30, c), image.pixelColor(60, c)) << "gap over the groove";

    slider->setValue(50);
    const QPoint onHandle = slider->Handle().center();
    QTest::mouseDClick(slider, Qt::LeftButton, Qt::NoModifier, onHandle);
    EXPECT_EQ(slider->value(), 12);
    slider->setValue(50);
    QTest::mouseDClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(190, 15));
    EXPECT_EQ(slider->value(), 50) << "not on the handle";
    slider->ClearDefaultValue();
    EXPECT_TRUE(slider->statusTip().isEmpty());
    QTest::mouseDClick(slider, Qt::LeftButton, Qt::NoModifier, slider->Handle().center());
    EXPECT_EQ(slider->value(), 50) << "no defaults";

    slider->setEnabled(false);
    EXPECT_TRUE(slider->statusTip().isEmpty());
    slider->setEnabled(true);
    EXPECT_EQ(slider->statusTip(), "Double-click handle for default value");
}

// Protects: a wheel turn over the slider is left unaccepted (so Qt hands it
// to the parent, a scroll area scrolls) and leaves the value.
TEST(CustomSlider, WheelIsLeftToTheParent)
{
    CCustomSlider slider;
    slider.resize(200, 30);
    slider.setValue(40);
    const QPointF at(100, 15);
    QWheelEvent wheel(at, slider.mapToGlobal(at.toPoint()), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&slider, &wheel);
    EXPECT_FALSE(wheel.isAccepted());
    EXPECT_EQ(slider.value(), 40);
}

// Protects: the binding both ways without echo, no box-to-slider while the
// handle is held, a second binding replacing the first, and a slider
// disabled while held no longer counted as pressed.
TEST(CustomSlider, SpinBoxBinding)
{
    CCustomSlider slider;
    slider.setRange(0, 1000);
    QDoubleSpinBox box;
    box.setRange(0, 100);
    slider.BindSpinBox(&box);
    QSignalSpy sliderChanged(&slider, &QAbstractSlider::valueChanged);

    slider.setValue(500);
    EXPECT_DOUBLE_EQ(box.value(), 50.0);
    EXPECT_EQ(sliderChanged.count(), 1) << "no echo back to the slider";

    box.setValue(25);
    EXPECT_EQ(slider.value(), 250);

    slider.setSliderDown(true);
    EXPECT_TRUE(slider.IsPressed());
    box.setValue(75);
    EXPECT_EQ(slider.value(), 250) << "held";
    slider.setEnabled(false);
    EXPECT_FALSE(slider.IsPressed()) << "disabling releases";
    slider.setEnabled(true);
    box.setValue(80);
    EXPECT_EQ(slider.value(), 800);

    QDoubleSpinBox second;
    second.setRange(0, 10);
    slider.BindSpinBox(&second);
    box.setValue(10);
    EXPECT_EQ(slider.value(), 800) << "the first box is unbound";
    slider.setValue(300);
    EXPECT_DOUBLE_EQ(second.value(), 3.0);
    EXPECT_DOUBLE_EQ(box.value(), 10.0);
}

// Protects: empty ranges give position 6 and the minimum, with no division
// by zero.
TEST(CustomSlider, EmptyRanges)
{
    CCustomSlider slider;
    slider.resize(200, 30);
    slider.setRange(5, 5);
    EXPECT_DOUBLE_EQ(slider.Value2Pos(5), 6.0);
    EXPECT_DOUBLE_EQ(slider.Value2PosF(7.5), 6.0);
    QDoubleSpinBox box;
    box.setRange(3, 3);
    EXPECT_DOUBLE_EQ(CCustomSlider::SpinValue2SliderValue(&box, &slider), 5.0);
    EXPECT_DOUBLE_EQ(CCustomSlider::SliderValue2SpinValue(&box, &slider), 3.0);
    slider.AddDefaultValue(5);
    slider.BindSpinBox(&box);
    slider.grab();
    slider.setSliderDown(true);
    slider.setSliderPosition(5);
    slider.setSliderDown(false);
    EXPECT_EQ(slider.value(), 5);
}

} // namespace

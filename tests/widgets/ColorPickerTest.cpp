// The eyedropper on a real (virtual) screen: the pixel beside the pointer,
// its scaling, the label, and how picking ends.
#include "color/ColorPickerWidget.h"

#include "support/gui/GuiTest.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Left half (127, 64, 254), right half white.
class TwoHalves : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width() / 2, height()), QColor(127, 64, 254));
        painter.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), Qt::white);
    }
};

struct Screen {
    Screen()
    {
        halves.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        halves.setGeometry(100, 100, 200, 100);
        halves.show();
        exposed = QTest::qWaitForWindowExposed(&halves, 10000);
        tqtest::ProcessEvents();
    }
    TwoHalves halves;
    bool exposed = false;
};

// Waits for the picker's samples to reach the wanted colour (a loaded
// machine may paint the window and run the picker's timer late).
bool SamplesReach(const CColorPickerWidget& picker, QColor want)
{
    return tqtest::WaitFor([&]() { return picker.GetColor() == want; });
}

} // namespace

// Protects: the scaling of grabbed components: 254 and 255 read 255, the
// rest keep their value.
TEST(ColorPicker, ComponentScale)
{
    struct Case { int in, out; } cases[] = {{0, 0}, {127, 127}, {128, 128}, {253, 253}, {254, 255}, {255, 255}};
    for (const Case& c : cases)
        EXPECT_EQ(CColorPickerWidget::ScaleComponent(c.in), c.out) << c.in;
}

// Protects: the sample is the pixel one left of and one above the pointer,
// scaled and opaque, and the label shows it; white reads as valid white.
TEST(ColorPicker, SamplesBesideThePointer)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    Screen screen;
    ASSERT_TRUE(screen.exposed);
    CColorPickerWidget picker;
    // On the right half's first column: the pixel to the left is purple.
    QCursor::setPos(screen.halves.mapToGlobal(QPoint(100, 50)));
    ASSERT_TRUE(SamplesReach(picker, QColor(127, 64, 255))) << picker.LabelText().toStdString();
    EXPECT_EQ(picker.LabelText(), "RGB: 127 64 255");
    EXPECT_EQ(picker.GetColor().alpha(), 255);
    QCursor::setPos(screen.halves.mapToGlobal(QPoint(150, 50)));
    ASSERT_TRUE(SamplesReach(picker, QColor(255, 255, 255))) << picker.LabelText().toStdString();
    EXPECT_EQ(picker.LabelText(), "RGB: 255 255 255");
}

// Protects: a press ends picking and no later tick samples; a press before
// the first tick leaves no sample.
TEST(ColorPicker, PressEndsPicking)
{
    Screen screen;
    ASSERT_TRUE(screen.exposed);
    QCursor::setPos(screen.halves.mapToGlobal(QPoint(150, 50)));
    {
        CColorPickerWidget picker;
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(&picker, &press);
        QTest::qWait(20);
        EXPECT_FALSE(picker.GetColor().isValid());
    }
    CColorPickerWidget picker;
    ASSERT_TRUE(SamplesReach(picker, QColor(255, 255, 255)));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&picker, &press);
    QCursor::setPos(screen.halves.mapToGlobal(QPoint(100, 50)));
    QTest::qWait(20);
    EXPECT_EQ(picker.GetColor(), QColor(255, 255, 255));
}

// Protects: run modally, the picker ends on a press or on Escape and keeps
// the last sample.
TEST(ColorPicker, ModalRunEndsOnPressOrEscape)
{
    Screen screen;
    ASSERT_TRUE(screen.exposed);
    for (bool escape : {false, true}) {
        QCursor::setPos(screen.halves.mapToGlobal(QPoint(150, 50)));
        CColorPickerWidget picker;
        bool sent = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &picker, [&]() {
            if (sent || !picker.GetColor().isValid())
                return;
            sent = true;
            if (escape) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&picker, &key);
            } else {
                QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                                  Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(&picker, &press);
            }
        });
        poll.start(5);
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &picker, [&picker]() { picker.reject(); });
        guard.start(10000);  // a bound only: the first sample ends the run
        picker.exec();
        EXPECT_TRUE(sent) << escape;
        EXPECT_FALSE(picker.isVisible());
        EXPECT_TRUE(picker.GetColor().isValid());
    }
}

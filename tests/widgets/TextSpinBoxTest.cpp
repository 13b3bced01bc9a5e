// The text spin box: validator patterns, the no-value dashes, dragging by
// global pointer positions, clamps, typing, pasting and the pointer put
// back after a drag.
#include "TQCustomControl/CustomTextSpinBox.h"

#include "support/gui/GuiTest.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QRegExpValidator>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString Pattern(const CCustomTextSpinBox& box)
{
    auto* v = qobject_cast<const QRegExpValidator*>(box.validator());
    return v ? v->regExp().pattern() : QString();
}

// Protects: the validator pattern by decimals, sign and maximum.
TEST(CustomTextSpinBox, ValidatorPatterns)
{
    const struct {
        int decimals;
        int minimum;
        double maximum;
        const char* pattern;
    } cases[] = {
        {2, -100, 100, "^(-?[0-9]{0,3})(\\.\\d{0,2})?$"},
        {0, 0, 9999, "^([0-9]{0,4})(\\.\\d{0,0})?$"},
        {0, 0, 5, "^([0-9]{0,1})(\\.\\d{0,0})?$"},
        {-2, 0, 12345, "^([0-9]{0,3})(\\.\\d{0,2})?$"},
        {-2, -1, 50, "^(-?[0-9]{0,1})(\\.\\d{0,2})?$"},
    };
    for (const auto& c : cases) {
        CCustomTextSpinBox box;
        box.setStepValue(c.decimals, c.minimum, c.maximum, 1);
        EXPECT_EQ(Pattern(box).toStdString(), c.pattern) << c.decimals << " " << c.maximum;
    }
}

// Protects: no value shows dashes by decimals, and an unparsable text
// counts 0.
TEST(CustomTextSpinBox, NoValueDashes)
{
    CCustomTextSpinBox box;
    box.setStepValue(0, 0, 100, 1);
    box.setNumber(-1, false);
    EXPECT_EQ(box.text(), "--");
    box.setStepValue(2, 0, 100, 1);
    box.setNumber(-1, false);
    EXPECT_EQ(box.text(), "-.--");
    box.setNumber(12.345, false);
    EXPECT_EQ(box.text(), "12.35");
    box.setText("abc");
    box.checkNumber(false, false);
    EXPECT_EQ(box.getNumber(), 0.0);
    box.setNumber(500.0, false);
    EXPECT_EQ(box.text(), "100.00") << "held at the maximum";
}

class Dragger {
public:
    explicit Dragger(CCustomTextSpinBox& box)
        : m_box(box)
    {
    }
    void Press(QPoint local)
    {
        QTest::mousePress(&m_box, Qt::LeftButton, Qt::NoModifier, local);
        m_at = local;
    }
    void MoveBy(int dx)
    {
        m_at += QPoint(dx, 0);
        QMouseEvent move(QEvent::MouseMove, m_at, m_box.mapToGlobal(m_at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&m_box, &move);
    }
    void Release() { QTest::mouseRelease(&m_box, Qt::LeftButton, Qt::NoModifier, m_at); }

private:
    CCustomTextSpinBox& m_box;
    QPoint m_at;
};

struct ShownBox {
    ShownBox()
    {
        box->setGeometry(200, 200, 80, 24);
        box->show();
    }
    std::unique_ptr<CCustomTextSpinBox> box = std::make_unique<CCustomTextSpinBox>();
};

// Protects: the first drag step from no value shows 0 silently, the next
// steps signal; one step per move event; clamps at both ends; the pointer
// returns to the press point after the drag.
TEST(CustomTextSpinBox, DraggingSteps)
{
    ShownBox shown;
    CCustomTextSpinBox& box = *shown.box;
    box.setStepValue(0, 0, 6, 1);
    box.setNumber(-1, false);
    QSignalSpy changed(&box, &CCustomTextSpinBox::valueDoubleChange);
    Dragger drag(box);
    drag.Press(QPoint(40, 12));
    const QPoint pressGlobal = box.mapToGlobal(QPoint(40, 12));
    drag.MoveBy(20);
    EXPECT_TRUE(box.IsDragging());
    EXPECT_EQ(box.text(), "0");
    EXPECT_EQ(changed.count(), 0) << "the dashes keep the first step quiet";
    drag.MoveBy(20);
    EXPECT_EQ(box.text(), "1");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toDouble(), 1.0);
    for (int i = 0; i < 4; ++i)
        drag.MoveBy(20);
    EXPECT_EQ(box.text(), "5") << "one step per move";
    drag.MoveBy(20);
    drag.MoveBy(20);
    EXPECT_EQ(box.text(), "6") << "held at the maximum";
    for (int i = 0; i < 9; ++i)
        drag.MoveBy(-20);
    EXPECT_EQ(box.text(), "0") << "held at the minimum";
    drag.Release();
    EXPECT_FALSE(box.IsDragging());
    EXPECT_FALSE(box.IsEditing());
    EXPECT_EQ(QCursor::pos(), pressGlobal);
}

// Protects: with a negative minimum a drag from -5 signals -4 (a minus sign
// is a value, only the dashes keep quiet); a move below the start distance
// does not step.
TEST(CustomTextSpinBox, NegativeValuesSignal)
{
    ShownBox shown;
    CCustomTextSpinBox& box = *shown.box;
    box.setStepValue(0, -100, 100, 1);
    box.setNumber(-5, false);
    EXPECT_EQ(box.text(), "-5");
    QSignalSpy changed(&box, &CCustomTextSpinBox::valueDoubleChange);
    Dragger drag(box);
    drag.Press(QPoint(40, 12));
    drag.MoveBy(1);
    EXPECT_FALSE(box.IsDragging());
    EXPECT_EQ(box.text(), "-5");
    drag.MoveBy(QApplication::startDragDistance() + 1);
    EXPECT_EQ(box.text(), "-4");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toDouble(), -4.0);
    drag.Release();
}

// Protects: a click without drag starts typing; the arrows and the wheel
// step (the wheel stops at 0); Return ends typing; typed text becomes the
// value within the limits.
TEST(CustomTextSpinBox, ClickToTypeKeysWheelAndReturn)
{
    ShownBox shown;
    CCustomTextSpinBox& box = *shown.box;
    box.setStepValue(0, -10, 50, 2);
    box.setNumber(3, false);
    box.activateWindow();
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(40, 12));
    ASSERT_TRUE(box.IsEditing());
    EXPECT_FALSE(box.isReadOnly());
    ASSERT_TRUE(tqtest::WaitFor([&] { return box.hasFocus(); }));

    QTest::keyClick(&box, Qt::Key_Up);
    EXPECT_EQ(box.text(), "5");
    QTest::keyClick(&box, Qt::Key_Down);
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(box.text(), "1");
    const QPointF at(40, 12);
    QWheelEvent down(at, box.mapToGlobal(at.toPoint()), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&box, &down);
    EXPECT_EQ(box.text(), "0") << "the wheel stops at 0, not at the minimum";
    EXPECT_TRUE(down.isAccepted());

    QSignalSpy changed(&box, &CCustomTextSpinBox::valueDoubleChange);
    box.selectAll();
    QTest::keyClicks(&box, "77");
    EXPECT_EQ(box.getNumber(), 50.0) << "typed text held within the limits";
    EXPECT_GE(changed.count(), 1);

    QSignalSpy finished(&box, &QLineEdit::editingFinished);
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_FALSE(box.IsEditing());
    EXPECT_TRUE(box.isReadOnly());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(box.text(), "50");
}

// Protects: pasting cuts the fraction to four digits (then the display
// rounds), keeps every digit of a text without a point, and holds the
// limits.
TEST(CustomTextSpinBox, Pasting)
{
    const struct {
        int decimals;
        double maximum;
        const char* clip;
        const char* shown;
    } cases[] = {
        {3, 9999, "123.456789", "123.457"},
        {2, 99999, "12345", "12345.00"},
        {2, 100, "250.5", "100.00"},
        {2, 100, "-3", "0.00"},
    };
    for (const auto& c : cases) {
        ShownBox shown;
        CCustomTextSpinBox& box = *shown.box;
        box.setStepValue(c.decimals, 0, c.maximum, 1);
        box.setNumber(1, false);
        box.activateWindow();
        QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(40, 12));
        ASSERT_TRUE(box.IsEditing());
        QGuiApplication::clipboard()->setText(c.clip);
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::sendEvent(&box, &paste);
        EXPECT_EQ(box.text().toStdString(), c.shown) << c.clip;
    }
}

} // namespace

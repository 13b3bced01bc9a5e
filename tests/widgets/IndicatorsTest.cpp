// Small indicators and switches: switch button and light, online lamp,
// output load bar, tip control and roller.
#include "TQCustomControl/OnlineLight.h"
#include "TQCustomControl/OutputLoadBar.h"
#include "TQCustomControl/RollerControl.h"
#include "TQCustomControl/SwitchButton.h"
#include "TQCustomControl/SwitchLight.h"
#include "TQCustomControl/TipControl.h"

#include "support/gui/GuiTest.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Protects: the switch button starts on and shows the on picture.
TEST(SwitchButton, StartsCheckedWithItsPictures)
{
    CSwitchButton btn;
    EXPECT_TRUE(btn.isCheckable());
    EXPECT_TRUE(btn.isChecked());
    EXPECT_EQ(btn.size(), QSize(28, 18));
    EXPECT_EQ(btn.objectName(), "BGTransparent");
    const QImage on = btn.icon().pixmap(QSize(26, 14), QIcon::Normal, QIcon::On).toImage();
    const QImage off = btn.icon().pixmap(QSize(26, 14), QIcon::Normal, QIcon::Off).toImage();
    EXPECT_FALSE(on.isNull());
    EXPECT_NE(on, off);
}

// Catches presses that get past the light to its parent.
class PressCounter : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// Protects: SetChecked is silent and glows exactly when on; a clickable
// light toggles and signals; another does nothing and keeps the press from
// its parent; the radius rule carries no unit.
TEST(SwitchLight, StateGlowClicksAndRadius)
{
    PressCounter parent;
    auto* light = new CSwitchLight(&parent);
    parent.resize(100, 40);
    parent.show();
    QSignalSpy toggled(light, &CSwitchLight::ToggleChanged);
    EXPECT_EQ(light->size(), QSize(32, 5));
    EXPECT_EQ(light->property("Status").toString(), "UnChecked");
    EXPECT_FALSE(light->Glow()->isEnabled());

    light->SetChecked(true);
    EXPECT_TRUE(light->IsChecked());
    EXPECT_EQ(light->property("Status").toString(), "Checked");
    EXPECT_TRUE(light->Glow()->isEnabled());
    light->SetChecked(true);
    EXPECT_EQ(toggled.count(), 0);

    QTest::mouseClick(light, Qt::LeftButton, Qt::NoModifier, QPoint(5, 2));
    EXPECT_TRUE(light->IsChecked()) << "not clickable: no change";
    EXPECT_EQ(toggled.count(), 0);
    EXPECT_EQ(parent.presses, 0);

    light->SetChecked(false);
    light->SetMouseTrackEnable(true);
    QTest::mouseClick(light, Qt::LeftButton, Qt::NoModifier, QPoint(5, 2));
    EXPECT_TRUE(light->IsChecked());
    EXPECT_TRUE(light->Glow()->isEnabled());
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_EQ(toggled.at(0).at(0).toBool(), true);
    QTest::mouseClick(light, Qt::RightButton, Qt::NoModifier, QPoint(5, 2));
    EXPECT_EQ(toggled.count(), 1);
    EXPECT_EQ(parent.presses, 0);

    light->SetRadius(5);
    EXPECT_EQ(light->styleSheet(), "QLabel#SwitchLight{ border-radius:5 }");
}

QImage Render(QWidget& w)
{
    return w.grab().toImage();
}

// Protects: the cell colours of the load bar by value and maximum, the
// tool tip, and bars too narrow or without cells drawing only background.
TEST(OutputLoadBar, CellColoursByValue)
{
    COutputLoadBar bar;
    bar.resize(20 * 9 + 19 + 2, 12); // cells of exactly 9 pixels
    bar.show();
    const int cell = 9;
    auto cellColour = [&](const QImage& image, int i) { return image.pixelColor(1 + i * (cell + 1) + cell / 2, 6); };

    bar.SetValue(50);
    EXPECT_EQ(bar.toolTip(), "50%");
    QImage image = Render(bar);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(cellColour(image, i), i < 10 ? COutputLoadBar::GreenColor() : QColor(Qt::black)) << i;

    bar.SetValue(100);
    image = Render(bar);
    EXPECT_EQ(cellColour(image, 18), COutputLoadBar::GreenColor());
    EXPECT_EQ(cellColour(image, 19), COutputLoadBar::AmberColor());

    bar.SetValue(101);
    image = Render(bar);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(cellColour(image, i), COutputLoadBar::RedColor()) << i;

    for (int count : {0, -3}) {
        bar.SetUnitCount(count);
        image = Render(bar);
        EXPECT_EQ(image.pixelColor(image.width() / 2, 6), QColor(Qt::black)) << count;
    }
    bar.SetUnitCount(20);
    bar.setMinimumWidth(0);
    bar.resize(15, 12); // narrower than margins and gaps
    image = Render(bar);
    EXPECT_EQ(image.pixelColor(7, 6), QColor(Qt::black));
}

// Protects: the lamp's opaque centre.
TEST(OnlineLight, LampCentre)
{
    COnlineLight lamp;
    lamp.show();
    EXPECT_EQ(lamp.size(), QSize(15, 15));
    EXPECT_EQ(Render(lamp).pixelColor(7, 7), COnlineLight::LampColor());
}

// Protects: the tip's label takes the row beside the icon, and the icon
// lets clicks through to the widget beneath.
TEST(TipControl, LabelWidthAndClickThroughIcon)
{
    PressCounter host;
    auto* tip = new CTipControl(&host);
    tip->setText("A note under a setting that wraps when it is long.");
    host.resize(320, 80);
    tip->setGeometry(0, 0, 300, 60);
    host.show();
    EXPECT_EQ(tip->TextLabel()->width(), 280);
    EXPECT_EQ(tip->text(), "A note under a setting that wraps when it is long.");
    EXPECT_TRUE(tip->IconButton()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(tip->IconButton()->size(), QSize(16, 16));
    EXPECT_FALSE(tip->IconButton()->icon().isNull());
}

// Protects: turning wraps ribs into 0..width and keeps them sorted, one
// fast drag step turns by at most 2, the wheel turns by 1 (3 with Shift)
// against its direction, and any step keeps the ribs inside.
TEST(RollerControl, TurningWrapsAndReports)
{
    CRollerControl roller;
    roller.show();
    ASSERT_EQ(roller.width(), 248);
    ASSERT_EQ(roller.Ribs().size(), 31);
    EXPECT_FLOAT_EQ(roller.Ribs().at(30), 240.0f);

    QSignalSpy steps(&roller, &CRollerControl::ValueChanged);
    roller.SetOffset(7);
    roller.SetOffset(2);
    EXPECT_FLOAT_EQ(roller.Ribs().first(), 1.0f) << "the rib from 240 wrapped to 1";
    EXPECT_TRUE(std::is_sorted(roller.Ribs().begin(), roller.Ribs().end()));
    roller.SetOffset(-2);
    EXPECT_FLOAT_EQ(roller.Ribs().last(), 247.0f) << "1 - 2 wraps to 247";
    EXPECT_EQ(steps.count(), 3);

    steps.clear();
    QTest::mousePress(&roller, Qt::LeftButton, Qt::NoModifier, QPoint(100, 12));
    QMouseEvent move(QEvent::MouseMove, QPointF(150, 12), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&roller, &move);
    QTest::mouseRelease(&roller, Qt::LeftButton, Qt::NoModifier, QPoint(150, 12));
    ASSERT_EQ(steps.count(), 1);
    EXPECT_EQ(steps.at(0).at(0).toInt(), 2);

    steps.clear();
    const QPointF at(50, 12);
    QWheelEvent away(at, roller.mapToGlobal(at.toPoint()), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&roller, &away);
    QWheelEvent shifted(at, roller.mapToGlobal(at.toPoint()), QPoint(), QPoint(0, 120), Qt::NoButton,
                        Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&roller, &shifted);
    ASSERT_EQ(steps.count(), 2);
    EXPECT_EQ(steps.at(0).at(0).toInt(), -1);
    EXPECT_EQ(steps.at(1).at(0).toInt(), -3);

    for (float step : {100000.5f, -100000.5f, 3e9f, -3e9f, 497.0f, -497.0f}) {
        roller.SetOffset(step);
        for (float p : roller.Ribs())
            ASSERT_TRUE(p >= 0.0f && p <= 248.0f) << "step " << step << " rib " << p;
    }
    roller.SetOffset(std::nanf(""));
    for (float p : roller.Ribs())
        EXPECT_FALSE(std::isnan(p));
}

// Protects: the drum projection: middle ribs brightest and tallest, end
// ribs darkest.
TEST(RollerControl, DrumProjection)
{
    CRollerControl roller;
    EXPECT_FLOAT_EQ(roller.GetAlpha(124), 1.0f);
    EXPECT_FLOAT_EQ(roller.GetAlpha(0), 0.125f);
    EXPECT_FLOAT_EQ(roller.CalculateHeight(124), 14.0f);
    EXPECT_FLOAT_EQ(roller.CalculateXValue(0), 0.0f);
    EXPECT_FLOAT_EQ(roller.CalculateXValue(124), 124.0f);
    EXPECT_FLOAT_EQ(roller.CalculateXValue(248), 248.0f);
    EXPECT_LT(roller.CalculateXValue(62), 62.0f) << "ribs crowd at the ends";
}

} // namespace

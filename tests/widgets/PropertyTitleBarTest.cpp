// The three title bars of a property panel: the normal bar's state and
// buttons, its tips across language changes, where tool widgets go, the
// interface faces each bar offers, and the button bar's deafness to the
// mouse.
#include "property/ButtonTitleBar.h"
#include "property/NormalTitleBar.h"
#include "property/TabTitleBar.h"

#include "TQCustomControl/Separator.h"
#include "TQCustomControl/SwitchButton.h"
#include "TQCustomControl/SwitchLight.h"

#include "support/gui/GuiTest.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

void ExpectStatus(const STitleStatus& s, bool resetVisible, bool resetEnable, bool lightVisible, bool switchVisible,
    bool switchEnable, bool pin, bool on)
{
    EXPECT_EQ(s.bResetVisible, resetVisible);
    EXPECT_EQ(s.bResetEnable, resetEnable);
    EXPECT_EQ(s.bSwitchLightVisible, lightVisible);
    EXPECT_EQ(s.bSwitchVisible, switchVisible);
    EXPECT_EQ(s.bSwitchEnable, switchEnable);
    EXPECT_EQ(s.bPinLock, pin);
    EXPECT_EQ(s.bSwitchOn, on);
}

void SendLanguageChange(QWidget& w)
{
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&w, &change);
}

// Records the presses that reach it.
class PressRecorder : public QWidget {
public:
    int presses = 0;
    int releases = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
};

} // namespace

// Protects: a new normal bar's status (reset shown and enabled, light
// hidden, switch shown and enabled, not pinned, off); buttons outside 0 to
// 3 change nothing; the status follows the setters.
TEST(NormalTitleBar, StatusFollowsTheSetters)
{
    QWidget owner;
    CNormalTitleBar bar(&owner);
    ExpectStatus(bar.GetTitleStatus(), true, true, false, true, true, false, false);
    EXPECT_TRUE(bar.GetButton(CNormalTitleBar::enBtn_HideProperty)->isHidden());

    bar.SetBtnVisible(7, true);
    bar.SetBtnEnable(7, false);
    bar.SetBtnVisible(-1, false);
    ExpectStatus(bar.GetTitleStatus(), true, true, false, true, true, false, false);

    bar.SetBtnVisible(CNormalTitleBar::enBtn_Reset, false);
    bar.SetBtnEnable(CNormalTitleBar::enBtn_Reset, false);
    bar.SetSwitchLightVisible(true);
    bar.SetSwitchBtnVisible(false);
    bar.SetSwitchEnable(false);
    bar.SetPinLock(true);
    bar.SetSwitchOn(true);
    ExpectStatus(bar.GetTitleStatus(), false, false, true, false, false, true, true);
    EXPECT_TRUE(bar.GetButton(CNormalTitleBar::enBtn_Pin)->isChecked());
    EXPECT_FALSE(bar.GetSwitchButton()->isEnabled());
    EXPECT_FALSE(bar.GetSwitchLight()->isEnabled());
    EXPECT_TRUE(bar.GetSwitchLight()->IsChecked());

    // The hide button comes with its separator.
    bar.SetBtnVisible(CNormalTitleBar::enBtn_HideProperty, true);
    EXPECT_FALSE(bar.GetButton(CNormalTitleBar::enBtn_HideProperty)->isHidden());
    EXPECT_FALSE(bar.findChild<CSeparator*>()->isHidden());
}

// Protects: the switch's tip is "Enable" unless the caller set one, and a
// caller's tip survives a language change; the buttons' tips.
TEST(NormalTitleBar, SwitchTipAcrossLanguageChanges)
{
    QWidget owner;
    CNormalTitleBar plain(&owner);
    CNormalTitleBar custom(&owner);
    EXPECT_EQ(plain.GetSwitchButton()->toolTip(), "Enable");
    custom.SetSwitchToolTip("x");
    SendLanguageChange(plain);
    SendLanguageChange(custom);
    EXPECT_EQ(plain.GetSwitchButton()->toolTip(), "Enable");
    EXPECT_EQ(custom.GetSwitchButton()->toolTip(), "x");
    EXPECT_EQ(plain.GetButton(0)->toolTip(), "Reset to defaults");
    EXPECT_EQ(plain.GetButton(1)->toolTip(), "Pin");
    EXPECT_EQ(plain.GetButton(2)->toolTip(), "Close");
    EXPECT_EQ(plain.GetButton(3)->toolTip(), "Hide the properties");
}

// Protects: close unpins before its click is reported; each button reports
// its id; the pin flag follows the pin button; the hide button closes the
// bar's parent.
TEST(NormalTitleBar, ButtonsReportTheirIds)
{
    QWidget owner;
    owner.show();
    CNormalTitleBar bar(&owner);
    QSignalSpy clicks(&bar, &CNormalTitleBar::SignalButtonClick);
    bool pinnedAtClose = true;
    QObject::connect(&bar, &CNormalTitleBar::SignalButtonClick, [&](int id) {
        if (id == CNormalTitleBar::enBtn_Close)
            pinnedAtClose = bar.IsPinLock() || bar.GetButton(CNormalTitleBar::enBtn_Pin)->isChecked();
    });

    bar.GetButton(CNormalTitleBar::enBtn_Pin)->click();
    EXPECT_TRUE(bar.IsPinLock());
    bar.GetButton(CNormalTitleBar::enBtn_Close)->click();
    EXPECT_FALSE(pinnedAtClose);
    EXPECT_FALSE(bar.IsPinLock());
    bar.GetButton(CNormalTitleBar::enBtn_Reset)->click();
    ASSERT_EQ(clicks.count(), 3);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 1);
    EXPECT_EQ(clicks.at(1).at(0).toInt(), 2);
    EXPECT_EQ(clicks.at(2).at(0).toInt(), 0);

    bar.SetBtnVisible(CNormalTitleBar::enBtn_HideProperty, true);
    bar.GetButton(CNormalTitleBar::enBtn_HideProperty)->click();
    EXPECT_FALSE(owner.isVisible());
    EXPECT_EQ(clicks.last().at(0).toInt(), 3);
}

// Protects: the switch and the light both report the user's toggle and set
// the flag; SetSwitchOn reports a change of the switch once and nothing when
// it already stands there.
TEST(NormalTitleBar, SwitchAndLightReportToggles)
{
    QWidget owner;
    CNormalTitleBar bar(&owner);
    QSignalSpy switched(&bar, &CNormalTitleBar::SignalSwitch);
    // A new switch shows on while the flag says off.
    EXPECT_TRUE(bar.GetSwitchButton()->isChecked());
    bar.SetSwitchOn(false);
    ASSERT_EQ(switched.count(), 1);
    EXPECT_FALSE(switched.last().at(0).toBool());
    bar.SetSwitchOn(false);
    EXPECT_EQ(switched.count(), 1);

    bar.GetSwitchButton()->click();
    EXPECT_TRUE(bar.IsSwitchOn());
    EXPECT_EQ(switched.count(), 2);
    EXPECT_TRUE(switched.last().at(0).toBool());

    bar.SetSwitchLightVisible(true);
    QTest::mouseClick(bar.GetSwitchLight(), Qt::LeftButton);
    EXPECT_EQ(switched.count(), 3);
    EXPECT_EQ(switched.last().at(0).toBool(), bar.IsSwitchOn());
}

// Protects: tool widgets stand directly before the close button in the
// order added, each followed by room at the row's end.
TEST(NormalTitleBar, ToolWidgetsBeforeClose)
{
    QWidget owner;
    CNormalTitleBar bar(&owner);
    auto* row = qobject_cast<QHBoxLayout*>(bar.layout());
    ASSERT_NE(row, nullptr);
    const int countBefore = row->count();
    QWidget* first = new QWidget;
    QWidget* second = new QWidget;
    bar.AddToolBtn(first);
    bar.AddToolBtn(second);
    const int close = row->indexOf(bar.GetButton(CNormalTitleBar::enBtn_Close));
    EXPECT_EQ(row->indexOf(first), close - 2);
    EXPECT_EQ(row->indexOf(second), close - 1);
    EXPECT_EQ(row->indexOf(bar.GetButton(CNormalTitleBar::enBtn_Pin)), close - 3);
    EXPECT_EQ(row->count(), countBefore + 4);
    EXPECT_EQ(first->parentWidget(), &bar);
}

// Protects: which faces each bar gives: the normal bar its INormalTitleBar
// for 2 only (also through qobject_cast), the tab bar none, the button bar
// its IButtonTitleBar for 3 and its IPropertyTitleBar for any other id.
TEST(PropertyTitleBars, InterfaceFaces)
{
    QWidget owner;
    CNormalTitleBar normal(&owner);
    CTabTitleBar tab(&owner);
    CButtonTitleBar button(&owner);

    void* face = nullptr;
    EXPECT_TRUE(normal.QueryInterface(2, &face));
    EXPECT_EQ(face, static_cast<INormalTitleBar*>(&normal));
    EXPECT_FALSE(normal.QueryInterface(3, &face));
    EXPECT_EQ(qobject_cast<INormalTitleBar*>(static_cast<QObject*>(&normal)), static_cast<INormalTitleBar*>(&normal));
    EXPECT_EQ(qobject_cast<IPropertyTitleBar*>(static_cast<QObject*>(&normal)),
        static_cast<IPropertyTitleBar*>(&normal));

    for (int id : {0, 1, 2, 3, 99}) {
        face = &face;
        EXPECT_FALSE(tab.QueryInterface(id, &face)) << id;
        EXPECT_EQ(face, nullptr) << id;
    }
    EXPECT_TRUE(button.QueryInterface(3, &face));
    EXPECT_EQ(face, static_cast<IButtonTitleBar*>(&button));
    for (int id : {0, 1, 2, 4}) {
        EXPECT_TRUE(button.QueryInterface(id, &face)) << id;
        EXPECT_EQ(face, static_cast<IPropertyTitleBar*>(&button)) << id;
    }
    for (IPropertyTitleBar* bar : {static_cast<IPropertyTitleBar*>(&normal), static_cast<IPropertyTitleBar*>(&tab),
             static_cast<IPropertyTitleBar*>(&button)}) {
        EXPECT_FALSE(bar->QueryInterface(2, nullptr));
        EXPECT_EQ(bar->GetWidget()->height(), 32);
    }

    normal.SetTitle("Gamma");
    tab.SetTitle("Gamma");
    button.SetTitle("Gamma");
    EXPECT_EQ(normal.GetTitle(), "Gamma");
    EXPECT_EQ(tab.GetTitle(), "Gamma");
    EXPECT_EQ(button.GetTitle(), "");
    EXPECT_EQ(button.toolTip(), "Gamma");
    EXPECT_EQ(tab.findChild<QLabel*>()->property("Mode").toString(), "Tab");
}

// Protects: the button bar never reacts to the mouse itself (no toggle) and
// its presses and releases reach the widget underneath; only the program
// checks it.
TEST(PropertyTitleBars, ButtonBarLeavesTheMouseToItsParent)
{
    PressRecorder parent;
    CButtonTitleBar button(&parent);
    button.resize(40, 32);
    parent.resize(100, 100);
    parent.show();
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_FALSE(button.isChecked());
    EXPECT_EQ(parent.presses, 1);
    EXPECT_EQ(parent.releases, 1);
    button.setChecked(true);
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(button.isChecked());
    button.SetIcon(":/image/propertyLogo/freeze.svg");
    EXPECT_EQ(button.iconSize(), QSize(20, 20));
    EXPECT_FALSE(button.icon().isNull());
}

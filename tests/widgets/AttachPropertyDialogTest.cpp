// The detached property dialog: what its title bar takes over from the
// hosted panel, the panel's height and deafness to the mouse inside it, the
// switch in both directions, the reset button, and its height against the
// main window's bottom.
#include "TQCustomControl/AttachPropertyDialog.h"

#include "PropertyTestPanel.h"
#include "property/NormalTitleBar.h"

#include "TQCustomControl/SwitchButton.h"

#include "support/gui/GuiTest.h"

#include <QMainWindow>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

CNormalTitleBar* TitleBarOf(CAttachPropertyDialog& dialog)
{
    return dialog.findChild<CNormalTitleBar*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

// Protects: 280 wide, no close or pin in the title bar but the hide button;
// the panel's title, switch, light and reset state carried over; the panel
// loses 40 pixels and its title bar, and ignores the mouse.
TEST(AttachPropertyDialog, TakesOverThePanel)
{
    QWidget column;
    auto* panel = new CTestPanel(&column, "Gamma", 234);
    ASSERT_EQ(panel->height(), 300);
    panel->SetResetBtnVisible(false);
    panel->SetSwitchLightVisible(true);
    CAttachPropertyDialog dialog(nullptr, panel);
    CNormalTitleBar* bar = TitleBarOf(dialog);
    ASSERT_NE(bar, nullptr);

    EXPECT_EQ(dialog.width(), 280);
    EXPECT_TRUE(dialog.windowFlags() & Qt::Tool);
    EXPECT_EQ(dialog.GetProperty(), panel);
    EXPECT_EQ(bar->GetTitle(), "Gamma");
    EXPECT_TRUE(bar->GetButton(CNormalTitleBar::enBtn_Close)->isHidden());
    EXPECT_TRUE(bar->GetButton(CNormalTitleBar::enBtn_Pin)->isHidden());
    EXPECT_FALSE(bar->GetButton(CNormalTitleBar::enBtn_HideProperty)->isHidden());
    EXPECT_TRUE(bar->GetButton(CNormalTitleBar::enBtn_Reset)->isHidden());
    EXPECT_FALSE(bar->GetTitleStatus().bResetVisible);
    EXPECT_TRUE(bar->GetTitleStatus().bSwitchLightVisible);
    EXPECT_TRUE(bar->GetTitleStatus().bSwitchVisible);

    EXPECT_EQ(panel->height(), 260);
    EXPECT_TRUE(dialog.isAncestorOf(panel));
    EXPECT_TRUE(panel->GetTitleBar(CBaseProperty::enMode_Normal)->GetWidget()->isHidden());

    dialog.show();
    EXPECT_EQ(panel->refreshes, 1);
    EXPECT_TRUE(panel->isVisible());
    QSignalSpy changed(panel, &CBaseProperty::SignalChangeHeight);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(20, 10), QPointF(20, 10), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(panel, &dbl);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(panel->height(), 260);

    // The button at the bar's right end hides the dialog without deleting it.
    bar->GetButton(CNormalTitleBar::enBtn_HideProperty)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.GetProperty(), panel);
}

// Protects: a panel in tab or button mode brings neither switch nor reset
// into the dialog's title bar.
TEST(AttachPropertyDialog, TabAndButtonPanelsBringNoSwitch)
{
    for (CBaseProperty::EnMode mode : {CBaseProperty::enMode_Tab, CBaseProperty::enMode_Button}) {
        QWidget column;
        auto* panel = new CTestPanel(&column, "Gamma", 50);
        panel->SetMode(mode);
        CAttachPropertyDialog dialog(nullptr, panel);
        CNormalTitleBar* bar = TitleBarOf(dialog);
        EXPECT_FALSE(bar->GetTitleStatus().bSwitchVisible) << mode;
        EXPECT_FALSE(bar->GetTitleStatus().bResetVisible) << mode;
        EXPECT_TRUE(bar->GetSwitchButton()->isHidden()) << mode;
    }
}

// Protects (mended): the dialog's reset click makes the panel report one
// reset, also after the panel was bound a second time; a null panel changes
// nothing; the panel's tool widgets move into the dialog's title bar.
TEST(AttachPropertyDialog, ResetReachesThePanelOnce)
{
    QWidget column;
    auto* panel = new CTestPanel(&column, "Gamma", 50);
    auto* tool = new QToolButton(panel);
    panel->AddToolBtn(tool);
    CAttachPropertyDialog dialog(nullptr, panel);
    CNormalTitleBar* bar = TitleBarOf(dialog);
    EXPECT_EQ(tool->parentWidget(), bar);
    dialog.BindProperty(nullptr);
    EXPECT_EQ(dialog.GetProperty(), panel);
    dialog.BindProperty(panel);

    QSignalSpy reset(panel, &CBaseProperty::SignalReset);
    bar->GetButton(CNormalTitleBar::enBtn_Reset)->click();
    EXPECT_EQ(reset.count(), 1);

    // A second panel takes over; the first hears nothing more.
    auto* other = new CTestPanel(&column, "Other", 50);
    dialog.BindProperty(other);
    QSignalSpy otherReset(other, &CBaseProperty::SignalReset);
    bar->GetButton(CNormalTitleBar::enBtn_Reset)->click();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(otherReset.count(), 1);
    EXPECT_EQ(bar->GetTitle(), "Other");
}

// Protects: the user's switch in the dialog sets the panel (one report from
// each); a switch set on a blocked panel updates the dialog's switch
// without a report from the dialog; showing takes the panel's state.
TEST(AttachPropertyDialog, SwitchFollowsBothWays)
{
    QWidget column;
    auto* panel = new CTestPanel(&column, "Gamma", 50);
    CAttachPropertyDialog dialog(nullptr, panel);
    CNormalTitleBar* bar = TitleBarOf(dialog);
    dialog.show();
    EXPECT_FALSE(bar->IsSwitchOn());
    EXPECT_FALSE(bar->GetSwitchButton()->isChecked());

    QSignalSpy panelSwitch(panel, &CBaseProperty::SignalSwitch);
    QSignalSpy barSwitch(bar, &CNormalTitleBar::SignalSwitch);
    bar->GetSwitchButton()->click();
    EXPECT_TRUE(panel->IsSwitchOn());
    EXPECT_EQ(panelSwitch.count(), 1);
    EXPECT_EQ(barSwitch.count(), 1);

    panel->BlockSignals(true);
    panel->SetSwitchOn(false);
    panel->SetSwitchEnable(false);
    panel->BlockSignals(false);
    EXPECT_FALSE(bar->IsSwitchOn());
    EXPECT_FALSE(bar->GetSwitchButton()->isChecked());
    EXPECT_EQ(barSwitch.count(), 1);
    EXPECT_EQ(panelSwitch.count(), 1);
    // SignalEnable stays blocked with the panel: the dialog keeps its state.
    EXPECT_TRUE(bar->GetTitleStatus().bSwitchEnable);
    panel->SetSwitchEnable(false);
    EXPECT_FALSE(bar->GetTitleStatus().bSwitchEnable);
}

// Protects: a dialog that would reach within 29 rows of the main window's
// bottom is cut to end 31 rows above it; one well above keeps its height.
TEST(AttachPropertyDialog, EndsAboveTheMainWindowBottom)
{
    QMainWindow main;
    main.setGeometry(0, 0, 600, 500);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main, 3000));
    const int mainBottom = main.geometry().bottom();

    QWidget column;
    auto* panel = new CTestPanel(&column, "Gamma", 234);
    CAttachPropertyDialog dialog(nullptr, panel);
    dialog.move(300, mainBottom - 200);
    dialog.show();
    EXPECT_EQ(dialog.geometry().bottom(), mainBottom - 31);
    dialog.hide();

    QWidget column2;
    auto* small = new CTestPanel(&column2, "Small", 10);
    CAttachPropertyDialog high(nullptr, small);
    high.move(300, 20);
    high.show();
    EXPECT_LT(high.geometry().bottom(), mainBottom - 31);
    EXPECT_GE(high.height(), 70);
}

// Protects the slot order of the title-bar interfaces and of the virtual
// operations that the exported editor bases add after their Qt bases:
// derived panels, tiles and items in other libraries override them by slot.
#include "TQCustomControl/BaseGraphicsItem.h"
#include "TQCustomControl/BaseProperty.h"
#include "TQCustomControl/BaseTile.h"
#include "TQCustomControl/IPropertyTitleBar.h"

#include "support/InterfaceSlot.h"

#include <QGraphicsItem>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using tqtest::Slot;

// The first slot after each Qt base's own virtual operations.
struct WidgetProbe : QWidget {
    // No QWidget virtual has this name and signature, so First overrides nothing and gets a fresh
    // slot behind all inherited ones. Giving it the signature of a Qt virtual would make it reuse
    // that slot and spoil the baseline.
    virtual void First() {}
};
struct LabelProbe : QLabel {
    virtual void First() {}
};
struct ItemProbe : QGraphicsItem {
    // The probe stays abstract because QGraphicsItem's pure virtuals are not implemented. That is
    // enough here: only the member pointer is taken and no object is created.
    virtual void First() {}
};

// One table row; name serves only to identify the row in a failure message, since the compared
// values are bare numbers.
struct SSlotCase {
    const char* name;
    long slot;
    long expected;
};

void ExpectSlots(const SSlotCase* begin, const SSlotCase* end)
{
    // EXPECT_EQ lets the loop go on after a mismatch, so one run shows every shifted row. The
    // first failing name tells where the order changed.
    for (const SSlotCase* c = begin; c != end; ++c)
        EXPECT_EQ(c->slot, c->expected) << c->name;
}

} // namespace

// QueryInterface first, the destructor's two entries, then the operations
// in their order.
TEST(EditorInterfaceLayout, TitleBarInterfaces)
{
    // Numbers are absolute and restart at 0 for each interface. QueryInterface takes 0 and the
    // destructor 1 and 2, so the first operation lands on 3. An ABI with a single destructor entry
    // would give other numbers. An operation appended at the end leaves these rows valid but stays
    // unchecked until it gets its own row.
    const SSlotCase cases[] = {
        {"IPropertyTitleBar::QueryInterface", Slot(&IPropertyTitleBar::QueryInterface), 0},
        {"IPropertyTitleBar::SetTitle", Slot(&IPropertyTitleBar::SetTitle), 3},
        {"IPropertyTitleBar::GetTitle", Slot(&IPropertyTitleBar::GetTitle), 4},
        {"IPropertyTitleBar::GetWidget", Slot(&IPropertyTitleBar::GetWidget), 5},
        {"IPropertyTitleBar::InitControl", Slot(&IPropertyTitleBar::InitControl), 6},
        {"IPropertyTitleBar::SetLayout", Slot(&IPropertyTitleBar::SetLayout), 7},
        {"INormalTitleBar::QueryInterface", Slot(&INormalTitleBar::QueryInterface), 0},
        {"INormalTitleBar::SetSwitchBtnVisible", Slot(&INormalTitleBar::SetSwitchBtnVisible), 3},
        {"INormalTitleBar::SetSwitchLightVisible", Slot(&INormalTitleBar::SetSwitchLightVisible), 4},
        {"INormalTitleBar::SetSwitchToolTip", Slot(&INormalTitleBar::SetSwitchToolTip), 5},
        {"INormalTitleBar::SetBtnVisible", Slot(&INormalTitleBar::SetBtnVisible), 6},
        {"INormalTitleBar::SetBtnEnable", Slot(&INormalTitleBar::SetBtnEnable), 7},
        {"INormalTitleBar::SetSwitchEnable", Slot(&INormalTitleBar::SetSwitchEnable), 8},
        {"INormalTitleBar::SetTitleVisible", Slot(&INormalTitleBar::SetTitleVisible), 9},
        {"INormalTitleBar::AddToolBtn", Slot(&INormalTitleBar::AddToolBtn), 10},
        {"INormalTitleBar::SetSwitchOn", Slot(&INormalTitleBar::SetSwitchOn), 11},
        {"INormalTitleBar::IsSwitchOn", Slot(&INormalTitleBar::IsSwitchOn), 12},
        {"INormalTitleBar::IsPinLock", Slot(&INormalTitleBar::IsPinLock), 13},
        {"INormalTitleBar::SetPinLock", Slot(&INormalTitleBar::SetPinLock), 14},
        {"INormalTitleBar::GetTitleStatus", Slot(&INormalTitleBar::GetTitleStatus), 15},
        {"IButtonTitleBar::QueryInterface", Slot(&IButtonTitleBar::QueryInterface), 0},
        {"IButtonTitleBar::SetIcon", Slot(&IButtonTitleBar::SetIcon), 3},
    };
    ExpectSlots(std::begin(cases), std::end(cases));
    // The size is part of the binary contract too, because separately built libraries must agree
    // on it. Seven is odd, so the struct's alignment must be 1.
    EXPECT_EQ(sizeof(STitleStatus), 7u);
}

TEST(EditorInterfaceLayout, PanelTileAndItemHooks)
{
    // The baselines are measured, not written as constants, because the number of virtuals in the
    // Qt bases depends on the Qt version and the ABI.
    const long panel = Slot(&WidgetProbe::First);
    const long tile = Slot(&LabelProbe::First);
    const long item = Slot(&ItemProbe::First);
    // The baselines are asserted first, since a wrong one would make every row built on it fail
    // for the same reason.
    ASSERT_GT(panel, 0);
    // QLabel inherits QWidget's slots and can only add to them; equality means that nothing was
    // added in between.
    ASSERT_GE(tile, panel);
    ASSERT_GT(item, 0);
    // Expected slots are offsets from the measured baseline: if item were 40, ReleaseStretchChange
    // would have to be 50. Overrides of Qt virtuals keep their Qt slots and do not shift these
    // rows.
    const SSlotCase cases[] = {
        {"CBaseProperty::RefreshWindow", Slot(&CBaseProperty::RefreshWindow), panel},
        {"CBaseProperty::UpdateSize", Slot(&CBaseProperty::UpdateSize), panel + 1},
        {"CBaseProperty::SetBanMouseEvent", Slot(&CBaseProperty::SetBanMouseEvent), panel + 2},
        {"CBaseProperty::UpdateConnect", Slot(&CBaseProperty::UpdateConnect), panel + 3},
        {"CBaseProperty::SetText", Slot(&CBaseProperty::SetText), panel + 4},
        {"CBaseProperty::GetTextByID", Slot(&CBaseProperty::GetTextByID), panel + 5},
        {"CBaseProperty::ExpandAll", Slot(&CBaseProperty::ExpandAll), panel + 6},
        {"CBaseProperty::Collapse", Slot(&CBaseProperty::Collapse), panel + 7},
        {"CBaseProperty::SetControlLayout", Slot(&CBaseProperty::SetControlLayout), panel + 8},
        {"CBaseTile::RefreshWindow", Slot(&CBaseTile::RefreshWindow), tile},
        {"CBaseTile::SetText", Slot(&CBaseTile::SetText), tile + 1},
        {"CBaseTile::UpdateControlStyle", Slot(&CBaseTile::UpdateControlStyle), tile + 2},
        {"CBaseTile::PaintMainWidget", Slot(&CBaseTile::PaintMainWidget), tile + 3},
        {"CBaseGraphicsItem::SizeChange", Slot(&CBaseGraphicsItem::SizeChange), item},
        {"CBaseGraphicsItem::UpdateMouseStyle", Slot(&CBaseGraphicsItem::UpdateMouseStyle), item + 1},
        {"CBaseGraphicsItem::DealStretchAttach", Slot(&CBaseGraphicsItem::DealStretchAttach), item + 2},
        {"CBaseGraphicsItem::LimitStretch", Slot(&CBaseGraphicsItem::LimitStretch), item + 3},
        {"CBaseGraphicsItem::LimitMovePos", Slot(&CBaseGraphicsItem::LimitMovePos), item + 4},
        {"CBaseGraphicsItem::DealPosChange", Slot(&CBaseGraphicsItem::DealPosChange), item + 5},
        {"CBaseGraphicsItem::DealStretchChange", Slot(&CBaseGraphicsItem::DealStretchChange), item + 6},
        {"CBaseGraphicsItem::LimitStretchMinAndMax", Slot(&CBaseGraphicsItem::LimitStretchMinAndMax), item + 7},
        {"CBaseGraphicsItem::GetConnerStretchList", Slot(&CBaseGraphicsItem::GetConnerStretchList), item + 8},
        {"CBaseGraphicsItem::ReleasePosChange", Slot(&CBaseGraphicsItem::ReleasePosChange), item + 9},
        {"CBaseGraphicsItem::ReleaseStretchChange", Slot(&CBaseGraphicsItem::ReleaseStretchChange), item + 10},
    };
    // A virtual inserted between CBaseTile's SetText and UpdateControlStyle would fail the last
    // two tile rows, while the panel and item rows still pass.
    ExpectSlots(std::begin(cases), std::end(cases));
}

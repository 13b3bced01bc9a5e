// Segmented one-of-n buttons: order by key, end names by text order,
// silent checks, click reports, and replaced segments going away.
#include "TQCustomControl/MultiSelectOneBtn.h"

#include "support/gui/GuiTest.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

QStringList LayoutTexts(CMultiSelectOneBase& row)
{
    QStringList texts;
    auto* container = row.findChild<QWidget*>("MultiSelectOne");
    QLayout* layout = container ? container->layout() : nullptr;
    for (int i = 0; layout && i < layout->count(); ++i)
        if (auto* b = qobject_cast<QPushButton*>(layout->itemAt(i)->widget()))
            texts << b->text();
    return texts;
}

// Protects: segments lie in key order while the round-cap names follow the
// text order; surplus texts take their index as id.
TEST(MultiSelectOne, OrderNamesAndSurplusIds)
{
    CMultiSelectOneBtnRoundCap row;
    row.AddSelections({"A", "B", "C"}, {8, 7, 9});
    EXPECT_EQ(LayoutTexts(row), QStringList({"B", "A", "C"}));
    EXPECT_EQ(row.GetBtns().value(8)->objectName(), "MultiSelectOneBtnLeft");
    EXPECT_EQ(row.GetBtns().value(7)->objectName(), "MultiSelectOneBtnMiddle");
    EXPECT_EQ(row.GetBtns().value(9)->objectName(), "MultiSelectOneBtnRight");
    EXPECT_EQ(row.height(), 24);

    CMultiSelectOneBtn plain;
    plain.AddSelections({"x", "y", "z"}, {5});
    EXPECT_EQ(plain.GetBtns().keys(), QList<int>({1, 2, 5}));
    EXPECT_EQ(plain.GetBtns().value(2)->objectName(), "MultiSelectOneBtn");

    CMultiSelectOneBtnRoundCap single;
    single.AddSelections({"only"}, {3});
    EXPECT_EQ(single.GetBtns().value(3)->objectName(), "MultiSelectOneBtnLeft");
}

// Protects: SetBtnChecked is silent and falls back to the smallest key;
// each click emits its id, also on the segment already checked.
TEST(MultiSelectOne, CheckingAndClicks)
{
    CMultiSelectOneBtnRoundCap row;
    row.SetBtnChecked(1); // empty: nothing
    row.AddSelections({"A", "B", "C"}, {8, 7, 9});
    row.show();
    QSignalSpy checked(&row, &CMultiSelectOneBtnRoundCap::SignalChecked);
    row.SetBtnChecked(9);
    EXPECT_TRUE(row.GetBtns().value(9)->isChecked());
    row.SetBtnChecked(42);
    EXPECT_TRUE(row.GetBtns().value(7)->isChecked());
    EXPECT_FALSE(row.GetBtns().value(9)->isChecked());
    EXPECT_EQ(checked.count(), 0);

    row.GetBtns().value(8)->click();
    row.GetBtns().value(8)->click();
    row.GetBtns().value(9)->click();
    ASSERT_EQ(checked.count(), 3);
    EXPECT_EQ(checked.at(0).at(0).toInt(), 8);
    EXPECT_EQ(checked.at(1).at(0).toInt(), 8);
    EXPECT_EQ(checked.at(2).at(0).toInt(), 9);
}

// Protects: a key bound again and ClearAllSelection take the old segments
// out of the group and delete them, so none stays on screen with its old id.
TEST(MultiSelectOne, ReplacedAndClearedSegmentsGoAway)
{
    CMultiSelectOneBtn row;
    row.AddSelections({"A", "B"}, {1, 2});
    QPointer<QPushButton> old = row.GetBtns().value(1);
    row.AddSelection("A2", 1, 11);
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(LayoutTexts(row), QStringList({"A2", "B"}));
    QSignalSpy checked(&row, &CMultiSelectOneBtn::SignalChecked);
    row.GetBtns().value(1)->click();
    ASSERT_EQ(checked.count(), 1);
    EXPECT_EQ(checked.at(0).at(0).toInt(), 11);

    QPointer<QPushButton> b = row.GetBtns().value(2);
    row.ClearAllSelection();
    EXPECT_TRUE(row.GetBtns().isEmpty());
    EXPECT_TRUE(b.isNull());
    EXPECT_TRUE(row.findChildren<QPushButton*>().isEmpty());
    EXPECT_TRUE(row.findChild<QButtonGroup*>()->buttons().isEmpty());

    CMultiSelectOneBtnRoundCap named;
    named.AddSelection("first", 4, 4);
    EXPECT_EQ(named.GetBtns().value(4)->objectName(), "MultiSelectOneBtnRight") << "no ids stored yet";
    named.AddSelections({"a", "b", "c"}, {1, 2, 3});
    named.AddSelection("b again", 2, 2);
    EXPECT_EQ(named.GetBtns().value(2)->objectName(), "MultiSelectOneBtnMiddle");
    named.AddSelection("c again", 3, 3);
    EXPECT_EQ(named.GetBtns().value(3)->objectName(), "MultiSelectOneBtnRight");
}

} // namespace

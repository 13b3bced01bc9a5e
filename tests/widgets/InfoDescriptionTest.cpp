// Info description list: numbered details, the expand button's life and
// the heights it lends to the parent and grandparent.
#include "TQCustomControl/InfoDescription.h"
#include "TQCustomControl/PureImageBtn.h"

#include "support/gui/GuiTest.h"

#include <QLabel>
#include <QLayout>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// A line inside a 300-px parent inside a 600-px grandparent.
struct Stack {
    QWidget grand;
    QWidget* parent = new QWidget(&grand);
    CInfoDescription* line = new CInfoDescription("Model", "TQ-1", parent);
    Stack()
    {
        grand.setFixedHeight(600);
        parent->setFixedHeight(300);
    }
};

int LayoutIndex(QWidget* owner, QWidget* w)
{
    return owner->layout()->indexOf(w);
}

} // namespace

// Protects: details are numbered 1, 2 below the main line in that order,
// with one expand button; an unknown number reads null and adds nothing.
TEST(InfoDescription, DetailsNumberedAndStacked)
{
    CInfoDescription line("Model", "TQ-1");
    EXPECT_EQ(line.Title()->objectName(), "LabelSubTitle_12px");
    EXPECT_EQ(line.Content()->objectName(), "LabelText");
    EXPECT_EQ(line.ExpandButton(), nullptr);

    line.AddDetail("Serial", "42");
    CPureImageBtn* button = line.ExpandButton();
    line.AddDetail("Firmware", "1.2");
    ASSERT_NE(line.GetDetail(1), nullptr);
    ASSERT_NE(line.GetDetail(2), nullptr);
    EXPECT_EQ(line.GetDetail(1)->Title()->text(), "Serial");
    EXPECT_EQ(line.ExpandButton(), button);
    EXPECT_EQ(line.findChildren<CPureImageBtn*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_LT(LayoutIndex(&line, line.GetDetail(1)), LayoutIndex(&line, line.GetDetail(2)));

    EXPECT_EQ(line.GetDetail(9), nullptr);
    EXPECT_EQ(line.GetDetials().size(), 2);
}

// Protects: checking the button grows parent and grandparent by the offset
// and shows the details; unchecking restores both; SetDetailVisible checks.
TEST(InfoDescription, ExpandGrowsParentAndGrandparent)
{
    Stack s;
    s.line->AddDetail("Serial", "42");
    s.line->ExpandButton()->setChecked(true);
    EXPECT_EQ(s.parent->height(), 550);
    EXPECT_EQ(s.grand.height(), 850);
    EXPECT_FALSE(s.line->GetDetail(1)->isHidden());
    s.line->ExpandButton()->setChecked(false);
    EXPECT_EQ(s.parent->height(), 300);
    EXPECT_EQ(s.grand.height(), 600);
    EXPECT_TRUE(s.line->GetDetail(1)->isHidden());

    s.line->SetOffsetHeight(40);
    s.line->SetDetailVisible(true);
    EXPECT_TRUE(s.line->ExpandButton()->isChecked());
    EXPECT_EQ(s.parent->height(), 340);
}

// Protects: removing one of two keeps the button, the only one deletes it;
// removing the last detail while expanded gives back the lent height; a
// line added after a removal gets a new number above the highest.
TEST(InfoDescription, RemovalKeepsNumbersAndHeights)
{
    Stack s;
    s.line->AddDetail("A", "1");
    s.line->AddDetail("B", "2");
    QPointer<CInfoDescription> second = s.line->GetDetail(2);
    s.line->RemoveInfo(1);
    EXPECT_NE(s.line->ExpandButton(), nullptr);
    s.line->AddDetail("C", "3");
    EXPECT_EQ(s.line->GetDetail(2), second.data()) << "the remaining line is not replaced";
    ASSERT_NE(s.line->GetDetail(3), nullptr);
    EXPECT_EQ(s.line->GetDetail(3)->Title()->text(), "C");

    s.line->ExpandButton()->setChecked(true);
    EXPECT_EQ(s.parent->height(), 550);
    s.line->RemoveInfo(2);
    s.line->RemoveInfo(3);
    EXPECT_EQ(s.line->ExpandButton(), nullptr);
    EXPECT_EQ(s.parent->height(), 300);
    EXPECT_EQ(s.grand.height(), 600);
    s.line->RemoveInfo(5); // nothing there
    EXPECT_TRUE(s.line->GetDetials().isEmpty());
}

// Protects: a line stored over another number's line deletes the old one.
TEST(InfoDescription, ReplacedLineIsDeleted)
{
    CInfoDescription line;
    line.AddDetail("A", "1");
    QPointer<CInfoDescription> old = line.GetDetail(1);
    auto* fresh = new CInfoDescription("B", "2");
    line.AddDetail(fresh, 1);
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(line.GetDetail(1), fresh);
    EXPECT_EQ(fresh->parentWidget(), &line);
    line.AddDetail(fresh, 1); // the same line again stays
    EXPECT_EQ(line.GetDetail(1), fresh);
}

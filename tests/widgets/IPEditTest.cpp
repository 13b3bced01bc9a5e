// The IPv4 address field: numbers and texts in and out, the red marking of
// addresses not allowed, focus moving while typing, and the hidden form.
#include "TQCustomControl/CustomIPEdit.h"

#include "support/gui/GuiTest.h"

#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

unsigned Address(const CCustomIPEdit& edit)
{
    unsigned a = 0;
    edit.GetAddress(a);
    return a;
}

// Protects: an address number and texts in, texts and numbers out; invalid
// texts change nothing.
TEST(CustomIPEdit, AddressesAndTexts)
{
    CCustomIPEdit edit;
    edit.SetAddress(3232235777u);
    EXPECT_EQ(edit.text(), "192.168.1.1");
    EXPECT_EQ(Address(edit), 3232235777u);

    const struct {
        const char* text;
        const char* after;
    } cases[] = {
        {"10.0.0.1", "10.0.0.1"},
        {"010.001.000.255", "10.1.0.255"},
        {"1.2.3.4.5", "10.1.0.255"},
        {"1.2.3.256", "10.1.0.255"},
        {"a.b.c.d", "10.1.0.255"},
        {"1.2.3", "10.1.0.255"},
        {"", "10.1.0.255"},
    };
    for (const auto& c : cases) {
        edit.setText(c.text);
        EXPECT_EQ(edit.text(), c.after) << c.text;
    }
    EXPECT_FALSE(CCustomIPEdit::isTextValid(" 1.2.3.4"));
    EXPECT_TRUE(CCustomIPEdit::isTextValid("255.255.255.255"));
}

// Protects: never red with an empty limit list; with a list, first octet 0
// or a listed address is red; every change reports the check.
TEST(CustomIPEdit, ErrorMarking)
{
    CCustomIPEdit edit;
    QSignalSpy errors(&edit, &CCustomIPEdit::ExistError);
    QSignalSpy changed(&edit, &CCustomIPEdit::AddressChanged);
    edit.SetAddress(0, 0, 0, 0);
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_FALSE(errors.last().at(0).toBool());
    EXPECT_EQ(edit.Box(0)->styleSheet(), CCustomIPEdit::CorrectSheet());

    edit.SetLimitIP({0xC0A80101u});
    const struct {
        unsigned address;
        bool red;
    } cases[] = {{0xC0A80101u, true}, {0xC0A80102u, false}, {0x00A80102u, true}, {0x0A000001u, false}};
    for (const auto& c : cases) {
        errors.clear();
        changed.clear();
        edit.SetAddress(c.address);
        ASSERT_FALSE(errors.isEmpty());
        EXPECT_EQ(errors.last().at(0).toBool(), c.red) << std::hex << c.address;
        EXPECT_EQ(edit.Box(3)->styleSheet(), c.red ? CCustomIPEdit::ErrorSheet() : CCustomIPEdit::CorrectSheet());
        EXPECT_GE(errors.count(), 2) << "each box change checks, and SetAddress once more";
        EXPECT_GE(changed.count(), 1);
    }
}

// Protects: typing 1, 9, 2, 1 moves the focus to the second box with its
// text selected while the first keeps 192.
TEST(CustomIPEdit, TypingMovesFocus)
{
    CCustomIPEdit edit;
    edit.resize(200, 24);
    edit.show();
    edit.activateWindow();
    edit.Box(1)->setValue(77);
    edit.Box(0)->setFocus();
    edit.Box(0)->findChild<QLineEdit*>()->clear();
    ASSERT_TRUE(tqtest::WaitFor([&] { return edit.Box(0)->hasFocus(); }));
    for (Qt::Key k : {Qt::Key_1, Qt::Key_9, Qt::Key_2, Qt::Key_1})
        QTest::keyClick(QApplication::focusWidget(), k);
    EXPECT_EQ(edit.Box(0)->text(), "192");
    EXPECT_TRUE(edit.Box(1)->hasFocus());
    // The fourth digit went to the first box, which refused it; the second
    // box still holds its text, all selected for overwriting.
    EXPECT_EQ(edit.Box(1)->findChild<QLineEdit*>()->selectedText(), "77");
}

// Protects: the hidden form: empty boxes, address 0.
TEST(CustomIPEdit, HiddenFormIsEmpty)
{
    CCustomIPEdit edit;
    edit.SetAddress(10, 1, 2, 3);
    edit.SetShow(false);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(edit.Box(i)->text().isEmpty()) << i;
    EXPECT_EQ(Address(edit), 0u);
    EXPECT_EQ(edit.getIndex(edit.Box(2)), 2);
    EXPECT_EQ(edit.getIndex(nullptr), -1);
}

} // namespace

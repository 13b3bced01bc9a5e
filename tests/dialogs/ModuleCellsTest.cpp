// Protects the two module cells the module dialogs lay out: the gain cell
// keeps each gain inside 0 to 65535 and says so, zeroes its four gains when
// disabled and swallows a typed thousands separator; the serial-number cell
// takes up to sixteen letters and digits from the keyboard, signals every
// change of its text once, empties itself when disabled and reports its
// grid position when its edit is pressed.
#include "module/ModuleCurrentGainWidget.h"
#include "module/ModuleUIDWidget.h"

#include "support/gui/GuiTest.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the same five values through each of the four gains by tables of member function pointers,
// so a channel wired to another one's storage or limits shows up under its own trace.
TEST(ModuleGainCell, BuildsTheNamedCellAndKeepsGainsInRange)
{
    CModuleCurrentGainWidget cell(nullptr, true);
    EXPECT_EQ(cell.size(), QSize(420, 76));
    EXPECT_EQ(cell.objectName(), QStringLiteral("TQModule"));
    EXPECT_EQ(cell.property("Enable"), QVariant(true));
    EXPECT_TRUE(cell.IsEnable());
    EXPECT_EQ(cell.GetModuleIndex(), qMakePair(-1, -1));
    QStringList captions;
    for (QLabel* label : cell.findChildren<QLabel*>())
        captions << label->text();
    // findChildren searches the whole cell in child-list order, so this pins the order of the
    // captions as well as their texts, and one more label anywhere in the cell would fail it.
    EXPECT_EQ(captions, (QStringList{"R", "G", "B", "Global"}));
    // The channels run from 0 to 3, so 4 is the first id past the end and gives an empty text.
    EXPECT_EQ(cell.GetTextByID(4), QString());

    using Setter = bool (CModuleCurrentGainWidget::*)(int);
    using Getter = int (CModuleCurrentGainWidget::*)() const;
    const struct {
        Setter set;
        Getter get;
    } channels[] = {
        {&CModuleCurrentGainWidget::SetRGain, &CModuleCurrentGainWidget::GetRGain},
        {&CModuleCurrentGainWidget::SetGGain, &CModuleCurrentGainWidget::GetGGain},
        {&CModuleCurrentGainWidget::SetBGain, &CModuleCurrentGainWidget::GetBGain},
        {&CModuleCurrentGainWidget::SetGlobalGain, &CModuleCurrentGainWidget::GetGlobalGain},
    };
    // A false return still stores the nearest limit: 70000 reads back as 65535 and -5 as 0. Each
    // expected reading differs from the one before it, so a setter that left the old gain in place
    // would fail.
    const struct {
        int value;
        bool stored;
        int reads;
    } cases[] = {{1234, true, 1234}, {70000, false, 65535}, {-5, false, 0}, {65535, true, 65535}, {0, true, 0}};
    for (int channel = 0; channel < 4; ++channel) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "channel " << channel << " value " << c.value);
            EXPECT_EQ((cell.*channels[channel].set)(c.value), c.stored);
            EXPECT_EQ((cell.*channels[channel].get)(), c.reads);
        }
    }
}

TEST(ModuleGainCell, DisablingZeroesAllFourAndEnablingKeepsThemAtZero)
{
    CModuleCurrentGainWidget cell(nullptr, true);
    cell.SetRGain(1);
    cell.SetGGain(2);
    cell.SetBGain(3);
    cell.SetGlobalGain(4);
    cell.SetEnable(false);
    EXPECT_FALSE(cell.IsEnable());
    EXPECT_EQ(cell.property("Enable"), QVariant(false));
    // Gains cannot be negative, so a sum of 0 proves that each of them is 0; before the disabling
    // it was 10.
    EXPECT_EQ(cell.GetRGain() + cell.GetGGain() + cell.GetBGain() + cell.GetGlobalGain(), 0);
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_FALSE(cell.SpinBox(channel)->isEnabled()) << channel;
    // Enabling does not bring back the gains held before: R had 1 and Global had 4.
    cell.SetEnable(true);
    EXPECT_TRUE(cell.IsEnable());
    EXPECT_EQ(cell.GetRGain() + cell.GetGlobalGain(), 0);

    CModuleCurrentGainWidget placeholder(nullptr, false);
    EXPECT_FALSE(placeholder.IsEnable());
    EXPECT_EQ(placeholder.property("Enable"), QVariant(false));
}

TEST(ModuleGainCell, ATypedThousandsSeparatorIsSwallowed)
{
    CModuleCurrentGainWidget cell(nullptr, true);
    cell.show();
    QSpinBox* box = cell.SpinBox(CModuleCurrentGainWidget::enGreen);
    box->setFocus();
    // The typed text has to replace the shown value; without the selection the digits would be
    // inserted into it.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("1,234"));
    // Makes the spin box parse its text now, so the gain read next does not depend on when typing
    // updates the value.
    box->interpretText();
    EXPECT_EQ(cell.GetGGain(), 1234);
}

// Types into the cell's edit as the operator would.
QString TypedIntoCell(const QString& keys)
{
    // A new cell for each call, so no text is carried over from one case to the next.
    CModuleUIDWidget cell(nullptr, true);
    cell.show();
    QTest::keyClicks(cell.LineEdit(), keys);
    return cell.GetUID();
}

TEST(ModuleSerialCell, TypingTakesSixteenLettersAndDigitsOnly)
{
    // The first text has exactly sixteen characters; the second adds a seventeenth, the final 3,
    // which is dropped. A refused character does not stop the ones after it: "AB-12" still gives
    // "AB12". Upper and lower case stay as typed.
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"AbC123xyz0987654", "AbC123xyz0987654"},
        {"AbC123xyz09876543", "AbC123xyz0987654"},
        {"AB-12", "AB12"},
        {"AB_12", "AB12"},
        {"A B", "AB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TypedIntoCell(QString::fromLatin1(c.typed)), QString::fromLatin1(c.shown)) << c.typed;
}

TEST(ModuleSerialCell, BuildsTheNamedCellSignalsChangesAndEmptiesWhenDisabled)
{
    CModuleUIDWidget cell(nullptr, true);
    EXPECT_EQ(cell.size(), QSize(240, 80));
    EXPECT_EQ(cell.LineEdit()->size(), QSize(220, 28));
    EXPECT_EQ(cell.objectName(), QStringLiteral("TQModule"));
    EXPECT_EQ(cell.property("Enable"), QVariant(true));
    EXPECT_EQ(cell.GetModuleIndex(), qMakePair(-1, -1));
    EXPECT_EQ(cell.GetPos(), qMakePair(0, 0));

    QSignalSpy changed(&cell, &CModuleUIDWidget::UIDChanged);
    EXPECT_TRUE(cell.SetUID(QStringLiteral("ABC123")));
    EXPECT_EQ(cell.GetUID(), QStringLiteral("ABC123"));
    EXPECT_EQ(changed.count(), 1);
    // What the program sets is shown as given.
    EXPECT_TRUE(cell.SetUID(QStringLiteral("with space-")));
    // The count runs on from the first SetUID, so this is one signal for each of the two texts.
    EXPECT_EQ(changed.count(), 2);

    changed.clear();
    // The cell still holds a text here, and emptying it is the one change signalled.
    cell.SetEnable(false);
    EXPECT_EQ(cell.GetUID(), QString());
    EXPECT_FALSE(cell.IsEnable());
    EXPECT_EQ(changed.count(), 1);
    cell.SetEnable(false);
    EXPECT_EQ(changed.count(), 1) << "an empty cell has nothing to clear";

    CModuleUIDWidget placeholder(nullptr, false);
    EXPECT_FALSE(placeholder.IsEnable());
    EXPECT_FALSE(placeholder.LineEdit()->isEnabled());
}

TEST(ModuleSerialCell, APressReportsThePositionAndTheFocusGoesToTheEditsEnd)
{
    QWidget window;
    // The window owns both children and deletes them when it goes out of scope.
    auto* cell = new CModuleUIDWidget(&window, true);
    auto* other = new QLineEdit(&window);
    other->move(0, 100);
    window.show();
    QApplication::setActiveWindow(&window);
    // Keyboard focus needs an active window, so the focus checks below would mean nothing without
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Two different numbers, neither the 0 a new cell starts with, so a default or swapped pair
    // would be noticed.
    cell->SetPos(qMakePair(2, 5));
    cell->SetUID(QStringLiteral("AB12"));
    QSignalSpy focus(cell, &CModuleUIDWidget::FocusChange);
    // The focus starts elsewhere, so the press is what brings it to the edit.
    other->setFocus();
    QTest::mouseClick(cell->LineEdit(), Qt::LeftButton);
    ASSERT_EQ(focus.count(), 1);
    using Pos = QPair<int, int>;
    EXPECT_EQ(focus.at(0).at(0).value<Pos>(), qMakePair(2, 5));
    EXPECT_TRUE(cell->LineEdit()->hasFocus());

    other->setFocus();
    // Puts the cursor at the start, so that the 4 below, the length of "AB12", can only come from
    // focusing the cell.
    cell->LineEdit()->setCursorPosition(0);
    cell->setFocus();
    EXPECT_TRUE(cell->LineEdit()->hasFocus());
    EXPECT_EQ(cell->LineEdit()->cursorPosition(), 4);
}

} // namespace

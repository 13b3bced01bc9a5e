// The drop-down button: shortened texts and tool tips, the show formats,
// index and id selection, and the menu wiring made once per menu.
#include "TQCustomControl/DropDownCombox.h"

#include "support/gui/GuiTest.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString TextOfWidth(const QFontMetrics& fm, int width)
{
    QString text;
    for (int i = 0; fm.horizontalAdvance(text) < width; ++i)
        text += QChar('a' + i % 26);
    return text;
}

struct MenuFixture {
    MenuFixture(const QStringList& texts)
    {
        int value = 10;
        for (const QString& t : texts) {
            QAction* a = menu->addAction(t);
            a->setData(value++);
        }
    }
    std::unique_ptr<QMenu> menu = std::make_unique<QMenu>();
    QAction* At(int i) const { return menu->actions().at(i); }
};

// Protects: a long text is shortened in the middle to the room the arrow
// leaves (width - 30), enabled or disabled alike, with the whole text as
// tool tip unless tool tips are off.
TEST(DropDownCombox, LongTextShortenedInTheMiddle)
{
    CDropDownCombox btn;
    btn.resize(200, 24);
    const QFontMetrics fm(btn.font());
    const QString full = TextOfWidth(fm, 300);
    btn.setText(full);
    EXPECT_EQ(btn.text(), fm.elidedText(full, Qt::ElideMiddle, 170));
    EXPECT_LE(fm.horizontalAdvance(btn.text()), 170);
    EXPECT_TRUE(btn.text().contains(QChar(0x2026)));
    EXPECT_EQ(btn.toolTip(), full);
    EXPECT_EQ(btn.FullText(), full);

    EXPECT_EQ(btn.TextRoom(), 170);

    btn.setEnabled(false);
    EXPECT_EQ(btn.text(), fm.elidedText(full, Qt::ElideMiddle, 170));
    EXPECT_EQ(btn.toolTip(), full);

    btn.setEnabled(true);
    btn.SetShowTips(false);
    btn.setText(full);
    EXPECT_TRUE(btn.toolTip().isEmpty());

    btn.setText("short");
    EXPECT_EQ(btn.text(), "short");
    EXPECT_TRUE(btn.toolTip().isEmpty());
}

// Protects: the show formats: digits only, host addresses only; a choice
// that is not shown still stores its data and signals a change.
TEST(DropDownCombox, ShowFormats)
{
    struct Case {
        CDropDownCombox::EShowFormat format;
        QString chosen;
        QString shownAfter;
    };
    const Case cases[] = {
        {CDropDownCombox::enShowAll, "Auto", "Auto"},
        {CDropDownCombox::enShowDigits, "12", "12"},
        {CDropDownCombox::enShowDigits, "Auto", "60"},
        {CDropDownCombox::enShowHostAddress, " 192.168.0.1 ", " 192.168.0.1 "},
        {CDropDownCombox::enShowHostAddress, "abc", "60"},
        {CDropDownCombox::enShowHostAddress, "fe80::1", "fe80::1"},
    };
    for (const Case& c : cases) {
        MenuFixture f({"60", c.chosen});
        CDropDownCombox btn;
        btn.resize(200, 24);
        btn.SetShowFormat(c.format);
        btn.SetMenu(f.menu.get(), 0, false);
        ASSERT_EQ(btn.text(), "60");
        QSignalSpy changed(&btn, &CDropDownCombox::SelectChanged);
        f.At(1)->trigger();
        EXPECT_EQ(btn.text(), c.shownAfter) << c.chosen.toStdString();
        EXPECT_EQ(btn.GetCurSelData(), QVariant(11)) << c.chosen.toStdString();
        EXPECT_EQ(changed.count(), 1) << c.chosen.toStdString();
    }
}

// Protects: index and id selection, out-of-range indexes, the silent and the
// triggering forms, and no change signal for the entry already shown.
TEST(DropDownCombox, SelectionByIndexAndId)
{
    MenuFixture f({"One", "Two", "Three"});
    CDropDownCombox btn;
    btn.resize(200, 24);
    EXPECT_FALSE(btn.GetCurSelData().isValid());
    btn.SetCurrentIndex(1, false); // no menu yet
    EXPECT_TRUE(btn.text().isEmpty());

    btn.SetMenu(f.menu.get(), 1, false);
    EXPECT_EQ(btn.text(), "Two");
    EXPECT_EQ(btn.GetCurSelData(), QVariant(11));
    EXPECT_EQ(f.menu->minimumWidth(), 200);

    QSignalSpy changed(&btn, &CDropDownCombox::SelectChanged);
    btn.SetCurrentIndex(5, true);
    btn.SetCurrentIndex(-1, true);
    EXPECT_EQ(btn.text(), "Two");
    EXPECT_EQ(changed.count(), 0);

    f.At(1)->trigger(); // already shown
    EXPECT_EQ(changed.count(), 0);

    QSignalSpy fired(f.At(2), &QAction::triggered);
    btn.SetCurrentByID(12, false);
    EXPECT_EQ(btn.text(), "Three");
    EXPECT_EQ(fired.count(), 0);
    btn.SetCurrentByID(10, true);
    EXPECT_EQ(btn.text(), "One");
    EXPECT_EQ(btn.GetCurSelData(), QVariant(10));
    btn.SetCurrentByID(99, true);
    EXPECT_EQ(btn.text(), "One");
}

// Protects: entries that read the same are still told apart: choosing the
// other one (by the menu, by index or by id) makes it current, stores its
// data and signals a change; choosing the current one again signals none.
TEST(DropDownCombox, AnotherEntryReadingTheSameIsAChange)
{
    MenuFixture f({"Twin", "Twin", "Other"});
    CDropDownCombox btn;
    btn.resize(200, 24);
    btn.SetMenu(f.menu.get(), 0, false);
    QSignalSpy changed(&btn, &CDropDownCombox::SelectChanged);

    f.At(1)->trigger();
    EXPECT_EQ(btn.GetCurSelData(), QVariant(11));
    EXPECT_EQ(btn.text(), "Twin");
    EXPECT_EQ(changed.count(), 1);
    f.At(1)->trigger();  // the current one again
    EXPECT_EQ(changed.count(), 1);

    f.At(0)->trigger();
    EXPECT_EQ(btn.GetCurSelData(), QVariant(10));
    EXPECT_EQ(changed.count(), 2);

    // Made current silently, by index or by id: the other twin is a change,
    // the one made current is not.
    btn.SetCurrentIndex(1, false);
    f.At(1)->trigger();
    EXPECT_EQ(changed.count(), 2);
    f.At(0)->trigger();
    EXPECT_EQ(changed.count(), 3);
    btn.SetCurrentByID(11, false);
    f.At(1)->trigger();
    EXPECT_EQ(changed.count(), 3);
    f.At(0)->trigger();
    EXPECT_EQ(changed.count(), 4);

    // Triggered by the drop-down itself, the entry made current is no
    // change either; by id, another one is.
    btn.SetCurrentIndex(1, true);
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(btn.GetCurSelData(), QVariant(11));
    btn.SetCurrentByID(10, true);
    EXPECT_EQ(changed.count(), 5);
    btn.SetCurrentByID(10, true);
    EXPECT_EQ(changed.count(), 5);
}

// Protects: the current entry chosen again is no change also when the
// button shows its text shortened; before any entry was current, the text
// decides.
TEST(DropDownCombox, CurrentEntryAgainIsNoChangeAndTextDecidesBeforeTheFirst)
{
    CDropDownCombox btn;
    btn.resize(200, 24);
    const QString wide = TextOfWidth(QFontMetrics(btn.font()), 300);
    MenuFixture f({wide, "Twin", "Twin"});
    btn.SetMenu(f.menu.get(), 0, false);
    ASSERT_NE(btn.text(), wide);
    QSignalSpy changed(&btn, &CDropDownCombox::SelectChanged);
    f.At(0)->trigger();
    EXPECT_EQ(changed.count(), 0);

    MenuFixture g({"Twin", "Twin", "Other"});
    CDropDownCombox fresh;
    fresh.resize(200, 24);
    fresh.SetMenu(g.menu.get(), 5, false);  // nothing made current
    fresh.setText("Twin");
    QSignalSpy freshChanged(&fresh, &CDropDownCombox::SelectChanged);
    g.At(1)->trigger();
    EXPECT_EQ(freshChanged.count(), 0);
    EXPECT_EQ(fresh.GetCurSelData(), QVariant(11));
    g.At(0)->trigger();  // from now on the entry decides
    EXPECT_EQ(freshChanged.count(), 1);
}

// Counts the connections made to a menu's and a button's signals.
class CountingMenu : public QMenu {
public:
    int Triggered() const { return receivers(SIGNAL(triggered(QAction*))); }
};
class CountingCombox : public CDropDownCombox {
public:
    int Pressed() const { return receivers(SIGNAL(pressed())); }
};

// Protects: a menu set again and again (as views rebuild menus all day) and
// a spin box bound again are wired once, so handlers do not pile up.
TEST(DropDownCombox, MenuAndSpinBoxWiredOncePerMenu)
{
    CountingMenu menu;
    menu.addAction("1.5")->setData(1.5);
    menu.addAction("2.5")->setData(2.5);
    CountingCombox btn;
    btn.resize(120, 24);
    btn.SetMenu(&menu, 0, false);
    const int menuWires = menu.Triggered();
    const int pressWires = btn.Pressed();
    for (int i = 0; i < 5; ++i)
        btn.SetMenu(&menu, 0, false);
    EXPECT_EQ(menu.Triggered(), menuWires);
    EXPECT_EQ(btn.Pressed(), pressWires);

    QDoubleSpinBox box;
    box.setRange(0, 10);
    btn.BindSpinBox(&box);
    const int withBox = menu.Triggered();
    EXPECT_EQ(withBox, menuWires + 1);
    btn.BindSpinBox(&box);
    EXPECT_EQ(menu.Triggered(), withBox);

    QSignalSpy changed(&btn, &CDropDownCombox::SelectChanged);
    menu.actions().at(1)->trigger();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_DOUBLE_EQ(box.value(), 2.5);
    EXPECT_EQ(btn.GetCurSelData(), QVariant(2.5));

    btn.SetMenu(nullptr);
    EXPECT_EQ(btn.menu(), nullptr);
}

// Protects: arrow-only mode hides a text that fits and places the arrow.
TEST(DropDownCombox, ArrowOnlyMode)
{
    CDropDownCombox btn;
    btn.resize(120, 24);
    btn.SetArrowPos(Qt::AlignCenter);
    btn.setText("fits");
    EXPECT_TRUE(btn.text().isEmpty());
    EXPECT_EQ(btn.FullText(), "fits");
    EXPECT_TRUE(btn.styleSheet().contains("subcontrol-position:center; margin-right: 0px;"));
}

} // namespace

// Protects: a menu made as the button's own child (the usual Qt ownership)
// goes with the button; the button's wiring to it must not outlive the
// button's own members. Also a child menu deleted first, and a child menu
// set, replaced and re-set.
TEST(DropDownCombox, MenuOwnedByTheButton)
{
    for (int round = 0; round < 50; ++round) {
        auto* btn = new CDropDownCombox;
        auto* menu = new QMenu(btn);
        menu->addAction("a")->setData(1);
        menu->addAction("b")->setData(2);
        btn->SetMenu(menu, 1, false);
        auto* spare = new QMenu(btn);
        spare->addAction("c")->setData(3);
        btn->SetMenu(spare, 0, false);
        btn->SetMenu(menu, 0, false);
        QDoubleSpinBox box;
        btn->BindSpinBox(&box);
        if (round % 2) {
            delete spare;
            menu->actions().at(1)->trigger();
            EXPECT_EQ(btn->GetCurSelData(), QVariant(2));
        }
        delete btn;
    }
}

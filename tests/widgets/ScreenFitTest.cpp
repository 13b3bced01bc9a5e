// Protects how windows fit the screen they open on: a window keeps its size
// and place where the available area holds it; on a smaller or scaled area
// it is held to the area, its frame included, and placed wholly on it; its
// content scrolls only where even its least size is more than the area. A
// frame dialog does so as it shows, its buttons staying inside it.
#include "TQCustomControl/CustomDialog.h"
#include "TQCustomControl/PureImageBtn.h"
#include "TQCustomControl/ScreenFit.h"

#include "support/gui/GuiTest.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

std::string Text(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// Protects the rule itself, over screens from a large desktop down to a
// small netbook's, scaled ones (areas in device-independent pixels: a
// 1024x700 screen at 100 dpi, a 1600x1000 one at 150 %) and a second
// screen beside the first.
TEST(ScreenFit, FitIntoAreaTable)
{
    struct Case {
        const char* what;
        QRect area;
        QRect geometry;
        QSize least;
        QMargins frame;
        QRect expected;
        bool scroll;
    };
    const QSize writeLeast(398, 314);
    const Case cases[] = {
        {"a 1920x1080 screen holds the write dialog: kept", {0, 0, 1920, 1050}, {366, 110, 1187, 830}, writeLeast, {},
         {366, 110, 1187, 830}, false},
        {"the same, but partly off the left: moved on", {0, 0, 1920, 1050}, {-50, 110, 1187, 830}, writeLeast, {},
         {0, 110, 1187, 830}, false},
        {"1024x700 with a 20-pixel panel: held to the area", {0, 0, 1024, 680}, {-213, -185, 1187, 830}, writeLeast, {},
         {0, 0, 1024, 680}, false},
        {"1024x700 at 100 dpi (logical 983x653, a pixel spared)", {1, 1, 981, 651}, {-102, -59, 1187, 830}, writeLeast,
         {}, {1, 1, 981, 651}, false},
        {"1600x1000 at 150 %: too high, and off the right", {1, 1, 1021, 625}, {100, 0, 951, 671}, {398, 234}, {},
         {71, 1, 951, 625}, false},
        {"read dialog whose title strip is above the area", {0, 0, 983, 653}, {0, -19, 951, 671}, {398, 234}, {},
         {0, 0, 951, 653}, false},
        {"a message box fits but lies off the bottom right", {0, 0, 1024, 680}, {900, 600, 450, 152}, {171, 151}, {},
         {574, 528, 450, 152}, false},
        {"held lower: its left stays", {0, 0, 1024, 680}, {200, 100, 600, 800}, {100, 100}, {},
         {200, 0, 600, 680}, false},
        {"a framed window: its frame inside the area", {0, 0, 1024, 680}, {0, 0, 1187, 830}, writeLeast, {1, 19, 1, 1},
         {1, 19, 1022, 660}, false},
        {"a second screen to the right", {1920, 0, 1280, 800}, {1900, 50, 1187, 830}, writeLeast, {},
         {1920, 0, 1187, 800}, false},
        {"an 800x480 netbook: the content needs more and scrolls", {0, 0, 800, 456}, {-100, -100, 1187, 830},
         {700, 500}, {}, {0, 0, 800, 456}, true},
        {"content wider than a window that fits: left alone", {0, 0, 1024, 680}, {200, 200, 576, 310}, {581, 302}, {},
         {200, 200, 576, 310}, false},
        {"held below the content's least height: scrolls", {0, 0, 1024, 300}, {0, 0, 576, 310}, {581, 302}, {},
         {0, 0, 576, 300}, true},
    };
    for (const Case& c : cases) {
        const tqdialog::SScreenFit fit = tqdialog::FitIntoArea(c.area, c.geometry, c.least, c.frame);
        EXPECT_EQ(fit.geometry, c.expected) << c.what << ": " << Text(fit.geometry);
        EXPECT_EQ(fit.scroll, c.scroll) << c.what;
        // Whatever the case, the frame lies in the area.
        EXPECT_TRUE(c.area.contains(fit.geometry.marginsAdded(c.frame))) << c.what;
    }
}

// Protects the pixel spared at each side where a fractional pixel ratio
// rounds a window's edges.
TEST(ScreenFit, WindowAreaSparesAPixelAtFractionalRatios)
{
    const QRect available(0, 0, 983, 653);
    const struct {
        double ratio;
        QRect expected;
    } cases[] = {
        {1.0, available},
        {2.0, available},
        {1.0417, {1, 1, 981, 651}},
        {1.5625, {1, 1, 981, 651}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tqdialog::WindowArea(available, c.ratio), c.expected) << c.ratio;
}

// A frame dialog of a fixed size with a list, a row of buttons at the
// bottom and a hidden button, as the program's dialogs are built.
class FixedDialog : public CCustomDialog {
public:
    FixedDialog(QSize size, int listLeast)
        : CCustomDialog(nullptr, QStringLiteral("Fixed"), true)
    {
        m_pBtnClose->show();
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(20, 34, 20, 16);
        list = new QListWidget(this);
        list->setMinimumSize(listLeast, listLeast);
        layout->addWidget(list, 1);
        hidden = new QPushButton(QStringLiteral("Hidden"), this);
        hidden->hide();
        layout->addWidget(hidden);
        write = new QPushButton(QStringLiteral("Write"), this);
        write->setFixedSize(156, 24);
        layout->addWidget(write, 0, Qt::AlignRight);
        setFixedSize(size);
    }
    using CCustomDialog::m_pBtnClose;
    using CCustomDialog::m_pTitle;

    QListWidget* list = nullptr;
    QPushButton* hidden = nullptr;
    QPushButton* write = nullptr;
};

// Where the widget lies in its window.
QRect InWindow(const QWidget* w)
{
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// Protects the frame's own fit as it shows: on the test screen (800x600,
// smaller than the write dialog's 1187 x 830) the fixed size becomes the
// area's and stays fixed, the dialog lies on the area, the list gets less
// room and the bottom button and the close button stay inside; a dialog
// the screen holds keeps its size and place.
TEST(ScreenFit, FrameDialogShowsHeldToTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_LT(area.width(), 1187);
    FixedDialog big(QSize(1187, 830), 100);
    big.move(-150, -120);
    big.show();
    ASSERT_TRUE(tqtest::WaitFor([&]() { return big.isVisible(); }, 2000));
    EXPECT_TRUE(area.contains(big.geometry())) << Text(big.geometry()) << " in " << Text(area);
    EXPECT_EQ(big.size(), area.size());
    EXPECT_EQ(big.minimumSize(), big.maximumSize()) << "the held size stays fixed";
    const QRect inside = big.rect();
    EXPECT_TRUE(inside.contains(InWindow(big.write))) << Text(InWindow(big.write));
    EXPECT_TRUE(inside.contains(InWindow(big.m_pBtnClose))) << Text(InWindow(big.m_pBtnClose));
    EXPECT_EQ(InWindow(big.m_pBtnClose).right(), inside.right());
    EXPECT_LT(big.list->height(), 830 - 100);
    EXPECT_EQ(big.findChild<QScrollArea*>(), nullptr) << "the content fits: no scrolling";

    FixedDialog small(QSize(400, 300), 100);
    small.move(area.topLeft() + QPoint(30, 40));
    small.show();
    ASSERT_TRUE(tqtest::WaitFor([&]() { return small.isVisible(); }, 2000));
    EXPECT_EQ(small.geometry(), QRect(area.topLeft() + QPoint(30, 40), QSize(400, 300)));
}

// Protects the last resort: content whose least size is more than the area
// moves into a scroll area below the title strip, every button reachable in
// it, the hidden one still hidden, the title strip and its close button
// above it; a second fit moves nothing again.
TEST(ScreenFit, ContentLargerThanTheAreaScrolls)
{
    FixedDialog dlg(QSize(1187, 830), 700);
    dlg.setGeometry(0, 0, 1187, 830);
    const QRect area(0, 0, 640, 420);
    ASSERT_TRUE(tqdialog::KeepInArea(&dlg, area, 32));
    EXPECT_EQ(dlg.geometry(), area);
    auto* scroll = dlg.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->isAncestorOf(dlg.write));
    EXPECT_TRUE(scroll->isAncestorOf(dlg.list));
    dlg.show();
    ASSERT_TRUE(tqtest::WaitFor([&]() { return dlg.isVisible(); }, 2000));
    EXPECT_EQ(scroll->geometry(), QRect(0, 32, 640, 420 - 32));
    EXPECT_TRUE(dlg.write->isVisibleTo(&dlg));
    EXPECT_TRUE(dlg.list->isVisibleTo(&dlg));
    EXPECT_FALSE(dlg.hidden->isVisibleTo(&dlg));
    // The content keeps its least size inside the scroll area, so nothing
    // of it is squeezed away; the write button is reached by scrolling.
    EXPECT_GE(dlg.list->width(), 700);
    EXPECT_GE(scroll->widget()->height(), 700 + 24);
    scroll->ensureWidgetVisible(dlg.write);
    const QRect shown = QRect(dlg.write->mapTo(scroll->viewport(), QPoint(0, 0)), dlg.write->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << Text(shown);
    // The strip and its button are drawn over the content, not under it.
    const QObjectList children = dlg.children();
    EXPECT_LT(children.indexOf(scroll), children.indexOf(dlg.m_pTitle));
    EXPECT_LT(children.indexOf(scroll), children.indexOf(dlg.m_pBtnClose));
    EXPECT_FALSE(tqdialog::KeepInArea(&dlg, area, 32)) << "fitted once, left as it is";
}

// Protects a resizable window held to the area: its minimum size comes down
// where it is larger than the area, its size is the area's; a maximised
// window is left to the window manager.
TEST(ScreenFit, ResizableWindowHeldAndMaximisedLeftAlone)
{
    QWidget window;
    window.setMinimumSize(500, 400);
    window.setGeometry(100, 100, 1312, 710);
    const QRect area(0, 0, 983, 350);
    ASSERT_TRUE(tqdialog::KeepInArea(&window, area));
    EXPECT_EQ(window.geometry(), area);
    EXPECT_EQ(window.minimumSize(), QSize(500, 350));
    EXPECT_EQ(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

    QWidget maximised;
    maximised.resize(1312, 710);
    maximised.setWindowState(Qt::WindowMaximized);
    EXPECT_FALSE(tqdialog::KeepInArea(&maximised, area));
}

} // namespace

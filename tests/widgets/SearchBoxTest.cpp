// The search box (signals, clear button, painted hint) and the separator.
#include "TQCustomControl/SearchBox.h"
#include "TQCustomControl/Separator.h"

#include "support/gui/GuiTest.h"

#include <QImage>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Pixels of the hint's grey (anti-aliased text keeps some exact ones).
int HintPixels(QWidget& w)
{
    const QImage image = w.grab().toImage();
    const QColor grey(146, 151, 160);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == grey)
                ++count;
    return count;
}

// Protects: typing shows the clear button and signals the text; the clear
// button empties the box, signals "" and then SignalClear.
TEST(SearchBox, TypingAndClearing)
{
    CSearchBox box;
    box.resize(200, 32);
    box.show();
    EXPECT_EQ(box.height(), 32);
    EXPECT_EQ(box.textMargins(), QMargins(11, 3, 18, 3));
    EXPECT_FALSE(box.ClearButton()->isVisible());

    QStringList events;
    QObject::connect(&box, &CSearchBox::SignalSearch, [&](QString t) { events << "search:" + t; });
    QObject::connect(&box, &CSearchBox::SignalClear, [&] { events << "clear"; });
    box.setText("a");
    EXPECT_TRUE(box.ClearButton()->isVisible());
    box.ClearButton()->click();
    EXPECT_TRUE(box.text().isEmpty());
    EXPECT_FALSE(box.ClearButton()->isVisible());
    EXPECT_EQ(events, QStringList({"search:a", "search:", "clear"}));
}

// Protects: the magnifier and hint are painted only while the box is empty
// and has no focus.
TEST(SearchBox, HintOnlyWhenEmptyAndUnfocused)
{
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* box = new CSearchBox(&host);
    auto* other = new CSearchBox(&host);
    layout->addWidget(box);
    layout->addWidget(other);
    host.resize(240, 80);
    host.show();
    host.activateWindow();
    other->setFocus();
    ASSERT_TRUE(tqtest::WaitFor([&] { return other->hasFocus(); }));

    EXPECT_TRUE(box->HintShown());
    EXPECT_GT(HintPixels(*box), 0);

    box->setText("x");
    EXPECT_FALSE(box->HintShown());
    EXPECT_EQ(HintPixels(*box), 0);

    box->clear();
    box->setFocus();
    ASSERT_TRUE(tqtest::WaitFor([&] { return box->hasFocus(); }));
    EXPECT_FALSE(box->HintShown());
    EXPECT_EQ(HintPixels(*box), 0);
}

// Protects: the separator's two shapes and their fixed thickness.
TEST(Separator, ShapesAndThickness)
{
    CSeparator vertical(nullptr, QFrame::VLine, CSeparator::enSeparatorLight);
    vertical.resize(40, 60);
    EXPECT_EQ(vertical.width(), 2);
    EXPECT_EQ(vertical.property("Orientation").toString(), "Vertical");
    EXPECT_TRUE(vertical.styleSheet().contains("#535860"));
    EXPECT_EQ(vertical.maximumHeight(), QWIDGETSIZE_MAX);

    CSeparator horizontal(nullptr, QFrame::HLine, CSeparator::enSeparatorDark);
    horizontal.resize(40, 60);
    EXPECT_EQ(horizontal.height(), 2);
    EXPECT_EQ(horizontal.property("Orientation").toString(), "Horizontal");
    EXPECT_TRUE(horizontal.styleSheet().contains("#2B2D31"));
    EXPECT_EQ(horizontal.objectName(), "CustomSeparator");
}

} // namespace

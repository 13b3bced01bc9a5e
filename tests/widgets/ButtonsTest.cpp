// Image buttons: pictures per mode and state, the custom painting hook, and
// the tool button's text colour and growing underline.
#include "TQCustomControl/PureImageBtn.h"
#include "TQCustomControl/ToolButton.h"

#include "support/gui/GuiTest.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>

#include <gtest/gtest.h>

namespace {

const QString kClose = ":/image/titlebar/close.svg";
const QString kMax = ":/image/titlebar/maxmize.svg";
const QString kRestore = ":/image/titlebar/maxrestore.svg";
const QString kInfo = ":/image/msgbox/information.svg";

QImage Picture(const QIcon& icon)
{
    return icon.pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage Picture(const QString& file)
{
    return Picture(QIcon(file));
}

// Protects: a missing file is ignored; (Normal, Off) shows at once and can
// be replaced; lookups fall back to the Normal/Disabled picture of the same
// state and then to the current icon.
TEST(PureImageBtn, PicturesPerModeAndState)
{
    CPureImageBtn btn;
    btn.AddIcon("/no/such/picture.svg", QIcon::Normal, QIcon::Off);
    EXPECT_TRUE(btn.Icons().isEmpty());
    EXPECT_TRUE(btn.icon().isNull());

    btn.AddIcon(kClose, QIcon::Normal, QIcon::Off);
    EXPECT_EQ(Picture(btn.icon()), Picture(kClose));
    btn.AddIcon(kMax, QIcon::Normal, QIcon::Off);
    EXPECT_EQ(btn.Icons().size(), 1);
    EXPECT_EQ(Picture(btn.icon()), Picture(kMax));

    btn.AddIcon(kRestore, QIcon::Normal, QIcon::On);
    btn.AddIcon(kInfo, QIcon::Active, QIcon::Off);
    EXPECT_EQ(Picture(btn.GetIcon(QIcon::Active, QIcon::Off)), Picture(kInfo));
    EXPECT_EQ(Picture(btn.GetIcon(QIcon::Selected, QIcon::Off)), Picture(kMax)) << "Normal of the same state";
    EXPECT_EQ(Picture(btn.GetIcon(QIcon::Selected, QIcon::On)), Picture(kRestore));

    btn.setEnabled(false); // no Disabled picture: the current icon
    EXPECT_EQ(Picture(btn.icon()), Picture(kMax));
    EXPECT_FALSE(btn.isEnabled());
}

// Protects: checking swaps to the On pictures and back.
TEST(PureImageBtn, CheckedStateShowsOnPictures)
{
    CPureImageBtn btn;
    btn.setCheckable(true);
    btn.AddIcon(kMax, QIcon::Normal, QIcon::Off);
    btn.AddIcon(kRestore, QIcon::Normal, QIcon::On);
    btn.setChecked(true);
    EXPECT_EQ(Picture(btn.icon()), Picture(kRestore));
    btn.setChecked(false);
    EXPECT_EQ(Picture(btn.icon()), Picture(kMax));
}

// Protects: the custom painting hook gets the whole button rectangle after
// the button's own painting.
TEST(PureImageBtn, CustomPaintGetsFullRectangle)
{
    CPureImageBtn btn;
    btn.SetIconSize(40, 20);
    QRect got;
    btn.SetCustomPaintEvent([&](QPainter& p, QRect r) {
        got = r;
        p.fillRect(r, Qt::red);
    });
    const QImage image = btn.grab().toImage();
    EXPECT_EQ(got, QRect(0, 0, 40, 20));
    EXPECT_EQ(image.pixelColor(20, 10), QColor(Qt::red));
}

// Protects: a tool button without a picture lays out its text alone with
// margins 4 and no spacing.
TEST(ToolButton, TextOnlyLayout)
{
    CToolButton btn;
    btn.SetText("Tab");
    auto* row = qobject_cast<QHBoxLayout*>(btn.layout());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->contentsMargins(), QMargins(4, 0, 4, 0));
    EXPECT_EQ(row->spacing(), 0);
    EXPECT_EQ(row->count(), 1);
    EXPECT_EQ(btn.TextLabel()->text(), "Tab");
    btn.ChangeText("Longer tab text");
    EXPECT_EQ(btn.TextLabel()->text(), "Longer tab text");
    EXPECT_GE(btn.minimumWidth(), btn.TextLabel()->minimumSizeHint().width());
}

// Protects: checking turns the text orange and grows the underline from the
// centre to w - 2 pixels in 100 ms; unchecking reverses both.
TEST(ToolButton, CheckedUnderlineGrowsFromCentre)
{
    CToolButton btn;
    btn.setCheckable(true);
    btn.resize(100, 32);
    btn.SetText("Tab");
    btn.show();
    QLabel* line = btn.UnderLine();
    EXPECT_EQ(line->width(), 0);
    EXPECT_EQ(btn.Animation()->duration(), 100);

    QList<QRect> steps;
    QObject::connect(btn.Animation(), &QVariantAnimation::valueChanged, &btn,
                     [&](const QVariant&) { steps << line->geometry(); });
    QElapsedTimer clock;
    clock.start();
    btn.setChecked(true);
    ASSERT_TRUE(tqtest::WaitFor([&] { return btn.Animation()->state() == QAbstractAnimation::Stopped; }));
    EXPECT_GE(clock.elapsed(), 90);

    EXPECT_EQ(line->geometry(), QRect((100 - 1) / 2 - 49 + 1, 32 - 3, 98, 2));
    ASSERT_GE(steps.size(), 2);
    for (int i = 0; i < steps.size(); ++i) {
        const QRect& r = steps[i];
        EXPECT_NEAR(r.left() + r.width() / 2.0, 50.0, 1.0) << "centred, step " << i;
        if (i > 0) {
            EXPECT_GE(r.width(), steps[i - 1].width()) << "grows, step " << i;
        }
    }
    const QColor orange(0xED, 0x81, 0x1D);
    EXPECT_EQ(btn.TextLabel()->palette().color(btn.TextLabel()->foregroundRole()), orange);

    btn.setChecked(false);
    ASSERT_TRUE(tqtest::WaitFor([&] { return btn.Animation()->state() == QAbstractAnimation::Stopped; }));
    EXPECT_EQ(line->width(), 0);
    EXPECT_EQ(btn.TextLabel()->palette().color(btn.TextLabel()->foregroundRole()), QColor(0xBA, 0xBE, 0xC4));
}

} // namespace

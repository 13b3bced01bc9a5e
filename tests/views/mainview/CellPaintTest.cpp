// Protects what the cell painter draws: the progress bar's track and fill
// in their sizes and colours (the fill narrower than the track, the text to
// the right only when there is room) and the error cell's counts, exact up
// to the counters' limits, in red only above one error in a million.
#include "view/ReceiverListDelegate.h"
#include "view/ReceiverRows.h"

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

namespace {

using rcvlist::kExtraRole;
using rcvlist::kSortRole;

const QColor kBackground(0, 0, 0);
constexpr int kHeight = 36;
constexpr int kBarRow = 18;  // a row through the middle of the bar

// Paints one cell of view column `column` (processor layout) of the width.
QImage PaintCell(int column, int width, const QVariant& value, int role)
{
    QStandardItemModel model(1, 13);
    auto* item = new QStandardItem;
    item->setData(value, role);
    model.setItem(0, column, item);
    CReceiverListDelegate delegate(nullptr);
    delegate.SetShowPort(true);
    QImage image(width, kHeight, QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, width, kHeight);
    option.state = QStyle::State_Enabled;
    option.font = QFont(QStringLiteral("DejaVu Sans"));
    painter.setFont(option.font);
    delegate.paint(&painter, option, model.index(0, column));
    return image;
}

// Length of the run of `colour` starting at x in the row.
int RunOf(const QImage& image, int x, int y, const QColor& colour)
{
    int n = 0;
    while (x + n < image.width() && QColor(image.pixel(x + n, y)) == colour)
        ++n;
    return n;
}

// Whether some pixel has exactly that colour (a glyph's fully covered stem).
bool HasColour(const QImage& image, const QColor& colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (QColor(image.pixel(x, y)) == colour)
                return true;
        }
    }
    return false;
}

// Whether anything was drawn in the columns [from, to).
bool DrawnIn(const QImage& image, int from, int to)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = from; x < std::min(to, image.width()); ++x) {
            if (QColor(image.pixel(x, y)) != kBackground)
                return true;
        }
    }
    return false;
}

TEST(CellPaint, ProgressBarTrackFillAndTextInTheirPlaces)
{
    struct Case {
        SRowProgressInfo info;
        int width;
        QColor fill;
        int fillRun;
        int trackRun;
        bool text;
    };
    const QColor track(0x2F, 0x32, 0x37);
    const Case cases[] = {
        {{2, 45, "45%"}, 220, QColor(0xA9, 0xB3, 0xBC), 63, 77, true},
        {{3, 30, "Failed"}, 220, QColor(0xC2, 0x41, 0x41), 42, 98, true},
        {{4, 100, "Succeeded"}, 220, QColor(0x43, 0xC2, 0x41), 140, 0, true},
        // A cell narrower than 153 pixels: the bar is 12 pixels narrower than
        // the cell and there is no room for the text.
        {{2, 45, "45%"}, 100, QColor(0xA9, 0xB3, 0xBC), 63, 25, false},
        {{2, 100, "100%"}, 100, QColor(0xA9, 0xB3, 0xBC), 88, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.info.nState << "/" << c.info.nValue << " in " << c.width);
        const QImage image = PaintCell(6, c.width, QVariant::fromValue(c.info), kExtraRole);
        EXPECT_EQ(RunOf(image, 12, kBarRow, c.fill), c.fillRun);
        EXPECT_EQ(RunOf(image, 12 + c.fillRun, kBarRow, track), c.trackRun);
        const int barEnd = 12 + c.fillRun + c.trackRun;
        if (barEnd < c.width) {
            EXPECT_EQ(QColor(image.pixel(barEnd, kBarRow)), kBackground);
        }
        EXPECT_FALSE(DrawnIn(image, 0, 12));
        if (c.width >= 153) {
            EXPECT_FALSE(DrawnIn(image, 152, 159)) << "7 pixels between bar and text";
            EXPECT_EQ(DrawnIn(image, 159, c.width), c.text);
        }
    }
}

TEST(CellPaint, ProgressWithoutABarShowsItsTextOnly)
{
    for (const QVariant& value : {QVariant::fromValue(SRowProgressInfo{0, 0, "N/A"}), QVariant(QStringLiteral("x")),
                                  QVariant()}) {
        const QImage image = PaintCell(6, 220, value, kExtraRole);
        EXPECT_EQ(RunOf(image, 12, kBarRow, QColor(0x2F, 0x32, 0x37)), 0);
        EXPECT_TRUE(DrawnIn(image, 12, 60)) << "the text, N/A without a record";
    }
}

TEST(CellPaint, ErrorCountsAreExactAndRedAboveOneInAMillion)
{
    struct Case {
        QVariant key;
        const char* errors;
        const char* total;
        bool red;
    };
    const Case cases[] = {
        {rcvlist::CableErrorKey(3, 1234567), "3", "1234567", true},
        {rcvlist::CableErrorKey(1, 2000000), "1", "2000000", false},
        {rcvlist::CableErrorKey(1, 999999), "1", "999999", true},
        {rcvlist::CableErrorKey(0, 0), "0", "0", false},
        {QVariant(), "0", "0", false},
        {rcvlist::CableErrorKey(4294967295u, 4294967295u), "4294967295", "4294967295", true},
        {rcvlist::CableErrorKey(4294u, 4294967295u), "4294", "4294967295", false},
        {rcvlist::CableErrorKey(4295u, 4294967295u), "4295", "4294967295", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.errors << " / " << c.total);
        const CReceiverListDelegate::SErrorTexts texts = CReceiverListDelegate::ErrorTexts(c.key);
        EXPECT_EQ(texts.errors, QString::fromLatin1(c.errors));
        EXPECT_EQ(texts.total, QString::fromLatin1(c.total));
        EXPECT_EQ(texts.overLimit, c.red);

        // Red text has red dominant in its pixels; the normal grey has none.
        const QImage image = PaintCell(5, 160, c.key, kSortRole);
        int redness = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor p(image.pixel(x, y));
                redness = std::max(redness, p.red() - p.blue());
            }
        }
        EXPECT_TRUE(DrawnIn(image, 12, 152));
        EXPECT_FALSE(DrawnIn(image, 0, 12));
        if (c.red)
            EXPECT_GT(redness, 100);
        else
            EXPECT_LE(redness, 0);
        EXPECT_TRUE(HasColour(image, c.red ? QColor(0xD7, 0x45, 0x3D) : QColor(0xBA, 0xBE, 0xC4)));
    }
}

} // namespace

// Graphics scene: the dotted centre guides, one device pixel wide at any
// zoom, and the two remembered items.
#include "TQCustomControl/GraphicsScene.h"

#include "support/gui/GuiTest.h"

#include <QGraphicsRectItem>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

const QColor kGuide(133, 98, 65);

// The scene around its centre (910..1010, 490..590) drawn at a zoom.
QImage CentreAt(CGraphicsScene& scene, int zoom)
{
    QImage image(100 * zoom, 100 * zoom, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    scene.render(&painter, QRectF(0, 0, 100 * zoom, 100 * zoom), QRectF(910, 490, 100, 100));
    return image;
}

int GuideInRow(const QImage& image, int y)
{
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        n += image.pixelColor(x, y) == kGuide ? 1 : 0;
    return n;
}

int GuideInColumn(const QImage& image, int x)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        n += image.pixelColor(x, y) == kGuide ? 1 : 0;
    return n;
}

} // namespace

// Protects: guides at y = 540 and x = 960 of a 1920 x 1080 scene, dotted,
// exactly one device pixel wide at zoom 1 and 4; none while switched off.
TEST(GraphicsScene, CentreGuidesOnePixelWide)
{
    CGraphicsScene scene;
    scene.setSceneRect(0, 0, 1920, 1080);
    for (int zoom : {1, 4}) {
        SCOPED_TRACE(zoom);
        QImage off = CentreAt(scene, zoom);
        int guidePixels = 0;
        for (int y = 0; y < off.height(); ++y)
            guidePixels += GuideInRow(off, y);
        EXPECT_EQ(guidePixels, 0);

        scene.SetHLineShow(true);
        scene.SetVLineShow(true);
        const QImage on = CentreAt(scene, zoom);
        const int centre = 50 * zoom;
        int rowsWithGuide = 0;
        int columnsWithGuide = 0;
        for (int i = 0; i < on.height(); ++i) {
            // Away from the crossing, so the other guide does not count.
            const int rowCount = GuideInRow(on, i) - (on.pixelColor(centre, i) == kGuide ? 1 : 0);
            const int columnCount = GuideInColumn(on, i) - (on.pixelColor(i, centre) == kGuide ? 1 : 0);
            rowsWithGuide += rowCount > 2 ? 1 : 0;
            columnsWithGuide += columnCount > 2 ? 1 : 0;
        }
        EXPECT_EQ(rowsWithGuide, 1);
        EXPECT_EQ(columnsWithGuide, 1);
        const int row = GuideInRow(on, centre);
        EXPECT_GT(row, on.width() / 4) << "a line across the picture";
        EXPECT_LT(row, on.width()) << "dotted, not solid";
        scene.SetHLineShow(false);
        scene.SetVLineShow(false);
    }
}

// Protects: the scene keeps the owner's items as plain pointers.
TEST(GraphicsScene, RemembersItemsWithoutOwningThem)
{
    CGraphicsScene scene;
    EXPECT_EQ(scene.GetActiveItem(), nullptr);
    EXPECT_EQ(scene.GetCanvasItem(), nullptr);
    auto* canvas = new QGraphicsRectItem(0, 0, 10, 10);
    QGraphicsRectItem active(0, 0, 5, 5);
    scene.addItem(canvas);
    scene.SetCanvasItem(canvas);
    scene.SetActiveItem(&active);
    scene.removeItem(canvas);
    EXPECT_EQ(scene.GetCanvasItem(), canvas);
    EXPECT_EQ(scene.GetActiveItem(), &active);
    delete canvas;
}

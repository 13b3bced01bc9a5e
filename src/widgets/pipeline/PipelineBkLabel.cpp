/*
 * Draws one segment of a pipeline strip: a title above a row of tiles, on a dark band closed by
 * end pictures chosen by the segment's position. Each added tile gets a plate label beneath it
 * with a drop shadow, kept in a map keyed by the tile, and the tile's Toggled signal turns the
 * shadow off while the tile is checked. Adding or removing a tile recomputes the fixed width, and
 * the plates are placed again from the tiles' geometry on show and resize.
 */
#include "TQCustomControl/PipelineBkLabel.h"

#include "TQCustomControl/BaseTile.h"

#include <QFont>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace {
// Used both as the layout's spacing and in the width sum of UpdateWidth, so the two stay in step.
constexpr int kTileSpacing = 5;
constexpr int kSegmentHeight = 112;

struct SEnds {
    const char* left;
    const char* right;
};

SEnds EndPictures(CPipelineBkLabel::EnPostion position)
{
    switch (position) {
    case CPipelineBkLabel::enPos_First:
        return {":/image/pipleLine/background/left.svg", ":/image/pipleLine/background/rightcorner.svg"};
    case CPipelineBkLabel::enPos_Middle:
        return {":/image/pipleLine/background/leftcorner.svg", ":/image/pipleLine/background/rightcorner.svg"};
    default:
        return {":/image/pipleLine/background/leftcorner.svg", ":/image/pipleLine/background/right.svg"};
    }
}

void RenderKeepingAspect(QPainter& painter, const char* path, const QRectF& rect)
{
    QSvgRenderer renderer(QString::fromLatin1(path));
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&painter, rect);
}
} // namespace

CPipelineBkLabel::CPipelineBkLabel(QWidget* parent, EnPostion position, QString title)
    : QWidget(parent, Qt::WindowFlags())
    , m_enPosition(position)
{
    m_pTitle = new QLabel(title, this);
    m_pTitle->setFixedHeight(13);
    m_pTitle->setAlignment(Qt::AlignCenter);
    QFont font;
    font.setWeight(75);
    font.setPixelSize(11);
    m_pTitle->setFont(font);

    m_pTileArea = new QWidget(this);

    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(0, 5, 0, 0);
    column->addWidget(m_pTitle, 0);
    column->addWidget(m_pTileArea, 128);

    m_pTileLayout = new QHBoxLayout(m_pTileArea);
    m_pTileLayout->setSpacing(kTileSpacing);
    // The start width is the sum of the left and right margins: 13 + 16 = 29 for the end segments
    // and 16 + 16 = 32 for the middle one. Change the margins and this together.
    int areaWidth = 29;
    switch (position) {
    case enPos_First:
        m_pTileLayout->setContentsMargins(13, 0, 16, 3);
        break;
    case enPos_Middle:
        m_pTileLayout->setContentsMargins(16, 0, 16, 3);
        areaWidth = 32;
        break;
    default:
        m_pTileLayout->setContentsMargins(16, 0, 13, 3);
        break;
    }
    m_pTileArea->setFixedWidth(areaWidth);
    setFixedHeight(kSegmentHeight);
    // Read after the fixed width is set and before any tile is added; UpdateWidth adds the tiles
    // to it.
    m_nBaseWidth = m_pTileArea->width();
    // An empty segment is as wide as its ends.
    UpdateWidth();
}

void CPipelineBkLabel::SetTitle(QString text)
{
    m_pTitle->setText(text);
}

void CPipelineBkLabel::AddTile(CBaseTile* tile)
{
    // A null or already added tile is ignored, which keeps one plate and one link per tile.
    if (tile == nullptr || m_mapShadows.contains(tile) || m_listTiles.contains(tile))
        return;
    auto* plate = new QLabel(m_pTileArea);
    plate->setStyleSheet("QLabel{background:rgba(0,0,0,128); border-radius:4px;}");
    m_mapShadows.insert(tile, plate);

    // Needs no parent, as setGraphicsEffect hands it to the plate. Deleting the plate therefore
    // deletes the shadow too.
    auto* shadow = new QGraphicsDropShadowEffect();
    shadow->setColor(QColor(0, 0, 0, 255));
    shadow->setOffset(2, 2);
    shadow->setBlurRadius(20);
    plate->setGraphicsEffect(shadow);
    plate->lower();
    shadow->setEnabled(true);

    // The lambda holds a bare pointer to the shadow while the connection lives as long as the
    // tile, so the handle is kept for RemoveTile to cut.
    m_mapPlateLinks.insert(tile,
        connect(
            tile, &CBaseTile::Toggled, tile, [shadow](bool checked) { shadow->setEnabled(!checked); },
            Qt::DirectConnection));

    // The layout makes the tile a child of the tile area.
    m_pTileLayout->addWidget(tile);
    tile->show();
    m_listTiles.append(tile);
    plate->show();
    UpdateWidth();
    // The layout may not have moved the new tile yet; the show and resize handlers place the
    // plates again.
    PlaceShadows();
}

void CPipelineBkLabel::RemoveTile(CBaseTile* tile)
{
    if (!m_listTiles.contains(tile) || !m_mapShadows.contains(tile))
        return;
    m_listTiles.removeAll(tile);
    m_pTileLayout->removeWidget(tile);
    // The tile is hidden but not deleted, and it stays a child of the tile area until someone
    // gives it another parent.
    tile->hide();
    // The plate's effect goes with the plate: cut the tile's link to it first.
    disconnect(m_mapPlateLinks.take(tile));
    delete m_mapShadows.take(tile);
    UpdateWidth();
}

void CPipelineBkLabel::UpdateWidth()
{
    // Counts one spacing per tile: a first segment with two tiles of 88 is 29 + 93 + 93 = 215
    // wide.
    int width = m_nBaseWidth;
    for (const CBaseTile* tile : qAsConst(m_listTiles))
        width += tile->width() + kTileSpacing;
    m_pTileArea->setFixedWidth(width);
    setFixedWidth(width);
    adjustSize();
}

void CPipelineBkLabel::PlaceShadows()
{
    for (auto it = m_mapShadows.constBegin(); it != m_mapShadows.constEnd(); ++it) {
        const QRect tile = it.key()->geometry();
        // Moved by 3 and shrunk by 3, the plate ends level with the tile's right and bottom edges:
        // a tile of 88 by 80 at (13, 0) gets a plate of 85 by 77 at (16, 3).
        it.value()->setGeometry(tile.x() + 3, tile.y() + 3, tile.width() - 3, tile.height() - 3);
    }
}

void CPipelineBkLabel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    PlaceShadows();
}

void CPipelineBkLabel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceShadows();
}

void CPipelineBkLabel::paintEvent(QPaintEvent* event)
{
    const qreal w = width();
    const qreal h = height() - 2;
    QRectF leftRect;
    QRectF rightRect;
    QRectF band;
    // The band runs one pixel under the left picture and two under the right one, so no gap shows
    // at the joins. With a width of 215 the first segment's band spans 6 to 199, while its
    // pictures span 2 to 7 and 197 to 213.
    switch (m_enPosition) {
    case enPos_First:
        leftRect = QRectF(2, 1, 5, h);
        rightRect = QRectF(w - 18, 1, 16, h);
        band = QRectF(6, 1, w - 22, h);
        break;
    case enPos_Middle:
        leftRect = QRectF(2, 1, 14, h);
        rightRect = QRectF(w - 18, 1, 16, h);
        band = QRectF(15, 1, w - 31, h);
        break;
    default:
        leftRect = QRectF(2, 1, 14, h);
        rightRect = QRectF(w - 7, 1, 5, h);
        band = QRectF(15, 1, w - 20, h);
        break;
    }
    {
        QPainter painter(this);
        const SEnds ends = EndPictures(m_enPosition);
        RenderKeepingAspect(painter, ends.left, leftRect);
        RenderKeepingAspect(painter, ends.right, rightRect);
        painter.setPen(Qt::NoPen);
        // Filled after the pictures, so the band covers them where they overlap.
        painter.fillRect(band, QColor(0x26, 0x28, 0x2C));
        painter.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawLine(QPointF(band.left(), band.top()), QPointF(band.right(), band.top()));
        painter.drawLine(QPointF(band.left(), band.top() + h), QPointF(band.right(), band.top() + h));
    }
    QWidget::paintEvent(event);
}

void CPipelineBkLabel::mousePressEvent(QMouseEvent* event)
{
    // The title is a direct child, so its geometry and the event position share this widget's
    // coordinates. Presses elsewhere on the segment emit nothing.
    if (m_pTitle->geometry().contains(event->localPos().toPoint()))
        emit Clicked();
}

// The QWidget default would call mousePressEvent and emit Clicked a second time.
void CPipelineBkLabel::mouseDoubleClickEvent(QMouseEvent*) {}

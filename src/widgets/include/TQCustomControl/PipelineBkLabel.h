#pragma once
// One segment of a processing pipeline strip: a small bold title over a
// dark band holding a row of tiles. Its place in the strip (first, middle,
// last) picks the end pictures, so neighbouring segments join up. Each tile
// gets a rounded shadow plate that is lit while the tile is unchecked. The
// segment grows by (tile width + 5) with every tile.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QList>
#include <QMap>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class CBaseTile;

class TQCUSTOMCONTROL_EXPORT CPipelineBkLabel : public QWidget {
    Q_OBJECT
public:
    enum EnPostion { enPos_First = 0, enPos_Middle = 1, enPos_Last = 2 };

    CPipelineBkLabel(QWidget* parent, EnPostion position, QString title);

    void SetTitle(QString text);
    // A tile already added is not added again.
    void AddTile(CBaseTile* tile);
    // Takes the tile out of the row and hides it (it stays a child of the
    // segment) and drops its plate; it can be added again.
    void RemoveTile(CBaseTile* tile);
    void UpdateWidth();

    QList<CBaseTile*> GetTiles() const { return m_listTiles; }
    // The tile's shadow plate, null for a tile not in the row.
    QLabel* GetShadowPlate(CBaseTile* tile) const { return m_mapShadows.value(tile); }

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void PlaceShadows();

    QLabel* m_pTitle = nullptr;
    QWidget* m_pTileArea = nullptr;
    QHBoxLayout* m_pTileLayout = nullptr;
    QMap<CBaseTile*, QLabel*> m_mapShadows;
    QList<CBaseTile*> m_listTiles;
    int m_nBaseWidth = 0;
    EnPostion m_enPosition = enPos_First;
    // Each tile's link to its plate, cut when the tile leaves the row.
    QMap<CBaseTile*, QMetaObject::Connection> m_mapPlateLinks;
};

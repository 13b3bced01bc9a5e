#pragma once
// A scene for editing canvases: it remembers the item being worked on and
// the item that stands for the canvas (both set by the owner, not owned),
// and can draw dotted horizontal and vertical guides through the middle of
// the scene rectangle over everything else.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QGraphicsScene>

class TQCUSTOMCONTROL_EXPORT CGraphicsScene : public QGraphicsScene {
    Q_OBJECT
public:
    explicit CGraphicsScene(QObject* parent = nullptr);

    void SetActiveItem(QGraphicsItem* item) { m_pActiveItem = item; }
    QGraphicsItem* GetActiveItem() const { return m_pActiveItem; }
    void SetCanvasItem(QGraphicsItem* item) { m_pCanvasItem = item; }
    QGraphicsItem* GetCanvasItem() const { return m_pCanvasItem; }
    // Take effect at the next repaint of the scene.
    void SetHLineShow(bool show) { m_bHLineShow = show; }
    void SetVLineShow(bool show) { m_bVLineShow = show; }

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    bool m_bHLineShow = false;
    bool m_bVLineShow = false;
    QGraphicsItem* m_pActiveItem = nullptr;
    QGraphicsItem* m_pCanvasItem = nullptr;
};

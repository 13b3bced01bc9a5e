#pragma once
// The hue and saturation wheel: a disc whose angle is the hue (counter-
// clockwise from 3 o'clock) and whose distance from the centre is the
// saturation, with a ring marker on the chosen point. A click or drag on the
// disc reports the colour under the marker at full brightness and opacity.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QColor>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QWidget>

class QPainter;

class TQCUSTOMCONTROL_EXPORT CColorVectorView : public QWidget {
    Q_OBJECT
public:
    explicit CColorVectorView(QWidget* parent = nullptr);

    void SetCurColor(QColor color);
    QColor GetCurColor() const { return PosToColor(); }
    QColor PosToColor() const;
    QPointF ColorToPos(QColor color) const;
    bool IsInCircle(QPointF p) const;
    bool IsInSelRect(QPointF p) const;
    void DrawSelPoint(QPainter& painter);
    static void DrawColorVector(QPainter& painter, QRect rect);
    static QColor GetImageColorByID(int id);

    // The marker's centre, relative to the widget's centre.
    QPointF MarkerCentre() const { return m_rectSel.center(); }
    int Radius() const { return m_nRadius; }

signals:
    void ColorChanged(QColor color);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointF EventPoint(QMouseEvent* event) const;
    // A marker centre beyond the disc is pulled back onto its rim.
    QPointF OntoDisc(QPointF p) const;

    QRectF m_rectSel{-5, -5, 10, 10};
    int m_nRadius = 115;
    bool m_bPressed = false;
    QPointF m_ptLast{0, 0};
};

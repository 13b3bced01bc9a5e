#pragma once
// A horizontal thumb-wheel: a ribbed drum the operator turns by dragging or
// with the wheel. It reports each turn as a step in pixels and moves its
// ribs so the drum seems to rotate; it has no value of its own.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QColor>
#include <QList>
#include <QWidget>

class TQCUSTOMCONTROL_EXPORT CRollerControl : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRibCount = 31;

    explicit CRollerControl(QWidget* parent = nullptr);

    void SetlineColor(QColor colour);
    void SetOffset(float step);
    void Sort();
    float CalculateXValue(float p) const;
    float CalculateHeight(float p) const;
    float GetAlpha(float p) const;

    const QList<float>& Ribs() const { return m_listRibs; }

signals:
    void ValueChanged(int step);

protected:
    void Init();
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    double m_dLastX = 0;
    double m_dLastY = 0;
    QList<float> m_listRibs;
    QColor m_colorLine = QColor(237, 129, 29);
};

#pragma once
// A segmented level meter of a load against a maximum: green cells up to
// 95 % of the maximum, amber above, all red when the load exceeds it.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QColor>
#include <QRectF>
#include <QWidget>

class TQCUSTOMCONTROL_EXPORT COutputLoadBar : public QWidget {
    Q_OBJECT
public:
    explicit COutputLoadBar(QWidget* parent = nullptr);

    void SetValue(int value);
    void SetMaxValue(int maximum);
    void SetUnitCount(int count);
    void DrawUnitCell(QPainter& painter, int index, QRectF rect);

    static QColor GreenColor() { return QColor(29, 205, 68); }
    static QColor AmberColor() { return QColor(239, 194, 28); }
    static QColor RedColor() { return QColor(255, 44, 44); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nUnitCount = 20;
    int m_nValue = 50;
    int m_nMaxValue = 100;
    QColor m_colorBack = QColor(0, 0, 0);
    int m_nMargin = 1;
    int m_nSpacing = 1;
};

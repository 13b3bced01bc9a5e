/*
 * Draws a level as a row of cells that light up from the left. The setters store their number and
 * request a repaint; paintEvent then sizes the cells and has DrawUnitCell pick each colour.
 */
#include "TQCustomControl/OutputLoadBar.h"

#include <QPainter>

COutputLoadBar::COutputLoadBar(QWidget* parent)
    : QWidget(parent)
{
    setMinimumWidth(30);
    setMinimumHeight(10);
}

void COutputLoadBar::SetValue(int value)
{
    m_nValue = value;
    setToolTip(QString::number(value) + "%");
    update();
}

void COutputLoadBar::SetMaxValue(int maximum)
{
    m_nMaxValue = maximum;
    update();
}

void COutputLoadBar::SetUnitCount(int count)
{
    m_nUnitCount = count;
    update();
}

// A cell lights once the value reaches its upper bound. With maximum 100 and 10 cells, value 90
// lights cells 0 to 8 green and leaves cell 9 black; value 100 turns cell 9 amber, since its bound
// of 100 is above 95. Beyond 100 every cell is red.
void COutputLoadBar::DrawUnitCell(QPainter& painter, int index, QRectF rect)
{
    if (m_nUnitCount <= 0)
        return;
    // In 64 bits: a large maximum times the cell number must not overflow.
    const long long threshold = static_cast<long long>(m_nMaxValue) * (index + 1) / m_nUnitCount;
    QColor colour;
    if (m_nValue > m_nMaxValue)
        colour = RedColor();
    else if (m_nValue < threshold)
        colour = QColor(Qt::black);
    else if (threshold > 0.95 * m_nMaxValue)
        colour = AmberColor();
    else
        colour = GreenColor();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRect(rect);
    painter.restore();
}

void COutputLoadBar::paintEvent(QPaintEvent* event)
{
    const int w = width();
    const int h = height();
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colorBack);
        painter.drawRoundedRect(QRectF(0, 0, w, h), 2, 2);
        if (m_nUnitCount > 0) {
            // Width 100, margin 2, spacing 1 and 10 cells give (100 - 4 - 9) / 10 = 8.7 per cell.
            const float cw = float(w - 2 * m_nMargin - m_nSpacing * (m_nUnitCount - 1)) / float(m_nUnitCount);
            const float ch = float(h - 2 * m_nMargin);
            if (cw > 0 && ch > 0) {
                for (int i = 0; i < m_nUnitCount; ++i)
                    DrawUnitCell(painter, i, QRectF(m_nMargin + i * (cw + m_nSpacing), m_nMargin, cw, ch));
            }
        }
    }
    // The inner block has ended the painter by now, so two painters are never active on the widget
    // here.
    QWidget::paintEvent(event);
}

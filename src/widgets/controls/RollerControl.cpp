/*
 * Draws a ribbed roller and turns dragging and wheel turns into relative steps. m_listRibs holds
 * rib positions on a flat strip from 0 to the widget width. Both kinds of input end in SetOffset,
 * which emits the step, shifts and wraps the ribs, sorts them and repaints. paintEvent bends the
 * flat positions into a drum shape through the Calculate functions and GetAlpha.
 */
#include "TQCustomControl/RollerControl.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QWheelEvent>

#include <cmath>
#include <limits>

CRollerControl::CRollerControl(QWidget* parent)
    : QWidget(parent)
{
    auto* shadow = new QGraphicsDropShadowEffect(parent);
    shadow->setBlurRadius(80);
    shadow->setColor(Qt::black);
    setGraphicsEffect(shadow);
    setFixedWidth(248);
    setFixedHeight(24);
    setMouseTracking(true);
    m_colorLine = QColor(237, 129, 29);
    // Init spaces the ribs by width(), so the fixed width has to be set before this call.
    Init();
}

void CRollerControl::Init()
{
    // The last rib sits one spacing short of the width, so it does not coincide with the first
    // when the strip wraps.
    for (int i = 0; i < kRibCount; ++i)
        m_listRibs.append(float(width()) / float(kRibCount) * float(i));
}

void CRollerControl::SetlineColor(QColor colour)
{
    m_colorLine = colour;
    update();
}

void CRollerControl::SetOffset(float step)
{
    // NaN or infinity would spoil every rib position for good and has no int value.
    if (!std::isfinite(step))
        return;
    // The step as an int, held inside the int range for any float.
    const double bounded = qBound(double(std::numeric_limits<int>::min()), double(step),
                                  double(std::numeric_limits<int>::max()));
    // Sends the step, not a position, and sends it before the ribs move. The fraction is cut off,
    // so a step of 0.5 reports 0.
    emit ValueChanged(int(bounded));
    const float w = float(width());
    if (w <= 0.0f)
        return;
    for (float& p : m_listRibs) {
        float moved = p + step;
        if (moved > w) {
            // With width 248, a rib at 250.7 is cut to 250 and wraps to 2.
            moved = std::fmod(std::trunc(moved), w);
        } else if (moved < 0.0f) {
            // A rib at -3 comes back at 245 on a width of 248.
            moved += w;
            // A step longer than the width wraps as often as it needs.
            if (moved < 0.0f) {
                moved = std::fmod(moved, w);
                if (moved < 0.0f)
                    moved += w;
            }
        }
        p = moved;
    }
    Sort();
    update();
}

void CRollerControl::Sort()
{
    const int n = m_listRibs.size();
    for (int i = n - 1; i >= 0; --i) {
        for (int j = 0; j < i; ++j) {
            if (m_listRibs[j + 1] < m_listRibs[j])
                std::swap(m_listRibs[j], m_listRibs[j + 1]);
        }
    }
}

// Two parabolas that meet at half the width and crowd the ribs towards both edges. On a width of
// 248, position 62 maps to 31 and 186 maps to 217, while 124 stays put.
float CRollerControl::CalculateXValue(float p) const
{
    const float w = float(width());
    const float t = p / w;
    if (t >= 0.0f && t <= 0.5f)
        return w * 2.0f * t * t;
    return w * (1.0f - 2.0f * (t - 1.0f) * (t - 1.0f));
}

// At a widget height of 24 a rib is 14 high in the centre and 9.8 at the edges.
float CRollerControl::CalculateHeight(float p) const
{
    const float w = float(width());
    const float d = p / w - 0.5f;
    return float(height() - 10) * (1.0f - 1.2f * d * d);
}

// A brightness factor for the line colour, not a transparency: 1 in the centre, 0.125 at either
// edge. For ribs within the width it stays positive, which keeps the colour parts valid.
float CRollerControl::GetAlpha(float p) const
{
    const float d = p / float(width()) - 0.5f;
    return 1.0f - 3.5f * d * d;
}

void CRollerControl::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    QSvgRenderer drum(QString(":/image/control/rollerControl/rollerControl.svg"));
    if (drum.isValid())
        drum.render(&painter, QRectF(0, 0, w, h));
    for (float p : qAsConst(m_listRibs)) {
        const float a = GetAlpha(p);
        const QColor colour(int(m_colorLine.red() * a), int(m_colorLine.green() * a), int(m_colorLine.blue() * a));
        painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        const float x = CalculateXValue(p);
        // Height takes the bent position x, whereas brightness above takes the flat position p.
        const float H = CalculateHeight(x);
        const float top = (h - H) / 2.0f;
        painter.drawLine(QPointF(x, top), QPointF(x, top + H));
    }
}

void CRollerControl::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        m_dLastX = event->localPos().toPoint().x();
        m_dLastY = event->localPos().toPoint().y();
    }
}

void CRollerControl::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
}

void CRollerControl::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const int x = event->localPos().toPoint().x();
    // One move event turns the roller by at most 2. After a jump of 15 pixels the step is 2 and
    // the rest is dropped, because m_dLastX still takes the new position.
    if (x > m_dLastX)
        SetOffset(float(qMin(x - m_dLastX, 2.0)));
    else if (x < m_dLastX)
        SetOffset(float(qMax(x - m_dLastX, -2.0)));
    m_dLastX = x;
    update();
}

void CRollerControl::wheelEvent(QWheelEvent* event)
{
    QWidget::wheelEvent(event);
    const float step = (event->modifiers() & Qt::ShiftModifier) ? 3.0f : 1.0f;
    // Horizontal scrolling counts when there is no vertical part.
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    if (delta > 0)
        SetOffset(-step);
    else if (delta < 0)
        SetOffset(step);
    // The base handler ignores the event, so accepting must come after it; otherwise the parent
    // would get the wheel turn too.
    event->accept();
}

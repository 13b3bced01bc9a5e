/*
 * Draws a disc of hue by angle and saturation by distance, and lets the user pick a colour by
 * dragging a marker over it. The state is the marker rectangle m_rectSel, held in coordinates
 * whose origin is the widget's centre. PosToColor reads the colour from the marker's centre and
 * ColorToPos is its inverse for SetCurColor. Mouse input moves the marker and emits ColorChanged,
 * while SetCurColor only repaints, so a colour set from outside does not echo back.
 */
#include "TQCustomControl/ColorVectorView.h"

#include <QConicalGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kEpsilon = 1e-6;
constexpr double kMarkerHalf = 5.0;
} // namespace

CColorVectorView::CColorVectorView(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(240, 240);
    setAttribute(Qt::WA_MouseTracking);
    // (240 - 1 - 9) / 2 gives 115, one less than the painted radius of 116 in DrawColorVector.
    m_nRadius = (width() - 1 - 9) / 2;
}

// Even ids from 2 to 12 name the hues 60 degrees apart, from red at 2 to magenta at 12; blue, id
// 10, comes from the default.
QColor CColorVectorView::GetImageColorByID(int id)
{
    switch (id) {
    case 2: return QColor(255, 0, 0);
    case 4: return QColor(255, 255, 0);
    case 6: return QColor(0, 255, 0);
    case 8: return QColor(0, 255, 255);
    case 12: return QColor(255, 0, 255);
    default: return QColor(0, 0, 255);
    }
}

QColor CColorVectorView::PosToColor() const
{
    const QPointF c = m_rectSel.center();
    const double x = c.x();
    const double y = c.y();
    const float d = float(std::sqrt(x * x + y * y));
    QColor color;
    if (d == 0.0f) {
        // The centre has no angle: hue 0, no saturation.
        color.setHsvF(0.0, 0.0, 1.0, 1.0);
        return color;
    }
    float s = std::fabs(double(d) - m_nRadius) < kEpsilon ? 1.0f : d / float(m_nRadius);
    // Rounding can put a rim point a hair beyond the radius.
    s = std::min(s, 1.0f);
    // asin covers only -90 to 90 degrees, so the branches below unfold it into a full
    // counter-clockwise turn, with y growing downwards. A centre at (0, 57.5) has phi at 90
    // degrees, theta at 270, hue 0.75 and saturation 0.5.
    const float phi = float(std::asin(y / double(d)));
    float theta;
    if (x < 0)
        theta = float(kPi + phi);
    else if (y > 0)
        theta = float(2 * kPi - phi);
    else
        theta = -phi;
    double hue = double(theta) / (2 * kPi);
    // Rounding theta to float can push the quotient just past 1, which setHsvF does not accept.
    hue = std::min(std::max(hue, 0.0), 1.0);
    color.setHsvF(hue, s, 1.0, 1.0);
    return color;
}

// Brightness plays no part: dark and bright red land on the same point. A grey has no hue, but its
// saturation of 0 makes the length 0 and puts it in the centre.
QPointF CColorVectorView::ColorToPos(QColor color) const
{
    const double s = color.hsvSaturationF();
    const float theta = float(color.hsvHueF() * 2 * kPi);
    const float l = float(m_nRadius * s);
    // On the axes the exact coordinates are returned, since sine and cosine of a rounded angle
    // leave a tiny remainder: full cyan gives (-115, 0).
    const auto near = [theta](double v) { return std::fabs(double(theta) - v) < kEpsilon; };
    if (near(0) || near(2 * kPi))
        return QPointF(l, 0);
    if (near(kPi / 2))
        return QPointF(0, -l);
    if (near(3 * kPi / 2))
        return QPointF(0, l);
    if (near(kPi))
        return QPointF(-l, 0);
    return QPointF(double(l) * std::cos(double(theta)), -double(l) * std::sin(double(theta)));
}

void CColorVectorView::SetCurColor(QColor color)
{
    if (!color.isValid())
        return;
    const QPointF p = ColorToPos(color);
    m_rectSel = QRectF(p.x() - kMarkerHalf, p.y() - kMarkerHalf, 10, 10);
    update();
}

bool CColorVectorView::IsInCircle(QPointF p) const
{
    const double d = std::hypot(p.x(), p.y());
    return d <= m_nRadius || std::fabs(d - m_nRadius) < kEpsilon;
}

bool CColorVectorView::IsInSelRect(QPointF p) const
{
    const QPointF c = m_rectSel.center();
    const double d = std::hypot(p.x() - c.x(), p.y() - c.y());
    return d <= kMarkerHalf || std::fabs(d - kMarkerHalf) < kEpsilon;
}

void CColorVectorView::DrawSelPoint(QPainter& painter)
{
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(m_rectSel);
    const QPointF c = m_rectSel.center();
    painter.drawLine(QPointF(c.x(), m_rectSel.top() - 2), QPointF(c.x(), m_rectSel.bottom() + 2));
    painter.drawLine(QPointF(m_rectSel.left() - 2, c.y()), QPointF(m_rectSel.right() + 2, c.y()));
}

void CColorVectorView::DrawColorVector(QPainter& painter, QRect rect)
{
    const int rw = rect.right() - rect.left();
    const int rh = rect.bottom() - rect.top();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // For a width of 240 this moves the origin to 120, the same point that EventPoint subtracts,
    // so painting and mouse input agree.
    painter.translate((rw + 1) / 2, (rh + 1) / 2);
    const int r = (rw - 7) / 2;

    // A conical gradient runs counter-clockwise from three o'clock, the direction in which
    // PosToColor measures the hue.
    QConicalGradient hues(0, 0, 0);
    for (int id = 2; id <= 12; id += 2)
        hues.setColorAt(double(float(id - 2) * 30.0f / 360.0f), GetImageColorByID(id));
    // Red again at 1.0 closes the circle; the loop's last stop, magenta, sits at 300 / 360.
    hues.setColorAt(1.0, GetImageColorByID(2));
    painter.setPen(Qt::NoPen);
    painter.setBrush(hues);
    painter.drawEllipse(QRect(-r, -r, 2 * r, 2 * r));

    // White fading out towards the rim, laid over the hues, shows the saturation.
    QRadialGradient fade(QPointF(0, 0), r);
    fade.setColorAt(0.0, QColor(255, 255, 255, 255));
    fade.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setBrush(fade);
    painter.drawEllipse(QRect(-r, -r, 2 * r, 2 * r));
}

QPointF CColorVectorView::EventPoint(QMouseEvent* event) const
{
    const QPoint p = event->localPos().toPoint();
    return QPointF(p.x() - width() / 2, p.y() - height() / 2);
}

// A point outside is pulled back along its ray to the rim: (230, 0) has the scale 0.5 and becomes
// (115, 0). The clamp catches a coordinate that rounding leaves beyond the radius.
QPointF CColorVectorView::OntoDisc(QPointF p) const
{
    const double d = std::hypot(p.x(), p.y());
    if (d <= m_nRadius)
        return p;
    const double scale = double(float(m_nRadius)) / d;
    const double lim = m_nRadius;
    return QPointF(std::clamp(p.x() * scale, -lim, lim), std::clamp(p.y() * scale, -lim, lim));
}

void CColorVectorView::mousePressEvent(QMouseEvent* event)
{
    const QPointF p = EventPoint(event);
    // The marker is tested first: grabbing it neither moves it nor emits a signal, and it works
    // even where a marker on the rim sticks out of the disc.
    if (IsInSelRect(p)) {
        m_bPressed = true;
        m_ptLast = p;
        setCursor(Qt::BlankCursor);
    } else if (IsInCircle(p)) {
        m_rectSel.moveTopLeft(p - QPointF(kMarkerHalf, kMarkerHalf));
        update();
        m_bPressed = true;
        m_ptLast = p;
        setCursor(Qt::BlankCursor);
        emit ColorChanged(PosToColor());
    }
    QWidget::mousePressEvent(event);
}

void CColorVectorView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bPressed) {
        setCursor(Qt::BlankCursor);
        QPointF p = EventPoint(event);
        if (IsInCircle(p)) {
            // Moving by the difference keeps the distance between the pointer and the centre of a
            // marker grabbed off-centre.
            m_rectSel.translate(p - m_ptLast);
            // A marker held off its centre keeps its centre on the disc.
            m_rectSel.moveCenter(OntoDisc(m_rectSel.center()));
        } else {
            // Storing the projected point in m_ptLast lets the marker follow the pointer exactly
            // once it comes back into the disc.
            p = OntoDisc(p);
            m_rectSel.moveCenter(p);
        }
        update();
        m_ptLast = p;
        emit ColorChanged(PosToColor());
    }
    QWidget::mouseMoveEvent(event);
}

void CColorVectorView::mouseReleaseEvent(QMouseEvent* event)
{
    m_bPressed = false;
    setCursor(Qt::ArrowCursor);
    QWidget::mouseReleaseEvent(event);
}

void CColorVectorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The disc has to come first: it leaves the painter translated to the centre, which
    // DrawSelPoint relies on.
    DrawColorVector(painter, rect());
    DrawSelPoint(painter);
}

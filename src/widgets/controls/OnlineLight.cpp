/*
 * Paints a small round lamp: a halo that fades to nothing at the rim, with a solid disc in the
 * same colour on top.
 */
#include "TQCustomControl/OnlineLight.h"

#include <QPainter>
#include <QRadialGradient>

COnlineLight::COnlineLight(QWidget* parent)
    : QLabel(parent)
{
    setFixedSize(15, 15);
}

void COnlineLight::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);

    QRadialGradient halo(w / 2.0, h / 2.0, w / 2.0);
    QColor c = LampColor();
    c.setAlpha(120);
    halo.setColorAt(0, c);
    c.setAlpha(20);
    halo.setColorAt(0.7, c);
    c.setAlpha(0);
    halo.setColorAt(1, c);
    painter.setBrush(halo);
    painter.drawEllipse(0, 0, w, h);

    painter.setBrush(LampColor());
    // At the fixed size of 15 the margin of 4 leaves a disc 7 pixels wide.
    painter.drawEllipse(4, 4, w - 8, h - 8);
}
